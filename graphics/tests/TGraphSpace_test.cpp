/*
 * Checks how TGraphSpace maps between world units, the display and the screen. A space is built
 * from a resolution, a physical size, a unit and a unit scale, which give the world, mapping,
 * page, screen and display rectangles. Setters change one of these, and some leave a mark that the
 * factors must be recalculated. The tests compare rectangles and converted points with values
 * worked out by hand.
 */
#include "graphics/TGraphSpace.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::rectText;

namespace {

// The example display in pixels and, below, its size in millimetres. The constructor turns the
// size 200 x 150 into 208 x 156, and the expected world sizes rest on that.
const TGPoint exampleResolution(1024, 768);
const TGPoint exampleSize(200, 150);

// Unit 1 with a scale of 100 gives a world in hundredths of an inch.
TGraphSpace hundredths() {
    return TGraphSpace(&exampleResolution, &exampleSize, 1, 100);
}

} // namespace

TEST(MulDiv, RoundsHalfAwayFromZero) {
    // 15 / 2 is 7.5 and goes to 8, and -7.5 goes to -8.
    EXPECT_EQ(MulDiv(5, 3, 2), 8);
    EXPECT_EQ(MulDiv(-5, 3, 2), -8);
    EXPECT_EQ(MulDiv(7, 1, 3), 2);
    // A zero divisor and a result too large for 32 bits both give -1, which a caller cannot tell
    // from a true result of -1.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(INT32_MAX, 4, 1), -1);
}

// 208 x 156 mm is 818 x 614 hundredths of an inch; 1024/8.18 and 768/6.14 pixels per inch are
// equal to within the rounding, so the aspect correction is 100.
TEST(TGraphSpace, StandardSpaceOfTheExampleDisplay) {
    const TGraphSpace s = hundredths();
    EXPECT_EQ(s.DisplaySize(), TGPoint(208, 156));
    EXPECT_EQ(rectText(s.WorldRect()), "0 0 818 614");
    EXPECT_EQ(rectText(s.MappingRect()), "0 0 818 614");
    EXPECT_EQ(rectText(s.PageRect()), "0 0 818 614");
    EXPECT_EQ(rectText(s.ScreenRect()), "0 0 1024 768");
    EXPECT_EQ(rectText(s.DisplayRect()), "0 0 1024 768");
    EXPECT_EQ(s.Zoom(), TGPoint(100, 100));
    EXPECT_EQ(s.AspectCorrection(), 100);
    EXPECT_EQ(s.Units(), 1);
    EXPECT_EQ(s.UnitScale(), 100);
    EXPECT_FALSE(s.NeedsRecalc());
}

TEST(TGraphSpace, StandardWorldsOfEveryUnit) {
    struct Case {
        TUnits units;
        const char* world;
    };
    // From 208 x 156 mm: hundredths 818 x 614; picas h x 72 / 1200; points h x 72 / 100.
    const Case cases[] = {{1, "0 0 818 614"},
                          {2, "0 0 208 156"},
                          {3, "0 0 49 36"},
                          {4, "0 0 588 442"},
                          {5, "0 0 1024 768"}};
    for (const Case& c : cases) {
        // The scale is 1 here, yet unit 1 gives the same world as with 100: the world depends on
        // the unit alone. Fractions are dropped, as in 614 * 72 / 1200 = 36.84, which gives 36.
        const TGraphSpace s(&exampleResolution, &exampleSize, c.units, 1);
        EXPECT_EQ(rectText(s.WorldRect()), c.world) << c.units;
        EXPECT_EQ(s.Zoom(), TGPoint(100, 100)) << c.units;
    }
}

TEST(TGraphSpace, TrueSizeConversions) {
    const TGraphSpace s = hundredths();
    TGPoint p(818, 614);
    // Source and result are the same point, which the conversions must allow.
    s.WorldToScreen(&p, &p);
    EXPECT_EQ(p, TGPoint(1024, 768));
    s.ScreenToWorld(&p, &p);
    EXPECT_EQ(p, TGPoint(818, 614));
}

// Non-square pixels: 208 x 200 mm gives 818 x 787 hundredths; (768 / 7.87) / (1024 / 8.18)
// is 0.78.
TEST(TGraphSpace, AspectCorrectionOfNonSquarePixels) {
    const TGPoint size(200, 200);
    const TGraphSpace s(&exampleResolution, &size, 1, 100);
    EXPECT_EQ(s.AspectCorrection(), 78);
}

