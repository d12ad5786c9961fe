// A pseudo-terminal pair that stands in for a serial line in tests: the program opens the
// slave by its path as it would open a port, and the test plays the device on the master.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

class PtyPair {
public:
    PtyPair() {
        char name[128] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) return;
        path_ = name;
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PtyPair() {
        CloseMaster();
        if (slave_ >= 0) ::close(slave_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Ok() const { return !path_.empty(); }
    // The path the program opens as its port.
    const std::string& Path() const { return path_; }
    int Master() const { return master_; }

    // The device sends bytes.
    bool Send(std::string_view bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool Send(const std::vector<std::uint8_t>& bytes) {
        return Send(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // What the program has sent so far, waiting up to waitMs for the first byte and then only
    // while more keeps coming within settleMs.
    std::string Drain(int waitMs = 2000, int settleMs = 50) {
        std::string got;
        int wait = waitMs;
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, wait) <= 0 || !(p.revents & POLLIN)) return got;
            char buffer[4096];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return got;
            got.append(buffer, static_cast<std::size_t>(n));
            wait = settleMs;
        }
    }

    // Exactly n bytes the program sent, waiting at most waitMs in all; fewer when they do not
    // come.
    std::string Receive(std::size_t n, int waitMs = 2000) {
        std::string got;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (got.size() < n) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{master_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[4096];
            std::size_t want = n - got.size() < sizeof buffer ? n - got.size() : sizeof buffer;
            ssize_t r = ::read(master_, buffer, want);
            if (r <= 0) break;
            got.append(buffer, static_cast<std::size_t>(r));
        }
        return got;
    }

    // The line settings as the device side sees them.
    termios MasterSettings() const {
        termios t{};
        ::tcgetattr(master_, &t);
        return t;
    }

    // The device goes away: the program's next read on the slave fails. The test's own slave
    // descriptor goes too, so nothing keeps the line up.
    void CloseMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
        if (slave_ >= 0) ::close(slave_);
        slave_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

} // namespace platform::testing
