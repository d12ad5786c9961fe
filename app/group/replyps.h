// replyps: wireless keypads with displays, relayed by a receiver on a serial port that speaks
// framed packets; entries end with a carriage return, and comments can be collected.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/group/ReplyFrames.h"
#include "app/group/grpinput.h"

class KeypadLine;
class mavreplyps;

class replyps : public grpinput {
public:
    // Port 1, polling every 5 seconds, 20 keypads, flags off.
    replyps();
    // Port, polling interval, keypad count and the two flags of a stored settings record.
    explicit replyps(const mavreplyps& stored);

    std::uint16_t isA() const override;
    // The keypad count, the port, the polling interval; files before type 29 store no
    // interval and give 5.
    void write(analysis* a) override;
    void read(analysis* a) override;
    const char16_t* devname() override { return u"Keypad"; }
    bool commentsok() override { return true; }

    // Opens the port before the question's window opens; "error opening comm port" and false
    // when it cannot.
    bool ReadyToAsk() override;
    // The first call for a question opens the receiver (unless ReadyToAsk did), resets the
    // displays, asks for responses and polls; a later call for the same question only lays the
    // lines out again.
    int BeginInWindow(GroupWindow* window, int y) override;
    // A poll goes to the line's worker; its reply is taken on the interface thread when it
    // comes. No tick waits on the line, and none sends a poll while one is out.
    void HandleTimer() override;
    void HandleComTimer() override;
    // Stops the responses (before comments are collected); the line stays open for them.
    void clearinput() override;
    void getcomments() override;
    void endass() override;
    void setup(CWnd* parent) override;
    ~replyps() override;

    // Takes a reply's payload: each record that changes its keypad's text is kept; a finished
    // entry (one with a carriage return) is recorded and its keypad joins received, the
    // others join typing.
    void TakeReply(std::span<const std::uint8_t> payload, std::vector<int>& received,
                   std::vector<int>& typing);
    // Checks the entry of keypad index i; false when refused.
    bool CheckEntry(int i, std::string_view text, double& typed);
    // Records keypad k's finished entry (the text before its last carriage return).
    void RecordEntry(int k, std::string_view text);

    // The wire layer: frames go out through the line's worker, in the order sent.
    void OpenPort();
    void SendFrame(const replyframes::Bytes& frame);
    void SendControl(std::uint8_t code);
    void SendSetup();
    void SendStart();
    void SendDisplay(std::span<const std::uint8_t> message, const replyframes::KeypadMask* mask);
    void SendText(int line, std::string_view text, const replyframes::KeypadMask* mask);
    void SendTextTo(const std::vector<int>& keypads, std::string_view text);
    void ResetDisplays();

    // Whether the line has work: a poll out whose reply is not yet taken, or frames not yet
    // sent (a test waits on it).
    bool Busy() const;

    int port = 1;
    int pollSecs = 5;
    bool commentMode = false;
    bool anonymous = false;
    replyframes::KeypadMask allKeypads{};
    // How long reads wait per byte; tests shorten it.
    replyframes::ReadTiming timing;

    // What the worker shares between the jobs it runs for one line.
    struct Wire;
    // What a poll found.
    struct PollResult {
        replyframes::FrameResult reply;
        bool gone = false; // the line hung up or its device went away
    };

private:
    int layout(int y);
    void poll(bool comments);
    void takePoll(PollResult& result, bool comments);
    void takeResponses(std::span<const std::uint8_t> payload);
    void takeComments(std::span<const std::uint8_t> payload);
    std::vector<replyframes::Record> changedRecords(std::span<const std::uint8_t> payload);
    void lineGone();
    void showComments();
    std::u16string commentText(int i, bool lineEnd);
    void closePort();
    std::string slotText(int k) const;
    void setSlot(int k, std::string_view text);
    void emptySlots();

    std::unique_ptr<KeypadLine> line_;
    // A line closing after its question: it still sends what it was given, and lets go of the
    // port when it is done, or at once when the port is opened again.
    std::unique_ptr<KeypadLine> closing_;
    std::shared_ptr<Wire> wire_;
    std::vector<int> reentry_;
    std::vector<pxg::TLabel*> lines_;
    pxg::TLabel* messageLabel_ = nullptr;
    int topY_ = 0;
    int openError_ = 0;     // why the line did not open, the last time it did not
    bool prepared_ = false; // ReadyToAsk opened the line for the question about to be asked
    bool assessing_ = false;
    bool collecting_ = false;
    bool collectingComments_ = false;
    bool ticking_ = false;
    bool pollOut_ = false;
    AskedQuestion* asked_ = nullptr;
};
