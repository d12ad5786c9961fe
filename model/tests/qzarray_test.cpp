/*
 * Exercises a growable array of object pointers: growth, lookups, the current index, ownership,
 * the change stamp and the stored record. Ownership is a switch on the array that starts off, so
 * tests that hand over heap objects turn it on, while tests that add stack objects or objects held
 * elsewhere leave it off. The record tests write an array to bytes through a test analysis,
 * compare the layout, or feed bytes back and check what was rebuilt. An array's own class id has
 * to be taken off the stream before arrread, which starts at the element count.
 */
#include "model/core/qzarray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/core/strobj.h"
#include "model/tests/modeltest.h"

namespace {

// An element that records its destruction.
class tracked : public Obj {
public:
    // The log is borrowed, so it must outlive the element: declare the vector before any array or
    // object that may still write to it from a destructor.
    tracked(int n, std::vector<int>* log) : id(n), deaths(log) {}
    ~tracked() override { deaths->push_back(id); }
    int id;
    std::vector<int>* deaths;
};

// An array that admits only named objects.
class namedonly : public qzarray {
public:
    // The cast gives null for an object of another class and for a null pointer, so both are
    // refused.
    bool classok(Obj* o) override { return dynamic_cast<namedclass*>(o) != nullptr; }
};

// Fills an array with n plain objects that a vector owns.
struct filled {
    // The array stores raw pointers to heap objects. The vector may move its unique_ptrs while it
    // grows, but the objects stay where they are, so the pointers already added remain valid.
    explicit filled(int n) {
        for (int i = 0; i < n; ++i) {
            objs.push_back(std::make_unique<Obj>());
            arr.Add(objs.back().get());
        }
    }
    // Reads the vector and not the array, so at(i) still names the object first added at position
    // i after the array has been reordered or emptied.
    Obj* at(int i) { return objs[i].get(); }
    std::vector<std::unique_ptr<Obj>> objs;
    qzarray arr;
};

} // namespace

// Growth.

TEST(Qzarray, NewArrayIsEmpty) {
    qzarray arr;
    EXPECT_EQ(arr.GetItemsInContainer(), 0);
    EXPECT_EQ(arr.size(), 0u);
    EXPECT_EQ(arr.capacity(), 100u);
    EXPECT_EQ(arr.getcurind(), 0);
    EXPECT_EQ(arr.getcur(), nullptr);
    EXPECT_FALSE(arr.GetOwnsElements());
    EXPECT_EQ(arr.isA(), 270);
}

TEST(Qzarray, CapacityFollowsTheLargestCount) {
    // A new array has room for 100, so the 101st Add grows it by exactly one slot, and so does the
    // next one.
    filled f(101);
    EXPECT_EQ(f.arr.capacity(), 101u);
    Obj extra;
    f.arr.Add(&extra);
    EXPECT_EQ(f.arr.capacity(), 102u);
    f.arr.Detach(0);
    f.arr.Detach(0);
    EXPECT_EQ(f.arr.capacity(), 102u); // never shrinks

    filled g(100);
    EXPECT_EQ(g.arr.capacity(), 100u);
    // An insertion far from the front of a full array reserves count + position + 1 slots.
    g.arr.AddAt(&extra, 50);
    // With 100 elements and position 50 this is 100 + 50 + 1 = 151, where an append would have
    // given 101.
    EXPECT_EQ(g.arr.capacity(), 151u);
    EXPECT_EQ(g.arr.getobj(50), &extra);

    qzarray r;
    r.reserve(150);
    // A request below the present capacity changes nothing. Grow, like reserve, takes the total
    // wanted and not an increment: 160, not 150 + 160.
    r.reserve(120);
    EXPECT_EQ(r.capacity(), 150u);
    r.Grow(160);
    EXPECT_EQ(r.capacity(), 160u);
}

// Positions and lookups.

