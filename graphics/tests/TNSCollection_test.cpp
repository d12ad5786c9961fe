/*
 * Checks how a pointer collection grows, indexes, refuses and releases. Apart from the last test,
 * the tests store made-up addresses in a subclass whose release hook does nothing, so pointers can
 * be compared by value without being read. The last test uses the base class with real
 * allocations, because there the release itself is under test.
 */
#include "graphics/TNSCollection.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace pxg;

namespace {

// The result is never dereferenced. Numbers start at 1, since 0 would give a null pointer.
void* item(std::size_t n) {
    return reinterpret_cast<void*>(0x100 * n);
}

// Holds pointers it does not own.
struct Borrowing : TNSCollection {
    using TNSCollection::TNSCollection;
    // Must happen here: once the base destructor runs, the freeItem override is no longer
    // reachable, and the base release would get made-up addresses.
    ~Borrowing() override { setShouldDelete(false); }
    void freeItem(void*) override {}
};

} // namespace

TEST(TNSCollection, LimitsAreClamped) {
    Borrowing c(0, 10);
    c.setLimit(20000);
    EXPECT_EQ(c.getLimit(), TNSCollection::maxLimit);
    c.setLimit(0);
    EXPECT_EQ(c.getLimit(), 0);
    c.insert(item(1));
    c.setLimit(0);
    EXPECT_EQ(c.getLimit(), 1); // never below the count
}

TEST(TNSCollection, GrowsByItsDelta) {
    Borrowing c(10, 10);
    for (std::size_t i = 1; i <= 10; ++i)
        c.insert(item(i));
    EXPECT_EQ(c.getLimit(), 10);
    // insert returns the new index: the eleventh item lands at 10, and the limit grows by the
    // delta, 10 + 10 = 20.
    EXPECT_EQ(c.insert(item(11)), 10);
    EXPECT_EQ(c.getLimit(), 20);
}

TEST(TNSCollection, IndexOperations) {
    Borrowing c(4, 4);
    c.insert(item(1));
    c.insert(item(3));
    EXPECT_TRUE(c.atInsert(1, item(2)));
    EXPECT_EQ(c.at(1), item(2));
    EXPECT_EQ(c.indexOf(item(3)), 2);
    c.atPut(0, item(9));
    EXPECT_EQ(c.at(0), item(9));
    c.remove(item(2));
    EXPECT_EQ(c.getCount(), 2);
    EXPECT_EQ(c.at(1), item(3));
    int sum = 0;
    c.forEach(
        [](void* it, void* data) { *static_cast<int*>(data) += int(std::size_t(it) / 0x100); },
        &sum);
    // Items 9 and 3 are left; dividing their addresses by 0x100 gives back 9 + 3 = 12.
    EXPECT_EQ(sum, 12);
}

// Out-of-range indexes change nothing instead of ending the program.
TEST(TNSCollection, OutOfRangeChangesNothing) {
    Borrowing c(4, 4);
    c.insert(item(1));
    EXPECT_FALSE(c.atInsert(-1, item(2)));
    EXPECT_FALSE(c.atInsert(5, item(2)));
    c.atPut(3, item(2));
    c.atRemove(1);
    c.atRemove(-1);
    c.remove(item(7));
    c.atFree(4);
    EXPECT_EQ(c.indexOf(item(7)), -1);
    EXPECT_EQ(c.at(-1), nullptr);
    ASSERT_EQ(c.getCount(), 1);
    EXPECT_EQ(c.at(0), item(1));
}

TEST(TNSCollection, FullAtTheLargestLimitRefuses) {
    Borrowing c(TNSCollection::maxLimit, 10);
    for (std::size_t i = 0; i < TNSCollection::maxLimit; ++i)
        c.insert(item(i + 1));
    // A refused insert reports -1 instead of an index.
    EXPECT_EQ(c.insert(item(1)), -1);
    EXPECT_EQ(c.getCount(), TNSCollection::maxLimit);
}

TEST(TNSCollection, FreesItsItemsWithTheBaseRelease) {
    TNSCollection c(2, 2);
    c.insert(::operator new(16));
    c.insert(::operator new(8));
    c.atFree(0);
    EXPECT_EQ(c.getCount(), 1);
    // The rest is released at destruction; the sanitizer build reports a leak otherwise.
}
