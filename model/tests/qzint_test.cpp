/*
 * Checks the integer list qzint and its relative longarr through add, insert, set, lookup, copying
 * and records. The record tests write through a testanalysis and compare the exact bytes, then
 * feed bytes back and read them into another list. Its filetype decides the width of the count
 * and, for qzint, of the values.
 */
#include "model/core/qzint.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/number.h"
#include "model/tests/modeltest.h"

TEST(Qzint, Values) {
    std::unique_ptr<qzint> q(makeqzint());
    EXPECT_EQ(q->isA(), 310);
    EXPECT_TRUE(q->GetOwnsElements());
    q->add(5);
    q->add(7);
    q->add(5);
    // Inserting in front shifts the rest, so the list is now 1, 5, 7, 5.
    q->insert(1, 0);
    EXPECT_EQ(q->i(0), 1);
    EXPECT_EQ(q->i(1), 5);
    EXPECT_EQ(q->findnum(5), 1); // the first of equal values
    EXPECT_EQ(q->findnum(9), -1);
    q->set(9, 3);
    EXPECT_EQ(q->findnum(9), 3);
    EXPECT_EQ(q->io(4), nullptr);
    EXPECT_EQ(q->io(-1), nullptr);
    q->set(4, 10); // out of range: nothing
    std::unique_ptr<qzint> d(q->dup());
    ASSERT_EQ(d->GetItemsInContainer(), 4);
    EXPECT_EQ(d->i(3), 9);
    qzint c;
    c.add(42);
    // copy replaces what c held: the 42 is gone and q's four values remain.
    c.copy(*q);
    ASSERT_EQ(c.GetItemsInContainer(), 4);
    EXPECT_EQ(c.i(0), 1);
    EXPECT_EQ(c.i(3), 9);
    c.copy(c);
    EXPECT_EQ(c.GetItemsInContainer(), 4);
    // Any object is accepted as an element, but only intobjs are values.
    Obj other;
    EXPECT_TRUE(q->classok(&other));
}

TEST(Qzint, Record) {
    testanalysis a;
    qzint q;
    q.add(5);
    q.add(7);
    bytes b = a.written([&](iostr&) { q.write(&a); });
    EXPECT_EQ(b, bytes(rec().u16(270).i32(2).u16(268).i32(5).u16(268).i32(7)));

    // read appends after the leading id.
    qzint back;
    back.add(1);
    // Skipping two bytes drops the leading 270, because read starts at the count. The 1 already in
    // the list stays in front.
    a.feed(bytes(b.begin() + 2, b.end()));
    back.read(&a);
    ASSERT_EQ(back.GetItemsInContainer(), 3);
    EXPECT_EQ(back.i(1), 5);
    EXPECT_EQ(back.i(2), 7);

    // Type 25: count and values are 2 bytes.
    a.filetype = 25;
    qzint old;
    a.feed(rec().i16(1).u16(268).i16(-3));
    old.read(&a);
    EXPECT_EQ(old.i(0), -3);
}

TEST(Longarr, ValuesAreFourBytesInEveryFileType) {
    testanalysis a;
    longarr l;
    EXPECT_EQ(l.isA(), 400);
    l.add(70000);
    l.insert(-1, 0);
    l.set(3, 0);
    EXPECT_EQ(l.l(0), 3);
    EXPECT_EQ(l.lo(2), nullptr);
    bytes b = a.written([&](iostr&) { l.write(&a); });
    // A longarr shares the array id 270 but tags its elements 401 instead of 268.
    EXPECT_EQ(b, bytes(rec().u16(270).i32(2).u16(401).i32(3).u16(401).i32(70000)));

    a.filetype = 25;
    longarr old;
    a.feed(rec().i16(1).u16(401).i32(70000)); // the count is 2 bytes, the value 4
    old.read(&a);
    EXPECT_TRUE(a.atend());
    EXPECT_EQ(old.l(0), 70000);
    std::unique_ptr<longarr> d(old.dup());
    EXPECT_EQ(d->l(0), 70000);
}