TEST(Qzarray, AddAtAppendsAtTheCountAndInsertsElsewhere) {
    filled f(2);
    Obj x, y;
    // Position 2 equals the count, so this appends; the insertion at 0 then shifts everything up,
    // giving y, the two original objects, x.
    f.arr.AddAt(&x, 2);
    EXPECT_EQ(f.arr.getobj(2), &x);
    f.arr.AddAt(&y, 0);
    EXPECT_EQ(f.arr.getobj(0), &y);
    EXPECT_EQ(f.arr.getobj(1), f.at(0));
    EXPECT_EQ(f.arr.getobj(2), f.at(1));
    EXPECT_EQ(f.arr.getobj(3), &x);
    EXPECT_EQ(f.arr.getobj(-1), nullptr);
    EXPECT_EQ(f.arr.getobj(4), nullptr);
    EXPECT_EQ(f.arr[3], &x);
}

TEST(Qzarray, IndexAndFindSearchFromEitherEnd) {
    Obj a, b, c;
    qzarray arr;
    arr.Add(&a);
    arr.Add(&b);
    arr.Add(&a);
    // The same object sits at positions 0 and 2: getindex reports the first and Find the last, so
    // the two are interchangeable only where an object occurs once.
    EXPECT_EQ(arr.getindex(&a), 0);
    EXPECT_EQ(arr.Find(&a), 2);
    EXPECT_EQ(arr.getindex(&c), -1);
    EXPECT_EQ(arr.Find(&c), -1);
    EXPECT_TRUE(arr.HasMember(&b));
    EXPECT_FALSE(arr.HasMember(&c));
}

// The current index.

TEST(Qzarray, RemoveKeepsTheCurrentElementCurrent) {
    filled f(5);
    // Removing position 1 shifts the current element from 3 to 2, and the index has to follow it
    // down.
    f.arr.setcurind(3);
    f.arr.remove(1);
    EXPECT_EQ(f.arr.getcurind(), 2);
    EXPECT_EQ(f.arr.getcur(), f.at(3));

    filled g(5);
    g.arr.setcurind(3);
    // Here the current element itself goes, so there is nothing to follow and the index returns to
    // 0.
    g.arr.remove(3);
    EXPECT_EQ(g.arr.getcurind(), 0);

    // Removing above the current index leaves it; Remove finds the object.
    filled h(5);
    h.arr.setcurind(1);
    h.arr.Remove(h.at(4));
    EXPECT_EQ(h.arr.getcurind(), 1);
    EXPECT_EQ(h.arr.GetItemsInContainer(), 4);
    // Removing an object the array does not hold changes nothing.
    Obj stranger;
    h.arr.Remove(&stranger);
    EXPECT_EQ(h.arr.getcurind(), 1);
    EXPECT_EQ(h.arr.GetItemsInContainer(), 4);
}

TEST(Qzarray, CurrentIndexStaysInRange) {
    filled f(3);
    f.arr.setcurind(5);
    EXPECT_EQ(f.arr.getcurind(), 0);
    f.arr.setcurind(-1);
    EXPECT_EQ(f.arr.getcurind(), 0);
    // Index 2 is valid for three elements but out of range once the last is detached, which
    // getcurind answers with 0.
    f.arr.setcurind(2);
    // Detach does not move the current index; getcurind brings it back in range.
    f.arr.Detach(2);
    EXPECT_EQ(f.arr.getcurind(), 0);
}

TEST(Qzarray, FlushKeepsTheCurrentIndexAndFlushLowerResetsIt) {
    filled f(3);
    f.arr.setcurind(2);
    f.arr.Flush();
    EXPECT_EQ(f.arr.GetItemsInContainer(), 0);
    // The array is refilled before the index is asked for, because with no elements getcurind
    // would answer 0 and hide that Flush kept the 2.
    for (int i = 0; i < 3; ++i)
        f.arr.Add(f.at(i));
    EXPECT_EQ(f.arr.getcurind(), 2);
    f.arr.flush();
    for (int i = 0; i < 3; ++i)
        f.arr.Add(f.at(i));
    // Three elements make 2 a valid index again, so the 0 comes from flush itself and not from the
    // range check.
    EXPECT_EQ(f.arr.getcurind(), 0);
}

