#include "app/group/replyps.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/group/AskedQuestion.h"
#include "app/group/DeviceSetupDlgs.h"
#include "app/group/GroupWindow.h"
#include "app/group/KeypadLine.h"
#include "app/group/SerialPorts.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "base/codepage.h"
#include "base/format.h"
#include "base/text.h"
#include "graphics/TLabel.h"
#include "model/core/analysis.h"
#include "model/core/qzint.h"
#include "model/prefs/grpnum.h"
#include "platform/serial/LineSettings.h"
#include "platform/serial/SerialPort.h"

namespace rf = replyframes;

namespace {

// Files before this type store no polling interval.
constexpr std::int32_t kFirstStoredInterval = 29;
constexpr int kDefaultKeypads = 20;
// Keypads 1 to 50 have a text slot; a slot keeps at most this many bytes.
constexpr int kSlottedKeypads = 50;
constexpr std::size_t kSlotText = 253;
constexpr std::size_t kEntryLimit = 254;
constexpr int kDrainMs = 1000;

// The serial port as the frame reader's byte source, on the line's worker.
class PortSource : public rf::ByteSource {
public:
    explicit PortSource(platform::SerialPort& port) : port_(port) {}
    rf::ReadStatus Read(std::uint8_t* buffer, std::size_t n, int waitMs,
                        std::size_t& got) override {
        platform::SerialResult r =
            port_.ReadUntil(buffer, n, platform::SerialPort::NowMs() + waitMs);
        got = r.count;
        if (r.status == platform::SerialStatus::Ok) return rf::ReadStatus::Ok;
        return r.status == platform::SerialStatus::TimedOut ? rf::ReadStatus::TimedOut
                                                            : rf::ReadStatus::Failed;
    }

private:
    platform::SerialPort& port_;
};

std::string_view beforeFirstReturn(std::string_view text) {
    return text.substr(0, text.find('\r'));
}

} // namespace

// Only the line's worker touches it, one job after another.
struct replyps::Wire {
    bool drained = true; // everything sent so far has left

    // One byte per write; a byte the line does not take ends the frame.
    void Send(platform::SerialPort& p, const rf::Bytes& frame) {
        drained = false;
        for (std::uint8_t b : frame)
            if (p.Write(&b, 1).status != platform::SerialStatus::Ok) return;
        drained = p.Drain(kDrainMs);
    }
    // The poll and the reply to it; after a read error the line is set up again.
    PollResult Poll(platform::SerialPort& p, const rf::ReadTiming& timing) {
        PollResult result;
        Send(p, rf::ControlFrame(rf::kControlPoll));
        if (p.HungUp()) {
            result.gone = true;
            return result;
        }
        PortSource source(p);
        result.reply = rf::ReadReply(source, timing);
        if (result.reply.status != rf::FrameStatus::Error) return result;
        result.gone = p.HungUp();
        if (!result.gone) {
            p.GetLine();
            p.PurgeReceive();
            p.ClearBreak();
        }
        return result;
    }
};

replyps::replyps() {
    members = kDefaultKeypads;
}

replyps::replyps(const mavreplyps& stored)
    : port(stored.port), pollSecs(stored.baudCode), commentMode(stored.flag2),
      anonymous(stored.flag1) {
    members = stored.members;
}

std::uint16_t replyps::isA() const {
    return grpid::replyps;
}

void replyps::write(analysis* a) {
    grpinput::write(a);
    a->writestream << static_cast<std::int32_t>(port) << static_cast<std::int32_t>(pollSecs);
}

void replyps::read(analysis* a) {
    grpinput::read(a);
    port = a->readstream.readint();
    pollSecs = a->filetype >= kFirstStoredInterval ? a->readstream.readint() : 5;
}

// Modal over the main frame, whichever window asked.
void replyps::setup(CWnd*) {
    ReplyPSDlg dialog(theMainFrame, this);
    dialog.DoModal();
}

// ---- text slots ----

std::string replyps::slotText(int k) const {
    if (k < 1 || k > kSlottedKeypads) return {};
    return std::string(devtext[k], ::strnlen(devtext[k], sizeof devtext[k]));
}

