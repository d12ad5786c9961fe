#include "app/shell/ViewGraphicArrays.h"

#include <gtest/gtest.h>

#include "graphics/TGraphSpace.h"
#include "graphics/TPXGPort.h"
#include "model/core/QZObject.h"

namespace {

// Stand-ins for the windows' own element classes, to see ownership and the element check.
struct Bar : QZObject {
    explicit Bar(int* gone) : gone_(gone) {}
    ~Bar() override { ++*gone_; }
    int* gone_;
};
struct SpecialBar : Bar {
    using Bar::Bar;
};
using bararr = viewobjarr<Bar, 396>;

const pxg::TGPoint kResolution(1024, 768);
const pxg::TGPoint kSize(200, 150);

} // namespace

TEST(ViewGraphicArrays, ClassIds) {
    EXPECT_EQ(labelarr().isA(), 373);
    EXPECT_EQ(mathrectarr().isA(), 390);
    EXPECT_EQ(rectarr().isA(), 403);
    EXPECT_EQ(bararr().isA(), 396);
}

TEST(ViewGraphicArrays, ModelObjectArraysOwnTheirElementsAndCheckTheirClass) {
    int gone = 0;
    {
        bararr bars;
        EXPECT_TRUE(bars.GetOwnsElements());
        bars.Add(new Bar(&gone));
        bars.Add(new SpecialBar(&gone)); // a subclass is an element too
        EXPECT_TRUE(bars.classok(bars.getobj(1)));
        QZObject other;
        EXPECT_FALSE(bars.classok(&other));
        bars.set(&other, 0); // refused: the bar stays
        EXPECT_EQ(bars.item(0)->gone_, &gone);
        bars.Flush();
        EXPECT_EQ(gone, 2);
        bars.Add(new Bar(&gone));
    }
    EXPECT_EQ(gone, 3);
}

TEST(ViewGraphicArrays, GraphicArraysNeverOwnTheirElements) {
    pxg::TLabel label(0, 0, u"kept");
    pxg::TRectangle box;
    labelarr labels;
    EXPECT_FALSE(labels.GetOwnsElements());
    labels.Add(&label);
    EXPECT_FALSE(labels.classok(&box));
    labels.set(&box, 0);
    EXPECT_EQ(labels.item(0), &label);
    labels.Flush(); // the label belongs to its picture, not the array
    EXPECT_EQ(labels.GetItemsInContainer(), 0);

    rectarr rects;
    EXPECT_TRUE(rects.classok(&box));
    EXPECT_FALSE(rects.classok(&label));
    mathrectarr areas;
    EXPECT_TRUE(areas.classok(&box));
    EXPECT_TRUE(areas.classok(&label)); // every graphic is a rectangle
}

// The headless display measures half the text height per character: a height of 10 makes
// "abcd" 20 units wide and "ab" 10.
TEST(ViewGraphicArrays, CalcCornersMeasuresTheBlockAndEmptiesIt) {
    pxg::TGraphSpace space(&kResolution, &kSize, 1, 100);
    pxg::TPXGPort port;
    labelarr labels;
    EXPECT_EQ(labels.CalcCorners(&space, &port), 0);

    pxg::TLabel wide(10, 10, u"abcd");
    pxg::TLabel narrow(40, 30, u"ab");
    for (pxg::TLabel* l : {&wide, &narrow}) {
        l->GetTextPen()->SetFont(7);
        l->GetTextPen()->SetHeight(10);
        labels.Add(l);
    }
    EXPECT_EQ(labels.CalcCorners(&space, &port), 50);
    EXPECT_FALSE(wide.IsModified());
    EXPECT_FALSE(narrow.IsModified());
    EXPECT_EQ(wide.Right(), 30);
    EXPECT_EQ(labels.GetItemsInContainer(), 0);
    EXPECT_EQ(labels.CalcCorners(&space, &port), 0);
}

// An aligned label counts with its corner, its position plus its width, whichever end of the
// text the position is: "abcd" (20 wide) at 70 reaches 90 by this measure, though its text
// ends at 70 when right-aligned and at 80 when centred.
TEST(ViewGraphicArrays, CalcCornersTakesAnAlignedLabelsCorner) {
    pxg::TGraphSpace space(&kResolution, &kSize, 1, 100);
    pxg::TPXGPort port;
    struct Case {
        std::int32_t alignment;
        std::int32_t textEnd;
    };
    for (const Case& c : {Case{pxg::taRight, 70}, Case{pxg::taCenter, 80}, Case{pxg::taLeft, 90}}) {
        pxg::TAligned label(70, 10, u"abcd", 0, c.alignment);
        label.GetTextPen()->SetFont(7);
        label.GetTextPen()->SetHeight(10);
        labelarr labels;
        labels.Add(&label);
        EXPECT_EQ(labels.CalcCorners(&space, &port), 90) << c.alignment;
        EXPECT_EQ(label.Right(), c.textEnd) << c.alignment;
    }
}
