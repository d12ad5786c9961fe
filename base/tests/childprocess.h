// Test support for child processes: a bounded wait for one to end, running part of a test
// as an ordinary user, so that file permissions bind (tests and CI run as the superuser, for
// whom a file without write permission is writable), and running part of a test with mounts
// of its own, so that it may make a disk read-only without touching anyone else's view.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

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
namespace detail {

// How a part of a test run in a child process ended.
enum class ChildEnd { kPassed, kFailed, kTimedOut, kNotPrepared, kNotStarted };

// Runs the body in a child process once prepare has succeeded there; the child's failures are
// printed where they happen, one that takes longer than the time-out is killed.
inline ChildEnd RunInChild(const std::function<bool()>& prepare,
                           const std::function<void()>& body, std::chrono::seconds timeout) {
    constexpr int kNotPrepared = 77;
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child < 0) return ChildEnd::kNotStarted;
    if (child == 0) {
        if (!prepare()) ::_exit(kNotPrepared);
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    if (!WaitForExit(child, timeout, status)) return ChildEnd::kTimedOut;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNotPrepared) return ChildEnd::kNotPrepared;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return ChildEnd::kFailed;
    return ChildEnd::kPassed;
}

inline ::testing::AssertionResult Verdict(ChildEnd end, const char* part) {
    switch (end) {
    case ChildEnd::kPassed:
        return ::testing::AssertionSuccess();
    case ChildEnd::kNotStarted:
        return ::testing::AssertionFailure() << "could not start a child process";
    case ChildEnd::kTimedOut:
        return ::testing::AssertionFailure() << "the " << part << " did not end in time";
    default:
        return ::testing::AssertionFailure() << "the " << part << " failed (see above)";
    }
}

inline bool WriteSmallFile(const char* path, const std::string& text) {
    int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// A mount namespace of the process's own: the superuser's directly, anyone else's inside a
// user namespace where he is the superuser. Mounts made in it are private to it.
inline bool OwnMounts() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    bool own = uid == 0 && ::unshare(CLONE_NEWNS) == 0;
    if (!own && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0)
        own = WriteSmallFile("/proc/self/setgroups", "deny") &&
              WriteSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
              WriteSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    return own && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace detail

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
    auto becomeNobody = [] {
        return ::setgroups(0, nullptr) == 0 && ::setgid(kUnprivilegedGroup) == 0 &&
               ::setuid(kUnprivilegedUser) == 0 && ::geteuid() != 0;
    };
    const detail::ChildEnd end = detail::RunInChild(becomeNobody, body, timeout);
    if (end == detail::ChildEnd::kNotPrepared)
        return ::testing::AssertionFailure() << "could not run as the user nobody";
    return detail::Verdict(end, "unprivileged part");
}

// Runs the body in a child process with mounts of its own (it may mount a file system and
// remount it read-only), and says whether it passed. Where the system allows no mounts of a
// process's own, the body does not run and `unavailable` is set.
inline ::testing::AssertionResult
RunWithOwnMounts(const std::function<void()>& body, bool& unavailable,
                 std::chrono::seconds timeout = std::chrono::seconds(120)) {
    const detail::ChildEnd end = detail::RunInChild(detail::OwnMounts, body, timeout);
    unavailable = end == detail::ChildEnd::kNotPrepared;
    if (unavailable) return ::testing::AssertionSuccess();
    return detail::Verdict(end, "part with its own mounts");
}

} // namespace testsupport