void replyps::setSlot(int k, std::string_view text) {
    if (k < 1 || k > kSlottedKeypads) return;
    std::size_t n = std::min(text.size(), kSlotText);
    std::memcpy(devtext[k], text.data(), n);
    devtext[k][n] = 0;
}

void replyps::emptySlots() {
    for (int k = 1; k <= members && k <= kSlottedKeypads; ++k)
        devtext[k][0] = 0;
}

// ---- beginning and ending ----

replyps::~replyps() = default;

bool replyps::Busy() const {
    return pollOut_ || (line_ && !line_->Idle()) || (closing_ && !closing_->Idle());
}

bool replyps::ReadyToAsk() {
    // A question still collecting keeps its line.
    if (assessing_) return true;
    line_.reset();
    OpenPort();
    if (line_) {
        prepared_ = true;
        return true;
    }
    ShowError(PortFailedText(PortText(port), openError_));
    return false;
}

int replyps::BeginInWindow(GroupWindow* window, int y) {
    bool again = assessing_ && window && asked_ && window->Question() == asked_;
    asswin = window;
    setActive(true);
    if (again) return layout(y);
    stopTimer(kAnswerTimer);
    stopTimer(kCommentTimer);
    // A line opened for this very question is kept; one left from before is closed.
    if (!std::exchange(prepared_, false)) closePort();
    commentMode = false;
    collectingComments_ = false;
    pollOut_ = false;
    asked_ = question();
    assessing_ = true;
    std::vector<int> devmap;
    if (qzint* list = getdevmap())
        for (int i = 0; i < list->GetItemsInContainer() && i < members; ++i)
            devmap.push_back(list->i(i));
    allKeypads = rf::MaskOfAssigned(devmap);
    reentry_.assign(static_cast<std::size_t>(std::max(members, 0)), 0);
    emptySlots();
    int next = layout(y);
    OpenPort();
    if (!line_) {
        // Nothing would reach the receiver: no polls that could only fail.
        ShowError(PortFailedText(PortText(port), openError_));
        return next;
    }
    SendControl(rf::kControlClear);
    SendSetup();
    ResetDisplays();
    SendText(1, rf::kEnterResponse, nullptr);
    startTimer(kAnswerTimer, static_cast<unsigned>(std::max(pollSecs, 1)) * 1000u);
    collecting_ = true;
    SendStart();
    return next;
}

// The window has emptied its picture: the message line and the answer lines, or while
// comments are collected the comment lines, are placed again from the state kept.
int replyps::layout(int y) {
    lines_.clear();
    topY_ = y;
    messageLabel_ = addMessageLine(y);
    if (messageLabel_) messageLabel_->SetText(reentryText(reentry_, u"Keypad ").c_str());
    if (commentMode) {
        showComments();
        return y;
    }
    if (!isnamedgrp()) return y;
    AskedQuestion* q = question();
    return layoutRespondentLines(y, q ? q->Scaling() : 1, lines_);
}

// The receiver is cleared and the line purged; the comments that follow use the same line.
void replyps::clearinput() {
    reentry_.clear();
    freeLabels(lines_);
    if (asswin) asswin->Redraw();
    stopTimer(kAnswerTimer);
    collecting_ = false;
    SendControl(rf::kControlClear);
    ResetDisplays();
    if (line_)
        line_->Post([wire = wire_](platform::SerialPort& p) {
            p.PurgeReceive();
            if (!wire->drained) p.PurgeTransmit();
        });
}

void replyps::getcomments() {
    if (!assessing_) return;
    commentMode = true;
    emptySlots();
    lines_.clear();
    if (asswin) asswin->ShowCommentCount(0);
    OpenPort();
    SendControl(rf::kControlClear);
    SendSetup();
    ResetDisplays();
    SendText(1, rf::kEnterComments, nullptr);
    startTimer(kCommentTimer, static_cast<unsigned>(std::max(pollSecs, 1)) * 1000u);
    collectingComments_ = line_ != nullptr;
    SendStart();
}

