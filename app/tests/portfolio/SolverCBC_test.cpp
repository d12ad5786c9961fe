// The optimal method against the enumeration oracle on seeded random scenarios, the worked
// example, the statuses of limited, infeasible and cancelled runs, the progress dialog, and the
// budget sweep.
#include "app/portfolio/SolverCBC.h"

#include <gtest/gtest.h>

#include "app/portfolio/CbcRun.h"
#include "app/portfolio/SolverDlg.h"
#include "app/tests/portfolio/PortfolioFixture.h"
#include "base/text.h"
#include "model/core/sensitivity.h"

using portfoliotest::Projects;

namespace {

class Optimal : public portfoliotest::SolverTest {
protected:
    SolverCBC solver;
};

// A knapsack of 30 items with awkward weights: enough branching that a tiny iteration limit
// stops the run.
void hardKnapsack(Projects& f) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> weight(300, 999);
    for (int i = 0; i < 30; ++i) {
        int w = weight(rng);
        f.project((w + weight(rng) % 97) / 2000.0, {static_cast<double>(w)});
    }
    f.budget(0, 7001);
}

} // namespace

TEST_F(Optimal, AgreesWithEnumerationOnSeededRandomScenarios) {
    int feasible = 0;
    int flagsCompared = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        Projects f(3);
        std::mt19937 rng(seed);
        portfoliotest::randomScenario(f, rng);
        portfoliotest::EnumerationSolver oracle;
        SolveResult expected = oracle.optimize(f.s, false);
        SolveResult got = solver.optimize(f.s, false);
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        if (expected.status == SolveStatus::Infeasible) {
            EXPECT_EQ(got.status, SolveStatus::Infeasible);
            EXPECT_FALSE(got.chosen);
            continue;
        }
        ++feasible;
        ASSERT_EQ(got.status, SolveStatus::Optimal);
        ASSERT_TRUE(got.chosen);
        EXPECT_NEAR(got.objective, expected.objective, 1e-9);
        for (int i = 0; i < f.s->getNumConstraints(); ++i)
            EXPECT_TRUE(f.s->getConstraint(i)->met(got.chosen.get())) << "constraint " << i;
        if (!oracle.ties) {
            ++flagsCompared;
            EXPECT_EQ(Projects::chosen(got.chosen.get()), Projects::chosen(expected.chosen.get()));
        }
    }
    // The generator must give the comparison something to bite on.
    EXPECT_GE(feasible, 40);
    EXPECT_GE(flagsCompared, 20);
}

TEST_F(Optimal, FourProjectsMeetTheBudgetExactlyWithTheSecondThirdAndFourth) {
    Projects f;
    portfoliotest::fourProjects(f);
    SolveResult r = solver.optimize(f.s, false);
    EXPECT_EQ(r.status, SolveStatus::Optimal);
    ASSERT_TRUE(r.chosen);
    EXPECT_EQ(Projects::chosen(r.chosen.get()), (std::vector<int>{1, 2, 3}));
    EXPECT_NEAR(r.objective, 0.4286 + 0.7857 + 0.2857, 1e-12);
    EXPECT_DOUBLE_EQ(r.chosen->totalCost(f.s), 10000);
    EXPECT_EQ(r.chosen->budgetAmts.d(0), 10000);
    // solve runs the optimal method for method 0.
    f.s->method = 0;
    EXPECT_EQ(Projects::chosen(solver.solve(f.s, true).chosen.get()), (std::vector<int>{1, 2, 3}));
}

TEST_F(Optimal, ModelsWithoutBudgetsOrWithAnInactiveOne) {
    // No budget rows: every item with positive benefit is taken. An inactive budget's row has
    // no coefficients and never binds.
    for (bool inactiveBudget : {false, true}) {
        Projects f;
        f.project(0.5, {100});
        f.project(0.0, {100});
        f.project(0.2, {100});
        if (inactiveBudget) f.budget(0, 10, false);
        SolveResult r = solver.optimize(f.s, false);
        EXPECT_EQ(r.status, SolveStatus::Optimal);
        ASSERT_TRUE(r.chosen);
        EXPECT_NEAR(r.objective, 0.7, 1e-12);
    }
}

TEST(MipSelection, ValuesAboveNinetyNineHundredthsSelect) {
    EXPECT_EQ(MipProblem::selection({0.0, 0.5, 0.99, 0.995, 1.0, 1.2}),
              (std::vector<int>{0, 0, 0, 1, 1, 1}));
    MipProblem p;
    p.columns = 2;
    p.objective = {3, 4};
    p.rows = {solverrow::fromdense({1, 1}, 'L', 1)};
    EXPECT_TRUE(p.feasible({0.99, 1.0}));  // 0.99 is out: one selected
    EXPECT_FALSE(p.feasible({0.995, 1.0})); // 0.995 is in: two selected
    EXPECT_EQ(p.value({0.99, 1.0}), 4);
    EXPECT_FALSE(p.feasible({1.0})) << "a solution of the wrong size";
}