// Removal and ownership.

TEST(Qzarray, DetachAndEraseOutOfRangeDoNothing) {
    filled f(1);
    // Detach returns how many elements it took out, 0 or 1, whether it is given a position or an
    // object. Position 1 is the first one past the end here.
    EXPECT_EQ(f.arr.Detach(1), 0);
    EXPECT_EQ(f.arr.Detach(-1), 0);
    f.arr.erase(5);
    f.arr.RemoveEntry(7);
    EXPECT_EQ(f.arr.GetItemsInContainer(), 1);
    Obj stranger;
    EXPECT_EQ(f.arr.Detach(&stranger), 0);
    EXPECT_EQ(f.arr.Detach(f.at(0)), 1);
    EXPECT_EQ(f.arr.GetItemsInContainer(), 0);
    EXPECT_EQ(f.arr.getcur(), nullptr);
}

TEST(Qzarray, OwningArrayDeletesWhatItLoses) {
    std::vector<int> deaths;
    {
        // The inner scope ends the array's life before the last check, while the log lives on
        // outside it.
        qzarray arr;
        arr.SetOwnsElements(true);
        for (int i = 0; i < 4; ++i)
            arr.Add(new tracked(i, &deaths));
        // The array now holds 0, 9, 2, 3. The replaced element is deleted at once, and after
        // remove(0) the new one stands at position 0.
        arr.set(new tracked(9, &deaths), 1); // replaces element 1
        EXPECT_EQ(deaths, std::vector<int>{1});
        arr.remove(0);
        EXPECT_EQ(deaths, (std::vector<int>{1, 0}));
        EXPECT_EQ(static_cast<tracked*>(arr.getobj(0))->id, 9);
    }
    // The destructor deletes the rest in position order.
    EXPECT_EQ(deaths, (std::vector<int>{1, 0, 9, 2, 3}));
}

TEST(Qzarray, NonOwningArrayLeavesElementsAlive) {
    std::vector<int> deaths;
    // These live on the stack, so an array that deleted them would be an error in itself. They are
    // still in scope at the last check, so an entry in the log could only come from the array.
    tracked a(1, &deaths), b(2, &deaths);
    {
        qzarray arr;
        arr.Add(&a);
        arr.set(&b, 0);
        EXPECT_EQ(arr.getobj(0), &b);
        arr.Flush();
    }
    EXPECT_TRUE(deaths.empty());
}

TEST(Qzarray, ClassTestGuardsForceaddAndSet) {
    testanalysis an;
    namedonly arr;
    Obj plain;
    namedclass named(&an), other(&an);
    // The plain object is dropped without an error or an exception; the count of 1 below is the
    // named object alone.
    arr.forceadd(&plain);
    arr.forceadd(&named);
    EXPECT_EQ(arr.GetItemsInContainer(), 1);
    arr.set(&plain, 0);
    EXPECT_EQ(arr.getobj(0), &named);
    // This object passes the class test, so it is the position that stops it: set replaces
    // existing elements and does not append.
    arr.set(&other, 1); // beyond the count
    EXPECT_EQ(arr.GetItemsInContainer(), 1);
    arr.add(&plain); // add takes anything
    EXPECT_EQ(arr.GetItemsInContainer(), 2);
}

