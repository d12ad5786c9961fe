/*
 * Draws through a CDC onto a painter-backed device and reads the resulting Image back to judge it.
 * Plain shapes are drawn a second time on a RasterDevice of the same size and compared pixel by
 * pixel. Clipping and text are judged by counting pixels that differ from the white ground, and
 * fonts by comparing measured extents and metrics, so no test depends on an exact glyph picture.
 * The fixture supplies the devices and the pixel helpers, and each test builds its own device and
 * shares no drawing with another.
 */
#include "platform/qt/PainterDevice.h"

#include <memory>

#include "QtTestSupport.h"
#include "base/text.h"
#include "platform/core/CDC.h"
#include "platform/core/RasterDevice.h"
#include "platform/qt/QtTesting.h"

namespace platform::qt {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

class PainterDeviceTest : public testing::QtTest {
protected:
    // The default size and ground match those of Raster(), which SamePixels needs before it can
    // compare the two.
    std::shared_ptr<PainterDevice> Painter(int w = 60, int h = 40) {
        return std::make_shared<PainterDevice>(std::make_shared<Image>(w, h, kWhite));
    }
    static std::shared_ptr<RasterDevice> Raster(int w = 60, int h = 40) {
        return std::make_shared<RasterDevice>(w, h, kWhite);
    }
    // The sizes are compared first, which also keeps the loops, bounded by a, from reading outside
    // b.
    static bool SamePixels(const Image& a, const Image& b) {
        if (a.width != b.width || a.height != b.height) return false;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.At(x, y) != b.At(x, y)) return false;
        return true;
    }
    // Counts pixels that are not exactly white, so smoothed glyph edges and coloured backgrounds
    // count as ink too. Right and bottom are excluded: CRect(0, 0, 30, 40) covers 30 * 40 = 1200
    // pixels. The area is not cut to the image, so callers must keep it inside.
    static int Inked(const Image& image, const CRect& area) {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (image.At(x, y) != kWhite) ++n;
        return n;
    }
    // The sign of the height matters: negative asks for a character height, positive for a cell
    // height.
    static LOGFONT Font(std::u16string face, int height) {
        LOGFONT lf;
        lf.lfFaceName = std::move(face);
        lf.lfHeight = height;
        return lf;
    }
};

// Plain shapes in the copy mode cover the pixels the core's own rendering covers.
TEST_F(PainterDeviceTest, PlainShapesCoverTheCorePixels) {
    struct Case {
        const char* name;
        void (*draw)(CDC&);
    };
    const Case cases[] = {
        {"framed rectangle",
         [](CDC& dc) {
             // The brush is a temporary that ends with this statement, so the Rectangle below
             // relies on the DC keeping what was selected.
             dc.SelectObject(CBrush(RGB(0, 0, 255)));
             dc.Rectangle(5, 6, 30, 20);
         }},
        {"rectangle without a pen",
         [](CDC& dc) {
             dc.SelectStockObject(NULL_PEN);
             dc.SelectObject(CBrush(RGB(0, 128, 0)));
             dc.Rectangle(2, 3, 12, 9);
         }},
        {"hollow rectangle",
         [](CDC& dc) {
             dc.SelectStockObject(NULL_BRUSH);
             dc.Rectangle(10, 10, 50, 30);
         }},
        {"lines leave their last point out",
         [](CDC& dc) {
             // The first line stops short of (40, 3), the second starts there and fills it, and
             // (40, 30) stays white.
             dc.MoveTo(3, 3);
             dc.LineTo(40, 3);
             dc.LineTo(40, 30);
         }},
        {"solid fills", [](CDC& dc) { dc.FillSolidRect(CRect(7, 8, 33, 21), RGB(200, 10, 10)); }},
    };
    for (const Case& c : cases) {
        // Fresh devices for each case, so one drawing can't hide a difference left by another.
        auto painter = Painter();
        auto raster = Raster();
        CDC a(painter), b(raster);
        c.draw(a);
        c.draw(b);
        EXPECT_TRUE(SamePixels(*painter->Surface(), *raster->Pixels())) << c.name;
    }
}

