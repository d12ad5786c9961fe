#include "app/group/fleetwood.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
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
#include "platform/core/Clock.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/core/WinConst.h"
#include "platform/serial/SerialPort.h"

namespace {

constexpr int kDefaultBoxes = 20;
constexpr int kKeyedBoxes = 50; // record bytes 0 to 49 report boxes 0 to 48
constexpr std::size_t kMaxDigits = 19;
constexpr int kStationTimeoutMs = 2500;
// A tick takes at most this many records; the line holds the rest for the next one.
constexpr std::size_t kRecordsPerTick = 64;
// How often Test Port's wait looks for Cancel.
constexpr int kTestSliceMs = 50;

// Opens the line and sets it up for the base station: 9600,N,8,1, receive side purged, no
// break, 2500 ms for reads and writes.
std::unique_ptr<platform::SerialPort> openStationPort(const std::string& path, int* error) {
    std::unique_ptr<platform::SerialPort> line =
        OpenKeypadPort(path, "9600,N,8,1", false, true, error);
    if (line)
        line->SetTimeouts(
            {.readConstantMs = kStationTimeoutMs, .writeConstantMs = kStationTimeoutMs});
    return line;
}

std::int64_t nowMs() {
    return platform::CurrentClock().NowMs();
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

fleetwood::~fleetwood() = default;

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

bool fleetwood::ReadyToAsk() {
    // A question still collecting keeps its line.
    if (assessing_) return true;
    closeLine();
    if (openLine()) {
        prepared_ = true;
        return true;
    }
    sayOpenFailed();
    return false;
}

int fleetwood::BeginInWindow(GroupWindow* window, int y) {
    bool again = assessing_ && window && asked_ && window->Question() == asked_;
    asswin = window;
    setActive(true);
    if (again) return portReady_ ? layout(y) : 0;
    stopTimer(kAnswerTimer);
    polling_ = false;
    // A line opened for this very question is kept; one left from before is let go.
    if (!std::exchange(prepared_, false)) closeLine();
    asked_ = question();
    assessing_ = true;
    portReady_ = line_ || openLine();
    if (!portReady_) {
        reentry_.clear();
        respondentLines_.clear();
        sayOpenFailed();
        return 0;
    }
    heard_ = std::make_shared<stationrecords::HeardRecords>(heldRecordLimit);
    line_->Post([heard = heard_, cut = tickDeadlineMs](platform::SerialPort& p) {
        stationrecords::Listen(p, *heard, cut);
    });
    lastHeardMs_ = nowMs();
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

// "GA" goes out at once: a fresh line takes two bytes without waiting, and one that cannot
// has failed.
bool fleetwood::openLine() {
    std::unique_ptr<platform::SerialPort> line =
        openStationPort(SerialDevicePath(port), &openError_);
    if (!line) return false;
    platform::SerialResult written = line->WriteUntil("GA", 2, platform::SerialPort::NowMs());
    if (written.status != platform::SerialStatus::Ok || written.count != 2) {
        openError_ =
            written.status == platform::SerialStatus::TimedOut ? ETIMEDOUT : line->LastError();
        return false;
    }
    line_ = std::make_unique<KeypadLine>(std::move(line));
    return true;
}

void fleetwood::sayOpenFailed() const {
    ShowError(PortFailedText(PortText(port), openError_));
}

void fleetwood::closeLine() {
    line_.reset();
    heard_.reset();
    prepared_ = false;
}

fleetwood::PortTest fleetwood::TestPort(const std::string& path, int* error) const {
    std::unique_ptr<platform::SerialPort> line = openStationPort(path, error);
    if (!line) return PortTest::Failed;
    platform::ProgressOptions options;
    options.title = u"Test Port";
    options.status = u"Waiting for the base station...";
    options.openDelayMs = 300;
    PortTest result = PortTest::Silent;
    platform::SerialPort& opened = *line;
    int waitMs = tickDeadlineMs;
    platform::RunAndCommit(
        options,
        [&opened, waitMs](platform::ProgressReporter& progress) {
            std::int64_t deadline = platform::SerialPort::NowMs() + waitMs;
            std::uint8_t byte = 0;
            while (!progress.Cancelled()) {
                std::int64_t slice =
                    std::min(deadline, platform::SerialPort::NowMs() + kTestSliceMs);
                platform::SerialResult r = opened.ReadUntil(&byte, 1, slice);
                if (r.status == platform::SerialStatus::Ok) return PortTest::Activity;
                if (r.status != platform::SerialStatus::TimedOut) return PortTest::Failed;
                if (platform::SerialPort::NowMs() >= deadline) break;
            }
            return PortTest::Silent;
        },
        [&result](PortTest& r) { result = r; });
    if (result == PortTest::Failed && error) *error = opened.LastError();
    return result;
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
    closeLine();
    clearStatus();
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

std::uint64_t fleetwood::BytesHeard() const {
    return heard_ ? heard_->BytesHeard() : 0;
}

// ---- polling ----

// An error box shown during a tick lets the next ticks run inside it: they are skipped.
void fleetwood::HandleTimer() {
    if (ticking_ || !polling_ || !heard_) return;
    ticking_ = true;
    takeHeard();
    ticking_ = false;
}

void fleetwood::takeHeard() {
    stationrecords::HeardRecords::Taken taken = heard_->Take(kRecordsPerTick);
    for (const stationrecords::Record& record : taken.records)
        takeRecord(record);
    showActivity(taken.active);
    if (taken.gone)
        lineGone();
    else if (taken.overflowed)
        overflow();
}

// "comm active" while bytes come; "no comm activity" once the line has been silent for as long
// as a tick could wait for it.
void fleetwood::showActivity(bool active) {
    std::int64_t now = nowMs();
    if (active) {
        lastHeardMs_ = now;
        showStatus(u"comm active");
    } else if (now - lastHeardMs_ >= tickDeadlineMs) {
        showStatus(u"no comm activity");
    }
}

void fleetwood::takeRecord(const stationrecords::Record& record) {
    for (int p = 0; p < kKeyedBoxes; ++p) {
        char key = static_cast<char>(record[static_cast<std::size_t>(p)]);
        if (key != '-' && key != lastRecord[p]) takekey(p - 1, key);
    }
    std::copy_n(record.begin(), kKeyedBoxes, lastRecord);
}

// The line kept more records than the ticks took: some were lost.
void fleetwood::overflow() {
    stopTimer(kAnswerTimer);
    polling_ = false;
    if (AskYesNoCancel(u"Com buffer overflow.  Continue?") != IDYES || !assessing_ || !heard_) {
        // Nobody watches the line any more: the status bar says nothing of it.
        clearStatus();
        return;
    }
    heard_->Purge();
    startPolling();
}

// Told once: polling ends, the answers given stay, and the question ends when the user ends it.
void fleetwood::lineGone() {
    stopTimer(kAnswerTimer);
    polling_ = false;
    showStatus(u"no comm activity");
    if (line_) ShowError(LineGoneText(line_->Path()));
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
