// Portfolios: item numbering, what a portfolio includes, its costs and utilities, records, and
// the portfolio list's counts and ratios.
#include "model/prefs/portfolio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/tests/portfoliomodel.h"

namespace {

// Unpacks a double vector in order, so a test can compare length, order and values in a single
// EXPECT_EQ; the comparison is exact, without tolerance.
std::vector<double> valuesof(const qzvect* v) {
    std::vector<double> out;
    for (int i = 0; i < v->GetItemsInContainer(); ++i)
        out.push_back(v->d(i));
    return out;
}

} // namespace

// The name is built from the index but does not follow it by itself: after index changes, fixname
// must run. A copy takes index, name, flags and budget amounts, while comments stay behind.
TEST(portfolio, NamesAndCopies) {
    recordinganalysis a;
    a.initqz(true);
    portfolio p(3, &a);
    EXPECT_EQ(p.namestr(), u"Portfolio 3");
    EXPECT_EQ(p.flags.GetItemsInContainer(), 0);
    EXPECT_EQ(p.getNumBudgets(), 0);
    EXPECT_EQ(p.getTotalBudget(), 0.0);
    p.index = 5;
    p.fixname();
    EXPECT_EQ(p.namestr(), u"Portfolio 5");
    p.flags.add(1);
    p.flags.add(0);
    p.budgetAmts.add(2.5);
    p.comments = u"kept apart";
    std::unique_ptr<portfolio> copy(p.dup());
    EXPECT_EQ(copy->index, 5);
    EXPECT_EQ(copy->namestr(), u"Portfolio 5");
    EXPECT_EQ(copy->comments, u"");
    EXPECT_EQ(copy->flags.i(0), 1);
    EXPECT_EQ(copy->budgetAmts.d(0), 2.5);
    // Changing the copy's flag must leave the source at 1, which shows that dup gives the copy its
    // own flag vector.
    copy->flags.set(0, 0);
    EXPECT_EQ(p.flags.i(0), 1);
    // assign makes the same copy over whatever the target held: fewer, as many, more flags.
    for (int held : {0, 2, 5}) {
        // The target starts with flags of 7 and a budget amount of 9, values the source lacks, so
        // anything left over or merely appended to would show in the counts or values.
        portfolio target(0, &a);
        for (int k = 0; k < held; ++k)
            target.flags.add(7);
        target.budgetAmts.add(9.0);
        target.assign(p);
        EXPECT_EQ(target.namestr(), u"Portfolio 5") << held;
        ASSERT_EQ(target.flags.GetItemsInContainer(), 2) << held;
        EXPECT_EQ(target.flags.i(0), 1) << held;
        EXPECT_EQ(target.flags.i(1), 0) << held;
        EXPECT_EQ(valuesof(&target.budgetAmts), std::vector<double>{2.5}) << held;
    }
}

TEST(portfolio, InitNumbersTheCandidates) {
    portfoliomodel f;
    // The variant's number and costs are spoiled first, so the values checked below can only come
    // from init.
    f.v1a->itemIdx = -1;
    f.v1a->costs.Flush();
    portfolio p(0, &f.a);
    p.init(f.s);
    // Six alternatives plus V1a, V3b and V3a make nine candidates. The identity of A3's set gets
    // no column of its own.
    EXPECT_EQ(p.flags.GetItemsInContainer(), 9);
    EXPECT_EQ(p.getNumBudgets(), 3);
    // 100 + 6 + 4: the inactive Land budget is counted too.
    EXPECT_EQ(p.getTotalBudget(), 110.0);
    EXPECT_EQ(f.v1a->itemIdx, 6);
    EXPECT_EQ(f.v1a->costs.GetItemsInContainer(), 3); // recalculated
    // A1's benefit 0.6 times V1a's benefit factor 0.6.
    EXPECT_NEAR(f.v1a->benefit, 0.36, 1e-12);
    EXPECT_EQ(f.s->variantSets.getSet(f.alts[1])->firstCol, 6);
    EXPECT_EQ(f.s->variantSets.getSet(f.alts[3])->getIdent()->itemIdx, -1);
}

