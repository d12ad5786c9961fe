/*
 * Checks the text, number and random draw helpers. Most cases sit in one table whose actual
 * results are turned into text first, so a single loop can compare doubles, flags and strings
 * alike. The utility texts are then compared with printf's over awkward and generated values, and
 * the draws are checked for repeating after a reseed.
 */
#include "model/core/qzutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "base/format.h"
#include "base/text.h"
#include "model/tests/modeltest.h"

namespace {

// A released-block text as a string.
std::u16string released(char16_t* block) {
    // The text is copied before the block is released, since the block can't be read afterwards.
    // Null gets a visible marker, which keeps it apart from an empty text.
    std::u16string s = block ? block : u"(null)";
    dllfree(block);
    return s;
}

std::u16string full(double v) {
    // Seventeen significant digits tell any two different doubles apart, and the text also shows
    // the sign of a zero, which a comparison of doubles would miss.
    return base::format(u"%.17g", v);
}
std::u16string flag(bool b) {
    return b ? u"true" : u"false";
}

std::u16string inplace(void (*f)(char16_t*), std::u16string s) {
    f(s.data());
    // Going through c_str ends the result at the first terminator, so a function that shortens the
    // text in its buffer yields the short text and not the old length.
    return s.c_str();
}

std::u16string narrowed(const char16_t* text, int max) {
    // The buffer must hold max characters and a terminator, so a case here can ask for at most 15.
    char out[16];
    uniToASCII(out, text, max);
    return base::widenLatin1(out);
}

} // namespace

TEST(Qzutil, EdgeCases) {
    testanalysis scaled;
    scaled.uscalelow = 0.0;
    scaled.uscalehigh = 100.0;
    scaled.udecimals = 2;
    testanalysis w3; // wdecimals 3
    testanalysis w2;
    w2.wdecimals = 2;
    testanalysis w5;
    w5.wdecimals = 5;
    testanalysis flat;
    flat.uscalelow = flat.uscalehigh = 4.0;
    testanalysis huge;
    // One on this scale is 1e300, whose 301 digits exceed the 255 characters a utility text may
    // have.
    huge.uscalehigh = 1e300;

    struct row {
        const char* what;
        std::u16string actual;
        std::u16string expected;
    };
    const row rows[] = {
        // Tolerance.
        {"epschk small", full(epschk(5e-11)), u"0"},
        {"epschk kept", full(epschk(-2e-10)), u"-2.0000000000000001e-10"},
        // Utilities and weights as texts.
        {"stru half", released(stru(0.5, &scaled)), u" 50.00"},
        {"stru negative", released(stru(-0.25, &scaled)), u"-25.00"},
        {"stru tiny", released(stru(1e-12, &scaled)), u" 0.00"},
        {"stru long", full(released(stru(1.0, &huge)).size()), u"255"},
        {"strw", released(strw(0.25, false, &w3)), u" 0.250"},
        {"strw percent", released(strw(0.25, true, &w3)), u" 25.0"},
        {"strw percent 2", released(strw(0.25, true, &w2)), u" 25.0"},
        {"strw percent 5", released(strw(0.25, true, &w5)), u" 25.000"},
        {"strw tiny", released(strw(-5e-11, false, &w3)), u" 0.000"},
        {"du to 0-1", full(du(50.0, &scaled, true)), u"0.5"},
        {"du to scale", full(du(0.5, &scaled, false)), u"50"},
        {"du flat scale", full(du(4.0, &flat, true)), u"0"},
        // Texts.
        {"isanum 12.5", flag(isanum(u"12.5")), u"true"},
        {"isanum leading blank", flag(isanum(u" 3")), u"true"},
        {"isanum empty", flag(isanum(u"")), u"true"},
        {"isanum trailing blank", flag(isanum(u"3 ")), u"false"},
        {"isanum 3a", flag(isanum(u"3a")), u"false"},
        {"isanum blank", flag(isanum(u" ")), u"false"},
        {"unpad", inplace(unpad, u"ab  "), u"ab"},
        {"unpad blanks", inplace(unpad, u"   "), u""},
        {"upper", inplace(upper, u"abz{\u00e9"), u"ABZ{\u00e9"},
        {"dupstr", released(dupstr(u"xy")), u"xy"},
        {"dupstr null", released(dupstr(nullptr)), u"(null)"},
        {"ASCIIToUnicode", released(ASCIIToUnicode("\x41\xE9", 5)), u"A\u00e9"},
        {"ASCIIToUnicode length", released(ASCIIToUnicode("abcdef", 2)), u"abc"},
        {"ASCIIToUnicode negative", released(ASCIIToUnicode("abc", -1)), u""},
        {"uniToASCII", narrowed(u"A\u00e9\u20ac\u4e2d", 4), u"A\u00e9\u0080?"},
        {"uniToASCII max", narrowed(u"abcdef", 3), u"abc"},
        {"uniToASCII zero", narrowed(u"abc", 0), u""},
        // Numbers.
        {"rangepct falling", full(rangepct(5, 10, 0)), u"0.5"},
        {"rangepct rising", full(rangepct(5, 0, 10)), u"0.5"},
        {"rangepct equal", full(rangepct(3, 2, 2)), u"1"},
        {"rangepct outside", full(rangepct(12, 0, 10)), u"1.2"},
        {"chgsign 0 -1", flag(chgsign(0, -1)), u"true"},
        {"chgsign -1 -2", flag(chgsign(-1, -2)), u"false"},
        {"chgsign 0 0", flag(chgsign(0, 0)), u"false"},
        {"imax", full(imax(1, 2)), u"2"},
        {"imin", full(imin(1, 2)), u"1"},
        {"amax", full(amax(-1.5, -2.5)), u"-1.5"},
        {"amin equal keeps the first", full(amin(0.0, -0.0)), u"0"},
        {"amax equal keeps the first", full(amax(-0.0, 0.0)), u"-0"},
    };
    // The loop goes on after a mismatch, and the row's name tells which case failed.
    for (const row& r : rows)
        EXPECT_EQ(r.actual, r.expected) << r.what;
}

