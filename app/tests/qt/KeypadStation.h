// A keypad base station played on the master side of a pseudo-terminal, and a prober of the
// interface thread: what the keypad tests and the keypad benchmark share.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MessageQueue.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/PtyPair.h"

namespace keypadstation {

using Clock = std::chrono::steady_clock;

// A base-station record: a line feed, then one byte per keypad, '-' but for the keys given
// (box k's key is byte k).
inline std::string Record(const std::map<int, char>& keys = {}) {
    std::string r(52, '-');
    for (auto [box, key] : keys)
        r[static_cast<std::size_t>(box)] = key;
    return "\n" + r;
}

// The records of boxes typing their entries side by side, one key a step, a step of no key
// between two (the station reports a key held down once).
inline std::vector<std::string> Typing(const std::map<int, std::string>& entries) {
    std::size_t steps = 0;
    for (const auto& [box, keys] : entries)
        steps = std::max(steps, keys.size());
    std::vector<std::string> records;
    for (std::size_t i = 0; i < steps; ++i) {
        std::map<int, char> keys;
        for (const auto& [box, typed] : entries)
            if (i < typed.size()) keys[box] = typed[i];
        records.push_back(Record(keys));
        records.push_back(Record());
    }
    return records;
}

// Plays the base station on the master side: sends the records at the rate given, on a thread
// of its own, as a station does whatever the program is doing.
class Station {
public:
    Station(platform::testing::PtyPair& line, std::vector<std::string> records, int perSecond)
        : thread_([this, &line, records = std::move(records), perSecond] {
              auto next = Clock::now();
              for (const std::string& r : records) {
                  if (stop_) return;
                  std::this_thread::sleep_until(next);
                  line.Send(r);
                  next += std::chrono::microseconds(1000000 / perSecond);
              }
              done_ = true;
          }) {}
    ~Station() {
        stop_ = true;
        thread_.join();
    }
    bool Done() const { return done_; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Posts a task to the interface thread every few milliseconds and keeps how long each waited
// to run: how soon the window would have answered a key or a click meanwhile.
class Prober {
public:
    Prober()
        : thread_([this] {
              while (!stop_) {
                  ++posted_;
                  platform::PostTask(
                      [this, sent = Clock::now()] { waits_.push_back(Clock::now() - sent); });
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~Prober() { Stop(); }
    // Stops posting and lets every task posted run; the waits in milliseconds, sorted.
    std::vector<double> Stop() {
        if (thread_.joinable()) {
            stop_ = true;
            thread_.join();
            platform::qt::testing::WaitUntil([this] { return waits_.size() >= posted_.load(); },
                                             10000);
        }
        std::vector<double> ms;
        for (auto w : waits_)
            ms.push_back(std::chrono::duration<double, std::milli>(w).count());
        std::sort(ms.begin(), ms.end());
        return ms;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> posted_{0};
    std::vector<Clock::duration> waits_; // the interface thread's alone
    std::thread thread_;
};

inline double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
}

} // namespace keypadstation
