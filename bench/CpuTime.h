// CPU time for the benchmarks: on a loaded machine the wall time of several threads says more
// about the other programs than about the work measured.
#pragma once

#include <ctime>

namespace benchcpu {

// The CPU seconds of the given clock (CLOCK_THREAD_CPUTIME_ID, CLOCK_PROCESS_CPUTIME_ID).
inline double seconds(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The CPU seconds the calling thread has used.
inline double thread() { return seconds(CLOCK_THREAD_CPUTIME_ID); }

// The CPU seconds every thread of the process has used.
inline double process() { return seconds(CLOCK_PROCESS_CPUTIME_ID); }

} // namespace benchcpu
