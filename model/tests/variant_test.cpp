// Variants and variant sets: factors, costs, rivals, rows, orders, lists and records.
#include "model/prefs/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/tests/portfoliomodel.h"

namespace {

std::vector<double> costsof(const variant* v) {
    std::vector<double> out;
    for (int i = 0; i < v->costs.GetItemsInContainer(); ++i)
        out.push_back(v->costs.d(i));
    return out;
}

void setcosts(variant* v, std::vector<double> costs) {
    v->costs.Flush();
    for (double c : costs)
        v->costs.add(c);
}

} // namespace

TEST(variant, DefaultsAndCopies) {
    portfoliomodel f;
    variant v(3, &f.a);
    EXPECT_EQ(v.namestr(), u"New variant");
    EXPECT_EQ(v.idstr(), u"3");
    EXPECT_EQ(v.benFactor, 1.0);
    EXPECT_EQ(v.costFactor, 1.0);
    EXPECT_EQ(v.ratioFactor, 1.0);
    EXPECT_EQ(v.itemIdx, -1);
    EXPECT_FALSE(v.identity);
    EXPECT_FALSE(v.fixedCosts);
    EXPECT_EQ(v.alt, nullptr);
    EXPECT_EQ(v.scenario, nullptr);
    EXPECT_EQ(v.totCost(), 0.0);

    f.v1a->itemIdx = 6;
    f.v1a->fixedCosts = true;
    std::unique_ptr<variant> copy(f.v1a->dup());
    EXPECT_EQ(copy->namestr(), u"V1a");
    EXPECT_EQ(copy->idstr(), f.v1a->idstr());
    EXPECT_EQ(costsof(copy.get()), costsof(f.v1a));
    EXPECT_EQ(copy->benFactor, 0.6);
    EXPECT_EQ(copy->costFactor, 0.5);
    EXPECT_EQ(copy->alt, f.alts[1]);
    EXPECT_EQ(copy->scenario, f.s);
    EXPECT_TRUE(copy->fixedCosts);
    EXPECT_EQ(copy->benefit, 0.0);
    EXPECT_EQ(copy->itemIdx, -1);
    copy->costs.set(99.0, 0);
    EXPECT_EQ(f.v1a->costs.d(0), 15.0);
}

TEST(variant, CostsAndBenefit) {
    portfoliomodel f;
    // V1a: half of A1's levels on every budget, active or not; benefit .6 of A1's.
    EXPECT_EQ(costsof(f.v1a), (std::vector<double>{15, 1, 0}));
    EXPECT_NEAR(f.v1a->benefit, 0.36, 1e-12);
    EXPECT_EQ(f.v1a->cost(0), 15.0);
    EXPECT_EQ(f.v1a->cost(5), 0.0);
    // The total counts the active budgets only, like an alternative's.
    EXPECT_EQ(f.v3a->totCost(), 75 + 6);
    EXPECT_EQ(f.v3b->totCost(), 22.0);
    // The identity variant answers for its alternative.
    variant* ident = f.s->variantSets.getSet(f.alts[3])->getIdent();
    EXPECT_EQ(ident->totCost(), 54.0);
    EXPECT_EQ(ident->cost(2), 1.0);
    ident->scenario = nullptr;
    EXPECT_EQ(ident->totCost(), 0.0);
    EXPECT_EQ(ident->cost(0), 0.0);
    // Fixed costs stay; the benefit is recalculated.
    f.v3b->benefit = 0;
    f.alts[3]->setlev(f.capital, 0);
    f.v3b->calcCosts();
    EXPECT_EQ(costsof(f.v3b), (std::vector<double>{20, 2, 7}));
    EXPECT_NEAR(f.v3b->benefit, 0.45, 1e-12);
    f.v3a->calcCosts();
    EXPECT_EQ(costsof(f.v3a), (std::vector<double>{0, 6, 1.5}));
    // Utility: the alternative's times the benefit factor; no member means the scenario's.
    EXPECT_NEAR(f.v1a->u(f.value), 0.36, 1e-12);
    EXPECT_NEAR(f.v1a->u(nullptr), 0.36, 1e-12);
    f.a.curscen = -1;
    EXPECT_NEAR(f.v1a->u(nullptr), 0.6 * f.a.g(0)->u(f.alts[1], nullptr, nullptr), 1e-12);
}

