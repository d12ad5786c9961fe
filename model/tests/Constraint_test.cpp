// Portfolio constraints: texts, results, rows against met over every selection, records.
#include "model/prefs/Constraint.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/tests/portfoliomodel.h"

namespace {

// The flags of selection number bits over n columns (bit c selects column c).
std::vector<int> selection(unsigned bits, int n) {
    std::vector<int> x(n);
    for (int c = 0; c < n; ++c)
        x[c] = (bits >> c) & 1u;
    return x;
}

// The index of each constraint's first row: the constraint rows follow the budget rows,
// numConst rows per constraint in list order.
std::vector<int> firstrows(const solvermodel& m, Scenario* s) {
    std::vector<int> first;
    int r = m.budgetrows;
    for (int i = 0; i < s->getNumConstraints(); ++i) {
        first.push_back(r);
        r += s->getConstraint(i)->numConst();
    }
    return first;
}

// Whether every row of one constraint holds for the selection.
bool rowshold(const solvermodel& m, Scenario* s, int which, const std::vector<int>& x) {
    int first = firstrows(m, s)[which];
    for (int r = first; r < first + s->getConstraint(which)->numConst(); ++r)
        if (!m.rows[r].holds(x)) return false;
    return true;
}

// The selection as a portfolio where each alternative chosen in any form is selected itself.
std::vector<int> folded(const solvermodel& m, const std::vector<int>& x) {
    std::vector<int> out(x.size(), 0);
    for (std::size_t c = 0; c < x.size(); ++c) {
        if (!x[c]) continue;
        alter* owner = candidatealt(m.items[c]);
        out[owner->index] = 1;
    }
    return out;
}

// Compares, for every selection of the model's columns, each constraint's rows with its met.
// view turns the selection into the portfolio met judges; skip names selections or kinds
// left out of the comparison.
void compareall(analysis& a, Scenario* s,
                const std::function<std::vector<int>(const std::vector<int>&)>& view,
                const std::function<bool(const std::vector<int>&, Constraint*)>& skip) {
    solvermodel m = buildsolvermodel(s);
    std::vector<int> first = firstrows(m, s);
    int n = m.columns();
    ASSERT_LE(n, 16);
    int compared = 0;
    for (unsigned bits = 0; bits < (1u << n); ++bits) {
        std::vector<int> x = selection(bits, n);
        std::unique_ptr<portfolio> p(selecting(a, view(x)));
        for (int i = 0; i < s->getNumConstraints(); ++i) {
            Constraint* c = s->getConstraint(i);
            if (skip(x, c)) continue;
            ++compared;
            bool rows = true;
            for (int r = first[i]; r < first[i] + c->numConst(); ++r)
                rows = rows && m.rows[r].holds(x);
            ASSERT_EQ(rows, c->met(p.get())) << "constraint " << i << " selection " << bits;
        }
    }
    EXPECT_GT(compared, 0);
}

std::u16string text(char16_t* t) {
    return take(t);
}

} // namespace

// ---- texts and results ----

