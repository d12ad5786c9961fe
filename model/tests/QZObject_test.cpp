/*
 * Pins down the numeric class ids that objects report through isA and shows that isEqual compares
 * identity: an object equals itself but not another freshly built one of its class.
 */
#include "model/core/QZObject.h"

#include <gtest/gtest.h>

#include "model/core/classids.h"
#include "model/core/number.h"
#include "model/core/typenum.h"

TEST(ObjectBase, IdsAndIdentity) {
    Obj o1, o2;
    EXPECT_EQ(o1.isA(), 0);
    EXPECT_TRUE(o1.isEqual(o1));
    EXPECT_FALSE(o1.isEqual(o2));

    QZObject q1, q2;
    EXPECT_EQ(q1.isA(), 289);
    EXPECT_TRUE(q1.isEqual(q1));
    EXPECT_FALSE(q1.isEqual(q2));
    EXPECT_EQ(q1.fixupgrp(), &q1);
    EXPECT_EQ(q1.fixupgrp(true), &q1);
    EXPECT_FALSE(q1.isalevel());

    // Vector elements are plain objects with ids of their own.
    EXPECT_EQ(intobj(1).isA(), 394);
    EXPECT_EQ(doubleobj(1).isA(), 391);
    EXPECT_EQ(longobj(1).isA(), 399);
}

TEST(ObjectBase, TypenumAndCellref) {
    typenum t;
    EXPECT_EQ(t.type, cid::goal);
    EXPECT_EQ(t.index, 0);
    EXPECT_EQ(t.isA(), 288);
    EXPECT_STREQ(t.nameOf(), "typenum");
    // Non-default values are used because a copy that ignored its source could otherwise pass; the
    // 258 also pins cid::measure.
    typenum m(cid::measure, 4);
    typenum copy(m);
    EXPECT_EQ(copy.type, 258);
    EXPECT_EQ(copy.index, 4);

    cellref c(2, 3);
    EXPECT_EQ(c.row, 2);
    EXPECT_EQ(c.column, 3);
    EXPECT_EQ(c.isA(), 289); // answers QZObject's id
}
