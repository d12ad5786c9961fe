// A serial port served on a thread of its own: the jobs handed to it run there one after
// another, in the order given, so that the thread that owns the windows never waits on the line.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/serial/SerialPort.h"

namespace platform {

class SerialWorker {
public:
    // A job gets the port on the worker thread. Its waits end with SerialStatus::Interrupted
    // once the worker is stopped; a job that sees it returns.
    using Job = std::function<void(SerialPort& port)>;

    // Takes over a port that is open and set up (opening never blocks, so the caller does it).
    explicit SerialWorker(std::unique_ptr<SerialPort> port);
    // Stops the worker: the wait under way ends at once, jobs not begun are dropped, the port's
    // unsent output is thrown away and the port closed on the worker, which is then joined.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Ignored once the worker retires or stops.
    void Post(Job job);
    // The jobs posted so far still run; then the port's output is given up to drainMs to leave,
    // the port is closed and the thread ends. Nobody waits for it: destroying the worker later
    // cuts short whatever is left.
    void Retire(int drainMs = 1000);
    // Whether every job posted so far has run.
    bool Idle() const;
    // Whether the port has been closed (the worker has ended).
    bool Closed() const { return closed_.load(); }
    // The path of the port it serves.
    const std::string& Path() const { return path_; }

private:
    void Work();

    std::string path_;
    std::unique_ptr<SerialPort> port_;
    int interrupt_ = -1; // an eventfd: readable once the worker is stopped
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool running_ = false; // a job is under way
    bool retiring_ = false;
    bool stopping_ = false;
    int drainMs_ = 0;
    std::atomic<bool> closed_{false};
    std::thread thread_;
};

} // namespace platform
