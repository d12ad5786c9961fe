// Portfolio groups: lists, copies, unique names, records, candidates and their orders, and the
// group's sums over a portfolio.
#include "model/prefs/Group.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/qzint.h"
#include "model/tests/portfoliomodel.h"

namespace {

std::vector<int> valuesof(const qzint* q) {
    std::vector<int> out;
    for (int i = 0; i < q->GetItemsInContainer(); ++i)
        out.push_back(q->i(i));
    return out;
}

std::vector<namedclass*> itemsof(const namedarr* list) {
    std::vector<namedclass*> out;
    for (int i = 0; i < list->GetItemsInContainer(); ++i)
        out.push_back(list->nc(i));
    return out;
}

} // namespace

TEST(Group, ListsAndCopies) {
    recordinganalysis a;
    a.initqz(true);
    alter* x = a.a(0);
    alter* y = newalt(a);
    x->setlev(a.m(0), 0.25);
    y->setlev(a.m(0), 0.5);
    auto* grp = new Group(3, &a);
    EXPECT_EQ(grp->namestr(), u"New Group");
    EXPECT_EQ(grp->idstr(), u"3");
    EXPECT_FALSE(grp->hidden);
    grp->alts.Add(x);
    grp->alts.Add(y);
    a.groups.add(grp);
    EXPECT_EQ(grp->a(1), y);
    EXPECT_EQ(grp->a(2), nullptr);
    EXPECT_TRUE(grp->inGroup(y));
    EXPECT_FALSE(grp->inGroup(a.m(0)));
    EXPECT_NEAR(grp->u(nullptr), 0.75, 1e-12);
    EXPECT_NEAR(grp->u(a.m(0)), 0.75, 1e-12);
    EXPECT_NEAR(grp->lev(a.m(0)), 0.75, 1e-12);
    y->groupflag = false;
    EXPECT_NEAR(grp->u(nullptr), 0.25, 1e-12);
    grp->hidden = true;
    std::unique_ptr<Group> copy(grp->dup());
    EXPECT_EQ(copy->alts.GetItemsInContainer(), 2);
    EXPECT_TRUE(copy->hidden);
    Group other(9, &a);
    other.copy(grp);
    EXPECT_FALSE(other.hidden);
    EXPECT_EQ(other.a(0), x);
    EXPECT_TRUE(a.delalt(x, true));
    EXPECT_EQ(grp->alts.GetItemsInContainer(), 1);
    EXPECT_EQ(a.a(0), y); // the group owned nothing
}

TEST(Group, Record) {
    recordinganalysis a;
    a.initqz(true);
    newalt(a);
    Group grp(0, &a);
    grp.alts.Add(a.a(1));
    grp.hidden = true;
    std::unique_ptr<Group> fresh(static_cast<Group*>(makeobject(cid::Group, &a)));
    roundtrip(a, grp, *fresh);
    EXPECT_EQ(fresh->a(0), a.a(1));
    EXPECT_TRUE(fresh->hidden);
}

TEST(Group, NamesAreUnique) {
    recordinganalysis a;
    a.initqz(true);
    auto* first = new Group(0, &a);
    a.groups.add(first);
    auto* second = new Group(1, &a);
    a.groups.add(second);
    EXPECT_EQ(first->namestr(), u"New Group");
    EXPECT_EQ(second->namestr(), u"New Group1");
    second->savename(u"New Group");
    EXPECT_EQ(second->namestr(), u"New Group1");
    std::unique_ptr<Group> copy(first->dup());
    EXPECT_EQ(copy->namestr(), u"New Group2");

    // A record naming a group already read is renamed as it is read.
    first->setname(u"East");
    bytes east = a.record(*first);
    std::unique_ptr<Group> fresh(static_cast<Group*>(makeobject(cid::Group, &a)));
    ASSERT_TRUE(a.readrecord(*fresh, east));
    EXPECT_EQ(fresh->namestr(), u"East1");
}

TEST(Group, OlderRecords) {
    recordinganalysis a;
    a.initqz(true);
    newalt(a);
    a.widefile = false;
    // Type 41: two alternative references and no hidden flag.
    rec r41 = oldnamed(4, "Old", "G4");
    r41.u16(cid::qzarray).i32(2).u16(cid::alter).i32(1).u16(cid::alter).i32(0);
    Group g(0, &a);
    g.hidden = true;
    EXPECT_TRUE(a.readrecord(g, r41, 41));
    EXPECT_EQ(g.namestr(), u"Old");
    EXPECT_EQ(g.idstr(), u"G4");
    EXPECT_EQ(g.index, 4);
    ASSERT_EQ(g.alts.GetItemsInContainer(), 2);
    EXPECT_EQ(g.a(0), a.a(1));
    EXPECT_FALSE(g.hidden);
    // Type 48 adds it; the list is emptied first.
    rec r48 = oldnamed(4, "Old", "G4");
    r48.u16(cid::qzarray).i32(0).i32(1);
    EXPECT_TRUE(a.readrecord(g, r48, 48));
    EXPECT_EQ(g.alts.GetItemsInContainer(), 0);
    EXPECT_TRUE(g.hidden);
    a.widefile = true;
}

// ---- candidates and orders in a scenario ----

