/*
 * Checks containers whose rows are number vectors, addressed by row and then position, with the
 * value as the first argument when storing. The tests edit rows in memory, then compare the bytes
 * written with a record spelled out by hand, and two of them read those bytes into a second
 * object. The integer array differs in that it writes nothing at all.
 */
#include "model/core/doublearray.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/qzint.h"
#include "model/core/qzvect.h"
#include "model/tests/modeltest.h"

TEST(Doublearray, RowsAndRecord) {
    testanalysis a;
    std::unique_ptr<doublearray> m(makedoublearray());
    EXPECT_EQ(m->isA(), 309);
    m->insert(new qzvect(), 0);
    m->insert(new qzvect(), 1);
    m->add(1.0, 0);
    m->add(3.0, 0);
    m->insert(2.0, 0, 1);
    m->set(9.0, 0, 2);
    m->add(5.0, 1);
    m->add(7.0, 4); // no such row
    EXPECT_EQ(m->d(0, 1), 2.0);
    EXPECT_EQ(m->d(0, 2), 9.0);
    // Row 0 went from 1, 3 to 1, 2, 3 and then 1, 2, 9; removing its first value leaves 2, 9, as
    // in the record below.
    m->del(0, 0);
    EXPECT_EQ(m->d(0, 0), 2.0);
    EXPECT_EQ(m->qzv(2), nullptr);
    Obj plain;
    EXPECT_FALSE(m->classok(&plain));

    bytes b = a.written([&](iostr&) { m->write(&a); });
    bytes expected = rec()
                         .u16(309)
                         .i32(2)
                         .u16(270)
                         .i32(2)
                         .u16(269)
                         .f64(2.0)
                         .u16(269)
                         .f64(9.0)
                         .u16(270)
                         .i32(1)
                         .u16(269)
                         .f64(5.0);
    EXPECT_EQ(b, expected);
    doublearray back;
    // The first two bytes are the class id, which read does not expect.
    a.feed(bytes(b.begin() + 2, b.end()));
    back.read(&a);
    EXPECT_TRUE(a.atend());
    EXPECT_EQ(back.d(0, 1), 9.0);
    EXPECT_EQ(back.d(1, 0), 5.0);
}

TEST(Intarray, RowsAreNeverStored) {
    testanalysis a;
    intarray m;
    EXPECT_EQ(m.isA(), 313);
    m.Add(new qzint());
    m.add(4, 0);
    m.add(6, 0);
    m.insert(5, 0, 1);
    m.set(8, 0, 2);
    EXPECT_EQ(m.i(0, 1), 5);
    EXPECT_EQ(m.i(0, 2), 8);
    m.del(0, 0);
    EXPECT_EQ(m.i(0, 0), 5);
    EXPECT_EQ(m.qzi(1), nullptr);
    // Not even a class id or a row count is written.
    EXPECT_TRUE(a.written([&](iostr&) { m.write(&a); }).empty());
}

TEST(Intmatrix, RecordAndCopy) {
    testanalysis a;
    intmatrix m;
    EXPECT_EQ(m.isA(), 425);
    auto* r = new qzint();
    r->add(3);
    m.Add(r);
    bytes b = a.written([&](iostr&) { m.write(&a); });
    // The record opens with 270, not the 425 that isA gives, and the row inside carries 270 too.
    EXPECT_EQ(b, bytes(rec().u16(270).i32(1).u16(270).i32(1).u16(268).i32(3)));
    intmatrix back;
    a.feed(bytes(b.begin() + 2, b.end()));
    back.read(&a);
    EXPECT_EQ(back.qzi(0)->i(0), 3);
    std::unique_ptr<intmatrix> copy(back.dup());
    // The copy has rows of its own, not pointers to the source's.
    EXPECT_NE(copy->qzi(0), back.qzi(0));
    EXPECT_EQ(copy->qzi(0)->i(0), 3);
}
