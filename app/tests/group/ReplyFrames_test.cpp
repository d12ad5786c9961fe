// The keypad receiver's wire layer: golden frames, CRC, masks, texts, the reply parser and the
// frame reader over bytes in memory.
#include "app/group/ReplyFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace rf = replyframes;
using rf::Bytes;

// Takes ints so that values such as 0xFF and characters such as '5' can stand in one list without
// narrowing errors; each is cut to its low eight bits.
Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

Bytes text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// A frame as a receiver sends it, built by hand: 0x02, L, command, payload, CRC bytes (never
// checked, so any two will do).
Bytes receiverFrame(int command, const Bytes& payload) {
    // L counts the command, the payload and the two CRC bytes, but not the start byte or itself. A
    // payload of two bytes gives L = 5 and a frame of 8 bytes.
    std::size_t l = payload.size() + 3;
    Bytes out = bytes({0x02, static_cast<int>(l >> 8), static_cast<int>(l & 0xFF), command});
    out.insert(out.end(), payload.begin(), payload.end());
    out.push_back(0xAB);
    out.push_back(0xCD);
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// ---- CRC and frames ----

TEST(ReplyFrames, CrcIsXmodem) {
    EXPECT_EQ(rf::CrcTable()[0], 0x0000);
    EXPECT_EQ(rf::CrcTable()[1], 0x1021);
    EXPECT_EQ(rf::CrcTable()[255], 0x1EF0);
    EXPECT_EQ(rf::Crc(text("123456789")), 0x31C3); // the CRC's check value
    // No bytes leave the CRC at its starting value, which is zero.
    EXPECT_EQ(rf::Crc({}), 0x0000);
}

TEST(ReplyFrames, FramesSentAreTheGoldenBytes) {
    EXPECT_EQ(rf::ControlFrame(rf::kControlPoll),
              bytes({0x02, 0x00, 0x04, 0x02, 0x04, 0xBE, 0xA5}));
    EXPECT_EQ(rf::ControlFrame(rf::kControlClear),
              bytes({0x02, 0x00, 0x04, 0x02, 0x07, 0x8E, 0xC6}));
    Bytes setup = rf::SetupFrame();
    ASSERT_EQ(setup.size(), 13u);
    EXPECT_EQ(Bytes(setup.begin(), setup.begin() + 11),
              bytes({0x02, 0x00, 0x0A, 0x03, 0x03, 0x01, 0x04, 0x00, 0x00, 0x00, 0x01}));
    // The CRC covers everything before it, the start byte and the length included, and is sent
    // high byte first.
    EXPECT_EQ((setup[11] << 8) | setup[12], rf::Crc(Bytes(setup.begin(), setup.begin() + 11)));

    rf::KeypadMask mask = rf::MaskOf(std::vector<int>{3});
    Bytes start = rf::StartFrame(mask);
    // Four bytes of start, length and command, 36 of payload and two of CRC. The length field is
    // 0x27 = 39, which is 36 + 3.
    ASSERT_EQ(start.size(), 4u + 36 + 2);
    EXPECT_EQ(Bytes(start.begin(), start.begin() + 8),
              bytes({0x02, 0x00, 0x27, 0x00, 0x01, 0x00, 0x47, 0x00}));
    EXPECT_EQ(start[8], 0x08); // keypad 3

    Bytes display = rf::DisplayFrame(rf::ResetMessage(), mask);
    // After the command come one byte, the 32 mask bytes at 5 to 36, the two message bytes at 37
    // and 38, and the CRC. Keypad 3 therefore shows as 0x08 in byte 5.
    ASSERT_EQ(display.size(), 4u + 1 + 32 + 2 + 2);
    EXPECT_EQ(display[3], 0x08);
    EXPECT_EQ(display[4], 0x00);
    EXPECT_EQ(display[5], 0x08);
    EXPECT_EQ(display[37], 0x02);
    EXPECT_EQ(display[38], 0x00);
}

TEST(ReplyFrames, MasksSetOneBitPerKeypad) {
    // Keypad n is bit n % 8 of byte n / 8: keypad 1 gives 0x02 in byte 0, while 8 and 9 give bits
    // 0 and 1 of byte 1, together 0x03.
    rf::KeypadMask m = rf::MaskOf(std::vector<int>{1, 8, 9});
    EXPECT_EQ(m[0], 0x02);
    EXPECT_EQ(m[1], 0x03);
    for (std::size_t i = 2; i < m.size(); ++i)
        EXPECT_EQ(m[i], 0) << i;
    EXPECT_EQ(rf::MaskOf(std::vector<int>{7})[0], 0x80);
    // 0 and 255 are the two ends of the 32-byte mask; 256 and -1 have no bit in it and must not
    // write outside it.
    rf::KeypadMask edges = rf::MaskOf(std::vector<int>{0, 255, 256, -1});
    EXPECT_EQ(edges[0], 0x01);
    EXPECT_EQ(edges[31], 0x80);
    // Device entries with a respondent: keypads 1 and 3.
    rf::KeypadMask assigned = rf::MaskOfAssigned(std::vector<int>{0, -1, 4, -3});
    // Position i of the list is keypad i + 1, and a negative entry has no respondent. Positions 0
    // and 2 give bits 1 and 3, 0x02 + 0x08 = 0x0A.
    EXPECT_EQ(assigned[0], 0x0A);
}

TEST(ReplyFrames, TextsAreCutToTheDisplay) {
    // Thirty characters are cut to 24. The four bytes before the text end with its length after
    // the cut, not the length passed in.
    Bytes thirty = rf::TextMessage(1, "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(thirty.size(), 4u + 24);
    EXPECT_EQ(Bytes(thirty.begin(), thirty.begin() + 4), bytes({0x00, 0x01, 0x33, 24}));
    EXPECT_EQ(std::string(thirty.begin() + 4, thirty.end()), "abcdefghijklmnopqrstuvwx");
    Bytes received = rf::TextMessage(1, rf::kResponseReceived);
    EXPECT_EQ(received[3], 20);
    EXPECT_EQ(rf::TextMessage(2, "x")[1], 0x02);
    EXPECT_EQ(rf::TextMessage(7, "x")[1], 0x01);
    EXPECT_EQ(rf::EmptyLineMessage(3), bytes({0x00, 0x03, 0x33, 0x00}));
    EXPECT_EQ(rf::kEnterResponse.size(), 20u);
    EXPECT_EQ(rf::kSignOff, "    CORVANE");
}

// ---- replies ----

TEST(ReplyFrames, ParsesRecordsWithinThePayload) {
    // A 0x04 opens each record, the next byte is the keypad, and the text runs to the next 0x04 or
    // the end of the payload. The carriage return stays in the text.
    auto records = rf::ParseReply(bytes({0x04, 0x03, '5', 0x0D, 0x04, 0x07, '1', '2'}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].keypad, 3);
    EXPECT_EQ(records[0].text, "5\r");
    EXPECT_EQ(records[1].keypad, 7);
    EXPECT_EQ(records[1].text, "12");

    struct Case {
        const char* what;
        Bytes payload;
        std::size_t records;
    };
    // A start byte at the very end has no keypad and gives no record, while a keypad followed
    // directly by the next start is a record with an empty text.
    const Case cases[] = {
        {"another first byte", bytes({0x05, 0x04, 0x03, '1'}), 0},
        {"empty", {}, 0},
        {"a record start with no keypad", bytes({0x04, 0x02, 'x', 0x04}), 1},
        {"a lone start", bytes({0x04}), 0},
        {"an empty text", bytes({0x04, 0x09, 0x04, 0x0A, 'z'}), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rf::ParseReply(c.payload).size(), c.records) << c.what;
}

TEST(ReplyFrames, ReaderTakesTheFirstReplyFrame) {
    Bytes reply = receiverFrame(0x04, bytes({0x04, 0x03, '5', 0x0D}));
    // The reader has to skip two stray bytes, then drop a whole frame of another command, before
    // it reaches the reply.
    Bytes stream = join({bytes({0xFF, 0x00}), receiverFrame(0x09, bytes({1, 2})), reply});
    rf::MemorySource source(stream);
    rf::FrameResult r = rf::ReadReply(source);
    ASSERT_EQ(r.status, rf::FrameStatus::Frame);
    EXPECT_TRUE(r.active);
    EXPECT_EQ(r.Command(), 0x04);
    EXPECT_EQ(Bytes(r.Payload().begin(), r.Payload().end()), bytes({0x04, 0x03, '5', 0x0D}));
    // All bytes are used up, the CRC included, so the next read would start at a frame boundary.
    EXPECT_EQ(source.Position(), stream.size());
}

TEST(ReplyFrames, ReaderFailuresAndSilence) {
    struct Case {
        const char* what;
        Bytes stream;
        bool failAtEnd;
        rf::FrameStatus status;
        bool active;
    };
    // Silence before a start byte is Silent, but once 0x02 has come a missing or impossible length
    // or a short body is an Error. Active tells whether any byte arrived at all, whatever the
    // status.
    const Case cases[] = {
        {"nothing", {}, false, rf::FrameStatus::Silent, false},
        {"a failed read", {}, true, rf::FrameStatus::Error, false},
        {"garbage, then silence", bytes({0x11, 0x12}), false, rf::FrameStatus::Silent, true},
        {"no length", bytes({0x02, 0x00}), false, rf::FrameStatus::Error, true},
        {"length below 3", bytes({0x02, 0x00, 0x02, 0x04, 0x00}), false, rf::FrameStatus::Error,
         true},
        {"longer than any reply", bytes({0x02, 0x7F, 0xFF, 0x04}), false, rf::FrameStatus::Error,
         true},
        {"body cut short", bytes({0x02, 0x00, 0x08, 0x04, 0x04, 0x01}), false,
         rf::FrameStatus::Error, true},
        {"the shortest frame", bytes({0x02, 0x00, 0x03, 0x04, 0x00, 0x00}), false,
         rf::FrameStatus::Frame, true},
    };
    for (const Case& c : cases) {
        rf::MemorySource source(c.stream, c.failAtEnd);
        rf::FrameResult r = rf::ReadFrame(source);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.active, c.active) << c.what;
        EXPECT_LE(source.Position(), c.stream.size()) << c.what;
    }
}

TEST(ReplyFrames, WaitsAreBounded) {
    // A body waits its time at 19200 baud (10 bits a byte) plus the byte wait, never 500 ms a
    // byte: 1000 bytes take 521 ms on the line.
    Bytes body(1000 - 3, 0x00);
    // L is 997 + 3 = 1000 bytes, and 1000 * 10 / 19200 s is 520.8 ms, rounded up to 521.
    Bytes stream = receiverFrame(0x04, body);
    rf::MemorySource source(stream);
    ASSERT_EQ(rf::ReadFrame(source).status, rf::FrameStatus::Frame);
    EXPECT_EQ(source.LongestWaitMs(), 521 + 500);

    // Endless garbage is given up on, as are endless frames of other commands.
    Bytes garbage(rf::kMaxFrameLength + 10, 0x55);
    rf::MemorySource noise(garbage);
    EXPECT_EQ(rf::ReadFrame(noise).status, rf::FrameStatus::Error);
    Bytes others;
    // Runs from 0 to the limit plus 1, which makes two frames more than the reader may drop.
    for (int i = 0; i <= rf::kMaxDroppedFrames + 1; ++i) {
        Bytes f = receiverFrame(0x09, {});
        others.insert(others.end(), f.begin(), f.end());
    }
    // A reply waits behind the other frames, so Silent shows that the reader stopped at its limit
    // and did not just run out of bytes.
    others = join({others, receiverFrame(0x04, {})});
    rf::MemorySource chatter(others);
    rf::FrameResult r = rf::ReadReply(chatter);
    EXPECT_EQ(r.status, rf::FrameStatus::Silent);
    EXPECT_TRUE(r.active);
}

} // namespace
