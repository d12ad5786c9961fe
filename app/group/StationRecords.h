// The keypad base station's records as they come off its line: a line feed, then 52 bytes, one
// per keypad. A listener on the line's worker thread puts them together and holds them until
// the device's next tick takes them, each once and in the order they came.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <vector>

namespace platform {
class SerialPort;
}

namespace stationrecords {

inline constexpr std::size_t kRecordLength = 52;
using Record = std::array<std::uint8_t, kRecordLength>;

// Puts records together from the bytes as they come. A record not complete within cutMs of its
// line feed is dropped: a station that stopped in the middle of a line must not have the next
// record's line feed taken for one of the lost bytes.
class RecordAssembler {
public:
    explicit RecordAssembler(int cutMs) : cutMs_(cutMs) {}
    // Appends to out the records that the bytes, which came at nowMs, complete.
    void Take(std::span<const std::uint8_t> bytes, std::int64_t nowMs, std::vector<Record>& out);
    // Forgets a record under way (after the line's receive side was purged).
    void Reset() { inRecord_ = false; }

private:
    int cutMs_;
    bool inRecord_ = false;
    std::size_t have_ = 0;
    std::int64_t startMs_ = 0;
    Record record_{};
};

// What the listener heard and the device has not taken yet. The worker fills it, the
// interface thread empties it at its ticks.
class HeardRecords {
public:
    // More records than limit waiting means the device could not keep up: the newest are lost
    // and the next Take says so.
    explicit HeardRecords(std::size_t limit) : limit_(limit) {}

    struct Taken {
        std::vector<Record> records; // in the order they came
        bool active = false;         // bytes came since the last Take
        bool overflowed = false;     // records were lost since the last Take
        bool gone = false;           // the line hung up or its device went away (said once)
    };
    // At most `most` records; the rest wait for the next Take.
    Taken Take(std::size_t most);
    // Drops the records waiting and the one under way (what the line received and the device
    // did not take), and has the listener read the line's settings again and clear any break.
    void Purge();
    // Every byte the listener has read so far (a test waits on it).
    std::uint64_t BytesHeard() const { return bytesHeard_.load(); }

    // ---- the listener's side ----
    // bytes read, the records they completed, whether the driver lost characters meanwhile.
    void Heard(std::size_t bytes, std::vector<Record>& records, bool lost);
    void Gone();
    // Whether a purge was asked since the last call.
    bool TakePurge();

private:
    mutable std::mutex lock_;
    std::size_t limit_;
    std::deque<Record> records_;
    bool active_ = false;
    bool overflowed_ = false;
    bool gone_ = false;
    bool purge_ = false;
    std::atomic<std::uint64_t> bytesHeard_{0};
};

// The listener: a job for the line's worker. It reads until the worker stops or the line goes,
// cutting records cutMs after their line feed.
void Listen(platform::SerialPort& port, HeardRecords& heard, int cutMs);

} // namespace stationrecords
