/*
 * Checks ellipses, pies and elliptical arcs through the calls they make on a RecordingPort, their
 * copies and their stream bytes. Pies and arcs add two radial points, start and end, to the
 * bounding rectangle, and these take part in moving, scaling and streaming.
 */
#include "graphics/TGEllipse.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::RecordingPort;
using pxgtest::rectText;

TEST(TGEllipse, DrawsAndCopiesWithoutTheModel) {
    // Any address will do as the model, since the test only compares the pointer.
    int model = 0;
    std::unique_ptr<TGEllipse> e(makeellipse(0, 0, 40, 20, 0, &model));
    EXPECT_EQ(e->modelObject, &model);
    EXPECT_EQ(std::u16string(e->nameOf()), u"TGEllipse");
    RecordingPort port;
    e->Draw(&port);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawEllipse 0 0 40 20"}));
    std::unique_ptr<TGEllipse> copy(e->Copy());
    // The link to the model stays with the original and is not copied.
    EXPECT_EQ(copy->modelObject, nullptr);
    EXPECT_EQ(rectText(*copy), "0 0 40 20");
    EXPECT_EQ(pxgtest::bytesOf(*e).size(), 70u);
}

TEST(TPie, OffsetAndScaleMoveTheRadialPoints) {
    std::unique_ptr<TPie> pie(makepie(0, 0, 40, 40, 10, 10, 30, 0, 1));
    const TGPoint d(5, 5);
    pie->Offset(&d);
    EXPECT_EQ(rectText(*pie), "5 5 45 45");
    EXPECT_EQ(pie->Start(), TGPoint(15, 15));
    EXPECT_EQ(pie->End(), TGPoint(35, 5));

    TPie other(100, 100, 120, 120, 10, 10, 0, 0, 1);
    other.Scale(200, 200);
    // The radial points are scaled about 0, 0, so 10 becomes 20, while the rectangle grows from
    // its own origin 100, 100.
    EXPECT_EQ(other.Start(), TGPoint(20, 20));
    EXPECT_EQ(rectText(other), "100 100 140 140");
    // A null point is ignored and the start stays where it was.
    pie->SetStart(nullptr);
    EXPECT_EQ(pie->Start(), TGPoint(15, 15));
}

TEST(TPie, StreamHoldsTheGraphicFieldsAndTwoPoints) {
    TPie pie(0, 0, 40, 40, 10, 11, 30, 31, 1);
    const std::string data = pxgtest::bytesOf(pie);
    ASSERT_EQ(data.size(), 70u + 16);
    EXPECT_EQ(pxgtest::hex(data.substr(70)), "0A 00 00 00 0B 00 00 00 1E 00 00 00 1F 00 00 00");
    TEllipticalArc arc(0, 0, 40, 40, 10, 11, 30, 31, 0);
    // A pie and an arc write the same bytes, so a reader must know the class beforehand.
    EXPECT_EQ(pxgtest::bytesOf(arc), data);
    TPie back;
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    back.read(is);
    EXPECT_EQ(back.End(), TGPoint(30, 31));
    std::unique_ptr<TPie> copy(back.Copy());
    EXPECT_EQ(copy->Start(), TGPoint(10, 11));
}

TEST(TEllipticalArc, NeverFilled) {
    TEllipticalArc arc(0, 0, 10, 10, 10, 5, 5, 0, 1);
    TGBrush brush;
    brush.pattern = 5;
    arc.SetBrush(&brush);
    // The arc keeps pattern 1 although the brush it is given has 5.
    EXPECT_EQ(arc.GetBrush()->pattern, 1);
    RecordingPort port;
    arc.Draw(&port);
    TPie pie(0, 0, 10, 10, 10, 5, 5, 0, 1);
    pie.Draw(&port);
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawArc 0 0 10 10", "DrawPie 0 0 10 10"}));
    std::unique_ptr<TEllipticalArc> copy(arc.Copy());
    // Copying must yield an arc again; a copy made as a pie would be drawn with DrawPie.
    EXPECT_EQ(copy->isA(), ClassId::TEllipticalArc);
    EXPECT_EQ(copy->End(), TGPoint(5, 0));
}