TEST(TGraphSpace, WorldToDisplayWithUpwardY) {
    TGraphSpace s(&exampleResolution, &exampleSize, 0, 1);
    // The world runs from y 1000 at the origin to 0 at the corner, so y grows upwards. The mapping
    // is 800 x 600.
    const TMathRect world(0, 1000, 1000, 0), mapping(100, 100, 900, 700);
    s.SetWorldRect(&world);
    s.SetMappingRect(&mapping);
    s.SetZoomLevel(100, 100);
    s.SetDisplayRect(TMathRect(0, 0, 400, 300));
    ASSERT_FALSE(s.NeedsRecalc());
    EXPECT_EQ(s.XDir(), 1);
    EXPECT_EQ(s.YDir(), -1);
    TGPoint p(300, 400);
    s.WorldToDisplay(&p, &p);
    // The display is half the mapping's size: (300 - 100) / 2 = 100, and (400 - 100) / 2 = 150
    // with the sign turned by the upward y.
    EXPECT_EQ(p, TGPoint(100, -150));
    s.DisplayToWorld(&p, &p);
    EXPECT_EQ(p, TGPoint(300, 400));
    TGPoint size(200, 300), out;
    s.rescale(&size, &out);
    // A size is scaled and given its direction without taking off the mapping's origin.
    EXPECT_EQ(out, TGPoint(100, -150));
}

TEST(TGraphSpace, SnapToGridRoundsHalfAwayFromZero) {
    TGraphSpace s(&exampleResolution, &exampleSize, 0, 1);
    const TGPoint grid(-10, 10);
    s.SetGrid(&grid);
    // A negative grid step is stored as its absolute value.
    EXPECT_EQ(s.Grid(), TGPoint(10, 10));
    struct Case {
        int32_t v, snapped;
    };
    // 15 lies halfway between 10 and 20 and goes outwards to 20, and -15 goes to -20.
    const Case cases[] = {{14, 10}, {15, 20}, {-15, -20}, {-14, -10}, {0, 0}, {25, 30}};
    for (const Case& c : cases) {
        TGPoint p(c.v, c.v);
        s.SnapToGrid(&p);
        EXPECT_EQ(p, TGPoint(c.snapped, c.snapped)) << c.v;
    }
    // Without a grid, points pass through unchanged.
    s.SetGrid(nullptr);
    TGPoint p(14, 3);
    s.SnapToGrid(&p);
    EXPECT_EQ(p, TGPoint(14, 3));
}

TEST(TGraphSpace, ZoomLevelsAndAspectLock) {
    TGraphSpace s = hundredths();
    s.SetZoomLevel(150, 50);
    EXPECT_EQ(s.Zoom(), TGPoint(150, 50));
    // The value 0 turns the lock on: from here the horizontal zoom is used for both directions.
    s.SetAspectLock(0);
    s.SetZoomLevel(150, 50);
    EXPECT_EQ(s.Zoom(), TGPoint(150, 150));

    TGraphSpace t = hundredths();
    t.SetZoomLevel(200, 200);
    EXPECT_EQ(rectText(t.DisplayRect()), "0 0 2048 1536");
    const TMathRect half(0, 0, 512, 384);
    t.FitToRectangle(&half);
    // The zoom is measured against true size, not against the 200 set before: 512 of 1024 pixels
    // is 50 %.
    EXPECT_EQ(t.Zoom(), TGPoint(50, 50));
}

// With the aspect locked the display keeps the mapping's proportions: 818 : 614 in a band
// 300 high is 400 wide, and 400 of the 1024 pixels the mapping fills at true size is 39 %.
TEST(TGraphSpace, FitToRectangleKeepsTheAspect) {
    TGraphSpace s = hundredths();
    s.SetAspectLock(0);
    const TMathRect band(0, 0, 1000, 300);
    s.FitToRectangle(&band);
    EXPECT_EQ(rectText(s.DisplayRect()), "0 0 400 300");
    EXPECT_EQ(s.Zoom(), TGPoint(39, 39));
}

TEST(TGraphSpace, AspectLockKeepsAnEarlierRecalculateFlag) {
    TGraphSpace s = hundredths();
    const TMathRect world(0, 0, 500, 500);
    s.SetWorldRect(&world);
    // The new world has already asked for a recalculation, and setting the lock must not clear
    // that request.
    s.SetAspectLock(1);
    EXPECT_TRUE(s.NeedsRecalc());
}

TEST(TGraphSpace, MoveMappingRectStaysInTheWorld) {
    TGraphSpace s = hundredths();
    const TMathRect mapping(100, 100, 300, 300);
    s.SetMappingRect(&mapping);
    const TGPoint left(-50, 200);
    s.MoveMappingRect(&left);
    // The x of -50 is held at the world's edge 0, and the mapping keeps its size of 200 x 200.
    EXPECT_EQ(rectText(s.MappingRect()), "0 200 200 400");
    const TGPoint beyond(5000, 5000);
    s.MoveMappingRect(&beyond);
    // Only the origin is held inside the world, so the mapping may reach past the world's corner.
    EXPECT_EQ(s.MappingRect().Origin(), TGPoint(818, 614));
    s.ResizeMappingRect(10, 20);
    // The height comes first in the call: 818 + 20 and 614 + 10.
    EXPECT_EQ(s.MappingRect().Corner(), TGPoint(838, 624));
}

