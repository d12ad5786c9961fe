/*
 * Checks the list of doubles, qzvect, and its sorted form, qzsort: statistics, edits, element
 * checks and records. The values helper copies a list into a vector so that contents and order are
 * compared at once.
 */
#include "model/core/qzvect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/core/number.h"
#include "model/tests/modeltest.h"

namespace {
std::vector<double> values(const qzvect& q) {
    std::vector<double> v;
    for (int i = 0; i < q.GetItemsInContainer(); ++i)
        v.push_back(q.d(i));
    return v;
}
} // namespace

TEST(Qzvect, Statistics) {
    qzvect q;
    // An empty list has no mean and answers -1e99, while its deviation is 0, as it is for a single
    // value.
    EXPECT_EQ(q.mean(), -1e99);
    EXPECT_EQ(q.stddev(), 0.0);
    q.add(4.0);
    EXPECT_EQ(q.mean(), 4.0);
    EXPECT_EQ(q.stddev(), 0.0);
    qzvect two;
    two.add(1.0);
    two.add(3.0);
    EXPECT_EQ(two.mean(), 2.0);
    // The divisor is the count less one: deviations of 1 and 1 give 2 over 1.
    EXPECT_NEAR(two.stddev(), std::sqrt(2.0), 1e-15);
    qzvect four; // 2, 4, 4, 6: mean 4, squares 8 over 3
    for (double v : {2.0, 4.0, 4.0, 6.0})
        four.add(v);
    EXPECT_NEAR(four.stddev(), std::sqrt(8.0 / 3.0), 1e-15);
}

TEST(Qzvect, Edits) {
    std::unique_ptr<qzvect> q(makeqzvect());
    EXPECT_EQ(q->isA(), 311);
    q->add(1.0);
    q->add(3.0);
    q->insert(2.0, 1);
    EXPECT_EQ(values(*q), (std::vector<double>{1.0, 2.0, 3.0}));
    q->set(5.0, 0);
    q->set(6.0, 3); // beyond the count: nothing
    EXPECT_EQ(values(*q), (std::vector<double>{5.0, 2.0, 3.0}));
    EXPECT_EQ(q->validx(3.0), 2);
    EXPECT_EQ(q->validx(4.0), -1);
    EXPECT_EQ(q->dobj(3), nullptr);
    Obj other;
    intobj i(1);
    EXPECT_FALSE(q->classok(&other));
    // Even an intobj is refused, unlike in qzint, which accepts any object.
    EXPECT_FALSE(q->classok(&i));
    std::unique_ptr<qzvect> d(q->dup());
    EXPECT_EQ(values(*d), values(*q));
}

TEST(Qzvect, SortedInsertion) {
    qzsort s;
    for (double v : {2.0, 1.0, 2.0, 3.0})
        EXPECT_TRUE(s.add(v));
    EXPECT_EQ(values(s), (std::vector<double>{1.0, 2.0, 2.0, 3.0}));
    // The later of two equal values goes after the earlier one.
    doubleobj* first2 = s.dobj(1);
    s.add(2.0);
    // Values can't tell equal elements apart, so the pointer shows that the new 2.0 went behind.
    EXPECT_EQ(s.dobj(1), first2);
    EXPECT_EQ(s.isA(), 311);
}

TEST(Qzvect, Record) {
    testanalysis a;
    qzvect q;
    q.add(0.5);
    bytes b = a.written([&](iostr&) { q.write(&a); });
    EXPECT_EQ(b, bytes(rec().u16(270).i32(1).u16(269).f64(0.5)));
    qzsort back;
    back.add(1.0);
    a.feed(rec().i32(2).u16(269).f64(3.0).u16(269).f64(0.25));
    back.read(&a);
    // Reading sorts too: 3 and 0.25 end up on either side of the 1 already there.
    EXPECT_EQ(values(back), (std::vector<double>{0.25, 1.0, 3.0}));
}