TEST(variant, FactorsFromBenefitAndCosts) {
    portfoliomodel f;
    // A1: benefit .6, cost 32, ratio .01875.
    setcosts(f.v1a, {10, 2, 99}); // 99 on the inactive budget does not count
    f.v1a->benefit = 0.3;
    f.v1a->calcFracts();
    EXPECT_NEAR(f.v1a->benFactor, 0.5, 1e-12);
    EXPECT_NEAR(f.v1a->costFactor, 12.0 / 32, 1e-12);
    EXPECT_NEAR(f.v1a->ratioFactor, (0.3 / 12) / (0.6 / 32), 1e-12);
    // Zero costs with a benefit: the ratio is 1e99.
    setcosts(f.v1a, {0, 0, 0});
    f.v1a->calcFracts();
    EXPECT_EQ(f.v1a->costFactor, 0.0);
    EXPECT_NEAR(f.v1a->ratioFactor, 1e99 / (0.6 / 32), 1e87);
    // An alternative of no cost and no benefit: every factor 1.
    for (measure* m : {f.value, f.capital, f.staff})
        f.alts[1]->setlev(m, 0);
    setcosts(f.v1a, {4, 1, 0});
    f.v1a->calcFracts();
    EXPECT_EQ(f.v1a->benFactor, 1.0);
    EXPECT_EQ(f.v1a->costFactor, 1.0);
    EXPECT_EQ(f.v1a->ratioFactor, 1.0);
    // Nothing for the identity variant.
    variant* ident = f.s->variantSets.getSet(f.alts[1])->getIdent();
    ident->benefit = 5;
    ident->calcFracts();
    EXPECT_EQ(ident->benFactor, 1.0);
}

// The factors give the amounts, and the amounts give back the factors as they were: worked out
// again from the amounts' rounding, a factor would move in its last digit at every build of
// the variants window (A3's costs of 50 and 4 and benefit of .9 move 50 of these 199).
TEST(variant, FactorsGiveTheirAmountsAndStay) {
    portfoliomodel f;
    for (int p = 1; p < 200; ++p) {
        const double factor = p / 100.0;
        f.v3a->benFactor = factor;
        f.v3a->costFactor = factor;
        f.v3a->calcCosts();
        f.v3a->calcFracts();
        EXPECT_EQ(f.v3a->benFactor, factor) << p;
        EXPECT_EQ(f.v3a->costFactor, factor) << p;
        const double ratio = f.v3a->ratioFactor;
        f.v3a->calcCosts();
        f.v3a->calcFracts();
        EXPECT_EQ(f.v3a->ratioFactor, ratio) << p;
    }
    // Costs typed per budget give the cost factor.
    f.v3a->fixedCosts = true;
    setcosts(f.v3a, {27, 0, 0});
    f.v3a->calcFracts();
    EXPECT_NEAR(f.v3a->costFactor, 0.5, 1e-15);
}

TEST(variant, BudgetEdits) {
    portfoliomodel f;
    f.v1a->del(f.staff);
    EXPECT_EQ(costsof(f.v1a), (std::vector<double>{15, 0}));
    f.v1a->del(f.value); // no budget
    EXPECT_EQ(costsof(f.v1a), (std::vector<double>{15, 0}));
    f.v1a->delbudget(0);
    EXPECT_EQ(costsof(f.v1a), (std::vector<double>{0}));
    f.v1a->addbudget(0); // Capital: 30 times 0.5
    EXPECT_EQ(costsof(f.v1a), (std::vector<double>{0, 15}));
    f.v1a->addbudget(9);
    EXPECT_EQ(costsof(f.v1a), (std::vector<double>{0, 15, 0}));
    f.v1a->scenario = nullptr;
    f.v1a->addbudget(0);
    EXPECT_EQ(costsof(f.v1a), (std::vector<double>{0, 15, 0, 0}));
}

TEST(variant, Record) {
    portfoliomodel f;
    f.v1a->identity = false;
    f.v1a->fixedCosts = true;
    std::unique_ptr<variant> fresh(static_cast<variant*>(makeobject(cid::variant, &f.a)));
    bytes r = roundtrip(f.a, *f.v1a, *fresh);
    EXPECT_EQ(fresh->alt, f.alts[1]);
    EXPECT_TRUE(fresh->fixedCosts);
    EXPECT_NEAR(fresh->benefit, 0.36, 1e-12);
    rec tail;
    tail.u16(cid::qzarray).i32(3);
    for (double c : {15.0, 1.0, 0.0})
        tail.u16(cid::doubleelem).f64(c);
    tail.f64(0.6).f64(0.5).f64(1.0).f64(f.v1a->benefit).i32(0).i32(1).i32(1);
    EXPECT_EQ(bytes(r.end() - static_cast<long>(tail.b.size()), r.end()), bytes(tail));
    f.v1a->alt = nullptr;
    roundtrip(f.a, *f.v1a, *fresh);
    EXPECT_EQ(fresh->alt, nullptr);
}

