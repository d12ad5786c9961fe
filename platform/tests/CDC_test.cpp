/*
 * Checks how a device context turns logical drawing calls into device calls and pixels. A typical
 * test hands a recording device to a CDC, selects pens, brushes or fonts, draws, and reads the
 * result back either as a list of calls or, on a device made with a size, as pixels. Mapping,
 * colours, clipping and selected objects stay in force until replaced, so the steps within a test
 * build on each other. The last tests replay a recorded metafile on a second device and count how
 * often text is measured.
 */
#include "platform/core/CDC.h"

#include <gtest/gtest.h>

#include "platform/core/RecordingDevice.h"

using platform::RecordingDevice;

namespace {

// A width of 0 picks the default device and ignores the height; tests that read pixels pass a
// size.
std::shared_ptr<RecordingDevice> Recorder(int w = 0, int h = 0) {
    return w ? std::make_shared<RecordingDevice>(w, h) : std::make_shared<RecordingDevice>();
}

// The view mapping of the graphic windows: zoom 100 on a 96-dpi screen, scrolled by (30, 40).
void ZoomMapping(CDC& dc, int zoom) {
    // The mode has to come first, because extents set in MM_TEXT are ignored.
    dc.SetMapMode(MM_ANISOTROPIC);
    // The scale is 96 / zoom device pixels per logical unit: 0.96 at zoom 100, 1.92 at zoom 50.
    dc.SetWindowExt(zoom, zoom);
    dc.SetViewportExt(96, 96);
    dc.SetViewportOrg(-30, -40);
}

} // namespace

// The recording device reproduces a drawing as a list of calls in device units.
TEST(CDC, RecordingDeviceListsTheCalls) {
    auto device = Recorder();
    CDC dc(device);
    CPen red(PS_DASH, 0, RGB(255, 0, 0));
    dc.SelectObject(red);
    // MoveTo records nothing by itself; it supplies the first point of the polyline that LineTo
    // records.
    dc.MoveTo(0, 0);
    dc.LineTo(10, 5);
    dc.SelectStockObject(NULL_BRUSH);
    // The corners are given in reverse and are recorded in order, as 10,10,30,30.
    dc.Rectangle(30, 30, 10, 10);
    CPoint tri[] = {{0, 0}, {4, 0}, {0, 4}};
    dc.Polygon(tri, 3);
    dc.Ellipse(1, 2, 3, 4);
    dc.SetPixel(7, 8, RGB(1, 2, 3));
    dc.TextOut(5, 6, u"Hi");
    EXPECT_EQ(device->Lines(), (std::vector<std::string>{
                                   "Polyline 0,0 10,5",
                                   "Rectangle 10,10,30,30",
                                   "Polygon 0,0 4,0 0,4",
                                   "Ellipse 1,2,3,4",
                                   "SetPixel 7,8 #010203",
                                   "Text 5,6 \"Hi\"",
                               }));
    EXPECT_EQ(device->Calls()[0].Describe(),
              "Polyline 0,0 10,5 pen=dash,0,#FF0000 brush=solid,#FFFFFF bk=#FFFFFF,opaque rop2=13");
    // Each call keeps the state it was drawn with: the null brush shows here, while the earlier
    // polyline still has the white one.
    EXPECT_EQ(device->Calls()[1].Describe(),
              "Rectangle 10,10,30,30 pen=dash,0,#FF0000 brush=null bk=#FFFFFF,opaque rop2=13");
}

