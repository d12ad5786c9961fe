/*
 * Checks the colour classes by their components, by the 32-bit value they give to the device and
 * by their stream form. TGColor holds red, green and blue, and its cyan, magenta and yellow are
 * the same components seen as 255 minus the value. TIndexColor and TSystemColor answer the same
 * calls but ignore or fix what does not apply to them.
 */
#include "graphics/TGColor.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;
using pxgtest::hex;

TEST(TGColor, PrimariesAndPhysicalValue) {
    struct Case {
        TPrimaryColor primary;
        int32_t r, g, b;
        uint32_t physical;
    };
    // The physical value has red in the lowest byte, then green, then blue, so pure red is
    // 0x0000FF and pure blue 0xFF0000.
    const Case cases[] = {
        {pcBlack, 0, 0, 0, 0x000000},       {pcWhite, 255, 255, 255, 0xFFFFFF},
        {pcRed, 255, 0, 0, 0x0000FF},       {pcGreen, 0, 255, 0, 0x00FF00},
        {pcBlue, 0, 0, 255, 0xFF0000},      {pcCyan, 0, 255, 255, 0xFFFF00},
        {pcMagenta, 255, 0, 255, 0xFF00FF}, {pcYellow, 255, 255, 0, 0x00FFFF},
    };
    for (const Case& c : cases) {
        const TGColor colour(c.primary);
        EXPECT_EQ(colour.Red(), c.r) << c.primary;
        EXPECT_EQ(colour.Green(), c.g) << c.primary;
        EXPECT_EQ(colour.Blue(), c.b) << c.primary;
        EXPECT_EQ(colour.Physical(), c.physical) << c.primary;
    }
}

TEST(TGColor, ComplementsAndSetters) {
    TGColor c(pcBlack);
    c.SetCMY(0, 255, 255);
    EXPECT_EQ(c.Red(), 255);
    EXPECT_EQ(c.Green(), 0);
    EXPECT_EQ(c.Blue(), 0);
    EXPECT_EQ(c.Cyan(), 0);
    EXPECT_EQ(c.Magenta(), 255);
    EXPECT_EQ(c.Yellow(), 255);

    TGColor d(10, 20, 30);
    d.SetPrimary(pcYellow);
    EXPECT_EQ(d.Physical(), 0x00FFFFu);
    d.SetYellow(55);
    // Yellow is the complement of blue: 255 - 55 = 200.
    EXPECT_EQ(d.Blue(), 200);
    d.SetFlags(1);
    // The flags go into the top byte above blue 0xC8, green 0xFF and red 0xFF.
    EXPECT_EQ(d.Physical(), 0x01C8FFFFu);
}

TEST(TGColor, StreamFormPutsBlueBeforeGreen) {
    const TGColor c(10, 20, 30);
    const std::string data = pxgtest::bytesOf(c);
    // Red, blue and green follow as 32-bit values, low byte first, and one more byte ends the
    // form: 13 bytes.
    EXPECT_EQ(hex(data), "0A 00 00 00 1E 00 00 00 14 00 00 00 00");
    pxgbuf buffer(data);
    pxgiostr is(&buffer);
    // Starting from white shows up any component that the read leaves out.
    TGColor back(pcWhite);
    back.read(is);
    EXPECT_EQ(back.Physical(), c.Physical());
}

TEST(TGColor, CopyTakesComponentsAndFlags) {
    TGColor c(1, 2, 3);
    c.SetFlags(1);
    std::unique_ptr<TGColor> copy(c.Copy());
    EXPECT_EQ(copy->Physical(), c.Physical());
    EXPECT_EQ(copy->Flags(), 1);
}

TEST(TIndexColor, PhysicalValueAndStream) {
    const TIndexColor c(5);
    // The added 16777216 is 0x01000000, which marks the low bits as an index and not as a colour.
    EXPECT_EQ(c.Physical(), 16777216u + 5u);
    EXPECT_EQ(c.Index(), 5);
    EXPECT_EQ(hex(pxgtest::bytesOf(c)), "05 00");
    pxgbuf buffer(pxgtest::bytes({9, 1}));
    pxgiostr is(&buffer);
    TIndexColor back;
    back.read(is);
    // The stream holds 16 bits with the low byte first, so 9, 1 reads as 0x0109.
    EXPECT_EQ(back.Index(), 0x0109);
}

TEST(TSystemColor, AllSymbolsAreBlack) {
    const TSystemColor c(8);
    EXPECT_EQ(c.Physical(), 0u);
    EXPECT_EQ(c.Red(), 0);
    EXPECT_EQ(c.Cyan(), 255);
    // Nothing is written, so the symbol does not survive streaming, although a copy keeps it.
    EXPECT_EQ(pxgtest::bytesOf(c), "");
    EXPECT_EQ(TSystemColor::Indices[18], 18);
    std::unique_ptr<TSystemColor> copy(c.Copy());
    EXPECT_EQ(copy->Symbol(), 8);
}

TEST(TMavColor, SettersThatDoNotFitChangeNothing) {
    TGColor c(1, 2, 3);
    c.SetIndex(7);
    c.SetColorSymbol(4);
    EXPECT_EQ(c.Physical(), TGColor(1, 2, 3).Physical());
    TIndexColor i(3);
    i.SetRGB(9, 9, 9);
    EXPECT_EQ(i.Index(), 3);
}
