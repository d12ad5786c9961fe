/*
 * Pins down the stream's byte format and how it fails. Data passes through a pxgbuf, often with
 * one short-lived pxgiostr to write and another to read, so the bytes outlive the stream that
 * wrote them. Other tests feed hand-made bytes whose counts promise more than is there, to fix
 * what the caller's variable holds afterwards and whether the stream still counts as good.
 */
#include "graphics/pxgiostr.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::bytes;
using pxgtest::hex;

namespace {

// T is taken by value, so a literal such as "ab" arrives as a pointer and is written as a string,
// not as an array.
template <typename T> std::string written(T value) {
    pxgbuf buffer;
    pxgiostr(&buffer) << value;
    return buffer.str();
}

} // namespace

// Every scalar is its raw little-endian bytes, nothing else.
TEST(Pxgiostr, ScalarLayouts) {
    EXPECT_EQ(hex(written('a')), "61");
    EXPECT_EQ(hex(written(static_cast<unsigned char>(0xFE))), "FE");
    EXPECT_EQ(hex(written(true)), "01");
    EXPECT_EQ(hex(written(false)), "00");
    EXPECT_EQ(hex(written(int16_t{-2})), "FE FF");
    EXPECT_EQ(hex(written(uint16_t{0x1234})), "34 12");
    EXPECT_EQ(hex(written(u'\x20AC')), "AC 20");
    EXPECT_EQ(hex(written(int32_t{-1})), "FF FF FF FF");
    EXPECT_EQ(hex(written(uint32_t{0x01020304})), "04 03 02 01");
    EXPECT_EQ(hex(written(1.0f)), "00 00 80 3F");
    EXPECT_EQ(hex(written(1.0)), "00 00 00 00 00 00 F0 3F");
}

TEST(Pxgiostr, ChainedWritesFollowOneAnother) {
    pxgbuf buffer;
    pxgiostr(&buffer) << int32_t{1} << true;
    EXPECT_EQ(buffer.str(), bytes({1, 0, 0, 0, 1}));
}

TEST(Pxgiostr, Strings) {
    // A string is a four-byte count of units, then the units without a terminator. A null pointer
    // is stored as count 0, the same as an empty text.
    EXPECT_EQ(written("ab"), bytes({2, 0, 0, 0, 'a', 'b'}));
    EXPECT_EQ(written(u"ab"), bytes({2, 0, 0, 0, 'a', 0, 'b', 0}));
    EXPECT_EQ(written(static_cast<const char16_t*>(nullptr)), bytes({0, 0, 0, 0}));

    pxgbuf all, one;
    // A length of -1 writes the whole text; 1 writes a count of 1 and the first unit only.
    pxgiostr(&all).writeStr(u"ab", -1);
    pxgiostr(&one).writeStr(u"ab", 1);
    EXPECT_EQ(all.str(), written(u"ab"));
    EXPECT_EQ(one.str(), bytes({1, 0, 0, 0, 'a', 0}));
}

TEST(Pxgiostr, ScalarsReadBack) {
    pxgbuf buffer;
    pxgiostr(&buffer) << int16_t{-7} << uint32_t{4000000000u} << 2.5 << true << u'x';
    int16_t s = 0;
    uint32_t u = 0;
    double d = 0;
    bool b = false;
    char16_t c = 0;
    pxgiostr(&buffer) >> s >> u >> d >> b >> c;
    EXPECT_EQ(s, -7);
    EXPECT_EQ(u, 4000000000u);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, u'x');
    EXPECT_TRUE(pxgiostr(&buffer).good());
}

// A read past the end leaves its variable and fails the stream for every later read.
TEST(Pxgiostr, ShortReadFailsAndKeepsTheVariable) {
    pxgbuf buffer(bytes({1, 2, 3}));
    pxgiostr is(&buffer);
    int32_t v = 99;
    is >> v;
    EXPECT_EQ(v, 99);
    EXPECT_TRUE(is.failed());
    char c = 'z';
    is >> c;
    EXPECT_EQ(c, 'z');
}