TEST(CDC, AnisotropicMappingConvertsBothWays) {
    CDC dc(Recorder());
    ZoomMapping(dc, 100);
    // Device = logical * 96 / 100 - scroll, rounded half away from zero.
    struct Case {
        CPoint logical, device;
    } cases[] = {{{0, 0}, {-30, -40}},
                 {{100, 100}, {66, 56}},
                 {{50, 25}, {18, -16}},
                 {{13, 13}, {-18, -28}},
                 {{-100, 0}, {-126, -40}}};
    // For (50, 25): 50 * 0.96 - 30 = 18 and 25 * 0.96 - 40 = -16. For 13 the product 12.48 rounds
    // to 12, giving -18 and -28.
    for (const Case& c : cases) {
        CPoint p = c.logical;
        dc.LPtoDP(&p);
        EXPECT_EQ(p, c.device) << c.logical.x << "," << c.logical.y;
    }
    // The way back adds the scroll before scaling: (66 + 30) * 100 / 96 = 100, and likewise (56 +
    // 40) * 100 / 96 = 100.
    CPoint back(66, 56);
    dc.DPtoLP(&back);
    EXPECT_EQ(back, CPoint(100, 100));
    // Sizes scale without the origin, and a y axis pointing up keeps sizes positive.
    dc.SetViewportExt(96, -96);
    CSize s(100, 200);
    dc.LPtoDP(&s);
    EXPECT_EQ(s, CSize(96, 192));
    // A point, unlike a size, keeps the sign of the flipped axis: 100 * -96 / 100 - 40 = -136.
    CPoint up(0, 100);
    dc.LPtoDP(&up);
    EXPECT_EQ(up, CPoint(-30, -136));
}

TEST(CDC, ExtentsOnlyCountInScalableModes) {
    CDC dc(Recorder());
    // The setter returns the extent in force before the call, here the 1 by 1 of MM_TEXT.
    EXPECT_EQ(dc.SetWindowExt(5, 5), CSize(1, 1));
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1)); // MM_TEXT ignores it
    dc.SetMapMode(MM_LOENGLISH);
    CPoint p(100, 100); // one inch right and one inch up
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(96, -96));
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    // The scales asked for are 200 / 100 = 2 across and 50 / 100 = 0.5 down. The smaller wins, so
    // the width shrinks to 50 while the height keeps its negative sign.
    dc.SetViewportExt(200, -50);
    // Isotropic mapping keeps the smaller scale on both axes.
    EXPECT_EQ(dc.GetViewportExt(), CSize(50, -50));
    EXPECT_EQ(dc.SetWindowExt(0, 10), CSize(100, 100)); // a zero extent is refused
}

TEST(CDC, DrawingGoesThroughTheMapping) {
    auto device = Recorder();
    CDC dc(device);
    ZoomMapping(dc, 50); // two device pixels per logical unit at 96 dpi, nearly
    CPen wide(PS_SOLID, 5, RGB(0, 0, 0));
    dc.SelectObject(wide);
    LOGFONT lf;
    lf.lfHeight = -10;
    lf.lfFaceName = u"Arial";
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(font);
    dc.Rectangle(50, 50, 100, 100);
    dc.TextOut(50, 50, u"x");
    ASSERT_EQ(device->Calls().size(), 2u);
    // At 1.92 pixels per unit, 50 becomes 96 and 100 becomes 192; taking off the scroll of 30 and
    // 40 gives 66,56 and 162,152.
    EXPECT_EQ(device->Calls()[0].ToString(), "Rectangle 66,56,162,152");
    // Pen width and font height scale too, but without the scroll: 5 * 1.92 = 9.6 rounds to 10,
    // and -10 * 1.92 = -19.2 rounds to -19, still negative.
    EXPECT_EQ(device->Calls()[0].state.pen.Log().lopnWidth, 10);
    EXPECT_EQ(device->Calls()[1].state.font.Log().lfHeight, -19);
}

