/*
 * Reads the steady clock in whole milliseconds and sleeps for the difference to a target time,
 * returning at once when that time has passed.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <thread>

namespace platform {

std::int64_t SystemClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::SleepUntil(std::int64_t ms) {
    std::int64_t wait = ms - NowMs();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
}

} // namespace platform
