// A file held under the exclusive lock by a second process, as a station on another computer
// holds its file, until the test lets it go (or ends); and the wait for what the writer of
// such a file reports through the posted tasks.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/MessageQueue.h"

namespace grouptest {

class HeldFile {
public:
    explicit HeldFile(const std::string& path) {
        int ready[2], release[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(release) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        const char* name = path.c_str();
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls that are safe after a fork: the child holds the lock until the pipe
            // from the test closes, which it does when the test lets go or ends. It keeps no
            // other descriptor, so that no other holder's pipe stays open through it.
            for (int fd = 3; fd < 4096; ++fd)
                if (fd != ready[1] && fd != release[0]) ::close(fd);
            int fd = ::open(name, O_RDWR | O_CREAT, 0666);
            // Tried for about half a minute: a file someone else keeps holding fails the test
            // (Holding() is false) instead of hanging it.
            char held = 0;
            for (int tries = 0; fd >= 0 && !held && tries < 30000; ++tries) {
                held = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
                const timespec pause{0, 1000000};
                if (!held) ::nanosleep(&pause, nullptr);
            }
            (void)!::write(ready[1], &held, 1);
            char c;
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char held = 0;
        holding_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 1;
        ::close(ready[0]);
    }
    ~HeldFile() { LetGo(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool Holding() const { return holding_; }
    // The second process lets go of the file and ends; it has when this returns.
    void LetGo() {
        if (release_ >= 0) ::close(release_);
        release_ = -1;
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        holding_ = false;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

// Runs the tasks posted to the interface thread until done holds; false when it still does
// not after the seconds.
inline bool RunPostedUntil(const std::function<bool()>& done, int seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        platform::RunPostedTasks();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace grouptest
