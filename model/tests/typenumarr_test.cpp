/*
 * Feeds hand-built records to an array of type and index pairs and checks what it collects and
 * looks up, then checks that the cell array accepts only cells.
 */
#include "model/core/typenumarr.h"

#include <gtest/gtest.h>

#include "model/core/classids.h"
#include "model/tests/modeltest.h"

TEST(Typenumarr, SavmemCollectsReferences) {
    testanalysis an;
    typenumarr arr;
    arr.SetOwnsElements(true);
    an.feed(rec().u16(cid::goal).i32(3).u16(cid::measure).i32(1));
    // Each call takes one pair off the fed record, so two calls are needed here.
    arr.savmem(&an);
    arr.savmem(&an);
    ASSERT_EQ(arr.GetItemsInContainer(), 2);
    EXPECT_EQ(arr.tn(0)->type, cid::goal);
    EXPECT_EQ(arr.tn(0)->index, 3);
    EXPECT_EQ(arr.getobj(1)->type, cid::measure);
    EXPECT_EQ(arr.getobj(2), nullptr);
    EXPECT_EQ(arr.getcurtn(), arr.tn(0));
    Obj plain;
    EXPECT_FALSE(arr.classok(&plain));

    an.filetype = 25; // the index is a 2-byte int there
    an.feed(rec().u16(cid::goal).i16(-1));
    arr.savmem(&an);
    EXPECT_EQ(arr.tn(2)->index, -1);
    EXPECT_TRUE(an.atend());
}

TEST(Cellrefarr, HoldsCells) {
    cellrefarr arr;
    EXPECT_FALSE(arr.GetOwnsElements());
    cellref c(1, 2);
    typenum t;
    arr.forceadd(&t);
    arr.forceadd(&c);
    // The plain typenum offered first was dropped, so the cell sits at index 0.
    ASSERT_EQ(arr.GetItemsInContainer(), 1);
    EXPECT_EQ(arr.cr(0)->column, 2);
    EXPECT_EQ(arr.cr(1), nullptr);
}
