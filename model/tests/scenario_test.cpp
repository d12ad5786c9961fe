// Portfolio groups, scenarios and budgets: defaults, copies, deletion cascades and records.
#include "model/prefs/Scenario.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/qzint.h"
#include "model/core/setsortgrp.h"
#include "model/prefs/Group.h"
#include "model/prefs/tradeset.h"
#include "model/tests/portfoliomodel.h"

namespace {

// Budget positions as ints (a literal 0 would also be a null member).
const int first = 0;
const int second = 1;

} // namespace

TEST(Scenario, Defaults) {
    recordinganalysis a;
    // The scenario, goal, measure and preference set used below by index 0 are there only after
    // this call.
    a.initqz(true);
    Scenario* s = a.scen(0);
    EXPECT_EQ(s->namestr(), u"New Scenario");
    EXPECT_EQ(s->idstr(), u"1");
    EXPECT_EQ(s->benefitMember, a.g(0));
    EXPECT_EQ(s->prefSet, a.tset(0));
    EXPECT_EQ(s->baseline, 0.5);
    EXPECT_EQ(s->curSens, -1);
    EXPECT_EQ(s->method, 0);
    EXPECT_EQ(s->iterLimit, 1000000);
    EXPECT_EQ(s->getnamarr(), &a.scenarios);
    EXPECT_EQ(s->portfolio, nullptr);
    EXPECT_EQ(s->getNumConstraints(), 0);
    EXPECT_EQ(s->getTotalConstraints(), 0);
    EXPECT_EQ(s->getConstraint(0), nullptr);
    EXPECT_EQ(s->totVariants(true), 0);
    scenarioBudget fresh;
    EXPECT_TRUE(fresh.active);
    EXPECT_EQ(fresh.member, nullptr);
    // Both constructors start a budget as active, the empty one and the one taking a member and an
    // amount.
    EXPECT_TRUE(scenarioBudget(a.m(0), 5).active);
}

TEST(Scenario, Budgets) {
    recordinganalysis a;
    a.initqz(true);
    Scenario* s = a.scen(0);
    measure* cost = a.m(0);
    measure* other = newmeasure(a, a.g(0));
    scenarioBudget b(cost, 100);
    // Switched off before it is added, so that the stored copy shows whether the flag was copied
    // or fell back to the constructor's true.
    b.active = false;
    s->addBudget(&b);
    // A null budget is ignored, so the count stays at one.
    s->addBudget(nullptr);
    ASSERT_EQ(s->getNumBudgets(), 1);
    // addBudget stores a copy. The caller keeps its own object, which here lives on the stack.
    EXPECT_NE(s->getBudget(first), &b);
    EXPECT_EQ(s->getBudget(cost)->amount, 100.0);
    EXPECT_FALSE(s->getBudget(first)->active);
    EXPECT_EQ(s->getBudget(other), nullptr);
    EXPECT_EQ(s->getBudget(second), nullptr);
    EXPECT_EQ(s->budgetIdx(cost), 0);
    EXPECT_EQ(s->budgetIdx(other), -1);
    // Adding the same budget again makes a second entry, as nothing merges budgets of one member.
    // The next line moves that entry to the other measure, and the total is 100 + 100.
    s->addBudget(&b);
    s->getBudget(second)->member = other;
    EXPECT_EQ(s->getTotalBudget(), 200.0); // inactive budgets count too
    // A negative amount is refused and the old 100 stays.
    s->getBudget(first)->setBudget(-5);
    EXPECT_EQ(s->getBudget(first)->getBudget(), 100.0);
    // Unlike addBudget, setBudget keeps the very object it is given, so it must come from new. It
    // takes the place of the entry at that position.
    s->setBudget(0, new scenarioBudget(other, 7));
    EXPECT_EQ(s->getBudget(first)->amount, 7.0);
    scenarioBudget ignored(other, 1);
    // Position 5 is beyond the two entries, so the object is neither stored nor deleted. That
    // matters here because it is on the stack.
    s->setBudget(5, &ignored);
    EXPECT_EQ(s->getNumBudgets(), 2);
}

TEST(Scenario, DupIsIndependent) {
    recordinganalysis a;
    a.initqz(true);
    Scenario* s = a.scen(0);
    scenarioBudget b(a.m(0), 50);
    s->addBudget(&b);
    s->baseline = 0.25;
    s->method = 2;
    s->iterLimit = 99;
    // Set to something other than -1 so that the reset in the copy can be seen. The other settings
    // are carried over.
    s->curSens = 3;
    // The caller owns the copy. Its name and id are made distinct from the original's, while its
    // budgets are new objects that point at the same measure.
    std::unique_ptr<Scenario> copy(s->dup());
    EXPECT_EQ(copy->namestr(), u"New Scenario1");
    EXPECT_EQ(copy->idstr(), u"2");
    ASSERT_EQ(copy->getNumBudgets(), 1);
    EXPECT_NE(copy->getBudget(first), s->getBudget(first));
    EXPECT_EQ(copy->getBudget(first)->member, a.m(0));
    EXPECT_EQ(copy->baseline, 0.25);
    EXPECT_EQ(copy->method, 2);
    EXPECT_EQ(copy->iterLimit, 99);
    EXPECT_EQ(copy->curSens, -1);
    // Preference sets are shared: the copy refers to the original's set and doesn't duplicate it.
    EXPECT_EQ(copy->prefSet, s->prefSet);
}

