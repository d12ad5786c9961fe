#include "model/core/namedarr.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/qzint.h"
#include "model/core/sortkeys.h"
#include "model/core/typedarrs.h"
#include "model/tests/modeltest.h"

namespace {

// Copies the elements into a vector, so that gtest can compare and print them as a whole.
std::vector<int> values(const qzint& q) {
    std::vector<int> v;
    for (int i = 0; i < q.GetItemsInContainer(); ++i)
        v.push_back(q.i(i));
    return v;
}

// A named object whose names are unique within the given array.
class within : public fakenamed {
public:
    // The base constructor writes the texts before arr is set and before the override of getnamarr
    // is in force, so construction cannot reach the array through it. The object counts there only
    // once it is added.
    within(analysis* a, namedarr* arr, const std::u16string& name, const std::u16string& ident)
        : fakenamed(a, cid::alter, name.c_str(), ident.c_str()), arr(arr) {}
    namedarr* getnamarr() override { return arr; }
    // Not owned: the array must stay alive as long as the object may ask for it.
    namedarr* arr;
};

} // namespace

TEST(Namedarr, OwningAddRenumbersAndDelnamedKeepsIndexesEqualToPositions) {
    testanalysis an;
    namedarr alts;
    EXPECT_TRUE(alts.GetOwnsElements());
    auto* a = new fakenamed(&an, cid::alter, u"a");
    auto* b = new fakenamed(&an, cid::alter, u"b");
    auto* c = new fakenamed(&an, cid::alter, u"c");
    // Wrong on purpose, so that the positions found below must have been written by add.
    a->index = b->index = c->index = 7;
    alts.add(a);
    alts.add(b);
    alts.add(c);
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(b->index, 1);
    EXPECT_EQ(c->index, 2);
    // The element added last becomes the current one.
    EXPECT_EQ(alts.getcurind(), 2);
    // The pointer a is dead after this call. The elements behind it move down by one, and the
    // current index goes from 2 to 1, where c now stands.
    alts.delnamed(a); // deleted by the owning array
    EXPECT_EQ(b->index, 0);
    EXPECT_EQ(c->index, 1);
    EXPECT_EQ(alts.getcurind(), 1);
    EXPECT_EQ(alts.nc(1), c);
    EXPECT_EQ(alts.nc(2), nullptr);

    // An object on the stack that the array does not hold: it has to be ignored, since deleting it
    // would be undefined behaviour.
    fakenamed stranger(&an, cid::alter);
    alts.delnamed(&stranger);
    EXPECT_EQ(alts.GetItemsInContainer(), 2);
}

TEST(Namedarr, NonOwningAddLeavesIndexes) {
    testanalysis an;
    namedarr list;
    // Must come before the stack objects are added, or the array would delete them.
    list.SetOwnsElements(false);
    fakenamed a(&an, cid::alter), b(&an, cid::alter);
    a.index = 5;
    b.index = 1;
    list.add(&a);
    EXPECT_EQ(a.index, 5);
    EXPECT_EQ(list.getcurind(), 0); // index 5 is out of range
    // A non-owning add takes the object's own index as the current one when it fits: with two
    // elements, index 1 does.
    list.add(&b);
    EXPECT_EQ(list.getcurind(), 1);
    // delnamed renumbers in non-owning arrays too.
    list.delnamed(&a);
    EXPECT_EQ(b.index, 0);
}

TEST(Namedarr, ClassTestAndTypedSet) {
    testanalysis an;
    namedarr arr;
    arr.SetOwnsElements(false);
    Obj plain;
    fakenamed a(&an, cid::goal), b(&an, cid::goal);
    EXPECT_FALSE(arr.classok(&plain));
    EXPECT_TRUE(arr.classok(&a));
    // forceadd applies the class test too: the plain object is refused, so the two calls leave one
    // element.
    arr.forceadd(&plain);
    arr.forceadd(&a);
    EXPECT_EQ(arr.GetItemsInContainer(), 1);
    arr.set(&b, 0);
    EXPECT_EQ(arr.nc(0), &b);
    // set replaces an existing element and never appends, so position 1 of a one-element array is
    // left alone.
    arr.set(&a, 1); // beyond the count
    EXPECT_EQ(arr.GetItemsInContainer(), 1);
    arr.flush();
    EXPECT_EQ(arr.GetItemsInContainer(), 0);
    EXPECT_EQ(arr.getcurind(), 0);

    // The caller owns the array returned.
    std::unique_ptr<namedarr> made(makenamedarr());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetOwnsElements());
    EXPECT_EQ(made->isA(), 270);
}

