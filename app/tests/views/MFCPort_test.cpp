// The drawing port over a recording device context: fonts from text pens, stock fonts, round
// rectangles, the grid, boxed labels, invalidation, copies, and hit tests without a DC.
#include <gtest/gtest.h>

#include "app/views/LabelBox.h"
#include "app/views/MFCPort.h"
#include "app/views/PortHandles.h"
#include "graphics/TGPen.h"
#include "graphics/TGraphSpace.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "platform/core/CDC.h"
#include "platform/core/RecordingDevice.h"
#include "platform/tests/TestSupport.h"

namespace {

using platform::DrawCall;

// Members are built in declaration order: dc needs device, and port takes the address of owner.
// port comes last, so it is destroyed first, while the context and window it points to still
// exist. port.dc is a plain pointer to the fixture's own dc.
class Port : public platform::testing::Headless {
protected:
    Port() : device(std::make_shared<platform::RecordingDevice>()), dc(device) {
        owner.Create(u"", WS_CHILD, CRect(0, 0, 100, 100), nullptr, 0);
        port.dc = &dc;
    }

    std::shared_ptr<platform::RecordingDevice> device;
    CDC dc;
    CWnd owner;
    MFCPort port{&owner};
};

// A height of 20 comes out as -20, since a negative lfHeight asks for character height rather than
// cell height. The same pen is then switched to font 9, so the changed character set can only come
// from the font number.
TEST_F(Port, TextPenFontsComeFromTheTablesWithTimesNewRomanByDefault) {
    pxg::TTextPen pen;
    pen.SetFont(0);
    pen.SetHeight(20);
    pen.SetStyle(pxg::tsBold | pxg::tsItalic);
    const LOGFONT lf = TextPenFont(port, pen);
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfFaceName, u"Times New Roman");
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    pen.SetFont(9);
    EXPECT_EQ(TextPenFont(port, pen).lfCharSet, OEM_CHARSET);
    EXPECT_EQ(TextPenFont(port, pen).lfPitchAndFamily, 0x32);
}

// LOGFONT holds 32 units including the terminating null, which leaves 31 for the name. Forty units
// go in, and both the LOGFONT and the physical font built from the same pen must show the cut.
TEST_F(Port, AFaceNameOfThirtyTwoUnitsIsCutToThirtyOne) {
    const std::u16string longFace(40, u'F');
    port.AddSymFont(12, longFace.c_str());
    pxg::TTextPen pen;
    pen.SetFont(12);
    EXPECT_EQ(TextPenFont(port, pen).lfFaceName, std::u16string(31, u'F'));
    std::unique_ptr<pxg::TFontObject> font(port.AsPhysicalFont(&pen));
    EXPECT_EQ(font->font.lfFaceName.size(), 31u);
}

// Symbol 6 maps to the fixed system font, 1 and 2 to the proportional one. Cleanup must leave that
// stock font current in the context.
TEST_F(Port, SystemFontsAreStockAndStayAfterCleanup) {
    for (int symbol : {1, 2, 6}) {
        pxg::TTextPen pen;
        pen.SetFont(symbol);
        port.SetTextPen(&pen);
        EXPECT_TRUE(port.stockFont) << symbol;
        port.Cleanup();
        EXPECT_EQ(dc.GetCurrentFont(), CFont::Stock(symbol == 6 ? SYSTEM_FIXED_FONT : SYSTEM_FONT));
    }
}

// While recording is set, Cleanup leaves stockPen false. The second call, with the flag off, is
// the one that goes back to the stock pen.
TEST_F(Port, ARecordingCleanupLeavesTheObjectsSelected) {
    pxg::TGPen pen;
    pen.width = 3;
    port.SetPen(&pen);
    port.recording = true;
    port.Cleanup();
    EXPECT_FALSE(port.stockPen);
    port.recording = false;
    port.Cleanup();
    EXPECT_TRUE(port.stockPen);
}

