/*
 * Checks the pointer array's growth, searches, order, cursor and ownership through return values,
 * sizes and a count of destroyed elements. Where only addresses matter the tests use made-up
 * pointers, which works because the array neither follows them nor, unless told to own its
 * elements, destroys them. Tests of destruction store CountedObj elements, whose destructor raises
 * a counter kept outside the array.
 */
#include "graphics/basearray.h"

#include <gtest/gtest.h>

using namespace pxg;

namespace {

// Counts its destructions, so tests see which array destroyed what.
struct CountedObj : Obj {
    explicit CountedObj(int* deaths) : deaths(deaths) {}
    ~CountedObj() override { ++*deaths; }
    int* deaths;
};

} // namespace

TEST(Basearray, FreshAndGrowing) {
    basearray a;
    EXPECT_EQ(a.GetItemsInContainer(), 0);
    EXPECT_EQ(a.capacity(), 10u);
    EXPECT_EQ(a.firstIndex(), -1);
    EXPECT_EQ(a.lastIndex(), -1);

    Obj* objects[12];
    int deaths = 0;
    for (auto& o : objects)
        o = new CountedObj(&deaths);
    a.SetOwnsElements(true);
    EXPECT_TRUE(a.Add(objects[0]));
    EXPECT_EQ(a.size(), 1);
    EXPECT_EQ(a.at(0), objects[0]);
    for (int i = 1; i < 10; ++i)
        a.Add(objects[i]);
    // The ten slots made at the start take elements 0 to 9; after that each Add makes room for
    // just one more, so 11 and then 12.
    EXPECT_EQ(a.capacity(), 10u);
    a.Add(objects[10]);
    EXPECT_EQ(a.capacity(), 11u);
    a.Add(objects[11]);
    EXPECT_EQ(a.capacity(), 12u);
    EXPECT_EQ(a.getobj(-1), nullptr);
    EXPECT_EQ(a.getobj(12), nullptr);
    EXPECT_EQ(a.at(40), nullptr);
}

TEST(Basearray, FindSearchesFromTheTopAndGetindexFromTheBottom) {
    basearray a;
    Obj *x = reinterpret_cast<Obj*>(0x10), *y = reinterpret_cast<Obj*>(0x20);
    a.Add(y);
    a.Add(x);
    a.Add(y);
    a.Add(x);
    // The array holds y x y x, so x sits at 1 and 3 and the two searches disagree.
    EXPECT_EQ(a.Find(x), 3);
    EXPECT_EQ(a.getindex(x), 1);
    EXPECT_TRUE(a.HasMember(y));
    EXPECT_FALSE(a.HasMember(nullptr));
}

TEST(Basearray, DetachAndErase) {
    basearray a;
    Obj* x = reinterpret_cast<Obj*>(0x10);
    a.Add(x);
    // Detach answers how many elements went. Positions -1 and 1 lie outside the single element, so
    // the answer is 0 and nothing changes.
    EXPECT_EQ(a.Detach(-1), 0);
    EXPECT_EQ(a.Detach(1), 0);
    EXPECT_EQ(a.size(), 1);
    EXPECT_EQ(a.Detach(0), 1);
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.firstIndex(), -1);
    EXPECT_EQ(a.lastIndex(), -1);
}

TEST(Basearray, InsertAndAddAtKeepOrder) {
    basearray a;
    Obj *p = reinterpret_cast<Obj*>(0x10), *q = reinterpret_cast<Obj*>(0x20),
        *r = reinterpret_cast<Obj*>(0x30);
    EXPECT_TRUE(a.AddAt(p, 0));
    EXPECT_TRUE(a.AddAt(r, 1));
    // r holds position 1 and moves up to 2. Position 5 lies beyond the end at 3 and is refused.
    EXPECT_TRUE(a.AddAt(q, 1));
    EXPECT_FALSE(a.AddAt(q, 5));
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a.at(0), p);
    EXPECT_EQ(a.at(1), q);
    EXPECT_EQ(a.at(2), r);
    // r is in the array already; duplicates are accepted.
    a.insert(0, r);
    EXPECT_EQ(a.at(0), r);
    EXPECT_EQ(a.size(), 4);
}

// An owning array destroys what it lets go of; a non-owning one never does.
TEST(Basearray, OwnershipDecidesDestruction) {
    for (bool owns : {true, false}) {
        int deaths = 0;
        std::vector<CountedObj*> made;
        {
            basearray a;
            a.SetOwnsElements(owns);
            for (int i = 0; i < 6; ++i) {
                made.push_back(new CountedObj(&deaths));
                a.Add(made.back());
            }
            a.Detach(0);
            a.erase(0);
            CountedObj* replacement = new CountedObj(&deaths);
            made.push_back(replacement);
            a.set(replacement, 0);
            a.remove(0);
            EXPECT_EQ(a.size(), 3);
        }
        // When owning, Detach, erase, set (for the element it replaces) and remove destroy one
        // each, and the end of the block destroys the last three, 7 in all. This is why the array
        // lives in an inner block: its destructor has to run before the count is checked.
        EXPECT_EQ(deaths, owns ? 7 : 0) << owns;
        if (!owns)
            for (CountedObj* c : made)
                delete c;
    }
}

TEST(Basearray, FlushEmptiesAndResetsTheCursor) {
    int deaths = 0;
    basearray a;
    a.SetOwnsElements(true);
    for (int i = 0; i < 3; ++i)
        a.Add(new CountedObj(&deaths));
    a.setcurind(2);
    EXPECT_EQ(a.getcurind(), 2);
    // Outside the three elements, so the cursor stays at 2.
    a.setcurind(7);
    EXPECT_EQ(a.getcurind(), 2);
    a.flush();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(a.getcurind(), 0);
    EXPECT_EQ(a.firstIndex(), -1);
    EXPECT_EQ(a.getcur(), nullptr);
}

TEST(Basearray, RemoveAdjustsTheCursor) {
    basearray a;
    Obj* o[4];
    for (int i = 0; i < 4; ++i) {
        o[i] = reinterpret_cast<Obj*>(0x10 * (i + 1));
        a.Add(o[i]);
    }
    a.setcurind(2);
    // Removing below the cursor moves it down with its object, from 2 to 1. Removing the object
    // under it also steps it back, from 1 to 0.
    a.remove(0);
    EXPECT_EQ(a.getcurind(), 1);
    EXPECT_EQ(a.getcur(), o[2]);
    a.remove(1);
    EXPECT_EQ(a.getcurind(), 0);
}