TEST(Namedarr, GetstrindexPrefersDisplayedNames) {
    testanalysis an;
    an.namedisplay = 113; // IDs are displayed
    namedarr arr;
    arr.SetOwnsElements(false);
    fakenamed first(&an, cid::measure, u"X", u"A");
    fakenamed second(&an, cid::measure, u"Y", u"X");
    arr.Add(&first);
    arr.Add(&second);
    // The first pass compares displayed IDs, A and X, and stops at position 1. A single pass over
    // both texts would have stopped at first, whose full name is X.
    EXPECT_EQ(arr.getstrindex(u"X"), 1); // second's displayed ID before first's full name
    EXPECT_EQ(arr.getstrindex(u"Y"), 1); // full names are the second pass
    EXPECT_EQ(arr.getstrindex(u"A"), 0);
    // The comparison is case-sensitive in both passes.
    EXPECT_EQ(arr.getstrindex(u"x"), -1);
    EXPECT_EQ(arr.getstrindex(u"Z"), -1);
    EXPECT_EQ(arr.getstrindex(nullptr), -1);

    an.namedisplay = 112;
    // The long name adds the class word to the name, and only the whole of it matches.
    EXPECT_EQ(arr.getlongindex(u"Y Measure"), 1);
    EXPECT_EQ(arr.getlongindex(u"Y"), -1);
}

TEST(Namedarr, SetsortOrders) {
    testanalysis an;
    namedarr arr;
    arr.SetOwnsElements(false);
    fakenamed b1(&an, cid::namedclass, u"b", u"3");
    fakenamed a(&an, cid::namedclass, u"a", u"1");
    fakenamed b2(&an, cid::namedclass, u"b", u"2");
    // The indexes differ from the positions, so an order by index can be told from the order in
    // the array.
    b1.index = 2;
    a.index = 0;
    b2.index = 1;
    arr.Add(&b1);
    arr.Add(&a);
    arr.Add(&b2);
    struct row {
        int key, order;
        std::vector<int> expected;
    };
    // Each expected list holds array positions in sorted order. By name, a comes first and the two
    // named b keep their array order, giving 1, 0, 2; descending gives 0, 2, 1, with the equal
    // names still not swapped. IDs and indexes both run a, b2, b1, giving 1, 2, 0, or 0, 2, 1
    // reversed.
    const row rows[] = {
        {111, 116, {1, 0, 2}},
        {111, 117, {0, 2, 1}},
        {120, 125, {1, 0, 2}},
        {112, 116, {1, 2, 0}},
        {121, 126, {0, 2, 1}},
        {114, 116, {1, 2, 0}},
        {123, 117, {0, 2, 1}},
        // Plain named objects have no rank value: they keep their order either way.
        {113, 116, {0, 1, 2}},
        {122, 117, {0, 1, 2}},
    };
    for (const row& r : rows) {
        // setsort returns a new list that the caller frees and leaves the array itself unsorted,
        // so each row starts from the same positions.
        std::unique_ptr<qzint> order(arr.setsort(&an, r.key, r.order));
        EXPECT_EQ(values(*order), r.expected) << r.key << " " << r.order;
    }
    namedarr empty;
    std::unique_ptr<qzint> none(empty.setsort(&an, IDC_SORT_NAME, IDC_SORT_ASCENDING));
    // An empty array gives an empty list, not a null pointer.
    EXPECT_EQ(none->GetItemsInContainer(), 0);
}