TEST(CDC, TextAlignmentPlacesTheCell) {
    auto device = Recorder();
    CDC dc(device);
    LOGFONT lf;
    lf.lfHeight = 20; // fixed metrics: 10 wide per character, ascent 16
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(font);
    struct Case {
        unsigned align;
        CPoint origin;
    } cases[] = {{TA_LEFT | TA_TOP, {100, 50}},
                 {TA_CENTER | TA_TOP, {85, 50}},
                 {TA_RIGHT | TA_BOTTOM, {70, 30}},
                 {TA_LEFT | TA_BASELINE, {100, 34}},
                 {TA_CENTER | TA_BASELINE, {85, 34}}};
    // "abc" is 30 wide and 20 high. Centring moves the origin left by 15 to 85, right alignment by
    // 30 to 70; bottom alignment moves it up by 20 to 30, the baseline by the ascent of 16 to 34.
    for (const Case& c : cases) {
        // Emptying the list makes Calls()[0] the text of this case.
        device->Clear();
        dc.SetTextAlign(c.align);
        dc.TextOut(100, 50, u"abc");
        ASSERT_EQ(device->Calls().size(), 1u);
        EXPECT_EQ(device->Calls()[0].points[0], c.origin) << c.align;
    }
    EXPECT_EQ(dc.GetTextExtent(u"abcd"), CSize(40, 20));
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmAscent, 16);
    EXPECT_EQ(tm.tmDescent, 4);
    // With TA_UPDATECP the text starts at the current position and moves it on.
    dc.SetTextAlign(TA_UPDATECP);
    dc.MoveTo(10, 10);
    // The point passed here has no effect: the text starts at x 10 and moves the position on by
    // two characters of 10, to 30.
    dc.TextOut(0, 0, u"ab");
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(30, 10));
}