// Columns run through the alternatives first, then through each set's variants in the set's order,
// skipping the identity. A3's sorted set V3b, identity, V3a therefore yields 7 and 8. Whatever has
// no column gives -1, and an index outside the range gives null.
TEST(portfolio, ItemIndices) {
    portfoliomodel f;
    portfolio p(0, &f.a);
    variant* ident = f.s->variantSets.getSet(f.alts[3])->getIdent();
    EXPECT_EQ(p.getidx(f.alts[4], f.s), 4);
    EXPECT_EQ(p.getidx(f.v1a, f.s), 6);
    EXPECT_EQ(p.getidx(f.v3b, f.s), 7);
    EXPECT_EQ(p.getidx(f.v3a, f.s), 8);
    EXPECT_EQ(p.getidx(ident, f.s), -1);
    EXPECT_EQ(p.getidx(f.v1a, nullptr), -1);
    EXPECT_EQ(p.getidx(f.value, f.s), -1);
    EXPECT_EQ(p.getidx(nullptr, f.s), -1);
    EXPECT_EQ(p.getitem(2, f.s), f.alts[2]);
    EXPECT_EQ(p.getitem(8, f.s), f.v3a);
    EXPECT_EQ(p.getitem(9, f.s), nullptr);
    EXPECT_EQ(p.getitem(-1, f.s), nullptr);
    // Alternatives are found without a scenario, but from column 6 on the variant sets are needed,
    // so the next lookup gives null.
    EXPECT_EQ(p.getitem(2, nullptr), f.alts[2]);
    EXPECT_EQ(p.getitem(6, nullptr), nullptr);
}

