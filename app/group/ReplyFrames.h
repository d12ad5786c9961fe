// The keypad receiver's wire protocol, free of any port: CRC-16/XMODEM, frames, keypad masks,
// display messages, the reply parser and a frame reader over any byte source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace replyframes {

using Bytes = std::vector<std::uint8_t>;
// 256 bits, keypad k in bit (k mod 8) of byte (k div 8), bit 0 the least significant.
using KeypadMask = std::array<std::uint8_t, 32>;

inline constexpr std::uint8_t kStart = 0x02;
inline constexpr std::uint8_t kRecordStart = 0x04;
inline constexpr std::uint8_t kEntryEnd = 0x0D;

// Commands sent to the receiver and the one it answers polls with.
inline constexpr std::uint8_t kCommandControl = 0x02;
inline constexpr std::uint8_t kCommandSetup = 0x03;
inline constexpr std::uint8_t kCommandStart = 0x00;
inline constexpr std::uint8_t kCommandDisplay = 0x08;
inline constexpr std::uint8_t kCommandReply = 0x04;

// Control codes.
inline constexpr std::uint8_t kControlPoll = 0x04;
inline constexpr std::uint8_t kControlClear = 0x07;
inline constexpr std::uint8_t kControlAfterSetup = 0x02;
inline constexpr std::uint8_t kControlResetDisplays = 0x05;

// The longest text a display line takes.
inline constexpr std::size_t kDisplayWidth = 24;
// The longest frame (its length field L) a receiver sends: 50 keypads' texts of up to 253
// bytes behind their two header bytes, with the command and CRC, fit well within it.
inline constexpr std::size_t kMaxFrameLength = 16384;

// The texts the keypads show, each on line 1.
inline constexpr std::string_view kEnterResponse = " ENTER RESPONSE:    ";
inline constexpr std::string_view kResponseReceived = " RESPONSE RECEIVED  ";
inline constexpr std::string_view kEnterResponseAgain = " ENTER RESPONSE:   ";
inline constexpr std::string_view kEnterComments = " ENTER COMMENTS:   ";
inline constexpr std::string_view kCommentReceived = " COMMENT RECEIVED   ";
inline constexpr std::string_view kEnterComment = " ENTER COMMENT:     ";
inline constexpr std::string_view kSignOff = "    CORVANE";

// ---- CRC ----

// Entry i is the CRC-16/XMODEM remainder of the byte i (polynomial 0x1021).
const std::array<std::uint16_t, 256>& CrcTable();
// One table step of the CRC register.
std::uint16_t CrcUpdate(std::uint16_t crc, std::uint8_t byte);
// The CRC of the bytes from a register of 0: no reflection, no final XOR.
std::uint16_t Crc(std::span<const std::uint8_t> bytes);

// ---- frames sent ----

// 0x02, L = payload length + 3 big-endian, the command, the payload, the CRC of all that
// big-endian. A payload too long for L is cut to fit.
Bytes Frame(std::uint8_t command, std::span<const std::uint8_t> payload);
Bytes ControlFrame(std::uint8_t code);
// The set-up frame (0x03 with 03 01 04 00 00 00 01); control 02 follows it.
Bytes SetupFrame();
// 0x00 with 01 00 47 00 and the mask.
Bytes StartFrame(const KeypadMask& mask);
// 0x08 with 00, the mask and the display message.
Bytes DisplayFrame(std::span<const std::uint8_t> message, const KeypadMask& mask);

// Display messages.
Bytes ResetMessage();
Bytes EmptyLineMessage(std::uint8_t line); // 3 or 4
// 00, line 01 (02 when line is 2), 0x33, n, the first n bytes of the text, n at most 24.
Bytes TextMessage(int line, std::string_view text);

// ---- keypad masks ----

// The bits of the listed keypads; numbers outside 0..255 are ignored.
KeypadMask MaskOf(std::span<const int> keypads);
// Keypad i + 1 for every device entry i whose respondent is 0 or more.
KeypadMask MaskOfAssigned(std::span<const int> devmap);

// ---- replies ----

struct Record {
    int keypad = 0;
    std::string text; // what the keypad typed so far, carriage returns kept
};

// The records of a reply's payload: 0x04, keypad, text up to the next 0x04 or the end. A byte
// other than 0x04 where a record should start, or a 0x04 with no keypad byte after it, ends
// the parse; nothing past the payload is read.
std::vector<Record> ParseReply(std::span<const std::uint8_t> payload);

// ---- reading ----

enum class ReadStatus { Ok, TimedOut, Failed };

// Where the reader's bytes come from. Read asks for n bytes and may wait waitMs for them in
// all; got says how many came.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual ReadStatus Read(std::uint8_t* buffer, std::size_t n, int waitMs, std::size_t& got) = 0;
};

// How long the reader waits: per byte of the header reads, and for a frame's body its time on
// the line at the baud rate plus the byte wait.
struct ReadTiming {
    int byteWaitMs = 500;
    int baud = 19200;
};

enum class FrameStatus {
    Frame,  // a frame: command, payload and CRC bytes
    Silent, // nothing came in time: no activity, not an error
    Error   // a failed read, a frame cut short or one no receiver sends
};

struct FrameResult {
    FrameStatus status = FrameStatus::Silent;
    Bytes frame; // L bytes: command, payload, two CRC bytes
    // Whether any byte came (the status bar's "comm active").
    bool active = false;

    std::uint8_t Command() const { return frame.empty() ? 0 : frame[0]; }
    // The payload: the bytes between the command and the CRC.
    std::span<const std::uint8_t> Payload() const;
};

// One frame. Bytes before a 0x02 are skipped (at most kMaxFrameLength of them). A length
// below 3 or above kMaxFrameLength is an error; the body waits no longer than its own time on
// the line plus the byte wait. The CRC is not checked.
FrameResult ReadFrame(ByteSource& source, const ReadTiming& timing = {});
// Frames until one with command 0x04; others are dropped, at most kMaxDroppedFrames of them
// (then the reply counts as silent).
inline constexpr int kMaxDroppedFrames = 32;
FrameResult ReadReply(ByteSource& source, const ReadTiming& timing = {});

// A byte source over bytes in memory: it gives what it holds and then times out; with
// failAtEnd, a read past the end fails instead.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes, bool failAtEnd = false)
        : bytes_(bytes), failAtEnd_(failAtEnd) {}
    ReadStatus Read(std::uint8_t* buffer, std::size_t n, int waitMs, std::size_t& got) override;
    std::size_t Position() const { return pos_; }
    // The longest wait asked for so far.
    int LongestWaitMs() const { return longestWait_; }

private:
    std::span<const std::uint8_t> bytes_;
    bool failAtEnd_;
    std::size_t pos_ = 0;
    int longestWait_ = 0;
};

} // namespace replyframes
