/*
 * Checks how a base graphic turns its colour settings into brush, pen and text pen, how it
 * survives streaming and copying, and what it asks of a port. Colours are read back through the
 * tools after SetColorNum or UpdateColor, so a wrong step in between shows as a wrong RGB triple.
 * Stream cases write a graphic to bytes, read them into a second one and compare, which pins the
 * byte layout as well as the values. Port cases use a recording port whose call list gives both
 * the requests and their order. The later cases cover marks, hit tests, grid alignment and
 * rendering into a bitmap.
 */
#include "graphics/TGraphic.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::hex;
using pxgtest::RecordingPort;
using pxgtest::rectText;

namespace {

struct Rgb {
    int32_t r, g, b;
};

// Splits the packed physical colour with red in the lowest byte: 0x8080FE becomes (254, 128, 128).
Rgb rgbOf(const TMavColor* c) {
    const uint32_t v = c->Physical();
    return {static_cast<int32_t>(v & 0xFF), static_cast<int32_t>((v >> 8) & 0xFF),
            static_cast<int32_t>((v >> 16) & 0xFF)};
}

// This and the stream operator stand in the same namespace as Rgb, so that argument-dependent
// lookup finds them from inside the EXPECT_EQ templates.
bool operator==(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

} // namespace

TEST(TGraphic, UncolouredGreys) {
    struct Case {
        int32_t grey;
        bool patterned;
        Rgb colour;
    };
    // Without a colour number the grey level alone decides: 0 is white, 1 a light grey, 2 black. A
    // level outside these, such as 7, also gives black, but (1, 1, 1) when patterned.
    const Case cases[] = {{2, false, {0, 0, 0}},
                          {0, false, {255, 255, 255}},
                          {1, false, {225, 225, 225}},
                          {7, false, {0, 0, 0}},
                          {7, true, {1, 1, 1}}};
    for (const Case& c : cases) {
        TGraphic g(0, 0, 1, 1);
        // A colour number of -1 means uncoloured, which is what sends UpdateColor to the grey
        // level.
        EXPECT_EQ(g.colorNum, -1);
        g.greyLevel = c.grey;
        g.UpdateColor(c.patterned);
        EXPECT_EQ(rgbOf(g.GetBrush()->GetColor()), c.colour) << c.grey;
        EXPECT_EQ(rgbOf(g.GetPen()->GetColor()), c.colour) << c.grey;
        EXPECT_EQ(rgbOf(g.GetTextPen()->GetColor()), c.colour) << c.grey;
    }
}

TEST(TGraphic, ColourNumbers) {
    struct Case {
        int32_t n, scheme, grey;
        bool patterned;
        int32_t count;
        Rgb colour;
    };
    // The same number darkens from scheme to scheme: 3 gives 254, 189 and 126 in red under schemes
    // 0, 1 and 2, and black under 9. Scheme 4 spreads the numbers over the count as a ramp from
    // red to green: 2 of 10 has green at 225 * 2 * 2 / 10 = 90, and 5 of 10 has both at 225.
    // Patterned rows go by the grey level instead, where level 1 is 127, not the 225 of an
    // uncoloured graphic.
    const Case cases[] = {
        {0, 0, 2, false, 0, {128, 128, 128}},  {1, 0, 2, false, 0, {254, 128, 128}},
        {2, 0, 2, false, 0, {128, 191, 128}},  {3, 0, 2, false, 0, {254, 254, 128}},
        {8, 0, 2, false, 0, {191, 128, 128}},  {14, 0, 2, false, 0, {191, 191, 191}},
        {15, 0, 2, false, 0, {128, 128, 128}}, {3, 1, 2, false, 0, {189, 189, 63}},
        {3, 2, 2, false, 0, {126, 126, 0}},    {6, 3, 2, false, 0, {0, 111, 111}},
        {7, 3, 2, false, 0, {222, 222, 222}},  {3, 9, 2, false, 0, {0, 0, 0}},
        {2, 4, 2, false, 10, {225, 90, 0}},    {5, 4, 2, false, 10, {225, 225, 0}},
        {8, 4, 2, false, 10, {90, 225, 0}},    {3, 0, 2, true, 0, {0, 0, 0}},
        {3, 0, 1, true, 0, {127, 127, 127}},   {3, 0, 0, true, 0, {255, 255, 255}},
        {3, 0, 5, true, 0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        TGraphic g(0, 0, 1, 1);
        g.SetColorNum(c.n, c.scheme, c.grey, c.patterned, c.count);
        EXPECT_EQ(rgbOf(g.GetBrush()->GetColor()), c.colour)
            << "n " << c.n << " scheme " << c.scheme << " grey " << c.grey;
    }
}

TEST(TGraphic, PatternedLookVariesStyleAndPattern) {
    TGraphic g(0, 0, 1, 1);
    // The pen style only follows the colour number with this flag set; it has to be set before
    // SetColorNum, which applies it.
    g.varyPenStyle = true;
    g.SetColorNum(3, 0, 2, true, 0);
    EXPECT_EQ(g.GetPen()->style, 4);
    EXPECT_EQ(g.GetBrush()->pattern, 5);
    g.SetColorNum(17, 0, 2, true, 0);
    EXPECT_EQ(g.GetBrush()->pattern, 1);
    // Going back to the plain look must undo both variations, or the style and pattern of the last
    // patterned call would stay on the tools.
    g.SetColorNum(3, 0, 2, false, 0);
    EXPECT_EQ(g.GetPen()->style, 1);
    EXPECT_EQ(g.GetBrush()->pattern, 1);
}

TEST(TGraphic, WithoutColourPenAndTextOnlyTheBrushChanges) {
    TGraphic g(0, 0, 1, 1);
    // With this flag off, SetColorNum leaves the pen and text pen at their black and recolours the
    // brush alone.
    g.colorPenAndText = false;
    g.SetColorNum(1, 0, 2, false, 0);
    EXPECT_EQ(rgbOf(g.GetBrush()->GetColor()), (Rgb{254, 128, 128}));
    EXPECT_EQ(rgbOf(g.GetPen()->GetColor()), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgbOf(g.GetTextPen()->GetColor()), (Rgb{0, 0, 0}));
}

TEST(TGraphic, StreamLayout) {
    TGraphic g(1, 2, 3, 4);
    g.id = 9;
    g.colorNum = 5;
    g.colorScheme = 1;
    g.varyPenStyle = true;
    g.colorPenAndText = false;
    g.varyBrushPattern = true;
    g.greyLevel = 0;
    g.GetPen()->width = 2;
    const std::string data = pxgtest::bytesOf(g);
    // The sum follows the layout: rectangle 16, marker 1, three 32-bit numbers 12, three flags 3,
    // grey level 4, then 17 and 13 for pen and brush and 4 for the text pen's kind. The fields
    // between rectangle and tools therefore fill bytes 16 to 35, and the tools start at 36.
    ASSERT_EQ(data.size(), 16u + 1 + 12 + 3 + 4 + 17 + 13 + 4);
    EXPECT_EQ(hex(data.substr(16, 20)),
              "01 09 00 00 00 05 00 00 00 01 00 00 00 01 00 01 00 00 00 00");
    EXPECT_EQ(hex(data.substr(36 + 13, 4)), "02 00 00 00");      // the pen's width
    EXPECT_EQ(hex(data.substr(data.size() - 4)), "5B 01 00 00"); // text pen kind 347

    TGraphic back;
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    back.read(is);
    EXPECT_TRUE(is.good());
    // Writing the read graphic again and comparing bytes covers the fields not checked one by one,
    // including the tools.
    EXPECT_EQ(pxgtest::bytesOf(back), data);
}

TEST(TGraphic, MarkerZeroKeepsTheConstructedFields) {
    pxgbuf buffer;
    pxgiostr os(&buffer);
    // A rectangle, then a false marker. The 99 stands where the id would follow a true marker, so
    // an id of 99 would mean that read went on past the marker.
    os << int32_t{5} << int32_t{6} << int32_t{7} << int32_t{8} << false << int32_t{99};
    TGraphic g;
    pxgiostr is(&buffer);
    g.read(is);
    EXPECT_EQ(rectText(g), "5 6 7 8");
    EXPECT_EQ(g.id, 0);
    EXPECT_EQ(g.colorNum, -1);
    EXPECT_EQ(g.greyLevel, 2);
}

TEST(TGraphic, FontTextPenIsRecreatedFromItsKind) {
    TGraphic g(0, 0, 10, 10);
    TQZTextPen font;
    font.logFont.setFace(u"Courier");
    g.SetTextPen(&font);
    const std::string data = pxgtest::bytesOf(g);
    TGraphic back;
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    back.read(is);
    // The stream names the text pen's kind, and read has to build an object of that class before
    // it can take in the font. This must be an ASSERT, as the cast below is only valid for that
    // class.
    ASSERT_EQ(back.GetTextPen()->isA(), ClassId::TQZTextPen);
    EXPECT_EQ(static_cast<TQZTextPen*>(back.GetTextPen())->logFont.face(), u"Courier");
}

TEST(TGraphic, CopyLeavesColourFieldsAndModelObject) {
    int model = 0;
    TGraphic g(1, 2, 3, 4);
    g.id = 4;
    g.colorNum = 6;
    // The model object is a plain pointer to something the graphic does not own here; a copy
    // starts without one, and with colour number -1, although id, bounds and pen settings are
    // carried over.
    g.modelObject = &model;
    g.GetPen()->width = 3;
    std::unique_ptr<TGraphic> copy(g.Copy());
    EXPECT_EQ(rectText(*copy), "1 2 3 4");
    EXPECT_EQ(copy->id, 4);
    EXPECT_EQ(copy->GetPen()->width, 3);
    // The copy needs a pen of its own, or changing the width on one graphic would change the
    // other.
    EXPECT_NE(copy->GetPen(), g.GetPen());
    EXPECT_EQ(copy->colorNum, -1);
    EXPECT_EQ(copy->modelObject, nullptr);
}

TEST(TGraphic, MarkCornersByExtent) {
    struct Case {
        TMathRect bounds;
        int marks;
    };
    // Corners that coincide are marked once: a point gets one mark, a vertical or horizontal
    // segment two, and a real rectangle four.
    const Case cases[] = {
        {{5, 5, 5, 5}, 1}, {{5, 5, 5, 20}, 2}, {{5, 5, 20, 5}, 2}, {{5, 5, 20, 20}, 4}};
    for (const Case& c : cases) {
        TGraphic g;
        g.SetBounds(c.bounds.Left(), c.bounds.Top(), c.bounds.Right(), c.bounds.Bottom());
        TPolymark marks;
        g.MarkCorners(&marks);
        EXPECT_EQ(marks.Count(), c.marks) << rectText(c.bounds);
    }
    // For a segment the order matters too: the mark at the origin comes first, then the one at the
    // far end.
    TGraphic segment(5, 5, 5, 20);
    TPolymark marks;
    segment.Mark(&marks);
    TGPoint first, second;
    marks.At(0)->GetCenter(&first);
    marks.At(1)->GetCenter(&second);
    EXPECT_EQ(first, TGPoint(5, 5));
    EXPECT_EQ(second, TGPoint(5, 20));
}

TEST(TGraphic, HitTestAsksThePortOnlyInsideTheBounds) {
    RecordingPort port;
    TGraphic g(0, 0, 10, 10);
    const TGPoint outside(20, 20), inside(5, 5);
    EXPECT_FALSE(g.Contains(&outside, &port));
    // The bounds are tested first, so a point outside them never costs a call to the port.
    EXPECT_EQ(port.pointInRegionCalls, 0);
    EXPECT_TRUE(g.Contains(&inside, &port));
    EXPECT_EQ(port.pointInRegionCalls, 1);
    // Inside the bounds the port has the last word, and without a port the answer is no.
    port.refuseHits = true;
    EXPECT_FALSE(g.Contains(&inside, &port));
    EXPECT_FALSE(g.Contains(&inside, nullptr));
}

TEST(TGraphic, PortRequests) {
    RecordingPort port;
    TGraphic g(0, 0, 10, 10);
    g.Invalidate(&port);
    g.Redraw(&port);
    g.Invert(&port);
    g.Draw(&port);
    // Four requests leave three entries, because the base graphic's Draw paints nothing.
    // Invalidate asks for the background to be erased, while Redraw does not.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"Invalidate 0 0 10 10 erase",
                                                    "Invalidate 0 0 10 10", "InvertRegion 1"}));
}