// ---- variant sets ----

TEST(variantSet, NewSetAndLookups) {
    portfoliomodel f;
    variantSet set(f.alts[5], f.s, &f.a);
    EXPECT_EQ(set.count(), 1);
    EXPECT_FALSE(set.required);
    variant* ident = set.v(0);
    EXPECT_TRUE(ident->identity);
    EXPECT_EQ(ident->alt, f.alts[5]);
    EXPECT_EQ(ident->scenario, f.s);
    EXPECT_EQ(set.getIdent(), ident);
    EXPECT_EQ(set.getIdx(ident), 0);
    EXPECT_EQ(set.getIdx(f.v1a), -1);
    EXPECT_EQ(set.v(1), nullptr);
    // A set of one variant adds no column and no row.
    f.s->variantSets.savSet(f.alts[5], new variantSet(f.alts[5], f.s, &f.a));
    solvermodel m = buildsolvermodel(f.s);
    EXPECT_EQ(m.columns(), 9);
    EXPECT_EQ(m.variantrows, 2);

    std::unique_ptr<variantSet> copy(f.s->variantSets.getSet(f.alts[3])->dup());
    EXPECT_EQ(copy->alt, f.alts[3]);
    EXPECT_TRUE(copy->required);
    ASSERT_EQ(copy->count(), 3);
    EXPECT_NE(copy->v(0), f.v3b);
    EXPECT_EQ(copy->v(0)->namestr(), u"V3b");
    Scenario other(1, &f.a);
    copy->setScenario(&other);
    EXPECT_EQ(copy->scenario, &other);
    EXPECT_EQ(copy->v(2)->scenario, &other);
    EXPECT_EQ(f.v3a->scenario, f.s);
}

TEST(variantSet, Rivals) {
    portfoliomodel f;
    variantSet* set3 = f.s->variantSets.getSet(f.alts[3]); // V3b, identity, V3a; required
    // V3a (ratio .0133): the identity variant (.0167) is nearer and better: A3 answers.
    EXPECT_EQ(set3->comesBefore(f.v3a), f.alts[3]);
    EXPECT_EQ(set3->comesBefore(f.alts[3]), f.v3b);
    EXPECT_EQ(set3->comesBefore(f.v3b), f.v3b); // none before it: the first, as required
    set3->required = false;
    EXPECT_EQ(set3->comesBefore(f.v3b), nullptr);
    EXPECT_EQ(set3->comesBefore(f.alts[0]), nullptr);
    EXPECT_EQ(set3->comesBefore(f.v1a), nullptr);
    EXPECT_EQ(set3->comesBefore(nullptr), nullptr);
}

TEST(variantSet, Row) {
    portfoliomodel f;
    buildsolvermodel(f.s);
    variantSet* set3 = f.s->variantSets.getSet(f.alts[3]);
    std::vector<solverrow> rows;
    set3->addrows(rows, 9);
    set3->required = false;
    set3->addrows(rows, 9);
    set3->firstCol = 8; // out of range columns are skipped
    set3->addrows(rows, 9);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].columns, (std::vector<int>{3, 7, 8}));
    EXPECT_EQ(rows[0].sense, 'E');
    EXPECT_EQ(rows[0].rhs, 1.0);
    EXPECT_EQ(rows[1].sense, 'L');
    EXPECT_EQ(rows[2].columns, (std::vector<int>{3, 8}));
}