// Small arrays are searched, large ones asked through their index: both must answer alike
// through renames, removals, repeated elements and deletion.
TEST(Namedarr, HoldsFollowsTheElementsAndTheirTexts) {
    // The largest size also frees its emptied index in the background.
    for (int size : {3, namedarr::indexfrom + 8, 5000}) {
        SCOPED_TRACE(size);
        testanalysis an;
        namedarr arr;
        arr.SetOwnsElements(false);
        // Owns the elements. Declared after arr, so they are destroyed while the array they point
        // to still exists.
        std::vector<std::unique_ptr<within>> all;
        for (int i = 0; i < size; ++i) {
            std::u16string n = base::format(u"%d", i);
            // Names and IDs get different first letters, so a hit in the wrong kind of text would
            // show.
            all.push_back(std::make_unique<within>(&an, &arr, u"N" + n, u"I" + n));
            arr.Add(all.back().get());
        }
        // Elements 1 and 2 exist even at the smallest size, 3.
        within& x = *all[1];
        within& y = *all[2];
        EXPECT_TRUE(arr.holds(u"N1", nullptr, true));
        // Excluding y does not matter here, as the ID belongs to x.
        EXPECT_TRUE(arr.holds(u"I1", &y, false));
        EXPECT_FALSE(arr.holds(u"N1", &x, true));      // the object itself does not count
        EXPECT_FALSE(arr.holds(u"I1", nullptr, true)); // names and IDs apart
        EXPECT_FALSE(arr.holds(u"n1", nullptr, true));
        EXPECT_FALSE(arr.holds(u"", nullptr, true));

        // Renamed through setname, setid and a record read.
        x.setname(u"Renamed");
        x.setid(u"J1");
        EXPECT_FALSE(arr.holds(u"N1", nullptr, true));
        EXPECT_TRUE(arr.holds(u"Renamed", nullptr, true));
        EXPECT_FALSE(arr.holds(u"I1", nullptr, false));
        EXPECT_TRUE(arr.holds(u"J1", nullptr, false));
        // The record replaces both texts at once. Its ints are 4 bytes, which is why the file type
        // is set to one newer than 25 before the read.
        an.feed(rec()
                    .i32(1)
                    .str(u"Read")
                    .str(u"K1")
                    .str(u"")
                    .str(u"")
                    .str(u"")
                    .i32(0)
                    .i32(0)
                    .i32(400)
                    .i32(10)
                    .i32(10));
        an.filetype = 54;
        x.read(&an);
        EXPECT_TRUE(arr.holds(u"Read", nullptr, true));
        EXPECT_TRUE(arr.holds(u"K1", nullptr, false));
        EXPECT_FALSE(arr.holds(u"Renamed", nullptr, true));
        // Written raw: the writer announces it.
        x.setnamestr(u"");
        EXPECT_FALSE(arr.holds(u"Read", nullptr, true));
        EXPECT_TRUE(arr.holds(u"", nullptr, true));
        x.setname(u"N1");

        // Removed, and held twice.
        arr.Remove(&y);
        EXPECT_FALSE(arr.holds(u"N2", nullptr, true));
        // Held twice, the text must survive the first removal and go with the second, so an index
        // has to keep account of repeated elements and not merely of texts present.
        arr.Add(&y);
        arr.Add(&y);
        arr.Remove(&y);
        EXPECT_TRUE(arr.holds(u"N2", nullptr, true));
        // The rename has to carry both places over: after one removal Twice is still held, after
        // two it is not.
        y.setname(u"Twice");
        EXPECT_TRUE(arr.holds(u"Twice", nullptr, true));
        arr.Remove(&y);
        EXPECT_FALSE(arr.holds(u"Twice", nullptr, true));

        // Deleted by an owning array.
        namedarr owning;
        auto* z = new within(&an, &owning, u"Z", u"");
        owning.add(z);
        for (int i = 0; i < size; ++i)
            owning.add(new within(&an, &owning, base::format(u"O%d", i), u""));
        EXPECT_TRUE(owning.holds(u"Z", nullptr, true));
        // Frees z, so an index must drop its entry and not look at the object afterwards.
        owning.delnamed(z);
        EXPECT_FALSE(owning.holds(u"Z", nullptr, true));
        EXPECT_TRUE(owning.holds(u"O0", nullptr, true));
        owning.flush();
        EXPECT_FALSE(owning.holds(u"O0", nullptr, true));
        // Filled again, it answers from the new elements alone.
        for (int i = 0; i < size; ++i)
            owning.add(new within(&an, &owning, base::format(u"P%d", i), u""));
        // At the largest size the old index may still be being freed in the background while these
        // answers are given.
        EXPECT_TRUE(owning.holds(u"P0", nullptr, true));
        EXPECT_FALSE(owning.holds(u"O0", nullptr, true));
        // After the flush the new elements start at position 0 again, so this one is P0.
        owning.Remove(owning.nc(0));
        EXPECT_FALSE(owning.holds(u"P0", nullptr, true));
    }
}