TEST(Group, CandidatesAndTheirOrders) {
    portfoliomodel f;
    // North: A0 (cost 43, benefit .8), A1 (32, .6) with V1a (16, .36), A2 (21, .5).
    std::unique_ptr<namedarr> all(f.north->allMembers(f.s));
    EXPECT_FALSE(all->GetOwnsElements());
    EXPECT_EQ(itemsof(all.get()),
              (std::vector<namedclass*>{f.alts[0], f.alts[1], f.v1a, f.alts[2]}));
    EXPECT_EQ(f.alts[1]->index, 1); // the list did not renumber
    auto order = [&](bool incremental, bool ratio) {
        std::unique_ptr<qzint> q(f.north->sortBC(all.get(), f.s, incremental, ratio));
        return valuesof(q.get());
    };
    EXPECT_EQ(order(false, false), (std::vector<int>{2, 3, 1, 0}));
    // Ratios .0186, .01875, .0225, .0238.
    EXPECT_EQ(order(false, true), (std::vector<int>{3, 2, 1, 0}));
    // Over their rivals: A0 .44/27, A1 .24/16, V1a 0/0, A2 .14/5.
    EXPECT_EQ(order(true, true), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(order(true, false), (std::vector<int>{2, 3, 1, 0}));

    // South: A3's set is required, so each of its forms counts (identity left out).
    std::unique_ptr<namedarr> south(f.south->allMembers(f.s));
    EXPECT_EQ(itemsof(south.get()),
              (std::vector<namedclass*>{f.alts[3], f.v3b, f.v3a, f.alts[4], f.alts[5]}));
    std::unique_ptr<qzint> none(f.north->sortBC(nullptr, f.s, false, false));
    EXPECT_EQ(none->GetItemsInContainer(), 0);
}

TEST(Group, SortKeepsListOrderOnTies) {
    portfoliomodel f;
    for (alter* x : f.alts)
        for (measure* m : {f.value, f.capital, f.staff})
            x->setlev(m, 1.0);
    std::unique_ptr<qzint> bycost(f.south->sortBC(&f.south->alts, f.s, false, false));
    EXPECT_EQ(valuesof(bycost.get()), (std::vector<int>{0, 1, 2}));
    std::unique_ptr<qzint> byratio(f.south->sortBC(&f.south->alts, f.s, false, true));
    EXPECT_EQ(valuesof(byratio.get()), (std::vector<int>{0, 1, 2}));
    // A value no start value beats still takes its place.
    f.alts[4]->setlev(f.capital, 1e99);
    std::unique_ptr<qzint> huge(f.south->sortBC(&f.south->alts, f.s, false, false));
    EXPECT_EQ(valuesof(huge.get()), (std::vector<int>{0, 2, 1}));
}

TEST(Group, RivalInAnExclusiveGroup) {
    portfoliomodel f;
    // In cost order V1a, A2, A1, A0: the cheapest candidate with a better ratio.
    EXPECT_EQ(f.north->comesBefore(f.alts[0], f.s), f.v1a);
    EXPECT_EQ(f.north->comesBefore(f.alts[1], f.s), f.v1a);
    // None better: the group must be picked from (exactly 2), so the cheapest, even for the
    // cheapest itself.
    EXPECT_EQ(f.north->comesBefore(f.alts[2], f.s), f.v1a);
    EXPECT_EQ(f.north->comesBefore(f.v1a, f.s), f.v1a);
    f.s->constraints.Flush();
    EXPECT_EQ(f.north->comesBefore(f.alts[2], f.s), nullptr);
    EXPECT_EQ(f.north->comesBefore(f.alts[0], f.s), f.v1a);
    // Not in the group, or not one of its candidates (A1's identity variant).
    EXPECT_EQ(f.north->comesBefore(f.alts[4], f.s), nullptr);
    variant* ident = f.s->variantSets.getSet(f.alts[1])->getIdent();
    EXPECT_EQ(f.north->comesBefore(ident, f.s), nullptr);
    EXPECT_TRUE(f.north->inGroup(ident));
    EXPECT_TRUE(f.north->inGroup(f.v1a));
}

TEST(Group, SumsOverAPortfolio) {
    portfoliomodel f;
    f.storeresults(); // A0, A2, A4 and V3a
    portfolio* p = f.s->portfolio;
    EXPECT_EQ(f.north->numSelected(p, f.s), 2);
    EXPECT_EQ(f.south->numSelected(p, f.s), 1); // A3 only through V3a
    EXPECT_DOUBLE_EQ(f.north->totCost(f.s), 96);
    EXPECT_DOUBLE_EQ(f.south->totCost(f.s), 92);
    EXPECT_DOUBLE_EQ(f.north->selectedCost(p, f.s), 64);
    EXPECT_DOUBLE_EQ(f.south->selectedCost(p, f.s), 81 + 11);
    EXPECT_NEAR(f.north->selectedBenefit(p, f.s), 1.3, 1e-12);
    EXPECT_NEAR(f.south->selectedBenefit(p, f.s), 1.08 + 0.3, 1e-12);
    EXPECT_EQ(f.north->selectedCost(nullptr, f.s), 0.0);
    EXPECT_EQ(f.north->selectedBenefit(p, nullptr), 0.0);
    EXPECT_EQ(f.north->numSelected(nullptr, f.s), 0);
}