TEST(CDC, DrawTextLaysOutLines) {
    auto device = Recorder();
    CDC dc(device);
    LOGFONT lf;
    lf.lfHeight = 10; // 5 wide per character
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(font);

    // Centred in both directions on one line.
    CRect r(0, 0, 100, 40);
    // The text is 20 by 10, so it starts at (100 - 20) / 2 = 40 and (40 - 10) / 2 = 15. The result
    // runs from the top of the rectangle to the bottom of the text, 15 + 10 = 25, not just the
    // line height.
    EXPECT_EQ(dc.DrawText(u"abcd", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 25);
    EXPECT_EQ(device->Lines().back(), "Text 40,15 \"abcd\"");

    // Word breaks at blanks, right alignment per line, & marks an access key.
    device->Clear();
    r = CRect(0, 0, 40, 100);
    // "one two" takes 35 of the 40 units and "three" no longer fits beside it. Right alignment
    // starts the lines at 40 - 35 = 5 and 40 - 25 = 15; two lines of 10 return 20.
    EXPECT_EQ(dc.DrawText(u"&one two three", &r, DT_RIGHT | DT_WORDBREAK), 20);
    EXPECT_EQ(device->Lines(),
              (std::vector<std::string>{"Text 5,0 \"one two\"", "Text 15,10 \"three\""}));
    // A tab moves to the next stop of eight average characters.
    device->Clear();
    r = CRect(0, 0, 200, 10);
    // A stop is 8 * 5 = 40 units; "ab" ends at 10, so "c" goes to 40.
    dc.DrawText(u"ab\tc", &r, DT_EXPANDTABS | DT_SINGLELINE);
    EXPECT_EQ(device->Lines(), (std::vector<std::string>{"Text 0,0 \"ab\"", "Text 40,0 \"c\""}));

    // Line breaks in the text, and the rectangle measured without drawing.
    device->Clear();
    r = CRect(10, 10, 11, 11);
    // The tiny rectangle does not limit the text; it grows from its top left corner to the longest
    // line, 6 * 5 = 30 wide, and to two lines, 20 high.
    EXPECT_EQ(dc.DrawText(u"a&&b\r\nlonger", &r, DT_CALCRECT), 20);
    EXPECT_EQ(r, CRect(10, 10, 40, 30));
    EXPECT_TRUE(device->Calls().empty());

    // The end of a line too long for the rectangle becomes "...".
    r = CRect(0, 0, 35, 10);
    // There is room for 35 / 5 = 7 characters, so four letters stay in front of the three dots.
    dc.DrawText(u"abcdefghij", &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    EXPECT_EQ(device->Lines().back(), "Text 0,0 \"abcd...\"");
}

TEST(CDC, NotXorDrawnTwiceRestoresThePixels) {
    auto device = Recorder(40, 40);
    CDC dc(device);
    dc.FillSolidRect(CRect(0, 0, 40, 20), RGB(10, 200, 30));
    // This is a copy of the pixels, so later drawing on the device leaves it as it was. The fill
    // covers the upper half alone, and the rectangle below crosses both halves.
    platform::Image before = *device->Pixels();
    dc.SetROP2(R2_NOTXORPEN);
    dc.SelectStockObject(NULL_BRUSH);
    CPen pen(PS_DOT, 0, RGB(0, 0, 0));
    dc.SelectObject(pen);
    dc.Rectangle(5, 5, 30, 35);
    EXPECT_NE(*device->Pixels(), before);
    // NOT-XOR with a black pen inverts: the first dot of the top edge is drawn.
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(245, 55, 225));
    dc.Rectangle(5, 5, 30, 35);
    EXPECT_EQ(*device->Pixels(), before);
}

TEST(CDC, RasterOperationsAndInversion) {
    auto device = Recorder(10, 10);
    CDC dc(device);
    dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(0x0F, 0xF0, 0x33));
    dc.InvertRect(CRect(0, 0, 5, 10));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0xF0, 0x0F, 0xCC));
    // The right edge is exclusive, so column 5 keeps the fill; the checks below use columns from 5
    // on where they need the original colour.
    EXPECT_EQ(dc.GetPixel(5, 0), RGB(0x0F, 0xF0, 0x33));
    CBrush blue(RGB(0, 0, 255));
    dc.SelectObject(blue);
    dc.PatBlt(0, 0, 10, 1, PATINVERT); // pattern XOR destination
    // Blue has bits in its last channel alone, so red and green stay as they were.
    EXPECT_EQ(dc.GetPixel(9, 0), RGB(0x0F, 0xF0, 0x33 ^ 0xFF));
    dc.PatBlt(0, 1, 10, 1, BLACKNESS);
    dc.PatBlt(0, 2, 10, 1, WHITENESS);
    dc.PatBlt(0, 3, 10, 1, DSTINVERT);
    EXPECT_EQ(dc.GetPixel(3, 1), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 2), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(7, 3), RGB(0xF0, 0x0F, 0xCC));
    dc.SetROP2(R2_XORPEN);
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    dc.SelectObject(white);
    dc.MoveTo(0, 9);
    dc.LineTo(10, 9);
    // XOR with a white pen flips every bit, the same result as an inversion.
    EXPECT_EQ(dc.GetPixel(8, 9), RGB(0xF0, 0x0F, 0xCC));
    EXPECT_EQ(dc.GetPixel(42, 9), 0xFFFFFFFFu); // outside the device
}

TEST(CDC, ClippingLimitsDrawing) {
    auto device = Recorder(20, 20);
    CDC dc(device);
    dc.IntersectClipRect(0, 0, 10, 20);
    // Taking the top five rows off the 10 by 20 clip leaves one rectangle, 0,5 to 10,20, which is
    // why GetClipBox reports a simple region.
    dc.ExcludeClipRect(0, 0, 10, 5);
    dc.FillSolidRect(CRect(0, 0, 20, 20), RGB(0, 0, 0));
    // The fill covers the whole device, so pixels still white show the clip at work: this one lies
    // in the excluded rows, (12, 7) to the right of the clip.
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(2, 7), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(12, 7), RGB(255, 255, 255));
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 5, 10, 20));
    EXPECT_TRUE(dc.PtVisible(9, 19));
    EXPECT_FALSE(dc.PtVisible(10, 19));
    // A null region removes the clip altogether, so a point outside the old box is visible again.
    dc.SelectClipRgn(nullptr);
    EXPECT_TRUE(dc.PtVisible(15, 1));
    // SaveDC and RestoreDC bring back what was selected.
    int saved = dc.SaveDC();
    dc.SetMapMode(MM_LOENGLISH);
    dc.SetTextColor(RGB(1, 1, 1));
    EXPECT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    // Restoring used up the saved state, so the same number fails the second time.
    EXPECT_FALSE(dc.RestoreDC(saved));
}

