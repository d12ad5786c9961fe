/*
 * Checks the pixel sets that Region builds from rectangles, ellipses and polygons, and what
 * becomes of them when they are combined, shrunk or moved. Shapes are probed pixel by pixel, or
 * compared whole with a region made another way, so equality stands for the same pixels however
 * the region came about. Combine and Eroded hand back a new region, while Offset moves the one it
 * is called on. The last test goes through the same ground with CRgn, whose calls answer with a
 * region kind or RGN_ERROR.
 */
#include "platform/core/Region.h"

#include <gtest/gtest.h>

#include "platform/core/GdiConst.h"
#include "platform/core/GdiObjects.h"

using platform::Region;

namespace {

struct Probe {
    CPoint point;
    bool inside;
};

// EXPECT rather than ASSERT lets the remaining probes run after a mismatch, and the printed
// coordinates tell which pixel of the table was wrong.
void ExpectProbes(const Region& r, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes)
        EXPECT_EQ(r.Contains(p.point), p.inside) << "(" << p.point.x << "," << p.point.y << ")";
}

} // namespace

// Half-open edges: left and top belong to the shape, right and bottom do not.
TEST(Region, RectangleHasHalfOpenEdges) {
    ExpectProbes(Region::FromRect({10, 20, 30, 40}), {{{10, 20}, true},
                                                      {{29, 39}, true},
                                                      {{30, 20}, false},
                                                      {{10, 40}, false},
                                                      {{9, 25}, false},
                                                      {{15, 19}, false}});
    // The corners given the other way round make the same rectangle.
    EXPECT_EQ(Region::FromRect({30, 40, 10, 20}), Region::FromRect({10, 20, 30, 40}));
    // Left and right are both 5, so with the right edge left out no column remains, whatever the
    // height.
    EXPECT_TRUE(Region::FromRect({5, 5, 5, 9}).IsEmpty());
}

// Squared distances from the centre are compared with 25. Pixel (1,1) has its centre at (1.5,1.5),
// giving 12.25 + 12.25 = 24.5, inside; pixel (0,1) gives 20.25 + 12.25 = 32.5, outside.
TEST(Region, EllipseHasHalfOpenEdges) {
    // A circle in the box (0,0)-(10,10): centre (5,5), radius 5, pixels by their centres.
    ExpectProbes(Region::FromEllipse({0, 0, 10, 10}), {{{5, 5}, true},
                                                       {{0, 5}, true},
                                                       {{9, 5}, true},
                                                       {{10, 5}, false},
                                                       {{5, 0}, true},
                                                       {{5, 9}, true},
                                                       {{5, 10}, false},
                                                       {{0, 0}, false},
                                                       {{9, 9}, false},
                                                       {{0, 1}, false},
                                                       {{1, 1}, true}});
}

TEST(Region, PolygonHasHalfOpenEdges) {
    // A right triangle with its right angle at (0,0): pixel (x,y) is inside when its centre
    // (x+0.5, y+0.5) lies left of the hypotenuse x + y = 10.
    CPoint triangle[] = {{0, 0}, {10, 0}, {0, 10}};
    Region r = Region::FromPolygon(triangle, ALTERNATE);
    // Centres that fall exactly on the hypotenuse are outside: (9,0) gives 9.5 + 0.5 = 10 and
    // (4,5) gives 4.5 + 5.5 = 10, while (8,0) and (4,4) give 9.
    ExpectProbes(r, {{{0, 0}, true},
                     {{8, 0}, true},
                     {{9, 0}, false},
                     {{4, 4}, true},
                     {{4, 5}, false},
                     {{0, 9}, false},
                     {{0, 8}, true},
                     {{-1, 0}, false}});
    // A square polygon holds exactly the pixels of the rectangle.
    CPoint square[] = {{2, 3}, {12, 3}, {12, 8}, {2, 8}};
    EXPECT_EQ(Region::FromPolygon(square, ALTERNATE), Region::FromRect({2, 3, 12, 8}));
}

