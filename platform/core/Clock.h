// The clock timers run on: the system's steady clock, or a manual one that tests advance.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual std::int64_t NowMs() const = 0;
    // Lets the time pass until NowMs reaches ms (nothing when it has already).
    virtual void SleepUntil(std::int64_t ms) = 0;
};

class SystemClock : public Clock {
public:
    std::int64_t NowMs() const override;
    // The thread sleeps.
    void SleepUntil(std::int64_t ms) override;
};

// Time stands still until the test moves it. Timers that fall due are delivered by the next
// PumpMessages, as the real loop would deliver them when it next looks.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::int64_t start = 0) : now_(start) {}
    std::int64_t NowMs() const override { return now_; }
    void Advance(std::int64_t ms) { now_ += ms > 0 ? ms : 0; }
    // Nobody waits for a manual clock: the time jumps there.
    void SleepUntil(std::int64_t ms) override { now_ = ms > now_ ? ms : now_; }

private:
    std::int64_t now_;
};

} // namespace platform
