// One serial port over termios, used the way the keypad devices use a Windows serial port:
// exclusive, raw, with total read time-outs, purges, break and drain. Its waits can be cut
// short from another thread (SetInterrupt), so that a thread serving the line can be stopped
// at once.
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
    Ok,         // every byte asked for
    TimedOut,   // the allowance ran out first; count says how many came
    Failed,     // the line hung up or reported an error (never a time-out)
    Interrupted // the interrupt was raised while it waited; count says how many came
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
    // modem lines ignored). Never blocks. On failure errno-style code in LastError: EBUSY
    // while another holder has it, else what the system said (ENOENT, EACCES, ENOTTY, ...).
    bool Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // Closing a line that still has output to send can wait for it (the driver's closing
    // wait): a thread that must not wait purges the output first.
    void Close();
    // The path it was opened by (kept after Close).
    const std::string& Path() const { return path_; }

    // A descriptor (an eventfd) whose readability interrupts every wait of the reads, writes
    // and drains from then on; -1 for none. The descriptor stays the caller's.
    void SetInterrupt(int fd) { interrupt_ = fd; }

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
    // Reads what has come, at most capacity bytes, waiting until the deadline for the first:
    // Ok with at least one byte, else TimedOut, Failed or Interrupted with none.
    SerialResult ReadSome(void* buffer, std::size_t capacity, std::int64_t deadlineMs);
    // Writes n bytes within the write allowance for n.
    SerialResult Write(const void* data, std::size_t n);
    // Writes n bytes, waiting at most until the deadline for the driver to take them (a
    // deadline already past makes one try that never waits).
    SerialResult WriteUntil(const void* data, std::size_t n, std::int64_t deadlineMs);

    // Whether the last failure was the line going away: it hung up (a pulled cable, a closed
    // pseudo-terminal) or its device disappeared, rather than a fault of one transfer.
    bool HungUp() const { return hungUp_; }
    // How many received characters the driver lost so far because they came faster than they
    // were taken (its overrun counters); nothing when the driver does not count them.
    std::optional<std::uint64_t> Overruns() const;

    // The clock the deadlines are on: monotonic milliseconds.
    static std::int64_t NowMs();
    int LastError() const { return error_; }

private:
    enum class Wait { Ready, TimedOut, Interrupted, Failed };
    bool fail(int error);
    // Waits for the events or the deadline; a hang-up or a poll error fails (LastError set).
    Wait wait(short events, std::int64_t deadlineMs);
    bool interrupted() const;

    int fd_ = -1;
    int error_ = 0;
    int interrupt_ = -1;
    bool hungUp_ = false;
    std::string path_;
    SerialTimeouts timeouts_;
};

// Whether the device could be opened as SerialPort opens it, right now; never blocks and
// leaves the device as it was.
bool ProbePort(const std::string& path);

} // namespace platform
