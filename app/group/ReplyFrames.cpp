/*
 * Builds the byte frames for a keypad receiver and takes its answers apart. The specific frame
 * builders assemble a payload, often from a keypad mask and a display message, and pass it to
 * Frame, which adds the start byte, length and CRC; sending the returned bytes is left to the
 * caller. In the other direction ReadReply calls ReadFrame until a reply or a failure turns up,
 * and ParseReply splits that frame's Payload into one record per keypad. The position in the byte
 * source carries over between reads, so bytes consumed by a failed read are not seen again.
 */
#include "app/group/ReplyFrames.h"

#include <algorithm>

namespace replyframes {

namespace {

constexpr std::uint16_t kPolynomial = 0x1021;
constexpr std::uint8_t kTextMarker = 0x33;

// Shifts each byte value through eight steps, XORing the polynomial in whenever a set bit leaves
// the top. For i = 1, seven shifts turn 0x0100 into 0x8000 and the eighth gives 0x1021.
std::array<std::uint16_t, 256> buildTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        auto crc = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ kPolynomial : crc << 1);
        table[i] = crc;
    }
    return table;
}

void put16(Bytes& out, std::size_t v) {
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

void setBit(KeypadMask& mask, int keypad) {
    // The mask has 32 bytes, so a number outside this range would index past it. Keypad 10 sets
    // bit 2 of byte 1.
    if (keypad < 0 || keypad > 255) return;
    mask[static_cast<std::size_t>(keypad / 8)] |= static_cast<std::uint8_t>(1u << (keypad % 8));
}

// One read of n bytes: Ok only when all came.
ReadStatus readExactly(ByteSource& source, std::uint8_t* buffer, std::size_t n, int waitMs) {
    std::size_t got = 0;
    ReadStatus status = source.Read(buffer, n, waitMs, got);
    if (status == ReadStatus::Ok && got != n) return ReadStatus::TimedOut;
    return status;
}

// The body's time on the line (10 bits a byte) plus the byte wait, in whole milliseconds.
int bodyWaitMs(std::size_t n, const ReadTiming& timing) {
    // A zero or negative rate would break the division below, so 19200 stands in.
    int baud = timing.baud > 0 ? timing.baud : 19200;
    // Rounds up so the wait is never shorter than the line time: 100 bytes at 19200 baud take
    // 52.08 ms and count as 53.
    std::size_t lineMs =
        (n * 10 * 1000 + static_cast<std::size_t>(baud) - 1) / static_cast<std::size_t>(baud);
    return static_cast<int>(lineMs) + timing.byteWaitMs;
}

// Drops a partly filled body but keeps the active flag, so callers still learn that bytes came.
FrameResult withStatus(FrameResult r, FrameStatus status) {
    r.status = status;
    r.frame.clear();
    return r;
}

} // namespace

// ---- CRC ----

const std::array<std::uint16_t, 256>& CrcTable() {
    static const std::array<std::uint16_t, 256> table = buildTable();
    return table;
}

std::uint16_t CrcUpdate(std::uint16_t crc, std::uint8_t byte) {
    return static_cast<std::uint16_t>((crc << 8) ^ CrcTable()[((crc >> 8) ^ byte) & 0xFF]);
}

std::uint16_t Crc(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0;
    for (std::uint8_t b : bytes)
        crc = CrcUpdate(crc, b);
    return crc;
}

// ---- frames ----

Bytes Frame(std::uint8_t command, std::span<const std::uint8_t> payload) {
    // The length field also counts the command and two CRC bytes, so the payload must leave room
    // for three within 16 bits.
    std::size_t length = std::min<std::size_t>(payload.size(), 0xFFFF - 3);
    Bytes out;
    out.reserve(length + 6);
    out.push_back(kStart);
    put16(out, length + 3);
    out.push_back(command);
    out.insert(out.end(), payload.begin(), payload.begin() + static_cast<long>(length));
    // The CRC is computed before put16 appends to out, so it covers the start byte through the
    // payload and not itself.
    put16(out, Crc(out));
    return out;
}

Bytes ControlFrame(std::uint8_t code) {
    return Frame(kCommandControl, std::span<const std::uint8_t>(&code, 1));
}

Bytes SetupFrame() {
    static constexpr std::uint8_t payload[] = {0x03, 0x01, 0x04, 0x00, 0x00, 0x00, 0x01};
    return Frame(kCommandSetup, payload);
}

Bytes StartFrame(const KeypadMask& mask) {
    Bytes payload{0x01, 0x00, 0x47, 0x00};
    payload.insert(payload.end(), mask.begin(), mask.end());
    return Frame(kCommandStart, payload);
}

Bytes DisplayFrame(std::span<const std::uint8_t> message, const KeypadMask& mask) {
    Bytes payload{0x00};
    payload.insert(payload.end(), mask.begin(), mask.end());
    payload.insert(payload.end(), message.begin(), message.end());
    return Frame(kCommandDisplay, payload);
}

Bytes ResetMessage() {
    return {0x02, 0x00};
}

Bytes EmptyLineMessage(std::uint8_t line) {
    return {0x00, line, kTextMarker, 0x00};
}

