// networkentry: respondents answer at their own computers ("stations"), which exchange small
// files with the program in a shared folder.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/group/StationCourier.h"
#include "app/group/StationReader.h"
#include "app/group/grpinput.h"

class mavnetworkentry;

class networkentry : public grpinput {
public:
    // Folder "C:\", polling every 5 seconds, the main frame's station limit, comments named.
    networkentry();
    // Folder, polling interval, station count and the anonymous-comments flag of a stored
    // settings record.
    explicit networkentry(const mavnetworkentry& stored);
    ~networkentry() override;

    std::uint16_t isA() const override;
    // The station count, the folder, the polling interval.
    void write(analysis* a) override;
    // From file type 31 on also the folder and the interval; older files give 5 seconds and
    // keep the folder.
    void read(analysis* a) override;
    const char16_t* devname() override { return u"station"; }
    bool commentsok() override { return true; }

    // The first call for a question writes the question file, tells the stations "NEW
    // QUESTION", empties their responses and starts polling; a later call for the same
    // question (the window rebuilds its picture) lays the device's lines out again and keeps
    // everything else. Returns the y the window continues from.
    int BeginInWindow(GroupWindow* window, int y) override;
    // One poll of every assigned station's response file: the files are read on the reader's
    // thread and taken here when they come; no tick waits on the shared folder, and none
    // starts while the last round is still being read.
    void HandleTimer() override;
    // Whether a round of response files is being read (a test waits on it).
    bool Reading() const { return reader_->Busy(); }
    // Whether a station file handed to the courier has still to be reported (a test waits on
    // it).
    bool Delivering() const { return questionWaiting_ || !waiting_.empty(); }
    // Stops polling, tells the stations "NO QUESTION" and hands the comments to the question.
    void endass() override;
    void setup(CWnd* parent) override;

    // Hands the question file to the courier; once it is written, tells the stations "NEW
    // QUESTION" and empties their responses. False when there is no question or no path for
    // the file.
    bool writequestion();
    // The file's path in the folder; empty when too long (refused, never cut).
    std::u16string makepath(std::u16string_view name) const;
    // Checks and records station n's answer; whether it was acceptable.
    bool takeresponse(int station, const std::u16string& text);
    // Stores station index i's comment and shows the comment lines again.
    void takecomment(int i, const std::u16string& text);
    void setfolder(std::u16string_view text) { folder = text; }
    bool checkresponse(int i, const std::u16string& text, double& typed);
    // To station index i, or with -1 to every assigned station (a failure other than a held
    // file ends it).
    void postmessage(const char16_t* text, int station);
    void clearresponses();

    std::u16string folder = u"C:\\";
    int pollSecs = 5;
    bool anonymous = false;
    // Tries of a file a station holds and the wait between them, in milliseconds (about ten
    // seconds in all), made on a worker while the program goes on.
    int retryAttempts = 101;
    int retryWaitMs = 100;

    // Station state of the assessment under way, one entry per station.
    std::vector<std::u16string> lastResponses;
    std::vector<int> reentry;
    std::vector<std::u16string> comments;

private:
    void startState();
    int layout(GroupWindow* window, int y);
    void takeReads(std::uint64_t round, std::vector<stationfiles::StationReader::Read>& reads);
    void takeRead(const stationfiles::StationReader::Read& read);
    void showComments();
    std::u16string collectComments();
    std::u16string commentLine(int i);

    // Tells the user, once for each name, that a station file is not a plain file; forgets
    // the name once it opens again. Whether the opening was refused for that.
    bool refused(const std::u16string& path, bool notRegular, bool opened);

    // What a file written for the stations is: the question file, or station n's message or
    // response file.
    enum class FileKind { Question, Message, Response };
    struct StationFile {
        FileKind kind = FileKind::Question;
        int station = 0; // 1-based; 0 for the question file
    };
    // Hands a station file to the courier (in the chain of its posting, if any), which
    // writes it on its worker: how the write ended comes back through waited(). Only a path
    // too long for the system fails at once (Failed) and is told about then.
    stationfiles::StationCourier::Outcome deliver(const std::u16string& path, const char16_t* mode,
                                                  std::string bytes, StationFile file,
                                                  std::uint64_t chain = 0);
    // How a write handed to the courier ended (its report).
    void waited(const std::u16string& path, stationfiles::StationCourier::Outcome outcome);
    void delivered(const std::u16string& path, stationfiles::StationCourier::Outcome outcome,
                   StationFile file);
    // The message for a file that could not be written, by how its write ended.
    std::u16string failureText(const std::u16string& path, StationFile file,
                               stationfiles::StationCourier::Outcome outcome) const;
    void questionWritten();
    // Forgets the writes of the assessment that are still waiting: the question and the
    // clearing of the responses.
    void dropWaitingQuestion();

    // Station files refused and told about.
    std::set<std::u16string> refused_;
    // Station files held past every try and told about; forgotten once written.
    std::set<std::u16string> held_;
    // The writes handed to the courier and not yet reported, by path (a report speaks only
    // of a file's newest write).
    std::map<std::u16string, StationFile> waiting_;
    // The postings of messages so far: each is a chain of the courier's.
    std::uint64_t postings_ = 0;
    bool questionWaiting_ = false;
    // Whether the clearing of the responses has told of a file it could not clear.
    bool clearingTold_ = false;
    std::unique_ptr<stationfiles::StationCourier> courier_;
    std::unique_ptr<stationfiles::StationReader> reader_;
    // Which assessment the reads belong to: a round read for an earlier one is dropped.
    std::uint64_t round_ = 0;
    bool assessing_ = false;
    bool ticking_ = false;
    AskedQuestion* asked_ = nullptr;
    pxg::TLabel* messageLine_ = nullptr;
    std::vector<pxg::TLabel*> respondentLines_;
    std::vector<pxg::TLabel*> commentLines_;
    int commentsY_ = 0;
};
