/*
 * Checks TGPalette as a growing list of colours and as the block of bytes built from it for the
 * device. Physical builds that block and clears the changed mark, and a change to a colour's flag
 * must lead to a new block.
 */
#include "graphics/TGPalette.h"

#include "RecordingPort.h"

#include <gtest/gtest.h>

using namespace pxg;

TEST(TGPalette, PhysicalisesToALogPalette) {
    TGPalette palette(10, 10);
    palette.Add(new TGColor(pcBlack));
    palette.Add(new TGColor(pcWhite));
    const uint8_t* block = palette.Physical();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(palette.physicalSize(), 16);
    const std::string head(reinterpret_cast<const char*>(block), 12);
    // Version 0x0300 and a count of 2, low bytes first, then 4 bytes for each entry: red, green,
    // blue and flags.
    EXPECT_EQ(pxgtest::hex(head), "00 03 02 00 00 00 00 00 FF FF FF 00");
    EXPECT_FALSE(palette.changed());
}

TEST(TGPalette, AnimateFlagReachesColourAndEntry) {
    TGPalette palette(10, 10);
    palette.Add(new TGColor(pcWhite));
    // Building the block first means that the flag set next must reach an existing block.
    palette.Physical();
    palette.SetAnimateFlag(0, true);
    EXPECT_EQ(palette.colorAt(0)->Flags(), 1);
    EXPECT_EQ(palette.colorAt(0)->Physical(), 0x01FFFFFFu);
    const uint8_t* block = palette.Physical();
    // Four bytes of version and count, then the flags as the fourth byte of entry 0.
    EXPECT_EQ(block[4 + 3], 1);
    palette.SetAnimateFlag(0, false);
    EXPECT_EQ(palette.colorAt(0)->Flags(), 0);
    // Out of range: nothing changes, and nothing is marked for rebuilding.
    const std::string before(reinterpret_cast<const char*>(palette.Physical()), 8);
    for (int index : {5, 1, -1})
        palette.SetAnimateFlag(index, true);
    // Has to be asked before the next call of Physical, which would clear the mark.
    EXPECT_FALSE(palette.changed());
    ASSERT_EQ(palette.getCount(), 1);
    EXPECT_EQ(palette.colorAt(0)->Flags(), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(palette.Physical()), 8), before);
}

TEST(TGPalette, GrowsByTenAndCopiesDeeply) {
    TGPalette palette(10, 10);
    for (int i = 0; i < 11; ++i)
        palette.Add(new TGColor(i, i, i));
    // The eleventh colour exceeds the limit of 10, which then grows by 10.
    EXPECT_EQ(palette.getLimit(), 20);
    std::unique_ptr<TGPalette> copy(palette.Copy());
    ASSERT_EQ(copy->getCount(), 11);
    EXPECT_NE(copy->colorAt(3), palette.colorAt(3));
    EXPECT_EQ(copy->colorAt(3)->Red(), 3);
    EXPECT_EQ(copy->physicalSize(), 8 + 4 * 11);
}

TEST(TGPalette, RemoveAllLeavesTheColoursToTheCaller) {
    TGPalette palette(10, 10);
    auto* kept = new TGColor(pcRed);
    palette.Add(kept);
    // The list is emptied without deleting its colours, so the test must delete this one.
    palette.removeAll();
    EXPECT_EQ(palette.getCount(), 0);
    EXPECT_EQ(kept->Red(), 255);
    delete kept;
}