// The larger side is 60, so 60 / 6 = 10 serves both directions. Scaling each side separately would
// give 10 by 5.
TEST_F(Port, RoundRectanglesHaveCornersOfASixthOfTheLargerSide) {
    pxg::TRoundRect shape(0, 0, 60, 30, 1);
    shape.Draw(&port);
    ASSERT_EQ(device->Calls().size(), 1u);
    EXPECT_EQ(device->Calls()[0].size, CSize(10, 10));
}

// Spacing 2 by 10 draws nothing although one spacing is wide enough. At 3 by 3, the multiples 0,
// 3, 6 and 9 on each axis give 4 * 4 = 16 dots, both edges included.
TEST_F(Port, GridDotsOnlyWhenBothSpacingsExceedTwo) {
    pxg::TGraphSpace space(nullptr, nullptr, 5, 1);
    const pxg::TMathRect world(0, 0, 9, 9);
    space.SetWorldRect(&world);
    for (auto [gx, gy, dots] : {std::tuple{2, 10, 0}, std::tuple{3, 3, 16}}) {
        // Without this the count would include the calls of the previous case.
        device->Clear();
        const pxg::TGPoint grid(gx, gy);
        space.SetGrid(&grid);
        port.SetSpace(&space);
        port.DrawGrid();
        EXPECT_EQ(static_cast<int>(device->Calls().size()), dots) << gx << "x" << gy;
    }
}

TEST_F(Port, BoxLabelsWrapInTheirBoxAndPlainLabelsDrawAtTheirOrigin) {
    LabelBox box(u"one two three four", 10, 20, 60, 200, 17);
    port.DrawTxt(&box);
    std::vector<const DrawCall*> texts;
    // Text calls alone are counted, so anything else drawn for the box cannot pass for a second
    // line.
    for (const DrawCall& call : device->Calls())
        if (call.op == DrawCall::Op::Text) texts.push_back(&call);
    ASSERT_GT(texts.size(), 1u) << "format 17 wraps";
    EXPECT_GE(texts[0]->points[0].x, 10);
    device->Clear();
    pxg::TLabel label(30, 40, u"plain", 0, nullptr);
    port.DrawTxt(&label);
    ASSERT_EQ(device->Calls().size(), 1u);
    EXPECT_EQ(device->Calls()[0].points[0], CPoint(30, 40));
}

// ValidateRect(nullptr) empties the update region before a check, so what is found there comes
// from the call just made. A null rectangle invalidates nothing even while the port is attached.
TEST_F(Port, InvalidateRectangleInvalidatesTheWholeClientOnlyWhileAttached) {
    const pxg::TMathRect r(1, 1, 2, 2);
    owner.ValidateRect(nullptr);
    port.InvalidateRectangle(&r, false);
    EXPECT_FALSE(owner.UpdateRegion().IsEmpty());
    owner.ValidateRect(nullptr);
    port.InvalidateRectangle(nullptr, true);
    EXPECT_TRUE(owner.UpdateRegion().IsEmpty());
    port.SetAttachment(nullptr);
    port.InvalidateRectangle(&r, true);
    EXPECT_TRUE(owner.UpdateRegion().IsEmpty());
}

// The caller owns the copy. It shares the owner window and carries the pen width, but its dc is
// null, so it needs a context of its own before it can draw.
TEST_F(Port, ACopyHasNoDeviceContextButTheSameDrawingState) {
    pxg::TGPen pen;
    pen.width = 4;
    port.SetPen(&pen);
    std::unique_ptr<MFCPort> copy(port.Copy());
    EXPECT_EQ(copy->dc, nullptr);
    EXPECT_EQ(copy->owner, &owner);
    EXPECT_EQ(copy->GetPen()->width, 4);
    EXPECT_EQ(copy->isA(), 344);
}

// The square spans 10 to 50 on both axes: (20, 20) lies within it and (70, 70) beyond it on both.
// Contains gets the port but must manage with its dc null.
TEST_F(Port, HitTestsWorkWithoutADeviceContext) {
    port.dc = nullptr;
    pxg::TRectangle r(10, 10, 50, 50, 1, nullptr);
    const pxg::TGPoint inside(20, 20), outside(70, 70);
    EXPECT_TRUE(r.Contains(&inside, &port));
    EXPECT_FALSE(r.Contains(&outside, &port));
}

} // namespace