TEST_F(Optimal, AnInfeasibleRunSaysSoAndStoresNothing) {
    Projects f;
    portfoliotest::fourProjects(f);
    f.add(new altConstraint(&f.a, f.alts[0], ctype::force, f.s));
    f.add(new altConstraint(&f.a, f.alts[2], ctype::force, f.s));
    f.add(new altConstraint(&f.a, f.alts[3], ctype::force, f.s)); // 10714 > 10000
    SolveResult quiet = solver.optimize(f.s, false);
    EXPECT_EQ(quiet.status, SolveStatus::Infeasible);
    EXPECT_FALSE(quiet.chosen);
    EXPECT_FALSE(quiet.message.empty()) << "the solver's last line";

    user.AnswerMessageBox(IDOK);
    SolveResult shown = solver.optimize(f.s, true);
    EXPECT_EQ(shown.status, SolveStatus::Infeasible);
    ASSERT_FALSE(user.Asked().empty());
    EXPECT_EQ(user.Asked().back().text, shown.message);
    EXPECT_EQ(f.s->portfolio, nullptr);
}

TEST_F(Optimal, AnIterationLimitStopsTheRunWithItsStatus) {
    Projects f;
    hardKnapsack(f);
    f.s->iterLimit = 1;
    user.AnswerMessageBox(IDOK);
    SolveResult r = solver.optimize(f.s, true);
    EXPECT_TRUE(r.status == SolveStatus::StoppedIncumbent ||
                r.status == SolveStatus::StoppedNoIncumbent);
    EXPECT_EQ(r.chosen != nullptr, r.status == SolveStatus::StoppedIncumbent);
    if (r.chosen) {
        EXPECT_LE(r.chosen->totalCost(f.s), 7001);
    }
    ASSERT_EQ(user.Asked().size(), 1u) << "a run without a proven optimum shows its last line";
    EXPECT_EQ(user.Asked().back().text, r.message);
    EXPECT_EQ(r.message, r.chosen ? u"Iteration limit was reached. Feasible"
                                  : u"Iteration limit was reached. Not feasible");

    f.s->iterLimit = 1000000;
    SolveResult full = solver.optimize(f.s, false);
    EXPECT_EQ(full.status, SolveStatus::Optimal);
    if (r.chosen) {
        EXPECT_LE(r.objective, full.objective + 1e-9);
    }
}

TEST_F(Optimal, CancelStoresNothingAndShowsNothing) {
    Projects f;
    hardKnapsack(f);
    int turns = 0;
    bool sawDialog = false;
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        ++turns;
        auto* dlg = dynamic_cast<SolverDlg*>(run.View());
        ASSERT_NE(dlg, nullptr);
        if (!run.ViewOpen() || dlg->Cancelled()) return;
        sawDialog = true;
        EXPECT_EQ(dlg->GetWindowText(), u"Finding Optimum Portfolio");
        EXPECT_EQ(dlg->GetDlgItemText(SolverDlg::kHeading), u"Portfolio Optimization in Progress");
        EXPECT_TRUE(dlg->ClickButton(IDCANCEL));
        EXPECT_TRUE(run.Snapshot().cancelRequested);
    });
    SolveResult r = solver.optimize(f.s, true); // Cancel shows no message box
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.chosen);
    EXPECT_NE(r.status, SolveStatus::Optimal);
    EXPECT_TRUE(user.Asked().empty());
}

TEST_F(Optimal, TheDialogShowsTheSolverStatusAndGoesAtTheEnd) {
    Projects f;
    portfoliotest::fourProjects(f);
    std::vector<std::u16string> statuses;
    HWND dialog;
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        auto* dlg = dynamic_cast<SolverDlg*>(run.View());
        if (!dlg || !run.ViewOpen()) return;
        dialog = dlg->GetSafeHwnd();
        statuses.push_back(dlg->GetDlgItemText(SolverDlg::kStatus));
    });
    EXPECT_EQ(solver.optimize(f.s, false).status, SolveStatus::Optimal);
    ASSERT_FALSE(statuses.empty());
    // Whatever the worker had reached when the dialog looked: not started, solving, or the
    // solver's own progress line.
    for (const std::u16string& text : statuses)
        EXPECT_TRUE(text == u"Solver Status: Not Started" || text == u"Solving" ||
                    text.starts_with(u"Iteration "))
            << base::toUtf8(text);
    EXPECT_EQ(CWnd::FromHandle(dialog), nullptr);
}

