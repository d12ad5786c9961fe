// The event loop on Qt: posted messages, paints and timers run from Qt's loop, woken by a queued
// call when work is waiting and by a timer when the next core timer falls due.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include "platform/core/Services.h"

namespace platform::qt {

class QtWindowHost;

class QtEventLoop : public QObject, public EventLoop {
public:
    // Rings for the tasks other threads post (SetTaskBell) while it lives.
    explicit QtEventLoop(QtWindowHost& host);
    ~QtEventLoop() override;

    void WakeUp() override;
    void WakeAt(std::int64_t ms) override;
    void Quit(int exitCode) override;
    int Run() override;
    // A nested loop that ends when the time is up or the program quits.
    void RunFor(std::int64_t ms) override;

    // Runs the core's waiting work now, then lets the windows settle.
    void Pump();

private:
    QtWindowHost& host_;
    QTimer due_;
    bool woken_ = false;
    bool running_ = false;
};

} // namespace platform::qt
