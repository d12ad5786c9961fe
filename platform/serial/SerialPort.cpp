/*
 * Drives one terminal device through a non-blocking descriptor: a transfer tries the read or write
 * first and polls only when the driver answers EAGAIN. Allowances become one absolute deadline on
 * the monotonic clock, handed down from Read through ReadUntil to ReadSome, so data arriving in
 * pieces does not extend it. Failures go through fail, which sets error_ and hungUp_ together.
 * Line operations need a successful Open first and fail on a closed port. The interrupt descriptor
 * is polled beside the line but not read here, so once raised it keeps ending waits until its
 * owner clears it.
 */
#include "platform/serial/SerialPort.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <utility>

namespace platform {

namespace {

// Serves both directions, rate to termios constant and back. A rate that is not listed is refused
// by SetLine and reported as 0 by GetLine.
constexpr std::array<std::pair<int, speed_t>, 22> kSpeeds{{
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600},
}};

std::optional<speed_t> speedOf(int baud) {
    for (auto [b, s] : kSpeeds)
        if (b == baud) return s;
    return std::nullopt;
}

int baudOf(speed_t speed) {
    for (auto [b, s] : kSpeeds)
        if (s == speed) return b;
    return 0;
}

// SetLine has checked for 5 to 8 before it asks, so the default case stands for 8.
tcflag_t sizeFlag(int bits) {
    switch (bits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

int sizeBits(tcflag_t cflag) {
    switch (cflag & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    default:
        return 8;
    }
}

// CMSPAR makes the parity bit constant: mark with PARODD, space without it. A letter other than E,
// O, M or S means no parity.
tcflag_t parityFlags(char parity) {
    switch (parity) {
    case 'E':
        return PARENB;
    case 'O':
        return PARENB | PARODD;
    case 'M':
        return PARENB | PARODD | CMSPAR;
    case 'S':
        return PARENB | CMSPAR;
    default:
        return 0;
    }
}

// The reverse of parityFlags. PARENB is looked at first because the other two flags have no effect
// without it.
char parityOf(tcflag_t cflag) {
    if (!(cflag & PARENB)) return 'N';
    bool odd = cflag & PARODD;
    if (cflag & CMSPAR) return odd ? 'M' : 'S';
    return odd ? 'O' : 'E';
}

// The device opened as a port: a terminal, held exclusively. -1 with errno set otherwise:
// EBUSY when another holder has it (also one that made it exclusive with TIOCEXCL, which the
// open itself refuses with EBUSY).
int openExclusive(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a carrier and stays set for the later reads and
    // writes; O_NOCTTY keeps the line from becoming the program's controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    int error = 0;
    if (!::isatty(fd))
        error = ENOTTY;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = errno == EWOULDBLOCK ? EBUSY : errno;
    if (error == 0) return fd;
    ::close(fd);
    // close may overwrite errno, so the first error is put back for the caller.
    errno = error;
    return -1;
}

// Gives poll its time-out. A deadline already past gives 0, a mere look, and never a negative
// number, which poll would take as waiting for ever; the upper cap keeps the value within an int.
int remainingMs(std::int64_t deadlineMs) {
    std::int64_t left = deadlineMs - SerialPort::NowMs();
    if (left <= 0) return 0;
    return left > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(left);
}

// Errors that mean the line itself went: a hang-up, a device that is gone.
bool isHangUp(int error) {
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE;
}

// Negative settings count as 0, and the sum is done in 64 bits so that a large request cannot
// overflow an int. With constant 50 and multiplier 2, 100 bytes get 50 + 2 × 100 = 250 ms.
std::int64_t allowance(int constantMs, int multiplierMs, std::size_t n) {
    return static_cast<std::int64_t>(constantMs < 0 ? 0 : constantMs) +
           static_cast<std::int64_t>(multiplierMs < 0 ? 0 : multiplierMs) *
               static_cast<std::int64_t>(n);
}

} // namespace

SerialPort::~SerialPort() {
    Close();
}

// Returns false so that callers can record and return in one statement. hungUp_ is worked out anew
// at each failure, so it describes the latest one only.
bool SerialPort::fail(int error) {
    error_ = error;
    hungUp_ = isHangUp(error);
    return false;
}

bool SerialPort::interrupted() const {
    if (interrupt_ < 0) return false;
    pollfd p{interrupt_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

// Waits against a fixed deadline: after a signal (EINTR) the remaining time is computed again, so
// repeated signals do not lengthen the wait.
SerialPort::Wait SerialPort::wait(short events, std::int64_t deadlineMs) {
    for (;;) {
        pollfd p[2] = {{fd_, events, 0}, {interrupt_, POLLIN, 0}};
        nfds_t n = interrupt_ >= 0 ? 2 : 1;
        int ready = ::poll(p, n, remainingMs(deadlineMs));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            fail(errno);
            return Wait::Failed;
        }
        // Looked at before the line's own events, so that a line that is ready at the same moment
        // cannot hide the interrupt.
        if (n == 2 && (p[1].revents & POLLIN)) return Wait::Interrupted;
        if (ready == 0) return Wait::TimedOut;
        // Data that came together with a hang-up still counts as ready: the caller reads it first
        // and meets the hang-up on a later try.
        if (p[0].revents & events) return Wait::Ready;
        // POLLHUP, POLLERR or POLLNVAL without the events: the line has gone.
        fail(EIO);
        return Wait::Failed;
    }
}

bool SerialPort::Open(const std::string& path) {
    Close();
    // Set before the attempt, so Path names the device tried even when opening it fails.
    path_ = path;
    hungUp_ = false;
    int fd = openExclusive(path);
    if (fd < 0) return fail(errno);
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        int error = errno;
        ::close(fd);
        return fail(error);
    }
    ::cfmakeraw(&t);
    // cfmakeraw sets neither flag: CREAD turns the receiver on and CLOCAL ignores the modem lines.
    // Speed, stop bits and hardware flow control stay as found until SetLine.
    t.c_cflag |= CLOCAL | CREAD;
    // With O_NONBLOCK, VMIN 1 makes a read without data fail with EAGAIN, so that a read of
    // nothing means the line hung up (VMIN 0 would return nothing either way).
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        int error = errno;
        ::close(fd);
        return fail(error);
    }
    // Stored only after the whole setup worked; on the failure paths above the descriptor is
    // closed, which also gives up the lock, and the port stays closed.
    fd_ = fd;
    error_ = 0;
    return true;
}

void SerialPort::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool SerialPort::SetLine(const LineSettings& line) {
    std::optional<speed_t> speed = speedOf(line.baud);
    if (fd_ < 0) return fail(EBADF);
    // Checked before the driver is touched, so refused settings leave the line as it was.
    if (!speed || line.dataBits < 5 || line.dataBits > 8 || line.stopBits < 1 || line.stopBits > 2)
        return fail(EINVAL);
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return fail(errno);
    ::cfsetispeed(&t, *speed);
    ::cfsetospeed(&t, *speed);
    // The old fields must be cleared first, as the size is a field of several bits: CS5 is 0, and
    // adding it to a leftover CS8 would still mean 8 bits.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= sizeFlag(line.dataBits) | parityFlags(line.parity);
    if (line.stopBits == 2) t.c_cflag |= CSTOPB;
    if (line.hardwareFlow) t.c_cflag |= CRTSCTS;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return fail(errno);
    return true;
}

std::optional<LineSettings> SerialPort::GetLine() const {
    termios t{};
    if (fd_ < 0 || ::tcgetattr(fd_, &t) != 0) return std::nullopt;
    LineSettings line;
    // The output speed stands for both directions, which SetLine sets alike.
    line.baud = baudOf(::cfgetospeed(&t));
    line.parity = parityOf(t.c_cflag);
    line.dataBits = sizeBits(t.c_cflag);
    line.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    line.hardwareFlow = (t.c_cflag & CRTSCTS) != 0;
    return line;
}

bool SerialPort::PurgeReceive() {
    if (fd_ < 0) return fail(EBADF);
    return ::tcflush(fd_, TCIFLUSH) == 0 || fail(errno);
}

bool SerialPort::PurgeTransmit() {
    if (fd_ < 0) return fail(EBADF);
    return ::tcflush(fd_, TCOFLUSH) == 0 || fail(errno);
}

bool SerialPort::ClearBreak() {
    if (fd_ < 0) return fail(EBADF);
    return ::ioctl(fd_, TIOCCBRK) == 0 || fail(errno);
}

// tcdrain waits without limit while flow control holds the line; it is called only once the
// output queue is empty, which is waited for with a deadline.
bool SerialPort::Drain(int waitMs) {
    if (fd_ < 0) return fail(EBADF);
    // With a waitMs of 0 or less the queue is looked at once: empty goes on to tcdrain, anything
    // left is ETIMEDOUT.
    std::int64_t deadline = NowMs() + (waitMs < 0 ? 0 : waitMs);
    for (;;) {
        int queued = 0;
        if (::ioctl(fd_, TIOCOUTQ, &queued) != 0) return fail(errno);
        if (queued <= 0) break;
        if (NowMs() >= deadline) return fail(ETIMEDOUT);
        if (interrupt_ < 0) {
            timespec pause{0, 1'000'000};
            ::nanosleep(&pause, nullptr);
            continue;
        }
        pollfd p{interrupt_, POLLIN, 0};
        // The 1 ms poll doubles as the pause between two looks at the queue, and an interrupt cuts
        // it short. The caller sees that as EINTR in LastError.
        if (::poll(&p, 1, 1) > 0 && (p.revents & POLLIN)) return fail(EINTR);
    }
    return ::tcdrain(fd_) == 0 || fail(errno);
}

SerialResult SerialPort::Read(void* buffer, std::size_t n) {
    std::int64_t ms = allowance(timeouts_.readConstantMs, timeouts_.readMultiplierMs, n);
    return ReadUntil(buffer, n, NowMs() + ms);
}

SerialResult SerialPort::ReadUntil(void* buffer, std::size_t n, std::int64_t deadlineMs) {
    SerialResult result;
    if (fd_ < 0) {
        fail(EBADF);
        return result;
    }
    auto* bytes = static_cast<unsigned char*>(buffer);
    // Asks again for what is missing, under the same deadline: if 4 of 10 bytes come first, the
    // next call wants 6 at offset 4. With n of 0 the loop is skipped and the result is Ok.
    while (result.count < n) {
        SerialResult part = ReadSome(bytes + result.count, n - result.count, deadlineMs);
        result.count += part.count;
        if (part.status != SerialStatus::Ok) {
            result.status = part.status;
            return result;
        }
    }
    result.status = SerialStatus::Ok;
    return result;
}

SerialResult SerialPort::ReadSome(void* buffer, std::size_t capacity, std::int64_t deadlineMs) {
    SerialResult result;
    if (fd_ < 0) {
        fail(EBADF);
        return result;
    }
    // A read of 0 bytes returns 0, which would be taken for a hang-up below.
    if (capacity == 0) {
        result.status = SerialStatus::Ok;
        return result;
    }
    // Looked at before reading, so that a line with steady input cannot keep an interrupted thread
    // going.
    if (interrupted()) {
        result.status = SerialStatus::Interrupted;
        return result;
    }
    for (;;) {
        // Reading comes before waiting, so a deadline already past still collects the bytes that
        // are there.
        ssize_t got = ::read(fd_, buffer, capacity);
        if (got > 0) {
            result.count = static_cast<std::size_t>(got);
            result.status = SerialStatus::Ok;
            return result;
        }
        if (got < 0 && errno == EINTR) continue;
        // A terminal that reads nothing without O_NONBLOCK's EAGAIN has hung up.
        if (got == 0 || errno != EAGAIN) {
            fail(got == 0 ? EIO : errno);
            return result;
        }
        switch (wait(POLLIN, deadlineMs)) {
        case Wait::Ready:
            continue;
        case Wait::TimedOut:
            result.status = SerialStatus::TimedOut;
            return result;
        case Wait::Interrupted:
            result.status = SerialStatus::Interrupted;
            return result;
        case Wait::Failed:
            return result;
        }
    }
}

SerialResult SerialPort::Write(const void* data, std::size_t n) {
    std::int64_t ms = allowance(timeouts_.writeConstantMs, timeouts_.writeMultiplierMs, n);
    // An allowance of 0 falls back to the default instead of giving up at the first full queue.
    return WriteUntil(data, n, NowMs() + (ms > 0 ? ms : kDefaultWriteMs));
}

SerialResult SerialPort::WriteUntil(const void* data, std::size_t n, std::int64_t deadlineMs) {
    SerialResult result;
    if (fd_ < 0) {
        fail(EBADF);
        return result;
    }
    if (interrupted()) {
        result.status = SerialStatus::Interrupted;
        return result;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The driver may take only part: of 100 bytes it may accept 60, then answer EAGAIN until there
    // is room for the other 40. The deadline counts only in that wait. count says what the driver
    // accepted, not what has left the line.
    while (result.count < n) {
        ssize_t put = ::write(fd_, bytes + result.count, n - result.count);
        if (put > 0) {
            result.count += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) continue;
        if (put == 0 || errno != EAGAIN) {
            fail(put == 0 ? EIO : errno);
            return result;
        }
        switch (wait(POLLOUT, deadlineMs)) {
        case Wait::Ready:
            continue;
        case Wait::TimedOut:
            result.status = SerialStatus::TimedOut;
            return result;
        case Wait::Interrupted:
            result.status = SerialStatus::Interrupted;
            return result;
        case Wait::Failed:
            return result;
        }
    }
    result.status = SerialStatus::Ok;
    return result;
}

std::optional<std::uint64_t> SerialPort::Overruns() const {
    serial_icounter_struct counts{};
    if (fd_ < 0 || ::ioctl(fd_, TIOCGICOUNT, &counts) != 0) return std::nullopt;
    // Characters lost in the hardware and those lost to a full buffer are added up. The counters
    // run on, so a new loss shows as a difference between two calls.
    return static_cast<std::uint64_t>(counts.overrun) +
           static_cast<std::uint64_t>(counts.buf_overrun);
}

std::int64_t SerialPort::NowMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // 12 s and 345,678,901 ns give 12,345 ms. The monotonic clock keeps deadlines in place when
    // the system time is changed.
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// The probe holds the lock until its close, so another open at that very moment can be refused
// with EBUSY.
bool ProbePort(const std::string& path) {
    int fd = openExclusive(path);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

} // namespace platform
