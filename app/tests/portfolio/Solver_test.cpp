// The solver's greedy methods, item order and bookkeeping, the frontier sequences and the
// sweep's steps.
#include "app/portfolio/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/tests/portfolio/PortfolioFixture.h"
#include "model/core/sensitivity.h"

using portfoliotest::Projects;

namespace {

class Greedy : public portfoliotest::SolverTest {
protected:
    Solver solver;

    SolveResult byMethod(Projects& f, int method) {
        f.s->method = method;
        return solver.solve(f.s, false);
    }
};

} // namespace

TEST_F(Greedy, FourProjectsByRatioTakeTheFirstAndThird) {
    Projects f;
    portfoliotest::fourProjects(f);
    SolveResult r = byMethod(f, 1);
    EXPECT_EQ(r.status, SolveStatus::Heuristic);
    ASSERT_TRUE(r.chosen);
    EXPECT_EQ(Projects::chosen(r.chosen.get()), (std::vector<int>{0, 2}));
    EXPECT_EQ(r.chosen->budgetAmts.d(0), 10000);
}

TEST_F(Greedy, MethodOneStopsAtTheFirstMisfit) {
    // By ratio: P1 (1.0), P2 (0.9), P3 (0.5). P2 does not fit after P1; P3 would, but the walk
    // has ended.
    Projects f;
    f.project(0.60, {60});
    f.project(0.45, {50});
    f.project(0.10, {20});
    f.budget(0, 100);
    EXPECT_EQ(Projects::chosen(byMethod(f, 1).chosen.get()), (std::vector<int>{0}));
}

TEST_F(Greedy, EqualRatiosKeepItemOrderAndFreeBenefitComesFirst) {
    Projects f;
    f.project(0.2, {20});
    f.project(0.4, {40});
    f.project(0.1, {10});
    f.project(0.05, {0}); // ratio 1e99
    f.project(0.0, {0});  // ratio 0
    f.budget(0, 100);
    auto p = std::make_unique<portfolio>(0, &f.a);
    solver.prepareItems(f.s, p.get());
    EXPECT_EQ(solver.orderItems(f.s, false, p.get()), (std::vector<int>{3, 0, 1, 2, 4}));
    EXPECT_EQ(solver.orderItems(f.s, true, p.get()), (std::vector<int>{3, 0, 1, 2, 4}));
}

TEST_F(Greedy, ATotalBudgetOfZero) {
    // Method 1 selects nothing, even what is forced. Method 2 places forced items first and
    // only then judges the budget: a free forced item is selected, a costly one is refused.
    Projects f;
    f.project(0.5, {10});
    f.project(0.3, {0});
    f.project(0.9, {0});
    f.budget(0, 0);
    f.add(new altConstraint(&f.a, f.alts[1], ctype::force, f.s));
    EXPECT_EQ(Projects::chosen(byMethod(f, 1).chosen.get()), std::vector<int>{});
    SolveResult free = byMethod(f, 2);
    EXPECT_EQ(free.status, SolveStatus::Heuristic);
    EXPECT_EQ(Projects::chosen(free.chosen.get()), (std::vector<int>{1}));

    f.add(new altConstraint(&f.a, f.alts[0], ctype::force, f.s));
    user.ExpectMessageBox(u"No feasible solution", IDOK);
    SolveResult costly = byMethod(f, 2);
    EXPECT_EQ(costly.status, SolveStatus::Infeasible);
    EXPECT_FALSE(costly.chosen);
    EXPECT_EQ(costly.message, u"No feasible solution");
}

TEST_F(Greedy, MethodTwoSwapsARivalOnlyForMoreBenefitAndPaysTheDifference) {
    // P1 (benefit 0.4, cost 40) has a larger form V (x1.5 cost, x1.25 benefit: 0.5 for 60) and
    // a smaller one W (x0.25 cost, x0.5 benefit: 0.2 for 10). P2 (0.3 for 30) and P3 (0.25 for
    // 50) form an exclusive group: at most one of them. Columns: P1 0, P2 1, P3 2, then P1's
    // forms by cost: W 3, V 4.
    // W (ratio 0.02) first; P1 replaces it for 0.4 > 0.2, paying 30 more; P2 fits (70); V
    // replaces P1 for 0.5 > 0.4, paying 20 more (90: at a total of 90 only the difference
    // fits). P3 would replace P2 for less benefit, so it is skipped even with room to spare.
    for (double total : {90.0, 200.0}) {
        Projects f;
        f.project(0.4, {40});
        f.project(0.3, {30});
        f.project(0.25, {50});
        f.budget(0, total);
        f.variants(0, {{1.5, 1.25}, {0.25, 0.5}});
        f.add(f.counted(f.group({1, 2}), ctype::atmost, 1));
        SolveResult r = byMethod(f, 2);
        ASSERT_TRUE(r.chosen);
        EXPECT_EQ(Projects::chosen(r.chosen.get()), (std::vector<int>{1, 4})) << total;
        EXPECT_DOUBLE_EQ(r.chosen->totalCost(f.s), 90) << total;
    }
}