// The utility texts are made without printf; they must be printf's texts all the same:
// ties, carries, signs, zeros, huge values and odd precisions included.
TEST(Qzutil, UtilityTextsArePrintfsTexts) {
    testanalysis a;
    const double tricky[] = {0.0,      -0.0,    0.125,   0.375,     2.5,        0.0005,
                             0.9995,   -0.9995, 1e-7,    123456.5,  1e22,       -1e22,
                             1e300,    -3.25,   0.1,     2.675,     1.0 / 3.0,  9.9999999,
                             INFINITY, -INFINITY, NAN,   5e-324,    0.49999999999999994};
    // A fixed start makes the generated values the same in each run, so a failure can be repeated.
    std::uint64_t state = 99;
    std::vector<double> values(std::begin(tricky), std::end(tricky));
    for (int k = 0; k < 2000; ++k) {
        // Unsigned arithmetic wraps at 64 bits, which this generator relies on.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits over 2 to the 53rd give a fraction from 0 to below 1. Less 0.5 and times
        // a power from 0.001 to 100000, it covers both signs and several magnitudes.
        values.push_back((static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) *
                         std::pow(10.0, static_cast<int>(state % 9) - 3));
    }
    std::u16string reused;
    // printf takes a negative precision as none given, so -1 means six decimals.
    for (int decimals : {-1, 0, 1, 2, 3, 6, 17, 20, 21, 40}) {
        a.udecimals = decimals;
        for (double v : values) {
            // The blank flag puts a space where a plus would stand. The value passes epschk first,
            // because stru shows tiny values as zero, and the text is cut at 255 characters.
            const std::u16string expected =
                base::format(u"% -.*f", decimals, epschk(v)).substr(0, 255);
            EXPECT_EQ(released(stru(v, &a)), expected) << v << " with " << decimals;
            // The same string serves all calls, so remains of a longer earlier text would show up
            // here.
            EXPECT_EQ(strutext(v, &a, reused), expected) << v << " with " << decimals;
        }
    }
}

TEST(Qzutil, DrawsRepeatWithTheSeed) {
    seeddraws(10000);
    std::vector<double> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(uniformdraw());
    seeddraws(10000);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(uniformdraw(), first[i]);
    for (double u : first) {
        EXPECT_GE(u, 0.0);
        // The top is inclusive: a draw is divided by 32767, so 32767 itself gives exactly 1.
        EXPECT_LE(u, 1.0);
    }
    // The classic generator's first value for seed 1 is 41.
    seeddraws(1);
    EXPECT_EQ(uniformdraw(), 41 / 32767.0);
}
