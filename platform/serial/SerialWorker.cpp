/*
 * Runs posted jobs on one thread, which also drains and closes the port at the end. The queue and
 * the flags are shared under lock_, and wake_ announces changes to them. Retire lets the queue run
 * out first; the destructor empties it and raises the interrupt.
 */
#include "platform/serial/SerialWorker.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

// path_ is declared before port_, so the path is read before the pointer is moved away.
SerialWorker::SerialWorker(std::unique_ptr<SerialPort> port)
    : path_(port ? port->Path() : std::string()), port_(std::move(port)) {
    interrupt_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (port_) port_->SetInterrupt(interrupt_);
    // Started last, when all that Work uses is in place.
    thread_ = std::thread([this] { Work(); });
}

SerialWorker::~SerialWorker() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        jobs_.clear();
    }
    if (interrupt_ >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(interrupt_, &one, sizeof one);
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (interrupt_ >= 0) ::close(interrupt_);
}

void SerialWorker::Post(Job job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (retiring_ || stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void SerialWorker::Retire(int drainMs) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        retiring_ = true;
        drainMs_ = drainMs;
    }
    wake_.notify_all();
}

bool SerialWorker::Idle() const {
    std::lock_guard<std::mutex> hold(lock_);
    return jobs_.empty() && !running_;
}

void SerialWorker::Work() {
    bool stopped = false;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            running_ = false;
            wake_.wait(hold, [this] { return stopping_ || retiring_ || !jobs_.empty(); });
            stopped = stopping_;
            // Stopping leaves at once, while retiring leaves only when the queue is empty.
            if (stopping_ || jobs_.empty()) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            running_ = true;
        }
        // Runs without the lock, so a job may itself call Post.
        if (port_) job(*port_);
    }
    if (port_) {
        // Output still queued would hold the close for the driver's closing wait. (What has
        // left is not purged: a pseudo-terminal would lose what its other side has not read.)
        if (stopped || !port_->Drain(drainMs_)) port_->PurgeTransmit();
        port_->Close();
    }
    closed_.store(true);
}

} // namespace platform