// The change stamp: every change of the elements or their order gives a stamp never seen
// before, in this array or any other; what only reads, or changes the current index, keeps it.
TEST(Qzarray, EveryChangeOfTheElementsGivesAStampNeverSeen) {
    // Each step gets a fresh array of three objects; changes says whether a new stamp is expected
    // afterwards.
    struct Step {
        const char* name;
        std::function<void(filled&)> make;
        bool changes;
    };
    Obj extra;
    const Step steps[] = {
        {"Add", [&](filled& f) { f.arr.Add(&extra); }, true},
        {"AddAt", [&](filled& f) { f.arr.AddAt(&extra, 1); }, true},
        {"insert", [&](filled& f) { f.arr.insert(0, &extra); }, true},
        {"set", [&](filled& f) { f.arr.set(&extra, 2); }, true},
        {"erase", [](filled& f) { f.arr.erase(1); }, true},
        {"Detach", [](filled& f) { f.arr.Detach(f.at(0)); }, true},
        {"remove", [](filled& f) { f.arr.remove(2); }, true},
        {"Flush", [](filled& f) { f.arr.Flush(); }, true},
        {"the same element out and back in", [](filled& f) {
             // The array ends with the same elements in the same order, so a stamp worked out from
             // the contents would come out equal. The stamp has to count the changes instead.
             f.arr.Detach(2);
             f.arr.insert(2, f.at(2));
         }, true},
        {"reads", [](filled& f) {
             f.arr.getobj(1);
             f.arr.Find(f.at(2));
             f.arr.getindex(f.at(0));
         }, false},
        {"the current index", [](filled& f) { f.arr.setcurind(2); }, false},
        {"reserving", [](filled& f) { f.arr.reserve(5000); }, false},
        {"out of range", [](filled& f) {
             f.arr.erase(7);
             f.arr.set(f.at(0), 9);
         }, false},
    };
    // Collects the stamps of all steps, including those of arrays already destroyed, so a stamp
    // used again by a later array is caught as well.
    std::vector<std::uint64_t> seen;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        filled f(3);
        const std::uint64_t before = f.arr.changestamp();
        EXPECT_EQ(std::count(seen.begin(), seen.end(), before), 0) << "a new array's stamp";
        seen.push_back(before);
        step.make(f);
        // The unchanged stamp is already in the list, so such a step is compared directly and
        // skips the search below, which would find it.
        if (!step.changes) {
            EXPECT_EQ(f.arr.changestamp(), before);
            continue;
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), f.arr.changestamp()), 0);
        seen.push_back(f.arr.changestamp());
    }
}

// The array record.

TEST(Qzarray, ModeThreeRecordOfThreeAlternatives) {
    testanalysis an;
    fakenamed a0(&an, cid::alter), a1(&an, cid::alter), a2(&an, cid::alter);
    // The indexes differ from the positions in the array (2, 0, 1), so the check can tell a stored
    // index from a stored position.
    a0.index = 0;
    a1.index = 1;
    a2.index = 2;
    qzarray arr;
    arr.Add(&a2);
    arr.Add(&a0);
    arr.Add(&a1);
    bytes b = an.written([&](iostr&) { arr.arrwrite(3, &an); });
    // In mode 3 an element is stored as a reference, its class id and index, after the array's id
    // and count.
    EXPECT_EQ(b, bytes(rec().u16(270).i32(3).u16(260).i32(2).u16(260).i32(0).u16(260).i32(1)));

    // The reader resolves a class id and index through this table, so the array read back points
    // to these same objects and must not own them.
    an.refs = {{{cid::alter, 0}, &a0}, {{cid::alter, 1}, &a1}, {{cid::alter, 2}, &a2}};
    iostr& s = an.feed(b);
    std::uint16_t id;
    s >> id;
    qzarray back;
    back.arrread(3, &an);
    ASSERT_EQ(back.GetItemsInContainer(), 3);
    EXPECT_EQ(back.getobj(0), &a2);
    EXPECT_EQ(back.getobj(1), &a0);
    EXPECT_EQ(back.getobj(2), &a1);
    EXPECT_TRUE(an.atend());
}