TEST(Region, WindingAndAlternateFillDifferForOverlaps) {
    // A path round the square twice: even-odd leaves it empty, non-zero fills it.
    CPoint twice[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A ray from an inner pixel crosses two edges running the same way: the count 2 is even, so
    // ALTERNATE leaves the pixel out, and the winding number is 2 or -2, not zero, so WINDING
    // takes it.
    EXPECT_TRUE(Region::FromPolygon(twice, ALTERNATE).IsEmpty());
    EXPECT_EQ(Region::FromPolygon(twice, WINDING), Region::FromRect({0, 0, 10, 10}));
}

TEST(Region, UnionOfAdjacentRectanglesIsOneRectangle) {
    Region left = Region::FromRect({0, 0, 10, 10}), right = Region::FromRect({10, 0, 20, 10});
    Region both = Region::Combine(left, right, RGN_OR);
    // Equality and the SIMPLEREGION kind need the shared edge at x = 10 to vanish; two rectangles
    // kept side by side would cover the same pixels but not count as simple.
    EXPECT_EQ(both, Region::FromRect({0, 0, 20, 10}));
    EXPECT_EQ(both.Kind(), SIMPLEREGION);
    // Stacked ones merge across their common edge too.
    EXPECT_EQ(
        Region::Combine(Region::FromRect({0, 0, 5, 5}), Region::FromRect({0, 5, 5, 9}), RGN_OR),
        Region::FromRect({0, 0, 5, 9}));
}

TEST(Region, CombinationsCountTheRightPixels) {
    // Both squares hold 100 pixels and share (5,5)-(10,10), which is 25. So OR is 100 + 100 - 25 =
    // 175, XOR is 200 - 2 * 25 = 150 and DIFF is 100 - 25 = 75; COPY takes a alone.
    Region a = Region::FromRect({0, 0, 10, 10}), b = Region::FromRect({5, 5, 15, 15});
    struct Case {
        int op;
        long long pixels;
        int kind;
    } cases[] = {{RGN_AND, 25, SIMPLEREGION},
                 {RGN_OR, 175, COMPLEXREGION},
                 {RGN_XOR, 150, COMPLEXREGION},
                 {RGN_DIFF, 75, COMPLEXREGION},
                 {RGN_COPY, 100, SIMPLEREGION}};
    for (const Case& c : cases) {
        Region r = Region::Combine(a, b, c.op);
        EXPECT_EQ(r.PixelCount(), c.pixels) << c.op;
        EXPECT_EQ(r.Kind(), c.kind) << c.op;
    }
    Region u = Region::Combine(a, b, RGN_OR);
    EXPECT_EQ(u.Bounds(), CRect(0, 0, 15, 15));
    EXPECT_TRUE(u.Contains({14, 14}));
    // Inside the bounding box but in neither square: x = 14 is beyond a, and y = 4 is above b.
    EXPECT_FALSE(u.Contains({14, 4}));
    EXPECT_TRUE(Region::Combine(a, a, RGN_DIFF).IsEmpty());
}

TEST(Region, ErosionLeavesTheFrame) {
    Region r = Region::FromRect({0, 0, 10, 8});
    // Shrinking by 1 on each side leaves 8 by 6 = 48 of the 80 pixels, so the difference is a
    // frame of 32: two full rows of 10 and two columns of 6 between them.
    Region frame = Region::Combine(r, r.Eroded(1, 1), RGN_DIFF);
    EXPECT_EQ(frame.PixelCount(), 10 * 2 + 6 * 2);
    EXPECT_TRUE(frame.Contains({0, 4}));
    EXPECT_TRUE(frame.Contains({9, 4}));
    EXPECT_FALSE(frame.Contains({1, 1}));
    // Different amounts across and down: 2 off left and right, 3 off top and bottom, leaving a 6
    // by 2 core and 68 pixels of frame.
    Region thick = Region::Combine(r, r.Eroded(2, 3), RGN_DIFF);
    EXPECT_EQ(thick.PixelCount(), 80 - (10 - 4) * (8 - 6));
}

TEST(Region, OffsetAndRectangles) {
    Region r =
        Region::Combine(Region::FromRect({0, 0, 2, 2}), Region::FromRect({4, 0, 6, 2}), RGN_OR);
    r.Offset(10, 20);
    std::vector<CRect> rects = r.Rects();
    // Stops here on a wrong count, since the lines below index the vector.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], CRect(10, 20, 12, 22));
    EXPECT_EQ(rects[1], CRect(14, 20, 16, 22));
}

TEST(Region, CRgnFollowsTheGdiCalls) {
    CRgn a, b, u;
    a.CreateEllipticRgn(0, 0, 20, 20);
    b.CreateRectRgn(10, 0, 30, 20);
    EXPECT_EQ(u.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(u.PtInRegion(25, 10));
    EXPECT_TRUE(u.PtInRegion(2, 10));
    // The corner of the circle's box lies outside the circle, and the rectangle starts only at x =
    // 10, so the union has a gap here although its box begins at (0,0).
    EXPECT_FALSE(u.PtInRegion(0, 0));
    CRect box;
    EXPECT_EQ(u.GetRgnBox(&box), COMPLEXREGION);
    EXPECT_EQ(box, CRect(0, 0, 30, 20));
    CRgn unmade;
    // A CRgn that was never given a shape cannot be a source. The failed call leaves the target's
    // earlier union in place, which the RectInRegion check below relies on.
    EXPECT_EQ(u.CombineRgn(&a, &unmade, RGN_OR), RGN_ERROR);
    CRect probe(28, 18, 40, 40);
    // An overlap is enough: the probe reaches far past the region and shares only (28,18)-(30,20)
    // with it.
    EXPECT_TRUE(u.RectInRegion(&probe));
}
