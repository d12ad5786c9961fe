#include "base/format.h"

#include <gtest/gtest.h>

#include "base/text.h"

using base::format;
using base::u16;

TEST(Format, ConversionsTheSystemUses) {
    // Integers.
    EXPECT_EQ(format(u"%d items", 42), u"42 items");
    EXPECT_EQ(format(u"%ld", -7L), u"-7");
    EXPECT_EQ(format(u"%03d", 7), u"007");
    EXPECT_EQ(format(u"%x", 255), u"ff");
    EXPECT_EQ(format(u"100%%"), u"100%");
    // Floating values.
    EXPECT_EQ(format(u"%g", 0.1), u"0.1");
    EXPECT_EQ(format(u"%g", 1e99), u"1e+99");
    EXPECT_EQ(format(u"%5g", 2.5), u"  2.5");
    EXPECT_EQ(format(u"%.3f", 2.0 / 3.0), u"0.667");
    EXPECT_EQ(format(u"% -.*f", 2, 50.0), u" 50.00");
    EXPECT_EQ(format(u"% -.*f", 2, -25.0), u"-25.00");
    // Texts.
    EXPECT_EQ(format(u"PS: %s-%s", u"A", std::u16string(u"B")), u"PS: A-B");
    EXPECT_EQ(format(u"[%-4s]", u"ab"), u"[ab  ]");
    EXPECT_EQ(format(u"[%.2s]", u"abcdef"), u"[ab]");
    EXPECT_EQ(format(u"%s", u"\u00e9\u4e2d"), u"\u00e9\u4e2d");
}

TEST(Format, MissingOrMalformedIsHarmless) {
    EXPECT_EQ(format(u"%d and %s"), u"0 and ");
    EXPECT_EQ(format(u"50%"), u"50%");
    EXPECT_EQ(format(u"%q", 1), u"%q");
    EXPECT_EQ(format(u"%999999999d", 1).size(), 4096u);
}