TEST(Scenario, DeletionCascades) {
    recordinganalysis a;
    a.initqz(true);
    goal* g = newgoal(a, a.g(0));
    measure* cost = newmeasure(a, g);
    Scenario* s = a.scen(0);
    scenarioBudget b(cost, 10);
    s->addBudget(&b);
    // The measure lies below g, so deleting it first shows two effects apart: the budget goes with
    // its measure, and the benefit member changes only when g itself is deleted.
    s->benefitMember = g;
    EXPECT_TRUE(a.delmeas(cost, false));
    EXPECT_EQ(s->getNumBudgets(), 0);
    EXPECT_EQ(s->benefitMember, g);
    EXPECT_TRUE(a.delgoal(g, false));
    EXPECT_EQ(s->benefitMember, a.g(0));
    a.addtradeset(a.tset(0)->dupts());
    // swap replaces the first set by the second, but only where the scenario uses the first. The
    // repeated call therefore changes nothing, as the scenario has already moved to the second
    // set.
    s->swap(a.tset(0), a.tset(1));
    EXPECT_EQ(s->prefSet, a.tset(1));
    s->swap(a.tset(0), a.tset(1));
    EXPECT_EQ(s->prefSet, a.tset(1));
}

TEST(Scenario, Records) {
    recordinganalysis a;
    a.initqz(true);
    a.addtradeset(a.tset(0)->dupts());
    measure* cost = newmeasure(a, a.g(0));
    Scenario* s = a.scen(0);
    scenarioBudget b(cost, 12.5);
    s->addBudget(&b);
    // The settings differ from the defaults, so a field that reading skips would show up in the
    // second record or in the checks below.
    s->benefitMember = cost;
    s->prefSet = a.tset(1);
    s->baseline = 0.3;
    s->method = 1;
    s->iterLimit = 500;
    s->curSens = 2;
    std::unique_ptr<Scenario> fresh(static_cast<Scenario*>(makeobject(cid::Scenario, &a)));
    // The fresh scenario is read within the same analysis. References stored in the record resolve
    // to the same objects, which is why the pointers can be compared directly.
    roundtrip(a, *s, *fresh);
    EXPECT_EQ(fresh->benefitMember, cost);
    EXPECT_EQ(fresh->prefSet, a.tset(1));
    EXPECT_EQ(fresh->getBudget(first)->member, cost);
    EXPECT_EQ(fresh->getBudget(first)->amount, 12.5);
    EXPECT_EQ(fresh->curSens, 2);
    EXPECT_EQ(fresh->iterLimit, 500);

    scenarioBudget goalbudget(a.g(0), 3);
    scenarioBudget freshbudget;
    bytes rb = roundtrip(a, goalbudget, freshbudget);
    // The member is stored as its index and class id, here goal 0, followed by the amount and the
    // active flag as an int. The class id is needed because goals and measures are numbered
    // separately.
    EXPECT_EQ(rb, bytes(rec().i32(0).u16(cid::goal).f64(3).i32(1)));
    EXPECT_EQ(freshbudget.member, a.g(0));

    // An older budget record, read and kept only as read.
    budget old;
    // The record is an int and two doubles: the number 4, then 1.5, then 2.5 as value2.
    a.readrecord(old, rec().i32(4).f64(1.5).f64(2.5));
    EXPECT_EQ(old.isA(), 0);
    EXPECT_EQ(old.number, 4);
    EXPECT_EQ(old.value2, 2.5);
}

// ---- benefit and cost ----

TEST(Scenario, BenefitScalingAndCosts) {
    portfoliomodel f;
    alter* a0 = f.alts[0]; // Value .8; Capital 40, Staff 3, Land 5 (inactive)
    // Baseline 0.5: benefit equals utility; 1: raw utility; 0.25: u/1.5 + 1/6.
    EXPECT_DOUBLE_EQ(f.s->benefit(a0), 0.8);
    f.s->baseline = 1.0;
    EXPECT_DOUBLE_EQ(f.s->benefit(a0), 0.8);
    f.s->baseline = 0.25;
    // In numbers, 0.5333 + 0.3333 = 0.8667, so a baseline below 0.5 raises this benefit above the
    // utility of 0.8.
    EXPECT_NEAR(f.s->benefit(a0), 0.5 * 0.8 / 0.75 + 0.25 / 0.75, 1e-12);
    // A variant scales its alternative's benefit after the baseline has been applied: A1's utility
    // 0.6 becomes 0.4 + 0.3333 = 0.7333, and 0.6 times that is 0.44.
    EXPECT_NEAR(f.s->benefit(f.v1a), 0.6 * (0.5 * 0.6 / 0.75 + 0.25 / 0.75), 1e-12);
    f.s->baseline = 0.5;
    // A measure is neither an alternative nor a variant, so it has no benefit, and null is
    // answered the same way.
    EXPECT_EQ(f.s->benefit(f.value), 0.0);
    EXPECT_EQ(f.s->benefit(nullptr), 0.0);

    EXPECT_EQ(f.s->cost(a0, 0), 40.0);
    EXPECT_EQ(f.s->cost(a0, 2), 5.0); // inactive budgets still answer
    // There are three budgets, so position 3 is out of range and costs 0.
    EXPECT_EQ(f.s->cost(a0, 3), 0.0);
    // Only active budgets enter the total: 40 + 3, without the 5 for Land. In the same way V3b's
    // total of 22 leaves out its 7.
    EXPECT_EQ(f.s->totalCost(a0), 43.0);
    EXPECT_EQ(f.s->cost(f.v3b, 2), 7.0);
    EXPECT_EQ(f.s->totalCost(f.v3b), 22.0);
    EXPECT_NEAR(f.s->benCost(a0), 0.8 / 43, 1e-15);
    // Zero cost: 1e99 with a benefit, 0 without.
    for (measure* m : {f.capital, f.staff})
        a0->setlev(m, 0);
    // Land still has its level of 5 but is inactive, so the total cost really is 0 and the
    // division has to be avoided.
    EXPECT_EQ(f.s->benCost(a0), 1e99);
    a0->setlev(f.value, 0);
    EXPECT_EQ(f.s->benCost(a0), 0.0);
    EXPECT_EQ(f.s->getTotalBudget(), 110.0);
}