TEST(portfolio, WhatItIncludes) {
    portfoliomodel f;
    buildsolvermodel(f.s); // numbers the variants
    // Flags 0 and 8 are set: A0 itself, and A3 only by way of V3a, since A3's own flag 3 is 0.
    std::unique_ptr<portfolio> p(selecting(f.a, {1, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(p->selected(f.alts[0], f.s));
    EXPECT_FALSE(p->selected(f.alts[3], f.s));
    EXPECT_TRUE(p->selected(f.v3a, f.s));
    // selected looks at the item's own flag alone, whereas isIncluded tells how an alternative got
    // in: 1 by its own flag, 2 through one of its variants, 0 not at all.
    EXPECT_EQ(p->isIncluded(f.alts[0], f.s), 1);
    EXPECT_EQ(p->isIncluded(f.alts[3], f.s), 2); // through V3a
    EXPECT_EQ(p->isIncluded(f.alts[1], f.s), 0);
    // A0's flag is set, yet without a scenario the answer is 0.
    EXPECT_EQ(p->isIncluded(f.alts[0], nullptr), 0);
    EXPECT_EQ(p->isIncluded(static_cast<alter*>(nullptr), f.s), 0);
    EXPECT_TRUE(p->isIncluded(f.v3a));
    EXPECT_FALSE(p->isIncluded(f.v3b));
    EXPECT_EQ(p->includedVariant(f.alts[0], f.s), f.alts[0]);
    EXPECT_EQ(p->includedVariant(f.alts[3], f.s), f.v3a);
    EXPECT_EQ(p->includedVariant(f.alts[1], f.s), nullptr);
    EXPECT_EQ(p->includedVariant(nullptr, f.s), nullptr);
    // Flags that stop short select nothing beyond them.
    std::unique_ptr<portfolio> shorter(selecting(f.a, {1, 1}));
    EXPECT_EQ(shorter->isIncluded(f.alts[4], f.s), 0);
    EXPECT_EQ(shorter->includedVariant(f.alts[4], f.s), nullptr);
    EXPECT_FALSE(shorter->selected(f.v3a, f.s));
}

// Flags hold positions, not items, so changing a variant set changes what an existing portfolio
// selects.
TEST(portfolio, FlagsFollowTheSetsAsTheyAreNow) {
    portfoliomodel f;
    std::unique_ptr<portfolio> p(selecting(f.a, {0, 0, 0, 0, 0, 0, 1, 0, 0})); // V1a
    EXPECT_TRUE(p->selected(f.v1a, f.s));
    // The new variant of A1 takes column 7 and pushes V3b to 8 and V3a to 9, while the portfolio
    // still has only nine flags, 0 to 8.
    variant* more = f.addvariant(f.s->variantSets.getSet(f.alts[1]), 2, 2);
    EXPECT_EQ(p->getidx(more, f.s), 7);
    EXPECT_EQ(p->getitem(9, f.s), f.v3a);
    EXPECT_FALSE(p->selected(f.v3a, f.s)); // index 9 is beyond the flags
    // With A1's variants gone, A3's move down: V3b to 6 and V3a to 7.
    f.s->delVariants(f.alts[1]);
    EXPECT_EQ(p->getitem(6, f.s), f.v3b); // the flag now selects V3b
    EXPECT_TRUE(p->selected(f.v3b, f.s));
}

TEST(portfolio, CostsAndBenefit) {
    portfoliomodel f;
    f.storeresults(); // A0, A2, A4 and V3a
    portfolio* p = f.s->portfolio;
    // V3a's part is A3's level times the cost factor 1.5: 50 gives 75 here, and 4 gives 6 for
    // Staff below.
    EXPECT_DOUBLE_EQ(p->cost(f.capital, f.s), 40 + 20 + 10 + 75);
    EXPECT_DOUBLE_EQ(p->cost(f.staff, f.s), 3 + 1 + 1 + 6);
    EXPECT_DOUBLE_EQ(p->cost(f.land, f.s), 5 + 2 + 0 + 1.5); // inactive budgets count
    EXPECT_DOUBLE_EQ(p->totalCost(f.s), 145 + 11 + 8.5);
    // The benefit member is no budget measure: the variant adds nothing.
    EXPECT_NEAR(p->totalBenefit(f.s), 0.8 + 0.5 + 0.3, 1e-12);
    EXPECT_NEAR(p->benefitCost(f.s), 1.6 / 164.5, 1e-15);
    EXPECT_EQ(p->cost(nullptr, f.s), 0.0);
    // A goal: the alternatives' utilities on it.
    double expected = 0.0;
    for (int i : {0, 2, 4})
        expected += f.a.g(0)->u(f.alts[i], nullptr, nullptr);
    // Only the three alternatives selected by their own flags enter this sum; V3a is left out,
    // unlike in the goal's own utility for a portfolio.
    EXPECT_NEAR(p->cost(f.a.g(0), f.s), expected, 1e-12);

    std::unique_ptr<portfolio> empty(selecting(f.a, {}));
    EXPECT_EQ(empty->totalCost(f.s), 0.0);
    EXPECT_EQ(empty->totalBenefit(f.s), 0.0);
    // With neither benefit nor cost the ratio is 0, not the result of 0 / 0.
    EXPECT_EQ(empty->benefitCost(f.s), 0.0);
}

TEST(portfolio, Equality) {
    portfoliomodel f;
    // The two differ in length only by a trailing 0, which selects nothing, so they count as
    // equal.
    std::unique_ptr<portfolio> a(selecting(f.a, {1, 0, 1}));
    std::unique_ptr<portfolio> b(selecting(f.a, {1, 0, 1, 0}));
    b->budgetAmts.add(999); // made under other amounts
    EXPECT_TRUE(a->isEqualP(b.get(), f.s));
    b->flags.set(1, 1);
    EXPECT_FALSE(a->isEqualP(b.get(), f.s));
    EXPECT_FALSE(a->isEqualP(nullptr, f.s));
    // Equal total cost is not enough.
    for (int i : {0, 2})
        for (measure* m : {f.capital, f.staff, f.land})
            f.alts[i]->setlev(m, 0);
    // A0 and A2 now cost nothing, so this empty selection matches the first portfolio's total of 0
    // while its flags differ.
    std::unique_ptr<portfolio> c(selecting(f.a, {0, 0, 0}));
    EXPECT_EQ(a->totalCost(f.s), c->totalCost(f.s));
    EXPECT_FALSE(a->isEqualP(c.get(), f.s));
}

TEST(portfolio, UtilityOnAMeasureByCombinationKind) {
    portfoliomodel f;
    f.storeresults(); // A0 .8, A2 .5, A4 .3, V3a (A3 .9, benefit factor 1.2)
    portfolio* p = f.s->portfolio;
    tradeset* t = f.set();
    struct row {
        int kind;
        double expected;
    };
    // Only kind 0 applies V3a's benefit factor: 0.9 * 1.2 = 1.08, for a sum of 2.68. The other
    // kinds take A3's plain 0.9, as in the mean 2.5 / 4 = 0.625.
    const row rows[] = {
        {0, 0.8 + 0.5 + 0.3 + 0.9 * 1.2},  // utilities, the variant's scaled
        {7, 0.3},                          // the smallest level
        {8, 0.9},                          // the largest (unscaled)
        {6, 0.8 * 0.5 * 0.3 * 0.9},        // the product
        {10, 1 - 0.2 * 0.5 * 0.7 * 0.1},   // one minus the product of shortfalls
        {11, (0.8 + 0.5 + 0.3 + 0.9) / 4}, // the mean
        {5, 0.0},                          // no such kind
    };
    std::unique_ptr<portfolio> some(selecting(f.a, {1, 0, 1}));
    for (const row& r : rows) {
        // set takes the value first and the position second: the kind is stored at the measure's
        // index.
        t->measflags.set(r.kind, f.value->index);
        // No preference set is passed, yet the result follows the kind just stored in t, because
        // the analysis's current set is used.
        EXPECT_NEAR(p->u(f.value, &f.a, nullptr, f.s), r.expected, 1e-12) << r.kind;
        EXPECT_NEAR(f.value->u(p, t, f.s), r.expected, 1e-12) << r.kind;
        // Many portfolios at once give what each gives alone, a null one 0.
        const std::vector<double> each = {f.value->u(some.get(), t, f.s), 0.0,
                                          f.value->u(p, t, f.s)};
        // Results keep the order of the portfolios, and a null one still holds its place, so
        // callers can match them by position.
        EXPECT_EQ(f.value->uports({some.get(), nullptr, p}, t, f.s), each) << r.kind;
    }
    // Without the scenario the variant cannot be found.
    t->measflags.set(0, f.value->index);
    // V3a's 1.08 drops out of 2.68, leaving 0.8 + 0.5 + 0.3.
    EXPECT_NEAR(f.value->u(p, nullptr, nullptr), 1.6, 1e-12);
    std::unique_ptr<portfolio> empty(selecting(f.a, {}));
    t->measflags.set(11, f.value->index);
    // The mean over an empty selection is 0, with no division by a count of zero.
    EXPECT_EQ(f.value->u(empty.get(), nullptr, f.s), 0.0);
    EXPECT_EQ(p->u(nullptr, &f.a, nullptr, f.s), 0.0);
}

TEST(portfolio, UtilityOnAGoal) {
    portfoliomodel f;
    f.storeresults();
    portfolio* p = f.s->portfolio;
    goal* top = f.a.g(0);
    double expected = 0.0;
    for (int i : {0, 2, 4})
        expected += top->u(f.alts[i], nullptr, nullptr);
    // On a goal the variant counts as its alternative's utility times the benefit factor 1.2.
    expected += 1.2 * top->u(f.alts[3], nullptr, nullptr);
    EXPECT_NEAR(top->u(p, nullptr, f.s), expected, 1e-12);
    EXPECT_NEAR(p->u(top, &f.a, nullptr, f.s), expected, 1e-12);
    // A goal without its own MUF sums plain utilities.
    goal* sub = f.addgoal();
    // A 0 at the goal's index switches off its own MUF in this set.
    f.set()->mufflags.set(0, sub->index);
    double plain = 0.0;
    for (int i : {0, 2, 4})
        plain += sub->pu(f.alts[i], nullptr, nullptr);
    plain += 1.2 * sub->pu(f.alts[3], nullptr, nullptr);
    EXPECT_NEAR(sub->portu(p, f.set(), f.s), plain, 1e-12);
}

TEST(portfolio, Record) {
    portfoliomodel f;
    f.storeresults();
    portfolio* p = f.s->portfolio;
    p->budgetAmts.add(100);
    std::unique_ptr<portfolio> fresh(static_cast<portfolio*>(makeobject(cid::portfolio, &f.a)));
    bytes r = roundtrip(f.a, *p, *fresh);
    EXPECT_EQ(fresh->flags.GetItemsInContainer(), 9);
    EXPECT_EQ(fresh->flags.i(8), 1);
    EXPECT_EQ(fresh->budgetAmts.d(0), 100.0);
    // The expected end of the record: budget amounts before flags, each vector as class id and
    // count, then every element with its own class id and value.
    rec tail;
    tail.u16(cid::qzarray).i32(1).u16(cid::doubleelem).f64(100);
    tail.u16(cid::qzarray).i32(9);
    for (int flag : {1, 0, 1, 0, 1, 0, 0, 0, 1})
        tail.u16(cid::intelem).i32(flag);
    // The record must be longer than the tail, or stepping back from its end below would pass its
    // beginning.
    ASSERT_GT(r.size(), tail.b.size());
    EXPECT_EQ(bytes(r.end() - static_cast<long>(tail.b.size()), r.end()), bytes(tail));
    // Reading empties both vectors first.
    ASSERT_TRUE(f.a.readrecord(*fresh, r));
    EXPECT_EQ(fresh->flags.GetItemsInContainer(), 9);
    EXPECT_EQ(fresh->getNumBudgets(), 1);
}

// ---- the portfolio list ----

TEST(portfolioarr, TimesSelectedAndRatios) {
    prefsmodel pm;
    analysis& a = pm.a;
    measure* cost = pm.addmeasure(nullptr, 0, 1);
    alter* x = a.a(0);
    alter* y = pm.addalt();
    alter* z = pm.addalt();
    // Benefit/cost 2, 4 and (no cost) 1e99.
    const double levels[3][2] = {{0.5, 0.25}, {0.75, 0.1875}, {0.25, 0}};
    alter* xs[] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        xs[i]->setlev(a.m(0), levels[i][0]);
        xs[i]->setlev(cost, levels[i][1]);
    }
    Scenario* s = a.scen(0);
    s->benefitMember = a.m(0);
    s->addbudget(new scenarioBudget(cost, 1));
    portfolioarr list;
    list.add(selecting(a, {1, 0, 0}));
    list.add(selecting(a, {0, 1, 0}));
    list.add(selecting(a, {0, 1, 1}));
    list.add(selecting(a, {0, 0, 1}));
    // Column 1 is set in the second and third portfolios. A column beyond the flags, such as 7
    // below, counts as never selected.
    EXPECT_EQ(list.timesSelected(1), 2);
    EXPECT_EQ(list.timesSelected(0), 1);
    EXPECT_EQ(list.timesSelected(7), 0);
    // Dropping the mixed portfolio leaves one for each alternative, so the ratios below are those
    // of x, y and z alone.
    list.delnamed(list.p(2));
    std::unique_ptr<qzvect> plain(list.benCstArr(s, false));
    EXPECT_EQ(valuesof(plain.get()), (std::vector<double>{2, 4, 1e99}));
    // As percentages, ratios are scaled to the largest one below 1e99, here 4: 2 becomes 50 and 4
    // becomes 100. The no-cost marker 1e99 neither sets the scale nor is scaled.
    std::unique_ptr<qzvect> pct(list.benCstArr(s, true));
    EXPECT_EQ(valuesof(pct.get()), (std::vector<double>{50, 100, 1e99}));
    // Nothing positive below 1e99: left as it is.
    portfolioarr zeros;
    zeros.add(selecting(a, {}));
    zeros.add(selecting(a, {0, 0, 1}));
    std::unique_ptr<qzvect> same(zeros.benCstArr(s, true));
    EXPECT_EQ(valuesof(same.get()), (std::vector<double>{0, 1e99}));
    std::unique_ptr<portfolioarr> copy(list.dup());
    ASSERT_EQ(copy->GetItemsInContainer(), 3);
    // The copied list holds portfolios of its own, not pointers to the same ones.
    EXPECT_NE(copy->p(0), list.p(0));
    EXPECT_EQ(copy->p(2)->flags.i(2), 1);
}
