#include "base/parse.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Parse, DoubleLikeWcstod) {
    struct Case {
        const char16_t* text;
        double value;
        std::size_t end;
    } cases[] = {
        {u"12.5", 12.5, 4},   {u" 3", 3, 2},      {u"3 ", 3, 1},      {u"3a", 3, 1},
        {u"", 0, 0},          {u"abc", 0, 0},     {u"-1e3x", -1000, 4}, {u"1\u00e9", 1, 1},
        {u".5", 0.5, 2},
    };
    for (const Case& c : cases) {
        std::size_t end = 99;
        double v = base::parseDouble(c.text, &end);
        EXPECT_EQ(v, c.value) << testing::PrintToString(std::u16string(c.text));
        EXPECT_EQ(end, c.end);
    }
}

TEST(Parse, FiniteRejectsSpecialValuesAndLeftovers) {
    double v = 0;
    EXPECT_TRUE(base::parseFiniteDouble(u"2.25", v));
    EXPECT_EQ(v, 2.25);
    for (const char16_t* bad : {u"nan", u"inf", u"1e999", u"2 ", u""})
        EXPECT_FALSE(base::parseFiniteDouble(bad, v)) << testing::PrintToString(std::u16string(bad));
}

TEST(Parse, Integer) {
    std::size_t end = 0;
    EXPECT_EQ(base::parseInteger(u" -42z", &end), -42);
    EXPECT_EQ(end, 4u);
}