TEST(Constraint, DescriptionsAndResultsOfTheStoredPortfolio) {
    portfoliomodel f;
    f.storeresults();
    portfolio* p = f.s->portfolio; // A0, A2, A4 and V3a
    const std::vector<std::u16string> expected = {
        u"Force A2 Alternative into selection: A2 selected",
        u"Exclude A1 Alternative from selection: A1 not selected",
        u"If A0 is selected then also select A3: A0 selected, A3 not selected",
        u"If A4 is selected then don't select A5: A4 selected, A5 not selected",
        u"Force South Group into selection: 1 selected from South",
        u"Exclude North Group from selection: 2 selected from North",
        u"Select at most 1 from North Group: 2 selected from North",
        u"Select either all or none from South Group: 1 selected from South",
        u"Select exactly 2 from North Group: 2 selected from North",
        u"Select at least 1 from South Group: 1 selected from South",
        u"Sum of Staff must be greater than or equal to 3: Sum = 5",
        u"Sum of Land must be less than or equal to 5: Sum = 7",
        u"At least 30% of Capital budget must go to North: Pct = 60",
        u"At most 50% of total budget budget must go to South: Pct = 10",
    };
    // A3 counts as selected only through its own flag; Staff's met counts V3a's cost (6), so
    // 3 + 1 + 1 + 6; Land's counts 1.5 for V3a: 8.5 is above 5.
    const std::vector<bool> met = {true,  true, false, true, false, false, false,
                                   false, true, true,  true, false, true,  true};
    ASSERT_EQ(f.s->getNumConstraints(), static_cast<int>(expected.size()));
    for (int i = 0; i < f.s->getNumConstraints(); ++i) {
        Constraint* c = f.s->getConstraint(i);
        EXPECT_EQ(text(c->resDescr(p)), expected[i]);
        EXPECT_EQ(c->met(p), met[i]) << i;
    }
    EXPECT_EQ(f.s->getConstraint(2)->resultAmt(p), 0.0);
    EXPECT_EQ(f.s->getConstraint(11)->resultAmt(p), 7.0);
}

TEST(Constraint, ResultTextsOfEachValue) {
    portfoliomodel f;
    Constraint* ifthen = f.s->getConstraint(2);
    EXPECT_EQ(text(ifthen->getRstr(1)), u"A0 selected, A3 selected");
    EXPECT_EQ(text(ifthen->getRstr(0)), u"A0 selected, A3 not selected");
    EXPECT_EQ(text(ifthen->getRstr(-1)), u"A0 not selected, A3 selected");
    EXPECT_EQ(text(ifthen->getRstr(-2)), u"A0 not selected, A3 not selected");
    EXPECT_EQ(text(f.s->getConstraint(0)->getRstr(0.5)), u"A2 not selected");
    EXPECT_EQ(text(f.s->getConstraint(12)->getRstr(12.5)), u"Pct = 12.5");
    std::unique_ptr<portfolio> both(selecting(f.a, {1, 0, 0, 1, 0, 0, 0, 0, 0}));
    std::unique_ptr<portfolio> onlyb(selecting(f.a, {0, 0, 0, 1, 0, 0, 0, 0, 0}));
    std::unique_ptr<portfolio> none(selecting(f.a, {}));
    EXPECT_EQ(ifthen->resultAmt(both.get()), 1.0);
    EXPECT_EQ(ifthen->resultAmt(onlyb.get()), -1.0);
    EXPECT_EQ(ifthen->resultAmt(none.get()), -2.0);
    // If A0 then A3: broken only by A0 without A3.
    EXPECT_TRUE(ifthen->met(onlyb.get()));
    EXPECT_TRUE(ifthen->met(none.get()));
}

TEST(Constraint, BaseAndUnknownTypes) {
    portfoliomodel f;
    Constraint base(&f.a, 3, f.s);
    EXPECT_EQ(text(base.description()), u"Generic constraint");
    EXPECT_EQ(base.resultAmt(nullptr), -1e99);
    EXPECT_EQ(text(base.getRstr(4)), u" ");
    EXPECT_TRUE(base.met(nullptr));
    // Its one row restricts nothing.
    EXPECT_EQ(base.numConst(), 1);
    std::vector<solverrow> rows;
    base.addrows(rows, 9);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sense, 'N');
    rows.clear();

    altConstraint alt(&f.a, f.alts[0], 9, f.s);
    grpConstraint grp(&f.a, f.north, 7, f.s);
    ifThenConstraint ifthen(&f.a, f.alts[0], f.alts[1], 1, f.s);
    resConstraint res(&f.a, 4, 1, f.staff, f.s);
    for (Constraint* c : std::vector<Constraint*>{&alt, &grp, &ifthen, &res})
        EXPECT_EQ(text(c->description()), u"") << c->isA();
    // An unknown percentage type reads "at most".
    pctConstraint pct(&f.a, 0, f.north, f.capital, 5, f.s);
    EXPECT_EQ(text(pct.description()), u"At most 5% of Capital budget must go to North");
    pctConstraint minus(&f.a, -1, f.north, nullptr, 5, f.s);
    EXPECT_TRUE(minus.total);
    EXPECT_EQ(text(minus.description()), u"At least 5% of total budget budget must go to North");

    // A group type with no meaning: never met, and its row restricts nothing.
    grp.addrows(rows, 9);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sense, 'N');
    EXPECT_TRUE(rows[0].columns.empty());
    std::unique_ptr<portfolio> p(selecting(f.a, {}));
    EXPECT_FALSE(grp.met(p.get()));
}

