/*
 * Pins the rectangle arithmetic that graphics build on: edge tests, intersection and union, moves
 * and scaling, and the streamed form. Edges are stored as given, even when reversed, and it
 * depends on the operation whether they are put in order first. Results are compared as text of
 * left, top, right and bottom.
 */
#include "graphics/TMathRect.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::rectText;

TEST(TMathRect, RawEdgesAndNormalisedTests) {
    const TMathRect r(10, 20, 0, 0);
    EXPECT_EQ(r.Left(), 10);
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 20);
    const TGPoint p(5, 5);
    EXPECT_TRUE(r.Contains(&p));
    // Contains orders the edges first, but WhatSide uses them raw: 5 is left of 10 and above 20,
    // giving 1 + 4, although the point is inside.
    EXPECT_EQ(r.WhatSide(&p), 5);
    EXPECT_EQ(r.WhatSide(nullptr), 0);
}

TEST(TMathRect, ContainsIncludesTheEdges) {
    const TMathRect r(0, 0, 10, 10);
    const TGPoint inside[] = {{0, 0}, {10, 10}, {5, 0}};
    const TGPoint outside[] = {{11, 10}, {-1, 5}, {5, 11}};
    for (const TGPoint& p : inside)
        EXPECT_TRUE(r.Contains(&p)) << p.x << "," << p.y;
    for (const TGPoint& p : outside)
        EXPECT_FALSE(r.Contains(&p)) << p.x << "," << p.y;
}

TEST(TMathRect, WhatSideCodes) {
    const TMathRect r(0, 0, 10, 10);
    struct Case {
        TGPoint p;
        int code;
    };
    // The codes are bits that add up: 1 left, 2 right, 4 above, 8 below, so (11, 11) gives 2 + 8 =
    // 10.
    const Case cases[] = {{{-1, 5}, 1},  {{11, 5}, 2},   {{5, -1}, 4}, {{5, 11}, 8},
                          {{-1, -1}, 5}, {{11, 11}, 10}, {{5, 5}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(r.WhatSide(&c.p), c.code) << c.p.x << "," << c.p.y;
}

TEST(TMathRect, Intersect) {
    const TMathRect r(0, 0, 10, 10);
    TMathRect touching(10, 0, 20, 10), apart(11, 0, 20, 10), out(7, 7, 7, 7);
    // Sharing an edge counts as intersecting and gives a rectangle of zero width. On failure the
    // output keeps its previous value, so callers must check the result.
    EXPECT_TRUE(r.Intersect(&touching, &out));
    EXPECT_EQ(rectText(out), "10 0 10 10");
    EXPECT_FALSE(r.Intersect(&apart, &out));
    EXPECT_EQ(rectText(out), "10 0 10 10");
    EXPECT_FALSE(r.Intersect(nullptr, &out));
}

TEST(TMathRect, Union) {
    const TMathRect r(0, 0, 10, 10);
    TMathRect inner(2, 2, 5, 5), other(4, 20, -5, 3), out;
    r.Union(&inner, &out);
    EXPECT_EQ(rectText(out), "0 0 10 10");
    // The argument is not const in effect: its reversed edges are put in order inside the caller's
    // object before the union is taken.
    r.Union(&other, &out);
    EXPECT_EQ(rectText(out), "-5 0 10 20");
    EXPECT_EQ(rectText(other), "-5 3 4 20"); // normalised in place
}

TEST(TMathRect, MovesAndScales) {
    TMathRect r(10, 10, 30, 50);
    // The factors are percentages of the extent, with the origin fixed: 20 wide becomes 10, and 40
    // high becomes 80, ending at 90.
    r.Scale(50, 200);
    EXPECT_EQ(rectText(r), "10 10 20 90");

    TMathRect s(0, 0, 5, 5);
    TGPoint c;
    s.GetCenter(&c);
    // The centre is cut to whole numbers, 5 / 2 = 2, and CenterAt uses the same half: 100 - 2 =
    // 98, with the size kept at 5.
    EXPECT_EQ(c, TGPoint(2, 2));
    const TGPoint there(100, 100);
    s.CenterAt(&there);
    EXPECT_EQ(rectText(s), "98 98 103 103");
    const TGPoint origin(0, 0);
    s.PositionAt(&origin);
    EXPECT_EQ(rectText(s), "0 0 5 5");
    s.Inflate(2, 3);
    EXPECT_EQ(rectText(s), "-2 -3 7 8");
}

TEST(TMathRect, ContainmentAndVisibility) {
    const TMathRect outer(0, 0, 100, 100);
    const TMathRect inner(10, 10, 20, 20), crossing(90, 90, 110, 110), beyond(200, 0, 300, 10);
    EXPECT_TRUE(inner.ContainedInRect(&outer));
    EXPECT_FALSE(crossing.ContainedInRect(&outer));
    // Partial overlap is enough to be visible but not to be contained; a null rectangle shows
    // nothing.
    EXPECT_TRUE(crossing.VisibleInRect(&outer));
    EXPECT_FALSE(beyond.VisibleInRect(&outer));
    EXPECT_FALSE(inner.VisibleInRect(nullptr));
}

TEST(TMathRect, StreamFormAndFactory) {
    std::unique_ptr<TMathRect> r(makemathrect(1, 2, 3, 4));
    // Four little-endian 32-bit edges and no header, the same 16 bytes that open a graphic's
    // stream.
    EXPECT_EQ(pxgtest::hex(pxgtest::bytesOf(*r)),
              "01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00");
    TPhysRect p;
    r->AsPhysicalRect(p);
    EXPECT_EQ(p.left, 1);
    EXPECT_EQ(p.top, 2);
    EXPECT_EQ(p.right, 3);
    EXPECT_EQ(p.bottom, 4);
}
