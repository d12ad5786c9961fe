#include "app/group/StationRecords.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/serial/SerialPort.h"

namespace stationrecords {

namespace {

constexpr std::uint8_t kLineFeed = 10;
// How long one read waits before the listener looks for a purge again.
constexpr int kListenSliceMs = 200;

} // namespace

void RecordAssembler::Take(std::span<const std::uint8_t> bytes, std::int64_t nowMs,
                           std::vector<Record>& out) {
    if (inRecord_ && nowMs - startMs_ > cutMs_) inRecord_ = false;
    for (std::uint8_t b : bytes) {
        if (!inRecord_) {
            if (b == kLineFeed) {
                inRecord_ = true;
                have_ = 0;
                startMs_ = nowMs;
            }
            continue;
        }
        record_[have_++] = b;
        if (have_ == kRecordLength) {
            out.push_back(record_);
            inRecord_ = false;
        }
    }
}

HeardRecords::Taken HeardRecords::Take(std::size_t most) {
    std::lock_guard<std::mutex> hold(lock_);
    Taken t;
    std::size_t n = std::min(most, records_.size());
    t.records.assign(records_.begin(), records_.begin() + static_cast<long>(n));
    records_.erase(records_.begin(), records_.begin() + static_cast<long>(n));
    t.active = std::exchange(active_, false);
    t.overflowed = std::exchange(overflowed_, false);
    // The line's end comes after every record heard before it.
    t.gone = records_.empty() && std::exchange(gone_, false);
    return t;
}

void HeardRecords::Purge() {
    std::lock_guard<std::mutex> hold(lock_);
    records_.clear();
    overflowed_ = false;
    purge_ = true;
}

void HeardRecords::Heard(std::size_t bytes, std::vector<Record>& records, bool lost) {
    std::lock_guard<std::mutex> hold(lock_);
    // Counted once the records are in: whoever sees the bytes heard finds their records.
    bytesHeard_.fetch_add(bytes);
    active_ = active_ || bytes > 0;
    // Records of bytes read before a purge that the listener has not yet seen go with it.
    if (purge_) return;
    for (Record& r : records) {
        if (records_.size() >= limit_) {
            overflowed_ = true;
            break;
        }
        records_.push_back(r);
    }
    overflowed_ = overflowed_ || lost;
}

void HeardRecords::Gone() {
    std::lock_guard<std::mutex> hold(lock_);
    gone_ = true;
}

bool HeardRecords::TakePurge() {
    std::lock_guard<std::mutex> hold(lock_);
    return std::exchange(purge_, false);
}

void Listen(platform::SerialPort& port, HeardRecords& heard, int cutMs) {
    RecordAssembler assembler(cutMs);
    std::optional<std::uint64_t> overruns = port.Overruns();
    std::uint8_t buffer[512];
    std::vector<Record> records;
    for (;;) {
        platform::SerialResult r =
            port.ReadSome(buffer, sizeof buffer, platform::SerialPort::NowMs() + kListenSliceMs);
        if (r.status == platform::SerialStatus::Interrupted) return;
        if (r.status == platform::SerialStatus::Failed) {
            heard.Gone();
            return;
        }
        // The listener reads all the time, so what the line received and the device did not
        // take is what it holds: a purge drops that and the record under way. What this read
        // brought came after the purge was asked for and is kept.
        if (heard.TakePurge()) {
            port.GetLine();
            port.ClearBreak();
            assembler.Reset();
            overruns = port.Overruns();
        }
        if (r.status != platform::SerialStatus::Ok) continue;
        records.clear();
        assembler.Take(std::span(buffer, r.count), platform::SerialPort::NowMs(), records);
        std::optional<std::uint64_t> now = port.Overruns();
        bool lost = now && overruns && *now > *overruns;
        overruns = now;
        heard.Heard(r.count, records, lost);
    }
}

} // namespace stationrecords