TEST(Scenario, MissingBenefitMemberMeansTheOverallGoal) {
    portfoliomodel f;
    f.s->benefitMember = nullptr;
    EXPECT_NEAR(f.s->benefit(f.alts[0]), f.a.g(0)->u(f.alts[0], nullptr, nullptr), 1e-12);
    // It is stored as the overall goal.
    Scenario fresh(0, &f.a);
    // Starts with another member, so the overall goal found below can only have come from the
    // record.
    fresh.benefitMember = f.value;
    ASSERT_TRUE(f.a.readrecord(fresh, f.a.record(*f.s)));
    EXPECT_EQ(fresh.benefitMember, f.a.g(0));
}

TEST(Scenario, IncrementalValuesAndOrders) {
    portfoliomodel f;
    // Rivals: North's members by its exclusive constraints, A3 by its required set.
    EXPECT_EQ(f.s->comesBefore(f.alts[0]), f.v1a);
    EXPECT_EQ(f.s->comesBefore(f.alts[2]), f.v1a);
    EXPECT_EQ(f.s->comesBefore(f.alts[3]), f.v3b);
    EXPECT_EQ(f.s->comesBefore(f.v3a), f.alts[3]); // the identity variant stands for A3
    // V3b is its own rival, so its incremental benefit and cost are both zero, and their ratio is
    // answered as 0 and not divided.
    EXPECT_EQ(f.s->comesBefore(f.v3b), f.v3b);
    EXPECT_EQ(f.s->comesBefore(f.alts[4]), nullptr);
    // Hand-worked: benefit and total cost minus the rival's, clamped at 0.
    const double incben[] = {0.44, 0.24, 0.14, 0.45, 0.3, 0.4};
    // A0, for example, is measured against V1a, with benefit 0.36 and cost 15 + 1: 0.8 - 0.36 =
    // 0.44 and 43 - 16 = 27. A4 has no rival and keeps its full 0.3 and 11.
    const double inccost[] = {27, 16, 5, 32, 11, 27};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(f.s->incBenefit(f.alts[i]), incben[i], 1e-12) << i;
        EXPECT_NEAR(f.s->incTotalCost(f.alts[i]), inccost[i], 1e-12) << i;
        EXPECT_NEAR(f.s->incBenCost(f.alts[i]), incben[i] / inccost[i], 1e-12) << i;
    }
    EXPECT_EQ(f.s->incBenefit(f.v3b), 0.0);
    EXPECT_EQ(f.s->incBenCost(f.v3b), 0.0);
    // V3a is measured against A3, whose benefit is 0.9 and total cost 54.
    EXPECT_NEAR(f.s->incBenefit(f.v3a), 1.08 - 0.9, 1e-12);
    EXPECT_NEAR(f.s->incTotalCost(f.v3a), 81 - 54, 1e-12);

    auto order = [&](int key, int ord, bool incremental) {
        // The list returned belongs to the caller. Its entries are positions in the analysis's
        // list of alternatives.
        std::unique_ptr<qzint> q(setsortgrpalts(&f.a, f.s, &f.a.alts, key, ord, incremental));
        std::vector<int> out;
        for (int i = 0; i < q->GetItemsInContainer(); ++i)
            out.push_back(q->i(i));
        return out;
    };
    // Falling incremental benefit per cost: A2 0.028, A4 0.0273, A0 0.0163, A1 0.015, A5 0.0148,
    // A3 0.0141.
    EXPECT_EQ(order(115, 117, true), (std::vector<int>{2, 4, 0, 1, 5, 3}));
    // Falling benefit per total cost, without rivals. A1 now precedes A0, with 0.6 / 32 = 0.01875
    // against 0.8 / 43 = 0.0186.
    EXPECT_EQ(order(124, 126, false), (std::vector<int>{4, 2, 1, 0, 3, 5}));
    // Rising incremental cost: 5, 11, 16, 27, 27, 32. A0 and A5 share 27 and stay in list order.
    EXPECT_EQ(order(113, 116, true), (std::vector<int>{2, 4, 1, 0, 5, 3})); // ties keep order
    // Falling incremental benefit, from A3's 0.45 to A2's 0.14.
    EXPECT_EQ(order(114, 117, true), (std::vector<int>{3, 0, 5, 4, 1, 2}));
    // Rising benefit without rivals, from A4's 0.3 to A3's 0.9.
    EXPECT_EQ(order(123, 125, false), (std::vector<int>{4, 5, 2, 1, 0, 3}));
}

// ---- groups and forced items ----

TEST(Scenario, ForcedAndExclusive) {
    portfoliomodel f;
    EXPECT_TRUE(f.s->mustPick(f.north));  // exactly 2
    EXPECT_TRUE(f.s->mustPick(f.south));  // at least 1
    EXPECT_TRUE(f.s->exclusive(f.north)); // at most 1, exactly 2
    EXPECT_FALSE(f.s->exclusive(f.south));
    // forcedg asks for a group constraint of one given type, so South answers for all or none but
    // not for at most.
    EXPECT_TRUE(f.s->forcedg(f.south, ctype::allornone));
    EXPECT_FALSE(f.s->forcedg(f.south, ctype::atmost));
    EXPECT_TRUE(f.s->forced(f.alts[2], ctype::force)); // its own constraint
    EXPECT_TRUE(f.s->forced(f.alts[3], ctype::force)); // its required set
    EXPECT_TRUE(f.s->forced(f.alts[4], ctype::force)); // South is forced
    EXPECT_TRUE(f.s->forced(f.v3a, ctype::force));     // a variant stands for A3
    EXPECT_FALSE(f.s->forced(f.alts[0], ctype::force));
    EXPECT_TRUE(f.s->forced(f.v1a, ctype::exclude));
    // forced takes groups as well as alternatives and variants. A measure, as two lines below, is
    // never forced.
    EXPECT_TRUE(f.s->forced(f.north, ctype::atmost));
    EXPECT_FALSE(f.s->forced(f.south, ctype::atmost));
    EXPECT_FALSE(f.s->forced(f.value, ctype::force));
    // A percentage constraint is not a group constraint here.
    f.s->constraints.Add(new pctConstraint(&f.a, ctype::exactly, f.south, nullptr, 5, f.s));
    // The added constraint has the type that makes North exclusive, exactly, and names South, yet
    // South stays non-exclusive because of the constraint's class.
    EXPECT_FALSE(f.s->exclusive(f.south));
    // Nor is an if-then constraint an alternative constraint.
    f.s->constraints.Add(new ifThenConstraint(&f.a, f.alts[0], f.alts[1], ctype::force, f.s));
    EXPECT_FALSE(f.s->forced(f.alts[0], ctype::force));
}

