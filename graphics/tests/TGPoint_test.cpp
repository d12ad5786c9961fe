/*
 * Checks the arithmetic of TGPoint at its edges: percent scaling, null arguments, sums at the
 * limits of 32 bits and the stream form.
 */
#include "graphics/TGPoint.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;

TEST(TGPoint, ScaleTruncatesTowardZero) {
    struct Case {
        int32_t x, y, xp, yp, ex, ey;
    };
    // Scaling is value * percent / 100 with the fraction dropped: -150 * 33 / 100 is -49.5 and
    // gives -49. In the last case the product does not fit 32 bits, so it must be formed in a
    // wider type.
    const Case cases[] = {
        {-150, 33, 50, 50, -75, 16},
        {-150, 33, 33, 100, -49, 33},
        {7, -7, 50, 50, 3, -3},
        {2147483647, 0, 100, 100, 2147483647, 0},
    };
    for (const Case& c : cases) {
        TGPoint p(c.x, c.y);
        p.Scale(c.xp, c.yp);
        EXPECT_EQ(p, TGPoint(c.ex, c.ey)) << c.x << "," << c.y;
    }
}

TEST(TGPoint, MinMaxAndNulls) {
    const TGPoint a(3, 9), b(5, -2);
    EXPECT_EQ(a.MinX(&b), 3);
    EXPECT_EQ(a.MinY(&b), -2);
    EXPECT_EQ(a.MaxX(&b), 5);
    EXPECT_EQ(a.MaxY(&b), 9);
    // With no other point the result is the point's own coordinate.
    EXPECT_EQ(a.MaxX(nullptr), 3);
    TGPoint c(1, 1);
    c.Add(nullptr);
    EXPECT_EQ(c, TGPoint(1, 1));
    TGPoint out(0, 0);
    // The result is b minus a: 5 - 3 = 2 and -2 - 9 = -11.
    a.OffsetFrom(&b, &out);
    EXPECT_EQ(out, TGPoint(2, -11));
}

TEST(TGPoint, ValueEquality) {
    const TGPoint a(1, 2), b(1, 2), c(2, 1);
    EXPECT_TRUE(a.isEqual(&b));
    EXPECT_FALSE(a.isEqual(&c));
    EXPECT_FALSE(a.isEqual(nullptr));
}

// Coordinates from a damaged stream may sit at the limits; sums saturate instead of wrapping.
TEST(TGPoint, AddSaturates) {
    TGPoint p(INT32_MAX, INT32_MIN);
    const TGPoint d(5, -5);
    p.Add(&d);
    EXPECT_EQ(p, TGPoint(INT32_MAX, INT32_MIN));
}

TEST(TGPoint, StreamForm) {
    const TGPoint p(1, -1);
    // X comes first, then y, each as 32 bits with the low byte first.
    EXPECT_EQ(pxgtest::hex(pxgtest::bytesOf(p)), "01 00 00 00 FF FF FF FF");
    pxgbuf buffer(pxgtest::bytesOf(p));
    pxgiostr is(&buffer);
    TGPoint q;
    q.read(is);
    EXPECT_EQ(q, p);
    std::unique_ptr<TGPoint> made(makepoint(4, 5));
    EXPECT_EQ(*made, TGPoint(4, 5));
}