TEST_F(PainterDeviceTest, ExclusiveOrShapesDrawnTwiceLeaveNothing) {
    auto device = Painter();
    CDC dc(device);
    dc.FillSolidRect(CRect(0, 0, 60, 40), RGB(10, 200, 30));
    dc.TextOut(2, 2, u"Background");
    // A copy, not a reference: the surface would otherwise be compared with itself. The fill and
    // the text give the shapes a ground of several colours to restore.
    Image before = *device->Surface();
    for (int pass = 0; pass < 2; ++pass) {
        // This mode writes the inverse of pen XOR ground. A black pen turns a ground D into its
        // inverse, and the second pass turns that back into D.
        dc.SetROP2(R2_NOTXORPEN);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(5, 5, 45, 35);
        dc.MoveTo(0, 39);
        dc.LineTo(59, 0);
        dc.InvertRect(CRect(20, 10, 30, 20));
    }
    EXPECT_TRUE(SamePixels(*device->Surface(), before));
}

TEST_F(PainterDeviceTest, DrawingStaysInsideTheClipRegion) {
    auto device = Painter();
    CDC dc(device);
    dc.IntersectClipRect(0, 0, 30, 40);
    dc.FillSolidRect(CRect(0, 0, 60, 40), RGB(0, 0, 0));
    // Twelve wide letters run well past x = 30, so the second count below also catches glyphs that
    // ignore the clip.
    dc.TextOut(0, 0, u"WWWWWWWWWWWW");
    EXPECT_EQ(Inked(*device->Surface(), CRect(0, 0, 30, 40)), 30 * 40);
    EXPECT_EQ(Inked(*device->Surface(), CRect(30, 0, 60, 40)), 0);
}

TEST_F(PainterDeviceTest, TextIsDrawnInItsCellWithTheBackgroundWhenOpaque) {
    auto device = Painter(200, 40);
    CDC dc(device);
    CFont font;
    LOGFONT lf = Font(u"Arial", -16);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(font);
    dc.SetBkColor(RGB(255, 255, 0));
    dc.SetBkMode(OPAQUE);
    // Measured with the font already selected, because the cell's edges below are worked out from
    // this extent.
    CSize extent = dc.GetTextExtent(u"Weights");
    dc.TextOut(10, 5, u"Weights");
    const Image& image = *device->Surface();
    EXPECT_EQ(image.At(10, 5), RGB(255, 255, 0));       // the cell's corner
    EXPECT_EQ(image.At(10 + extent.cx + 2, 5), kWhite); // past the cell
    EXPECT_GT(Inked(image, CRect(10, 5, 10 + extent.cx, 5 + extent.cy)), extent.cx * 3);
    int dark = 0;
    for (int y = 5; y < 5 + extent.cy; ++y)
        for (int x = 10; x < 10 + extent.cx; ++x)
            if (GetRValue(image.At(x, y)) < 100) ++dark;
    EXPECT_GT(dark, 20) << "glyphs in the text colour";
}

TEST_F(PainterDeviceTest, WindowsFacesMeasureAsTheirLiberationFaces) {
    auto device = Painter();
    struct Pair {
        std::u16string windows, liberation;
    };
    for (const Pair& p :
         {Pair{u"Arial", u"Liberation Sans"}, Pair{u"Times New Roman", u"Liberation Serif"},
          Pair{u"Courier New", u"Liberation Mono"}}) {
        EXPECT_EQ(device->TextExtent(u"Alternative 12", Font(p.windows, -13)),
                  device->TextExtent(u"Alternative 12", Font(p.liberation, -13)))
            << base::toUtf8(p.windows);
    }
    // Guards the equalities above, which would also hold if every name led to one and the same
    // face.
    EXPECT_NE(device->TextExtent(u"Alternative", Font(u"Arial", -20)).cx,
              device->TextExtent(u"Alternative", Font(u"Times New Roman", -20)).cx);
    // Courier New is fixed: every character as wide as the next.
    EXPECT_EQ(device->TextExtent(u"iiii", Font(u"Courier New", -14)),
              device->TextExtent(u"WWWW", Font(u"Courier New", -14)));
}

// The faces are really there: without them Qt quietly draws another face, which measures
// the same under both names and still changes every label layout.
TEST_F(PainterDeviceTest, TheLiberationFacesAreInstalled) {
    // Starts with the quote that closes the face name, so it only fits after a message that has
    // opened one.
    const std::string missing =
        "\": the Debian package fonts-liberation2 is missing (scripts/setup installs it)";
    struct Pair {
        std::u16string windows;
        std::string liberation;
    };
    for (const Pair& p :
         {Pair{u"Arial", "Liberation Sans"}, Pair{u"Times New Roman", "Liberation Serif"},
          Pair{u"Courier New", "Liberation Mono"}}) {
        const std::string resolved = base::toUtf8(testing::DrawnFamily(Font(p.windows, -13)));
        EXPECT_EQ(resolved, p.liberation)
            << base::toUtf8(p.windows) << " is drawn in \"" << resolved << missing;
    }
    const std::string interface = base::toUtf8(testing::InterfaceFamily());
    EXPECT_EQ(interface, "Liberation Sans") << "dialogs are drawn in \"" << interface << missing;
}