// ---- variants ----

TEST(Scenario, VariantsOfAlternatives) {
    portfoliomodel f;
    EXPECT_EQ(f.s->numVariants(f.alts[1]), 2);
    EXPECT_EQ(f.s->numVariants(f.alts[3]), 3);
    EXPECT_EQ(f.s->numVariants(f.alts[0]), 0);
    // The flag decides whether identity variants count: A1 has 2 and A3 has 3, which makes 5, or 3
    // without the one identity in each set.
    EXPECT_EQ(f.s->totVariants(true), 5);
    EXPECT_EQ(f.s->totVariants(false), 3);
    variant* ident = f.s->variantSets.getSet(f.alts[3])->getIdent();
    EXPECT_EQ(f.s->getIdentity(f.alts[3]), ident);
    // An alternative without a variant set is its own identity.
    EXPECT_EQ(f.s->getIdentity(f.alts[0]), f.alts[0]);
    ident->setname(u"A3 as planned");
    EXPECT_EQ(std::u16string(f.s->identName(f.alts[3])), u"A3 as planned");
    EXPECT_EQ(std::u16string(f.s->identName(f.alts[0])), u"A0");
    EXPECT_EQ(std::u16string(f.s->identName(f.v1a)), u"V1a");
    f.alts[0]->setname(std::u16string(300, u'x').c_str());
    // Names are cut at 255 characters, so a caller can't count on getting a longer one back whole.
    EXPECT_EQ(std::u16string(f.s->identName(f.alts[0])).size(), 255u);
    // Six alternatives and three real variants. The identities add nothing, as they stand for
    // alternatives already counted, so dropping A3's set below removes two.
    EXPECT_EQ(f.s->candidates().size(), 9u);
    f.s->delVariants(f.alts[3]);
    EXPECT_EQ(f.s->numVariants(f.alts[3]), 0);
    EXPECT_EQ(f.s->candidates().size(), 7u);
}

TEST(Scenario, BudgetsReachTheVariants) {
    portfoliomodel f;
    // addbudget takes the budget over and appends a cost: level times the cost factor.
    auto* extra = new scenarioBudget(f.value, 2);
    f.s->addbudget(extra);
    EXPECT_EQ(f.s->getBudget(3), extra);
    ASSERT_EQ(f.v1a->costs.GetItemsInContainer(), 4);
    // V1a belongs to A1, whose Value level is 0.6, and its cost factor is 0.5, so the new cost is
    // 0.3.
    EXPECT_NEAR(f.v1a->costs.d(3), 0.6 * 0.5, 1e-12);
    EXPECT_NEAR(f.v3b->costs.d(3), 0.9, 1e-12); // fixed costs are appended to as well
    // delbudget removes the budget and every variant's entry.
    f.s->delbudget(0);
    // The variants' costs run parallel to the budgets by position. After the first entry is
    // removed, the Staff cost moves to position 0: 1 for V1a and 2 for V3b.
    EXPECT_EQ(f.s->getNumBudgets(), 3);
    EXPECT_EQ(f.v1a->costs.GetItemsInContainer(), 3);
    EXPECT_EQ(f.v1a->costs.d(0), 1.0);
    EXPECT_EQ(f.v3b->costs.d(0), 2.0);
    // Position 7 doesn't exist, so neither budgets nor costs change.
    f.s->delbudget(7);
    EXPECT_EQ(f.s->getNumBudgets(), 3);
    // addBudget copies and leaves the variants alone.
    scenarioBudget copy(f.capital, 9);
    f.s->addBudget(&copy);
    // The scenario now has four budgets but V1a only three costs. The two functions differ in name
    // only by one capital letter, and only addbudget keeps the lists in step.
    EXPECT_EQ(f.v1a->costs.GetItemsInContainer(), 3);
}

// ---- copies and cascades ----

TEST(Scenario, DupPointsItsCopiesAtTheCopy) {
    portfoliomodel f;
    // Gives the scenario a portfolio and a sensitivity with two portfolios. The copy starts
    // without the portfolio but gets its own sensitivity.
    f.storeresults();
    f.s->curSens = 0;
    std::unique_ptr<Scenario> copy(f.s->dup());
    EXPECT_EQ(copy->portfolio, nullptr);
    EXPECT_EQ(copy->curSens, -1);
    ASSERT_EQ(copy->getNumConstraints(), f.s->getNumConstraints());
    for (int i = 0; i < copy->getNumConstraints(); ++i) {
        EXPECT_NE(copy->getConstraint(i), f.s->getConstraint(i));
        // A copied constraint must refer to the copied scenario, or it would go on working on the
        // original. The last check in the loop makes sure that copying didn't redirect the
        // original's constraints.
        EXPECT_EQ(copy->getConstraint(i)->scenario, copy.get());
        EXPECT_EQ(copy->getConstraint(i)->isA(), f.s->getConstraint(i)->isA());
        EXPECT_EQ(f.s->getConstraint(i)->scenario, f.s);
    }
    ASSERT_EQ(copy->variantSets.GetItemsInContainer(), 2);
    for (int i = 0; i < 2; ++i) {
        variantSet* set = copy->variantSets.vs(i);
        EXPECT_NE(set, f.s->variantSets.vs(i));
        EXPECT_EQ(set->scenario, copy.get());
        for (int k = 0; k < set->count(); ++k) {
            // Sets and variants each hold a scenario pointer of their own, so both levels have to
            // be redirected.
            EXPECT_EQ(set->v(k)->scenario, copy.get());
            EXPECT_NE(set->v(k), f.s->variantSets.vs(i)->v(k));
        }
    }
    // The set is looked up by the original alternative, because alternatives belong to the
    // analysis and aren't copied with a scenario.
    EXPECT_TRUE(copy->variantSets.getSet(f.alts[3])->required);
    ASSERT_EQ(copy->sensitivities.GetItemsInContainer(), 1);
    EXPECT_NE(copy->sensitivities.s(0), f.s->sensitivities.s(0));
    EXPECT_EQ(copy->sensitivities.s(0)->portfolios.GetItemsInContainer(), 2);
    // The copy's model is the original's.
    solvermodel a = buildsolvermodel(f.s);
    solvermodel b = buildsolvermodel(copy.get());
    // Sizes are asserted first because the loop uses one index for both models.
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t r = 0; r < a.rows.size(); ++r) {
        EXPECT_EQ(a.rows[r].columns, b.rows[r].columns);
        EXPECT_EQ(a.rows[r].values, b.rows[r].values);
        EXPECT_EQ(a.rows[r].rhs, b.rows[r].rhs);
    }
}