TEST(Qzarray, ModeOneRecordHoldsWholeRecordsAndNestedArrays) {
    testanalysis an;
    // This object is placed in both arrays, which is possible because neither owns its elements.
    strobj s1(u"x");
    qzarray inner;
    inner.Add(&s1);
    qzarray outer;
    outer.Add(&inner);
    outer.Add(&s1);
    bytes b = an.written([&](iostr&) { outer.arrwrite(1, &an); });
    bytes expected = rec()
                         .u16(270)
                         .i32(2)
                         // the nested array: no id of the outer loop, then its own record
                         .u16(270)
                         .i32(1)
                         .u16(290)
                         .u16(290)
                         .i32(1)
                         .str(u"x")
                         // the string object: its id, then its record (which repeats the id)
                         .u16(290)
                         .u16(290)
                         .i32(1)
                         .str(u"x");
    EXPECT_EQ(b, expected);
}

TEST(Qzarray, ModeOneRecordReadsBack) {
    testanalysis an;
    qzarray arr;
    arr.SetOwnsElements(true);
    auto* n = new namedclass(&an);
    n->setnamestr(u"Idea");
    n->index = 3;
    arr.Add(n);
    bytes b = an.written([&](iostr&) { arr.arrwrite(1, &an); });

    iostr& s = an.feed(b);
    std::uint16_t id;
    s >> id;
    EXPECT_EQ(id, 270);
    qzarray back;
    // The elements read in mode 1 are new objects, so the array has to own them for them to be
    // deleted.
    back.SetOwnsElements(true);
    back.arrread(1, &an);
    ASSERT_EQ(back.GetItemsInContainer(), 1);
    auto* m = dynamic_cast<namedclass*>(back.getobj(0));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->namestr(), u"Idea");
    EXPECT_EQ(m->index, 3);
    EXPECT_TRUE(an.atend());
}

TEST(Qzarray, ElementOfTheWrongClassIsReportedAndEndsTheReading) {
    testanalysis an;
    bytes nc = an.written([&](iostr& s) {
        namedclass n(&an);
        n.setnamestr(u"ok");
        // In mode 1 an element's class id comes before its record, so the captured bytes can be
        // spliced in as a whole element.
        s << cid::namedclass;
        n.write(&an);
    });
    rec r;
    // The count promises three elements: a good one, one of the wrong class, and another good one
    // that is not reached.
    r.i32(3);
    r.b.insert(r.b.end(), nc.begin(), nc.end());
    r.u16(cid::strobj).i32(1).str(u"s"); // a string object where named objects belong
    r.b.insert(r.b.end(), nc.begin(), nc.end());

    namedonly arr;
    arr.SetOwnsElements(true);
    an.feed(r);
    EXPECT_THROW(arr.arrread(1, &an), qzioerror);
    ASSERT_EQ(an.errors.size(), 1u);
    EXPECT_EQ(an.errors[0], u"Read wrong object type into array");
    // What was read before stays; the rejected element is not appended.
    ASSERT_EQ(arr.GetItemsInContainer(), 1);
    EXPECT_EQ(static_cast<namedclass*>(arr.getobj(0))->namestr(), u"ok");
}

TEST(Qzarray, ShortReadEndsTheReading) {
    testanalysis an;
    strobj s(u"ab");
    bytes b = an.written([&](iostr&) { s.write(&an); });
    rec r;
    r.i32(2);
    r.b.insert(r.b.end(), b.begin(), b.end());
    r.u16(cid::strobj).i32(5); // the second record stops after its length
    qzarray arr;
    arr.SetOwnsElements(true);
    an.feed(r);
    EXPECT_THROW(arr.arrread(1, &an), qzioerror);
    // The first string is kept and the incomplete one is not appended. Unlike an element of the
    // wrong class, a short read raises the exception without reporting an error message.
    EXPECT_EQ(arr.GetItemsInContainer(), 1);
    EXPECT_TRUE(an.errors.empty());
}