TEST(TGraphSpace, NullsAndEmptySpaces) {
    TGraphSpace s = hundredths();
    // With no target space the width is 0, and below a null point leaves the result untouched.
    EXPECT_EQ(s.ConvertWidth(100, nullptr), 0);
    TGPoint result(7, 7);
    s.WorldToDisplay(nullptr, &result);
    EXPECT_EQ(result, TGPoint(7, 7));

    // Unit 0 starts with empty rectangles, so there is no factor to convert with, and the samples
    // all end at 0, 0.
    TGraphSpace empty(&exampleResolution, &exampleSize, 0, 1);
    const TGPoint samples[] = {{0, 0}, {500, -20}, {-3, 9999}};
    for (const TGPoint& p : samples) {
        empty.WorldToDisplay(&p, &result);
        EXPECT_EQ(result, TGPoint(0, 0));
    }
}

TEST(TGraphSpace, ConvertBetweenSpaces) {
    const TGraphSpace inches = hundredths();
    const TGraphSpace mm(&exampleResolution, &exampleSize, 2, 10);
    // 818 hundredths of an inch are 207.8 mm, rounded to 208; the target's scale of 10 plays no
    // part.
    EXPECT_EQ(inches.ConvertWidth(818, &mm), 208);
    EXPECT_EQ(inches.ConvertHeight(614, &mm), 156);
    TGPoint p(100, 100), out;
    inches.ConvertPoint(&p, &mm, &out);
    EXPECT_EQ(out, TGPoint(25, 25)); // one inch is 25.4 mm
}

TEST(TGraphSpace, StreamRoundTrip) {
    TGraphSpace s = hundredths();
    const TGPoint grid(5, 5);
    s.SetGrid(&grid);
    s.SetZoomLevel(200, 200);
    const std::string data = pxgtest::bytesOf(s);
    ASSERT_EQ(data.size(), 60u);
    EXPECT_EQ(pxgtest::hex(data.substr(0, 8)), "01 00 00 00 64 00 00 00");
    // Starts out as an empty space of unit 0, so the values checked below must come from the
    // stream.
    TGraphSpace back(&exampleResolution, &exampleSize, 0, 1);
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    back.read(is);
    EXPECT_EQ(back.Units(), 1);
    EXPECT_EQ(rectText(back.WorldRect()), "0 0 818 614");
    EXPECT_EQ(back.Zoom(), TGPoint(200, 200));
    EXPECT_EQ(back.Grid(), TGPoint(5, 5));
    // The space is ready for conversions straight after reading.
    EXPECT_FALSE(back.NeedsRecalc());
}

TEST(TGraphSpace, DisplayMetricsComeFromTheDevice) {
    // With null metrics the resolution is asked from the device, and unit 5 makes the world as
    // large as the screen in pixels.
    const TGraphSpace s(nullptr, nullptr, 5, 1);
    EXPECT_EQ(s.DisplayResolution(), TGPoint(1024, 768));
    EXPECT_EQ(rectText(s.WorldRect()), "0 0 1024 768");
    std::unique_ptr<TGraphSpace> copy(s.Copy());
    EXPECT_EQ(rectText(copy->MappingRect()), "0 0 1024 768");
    EXPECT_EQ(copy->Units(), 5);
}

TEST(TGraphSpace, NewDisplayMetricsAndUnits) {
    TGraphSpace s = hundredths();
    s.SetZoomLevel(150, 150);
    const TGPoint resolution(2048, 1536), size(400, 300);
    // Unlike the constructor, this takes the size in millimetres as given: 400 mm are 1574.8
    // hundredths of an inch, cut to 1574.
    s.UpdateRes(&resolution, &size);
    EXPECT_EQ(rectText(s.WorldRect()), "0 0 1574 1181"); // 400 x 300 mm in hundredths
    EXPECT_EQ(rectText(s.ScreenRect()), "0 0 2048 1536");
    EXPECT_EQ(s.Zoom(), TGPoint(150, 150)); // the zoom survives
    s.SetUnits(2, 10);
    EXPECT_EQ(rectText(s.WorldRect()), "0 0 400 300");
    EXPECT_EQ(s.UnitScale(), 10);
    // New units replace the world rectangle but leave the factors to be recalculated.
    EXPECT_TRUE(s.NeedsRecalc());
}

TEST(TGraphSpace, RectanglesConvertToTheDisplay) {
    TGraphSpace s = hundredths();
    s.SetZoomLevel(200, 200);
    // Half of the 818 x 614 world, which at a zoom of 200 % fills the full 1024 x 768.
    TMathRect r(0, 0, 409, 307);
    r.ConvertToDisplay(&s);
    EXPECT_EQ(rectText(r), "0 0 1024 768");
}
