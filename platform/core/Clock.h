// The clock timers run on: the system's steady clock, or a manual one that tests advance.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    virtual std::int64_t NowMs() const = 0;
};

class SystemClock : public Clock {
public:
    std::int64_t NowMs() const override;
};

// Time stands still until the test moves it. Timers that fall due are delivered by the next
// PumpMessages, as the real loop would deliver them when it next looks.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::int64_t start = 0) : now_(start) {}
    std::int64_t NowMs() const override { return now_; }
    void Advance(std::int64_t ms) { now_ += ms > 0 ? ms : 0; }

private:
    std::int64_t now_;
};

} // namespace platform
