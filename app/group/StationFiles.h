// The files the shared-folder stations and the program exchange: the question file
// "qzngroup.grp", a message file "qznmsg.n" and a response file "qznresp.n" per station.
// Values are those of the analysis file's current stream: int32 and double little-endian, a
// bool as one byte, a text as its int32 length, its UTF-16LE units and a 0 unit.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace stationfiles {

inline constexpr char16_t kQuestionFile[] = u"qzngroup.grp";
inline constexpr char16_t kMessagePattern[] = u"qznmsg.%d";
inline constexpr char16_t kResponsePattern[] = u"qznresp.%d";

// What a station's message file says.
inline constexpr char16_t kNewQuestion[] = u"NEW QUESTION";
inline constexpr char16_t kReceived[] = u"RECEIVED";
inline constexpr char16_t kReenter[] = u"REENTER";
inline constexpr char16_t kNoQuestion[] = u"NO QUESTION";

// The question file's fields. Which of the optional ones are present follows from the kind
// (app/shell/QuestionKinds.h): the two names for qkind::pairwise, the labels (or "NoLabels") for
// qkind::matrixLevel, the tradeoff text for qkind::tradeA1 to qkind::tradeB2.
struct QuestionRecord {
    std::u16string text;
    double lowbound = 0;
    double highbound = 0;
    std::int32_t kind = 0;
    bool hasBenchmark = false;
    double benchmark = -1.0;
    std::u16string name1;
    std::u16string name2;
    bool labelled = false;
    std::vector<std::u16string> labels;
    std::u16string tradeoffText;

    bool operator==(const QuestionRecord&) const = default;
};

struct Response {
    std::u16string response;
    std::u16string comment;
};

bool HasNames(std::int32_t kind);
bool HasLabels(std::int32_t kind);
bool HasTradeoffText(std::int32_t kind);

// Writing never fails on its own account: the caller checks the file (ferror) if it cares.
void WriteQuestion(std::FILE* f, const QuestionRecord& q);
void WriteText(std::FILE* f, std::u16string_view text); // a message file's one text
void WriteResponse(std::FILE* f, const Response& r);    // what a station writes

// The same as the bytes of a whole file, for writes that may have to wait (StationCourier).
std::string QuestionBytes(const QuestionRecord& q);
std::string TextBytes(std::u16string_view text);

// Reading, by the current stream's rules whatever analysis is open: a length outside
// 0..32768, a text without its 0 unit or a file that ends early gives nothing ("IO Error").
// A label count is bounded the same way.
std::optional<QuestionRecord> ReadQuestion(std::FILE* f);
std::optional<std::u16string> ReadText(std::FILE* f);
std::optional<Response> ReadResponse(std::FILE* f);

// The file's path in the folder: joined with "/" unless the folder ends with "/" or "\".
// Nothing when the path would be too long for the system: it is refused, never cut.
std::optional<std::u16string> JoinPath(std::u16string_view folder, std::u16string_view name);

// Opens a station file with the sharing of _dllfsopen ("rb", "wb" or "w+b"; "w" modes empty
// the file once it is locked), but only a plain file that stands in the folder itself: the
// name is never followed when it is a symbolic link, a pipe or device never blocks the
// opening, and anything other than a regular file of one link is refused and left as it is
// (notRegular then tells so). Anyone who may write the shared folder can put such things under
// a station's name; the program must neither wait on them nor write through them. Null, with
// errno set, when the file could not be opened.
std::FILE* OpenStationFile(const std::u16string& path, const char16_t* mode, int shflag,
                           bool* notRegular = nullptr);
// The same, but a "w" mode leaves the content as it is: the writer empties the file (ftruncate)
// once it holds the lock and knows that its write is still wanted.
std::FILE* LockStationFile(const std::u16string& path, const char16_t* mode, int shflag,
                           bool* notRegular = nullptr);

// Opens a station file for one try, as LockStationFile does; what the shared-folder workers
// open with. A test puts a share that stops answering in its place.
using StationOpener =
    std::function<std::FILE*(const std::u16string& path, const char16_t* mode, bool* notRegular)>;

// A station file's worker at its end: joined when it ended within the wait, else let go with
// the state it shares, so that the interface thread never waits on a share that hangs.
inline void JoinOrLetGo(std::thread& worker, bool ended) {
    if (!worker.joinable()) return;
    if (ended)
        worker.join();
    else
        worker.detach();
}

} // namespace stationfiles