TEST_F(Optimal, ASweepSolvesEveryStepToItsOptimumAndLeavesTheBudgetsAlone) {
    Projects f;
    portfoliotest::fourProjects(f);
    sensitivity record(0, &f.a);
    record.frontiermethod = 0;
    record.budgetindex = -1;
    record.startamount = 0;
    record.endamount = 14000;
    record.increment = 500;
    solver.computeSequence(f.s, &record);
    EXPECT_EQ(f.budgetAt(0)->amount, 10000);
    // Each portfolio is the enumerated best at its amount; equal neighbours appear once.
    ASSERT_GT(record.portfolios.GetItemsInContainer(), 3);
    double lastBenefit = -1;
    bool sawTenThousand = false;
    for (int k = 0; k < record.portfolios.GetItemsInContainer(); ++k) {
        auto* p = static_cast<portfolio*>(record.portfolios.nc(k));
        double amount = p->budgetAmts.d(0);
        Projects g;
        portfoliotest::fourProjects(g);
        g.budgetAt(0)->amount = amount;
        portfoliotest::EnumerationSolver oracle;
        SolveResult best = oracle.optimize(g.s, false);
        EXPECT_EQ(Projects::chosen(p), Projects::chosen(best.chosen.get())) << amount;
        double benefit = 0;
        for (int i : Projects::chosen(p))
            benefit += f.s->benefit(f.alts[i]);
        EXPECT_GE(benefit, lastBenefit) << amount;
        lastBenefit = benefit;
        if (amount == 10000) {
            sawTenThousand = true;
            EXPECT_EQ(Projects::chosen(p), (std::vector<int>{1, 2, 3}));
        }
    }
    EXPECT_TRUE(sawTenThousand);
}

TEST_F(Optimal, CancelDuringASweepKeepsOnlyOptimaAndTheBudgets) {
    // Where the Cancel lands depends on the machine; whatever was kept is optimal at its step.
    Projects f;
    portfoliotest::fourProjects(f);
    sensitivity record(0, &f.a);
    record.frontiermethod = 0;
    record.budgetindex = 0;
    record.startamount = 1000;
    record.endamount = 14000;
    record.increment = 1000;
    bool cancelled = false;
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        if (run.Snapshot().done >= 3 && !cancelled) {
            run.Cancel();
            cancelled = true;
        }
    });
    solver.computeSequence(f.s, &record);
    for (int k = 0; k < record.portfolios.GetItemsInContainer(); ++k) {
        auto* p = static_cast<portfolio*>(record.portfolios.nc(k));
        Projects g;
        portfoliotest::fourProjects(g);
        g.budgetAt(0)->amount = p->budgetAmts.d(0);
        portfoliotest::EnumerationSolver oracle;
        EXPECT_EQ(Projects::chosen(p), Projects::chosen(oracle.optimize(g.s, false).chosen.get()));
    }
    EXPECT_EQ(f.budgetAt(0)->amount, 10000);
}

TEST(CbcRun, RightHandSidesChangeBetweenSolvesAndTheCancelFlagStops) {
    MipProblem p;
    p.columns = 3;
    p.objective = {5, 4, 3};
    p.rows = {solverrow::fromdense({2, 3, 1}, 'L', 5), solverrow::fromdense({1, 1, 1}, 'G', 1)};
    CbcRun run(p);
    MipMonitor none;
    MipSolution a = run.solve(none);
    EXPECT_EQ(a.status, MipStatus::Optimal);
    EXPECT_EQ(MipProblem::selection(a.values), (std::vector<int>{1, 1, 0}));
    run.setRhs(0, 3);
    MipSolution b = run.solve(none, &a.values); // the old optimum no longer fits: not used
    EXPECT_EQ(MipProblem::selection(b.values), (std::vector<int>{1, 0, 1}));
    run.setRhs({0, 4}); // at least 4 of 3 columns
    EXPECT_EQ(run.solve(none).status, MipStatus::Infeasible);

    std::atomic<bool> cancel{true};
    MipMonitor stopping;
    stopping.cancel = &cancel;
    run.setRhs({5, 1});
    EXPECT_NE(run.solve(stopping).status, MipStatus::Optimal);
}

TEST_F(Optimal, SelfTestSolvesItsFixedProgram) {
    EXPECT_EQ(solver.selfTest(), u"CBC Solution 1 0\n");
}
