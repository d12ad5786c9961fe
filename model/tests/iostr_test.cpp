/*
 * Pins down the byte format of the analysis streams from both sides. On the writing side a lambda
 * fills the stream and the bytes it produced are compared with literal ones; on the reading side
 * handmade bytes are fed in and the values, the position reached or a qzioerror are checked. How
 * bytes are understood depends on state in the analysis: the file type sets the width of an int,
 * widefile the width of a character, and the table of references what an id and index lead to. The
 * last tests read whole objects, whose class id comes first and selects what is built.
 */
#include "model/core/iostr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/core/classids.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/strobj.h"
#include "model/tests/modeltest.h"

namespace {

// Owns a block returned by readStr and releases it with dllfree when the scope ends, also after a
// failed assertion. If readStr throws before the assignment, p is still null.
struct chars {
    char16_t* p;
    ~chars() { dllfree(p); }
};

} // namespace

// Writing.

TEST(Iostr, WritesEveryTypeLittleEndian) {
    testanalysis a;
    // write is a plain function pointer, so the lambdas in the table can't capture anything and
    // get the analysis as their argument.
    struct row {
        const char* what;
        bytes (*write)(testanalysis&);
        bytes expected;
    };
    // A string is a 4-byte count of characters, the characters at two bytes each, and a 2-byte
    // zero that the count leaves out. So "ab" takes 4 + 4 + 2 = 10 bytes and an empty string 6.
    const row rows[] = {
        {"int", [](testanalysis& t) { return t.written([](iostr& s) { s << std::int32_t(7); }); },
         rec().i32(7)},
        {"negative int",
         [](testanalysis& t) { return t.written([](iostr& s) { s << std::int32_t(-2); }); },
         bytes{0xFE, 0xFF, 0xFF, 0xFF}},
        {"bool", [](testanalysis& t) { return t.written([](iostr& s) { s << true << false; }); },
         bytes{1, 0}},
        {"double", [](testanalysis& t) { return t.written([](iostr& s) { s << 1.5; }); },
         bytes{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"float", [](testanalysis& t) { return t.written([](iostr& s) { s << -1.0f; }); },
         bytes{0, 0, 0x80, 0xBF}},
        {"unsigned long",
         [](testanalysis& t) {
             return t.written([](iostr& s) { s << std::uint32_t(0x01020304); });
         },
         bytes{4, 3, 2, 1}},
        {"unsigned short",
         [](testanalysis& t) { return t.written([](iostr& s) { s << std::uint16_t(0x1234); }); },
         bytes{0x34, 0x12}},
        {"short",
         [](testanalysis& t) { return t.written([](iostr& s) { s << std::int16_t(-2); }); },
         bytes{0xFE, 0xFF}},
        {"wide character",
         [](testanalysis& t) { return t.written([](iostr& s) { s << u'\u00e9'; }); },
         bytes{0xE9, 0x00}},
        {"long", [](testanalysis& t) { return t.written([](iostr& s) { s.writelong(-1); }); },
         bytes{0xFF, 0xFF, 0xFF, 0xFF}},
        {"empty string", [](testanalysis& t) { return t.written([](iostr& s) { s << u""; }); },
         bytes{0, 0, 0, 0, 0, 0}},
        {"null string",
         [](testanalysis& t) {
             // A null pointer is stored just like an empty string, so a reader can't tell the two
             // apart afterwards.
             return t.written([](iostr& s) { s << static_cast<const char16_t*>(nullptr); });
         },
         bytes{0, 0, 0, 0, 0, 0}},
        {"string", [](testanalysis& t) { return t.written([](iostr& s) { s << u"ab"; }); },
         bytes{2, 0, 0, 0, 'a', 0, 'b', 0, 0, 0}},
        {"text",
         [](testanalysis& t) {
             return t.written([](iostr& s) { s << std::u16string(u"\u4e2d"); });
         },
         bytes{1, 0, 0, 0, 0x2D, 0x4E, 0, 0}},
    };
    for (const row& r : rows)
        EXPECT_EQ(r.write(a), r.expected) << r.what;
}

TEST(Iostr, WritesLongTextsCutToTheReadableLength) {
    testanalysis a;
    std::u16string longtext(40000, u'x');
    bytes b = a.written([&](iostr& s) { s << longtext; });
    // Four bytes of length, then 32768 characters and the terminator at two bytes each: 65542
    // bytes. The writer cuts at the limit the reader enforces, so an overlong text loses its end
    // but the file can still be read.
    ASSERT_EQ(b.size(), 4u + 2u * (32768 + 1));
    EXPECT_EQ(a.feed(b).readstring(), std::u16string(32768, u'x'));
}

TEST(Iostr, RawTextOutput) {
    testanalysis a;
    // None of these calls writes a length or a terminator. writeStr stops after the two characters
    // asked for, -1 writes the whole 8-bit string, and writeLin ends its line with a 16-bit
    // carriage return and line feed.
    bytes b = a.written([](iostr& s) {
        s.writeStr(u"abc", 2);
        s.writeCh('Z');
        s.writeChStr("xyz", -1);
        s.writeLin(u"q");
    });
    EXPECT_EQ(b, (bytes{'a', 0, 'b', 0, 'Z', 'x', 'y', 'z', 'q', 0, '\r', 0, '\n', 0}));
}

TEST(Iostr, WithoutAFileWritesNothingAndReadsFail) {
    testanalysis a;
    // Output with no file behind it is dropped without an error, but a read has to produce a value
    // and therefore throws.
    a.writestream << std::int32_t(3) << u"abc";
    EXPECT_THROW(a.readstream.readint(), qzioerror);
}

// A sink takes the bytes a file would, in pieces of its own: small values across the end of
// its block and a text longer than the block, and the file stays untouched meanwhile.
TEST(Iostr, ASinkTakesWhatAFileWouldGet) {
    testanalysis a;
    const std::string longtext(20000, 'w');
    auto writes = [&longtext](iostr& s) {
        // Each round writes 4 + 1 + 8 = 13 bytes, 39000 in all. The odd size makes values fall
        // across block ends at changing positions.
        for (int i = 0; i < 3000; ++i)
            s << std::int32_t(i) << (i % 3 == 0) << 0.25 * i;
        s.writeChStr(longtext.c_str());
        s << u"end";
    };
    const bytes expected = a.written(writes);
    struct collecting : bytesink {
        bytes got;
        int pieces = 0;
        void take(const unsigned char* b, std::size_t n) override {
            got.insert(got.end(), b, b + n);
            ++pieces;
        }
    } sink;
    a.writestream.sink = &sink;
    writes(a.writestream);
    // The last block is only partly filled, so its bytes reach got only through drain. The sink is
    // then detached because it is destroyed before the analysis, whose stream would otherwise keep
    // a pointer to it.
    sink.drain();
    a.writestream.sink = nullptr;
    EXPECT_EQ(sink.got, expected);
    // More than three pieces shows that the data arrives block by block and isn't gathered up for
    // one delivery at the end.
    EXPECT_GT(sink.pieces, 3);
}

// Reading.

TEST(Iostr, ReadsBackWhatItWrites) {
    testanalysis a;
    bytes b = a.written([](iostr& s) {
        // The unsigned values lie above the signed limits of their widths, 4000000000 over
        // 2147483647 and 65000 over 32767, so a signed read would change them. The fractions are
        // exact in binary, which allows comparing for equality.
        s << std::int32_t(-5) << true << 2.25 << 0.5f << std::uint32_t(4000000000u)
          << std::int16_t(-3) << std::uint16_t(65000) << u'\u20ac' << u"h\u00e9llo";
        s.writelong(-9);
        s.writeCh('c');
    });
    iostr& s = a.feed(b);
    std::int32_t i;
    bool flag;
    double d;
    float f;
    std::uint32_t ul;
    std::int16_t sh;
    std::uint16_t us;
    char16_t wc;
    std::u16string text;
    char c;
    // The bytes carry no type marks, so the reads must repeat the types and the order of the
    // writes. One wrong width would shift every value after it, and atend would fail too.
    s >> i >> flag >> d >> f >> ul >> sh >> us >> wc >> text;
    EXPECT_EQ(i, -5);
    EXPECT_TRUE(flag);
    EXPECT_EQ(d, 2.25);
    EXPECT_EQ(f, 0.5f);
    EXPECT_EQ(ul, 4000000000u);
    EXPECT_EQ(sh, -3);
    EXPECT_EQ(us, 65000);
    EXPECT_EQ(wc, u'\u20ac');
    EXPECT_EQ(text, u"h\u00e9llo");
    EXPECT_EQ(s.readlong(), -9);
    s >> c;
    EXPECT_EQ(c, 'c');
    EXPECT_TRUE(a.atend());
}

TEST(Iostr, IntWidthFollowsTheFileType) {
    testanalysis a;
    // Type 25 stores an int in two bytes and type 26 in four. Two-byte ints are signed, so FF FF
    // is widened to -1.
    a.filetype = 25;
    EXPECT_EQ(a.feed(bytes{0x07, 0x00}).readint(), 7);
    EXPECT_TRUE(a.atend());
    EXPECT_EQ(a.feed(bytes{0xFF, 0xFF}).readint(), -1); // 65535 in two bytes
    // A stored long is 4 bytes in every file type.
    EXPECT_EQ(a.feed(rec().i32(70000)).readlong(), 70000);

    a.filetype = 26;
    // 70000 doesn't fit in two bytes, so this result proves that four were read.
    EXPECT_EQ(a.feed(rec().i32(70000)).readint(), 70000);
    EXPECT_TRUE(a.atend());
    EXPECT_THROW(a.feed(bytes{0x07, 0x00}).readint(), qzioerror);
}

TEST(Iostr, StringLengthsOutOfRangeFailBeforeAnyCharacter) {
    testanalysis a;
    // The two lengths lie just outside the allowed 0 to 32768. The bytes appended after them are
    // zeros, which would end a string at once: a reader that didn't check the length would succeed
    // here.
    for (std::int32_t length : {-1, 32769}) {
        bytes b = rec().i32(length).str(u"");
        chars keep{nullptr};
        EXPECT_THROW(keep.p = a.feed(b).readStr(), qzioerror) << length;
        std::u16string text;
        EXPECT_THROW(a.feed(b) >> text, qzioerror) << length;
    }
    // The upper bound itself is allowed.
    std::u16string longest(32768, u'y');
    EXPECT_EQ(a.feed(rec().str(longest)).readstring(), longest);
    // In a file of type 25 the length is a 2-byte int: 65535 is -1.
    a.filetype = 25;
    EXPECT_THROW(a.feed(bytes{0xFF, 0xFF, 0, 0}).readstring(), qzioerror);
}

// In the first case a length of 1 leaves room for two characters, the text and its terminator. The
// second one is 'b' and not zero, so the read fails although a zero follows.
TEST(Iostr, MalformedStringsFail) {
    testanalysis a;
    // The terminator must come within length + 1 characters.
    EXPECT_THROW(a.feed(rec().i32(1).u16('a').u16('b').u16(0)).readstring(), qzioerror);
    // A file that ends inside the characters.
    EXPECT_THROW(a.feed(rec().i32(3).u16('a')).readstring(), qzioerror);
    // A file that ends in the middle of a double, or of an int.
    double d;
    // Seven of the eight bytes of a double and three of the four of an int: a value cut short
    // throws and is never returned half filled.
    EXPECT_THROW(a.feed(bytes{0, 0, 0, 0, 0, 0, 0xF8}) >> d, qzioerror);
    EXPECT_THROW(a.feed(bytes{1, 2, 3}).readint(), qzioerror);
}

TEST(Iostr, StringEndsAtItsFirstZero) {
    testanalysis a;
    // The length says three but the second character is zero, and reading stops right behind it.
    // The length is a limit, not a distance to skip: going on for the full count would swallow the
    // bytes of the 9.
    iostr& s = a.feed(rec().i32(3).u16('a').u16(0).i32(9));
    EXPECT_EQ(s.readstring(), u"a");
    EXPECT_EQ(s.readint(), 9);
}

TEST(Iostr, EightBitStringsWidenByteForByte) {
    testanalysis a;
    // With widefile off, the characters and the terminator take one byte each, while the length
    // stays an int. 0xE9 becomes U+00E9 with no code page involved.
    a.widefile = false;
    bytes b = rec().i32(2).u8('a').u8(0xE9).u8(0);
    chars block{a.feed(b).readStr()};
    EXPECT_EQ(std::u16string(block.p), u"a\u00e9");
    EXPECT_TRUE(a.atend());

    char16_t field[8];
    a.feed(b) >> field;
    EXPECT_EQ(std::u16string(field), u"a\u00e9");
}

TEST(Iostr, StringIntoAFieldIsCutToTheField) {
    testanalysis a;
    iostr& s = a.feed(rec().str(u"abcdef").i32(42));
    char16_t field[4];
    // The array has room for three characters and the terminator, so "abcdef" is cut to "abc".
    s >> field;
    EXPECT_EQ(std::u16string(field), u"abc");
    EXPECT_EQ(s.readint(), 42); // the rest of the stored text was consumed

    char16_t small[3];
    // The call answers 3 although only two characters fit beside the terminator.
    EXPECT_EQ(a.feed(rec().str(u"xyz")).readstr(small, 3), 3u);
    EXPECT_EQ(std::u16string(small), u"xy");
}

// Objects and references.

TEST(Iostr, ReadobjModeOneBuildsAndReadsTheRecord) {
    testanalysis a;
    bytes b = rec().u16(cid::strobj).i32(2).str(u"ab");
    // Mode 1 builds an object for the class id, lets it read its own record and leaves it to the
    // caller to delete.
    std::unique_ptr<QZObject> o(a.feed(b).readobj(1));
    ASSERT_EQ(o->isA(), cid::strobj);
    EXPECT_EQ(static_cast<strobj*>(o.get())->str, u"ab");
    EXPECT_TRUE(a.atend());
}

TEST(Iostr, ReadobjModeOneFailsOnAnIdTheFactoryDoesNotBuild) {
    testanalysis a;
    // An unknown id is reported twice: as a message in the analysis and as the exception that
    // stops the read.
    EXPECT_THROW(a.feed(rec().u16(cid::mavfleetwood)).readobj(1), qzioerror);
    ASSERT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(a.errors[0], u"couldn't match class when reading");
}

TEST(Iostr, ReadobjModeTwoMakesAPlaceholderWithTheIndex) {
    // Registers a builder for measures while this object lives; the placeholder is made through
    // it.
    scopedfactory measures(
        cid::measure, [](analysis* an) -> QZObject* { return new fakenamed(an, cid::measure); });
    testanalysis a;
    // Mode 2 reads an id and an index but no record. The new object carries only the index, 4, and
    // belongs to the caller.
    std::unique_ptr<QZObject> o(a.feed(rec().u16(cid::measure).i32(4)).readobj(2));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(static_cast<namedclass*>(o.get())->index, 4);
    // Alternatives have no placeholders.
    EXPECT_THROW(a.feed(rec().u16(cid::alter).i32(0)).readobj(2), qzioerror);
}

TEST(Iostr, ReadobjModeThreeResolvesReferences) {
    testanalysis a;
    // These objects stay on the stack: mode 3 returns the very pointers entered in refs, so a
    // caller must not delete what it gets.
    fakenamed alt0(&a, cid::alter), alt1(&a, cid::alter), goal0(&a, cid::goal);
    a.refs[{cid::alter, 0}] = &alt0;
    a.refs[{cid::alter, 1}] = &alt1;
    a.refs[{cid::goal, 0}] = &goal0;
    iostr& s = a.feed(rec().u16(cid::alter).i32(1).u16(cid::goal).i32(0));
    EXPECT_EQ(s.readobj(3), &alt1);
    EXPECT_EQ(s.readobj(3), &goal0);
    // An index beyond the alternatives, an id that is no reference, and an unknown mode.
    EXPECT_THROW(a.feed(rec().u16(cid::alter).i32(2)).readobj(3), qzioerror);
    EXPECT_THROW(a.feed(rec().u16(cid::trade).i32(0)).readobj(3), qzioerror);
    // The reference itself is valid, as alternative 0 is in the table, so only the mode can be the
    // cause of this failure.
    EXPECT_THROW(a.feed(rec().u16(cid::alter).i32(0)).readobj(4), qzioerror);
}

TEST(Iostr, SetmemberAnswersNullForNoMember) {
    testanalysis a;
    // Each call uses up its two bytes of id and four of index even when the answer is null, so the
    // stream stays in step, as atend confirms after 18 bytes.
    iostr& s = a.feed(rec().u16(cid::measure).i32(-1).u16(cid::alter).i32(0).u16(cid::goal).i32(3));
    EXPECT_EQ(s.setmember(), nullptr);
    EXPECT_EQ(s.setmember(), nullptr);
    EXPECT_EQ(s.setmember(), nullptr); // the default analysis holds no goal 3
    EXPECT_TRUE(a.atend());
}

namespace {

// A group number stand-in: a count and one value per respondent.
class fakegrpnum : public number {
public:
    // Answers with the id of a group number though the class derives straight from number, because
    // the id is what the tests and the factory go by.
    std::uint16_t isA() const override { return cid::grpnum; }
    void read(analysis* a) override {
        std::int32_t n = a->readstream.readint();
        for (std::int32_t i = 0; i < n; ++i)
            a->readstream >> values[i];
    }
    double v(int respondent) override { return values[respondent]; }
    double values[4] = {};
};

} // namespace

TEST(Iostr, ReadnumTurnsGroupNumbersIntoPlainOnesForASingleUser) {
    scopedfactory grp(cid::grpnum, [](analysis*) -> QZObject* { return new fakegrpnum(); });
    bytes b = rec().u16(cid::grpnum).i32(2).f64(0.25).f64(0.75);

    // For a single user the group number is read in full and then replaced by a plain one that
    // keeps the first value, 0.25. The group analysis below gets the object itself, with the
    // second value still in it.
    testanalysis single(false);
    std::unique_ptr<number> n(single.feed(b).readnum());
    EXPECT_EQ(n->isA(), cid::number);
    EXPECT_EQ(n->v(0), 0.25);

    testanalysis group(true);
    std::unique_ptr<number> g(group.feed(b).readnum());
    EXPECT_EQ(g->isA(), cid::grpnum);
    EXPECT_EQ(g->v(1), 0.75);

    std::unique_ptr<number> plain(single.feed(rec().u16(cid::number).f64(3.5)).readnum());
    EXPECT_EQ(plain->value, 3.5);
    // The bytes after the id would make a valid value, so it is the id of a class that isn't a
    // number that makes this fail.
    EXPECT_THROW(single.feed(rec().u16(cid::strobj).f64(3.5)).readnum(), qzioerror);
}