Bytes TextMessage(int line, std::string_view text) {
    // The cut also keeps the count within its single byte.
    std::size_t n = std::min(text.size(), kDisplayWidth);
    Bytes message{0x00, static_cast<std::uint8_t>(line == 2 ? 0x02 : 0x01), kTextMarker,
                  static_cast<std::uint8_t>(n)};
    message.insert(message.end(), text.begin(), text.begin() + static_cast<long>(n));
    return message;
}

// ---- masks ----

KeypadMask MaskOf(std::span<const int> keypads) {
    KeypadMask mask{};
    for (int k : keypads)
        setBit(mask, k);
    return mask;
}

KeypadMask MaskOfAssigned(std::span<const int> devmap) {
    KeypadMask mask{};
    // Entry 254 is keypad 255, the highest the mask holds; keypad 0 is never set here.
    for (std::size_t i = 0; i < devmap.size() && i < 255; ++i)
        if (devmap[i] >= 0) setBit(mask, static_cast<int>(i) + 1);
    return mask;
}

// ---- replies ----

std::vector<Record> ParseReply(std::span<const std::uint8_t> payload) {
    std::vector<Record> records;
    std::size_t pos = 0;
    while (pos + 1 < payload.size() && payload[pos] == kRecordStart) {
        Record r;
        r.keypad = payload[pos + 1];
        // The search starts after the keypad byte, so keypad 4 is not mistaken for a record start:
        // 04 04 31 0D 04 07 gives keypad 4 with "1" and a carriage return, then keypad 7 with
        // empty text.
        std::size_t end = pos + 2;
        while (end < payload.size() && payload[end] != kRecordStart)
            ++end;
        r.text.assign(payload.begin() + static_cast<long>(pos + 2),
                      payload.begin() + static_cast<long>(end));
        records.push_back(std::move(r));
        pos = end;
    }
    return records;
}

std::span<const std::uint8_t> FrameResult::Payload() const {
    // Without this the unsigned subtraction below would wrap. The returned span points into frame,
    // so it must not outlive this result.
    if (frame.size() < 3) return {};
    return std::span<const std::uint8_t>(frame).subspan(1, frame.size() - 3);
}

// ---- reading ----

FrameResult ReadFrame(ByteSource& source, const ReadTiming& timing) {
    FrameResult r;
    std::uint8_t byte = 0;
    ReadStatus s = readExactly(source, &byte, 1, timing.byteWaitMs);
    if (s == ReadStatus::Failed) return withStatus(r, FrameStatus::Error);
    if (s == ReadStatus::TimedOut) return withStatus(r, FrameStatus::Silent);
    // Set before the start byte is found, so stray bytes count as activity even when the result is
    // Silent.
    r.active = true;
    for (std::size_t skipped = 0; byte != kStart; ++skipped) {
        if (skipped >= kMaxFrameLength) return withStatus(r, FrameStatus::Error);
        s = readExactly(source, &byte, 1, timing.byteWaitMs);
        if (s == ReadStatus::Failed) return withStatus(r, FrameStatus::Error);
        if (s == ReadStatus::TimedOut) return withStatus(r, FrameStatus::Silent);
    }
    std::uint8_t length[2];
    // Once a start byte has come, a timeout means a broken frame, hence Error and not Silent.
    if (readExactly(source, &length[0], 1, timing.byteWaitMs) != ReadStatus::Ok ||
        readExactly(source, &length[1], 1, timing.byteWaitMs) != ReadStatus::Ok)
        return withStatus(r, FrameStatus::Error);
    std::size_t n = static_cast<std::size_t>(length[0]) * 256 + length[1];
    // Checked before the resize, so a garbled length cannot ask for a larger buffer; 3 is a
    // command and CRC with no payload.
    if (n < 3 || n > kMaxFrameLength) return withStatus(r, FrameStatus::Error);
    r.frame.resize(n);
    if (readExactly(source, r.frame.data(), n, bodyWaitMs(n, timing)) != ReadStatus::Ok)
        return withStatus(r, FrameStatus::Error);
    r.status = FrameStatus::Frame;
    return r;
}

FrameResult ReadReply(ByteSource& source, const ReadTiming& timing) {
    bool active = false;
    for (int dropped = 0; dropped <= kMaxDroppedFrames; ++dropped) {
        FrameResult r = ReadFrame(source, timing);
        // Carries activity over from dropped frames, so silence after them still reports active.
        r.active = r.active || active;
        if (r.status != FrameStatus::Frame || r.Command() == kCommandReply) return r;
        active = r.active;
    }
    FrameResult none;
    none.active = active;
    return none;
}

ReadStatus MemorySource::Read(std::uint8_t* buffer, std::size_t n, int waitMs, std::size_t& got) {
    longestWait_ = std::max(longestWait_, waitMs);
    // pos_ never passes the end, so the subtraction cannot wrap. A short read still hands over and
    // consumes what is left.
    got = std::min(n, bytes_.size() - pos_);
    std::copy_n(bytes_.begin() + static_cast<long>(pos_), got, buffer);
    pos_ += got;
    if (got == n) return ReadStatus::Ok;
    return failAtEnd_ ? ReadStatus::Failed : ReadStatus::TimedOut;
}

} // namespace replyframes