TEST_F(PainterDeviceTest, HeightsAreReadAsGdiReadsThem) {
    auto device = Painter();
    // Negative: the character height, the cell less its internal leading.
    TEXTMETRIC em = device->Metrics(Font(u"Arial", -20));
    EXPECT_EQ(em.tmHeight - em.tmInternalLeading, 20);
    EXPECT_EQ(em.tmHeight, em.tmAscent + em.tmDescent);
    // Positive: the cell height.
    TEXTMETRIC cell = device->Metrics(Font(u"Arial", 20));
    // One pixel either way is allowed for rounding. A positive 20 includes the internal leading
    // while a negative 20 adds it on top, hence the smaller cell.
    EXPECT_NEAR(cell.tmHeight, 20, 1);
    EXPECT_LT(cell.tmHeight, em.tmHeight);
    // Wider and narrower by lfWidth.
    LOGFONT narrow = Font(u"Arial", -20);
    narrow.lfWidth = 4;
    EXPECT_LT(device->TextExtent(u"Measure", narrow).cx,
              device->TextExtent(u"Measure", Font(u"Arial", -20)).cx);
}

TEST_F(PainterDeviceTest, TurnedTextRunsUpwards) {
    auto device = Painter(60, 200);
    CDC dc(device);
    CFont font;
    LOGFONT lf = Font(u"Arial", -16);
    // Escapement is in tenths of a degree, counterclockwise: 900 is a quarter turn, so the text
    // climbs from y = 190. The cell's height, a little over 16 pixels, then reaches right from x =
    // 10 and ends before column 30.
    lf.lfEscapement = 900;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 190, u"Utility scale");
    const Image& image = *device->Surface();
    EXPECT_GT(Inked(image, CRect(0, 100, 60, 190)), 50);
    EXPECT_EQ(Inked(image, CRect(30, 0, 60, 200)), 0) << "the text stands on its end";
}

TEST_F(PainterDeviceTest, MemoryBitmapsBlitOntoTheWindow) {
    auto window = Painter(80, 40);
    CDC screen(window);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    // Made compatible with the screen, since under GDI a new memory DC holds a monochrome bitmap
    // and would pass that format on.
    bitmap.CreateCompatibleBitmap(&screen, 30, 20);
    CBitmap old = memory.SelectObject(bitmap);
    memory.FillSolidRect(CRect(0, 0, 30, 20), RGB(255, 0, 0));
    memory.FillSolidRect(CRect(10, 5, 20, 15), RGB(0, 0, 255));
    // Source (0, 0) lands on (40, 10), so window pixel (55, 20) shows source (15, 10), which is
    // inside the blue square.
    screen.BitBlt(40, 10, 30, 20, &memory, 0, 0, SRCCOPY);
    EXPECT_EQ(window->GetPixel({40, 10}), RGB(255, 0, 0));
    EXPECT_EQ(window->GetPixel({55, 20}), RGB(0, 0, 255));
    EXPECT_EQ(window->GetPixel({39, 10}), kWhite);
    // The bitmap is destroyed before the memory DC, so it has to be deselected first.
    memory.SelectObject(old);
}

TEST_F(PainterDeviceTest, ResizingKeepsWhatOverlapsAndReportsChanges) {
    auto device = Painter(20, 20);
    std::vector<CRect> changes;
    device->SetChangeHandler([&](const CRect& r) { changes.push_back(r); });
    CDC dc(device);
    dc.FillSolidRect(CRect(0, 0, 20, 20), RGB(1, 2, 3));
    ASSERT_FALSE(changes.empty());
    CRect all;
    // The union equals the reported rectangle only if that already contains the whole fill, so a
    // larger report passes as well.
    all.UnionRect(changes.back(), CRect(0, 0, 20, 20));
    EXPECT_EQ(all, changes.back()) << "the change covers what was filled";
    // Wider and lower at once: the overlap is 20 by 10, which makes (19, 9) its last kept pixel,
    // while (30, 5) is new and takes the fill colour.
    device->Resize(40, 10, kWhite);
    EXPECT_EQ(device->GetPixel({19, 9}), RGB(1, 2, 3));
    EXPECT_EQ(device->GetPixel({30, 5}), kWhite);
    EXPECT_EQ(device->Bounds(), CRect(0, 0, 40, 10));
}

} // namespace
} // namespace platform::qt