TEST(Pxgiostr, ReadStrCounts) {
    struct Case {
        const char* name;
        std::string data;
        std::u16string text;
        bool good;
    };
    // A negative count reads as an empty text and leaves the stream good. A count the data cannot
    // fill fails it: 3 units need 6 bytes and only 4 follow. The huge count is 2147483647, which
    // doubled to bytes no longer fits a signed 32-bit number, so it checks the bound against
    // overflow too.
    const Case cases[] = {
        {"two units", bytes({2, 0, 0, 0, 'h', 0, 'i', 0}), u"hi", true},
        {"empty", bytes({0, 0, 0, 0}), u"", true},
        {"negative count", bytes({0xFF, 0xFF, 0xFF, 0xFF}), u"", true},
        {"count beyond the data", bytes({3, 0, 0, 0, 'h', 0, 'i', 0}), u"", false},
        {"huge count", bytes({0xFF, 0xFF, 0xFF, 0x7F, 'h', 0}), u"", false},
        {"no count", bytes({2, 0}), u"", false},
    };
    for (const Case& c : cases) {
        pxgbuf buffer(c.data);
        pxgiostr is(&buffer);
        EXPECT_EQ(is.readStr(), c.text) << c.name;
        EXPECT_EQ(is.good(), c.good) << c.name;
    }
}

TEST(Pxgiostr, WideBufferReadIsBounded) {
    pxgbuf buffer;
    pxgiostr(&buffer) << u"abcdef";
    char16_t field[4] = {u'?', u'?', u'?', u'?'};
    // Room for four units means three of the text and the terminator.
    pxgiostr(&buffer).read(field, 4);
    EXPECT_EQ(std::u16string(field), u"abc");
}

// The clipboard tag goes into a fixed field; a longer stored name is cut and skipped.
TEST(Pxgiostr, NarrowFieldReadIsBounded) {
    pxgbuf buffer;
    pxgiostr(&buffer) << "QZNGraphicAndMore" << int32_t{7};
    // Ten characters and the terminator. The other 7 of the 17 stored have to be passed over, or
    // the number after them would be read from the middle of the name.
    char tag[11];
    int32_t after = 0;
    pxgiostr(&buffer) >> tag >> after;
    EXPECT_STREQ(tag, "QZNGraphic");
    EXPECT_EQ(after, 7);

    pxgbuf lying(bytes({50, 0, 0, 0, 'Q', 'Z'}));
    pxgiostr is(&lying);
    is >> tag;
    // Unlike a scalar, the field does not keep its old content when the read fails; it becomes
    // empty.
    EXPECT_STREQ(tag, "");
    EXPECT_TRUE(is.failed());
}

TEST(Pxgiostr, BufferFormReadsAtTwiceThePosition) {
    const char16_t wide[] = {0x0001, 0x0000, 0x1111, 0x2222, 0x0005, 0x0000};
    pxgiostr is(wide, 6);
    int32_t first = 0, second = 0;
    EXPECT_TRUE(is.read(first));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(is.position(), 4);
    // The position grew by 4, so the next value is taken at byte 8.
    EXPECT_TRUE(is.read(second));
    EXPECT_EQ(second, 5);
    // At position 8 the read would start at byte 16, past the 12 bytes of the six units.
    EXPECT_FALSE(is.read(second));
    EXPECT_EQ(second, 5);
}

TEST(Pxgiostr, NestingBeyondTheLimitFails) {
    pxgbuf buffer(std::string(8, '\0'));
    pxgiostr is(&buffer);
    // Keeps each pxgnest alive, so that maxDepth levels are open at once instead of closing one
    // after another.
    std::vector<std::unique_ptr<pxgnest>> levels;
    for (int i = 0; i < pxgbuf::maxDepth; ++i) {
        levels.push_back(std::make_unique<pxgnest>(is));
        ASSERT_TRUE(levels.back()->ok());
    }
    const pxgnest tooDeep(is);
    EXPECT_FALSE(tooDeep.ok());
    EXPECT_TRUE(is.failed());
}