// A large array's index answers as a search of its elements through a long run of random
// edits in which many elements share a few texts and some stand in the array twice: texts
// entered, left, shared and given up in every order.
TEST(Namedarr, HoldsFollowsManySharedTextsAndRepeatedElements) {
    testanalysis an;
    namedarr arr;
    arr.SetOwnsElements(false);
    // Large enough that the index is used even after many removals have outnumbered the additions
    // for a while.
    const int size = 4 * namedarr::indexfrom;
    std::vector<std::unique_ptr<within>> all;
    std::vector<std::u16string> texts;
    for (int i = 0; i < size; ++i)
        texts.push_back(base::format(u"T%d", i));
    for (const char16_t* shared : {u"Same", u"Same2", u"Other"})
        texts.push_back(shared);
    // A fixed seed repeats the same edits on each run, so a failing step can be reproduced.
    unsigned seed = 2024;
    // Gives a number from 0 to n - 1; n must not be 0. The low bits of such a generator repeat
    // after short periods, so the value is taken from bit 16 upwards.
    auto next = [&seed](std::size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::size_t>((seed >> 16) % n);
    };
    auto pick = [&] { return texts[next(texts.size())]; };
    for (int i = 0; i < size; ++i) {
        // The order in which the two picks are evaluated is not fixed by the language. It does not
        // matter, as the expected answers are read from the elements themselves.
        all.push_back(std::make_unique<within>(&an, &arr, pick(), pick()));
        arr.Add(all.back().get());
    }
    // The reference answer: a plain walk over the elements that uses no index and skips self at
    // each place it stands.
    auto searched = [&](const std::u16string& text, const namedclass* self, bool isname) {
        for (int i = 0; i < arr.GetItemsInContainer(); ++i) {
            namedclass* o = arr.nc(i);
            if (o != self && (isname ? o->namestr() : o->idstr()) == text) return true;
        }
        return false;
    };
    // Without this call the index could first be built at a later check, from texts already
    // edited, and the updates before it would go untested.
    arr.holds(u"", nullptr, true); // the index is made here
    for (int step = 0; step < 1500; ++step) {
        // x may stand in the array once, several times or not at all, so renames of absent
        // elements and removals of them are tried too.
        within& x = *all[next(all.size())];
        switch (next(5)) {
        case 0:
            // Half of these renames go to one text, so that many elements share it. The temporary
            // string from pick lives until the call has returned, which keeps its pointer valid.
            x.setname(next(2) ? u"Same" : pick().c_str());
            break;
        case 1:
            x.setid(pick().c_str());
            break;
        case 2:
            arr.Remove(&x);
            break;
        case 3:
            arr.Add(&x);
            break;
        default:
            // The raw write, which does not pass through setname, must reach the index as well.
            x.setnamestr(pick());
            break;
        }
        // Comparing all texts is slow, so it is done at steps 49, 99 and so on up to 1499, 30
        // times in all.
        if (step % 50 != 49) continue;
        const namedclass* self = all[next(all.size())].get();
        for (const std::u16string& text : texts)
            for (bool isname : {true, false}) {
                ASSERT_EQ(arr.holds(text, nullptr, isname), searched(text, nullptr, isname))
                    << step << (isname ? " name " : " ID ") << std::string(text.begin(), text.end());
                // self may be absent from the array, in which case excluding it must change
                // nothing.
                ASSERT_EQ(arr.holds(text, self, isname), searched(text, self, isname)) << step;
            }
    }
}

// The typed arrays of the model's classes derive from the right bases and keep the array id.
static_assert(std::is_base_of_v<namedarr, altarr> && std::is_base_of_v<namedarr, catarr> &&
              std::is_base_of_v<namedarr, tradearr> && std::is_base_of_v<namedarr, goalarr> &&
              std::is_base_of_v<namedarr, measarr> && std::is_base_of_v<namedarr, tsetarr> &&
              std::is_base_of_v<namedarr, memberarr> && std::is_base_of_v<namedarr, grouparr> &&
              std::is_base_of_v<namedarr, scenarioarr> &&
              std::is_base_of_v<namedarr, sensitivityarr> &&
              std::is_base_of_v<namedarr, portfolioarr> && std::is_base_of_v<namedarr, variantarr>);
// Checked when compiling, so a changed base stops the build. Only levarr is also required not to
// be a named array; for the others just the qzarray base is checked.
static_assert(!std::is_base_of_v<namedarr, levarr> && std::is_base_of_v<qzarray, levarr> &&
              std::is_base_of_v<qzarray, sufarr> && std::is_base_of_v<qzarray, mufarr> &&
              std::is_base_of_v<qzarray, sufrngarr> && std::is_base_of_v<qzarray, budgetarr> &&
              std::is_base_of_v<qzarray, scenariobudgetarr> &&
              std::is_base_of_v<qzarray, constraintarr> && std::is_base_of_v<qzarray, boundarr> &&
              std::is_base_of_v<qzarray, variantsetarr> &&
              std::is_base_of_v<qzarray, viewpreferencearr> &&
              std::is_base_of_v<qzarray, altarrarr>);