TEST(Scenario, DeletingAnAlternativeCascades) {
    portfoliomodel f;
    f.storeresults();
    // The stored portfolio and sensitivities go along with the alternative, as do its constraints,
    // its variant set and its place in North.
    EXPECT_TRUE(f.a.delalt(f.alts[1], true));
    EXPECT_EQ(f.s->portfolio, nullptr);
    EXPECT_EQ(f.s->sensitivities.GetItemsInContainer(), 0);
    EXPECT_EQ(f.s->getNumConstraints(), 13); // "Exclude A1" is gone
    // The deleted alternative is used only as an address to compare with, not dereferenced.
    for (int i = 0; i < f.s->getNumConstraints(); ++i)
        EXPECT_NE(f.s->getConstraint(i)->altfor(), f.alts[1]);
    EXPECT_EQ(f.s->variantSets.GetItemsInContainer(), 1);
    EXPECT_EQ(f.north->alts.GetItemsInContainer(), 2);
    // An if-then constraint goes with either of its alternatives.
    EXPECT_TRUE(f.a.delalt(f.alts[3], true));
    // The if-then constraint that names A3 goes, taking the count from 13 to 12, and so does the
    // last variant set.
    EXPECT_EQ(f.s->getNumConstraints(), 12);
    EXPECT_EQ(f.s->variantSets.GetItemsInContainer(), 0);
}

TEST(Scenario, DeletingAGroupCascades) {
    portfoliomodel f;
    f.storeresults();
    // The scenarios drop what refers to the group before the group itself is deleted from its
    // list. The other order would leave constraints pointing at a group that is gone.
    f.a.scenarios.del(f.south);
    f.a.groups.delnamed(f.south);
    EXPECT_EQ(f.s->portfolio, nullptr);
    EXPECT_EQ(f.s->sensitivities.GetItemsInContainer(), 0);
    // Four of the fourteen constraints named South.
    EXPECT_EQ(f.s->getNumConstraints(), 10); // force, all or none, at least 1, percentage
    for (int i = 0; i < f.s->getNumConstraints(); ++i)
        EXPECT_NE(f.s->getConstraint(i)->grpfor(), f.south);
    EXPECT_EQ(f.north->index, 0);
}

TEST(Scenario, DeletingMembersCascades) {
    portfoliomodel f;
    f.storeresults();
    // Staff is the middle one of three budgets, so its removal moves Land from position 2 to 1, in
    // the scenario and in each variant's costs.
    EXPECT_TRUE(f.a.delmeas(f.staff, false));
    EXPECT_EQ(f.s->portfolio, nullptr);
    EXPECT_EQ(f.s->sensitivities.GetItemsInContainer(), 0);
    EXPECT_EQ(f.s->getNumConstraints(), 13); // "Sum of Staff" is gone
    ASSERT_EQ(f.s->getNumBudgets(), 2);
    EXPECT_EQ(f.s->getBudget(1)->member, f.land);
    // Each variant lost its Staff cost, keeping the others in budget order.
    ASSERT_EQ(f.v1a->costs.GetItemsInContainer(), 2);
    EXPECT_EQ(f.v1a->costs.d(0), 15.0);
    EXPECT_EQ(f.v3b->costs.d(1), 7.0);
    // The benefit member is still Value, as neither the deleted measure nor its budget has
    // anything to do with it.
    EXPECT_EQ(f.s->benefitMember, f.value);
    // The percentage constraint on Capital goes with its measure; the benefit member falls
    // back to the overall goal.
    EXPECT_TRUE(f.a.delmeas(f.capital, false));
    EXPECT_EQ(f.s->getNumConstraints(), 12);
    EXPECT_TRUE(f.a.delmeas(f.value, false));
    EXPECT_EQ(f.s->benefitMember, f.a.g(0));
}

TEST(Scenario, DeletingAPreferenceSetMovesTheScenario) {
    portfoliomodel f;
    // The local names first and second hide the budget positions declared at the top of the file.
    tradeset* first = f.a.tset(0);
    f.a.addtradeset(first->dupts());
    tradeset* second = f.a.tset(1);
    f.s->prefSet = first;
    // Deletes the set in front, so the scenario has to move to the one behind it. The second half
    // deletes the last set, where the only one left is in front.
    EXPECT_TRUE(f.a.deltset(first, false));
    EXPECT_EQ(f.s->prefSet, second);
    f.a.addtradeset(second->dupts());
    f.s->prefSet = f.a.tset(1);
    tradeset* kept = f.a.tset(0);
    EXPECT_TRUE(f.a.deltset(f.a.tset(1), false));
    EXPECT_EQ(f.s->prefSet, kept);
}