TEST(CDC, StretchBlitCopiesAndColoursBitmaps) {
    auto screen = Recorder(8, 8);
    CDC dc(screen);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 2, 2);
    bitmap.GetImage()->Set(0, 0, RGB(255, 0, 0));
    bitmap.GetImage()->Set(1, 1, RGB(0, 0, 255));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
    memory.SelectObject(bitmap);
    // Each source pixel covers a 2 by 2 block, so (3, 0) shows source pixel (1, 0), which was left
    // unset and reads black.
    EXPECT_TRUE(dc.StretchBlt(0, 0, 4, 4, &memory, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 0, 255));
    EXPECT_EQ(dc.GetPixel(3, 0), RGB(0, 0, 0));
    // A negative width mirrors.
    dc.StretchBlt(8, 4, -2, 2, &memory, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(dc.GetPixel(7, 4), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(6, 5), RGB(0, 0, 255));
    // Monochrome bitmaps take the text and background colours.
    const std::uint8_t bits[] = {0x40, 0, 0x80, 0}; // rows padded to 16 bits: .# and #.
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(2, 2, 1, 1, bits));
    memory.SelectObject(mono);
    dc.SetTextColor(RGB(0, 128, 0));
    dc.SetBkColor(RGB(255, 255, 0));
    // A 0 bit takes the text colour and a 1 bit the background colour: the first row, 01, gives
    // green then yellow.
    dc.BitBlt(4, 0, 2, 2, &memory, 0, 0, SRCCOPY);
    EXPECT_EQ(dc.GetPixel(4, 0), RGB(0, 128, 0));
    EXPECT_EQ(dc.GetPixel(5, 0), RGB(255, 255, 0));
    EXPECT_EQ(dc.GetPixel(4, 1), RGB(255, 255, 0));
    // Drawing on the memory device context changes the bitmap itself.
    memory.SelectObject(bitmap);
    memory.SetPixel(1, 0, RGB(9, 9, 9));
    EXPECT_EQ(bitmap.GetImage()->At(1, 0), RGB(9, 9, 9));
}

TEST(CDC, RegionsFillFrameAndInvert) {
    auto device = Recorder(20, 20);
    CDC dc(device);
    CRgn rgn;
    rgn.CreateRectRgn(2, 2, 12, 12);
    CBrush black(RGB(0, 0, 0));
    // The frame is 2 wide at the sides and 1 high at top and bottom: columns 2 and 3 turn black,
    // but of the top rows just row 2.
    dc.FrameRgn(rgn, black, 2, 1);
    EXPECT_EQ(dc.GetPixel(2, 5), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 5), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(4, 5), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(5, 2), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(5, 3), RGB(255, 255, 255));
    // The inversion covers the frame as well as the inside, so black and white swap; column 12 is
    // past the exclusive right edge.
    dc.InvertRgn(rgn);
    EXPECT_EQ(dc.GetPixel(4, 5), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(2, 5), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(12, 5), RGB(255, 255, 255));
}

TEST(CDC, ShapesFillInsideAndOutlineOnTheEdge) {
    auto device = Recorder(12, 12);
    CDC dc(device);
    CBrush grey(RGB(128, 128, 128));
    dc.SelectObject(grey);
    dc.Rectangle(1, 1, 6, 6);
    EXPECT_EQ(dc.GetPixel(1, 1), RGB(0, 0, 0));       // outline
    EXPECT_EQ(dc.GetPixel(5, 3), RGB(0, 0, 0));       // right edge, last column inside
    EXPECT_EQ(dc.GetPixel(6, 3), RGB(255, 255, 255)); // right is exclusive
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(128, 128, 128));
    dc.SelectStockObject(NULL_PEN);
    dc.Ellipse(0, 6, 12, 12);
    EXPECT_EQ(dc.GetPixel(6, 9), RGB(128, 128, 128));
    // The corner of the bounding box lies outside the curve, and without a pen nothing outlines
    // it.
    EXPECT_EQ(dc.GetPixel(0, 6), RGB(255, 255, 255));
}

