#include "app/group/fleetwood.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/group/AskedQuestion.h"
#include "app/group/DeviceSetupDlgs.h"
#include "app/group/GroupWindow.h"
#include "app/group/SerialPorts.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "base/codepage.h"
#include "base/format.h"
#include "base/text.h"
#include "graphics/TLabel.h"
#include "model/core/analysis.h"
#include "platform/core/WinConst.h"
#include "platform/serial/LineSettings.h"

namespace {

constexpr int kDefaultBoxes = 20;
constexpr int kKeyedBoxes = 50; // record bytes 0 to 49 report boxes 0 to 48
constexpr std::size_t kMaxDigits = 19;
constexpr int kStationTimeoutMs = 2500;

enum class RecordRead { Record, None, Cut, Failed };

RecordRead status(platform::SerialStatus s, RecordRead timedOut) {
    if (s == platform::SerialStatus::Failed) return RecordRead::Failed;
    return s == platform::SerialStatus::TimedOut ? timedOut : RecordRead::Record;
}

// Opens the line and sets it up for the base station: 9600,N,8,1, receive side purged, no
// break, 2500 ms for reads and writes.
bool openStationPort(platform::SerialPort& line, const std::string& path) {
    if (path.empty() || !line.Open(path)) return false;
    std::optional<platform::LineSettings> parsed = platform::ParseLineSettings("9600,N,8,1");
    if (!parsed || !line.SetLine(*parsed) || !line.GetLine() || !line.PurgeReceive() ||
        !line.ClearBreak())
        return false;
    line.SetTimeouts({.readConstantMs = kStationTimeoutMs, .writeConstantMs = kStationTimeoutMs});
    return true;
}

} // namespace

fleetwood::fleetwood() {
    members = kDefaultBoxes;
    std::fill(std::begin(lastRecord), std::end(lastRecord), '-');
}

fleetwood::fleetwood(const mavfleetwood& stored) : port(stored.port) {
    members = stored.members;
    std::copy(std::begin(stored.keypads), std::end(stored.keypads), std::begin(lastRecord));
}

std::uint16_t fleetwood::isA() const {
    return grpid::fleetwood;
}

void fleetwood::write(analysis* a) {
    grpinput::write(a);
    a->writestream << static_cast<std::int32_t>(port);
}

void fleetwood::read(analysis* a) {
    grpinput::read(a);
    port = a->readstream.readint();
}

// ---- beginning and ending ----

int fleetwood::BeginInWindow(GroupWindow* window, int y) {
    bool again = assessing_ && window && asked_ && window->Question() == asked_;
    asswin = window;
    setActive(true);
    if (again) return portReady_ ? layout(y) : 0;
    stopTimer(kAnswerTimer);
    polling_ = false;
    port_.Close();
    asked_ = question();
    assessing_ = true;
    portReady_ = openPort();
    if (!portReady_) {
        reentry_.clear();
        respondentLines_.clear();
        ShowError(u"error opening comm port");
        return 0;
    }
    startPolling();
    reentry_.assign(static_cast<std::size_t>(std::max(members, 0)), 0);
    for (int k = 0; k < members && k < 51; ++k)
        devtext[k][0] = 0;
    return layout(y);
}

int fleetwood::layout(int y) {
    respondentLines_.clear();
    messageLine_ = addMessageLine(y);
    if (messageLine_) messageLine_->SetText(reentryText(reentry_, u"Box ").c_str());
    if (!isnamedgrp()) return y;
    return layoutRespondentLines(y, 1.0, respondentLines_);
}

bool fleetwood::openPort() {
    if (!openStationPort(port_, SerialDevicePath(port))) return false;
    platform::SerialResult written = port_.Write("GA", 2);
    return written.status == platform::SerialStatus::Ok && written.count == 2;
}

fleetwood::PortTest fleetwood::TestPort(const std::string& path) const {
    platform::SerialPort line;
    if (!openStationPort(line, path)) return PortTest::Failed;
    std::uint8_t byte = 0;
    platform::SerialResult r =
        line.ReadUntil(&byte, 1, platform::SerialPort::NowMs() + tickDeadlineMs);
    if (r.status == platform::SerialStatus::Failed) return PortTest::Failed;
    return r.status == platform::SerialStatus::Ok ? PortTest::Activity : PortTest::Silent;
}

