#include "app/views/WtBar.h"

#include <memory>

#include <gtest/gtest.h>

#include "graphics/TMathRect.h"
#include "graphics/TShape.h"

namespace {

using pxg::TGPoint;

// A bar from (100, 202) to (300, 220) as the windows draw them.
std::unique_ptr<pxg::TRectangle> Rectangle() {
    return std::make_unique<pxg::TRectangle>(100, 202, 300, 220);
}

TEST(WtBar, HandleFollowsTheEndWithTheZoneItWasGiven) {
    struct Case {
        int before, after, margin;
        TGPoint inside, outside;
    };
    // The direct SUF window's zone (5 each side, the bar's height) and the swing window's
    // (20 before, 15 after, 5 above and below).
    const Case cases[] = {{5, 5, 0, {305, 220}, {306, 210}},
                          {20, 15, 5, {280, 197}, {279, 210}}};
    for (const Case& c : cases) {
        auto rect = Rectangle();
        WtBar bar;
        bar.bar = rect.get();
        bar.SetZone(c.before, c.after, c.margin);
        EXPECT_TRUE(bar.Grabs(c.inside)) << c.before;
        EXPECT_FALSE(bar.Grabs(c.outside)) << c.before;
        bar.SetEnd(150);
        EXPECT_EQ(bar.Length(), 50);
        EXPECT_FALSE(bar.Grabs(c.inside)) << "the handle stayed at the old end";
        EXPECT_TRUE(bar.Grabs(TGPoint(150, 210)));
        EXPECT_EQ(bar.handle->Left(), 150 - c.before);
        EXPECT_EQ(bar.handle->Bottom(), 220 + c.margin);
    }
}

TEST(WtBar, ShiftMovesTheHandleOnlyAndABarlessRecordGrabsNothing) {
    auto rect = Rectangle();
    WtBar bar;
    EXPECT_FALSE(bar.Grabs(TGPoint(0, 0)));
    bar.SetZone(5, 5, 0); // no bar yet: nothing to fit
    EXPECT_EQ(bar.handle, nullptr);
    EXPECT_EQ(bar.Length(), 0);
    bar.bar = rect.get();
    bar.SetZone(5, 5, 0);
    bar.ShiftHandle(40);
    EXPECT_TRUE(bar.Grabs(TGPoint(340, 210)));
    EXPECT_EQ(rect->Right(), 300);
}

TEST(WtBarArray, OwnsItsBarsAndFindsTheFirstGrabbed) {
    auto first = Rectangle();
    auto second = std::make_unique<pxg::TRectangle>(100, 242, 300, 260);
    wtbararr bars;
    for (pxg::TRectangle* r : {first.get(), second.get()}) {
        auto* bar = new WtBar;
        bar->bar = r;
        bar->SetZone(5, 5, 0);
        bars.Add(bar);
    }
    EXPECT_EQ(bars.isA(), 396);
    EXPECT_EQ(bars.FindGrabbed(TGPoint(300, 250)), 1);
    EXPECT_EQ(bars.FindGrabbed(TGPoint(200, 250)), -1);
    EXPECT_EQ(bars.wb(2), nullptr);
    EXPECT_EQ(std::u16string(bars.wb(0)->nameOf()), u"Alternative Bar");
    // The array deletes the records (the sanitizer's leak check), never the rectangles.
}

} // namespace