// ---- records ----

namespace {

// Writes and reads an array as the analysis file does: its class id, then its body.
class arrayrecord : public QZObject {
public:
    // Keeps a reference and no copy, so the array must outlive this wrapper, and reading changes
    // the analysis's own list.
    explicit arrayrecord(qzarray& a) : arr(a) {}
    void write(analysis* a) override { arr.arrwrite(1, a); }
    void read(analysis* a) override {
        std::uint16_t id;
        // arrwrite puts the class id in front of the count, but arrread starts at the count, so
        // the id has to be taken off the stream here.
        a->readstream >> id;
        arr.arrread(1, a);
    }
    qzarray& arr;
};

} // namespace

TEST(Scenario, WholeModelRoundTrips) {
    portfoliomodel f;
    f.storeresults();
    f.s->iterLimit = 77;
    f.s->method = 2;
    f.north->hidden = true;
    arrayrecord groups(f.a.groups);
    arrayrecord scenarios(f.a.scenarios);
    bytes g = f.a.record(groups);
    bytes s = f.a.record(scenarios);
    // The model and the descriptions are taken now, while the original scenario exists. After the
    // flush only the bytes and these results are left to compare with.
    solvermodel before = buildsolvermodel(f.s);
    std::vector<std::u16string> descriptions;
    for (int i = 0; i < f.s->getNumConstraints(); ++i)
        descriptions.push_back(take(f.s->getConstraint(i)->resDescr(f.s->portfolio)));

    // As the reader does: groups, then scenarios, into emptied lists.
    f.a.groups.flush();
    f.a.scenarios.flush();
    // Groups have to be read before scenarios, because group constraints look up their group while
    // they are being read.
    ASSERT_TRUE(f.a.readrecord(groups, g));
    ASSERT_TRUE(f.a.readrecord(scenarios, s));
    // Writing again what was read must give the same bytes, which covers fields that the checks
    // below don't look at.
    EXPECT_EQ(f.a.record(groups), g);
    EXPECT_EQ(f.a.record(scenarios), s);

    // The scenario is fetched from the list again, since f.s pointed at the one that was flushed.
    Scenario* back = f.a.scen(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->iterLimit, 77);
    EXPECT_EQ(back->method, 2);
    EXPECT_EQ(back->benefitMember, f.value);
    EXPECT_TRUE(f.a.groups.g(0)->hidden);
    ASSERT_NE(back->portfolio, nullptr);
    for (int i = 0; i < back->getNumConstraints(); ++i) {
        // The scenario pointer isn't part of a constraint's meaning on file but must be set by
        // reading, and the same goes for variant sets and variants below.
        EXPECT_EQ(back->getConstraint(i)->scenario, back);
        EXPECT_EQ(take(back->getConstraint(i)->resDescr(back->portfolio)), descriptions[i]);
    }
    ASSERT_EQ(back->variantSets.GetItemsInContainer(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back->variantSets.vs(i)->scenario, back);
        for (int k = 0; k < back->variantSets.vs(i)->count(); ++k)
            EXPECT_EQ(back->variantSets.vs(i)->v(k)->scenario, back);
    }
    ASSERT_EQ(back->sensitivities.GetItemsInContainer(), 1);
    EXPECT_EQ(back->sensitivities.s(0)->portfolios.GetItemsInContainer(), 2);
    solvermodel after = buildsolvermodel(back);
    // Equal row counts are asserted before the loop indexes both models together.
    ASSERT_EQ(after.rows.size(), before.rows.size());
    for (std::size_t r = 0; r < after.rows.size(); ++r) {
        EXPECT_EQ(after.rows[r].columns, before.rows[r].columns) << r;
        EXPECT_EQ(after.rows[r].values, before.rows[r].values) << r;
        EXPECT_EQ(after.rows[r].sense, before.rows[r].sense) << r;
        EXPECT_EQ(after.rows[r].rhs, before.rows[r].rhs) << r;
    }
    EXPECT_EQ(after.objective, before.objective);
}

TEST(Scenario, UnmatchedReferencesFallBack) {
    portfoliomodel f;
    // The benefit member and preference set follow the three arrays and iterLimit, baseline.
    Scenario plain(0, &f.a);
    bytes p = f.a.record(plain);
    // In an empty scenario's record: named part, three empty arrays (6 bytes each), int,
    // double, then the member's class id and index and the set's index.
    std::size_t at = p.size() - (2 + 4 + 4 + 4 + 4 + 4 + 6);
    // Keeps the record up to the member's class id. The 28 bytes cut off are that id, five ints
    // and an empty array of 6 bytes.
    bytes broken(p.begin(), p.begin() + static_cast<long>(at));
    // Measure 99 and set 7 don't exist. The -1 and the two zeros only fill the fields behind them,
    // so that the rest of the record still lines up.
    bytes tail = rec().u16(cid::measure).i32(99).i32(7).i32(-1).i32(0).i32(0);
    broken.insert(broken.end(), tail.begin(), tail.end());
    bytes arrays = rec().u16(cid::qzarray).i32(0);
    broken.insert(broken.end(), arrays.begin(), arrays.end());
    Scenario fresh(0, &f.a);
    // Both are cleared first, so the goal and the set found afterwards must have been put there by
    // reading. The record is still consumed to its end despite the bad indexes.
    fresh.benefitMember = nullptr;
    fresh.prefSet = nullptr;
    ASSERT_TRUE(f.a.readrecord(fresh, broken));
    EXPECT_EQ(fresh.benefitMember, f.a.g(0));
    EXPECT_EQ(fresh.prefSet, f.a.tset(0));
}

