/*
 * Follows a text label from creation, through measuring, to drawing, copying and streaming. A
 * label starts with its corner at its origin and flagged as modified; FixSize or CalcCorner gives
 * it an extent and clears the flag, and changing its text or pen sets the flag again. Drawing
 * relies on that state, since an unmeasured label has no bounds to clip by. Aligned labels add an
 * anchor rule that derives their edges from the measured width. A recording port and a measuring
 * device capture what is requested on the way.
 */
#include "graphics/TLabel.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::RecordingPort;
using pxgtest::rectText;

namespace {

const TGPoint labelResolution(1024, 768);
const TGPoint labelSize(200, 150);

// A port whose fonts are recognisable handles, to see that measuring releases them.
struct FontPort : RecordingPort {
    TFontHandle AsPhysicalFont(const TTextPen*) override {
        ++made;
        // The address of the counter serves as a handle: unique and non-null, and not dereferenced
        // by this test code.
        return reinterpret_cast<TFontHandle>(&made);
    }
    int made = 0;
};

// Counts what the library asks of the device and how fonts come back.
struct MeasuringDevice : THeadlessDevice {
    TGPoint MeasureText(const TMeasureFont& font, const TTextMapping& mapping,
                        std::u16string_view text) override {
        stocks.push_back(font.stock);
        fonts.push_back(font.font);
        mappings.push_back(mapping);
        return THeadlessDevice::MeasureText(font, mapping, text);
    }
    // Records the handle and does not pass it to the base device, because the port's handles here
    // are not real fonts.
    void DeleteFont(TFontHandle font) override { deleted.push_back(font); }
    std::vector<TMeasureFont::Stock> stocks;
    std::vector<TFontHandle> fonts;
    std::vector<TFontHandle> deleted;
    std::vector<TTextMapping> mappings;
};

} // namespace

TEST(TLabel, NewLabelsWaitToBeMeasured) {
    std::unique_ptr<TLabel> label(makelabel(10, 20, u"text", 0, nullptr));
    EXPECT_EQ(label->Origin(), TGPoint(10, 20));
    EXPECT_EQ(label->Corner(), TGPoint(10, 20));
    EXPECT_TRUE(label->IsModified());
    const TGPoint size(50, 12);
    // The pen's height is set before FixSize, so the checks below cover the pen's changed flag as
    // well as the label's own.
    label->GetTextPen()->SetHeight(12);
    label->FixSize(&size);
    EXPECT_EQ(label->Corner(), TGPoint(60, 32));
    EXPECT_FALSE(label->IsModified());
    EXPECT_FALSE(label->GetTextPen()->IsChanged());
    label->SetText(u"other");
    EXPECT_TRUE(label->IsModified());
    EXPECT_EQ(label->TextLength(), 5u);
    // Null text is kept as null, not turned into an empty string; its length is still 0.
    label->SetText(nullptr);
    EXPECT_EQ(label->TextLength(), 0u);
    EXPECT_EQ(label->GetText(), nullptr);
}

TEST(TLabel, NextLinePosition) {
    struct Case {
        int32_t height, dy;
    };
    // The advance agrees with the height plus a sixth of it in whole numbers: 12 + 2, 18 + 3, and
    // 5 + 0. It comes from the pen's height, so the label need not have been measured.
    const Case cases[] = {{12, 14}, {5, 5}, {0, 0}, {18, 21}};
    for (const Case& c : cases) {
        TLabel label(3, 100, u"x");
        label.GetTextPen()->SetHeight(c.height);
        TGPoint p;
        label.GetNextLinePos(&p);
        EXPECT_EQ(p, TGPoint(3, 100 + c.dy)) << c.height;
    }
}

TEST(TLabel, ScaleChangesTheTextHeight) {
    TLabel label(0, 0, u"x");
    label.GetTextPen()->SetHeight(12);
    // The factors are percentages for x and y; the text height follows the second one, 12 * 150 /
    // 100 = 18.
    label.Scale(100, 150);
    EXPECT_EQ(label.GetTextPen()->GetHeight(), 18);
}

TEST(TLabel, MultilineText) {
    TLabel label(5, 40, u"A\r\nB");
    label.GetTextPen()->SetHeight(12);
    TPicture lines;
    // Each line becomes a label of its own in the picture, placed one line advance below the last:
    // 40 + 12 + 2 = 54. The source label keeps its text.
    label.AsMultilineText(&lines);
    ASSERT_EQ(lines.Count(), 2);
    auto* first = static_cast<TLabel*>(lines.At(0));
    auto* second = static_cast<TLabel*>(lines.At(1));
    EXPECT_EQ(std::u16string(first->GetText()), u"A");
    EXPECT_EQ(std::u16string(second->GetText()), u"B");
    EXPECT_EQ(first->Origin(), TGPoint(5, 40));
    EXPECT_EQ(second->Origin(), TGPoint(5, 40 + 12 + 2));
    EXPECT_EQ(first->GetTextPen()->GetHeight(), 0); // the picture's text pen draws them
    EXPECT_EQ(lines.GetTextPen()->GetHeight(), 12);
    EXPECT_EQ(std::u16string(label.GetText()), u"A\r\nB");

    TLabel trailing(0, 0, u"A\r\n");
    TPicture more;
    trailing.AsMultilineText(&more);
    // A break at the very end still opens a line, so the result is "A" and an empty label.
    ASSERT_EQ(more.Count(), 2);
    EXPECT_EQ(std::u16string(static_cast<TLabel*>(more.At(1))->GetText()), u"");
}