TEST(Constraint, VocabularyAndAccessors) {
    portfoliomodel f;
    f.a.words[static_cast<int>(vocab::alternative)] = u"Project";
    f.a.words[static_cast<int>(vocab::group)] = u"Program";
    EXPECT_EQ(text(f.s->getConstraint(0)->description()), u"Force A2 Project into selection");
    EXPECT_EQ(text(f.s->getConstraint(5)->description()), u"Exclude North Program from selection");
    Constraint* ifthen = f.s->getConstraint(2);
    EXPECT_EQ(ifthen->altfor(), f.alts[0]);
    EXPECT_EQ(ifthen->thenaltfor(), f.alts[3]);
    EXPECT_EQ(ifthen->grpfor(), nullptr);
    EXPECT_EQ(f.s->getConstraint(12)->grpfor(), f.north);
    EXPECT_EQ(f.s->getConstraint(12)->memfor(), f.capital);
    EXPECT_EQ(f.s->getConstraint(13)->memfor(), nullptr);
    EXPECT_EQ(f.s->getConstraint(10)->memfor(), f.staff);
    EXPECT_EQ(f.s->getConstraint(4)->altfor(), nullptr);
    grpConstraint fresh(&f.a, f.north, ctype::atmost, f.s);
    EXPECT_EQ(fresh.count, 1);
}

// ---- rows against met ----

TEST(Constraint, RowsAgreeWithMetWithoutVariants) {
    portfoliomodel f;
    f.s->variantSets.Flush();
    compareall(
        f.a, f.s, [](const std::vector<int>& x) { return x; },
        [](const std::vector<int>&, Constraint*) { return false; });
}

TEST(Constraint, RowsAgreeWithMetOfEachFormChosen) {
    portfoliomodel f;
    solvermodel m = buildsolvermodel(f.s);
    auto variantrowshold = [&m](const std::vector<int>& x) {
        for (int r = m.budgetrows + m.constraintrows; r < static_cast<int>(m.rows.size()); ++r)
            if (!m.rows[r].holds(x)) return false;
        return true;
    };
    // With at most one form of each alternative chosen (as the variant-set rows allow), the
    // rows treat a variant as its alternative: met agrees on the portfolio that selects the
    // alternative instead. Documented divergence left out: a percentage constraint's row
    // counts a chosen variant's own cost, its met only alternatives selected themselves.
    compareall(
        f.a, f.s, [&m](const std::vector<int>& x) { return folded(m, x); },
        [&](const std::vector<int>& x, Constraint* c) {
            bool variant = x[6] || x[7] || x[8];
            return !variantrowshold(x) || (variant && c->isA() == cid::pctConstraint);
        });
    // Without any variant chosen the portfolio is the selection itself, every kind included.
    compareall(
        f.a, f.s, [](const std::vector<int>& x) { return x; },
        [&](const std::vector<int>& x, Constraint*) { return x[6] || x[7] || x[8]; });
}