void replyps::endass() {
    stopTimer(kAnswerTimer);
    stopTimer(kCommentTimer);
    if (assessing_ && commentMode) {
        std::u16string collected;
        for (int i : assignedDevices())
            if (i < kSlottedKeypads && !slotText(i + 1).empty()) collected += commentText(i, true);
        AskedQuestion* q = question();
        if (q && q->Responses()) q->Responses()->setcomments(collected.c_str());
    }
    reentry_.clear();
    lines_.clear();
    messageLabel_ = nullptr;
    if (line_) {
        SendControl(rf::kControlClear);
        ResetDisplays();
        SendText(1, rf::kSignOff, nullptr);
        closePort();
    }
    clearStatus();
    prepared_ = false;
    commentMode = false;
    collecting_ = false;
    collectingComments_ = false;
    pollOut_ = false;
    assessing_ = false;
    asked_ = nullptr;
    asswin = nullptr;
    setActive(false);
}

// ---- polls ----

std::vector<rf::Record> replyps::changedRecords(std::span<const std::uint8_t> payload) {
    std::vector<rf::Record> changed;
    for (rf::Record& record : rf::ParseReply(payload)) {
        if (record.keypad < 1 || record.keypad > kSlottedKeypads) continue;
        if (record.text.size() > kSlotText) record.text.resize(kSlotText);
        if (record.text == slotText(record.keypad)) continue;
        setSlot(record.keypad, record.text);
        changed.push_back(std::move(record));
    }
    return changed;
}

void replyps::TakeReply(std::span<const std::uint8_t> payload, std::vector<int>& received,
                        std::vector<int>& typing) {
    for (const rf::Record& r : changedRecords(payload)) {
        std::size_t end = r.text.rfind('\r');
        if (end == std::string::npos) {
            typing.push_back(r.keypad);
            continue;
        }
        received.push_back(r.keypad);
        RecordEntry(r.keypad, std::string_view(r.text).substr(0, end));
    }
}

void replyps::HandleTimer() {
    poll(false);
}

void replyps::HandleComTimer() {
    poll(true);
}

// An error box shown while a reply is taken lets the next ticks run inside it: they are
// skipped, as are ticks while a poll is out.
void replyps::poll(bool comments) {
    if (ticking_ || pollOut_ || !line_ || !(comments ? collectingComments_ : collecting_)) return;
    pollOut_ = true;
    line_->Ask<PollResult>(
        [wire = wire_, timing = timing](platform::SerialPort& p) { return wire->Poll(p, timing); },
        [this, comments](PollResult& result) {
            pollOut_ = false;
            takePoll(result, comments);
        });
}

void replyps::takePoll(PollResult& result, bool comments) {
    // Collection switched or ended while the poll was out: its reply answers nothing now.
    if (!(comments ? collectingComments_ : collecting_)) return;
    ticking_ = true;
    if (result.gone) {
        lineGone();
    } else {
        showStatus(result.reply.active ? u"comm active" : u"no comm activity");
        if (result.reply.status == rf::FrameStatus::Error)
            ShowError(u"Comm read error");
        else if (result.reply.status == rf::FrameStatus::Frame && comments)
            takeComments(result.reply.Payload());
        else if (result.reply.status == rf::FrameStatus::Frame)
            takeResponses(result.reply.Payload());
    }
    ticking_ = false;
}

void replyps::takeResponses(std::span<const std::uint8_t> payload) {
    std::vector<int> received;
    std::vector<int> typing;
    TakeReply(payload, received, typing);
    SendTextTo(received, rf::kResponseReceived);
    SendTextTo(typing, rf::kEnterResponseAgain);
}

void replyps::takeComments(std::span<const std::uint8_t> payload) {
    std::vector<int> received;
    std::vector<int> typing;
    for (const rf::Record& r : changedRecords(payload))
        (r.text.find('\r') != std::string::npos ? received : typing).push_back(r.keypad);
    if (!received.empty()) showComments();
    SendTextTo(received, rf::kCommentReceived);
    SendTextTo(typing, rf::kEnterComment);
}

// Told once: polling ends, the answers and comments given stay, and the question ends when
// the user ends it.
void replyps::lineGone() {
    stopTimer(kAnswerTimer);
    stopTimer(kCommentTimer);
    collecting_ = false;
    collectingComments_ = false;
    showStatus(u"no comm activity");
    if (line_) ShowError(LineGoneText(line_->Path()));
}

