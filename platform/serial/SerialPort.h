// One serial port over termios, used the way the keypad devices use a Windows serial port:
// exclusive, raw, with total read time-outs, purges, break and drain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/serial/LineSettings.h"

namespace platform {

// A read or write's time allowance: constant + multiplier × bytes requested, in milliseconds.
// A read with both zero takes only the bytes already there; a write with both zero may take
// kDefaultWriteMs.
struct SerialTimeouts {
    int readConstantMs = 0;
    int readMultiplierMs = 0;
    int writeConstantMs = 0;
    int writeMultiplierMs = 0;
};

enum class SerialStatus {
    Ok,       // every byte asked for
    TimedOut, // the allowance ran out first; count says how many came
    Failed    // the line hung up or reported an error (never a time-out)
};

struct SerialResult {
    SerialStatus status = SerialStatus::Failed;
    std::size_t count = 0;
};

class SerialPort {
public:
    static constexpr int kDefaultWriteMs = 5000;

    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens an existing terminal device for reading and writing, exclusively: fails while any
    // other holder (this program or another) has it open through this class. The line is
    // switched to raw mode (no echo, no line editing, no translation, 8 bits, receiver on,
    // modem lines ignored). Never blocks. On failure errno-style code in LastError.
    bool Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    bool SetLine(const LineSettings& line);
    // The settings the driver holds now.
    std::optional<LineSettings> GetLine() const;
    void SetTimeouts(const SerialTimeouts& t) { timeouts_ = t; }
    const SerialTimeouts& Timeouts() const { return timeouts_; }

    // Discards what was received and not read, respectively what was written and not sent.
    bool PurgeReceive();
    bool PurgeTransmit();
    // Ends a break condition on the line.
    bool ClearBreak();
    // Waits, at most waitMs, until everything written has left; false when it has not.
    bool Drain(int waitMs = kDefaultWriteMs);

    // Reads n bytes within the read allowance for n.
    SerialResult Read(void* buffer, std::size_t n);
    // Reads n bytes, waiting at most until the deadline (on NowMs).
    SerialResult ReadUntil(void* buffer, std::size_t n, std::int64_t deadlineMs);
    // Writes n bytes within the write allowance for n.
    SerialResult Write(const void* data, std::size_t n);

    // The clock the deadlines are on: monotonic milliseconds.
    static std::int64_t NowMs();
    int LastError() const { return error_; }

private:
    bool fail(int error);

    int fd_ = -1;
    int error_ = 0;
    SerialTimeouts timeouts_;
};

// Whether the device could be opened as SerialPort opens it, right now; never blocks and
// leaves the device as it was.
bool ProbePort(const std::string& path);

} // namespace platform