TEST(TLabel, StreamFormAndRemeasuring) {
    TLabel label(1, 2, u"Hi");
    const TGPoint size(30, 10);
    label.FixSize(&size);
    const std::string data = pxgtest::bytesOf(label);
    // The 70 bytes are those of a plain graphic with a plain text pen. Then come the length in
    // characters and two bytes for each character, with no terminator.
    ASSERT_EQ(data.size(), 70u + 4 + 4);
    EXPECT_EQ(pxgtest::hex(data.substr(70)), "02 00 00 00 48 00 69 00");
    TLabel back;
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    back.read(is);
    EXPECT_EQ(std::u16string(back.GetText()), u"Hi");
    // The measured 30 x 10 does not survive reading: the corner falls back to the origin and the
    // label counts as modified, so the next Draw has it measured again.
    EXPECT_EQ(back.Corner(), back.Origin());
    EXPECT_TRUE(back.IsModified());

    RecordingPort port;
    back.Draw(&port);
    // FixText has to come before the drawing call. The port measures "Hi" as 12 x 12, which puts
    // the corner at (13, 14).
    EXPECT_EQ(port.calls, (std::vector<std::string>{"FixText", "DrawTxt Hi 1 2 13 14"}));
}

TEST(TLabel, UnmeasuredLabelsAreAlwaysHandedToThePort) {
    RecordingPort port;
    const TMathRect away(500, 500, 600, 600);
    port.SetUpdateRectangle(&away);
    TLabel label(0, 0, u"ab");
    label.Draw(&port);
    // One call to measure and one to draw, although the label lies outside the update rectangle:
    // until it is measured, there is no extent to test against it.
    EXPECT_EQ(port.calls.size(), 2u);
    port.clear();
    label.Draw(&port); // measured and outside the update rectangle
    EXPECT_TRUE(port.calls.empty());
    // FastDraw skips the test against the update rectangle, and the label, already measured, needs
    // only the drawing call.
    label.FastDraw(&port);
    EXPECT_EQ(port.calls.size(), 1u);
}

TEST(TLabel, CopyKeepsTheMeasurement) {
    TLabel label(4, 4, u"copy");
    const TGPoint size(24, 12);
    label.FixSize(&size);
    std::unique_ptr<TLabel> copy(label.Copy());
    EXPECT_EQ(copy->Corner(), TGPoint(28, 16));
    EXPECT_EQ(std::u16string(copy->GetText()), u"copy");
    // A new text pen can change the extent, so even setting null makes the measurement stale.
    label.SetTextPen(nullptr);
    EXPECT_TRUE(label.IsModified());
}

// The headless display measures half the character height per unit; a pen of height 10
// makes "abcd" 20 x 10 world units.
TEST(TLabel, CalcCornerMeasuresOnTheDisplay) {
    MeasuringDevice device;
    pxgtest::DeviceScope scope(&device);
    TGraphSpace space(&labelResolution, &labelSize, 1, 100);
    FontPort port;

    TLabel label(10, 10, u"abcd");
    // A font other than the default 1 makes CalcCorner ask the port for a font handle, which it
    // must then release through the device.
    label.GetTextPen()->SetFont(7);
    label.GetTextPen()->SetHeight(10);
    label.CalcCorner(&space, &port);
    EXPECT_EQ(label.Corner(), TGPoint(30, 20));
    EXPECT_FALSE(label.IsModified());
    ASSERT_EQ(device.fonts.size(), 1u);
    EXPECT_EQ(device.stocks[0], TMeasureFont::Stock::None);
    EXPECT_EQ(device.deleted, device.fonts); // the port's font is released
    EXPECT_EQ(device.mappings[0].windowExtent, TGPoint(818, 614));
    EXPECT_EQ(device.mappings[0].viewportExtent, TGPoint(1024, 768));
    EXPECT_EQ(device.mappings[0].viewportOrigin, TGPoint(0, 0));

    // The counts of made and deleted fonts stay at 1, as the port is not asked for a stock font.
    // Widths are rounded per character: 8 * 818 / 1024 is 6.4, taken as 6, so two characters are
    // 12 wide and not 13.
    TLabel system(0, 0, u"ab");
    system.CalcCorner(&space, &port); // font 1: the stock system font, nothing to release
    EXPECT_EQ(device.stocks.back(), TMeasureFont::Stock::System);
    EXPECT_EQ(port.made, 1);
    EXPECT_EQ(device.deleted.size(), 1u);
    // 16 by 8 pixels a character: 8 x 818 / 1024 and 16 x 614 / 768 world units.
    EXPECT_EQ(system.Corner(), TGPoint(2 * 6, 13));

    // Without text, CalcCorner does not call the device, and the corner stays on the origin.
    TLabel empty(5, 5, nullptr);
    empty.CalcCorner(&space, &port);
    EXPECT_EQ(device.stocks.size(), 2u); // nothing to measure
    EXPECT_EQ(empty.Corner(), TGPoint(5, 5));
}