TEST_F(Greedy, MethodTwoPicksTheCheapestEligibleMemberOfAGroupThatMustBePicked) {
    Projects f;
    f.project(0.9, {50});
    f.project(0.1, {5});
    f.project(0.2, {10});
    f.budget(0, 20);
    Group* g = f.group({0, 1, 2});
    f.add(f.counted(g, ctype::exactly, 1));
    f.add(new altConstraint(&f.a, f.alts[1], ctype::exclude, f.s));
    // P2 is excluded, so the pick is P3 (10); P1 would replace it but costs 40 more than fits.
    EXPECT_EQ(Projects::chosen(byMethod(f, 2).chosen.get()), (std::vector<int>{2}));

    f.add(new altConstraint(&f.a, f.alts[2], ctype::exclude, f.s));
    f.add(new altConstraint(&f.a, f.alts[0], ctype::exclude, f.s));
    user.ExpectMessageBox(u"No feasible solution", IDOK);
    EXPECT_EQ(byMethod(f, 2).status, SolveStatus::Infeasible);
}

TEST_F(Greedy, AMethodOutOfRangeFindsNothingAndSaysNothing) {
    Projects f;
    portfoliotest::fourProjects(f);
    for (int method : {-1, 3}) {
        SolveResult r = byMethod(f, method);
        EXPECT_EQ(r.status, SolveStatus::Failed);
        EXPECT_FALSE(r.chosen);
    }
    EXPECT_EQ(byMethod(f, 0).status, SolveStatus::Failed) << "the base has no optimal method";
}

TEST_F(Greedy, SelectingInForcedModeTakesTheFirstFormOfASetWithoutIdentityFirst) {
    Projects f;
    f.project(0.5, {40});
    f.budget(0, 100);
    variantSet* set = f.variants(0, {{0.5, 0.6}}); // cheaper than the identity: sorted first
    ASSERT_FALSE(set->v(0)->identity);
    auto p = std::make_unique<portfolio>(0, &f.a);
    solver.prepareItems(f.s, p.get());
    EXPECT_DOUBLE_EQ(solver.selectItem(f.s, p.get(), f.alts[0], true), 20);
    EXPECT_EQ(Projects::chosen(p.get()), (std::vector<int>{1}));
    EXPECT_DOUBLE_EQ(solver.deselectItem(f.s, p.get(), f.alts[0]), 0) << "not selected itself";
    EXPECT_DOUBLE_EQ(solver.deselectItem(f.s, p.get(), set->v(0)), 20);
    EXPECT_EQ(Projects::chosen(p.get()), std::vector<int>{});
}

TEST(SweepAmounts, CountsTheStepsFirst) {
    struct Case {
        double start, end, step;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {100, 200, 50, {100, 150, 200}},
        {0, 0.3, 0.1, {0, 0.1, 0.2, 0.3}}, // 0.1 added thrice misses 0.3
        {0, 1, 0.3, {0, 0.3, 0.6, 0.9}},
        {100, 100, 10, {100}},
        {200, 100, 50, {}},
        {0, 100, 0, {}},
        {0, 100, -5, {}},
        {0, 1000, 1, {}}, // 1001 steps
    };
    for (const Case& c : cases) {
        std::vector<double> got = sweepAmounts(c.start, c.end, c.step);
        ASSERT_EQ(got.size(), c.expected.size()) << c.start << " " << c.end << " " << c.step;
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_NEAR(got[k], c.expected[k], 1e-12);
        if (!got.empty()) {
            EXPECT_LE(got.back(), c.end);
        }
    }
    EXPECT_EQ(sweepAmounts(0, 999, 1).size(), 1000u);
}

TEST_F(Greedy, BenefitCostSequenceAddsOneItemAtATimeWithItsOwnCosts) {
    Projects f(2);
    f.project(0.5, {10, 1});
    f.project(0.9, {10, 2});
    f.project(0.1, {10, 3});
    f.budget(0, 15);
    f.budget(1, 2);
    sensitivity record(0, &f.a);
    record.frontiermethod = 1;
    solver.computeSequence(f.s, &record);
    ASSERT_EQ(record.portfolios.GetItemsInContainer(), 4);
    const std::vector<std::vector<int>> chosen = {{}, {1}, {0, 1}, {0, 1, 2}};
    const std::vector<std::vector<double>> amounts = {{0, 0}, {10, 2}, {20, 3}, {30, 6}};
    for (int k = 0; k < 4; ++k) {
        auto* p = static_cast<portfolio*>(record.portfolios.nc(k));
        EXPECT_EQ(Projects::chosen(p), chosen[k]) << k;
        EXPECT_EQ(p->budgetAmts.d(0), amounts[k][0]) << k;
        EXPECT_EQ(p->budgetAmts.d(1), amounts[k][1]) << k;
    }
    EXPECT_EQ(f.budgetAt(0)->amount, 15) << "the scenario's budgets stay";
}

