/*
 * Pins the conversions between UTF-16, UTF-8 and Windows-1252 to literal bytes, including
 * malformed input and characters the target cannot hold.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include "base/codepage.h"

TEST(Text, Utf8RoundTrip) {
    std::u16string s = u"a\u00e9\u4e2d\U0001F600";
    EXPECT_EQ(base::toUtf8(s), "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(base::fromUtf8(base::toUtf8(s)), s);
}

TEST(Text, MalformedUtf8BecomesReplacement) {
    EXPECT_EQ(base::fromUtf8("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(base::fromUtf8("\xFF" "b"), u"\uFFFDb");
    // An overlong form of U+0000: the lead is refused, then the stray 80 by itself, hence two
    // replacements.
    EXPECT_EQ(base::fromUtf8("\xC0\x80"), u"\uFFFD\uFFFD");
    EXPECT_EQ(base::toUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(Text, LengthsAndTrim) {
    EXPECT_EQ(base::u16len(nullptr), 0u);
    EXPECT_EQ(base::u16len(u"abc"), 3u);
    EXPECT_EQ(base::trimRight(u"ab  "), u"ab");
    EXPECT_EQ(base::trimRight(u"   "), u"");
}

TEST(Codepage, Windows1252) {
    EXPECT_EQ(base::fromCp1252("\x41\xE9\x80"), u"A\u00e9\u20ac");
    // The last character is a surrogate pair, yet yields one question mark.
    EXPECT_EQ(base::toCp1252(u"A\u00e9\u20ac\u4e2d\U0001F600"), "A\xE9\x80??");
    EXPECT_EQ(base::toCp1252(u"\x81"), "\x81");
    EXPECT_EQ(base::widenLatin1("\x41\xE9"), u"A\u00e9");
}