void fleetwood::startPolling() {
    startTimer(kAnswerTimer, static_cast<unsigned>(pollMs));
    polling_ = true;
}

void fleetwood::endass() {
    stopTimer(kAnswerTimer);
    polling_ = false;
    reentry_.clear();
    respondentLines_.clear();
    messageLine_ = nullptr;
    port_.Close();
    portReady_ = false;
    assessing_ = false;
    asked_ = nullptr;
    asswin = nullptr;
    setActive(false);
}

void fleetwood::clearinput() {
    reentry_.clear();
    freeLabels(respondentLines_);
    if (asswin) asswin->Redraw();
    stopTimer(kAnswerTimer);
    polling_ = false;
}

// Modal over the main frame, whichever window asked.
void fleetwood::setup(CWnd*) {
    FleetwoodDlg dialog(theMainFrame, this);
    dialog.DoModal();
}

// ---- polling ----

// An error box shown during a tick lets the next ticks run inside it: they are skipped.
void fleetwood::HandleTimer() {
    if (ticking_ || !polling_) return;
    ticking_ = true;
    readRecords();
    ticking_ = false;
}

// The first record may take the whole deadline; later ones are taken only when their first
// byte is already there, and a record the deadline cuts is dropped.
void fleetwood::readRecords() {
    std::int64_t deadline = platform::SerialPort::NowMs() + tickDeadlineMs;
    for (int n = 0; n < 4 && polling_; ++n) {
        std::uint8_t record[kRecordLength];
        bool failed = false;
        bool complete = readRecord(record, n == 0, deadline, failed);
        if (failed) {
            overflow();
            return;
        }
        if (!complete) return;
        takeRecord(record);
    }
}

bool fleetwood::readRecord(std::uint8_t (&record)[kRecordLength], bool first, std::int64_t deadline,
                           bool& failed) {
    std::uint8_t byte = 0;
    std::int64_t firstByte = first ? deadline : platform::SerialPort::NowMs();
    RecordRead r = status(port_.ReadUntil(&byte, 1, firstByte).status, RecordRead::None);
    if (first) showStatus(r == RecordRead::None ? u"no comm activity" : u"comm active");
    while (r == RecordRead::Record && byte != '\n')
        r = status(port_.ReadUntil(&byte, 1, deadline).status, RecordRead::Cut);
    if (r == RecordRead::Record)
        r = status(port_.ReadUntil(record, kRecordLength, deadline).status, RecordRead::Cut);
    failed = r == RecordRead::Failed;
    return r == RecordRead::Record;
}

void fleetwood::takeRecord(const std::uint8_t (&record)[kRecordLength]) {
    for (int p = 0; p < kKeyedBoxes; ++p) {
        char key = static_cast<char>(record[p]);
        if (key != '-' && key != lastRecord[p]) takekey(p - 1, key);
    }
    std::copy_n(record, kKeyedBoxes, lastRecord);
}

void fleetwood::overflow() {
    stopTimer(kAnswerTimer);
    polling_ = false;
    if (AskYesNoCancel(u"Com buffer overflow.  Continue?") != IDYES || !assessing_) return;
    startPolling();
    port_.GetLine();
    port_.PurgeReceive();
    port_.ClearBreak();
}

void fleetwood::takekey(int k, char key) {
    if (k < 0 || k >= kKeyedBoxes) return;
    char* entry = devtext[k];
    std::size_t length = ::strnlen(entry, sizeof devtext[k]);
    if (key >= '0' && key <= '9') {
        if (length >= kMaxDigits) return;
        entry[length] = key;
        entry[length + 1] = 0;
        return;
    }
    if (key != ':' || length == 0) return;
    int v = checkentry(k);
    entry[0] = 0;
    AskedQuestion* q = question();
    int r = respondentOf(k);
    if (rejected || r < 0 || !q) return;
    q->Record(v, r, firstpref != 0, false);
    showAnswer(respondentLines_, r, static_cast<double>(v) / (q->Scaling() ? q->Scaling() : 1));
}

int fleetwood::checkentry(int k) {
    std::u16string digits;
    if (k >= 0 && k < kKeyedBoxes)
        digits = base::widenLatin1(std::string_view(devtext[k], ::strnlen(devtext[k], 255)));
    Entry e = checkNumber(digits, true);
    flagDevice(reentry_, k, messageLine_, u"Box ");
    return rejected ? 0 : static_cast<int>(e.typed);
}