void replyps::RecordEntry(int k, std::string_view text) {
    if (k < 1 || k > kSlottedKeypads || text.size() > kEntryLimit) return;
    double typed = 0;
    if (!CheckEntry(k - 1, text, typed)) return;
    int r = respondentOf(k - 1);
    AskedQuestion* q = question();
    if (r < 0 || !q) return;
    q->Record(typed, r, firstpref != 0, false);
    showAnswer(lines_, r, typed / (q->Scaling() != 0 ? q->Scaling() : 1));
}

bool replyps::CheckEntry(int i, std::string_view text, double& typed) {
    Entry e = checkNumber(base::widenLatin1(text), false);
    typed = e.typed;
    flagDevice(reentry_, i, messageLabel_, u"Keypad ");
    return !rejected;
}

// ---- comments ----

// Keypad i + 1's comment: its text before the first carriage return, with the respondent's
// name in a named group unless comments are anonymous.
std::u16string replyps::commentText(int i, bool lineEnd) {
    std::u16string comment = base::widenLatin1(beforeFirstReturn(slotText(i + 1)));
    if (isnamedgrp() && !anonymous)
        comment = base::format(u"%s - %s", respondentName(respondentOf(i)), comment);
    return lineEnd ? comment + u"\r\n" : comment;
}

void replyps::showComments() {
    freeLabels(lines_);
    if (!asswin) return;
    asswin->Redraw();
    int y = topY_;
    for (int i : assignedDevices()) {
        if (i >= kSlottedKeypads) continue;
        std::string slot = slotText(i + 1);
        if (slot.find('\r') == std::string::npos || beforeFirstReturn(slot).empty()) continue;
        lines_.push_back(asswin->AddTextLabel(100, y, 20, commentText(i, false)));
        y += 30;
    }
    asswin->ShowCommentCount(static_cast<int>(lines_.size()));
}

// ---- wire ----

// Opening never waits; a line already open (comments after answers) is set up again.
void replyps::OpenPort() {
    setActive(true);
    if (line_) {
        line_->Post([](platform::SerialPort& p) {
            if (std::optional<platform::LineSettings> line = p.GetLine()) p.SetLine(*line);
            p.PurgeReceive();
            p.ClearBreak();
        });
        return;
    }
    // The line still closing after the last question lets go of the port first.
    closing_.reset();
    std::unique_ptr<platform::SerialPort> opened =
        OpenKeypadPort(SerialDevicePath(port), "19200,N,8,1", true, false, &openError_);
    if (!opened) return;
    opened->SetTimeouts({.readMultiplierMs = timing.byteWaitMs});
    line_ = std::make_unique<KeypadLine>(std::move(opened));
    wire_ = std::make_shared<Wire>();
}

// What was sent and drained has left; only what the line still holds back is thrown away.
void replyps::closePort() {
    if (!line_) return;
    line_->Post([wire = wire_](platform::SerialPort& p) {
        p.PurgeReceive();
        if (!wire->drained) p.PurgeTransmit();
    });
    line_->Retire();
    closing_ = std::move(line_);
}

void replyps::SendFrame(const rf::Bytes& frame) {
    if (!line_) return;
    line_->Post([wire = wire_, frame](platform::SerialPort& p) { wire->Send(p, frame); });
}

void replyps::SendControl(std::uint8_t code) {
    SendFrame(rf::ControlFrame(code));
}

void replyps::SendSetup() {
    SendFrame(rf::SetupFrame());
    SendControl(rf::kControlAfterSetup);
}

void replyps::SendStart() {
    SendFrame(rf::StartFrame(allKeypads));
}

void replyps::SendDisplay(std::span<const std::uint8_t> message, const rf::KeypadMask* mask) {
    SendFrame(rf::DisplayFrame(message, mask ? *mask : allKeypads));
}

void replyps::SendText(int line, std::string_view text, const rf::KeypadMask* mask) {
    SendDisplay(rf::TextMessage(line, text), mask);
}

void replyps::SendTextTo(const std::vector<int>& keypads, std::string_view text) {
    if (keypads.empty()) return;
    rf::KeypadMask mask = rf::MaskOf(keypads);
    SendText(1, text, &mask);
}

void replyps::ResetDisplays() {
    SendControl(rf::kControlResetDisplays);
    SendDisplay(rf::ResetMessage(), nullptr);
    SendDisplay(rf::EmptyLineMessage(3), nullptr);
    SendDisplay(rf::EmptyLineMessage(4), nullptr);
}
