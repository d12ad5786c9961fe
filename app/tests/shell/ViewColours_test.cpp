/*
 * Checks the table that holds a set of named colours for each kind of view. Entries sit at index
 * viewid - 100, so 204 of them cover ids 100 to 303. Background and text come first in each entry,
 * and some kinds add items after them. Colours are looked up by item name, and SetDefaults brings
 * the whole table back to its starting state.
 */
#include "app/shell/ViewColours.h"

#include <gtest/gtest.h>

TEST(ViewColours, EveryEntryStartsWithBackgroundAndText) {
    ViewColourTable table;
    ASSERT_EQ(table.size(), 204);
    for (int i = 0; i < table.size(); ++i) {
        const ViewColours* e = table.vp(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->viewid, 100 + i);
        EXPECT_FALSE(e->modified);
        ASSERT_GE(e->itemnames.size(), 2u);
        EXPECT_EQ(e->itemnames[0], u"Background");
        EXPECT_EQ(e->itemnames[1], u"Text");
        EXPECT_EQ(e->colors[0], RGB(239, 255, 241));
        EXPECT_EQ(e->colors[1], RGB(117, 0, 0));
    }
    // One step past either end gives null: the last index is 203, which is id 303, so index 204
    // and id 304 are both outside.
    EXPECT_EQ(table.vp(-1), nullptr);
    EXPECT_EQ(table.vp(204), nullptr);
    EXPECT_EQ(table.ForView(99), nullptr);
    EXPECT_EQ(table.ForView(304), nullptr);
}

TEST(ViewColours, KindsWithItemsOfTheirOwn) {
    ViewColourTable table;
    struct Case {
        int viewid;
        std::size_t items;
    };
    // The ten kinds with items of their own; the others keep the two common ones.
    for (Case c : std::vector<Case>{{105, 5},
                                    {117, 17},
                                    {114, 21},
                                    {116, 18},
                                    {151, 8},
                                    {152, 5},
                                    {106, 12},
                                    {150, 18},
                                    {122, 6},
                                    {123, 4},
                                    {100, 2},
                                    {103, 2},
                                    {303, 2},
                                    {108, 2}})
        EXPECT_EQ(table.ForView(c.viewid)->itemnames.size(), c.items) << c.viewid;
}

TEST(ViewColours, LookUpByItemName) {
    ViewColourTable table;
    struct Case {
        int viewid;
        const char16_t* item;
        COLORREF color;
    };
    // Black is 0, so an expected 0 cannot tell a black item from a missing one. The lookup is
    // case-sensitive: view 105 lists "Bars", yet "bars" gives black.
    const std::vector<Case> cases = {
        {105, u"Failed cutoff bars", RGB(255, 164, 164)},
        {117, u"Status = indeterminate", RGB(128, 128, 128)},
        {117, u"Shadows", RGB(108, 0, 0)},
        {114, u"Stack 16", RGB(250, 250, 250)},
        {114, u"Range lines", RGB(0, 0, 0)},
        // "Line 8" is listed twice; the first wins.
        {116, u"Line 8", RGB(227, 227, 227)},
        {116, u"Line 9", RGB(250, 100, 100)},
        {116, u"Line 15", RGB(250, 250, 250)},
        {116, u"Line 16", 0},
        {151, u"Total bar", RGB(0, 30, 0)},
        {152, u"Worst alt text", RGB(213, 0, 0)},
        {106, u"Label 8", RGB(167, 167, 167)},
        {106, u"Floating text", RGB(0, 100, 0)},
        {150, u"Bar 9", RGB(100, 100, 100)},
        {122, u"Measure Bars", RGB(0, 0, 255)},
        {123, u"Alternative Bars", RGB(255, 255, 0)},
        // Not listed: black.
        {103, u"Bars", 0},
        {105, u"bars", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.ForView(c.viewid)->getColor(c.item), c.color) << c.viewid;
}

TEST(ViewColours, DefaultsUndoChanges) {
    ViewColourTable table;
    ViewColours* e = table.ForView(105);
    e->colors[2] = RGB(1, 2, 3);
    e->modified = true;
    e->add(u"Extra", RGB(4, 5, 6));
    table.SetDefaults();
    // Looked up again so that the checks do not depend on the old pointer surviving SetDefaults.
    e = table.ForView(105);
    EXPECT_EQ(e->getColor(u"Bars"), RGB(0, 128, 0));
    // The added item is gone and not just recoloured, since an unlisted name reads as 0.
    EXPECT_EQ(e->getColor(u"Extra"), 0u);
    EXPECT_FALSE(e->modified);
}

TEST(ViewColours, AnEntryHoldsAtMostAHundredColours) {
    ViewColours e;
    // Equal names are not merged, so each call takes a place until 100 are used; the last 20 calls
    // are ignored.
    for (int i = 0; i < 120; ++i)
        e.add(u"Item", static_cast<COLORREF>(i));
    EXPECT_EQ(e.itemnames.size(), 100u);
}