TEST(CDC, MetafileRecordsAndReplays) {
    CMetaFileDC meta;
    ASSERT_TRUE(meta.CreateEnhanced(nullptr, {}, nullptr, u"Corvane"));
    meta.Rectangle(0, 0, 4, 4);
    meta.MoveTo(0, 5);
    meta.LineTo(4, 5);
    // Closing hands over the recording and leaves the metafile context without a device, as the
    // last check shows.
    std::shared_ptr<const platform::Metafile> file = meta.CloseEnhanced();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->description, u"Corvane");
    // Three drawing calls make two records, because MoveTo is folded into the polyline.
    ASSERT_EQ(file->calls.size(), 2u);
    RecordingDevice target(6, 6);
    file->Play(target);
    EXPECT_EQ(target.Lines(), (std::vector<std::string>{"Rectangle 0,0,4,4", "Polyline 0,5 4,5"}));
    EXPECT_EQ(target.GetPixel({3, 5}), RGB(0, 0, 0));
    EXPECT_EQ(meta.GetDevice(), nullptr);
}

namespace {

// Counts the texts the device measures.
class CountingDevice : public RecordingDevice {
public:
    CSize TextExtent(std::u16string_view text, const LOGFONT& font) const override {
        ++measured;
        return RecordingDevice::TextExtent(text, font);
    }
    // Mutable because TextExtent is const and still has to count.
    mutable int measured = 0;
};

} // namespace

// Drawing measures a text only as far as placing it takes, unless someone hears of the texts
// drawn: then it tells where each went and in what room.
TEST(CDC, DrawnTextsAreWorkedOutOnlyForAnObserver) {
    auto device = std::make_shared<CountingDevice>();
    CDC dc(device);
    dc.TextOut(5, 6, u"Hi");
    EXPECT_EQ(device->measured, 1) << "placing a text at a point measures it once";
    CRect room(0, 0, 100, 100);
    CRect calc = room;
    device->measured = 0;
    // DT_CALCRECT writes its result into the rectangle, so it gets a copy and room stays 100 by
    // 100 for the drawing below.
    dc.DrawText(u"one\ntwo", &calc, DT_CENTER | DT_CALCRECT);
    const int laidOut = device->measured;
    device->measured = 0;
    dc.DrawText(u"one\ntwo", &room, DT_CENTER);
    EXPECT_EQ(device->measured, laidOut + 2) << "drawn as laid out, each line placed once";

    std::vector<platform::DrawnText> told;
    platform::SetDrawnTextObserver([&](const platform::DrawnText& t) { told.push_back(t); });
    dc.TextOut(5, 6, u"Hi");
    const int height = dc.DrawText(u"one\ntwo", &room, DT_CENTER);
    // The observer is set for the whole platform and refers to the local list, so it has to be
    // removed before the test ends.
    platform::SetDrawnTextObserver({});
    // The two lines drawn by DrawText are told as one text, with one rectangle around both.
    ASSERT_EQ(told.size(), 2u);
    const CSize hi = dc.GetTextExtent(u"Hi"), one = dc.GetTextExtent(u"one");
    EXPECT_EQ(told[0].text, u"Hi");
    EXPECT_EQ(told[0].drawn, CRect(CPoint(5, 6), hi));
    EXPECT_EQ(told[1].text, u"one\ntwo");
    // Both lines have three characters of the same width, so the width of "one" gives the left
    // edge for the whole text.
    const int left = (100 - one.cx) / 2;
    EXPECT_EQ(told[1].drawn, CRect(left, 0, left + one.cx, height));
    EXPECT_EQ(told[1].room, room);
}