namespace {

// The scenario record of an older file, field by field, with 1-byte characters.
struct oldscenario {
    // The file type to imitate. The builders below leave out each field that this type didn't have
    // yet.
    int type;
    // Budget records: Capital 100 (active), Staff 6 (inactive).
    rec budgets() const {
        rec r;
        r.u16(cid::qzarray).i32(2);
        r.u16(cid::scenarioBudget).i32(1);
        // Before type 45 a budget has only an index and no class id, so the reader can't learn
        // from the record what kind of member is meant.
        if (type >= 45) r.u16(cid::measure);
        r.f64(100).i32(1);
        r.u16(cid::scenarioBudget).i32(2);
        if (type >= 45) r.u16(cid::measure);
        r.f64(6).i32(0);
        return r;
    }
    // Exactly 2 of North; a resource constraint on Staff.
    rec constraints() const {
        rec r;
        r.u16(cid::qzarray).i32(2).u16(cid::grpConstraint).i32(5);
        // The group is stored by name, not by index, so it can be found only if a group of that
        // name has been read.
        str8(r, "North");
        // Without this count, in types before 44, the constraint is read with a count of 1.
        if (type >= 44) r.i32(2);
        r.u16(cid::resConstraint).i32(9);
        if (type >= 45) r.u16(cid::measure);
        return r.i32(2).f64(4);
    }
    // A1's set: the identity variant and one at half cost.
    rec variantsets() const {
        rec r;
        r.u16(cid::qzarray).i32(1).u16(cid::variantSet).i32(1);
        r.u16(cid::qzarray).i32(2);
        for (int k = 0; k < 2; ++k) {
            r.u16(cid::variant);
            rec v = oldnamed(k, k ? "Half" : "A1 itself", k ? "2" : "1");
            r.b.insert(r.b.end(), v.b.begin(), v.b.end());
            // The identity variant has an empty cost list. The other has fixed costs, 15 for
            // Capital and 1 for Staff.
            r.u16(cid::qzarray).i32(k ? 2 : 0);
            if (k) r.u16(cid::doubleelem).f64(15).u16(cid::doubleelem).f64(1);
            r.f64(k ? 0.6 : 1).f64(k ? 0.5 : 1).f64(1).f64(k ? 0.36 : 0.6);
            // The first flag marks the identity variant and the second the fixed costs, so each of
            // the two variants has exactly one of them set.
            r.i32(k ? 0 : 1).i32(k).i32(1);
        }
        // The set ends with its required flag.
        return r.i32(1);
    }
    bytes record() const {
        rec r = oldnamed(0, "Plan", "S1");
        auto append = [&r](const rec& x) { r.b.insert(r.b.end(), x.b.begin(), x.b.end()); };
        append(budgets());
        r.u16(cid::qzarray).i32(0); // no frontier runs
        append(constraints());
        // Sits between the arrays and the baseline, so reading it for an older type would shift
        // all later fields by 4 bytes.
        if (type >= 48) r.i32(500);
        // The baseline, the benefit member as measure 0, preference set 0 and a curSens of -1.
        r.f64(0.4).u16(cid::measure).i32(0).i32(0).i32(-1);
        if (type >= 42) {
            // The method, then a flag saying that a portfolio follows.
            r.i32(1).i32(1);
            append(oldnamed(0, "Portfolio 0", ""));
            r.u16(cid::qzarray).i32(1).u16(cid::doubleelem).f64(100);
            // Two flags for two alternatives: A0 is selected and A1 isn't.
            r.u16(cid::qzarray).i32(2).u16(cid::intelem).i32(1).u16(cid::intelem).i32(0);
        }
        if (type >= 43) append(variantsets());
        return r;
    }
};

} // namespace

TEST(Scenario, OlderRecordsLoad) {
    // The types lie on both sides of each change in the format, such as 43 and 44 for the group
    // count or 47 and 48 for the iteration limit.
    for (int type : {38, 41, 42, 43, 44, 45, 46, 47, 48}) {
        SCOPED_TRACE(type);
        portfoliomodel f;
        // Texts in these records have 1-byte characters. The switch goes back on after reading
        // because the analysis otherwise works with wide ones.
        f.a.widefile = false;
        Scenario s(0, &f.a);
        ASSERT_TRUE(f.a.readrecord(s, oldscenario{type}.record(), type));
        f.a.widefile = true;
        EXPECT_EQ(s.namestr(), u"Plan");
        EXPECT_EQ(s.idstr(), u"S1");
        ASSERT_EQ(s.getNumBudgets(), 2);
        // Types 41 to 44 mean a measure; before 41 a budget has none.
        EXPECT_EQ(s.getBudget(first)->member, type >= 41 ? f.capital : nullptr);
        // The index is in the record for older types too, but before type 41 it doesn't lead to a
        // member.
        EXPECT_EQ(s.getBudget(1)->member, type >= 41 ? f.staff : nullptr);
        EXPECT_FALSE(s.getBudget(1)->active);
        ASSERT_EQ(s.getNumConstraints(), 2);
        auto* grp = static_cast<grpConstraint*>(s.getConstraint(0));
        EXPECT_EQ(grp->group, f.north);
        EXPECT_EQ(grp->count, type >= 44 ? 2 : 1);
        EXPECT_EQ(grp->scenario, &s);
        EXPECT_EQ(s.getConstraint(1)->memfor(), f.staff);
        // A type without the field leaves the constructor's default of 1000000.
        EXPECT_EQ(s.iterLimit, type >= 48 ? 500 : 1000000);
        EXPECT_EQ(s.baseline, 0.4);
        EXPECT_EQ(s.benefitMember, f.value);
        EXPECT_EQ(s.prefSet, f.a.tset(0));
        EXPECT_EQ(s.method, type >= 42 ? 1 : 0);
        EXPECT_EQ(s.portfolio != nullptr, type >= 42);
        if (s.portfolio) {
            // The list stays as short as it was stored, although the analysis has six
            // alternatives.
            EXPECT_EQ(s.portfolio->flags.GetItemsInContainer(), 2);
            EXPECT_EQ(s.portfolio->getTotalBudget(), 100.0);
            EXPECT_TRUE(s.portfolio->selected(f.alts[0], &s));
        }
        ASSERT_EQ(s.variantSets.GetItemsInContainer(), type >= 43 ? 1 : 0);
        if (type >= 43) {
            variantSet* set = s.variantSets.vs(0);
            EXPECT_EQ(set->alt, f.alts[1]);
            EXPECT_TRUE(set->required);
            ASSERT_EQ(set->count(), 2);
            EXPECT_TRUE(set->v(0)->identity);
            EXPECT_EQ(set->v(1)->namestr(), u"Half");
            EXPECT_TRUE(set->v(1)->fixedCosts);
            EXPECT_EQ(set->v(1)->alt, f.alts[1]);
            EXPECT_EQ(set->v(1)->scenario, &s);
            EXPECT_EQ(set->v(1)->cost(0), 15.0);
            EXPECT_EQ(set->v(1)->totCost(), 15.0); // Staff is inactive
        }
    }
}

