#include "platform/qt/QtEventLoop.h"

#include <algorithm>

#include <QtCore/QCoreApplication>

#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/qt/QtWindowHost.h"

namespace platform::qt {

QtEventLoop::QtEventLoop(QtWindowHost& host) : host_(host) {
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&due_, &QTimer::timeout, this, [this] { Pump(); });
    // A queued call is the one thing here another thread may do: Qt posts it to this thread.
    SetTaskBell([this] {
        QMetaObject::invokeMethod(
            this, [this] { Pump(); }, Qt::QueuedConnection);
    });
}

QtEventLoop::~QtEventLoop() {
    SetTaskBell(nullptr);
}

void QtEventLoop::WakeUp() {
    if (woken_) return;
    woken_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            woken_ = false;
            Pump();
        },
        Qt::QueuedConnection);
}

void QtEventLoop::WakeAt(std::int64_t ms) {
    std::int64_t wait = std::max<std::int64_t>(0, ms - CurrentClock().NowMs());
    // The earliest due time counts: setting again replaces the timer.
    if (due_.isActive() && due_.remainingTime() >= 0 && due_.remainingTime() <= wait) return;
    due_.start(static_cast<int>(std::min<std::int64_t>(wait, 1 << 30)));
}

void QtEventLoop::Quit(int exitCode) {
    host_.QuitModalLoops();
    // Qt refuses every later loop once told to quit, until its main loop runs again: tell it
    // only when that loop is running.
    if (running_) QCoreApplication::exit(exitCode);
}

int QtEventLoop::Run() {
    if (QuitPosted()) return QuitCode();
    WakeUp();
    running_ = true;
    int code = QCoreApplication::exec();
    running_ = false;
    return QuitPosted() ? QuitCode() : code;
}

void QtEventLoop::RunFor(std::int64_t ms) {
    std::int64_t end = CurrentClock().NowMs() + std::max<std::int64_t>(ms, 0);
    auto done = [end] { return QuitPosted() || CurrentClock().NowMs() >= end; };
    QTimer alarm;
    alarm.setSingleShot(true);
    alarm.setTimerType(Qt::PreciseTimer);
    // The host looks at the innermost loop's end whenever it settles; a timer that fires a
    // little early looks again at the rest.
    QObject::connect(&alarm, &QTimer::timeout, this, [this, &alarm, end, done] {
        host_.Settle();
        if (!done())
            alarm.start(static_cast<int>(std::max<std::int64_t>(1, end - CurrentClock().NowMs())));
    });
    alarm.start(static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(ms, 0), 1 << 30)));
    host_.RunModal(done);
}

void QtEventLoop::Pump() {
    // A message handler that runs a modal loop gets here again from inside it, as a modal loop
    // on Windows dispatches messages too; the core's queue takes each message off before it
    // runs, so the outer pump simply goes on afterwards.
    PumpMessages();
    // A pump stops after a bounded amount of work; what is left runs on the next turn.
    if (PendingMessages() > 0 && !QuitPosted()) WakeUp();
    host_.Settle();
}

} // namespace platform::qt