TEST(Constraint, DocumentedDivergencesOfVariants) {
    portfoliomodel f;
    solvermodel m = buildsolvermodel(f.s);
    // Excluding A1 excludes its variant in the model, but met looks at A1's own flag.
    std::vector<int> x = {0, 0, 0, 0, 0, 0, 1, 0, 0};
    std::unique_ptr<portfolio> p(selecting(f.a, x));
    EXPECT_FALSE(rowshold(m, f.s, 1, x));
    EXPECT_TRUE(f.s->getConstraint(1)->met(p.get()));
    // At least 30% of Capital to North, with A2 (20) and V1a (15): the row counts 35, met
    // only A2's 20 of 100.
    x = {0, 0, 1, 0, 0, 0, 1, 0, 0};
    p.reset(selecting(f.a, x));
    EXPECT_TRUE(rowshold(m, f.s, 12, x));
    EXPECT_EQ(f.s->getConstraint(12)->resultAmt(p.get()), 20.0);
    EXPECT_FALSE(f.s->getConstraint(12)->met(p.get()));
}

TEST(Constraint, RowsAgreeWithMetOnAWiderModel) {
    // Ten alternatives without variants; groups of one, three and four (overlapping).
    prefsmodel pm;
    analysis& a = pm.a;
    measure* cost = pm.addmeasure(nullptr, 0, 100);
    measure* other = pm.addmeasure(nullptr, 0, 100);
    std::vector<alter*> alts = {a.a(0)};
    for (int i = 1; i < 10; ++i)
        alts.push_back(pm.addalt());
    for (int i = 0; i < 10; ++i) {
        alts[i]->setlev(cost, (i * 37) % 23 + 1);
        alts[i]->setlev(other, (i * 11) % 7);
    }
    Scenario* s = a.scen(0);
    s->addbudget(new scenarioBudget(cost, 60));
    s->addbudget(new scenarioBudget(other, 10));
    s->getBudget(1)->active = false;
    auto group = [&](std::vector<int> members) {
        auto* g = new Group(a.groups.GetItemsInContainer(), &a);
        for (int i : members)
            g->alts.Add(alts[i]);
        a.groups.add(g);
        return g;
    };
    Group* one = group({7});
    Group* three = group({0, 4, 9});
    Group* four = group({1, 2, 4, 8});
    for (Group* g : {one, three, four})
        for (int type : {1, 2, 3, 4, 5, 11})
            for (int k : {0, 1, 2, 4}) {
                auto* c = new grpConstraint(&a, g, type, s);
                c->count = k;
                s->constraints.Add(c);
            }
    for (int type : {1, 2})
        for (int i : {0, 5})
            s->constraints.Add(new altConstraint(&a, alts[i], type, s));
    for (int type : {6, 7}) {
        s->constraints.Add(new ifThenConstraint(&a, alts[3], alts[4], type, s));
        s->constraints.Add(new ifThenConstraint(&a, alts[9], alts[0], type, s));
    }
    for (int type : {8, 9})
        for (double amount : {0.0, 12.0, 30.0}) {
            s->constraints.Add(new resConstraint(&a, type, amount, cost, s));
            s->constraints.Add(new resConstraint(&a, type, amount, other, s));
        }
    for (int type : {8, 9, -1})
        for (double pct : {0.0, 20.0, 45.0}) {
            s->constraints.Add(new pctConstraint(&a, type, four, cost, pct, s));
            s->constraints.Add(new pctConstraint(&a, type, three, other, pct, s));
            s->constraints.Add(new pctConstraint(&a, type, three, nullptr, pct, s));
        }
    EXPECT_EQ(one->alts.GetItemsInContainer(), 1);
    compareall(
        a, s, [](const std::vector<int>& x) { return x; },
        [](const std::vector<int>&, Constraint*) { return false; });
}