TEST_F(Greedy, OrderOfBuyStartsFromForcedItemsAndSwapsRivals) {
    Projects f;
    f.project(0.4, {40});
    f.project(0.2, {20});
    f.project(0.2, {25});
    f.budget(0, 10); // no budget limit applies
    f.variants(0, {{1.5, 1.25}});
    f.add(new altConstraint(&f.a, f.alts[2], ctype::force, f.s));
    sensitivity record(0, &f.a);
    record.frontiermethod = 2;
    solver.computeSequence(f.s, &record);
    // Start: P3 forced. Then P1 (ratio 0.01), P2 (0.01, later index), V (over P1: 0.1 for 20).
    const std::vector<std::vector<int>> chosen = {{2}, {0, 2}, {0, 1, 2}, {1, 2, 3}};
    ASSERT_EQ(record.portfolios.GetItemsInContainer(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Projects::chosen(static_cast<portfolio*>(record.portfolios.nc(k))), chosen[k])
            << k;
    auto* last = static_cast<portfolio*>(record.portfolios.nc(3));
    EXPECT_DOUBLE_EQ(last->budgetAmts.d(0), 20 + 25 + 60);
}

TEST_F(Greedy, ASequenceOfAnotherModeLeavesTheRecordAlone) {
    Projects f;
    portfoliotest::fourProjects(f);
    sensitivity record(0, &f.a);
    record.portfolios.add(new portfolio(0, &f.a));
    record.frontiermethod = 3;
    solver.computeSequence(f.s, &record);
    EXPECT_EQ(record.portfolios.GetItemsInContainer(), 1);
}

namespace {

// Answers each sweep step with a selection by the step's amount, and none (as after Cancel or
// without a proven optimum) for the steps listed.
class StubSweep : public Solver {
public:
    std::vector<int> unproven;
    std::vector<std::vector<double>> asked;

protected:
    std::vector<std::unique_ptr<portfolio>> optimizeSteps(
        Scenario* s, const std::vector<std::vector<double>>& amounts,
        const std::vector<double>&) override {
        asked = amounts;
        std::vector<std::unique_ptr<portfolio>> out;
        for (std::size_t k = 0; k < amounts.size(); ++k) {
            if (std::find(unproven.begin(), unproven.end(), int(k)) != unproven.end()) {
                out.emplace_back();
                continue;
            }
            auto p = newPortfolio(s, &amounts[k]);
            // Project 1 from a total of 100 on, project 2 too from 200 on.
            double total = amounts[k][0] + amounts[k][1];
            if (total >= 100) p->flags.set(1, 0);
            if (total >= 200) p->flags.set(1, 1);
            out.push_back(std::move(p));
        }
        return out;
    }
};

} // namespace

TEST_F(Greedy, ASweepKeepsProvenStepsOnceEachWithTheirOwnAmounts) {
    Projects f(2);
    f.project(0.5, {60, 10});
    f.project(0.4, {70, 10});
    f.budget(0, 30);
    f.budget(1, 10);
    StubSweep solver;
    solver.unproven = {3}; // 150: left out
    sensitivity record(0, &f.a);
    record.budgetindex = -1;
    record.startamount = 0;
    record.endamount = 200;
    record.increment = 50;
    solver.computeSequence(f.s, &record);
    // All budgets by their shares of 40 (3/4 and 1/4).
    ASSERT_EQ(solver.asked.size(), 5u);
    EXPECT_EQ(solver.asked[2], (std::vector<double>{75, 25}));
    // 0 and 50 select nothing (one portfolio), 100 project 1, 150 unproven, 200 both.
    ASSERT_EQ(record.portfolios.GetItemsInContainer(), 3);
    const std::vector<std::vector<int>> chosen = {{}, {0}, {0, 1}};
    const double totals[] = {0, 100, 200};
    for (int k = 0; k < 3; ++k) {
        auto* p = static_cast<portfolio*>(record.portfolios.nc(k));
        EXPECT_EQ(Projects::chosen(p), chosen[k]) << k;
        EXPECT_DOUBLE_EQ(p->getTotalBudget(), totals[k]) << k;
    }
    EXPECT_EQ(f.budgetAt(0)->amount, 30);
    EXPECT_EQ(f.budgetAt(1)->amount, 10);

    // One budget swept alone; budgets summing to 0 share the amount equally.
    record.budgetindex = 1;
    solver.computeSequence(f.s, &record);
    EXPECT_EQ(solver.asked[2], (std::vector<double>{30, 100}));
    f.budgetAt(0)->amount = 0;
    f.budgetAt(1)->amount = 0;
    record.budgetindex = -1;
    solver.computeSequence(f.s, &record);
    EXPECT_EQ(solver.asked[2], (std::vector<double>{50, 50}));
}
