/*
 * Checks shapes by what shows outside them: rectangles as text, the pen and brush they hold, the
 * calls a RecordingPort logs and the bytes they write. Each test builds its own shapes, so no
 * state passes between tests. Changes made through GetPen land in the shape itself, and later
 * bounds, draws and writes pick them up.
 */
#include "graphics/TShape.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::RecordingPort;
using pxgtest::rectText;

TEST(TShape, BoundsRectLeavesRoomForThePen) {
    struct Case {
        int32_t width;
        const char* bounds;
    };
    // The corners below are given in reverse; sorted they are 10 10 20 20. Widths 0 and 1 both add
    // 1 on each side, giving 9 9 21 21; width 5 adds 3, giving 7 7 23 23.
    const Case cases[] = {{0, "9 9 21 21"}, {1, "9 9 21 21"}, {5, "7 7 23 23"}};
    for (const Case& c : cases) {
        TRectangle r(20, 20, 10, 10);
        r.GetPen()->width = c.width;
        TMathRect b;
        r.GetBoundsRect(&b);
        EXPECT_EQ(rectText(b), c.bounds) << c.width;
    }
}

TEST(TShape, SetRadialMakesItSymmetric) {
    TRectangle r(10, 10, 20, 20);
    // The centre is (15, 15) and p lies 10 across and 15 down from it, so the sides end at 5 and
    // 25, and at 0 and 30.
    const TGPoint p(25, 30);
    r.SetRadial(&p);
    EXPECT_EQ(rectText(r), "5 0 25 30");
    r.SetRadial(nullptr);
    EXPECT_EQ(rectText(r), "5 0 25 30");
}

TEST(TShape, NullPenOrBrushSelectsTheDefault) {
    TRectangle r(0, 0, 1, 1);
    r.GetPen()->width = 7;
    r.GetBrush()->pattern = 9;
    r.SetPen(nullptr);
    r.SetBrush(nullptr);
    EXPECT_EQ(r.GetPen()->width, 0);
    EXPECT_EQ(r.GetBrush()->pattern, 1);
}

TEST(TShape, DrawSetsPenAndBrushFastDrawDoesNot) {
    RecordingPort port;
    TRectangle r(0, 0, 5, 5);
    r.GetPen()->width = 3;
    r.FastDraw(&port);
    EXPECT_EQ(port.GetPen()->width, 0);
    r.Draw(&port);
    EXPECT_EQ(port.GetPen()->width, 3);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawRect 0 0 5 5", "DrawRect 0 0 5 5"}));
    // Passes by returning: a null port has to be tolerated.
    r.Draw(nullptr);
}

TEST(TShape, KindsDrawThroughTheirOwnCall) {
    RecordingPort port;
    TRoundRect round(0, 0, 60, 30);
    // Runs right to left; the log shows the end points unsorted, unlike a rectangle's corners.
    TLine line(20, 5, 0, 5);
    round.Draw(&port);
    line.Draw(&port);
    EXPECT_EQ(port.calls,
              (std::vector<std::string>{"DrawRoundRect 0 0 60 30", "DrawLine 20 5 0 5"}));
}

TEST(TShape, CopiesKeepTheirKindButNotTheModel) {
    int model = 0;
    TRectangle r(1, 2, 3, 4, 0, &model);
    EXPECT_EQ(r.modelObject, &model);
    std::unique_ptr<TRectangle> copy(r.Copy());
    EXPECT_EQ(copy->isA(), ClassId::TRectangle);
    EXPECT_EQ(copy->modelObject, nullptr);
    std::unique_ptr<TRoundRect> round(TRoundRect(1, 1, 2, 2).Copy());
    EXPECT_EQ(round->isA(), ClassId::TRoundRect);
    // A plain TShape has no class id of its own and answers TGraphic's.
    std::unique_ptr<TGraphic> bare(TShape(1, 1, 2, 2).Copy());
    EXPECT_EQ(bare->isA(), ClassId::TGraphic);
    EXPECT_EQ(std::u16string(r.nameOf()), u"TRectangle");
}

TEST(TLine, EndPointsStayInOrder) {
    TLine line(20, 5, 0, 5);
    EXPECT_EQ(line.Origin(), TGPoint(20, 5));
    TPolymark marks;
    line.Mark(&marks);
    ASSERT_EQ(marks.Count(), 2);
    TGPoint first, second;
    marks.At(0)->GetCenter(&first);
    marks.At(1)->GetCenter(&second);
    EXPECT_EQ(first, TGPoint(20, 5));
    EXPECT_EQ(second, TGPoint(0, 5));
}

TEST(TLine, PenWidthByLook) {
    TLine line(0, 0, 10, 0);
    line.lineWidth = 4;
    line.colorNum = 2;
    // While varyPenStyle is on, true thins the pen to 1 and false gives it lineWidth, here 4; with
    // it off, true gives 4 as well.
    line.UpdateColor(true);
    EXPECT_EQ(line.GetPen()->width, 1);
    line.UpdateColor(false);
    EXPECT_EQ(line.GetPen()->width, 4);
    line.varyPenStyle = false;
    line.UpdateColor(true);
    EXPECT_EQ(line.GetPen()->width, 4);
}

TEST(TLine, KeepsItsBrushAndWritesThePenTwice) {
    TLine line(1, 2, 3, 4);
    TGBrush red;
    const TGColor colour(pcRed);
    red.SetColor(&colour);
    line.SetBrush(&red);
    // Still white: the red brush just passed was ignored.
    EXPECT_EQ(line.GetBrush()->GetColor()->Physical(), 0xFFFFFFu);
    line.GetPen()->width = 6;
    line.lineWidth = 6;
    const std::string data = pxgtest::bytesOf(line);
    const std::string pen = pxgtest::bytesOf(*line.GetPen());
    EXPECT_EQ(data.size(), 70u + pen.size());
    EXPECT_EQ(data.substr(70), pen);
    TLine back;
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    back.read(is);
    EXPECT_EQ(back.GetPen()->width, 6);
    // lineWidth is not part of the record: it was 6 when written, yet the fresh line keeps its
    // default 1, while the pen's width comes back.
    EXPECT_EQ(back.lineWidth, 1);
    EXPECT_EQ(rectText(back), "1 2 3 4");
}

TEST(TShape, Factories) {
    std::unique_ptr<TRectangle> r(makerect(1, 2, 3, 4, 0, nullptr));
    std::unique_ptr<TRoundRect> rr(makeroundrect(1, 2, 3, 4, 0));
    std::unique_ptr<TLine> l(makeline(1, 2, 3, 4, 0));
    EXPECT_EQ(rectText(*r), "1 2 3 4");
    EXPECT_EQ(rectText(*rr), "1 2 3 4");
    EXPECT_TRUE(l->varyPenStyle);
    EXPECT_EQ(l->lineWidth, 1);
}