TEST(variantSet, Record) {
    portfoliomodel f;
    variantSet* set3 = f.s->variantSets.getSet(f.alts[3]);
    std::unique_ptr<variantSet> fresh(static_cast<variantSet*>(makeobject(cid::variantSet, &f.a)));
    bytes r = roundtrip(f.a, *set3, *fresh);
    EXPECT_EQ(fresh->alt, f.alts[3]);
    EXPECT_TRUE(fresh->required);
    EXPECT_EQ(fresh->an, &f.a);
    ASSERT_EQ(fresh->count(), 3);
    EXPECT_EQ(fresh->v(0)->namestr(), u"V3b");
    EXPECT_EQ(fresh->scenario, nullptr); // the scenario points it at itself
    EXPECT_EQ(bytes(r.begin(), r.begin() + 4), bytes(rec().i32(3)));
    EXPECT_EQ(bytes(r.end() - 4, r.end()), bytes(rec().i32(1)));
    set3->alt = nullptr;
    roundtrip(f.a, *set3, *fresh);
    EXPECT_EQ(fresh->alt, nullptr);
    EXPECT_EQ(fresh->count(), 3); // emptied before reading
}

// ---- lists ----

TEST(variantarr, SortByTotalCost) {
    portfoliomodel f;
    variantarr list;
    std::vector<variant*> vs;
    for (double c : {3.0, 1.0, 2.0}) {
        auto* v = new variant(0, &f.a);
        setcosts(v, {c});
        list.add(v);
        vs.push_back(v);
    }
    list.sort();
    EXPECT_TRUE(list.GetOwnsElements());
    EXPECT_EQ(list.v(0), vs[1]);
    EXPECT_EQ(list.v(1), vs[2]);
    EXPECT_EQ(list.v(2), vs[0]);
    variantarr ties;
    auto* first = new variant(0, &f.a);
    auto* second = new variant(1, &f.a);
    setcosts(first, {2});
    setcosts(second, {2});
    ties.add(first);
    ties.add(second);
    ties.sort();
    EXPECT_EQ(ties.v(0), first);
    // A cost that is not a number goes last instead of being exchanged for ever.
    variantarr odd;
    std::vector<variant*> ov;
    for (double c : {std::nan(""), 2.0, std::nan(""), 1.0}) {
        auto* v = new variant(0, &f.a);
        setcosts(v, {c});
        odd.add(v);
        ov.push_back(v);
    }
    odd.sort();
    EXPECT_EQ(odd.v(0), ov[3]);
    EXPECT_EQ(odd.v(1), ov[1]);
    EXPECT_EQ(odd.v(2), ov[0]);
    EXPECT_EQ(odd.v(3), ov[2]);
    std::unique_ptr<variantarr> copy(list.dup());
    ASSERT_EQ(copy->GetItemsInContainer(), 3);
    EXPECT_NE(copy->v(0), list.v(0));
    EXPECT_EQ(copy->v(0)->totCost(), 1.0);
}

TEST(variantsetarr, Lookups) {
    portfoliomodel f;
    variantsetarr& sets = f.s->variantSets;
    EXPECT_EQ(sets.getIdx(f.alts[1]), 0);
    EXPECT_EQ(sets.getIdx(f.alts[3]), 1);
    EXPECT_EQ(sets.getIdx(f.v3a), 1);
    EXPECT_EQ(sets.getIdx(f.alts[0]), -1);
    EXPECT_EQ(sets.getIdx(f.value), -1);
    EXPECT_EQ(sets.getSet(f.alts[0]), nullptr);
    // savSet replaces an alternative's set in place, or appends.
    auto* fresh = new variantSet(f.alts[1], f.s, &f.a);
    sets.savSet(f.alts[1], fresh);
    EXPECT_EQ(sets.vs(0), fresh);
    EXPECT_EQ(sets.GetItemsInContainer(), 2);
    sets.savSet(f.alts[4], new variantSet(f.alts[4], f.s, &f.a));
    EXPECT_EQ(sets.getIdx(f.alts[4]), 2);
    std::unique_ptr<variantsetarr> copy(sets.dup());
    EXPECT_EQ(copy->GetItemsInContainer(), 3);
    EXPECT_FALSE(copy->GetOwnsElements());
    copy->SetOwnsElements(true);
    sets.del(f.alts[4]);
    EXPECT_EQ(sets.GetItemsInContainer(), 2);
}

TEST(altarr, CandidateCount) {
    portfoliomodel f;
    // A0 no set, A1 two forms, A3 three forms, A5 a set of one.
    f.s->variantSets.savSet(f.alts[5], new variantSet(f.alts[5], f.s, &f.a));
    EXPECT_EQ(f.a.alts.varcnt(f.s), 1 + 2 + 1 + 3 + 1 + 1);
    EXPECT_EQ(f.north->alts.varcnt(f.s), 4);
    EXPECT_EQ(f.a.alts.varcnt(nullptr), 6);
}