TEST(Scenario, BudgetsOfFilesBeforeType41HaveNoMeasure) {
    portfoliomodel f;
    scenarioBudget b(f.capital, 1);
    // The budget starts with Capital, so a null member afterwards shows that reading cleared it.
    // The index 3 is read but not used.
    ASSERT_TRUE(f.a.readrecord(b, rec().i32(3).f64(50).i32(1), 40));
    EXPECT_EQ(b.member, nullptr);
    EXPECT_EQ(b.amount, 50.0);
    // Such a budget costs nothing and writes an all-zero row.
    f.s->addbudget(b.dup());
    EXPECT_EQ(f.s->cost(f.alts[0], 3), 0.0);
    EXPECT_EQ(f.s->totalCost(f.alts[0]), 43.0);
    // totalBudget includes the inactive Land, 40 + 3 + 5, whereas totalCost leaves it out. The
    // budget without a measure adds nothing to either.
    EXPECT_EQ(f.alts[0]->totalBudget(f.s), 48.0);
    solvermodel m = buildsolvermodel(f.s);
    // The fourth budget still gets its row, so rows and budgets keep matching by position. The row
    // has no columns, but its limit of 50 is written.
    EXPECT_TRUE(m.rows[3].columns.empty());
    EXPECT_EQ(m.rows[3].rhs, 50.0);
}

namespace {

// The portfolio sections of an analysis file from type 41 on: the groups, the current
// scenario's index and the scenarios, each array as its class id and body.
class portfoliosections : public QZObject {
public:
    void write(analysis* a) override {
        a->groups.arrwrite(1, a);
        a->writestream << curscen;
        a->scenarios.arrwrite(1, a);
    }
    void read(analysis* a) override {
        // Each array's class id is consumed before arrread, which begins at the count. The
        // sections must be read in the order in which write puts them.
        std::uint16_t id;
        a->readstream >> id;
        a->groups.arrread(1, a);
        curscen = a->readstream.readint();
        a->readstream >> id;
        a->scenarios.arrread(1, a);
    }
    // The initial -1 differs from the 3 in the test's record, so the check shows that the index
    // was read.
    std::int32_t curscen = -1;
};

} // namespace

TEST(Scenario, OlderSectionsLoad) {
    for (int type : {41, 45, 48}) {
        SCOPED_TRACE(type);
        portfoliomodel f;
        std::vector<alter*> alts = f.alts;
        f.a.groups.flush();
        f.a.scenarios.flush();
        rec r;
        r.u16(cid::qzarray).i32(2);
        // Both groups are named North, but each holds another alternative, A0 or A3, by which they
        // can be told apart after the renaming.
        for (int k = 0; k < 2; ++k) {
            r.u16(cid::Group);
            rec g = oldnamed(k, "North", "G");
            r.b.insert(r.b.end(), g.b.begin(), g.b.end());
            r.u16(cid::qzarray).i32(1).u16(cid::alter).i32(k ? 3 : 0);
            // From type 48 on a group record ends with one more int.
            if (type >= 48) r.i32(0);
        }
        // The 3 is the current scenario's index. It is kept as read, even though only one scenario
        // follows.
        r.i32(3).u16(cid::qzarray).i32(1).u16(cid::Scenario);
        bytes s = oldscenario{type}.record();
        r.b.insert(r.b.end(), s.begin(), s.end());
        f.a.widefile = false;
        portfoliosections sections;
        ASSERT_TRUE(f.a.readrecord(sections, r, type));
        f.a.widefile = true;
        EXPECT_EQ(sections.curscen, 3);
        // Two groups stored under one name: the second is renamed as it is read, and the
        // constraint naming "North" binds to the first.
        ASSERT_EQ(f.a.groups.GetItemsInContainer(), 2);
        EXPECT_EQ(f.a.groups.g(0)->namestr(), u"North");
        EXPECT_EQ(f.a.groups.g(1)->namestr(), u"North1");
        ASSERT_EQ(f.a.scenarios.GetItemsInContainer(), 1);
        Scenario* back = f.a.scen(0);
        EXPECT_EQ(back->getConstraint(0)->grpfor(), f.a.groups.g(0));
        EXPECT_EQ(f.a.groups.g(0)->a(0), alts[0]);
        EXPECT_EQ(f.a.groups.g(1)->a(0), alts[3]);
        // Saved and read again, it stays bound to the same group.
        bytes saved = f.a.record(sections);
        f.a.groups.flush();
        f.a.scenarios.flush();
        portfoliosections again;
        // Read as the current file type this time. The names are already distinct in the saved
        // bytes, so North1 stays as it is and writing once more gives the same record.
        ASSERT_TRUE(f.a.readrecord(again, saved));
        EXPECT_EQ(f.a.groups.g(1)->namestr(), u"North1");
        EXPECT_EQ(f.a.scen(0)->getConstraint(0)->grpfor(), f.a.groups.g(0));
        EXPECT_EQ(f.a.record(again), saved);
    }
}