TEST(TAligned, EdgesByAlignment) {
    // The x given to the label is an anchor, not its left edge. Centred, half of 41 in whole
    // numbers is 20, so the edges are 80 and 120.
    TAligned centred(100, 50, u"x", 0, taCenter);
    const TGPoint size(41, 12);
    centred.FixSize(&size);
    EXPECT_EQ(centred.measuredWidth(), 41);
    EXPECT_EQ(centred.Left(), 80);
    EXPECT_EQ(centred.Right(), 120);
    // The bounds rectangle is the left edge plus the full width, 80 + 41 = 121, one more than
    // Right() for an odd width.
    TMathRect b;
    centred.GetBoundsRect(&b);
    EXPECT_EQ(rectText(b), "80 50 121 62");

    TAligned right(100, 50, u"x", 0, taRight);
    right.FixSize(&size);
    EXPECT_EQ(right.Left(), 59);
    EXPECT_EQ(right.Right(), 100);

    TAligned left(100, 50, u"x", 0, taLeft);
    left.FixSize(&size);
    EXPECT_EQ(left.Left(), 100);
    EXPECT_EQ(left.Right(), 141);
}

TEST(TAligned, NegativeSizesAreIgnored) {
    TAligned label(0, 0, u"x", 0, taCenter);
    // A rejected size must leave everything alone, including this field and the modified flag; an
    // accepted size resets the field to 0.
    label.second = 3;
    const TGPoint bad(-1, 10);
    label.FixSize(&bad);
    EXPECT_TRUE(label.IsModified());
    EXPECT_EQ(label.second, 3);
    const TGPoint good(10, 10);
    label.FixSize(&good);
    EXPECT_EQ(label.second, 0);
}

TEST(TAligned, StreamRegionAndDrawing) {
    std::unique_ptr<TAligned> label(makealigned(100, 50, u"ab", 0, taCenter, nullptr));
    label->third = 9;
    const std::string data = pxgtest::bytesOf(*label);
    // Three 32-bit numbers follow the label's own 78 bytes: the alignment, 6 for taCenter, then
    // second and third.
    EXPECT_EQ(data.size(), 70u + 4 + 4 + 12);
    EXPECT_EQ(pxgtest::hex(data.substr(78)), "06 00 00 00 00 00 00 00 09 00 00 00");
    TAligned back(0, 0, nullptr, 0, taLeft);
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    back.read(is);
    EXPECT_EQ(back.alignment, taCenter);
    EXPECT_EQ(back.third, 9);

    RecordingPort port;
    // Draw measures the label first, to 12 units for two characters, and the region and the copy
    // below depend on that measurement: 100 - 6 = 94 and 100 + 6 = 106.
    label->Draw(&port);
    EXPECT_EQ(port.calls.back(), "DrawAligned ab 94 50 106 62"); // centred on 100
    TGRegion region(1);
    label->GetBoundsRegion(&region);
    ASSERT_EQ(region.Count(), 1);
    EXPECT_EQ(rectText(*region.At(0)), "94 50 106 62");
    std::unique_ptr<TAligned> copy(label->Copy());
    EXPECT_EQ(copy->alignment, taCenter);
    EXPECT_EQ(copy->Left(), 94);
}

// With y growing upwards and the mapping scrolled, the context's viewport is flipped and moved.
TEST(TLabel, CalcCornerHandsTheSpacesMapping) {
    MeasuringDevice device;
    pxgtest::DeviceScope scope(&device);
    TGraphSpace space(&labelResolution, &labelSize, 0, 1);
    const TMathRect world(0, 1000, 1000, 0), mapping(100, 100, 900, 700);
    space.SetWorldRect(&world);
    space.SetMappingRect(&mapping);
    space.SetZoomLevel(100, 100);
    space.SetDisplayRect(TMathRect(0, 0, 400, 300));
    TLabel label(0, 0, u"ab");
    // No port is needed, because the default pen uses the stock font.
    label.CalcCorner(&space, nullptr);
    ASSERT_EQ(device.mappings.size(), 1u);
    EXPECT_EQ(device.mappings[0].windowExtent, TGPoint(800, 600));
    EXPECT_EQ(device.mappings[0].viewportExtent, TGPoint(400, -300));
    // The window is the mapping's 800 x 600 shown on 400 x 300 with y negated. The offset of 100
    // units is scaled the same way: -100 * 400 / 800 = -50 and -100 * -300 / 600 = 50.
    EXPECT_EQ(device.mappings[0].viewportOrigin, TGPoint(-50, 50));
}