TEST(TGraphic, AlignToGrid) {
    const TGPoint res(1024, 768), size(200, 150);
    TGraphSpace space(&res, &size, 1, 100);
    const TGPoint grid(10, 10);
    space.SetGrid(&grid);
    // The origin goes to the nearest grid point, 14 down to 10 and 26 up to 30, and the 10 x 10
    // extent is kept. A null space leaves the graphic where it is.
    TGraphic g(14, 26, 24, 36);
    g.AlignToGrid(&space);
    EXPECT_EQ(rectText(g), "10 30 20 40");
    g.AlignToGrid(nullptr);
    EXPECT_EQ(rectText(g), "10 30 20 40");
}

TEST(TGraphic, AsBitmapDrawsThroughThePortInTheBitmapSpace) {
    RecordingPort port;
    TRectangle shape(10, 10, 40, 30);
    TGBitmap bitmap;
    EXPECT_FALSE(shape.AsBitmap(nullptr, 1, &bitmap));
    EXPECT_FALSE(shape.AsBitmap(&port, 1, &bitmap)); // the base port makes no bits
    // The drawing has been done by the time the call reports failure, and the bitmap is
    // dissociated from the port even then.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"DrawRect 10 10 40 30", "DissociateBitmap"}));
    // The bitmap takes the shape's bounds widened by one unit on each side, and its space and the
    // port's are both mapped to start at that corner, (9, 9), so that the shape falls inside the
    // bitmap.
    EXPECT_EQ(rectText(bitmap), "9 9 41 31");
    EXPECT_EQ(bitmap.GetSpace()->MappingRect().Origin(), TGPoint(9, 9));
    EXPECT_EQ(port.GetSpace()->MappingRect().Origin(), TGPoint(9, 9));
}
