/*
 * Checks that a plain number answers its single value whatever index it is asked for, and how it
 * is stored.
 */
#include "model/core/number.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/tests/modeltest.h"

TEST(Number, PlainNumberAnswersOneValue) {
    std::unique_ptr<number> n(makenumber(2.0));
    EXPECT_EQ(n->isA(), 319);
    EXPECT_EQ(n->v(0), 2.0);
    EXPECT_EQ(n->v(5), 2.0);
    EXPECT_EQ(n->cv(), 2.0);
    n->set(3.0, 4);
    EXPECT_EQ(n->cv(), 3.0);
    // Multiplies, then adds: 3 * 2 + 1 = 7.
    n->xform(2.0, 1.0);
    EXPECT_EQ(n->value, 7.0);
    // A plain number ignores setnum, and addg leaves the caption alone.
    n->setnum(1, 136);
    std::u16string caption = u"x";
    n->addg(caption);
    EXPECT_EQ(caption, u"x");
    EXPECT_EQ(n->value, 7.0);
    EXPECT_FALSE(n->isgrp());
    EXPECT_EQ(n->mean(), 7.0);
    EXPECT_EQ(n->gmean(), 7.0);
    EXPECT_EQ(n->minval(), 7.0);
    EXPECT_EQ(n->maxval(), 7.0);
    EXPECT_EQ(n->stddev(), 0.0);
    std::unique_ptr<number> d(n->dup());
    EXPECT_EQ(d->value, 7.0);
    EXPECT_NE(d.get(), n.get());
}

TEST(Number, Record) {
    testanalysis a;
    number n(0.5);
    bytes b = a.written([&](iostr&) { n.write(&a); });
    EXPECT_EQ(b, bytes(rec().u16(319).f64(0.5)));
    number back;
    // Fed without the class ID that write puts first: read expects it to be consumed already.
    a.feed(rec().f64(-1.25));
    back.read(&a);
    EXPECT_EQ(back.value, -1.25);
}
