// Runs a piece of work in a forked child and measures what it took there: its peak resident
// memory above what the child started with, and its CPU time. The child is stopped by the
// system after a number of CPU seconds (RLIMIT_CPU), so work that would run far longer than it
// should ends the child instead of holding up the test; the figures are the child's own, so
// the load of the machine does not change them. Memory is read from /proc (VmHWM after the
// peak was reset at the start).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace testsupport {

struct ChildUse {
    bool finished = false; // the work returned; its result is in code
    int code = -1;
    int signal = 0;        // the signal that ended the child instead (SIGXCPU: out of CPU time)
    double peakMiB = 0;    // resident memory at the peak, above the child's start
    double cpuSeconds = 0; // user and system time of the work
};

namespace detail {

inline long StatusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::stol(line.substr(n + 1));
    return 0;
}

inline double CpuSeconds() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

} // namespace detail

// work returns a code the test checks (0 for what it expected). wallSeconds only guards against
// a child that waits instead of working; it is far beyond any bound a test states.
inline ChildUse RunBounded(const std::function<int()>& work, int cpuSeconds,
                           int wallSeconds = 600) {
    int fds[2];
    ChildUse use;
    if (::pipe(fds) != 0) return use;
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        rlimit cpu{static_cast<rlim_t>(cpuSeconds), static_cast<rlim_t>(cpuSeconds) + 1};
        ::setrlimit(RLIMIT_CPU, &cpu);
        ::alarm(static_cast<unsigned>(wallSeconds));
        { std::ofstream("/proc/self/clear_refs") << "5"; } // the peak starts from here
        const long start = detail::StatusKiB("VmRSS:");
        const double cpuStart = detail::CpuSeconds();
        ChildUse out;
        out.code = work();
        out.finished = true;
        out.cpuSeconds = detail::CpuSeconds() - cpuStart;
        out.peakMiB = double(detail::StatusKiB("VmHWM:") - start) / 1024.0;
        (void)!::write(fds[1], &out, sizeof out);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return use;
    }
    ChildUse got;
    bool read = ::read(fds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (read) return got;
    if (WIFSIGNALED(status)) use.signal = WTERMSIG(status);
    return use;
}

} // namespace testsupport