TEST(Constraint, AllOrNoneWritesLinks) {
    portfoliomodel f;
    f.s->variantSets.Flush();
    grpConstraint three(&f.a, f.south, ctype::allornone, f.s);
    EXPECT_EQ(three.numConst(), 2);
    Group single(9, &f.a);
    single.alts.Add(f.alts[0]);
    grpConstraint one(&f.a, &single, ctype::allornone, f.s);
    EXPECT_EQ(one.numConst(), 0);
    std::vector<solverrow> rows;
    one.addrows(rows, 6);
    EXPECT_TRUE(rows.empty());
    for (unsigned bits = 0; bits < 2; ++bits) {
        std::unique_ptr<portfolio> p(selecting(f.a, selection(bits, 6)));
        EXPECT_TRUE(one.met(p.get()));
    }
}

TEST(Constraint, PercentageOfAZeroBaseIsMet) {
    // Documented: a base of exactly 0 counts as met, while the row asks 0 or less of a
    // positive cost (at most) or 0 or more (at least).
    portfoliomodel f;
    f.s->variantSets.Flush();
    for (int i = 0; i < f.s->getNumBudgets(); ++i)
        f.s->getBudget(i)->amount = 0;
    pctConstraint atmost(&f.a, ctype::atmostamount, f.north, nullptr, 10, f.s);
    std::unique_ptr<portfolio> p(selecting(f.a, {1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(atmost.met(p.get()));
    EXPECT_EQ(atmost.resultAmt(p.get()), 0.0);
    std::vector<solverrow> rows;
    atmost.addrows(rows, 6);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rhs, 0.0);
    EXPECT_FALSE(rows[0].holds({1, 0, 0, 0, 0, 0}));
}

// ---- incomplete constraints ----

TEST(Constraint, MissingTargetsMakeAConstraintInert) {
    portfoliomodel f;
    f.s->variantSets.Flush();
    altConstraint alt(&f.a, nullptr, ctype::force, f.s);
    ifThenConstraint ifthen(&f.a, f.alts[0], nullptr, ctype::ifthen, f.s);
    grpConstraint grp(&f.a, nullptr, ctype::exactly, f.s);
    grp.count = 2;
    resConstraint res(&f.a, ctype::atleastamount, 5, nullptr, f.s);
    pctConstraint nogroup(&f.a, ctype::atleastamount, nullptr, f.capital, 50, f.s);
    pctConstraint nobudget(&f.a, ctype::atleastamount, f.north, f.value, 50, f.s);
    std::unique_ptr<portfolio> p(selecting(f.a, {1, 1, 1, 1, 1, 1}));
    for (Constraint* c : std::vector<Constraint*>{&alt, &ifthen, &grp, &res, &nogroup, &nobudget}) {
        SCOPED_TRACE(c->isA());
        EXPECT_EQ(c->numConst(), 0);
        std::vector<solverrow> rows;
        c->addrows(rows, 6);
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(c->met(p.get()));
        EXPECT_EQ(c->resultAmt(p.get()), 0.0);
    }
    EXPECT_EQ(text(grp.description()), u"Select exactly 2 from  Group");
}

// ---- records ----

TEST(Constraint, RecordsRoundTrip) {
    portfoliomodel f;
    for (int i = 0; i < f.s->getNumConstraints(); ++i) {
        Constraint* c = f.s->getConstraint(i);
        SCOPED_TRACE(c->isA());
        std::unique_ptr<Constraint> fresh(static_cast<Constraint*>(makeobject(c->isA(), &f.a)));
        ASSERT_TRUE(fresh);
        roundtrip(f.a, *c, *fresh);
        fresh->scenario = f.s;
        EXPECT_EQ(text(fresh->description()), text(c->description()));
        EXPECT_EQ(fresh->altfor(), c->altfor());
        EXPECT_EQ(fresh->thenaltfor(), c->thenaltfor());
        EXPECT_EQ(fresh->grpfor(), c->grpfor());
        EXPECT_EQ(fresh->memfor(), c->memfor());
    }
    // The layouts, value by value.
    grpConstraint* atmost = static_cast<grpConstraint*>(f.s->getConstraint(6));
    EXPECT_EQ(f.a.record(*atmost), bytes(rec().i32(3).str(u"North").i32(1)));
    EXPECT_EQ(f.a.record(*f.s->getConstraint(13)),
              bytes(rec().i32(9).str(u"South").i32(1).i32(1).f64(50)));
    EXPECT_EQ(f.a.record(*f.s->getConstraint(12)),
              bytes(rec().i32(8).str(u"North").i32(1).i32(0).u16(cid::measure).i32(1).f64(30)));
    EXPECT_EQ(f.a.record(*f.s->getConstraint(10)),
              bytes(rec().i32(8).u16(cid::measure).i32(2).f64(3)));
    EXPECT_EQ(f.a.record(*f.s->getConstraint(2)), bytes(rec().i32(6).i32(0).i32(3)));
    Constraint base(&f.a, 4, f.s);
    EXPECT_EQ(f.a.record(base), bytes(rec().i32(4)));
}

TEST(Constraint, OlderRecords) {
    portfoliomodel f;
    // Type 43: no count; a type-44 resource record has no class id and means a measure.
    grpConstraint grp(&f.a);
    EXPECT_TRUE(f.a.readrecord(grp, rec().i32(5).str(u"South"), 43));
    EXPECT_EQ(grp.group, f.south);
    EXPECT_EQ(grp.count, 1);
    EXPECT_TRUE(f.a.readrecord(grp, rec().i32(5).str(u"South").i32(2), 44));
    EXPECT_EQ(grp.count, 2);
    resConstraint res(&f.a);
    EXPECT_TRUE(f.a.readrecord(res, rec().i32(8).i32(2).f64(3), 44));
    EXPECT_EQ(res.member, f.staff);
    EXPECT_TRUE(f.a.readrecord(res, rec().i32(8).u16(cid::goal).i32(0).f64(3), 45));
    EXPECT_EQ(res.member, f.a.g(0));
    // The percentage record stores the class id in every type.
    pctConstraint pct(&f.a);
    EXPECT_TRUE(f.a.readrecord(
        pct, rec().i32(9).str(u"North").i32(0).u16(cid::measure).i32(1).f64(12), 43));
    EXPECT_EQ(pct.member, f.capital);
    EXPECT_FALSE(pct.total);
    EXPECT_EQ(pct.pct, 12.0);
    EXPECT_EQ(pct.count, 1);
    // Out-of-range indices leave the references null.
    altConstraint alt(&f.a);
    EXPECT_TRUE(f.a.readrecord(alt, rec().i32(1).i32(17)));
    EXPECT_EQ(alt.alt, nullptr);
}

TEST(Constraint, GroupFoundByFullNameFirst) {
    portfoliomodel f;
    f.a.namedisplay = 113; // groups show their IDs: North "0", South "1"
    Group* named1 = f.addgroup(u"1", {});
    named1->setid(u"7");
    grpConstraint c(&f.a);
    EXPECT_TRUE(f.a.readrecord(c, rec().i32(1).str(u"1").i32(1)));
    EXPECT_EQ(c.group, named1);
    // A displayed name still finds its group when no full name matches.
    EXPECT_TRUE(f.a.readrecord(c, rec().i32(1).str(u"0").i32(1)));
    EXPECT_EQ(c.group, f.north);
    EXPECT_TRUE(f.a.readrecord(c, rec().i32(1).str(u"Nowhere").i32(1)));
    EXPECT_EQ(c.group, nullptr);
    c.scenario = f.s;
    EXPECT_EQ(c.numConst(), 0);
    // The record stores the full name whatever is displayed.
    grpConstraint south(&f.a, f.south, 1, f.s);
    EXPECT_EQ(f.a.record(south), bytes(rec().i32(1).str(u"South").i32(1)));
}
