// Test support for child processes: a bounded wait for one to end, and running part of a test
// as an ordinary user, so that file permissions bind (tests and CI run as the superuser, for
// whom a file without write permission is writable).
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace testsupport {

// Waits at most the time given for the child to end and gives its status; a child still
// running then is killed, and the result is false.
inline bool WaitForExit(pid_t child, std::chrono::milliseconds timeout, int& status) {
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    pollfd ended{pidfd, POLLIN, 0};
    bool inTime = pidfd >= 0 && ::poll(&ended, 1, static_cast<int>(timeout.count())) == 1;
    if (pidfd >= 0) ::close(pidfd);
    if (!inTime) ::kill(child, SIGKILL);
    status = 0;
    ::waitpid(child, &status, 0);
    return inTime;
}

// The user and group "nobody".
constexpr uid_t kUnprivilegedUser = 65534;
constexpr gid_t kUnprivilegedGroup = 65534;
// The exit code of a child that could not give up its privileges.
constexpr int kCannotDropPrivileges = 77;

// Runs the body as an ordinary user and says whether it passed. An ordinary user runs it here;
// the superuser runs it in a child process that becomes "nobody" first (files the body makes
// must then be in a folder "nobody" may write). The child's failures are printed where they
// happen; one that takes longer than the time-out is killed and fails.
inline ::testing::AssertionResult
RunUnprivileged(const std::function<void()>& body,
                std::chrono::seconds timeout = std::chrono::seconds(120)) {
    if (::geteuid() != 0) {
        body();
        return ::testing::Test::HasFailure() ? ::testing::AssertionFailure() << "see above"
                                             : ::testing::AssertionSuccess();
    }
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) return ::testing::AssertionFailure() << "could not start a child process";
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGroup) != 0 ||
            ::setuid(kUnprivilegedUser) != 0 || ::geteuid() == 0)
            ::_exit(kCannotDropPrivileges);
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (!WaitForExit(child, timeout, status))
        return ::testing::AssertionFailure() << "the unprivileged part did not end in time";
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDropPrivileges)
        return ::testing::AssertionFailure() << "could not run as the user nobody";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "the unprivileged part failed (see above)";
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
