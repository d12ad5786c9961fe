// The optimal method against the enumeration oracle on seeded random scenarios, the worked
// example, the statuses of limited, infeasible and cancelled runs, the progress dialog, and the
// budget sweep.
#include "app/portfolio/SolverCBC.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "app/portfolio/CbcRace.h"
#include "app/portfolio/CbcRun.h"
#include "app/portfolio/SolverDlg.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/tests/portfolio/PortfolioFixture.h"
#include "base/text.h"
#include "bench/PortfolioScenarios.h"
#include "model/core/sensitivity.h"
#include "model/prefs/solvermodel.h"

using portfoliotest::Projects;
namespace fs = std::filesystem;

// Faults of the libraries, not of ours, that the leak checker leaves alone: CoinUtils 2.11's
// presolve loses a 40-byte array in presolve_dupmajor on some models that the integer
// preprocessing of runs beside the standard driver reaches, and Cbc 2.10 loses the open nodes of
// a search on its threads that an event stops (a race the other run has won).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:presolve_dupmajor\n"
           "leak:CbcModel::doOneNode\n"
           "leak:CbcModel::chooseBranch\n";
}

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

// The record of a frontier by the optimal method: the budget (-1: the total) from start to
// end in steps.
void optimalSweep(sensitivity& record, int budget, double start, double end, double step) {
    record.frontiermethod = 0;
    record.budgetindex = budget;
    record.startamount = start;
    record.endamount = end;
    record.increment = step;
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
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        ++turns;
        run.Cancel();
    });
    SolveResult r = solver.optimize(f.s, true); // Cancel shows no message box
    EXPECT_GT(turns, 0);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.chosen);
    EXPECT_NE(r.status, SolveStatus::Optimal);
    EXPECT_TRUE(user.Asked().empty());
}

TEST_F(Optimal, AQuickSolveShowsNoDialogAndASweepShowsItsStatusAndGoesAtTheEnd) {
    Projects f;
    portfoliotest::fourProjects(f);
    bool opened = false;
    {
        platform::ProgressHookScope hook(
            [&](platform::ProgressRun& run) { opened = opened || run.ViewOpen(); });
        EXPECT_EQ(solver.optimize(f.s, false).status, SolveStatus::Optimal);
    }
    EXPECT_FALSE(opened) << "a solve of milliseconds flashed the progress dialog up";
    std::vector<std::u16string> statuses;
    HWND dialog{};
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        auto* dlg = dynamic_cast<SolverDlg*>(run.View());
        if (!dlg || !run.ViewOpen()) return;
        dialog = dlg->GetSafeHwnd();
        EXPECT_EQ(dlg->GetWindowText(), u"Finding Optimum Portfolio");
        EXPECT_EQ(dlg->GetDlgItemText(IDC_SOLVER_HEADING), u"Portfolio Optimization in Progress");
        statuses.push_back(dlg->GetDlgItemText(IDC_SOLVER_STATUS));
    });
    sensitivity record(0, &f.a);
    optimalSweep(record, -1, 0, 14000, 500);
    solver.computeSequence(f.s, &record);
    ASSERT_FALSE(statuses.empty());
    // Whatever the workers had reached when the dialog looked: not started, or a step's label
    // followed by solving or the solver's own progress line.
    for (const std::u16string& text : statuses)
        EXPECT_TRUE(text == u"Solver Status: Not Started" ||
                    (text.starts_with(u"Budget = ") &&
                     (text.ends_with(u"Solving") ||
                      text.find(u"Best benefit found so far: ") != text.npos ||
                      text.ends_with(u"Looking for a first portfolio"))))
            << base::toUtf8(text);
    EXPECT_EQ(CWnd::FromHandle(dialog), nullptr);
}

TEST_F(Optimal, ASweepSolvesEveryStepToItsOptimumAndLeavesTheBudgetsAlone) {
    Projects f;
    portfoliotest::fourProjects(f);
    sensitivity record(0, &f.a);
    optimalSweep(record, -1, 0, 14000, 500);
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
    optimalSweep(record, 0, 1000, 14000, 1000);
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
    // With the standard driver and with the setup of the runs beside it.
    MipProblem p;
    p.columns = 3;
    p.objective = {5, 4, 3};
    p.rows = {solverrow::fromdense({2, 3, 1}, 'L', 5), solverrow::fromdense({1, 1, 1}, 'G', 1)};
    for (bool driver : {true, false}) {
        SCOPED_TRACE(driver ? "driver" : "own setup");
        CbcRun run(p);
        run.setSetup({.driver = driver});
        MipMonitor none;
        MipSolution a = run.solve(none);
        EXPECT_EQ(a.status, MipStatus::Optimal);
        EXPECT_EQ(MipProblem::selection(a.values), (std::vector<int>{1, 1, 0}));
        const std::vector<double> start = {0, 0, 1}; // fits, but is not the best
        MipSolution started = run.solve(none, &start);
        EXPECT_EQ(started.status, MipStatus::Optimal);
        EXPECT_EQ(MipProblem::selection(started.values), (std::vector<int>{1, 1, 0}));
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
}

TEST(CbcRun, TheDivingSetupWritesNothingToStandardOutput) {
    // Ten knapsack rows over 120 columns: a search deep enough for the simplex's fast dives,
    // which print every node unless told otherwise.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> weight(300, 999);
    MipProblem p;
    p.columns = 120;
    for (int c = 0; c < p.columns; ++c)
        p.objective.push_back(weight(rng) / 1000.0);
    for (int r = 0; r < 10; ++r) {
        std::vector<double> row;
        for (int c = 0; c < p.columns; ++c)
            row.push_back(weight(rng));
        p.rows.push_back(solverrow::fromdense(row, 'L', 19200 + r));
    }
    CbcRun run(p);
    run.setSetup({.driver = false});
    // Runs of this test in other build trees share the temporary folder.
    const fs::path out =
        fs::path(::testing::TempDir()) / ("cbc-stdout-" + std::to_string(::getpid()) + ".txt");
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 1);
    MipSolution s = run.solve(MipMonitor{});
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    ::close(file);
    EXPECT_EQ(s.status, MipStatus::Optimal);
    EXPECT_EQ(fs::file_size(out), 0u) << "the search printed its nodes";
    fs::remove(out);
}

TEST_F(Optimal, TheSetupBesideTheDriverFindsTheDriversOptimumOnSeededRandomScenarios) {
    // Runs that cannot have the standard driver preprocess the model themselves and carry the
    // answer back: same status, same objective, a selection meeting every row.
    int optimal = 0;
    int infeasible = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        Projects f(3);
        std::mt19937 rng(seed);
        portfoliotest::randomScenario(f, rng);
        const MipProblem p = MipProblem::from(buildsolvermodel(f.s), f.s->iterLimit);
        CbcRun driver(p);
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        const MipSolution expected = driver.solve(MipMonitor{});
        // Preprocessed, as the model stands, on Cbc's threads, with cuts at the root, trusting
        // pseudo-costs at once and after one strong branching; last, the races of three runs
        // and of every setup.
        const CbcRun::Setup own[] = {
            {.driver = false},
            {.driver = false, .preprocess = false},
            {.driver = false, .threads = 3},
            {.driver = false, .bestBoundFirst = true, .rootCuts = true},
            {.driver = false, .bestBoundFirst = true, .beforeTrust = 0},
            {.driver = false, .preprocess = false, .bestBoundFirst = true, .beforeTrust = 1},
        };
        const int setups = static_cast<int>(std::size(own));
        for (int setup = 0; setup < setups + 2; ++setup) {
            SCOPED_TRACE(::testing::Message() << "setup " << setup);
            MipSolution got;
            if (setup < setups) {
                CbcRun run(p);
                run.setSetup(own[setup]);
                got = run.solve(MipMonitor{});
            } else {
                got = raceSolve(p, p.rhs(), MipMonitor{}, setup == setups ? 3 : 7);
            }
            ASSERT_EQ(got.status, expected.status);
            if (got.status == MipStatus::Infeasible) {
                EXPECT_FALSE(got.incumbent);
                EXPECT_FALSE(got.lastLine.empty()) << "the line the user is shown";
                continue;
            }
            ASSERT_EQ(got.status, MipStatus::Optimal);
            EXPECT_TRUE(p.feasible(got.values));
            EXPECT_NEAR(got.objective, expected.objective, 1e-9);
        }
        ++(expected.status == MipStatus::Infeasible ? infeasible : optimal);
    }
    EXPECT_GE(optimal, 40);
    EXPECT_GE(infeasible, 1);
}


namespace {

// A knapsack of n columns on two budgets, each holding about a third of what all would cost;
// with atLeast, a row asking for more columns than exist (no selection meets it).
MipProblem twoBudgetKnapsack(int n, unsigned seed, bool atLeast) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    MipProblem p;
    p.columns = n;
    std::vector<double> a(n), b(n), ones(n, 1.0);
    double sa = 0;
    double sb = 0;
    for (int j = 0; j < n; ++j) {
        p.objective.push_back(0.05 + unit(rng));
        a[j] = std::round(100 * p.objective[j] * (0.6 + 0.8 * unit(rng)) + 20 * unit(rng) + 1);
        b[j] = std::round(100 * unit(rng) + 1);
        sa += a[j];
        sb += b[j];
    }
    p.rows = {solverrow::fromdense(a, 'L', std::round(sa / 3)),
              solverrow::fromdense(b, 'L', std::round(sb / 3))};
    if (atLeast) p.rows.push_back(solverrow::fromdense(ones, 'G', n + 1));
    return p;
}

} // namespace

TEST(CbcRace, TheRaceOfTheDriverAndThreadsProvesTheSingleRunsAnswer) {
    // 600 columns: the driver on Cbc's threads, alone and against best bound first on them.
    for (unsigned seed : {1u, 2u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        const MipProblem p = twoBudgetKnapsack(600, seed, false);
        ASSERT_GT(cbcThreadsFor(p, 3), 1);
        CbcRun single(p);
        const MipSolution expected = single.solve(MipMonitor{});
        ASSERT_EQ(expected.status, MipStatus::Optimal);
        CbcRun threaded(p);
        threaded.setSetup({.threads = 3});
        const MipSolution alone = threaded.solve(MipMonitor{});
        ASSERT_EQ(alone.status, MipStatus::Optimal);
        EXPECT_TRUE(p.feasible(alone.values));
        EXPECT_NEAR(alone.objective, expected.objective, 1e-9);
        // Each of its threads stops the search at the iteration limit.
        MipProblem limited = p;
        limited.iterationLimit = 1;
        CbcRun stopped(limited);
        stopped.setSetup({.threads = 3});
        const MipSolution cut = stopped.solve(MipMonitor{});
        EXPECT_TRUE(cut.status == MipStatus::StoppedIncumbent ||
                    cut.status == MipStatus::StoppedNoIncumbent);
        // Two cores: best bound first alone, on one thread. Six: the driver on three threads,
        // best bound first on two and the dive on one.
        for (int cores : {2, 6}) {
            const MipSolution raced = raceSolve(p, p.rhs(), MipMonitor{}, cores);
            ASSERT_EQ(raced.status, MipStatus::Optimal) << cores << " cores";
            EXPECT_FALSE(raced.cancelled);
            EXPECT_TRUE(p.feasible(raced.values));
            EXPECT_NEAR(raced.objective, expected.objective, 1e-9);
        }
    }
    const MipProblem none = twoBudgetKnapsack(600, 3, true);
    const MipSolution r = raceSolve(none, none.rhs(), MipMonitor{}, 6);
    EXPECT_EQ(r.status, MipStatus::Infeasible);
    EXPECT_FALSE(r.incumbent);
}

TEST(CbcRace, TwoCoresProveTheDriversOptimumOnTheBenchmarksScenarios) {
    // The benchmark's own models, on either side of the size that changes the setup: 200
    // candidates on every seed it reports, and the smallest larger class on its first seeds.
    struct Case {
        int candidates;
        std::vector<unsigned> seeds;
    };
    std::vector<unsigned> all(std::begin(portfoliobench::kSeeds), std::end(portfoliobench::kSeeds));
    all.insert(all.end(), std::begin(portfoliobench::kCheckSeeds),
               std::end(portfoliobench::kCheckSeeds));
    const Case cases[] = {{200, all}, {520, {11, 23, 37}}};
    for (const Case& c : cases) {
        for (unsigned seed : c.seeds) {
            SCOPED_TRACE(::testing::Message() << c.candidates << " candidates, seed " << seed);
            portfoliobench::RandomScenario r = portfoliobench::makeScenario(c.candidates, seed);
            const MipProblem p = MipProblem::from(buildsolvermodel(r.s), r.s->iterLimit);
            ASSERT_EQ(p.columns < 500, c.candidates == 200) << "the case is in its size class";
            CbcRun driver(p);
            const MipSolution expected = driver.solve(MipMonitor{});
            ASSERT_EQ(expected.status, MipStatus::Optimal);
            const MipSolution got = raceSolve(p, p.rhs(), MipMonitor{}, 2);
            ASSERT_EQ(got.status, MipStatus::Optimal);
            EXPECT_FALSE(got.cancelled);
            EXPECT_TRUE(p.feasible(got.values));
            EXPECT_NEAR(got.objective, expected.objective, 1e-9);
        }
    }
}

TEST(CbcRace, CancelStopsBothRunsAndTheRhsOfTheStepIsSolved) {
    const MipProblem p = twoBudgetKnapsack(600, 4, false);
    std::atomic<bool> cancel{true};
    MipMonitor stopping;
    stopping.cancel = &cancel;
    for (int cores : {2, 4}) {
        const MipSolution r = raceSolve(p, p.rhs(), stopping, cores);
        EXPECT_NE(r.status, MipStatus::Optimal) << cores << " cores";
        EXPECT_TRUE(r.cancelled) << cores << " cores";
    }
    // Cancel while the driver searches on Cbc's threads, asked at its first progress report.
    std::atomic<bool> later{false};
    std::atomic<int> reports{0};
    MipMonitor midway;
    midway.cancel = &later;
    midway.progress = [&](long, std::optional<double>) {
        ++reports;
        later = true;
    };
    CbcRun threaded(twoBudgetKnapsack(600, 4, false));
    threaded.setSetup({.threads = 3});
    const MipSolution r = threaded.solve(midway);
    ASSERT_GT(reports.load(), 0);
    EXPECT_TRUE(r.cancelled);
    EXPECT_NE(r.status, MipStatus::Optimal);
    const MipSolution full = threaded.solve(MipMonitor{});
    ASSERT_EQ(full.status, MipStatus::Optimal);
    EXPECT_LT(r.iterations, full.iterations) << "the search went on after Cancel";
    // The step's own right-hand sides, not the problem's: nothing fits a budget of zero.
    std::vector<double> rhs = p.rhs();
    rhs[0] = 0;
    const MipSolution empty = raceSolve(p, rhs, MipMonitor{}, 2);
    ASSERT_EQ(empty.status, MipStatus::Optimal);
    EXPECT_EQ(empty.objective, 0.0);
}

// The progress a search reports is a portfolio's benefit: none before the first portfolio
// (not the solver's placeholder), then never negated, never beyond the optimum, never falling.
TEST(CbcRun, ProgressTellsTheBestBenefitFoundSoFar) {
    std::mutex lock;
    std::vector<std::optional<double>> bests;
    MipMonitor watching;
    watching.progress = [&](long, std::optional<double> best) {
        std::lock_guard<std::mutex> hold(lock);
        bests.push_back(best);
    };
    CbcRun run(twoBudgetKnapsack(600, 4, false));
    run.setSetup({.threads = 1});
    const MipSolution r = run.solve(watching);
    ASSERT_EQ(r.status, MipStatus::Optimal);
    ASSERT_GT(r.objective, 0.0);
    ASSERT_FALSE(bests.empty()) << "the search reported no progress";
    double last = 0.0;
    int found = 0;
    for (const std::optional<double>& best : bests) {
        if (!best) {
            EXPECT_EQ(found, 0) << "the best portfolio was forgotten";
            continue;
        }
        ++found;
        EXPECT_GE(*best, last - 1e-9);
        EXPECT_LE(*best, r.objective + 1e-6);
        last = *best;
    }
    EXPECT_GT(found, 0) << "no report told a benefit";
}

TEST_F(Optimal, SelfTestSolvesItsFixedProgram) {
    EXPECT_EQ(solver.selfTest(), u"CBC Solution 1 0\n");
}

namespace {

// Ten projects on two budgets whose benefits are square roots (no two selections tie), two of
// them exclusive and one needing another, so that the rows besides the budgets bind too.
void tenProjects(Projects& f) {
    for (int i = 0; i < 10; ++i)
        f.project(std::sqrt(i + 2.0) / 4, {double(100 + 37 * i % 230), double(50 + 61 * i % 170)});
    f.budget(0, 600);
    f.budget(1, 400);
    f.add(new ifThenConstraint(&f.a, f.alts[3], f.alts[7], ctype::notboth, f.s));
    f.add(new ifThenConstraint(&f.a, f.alts[1], f.alts[4], ctype::ifthen, f.s));
}

double benefitOf(Projects& f, portfolio* p) {
    double sum = 0;
    for (int i : Projects::chosen(p))
        sum += f.s->benefit(f.alts[i]);
    return sum;
}

} // namespace

TEST_F(Optimal, ASweepOnSeveralWorkersKeepsStepOrderAndEachStepsOptimumOnce) {
    struct Case {
        int workers;
        int budget; // -1: both by their shares
        double start, end, step;
    };
    const Case cases[] = {
        {1, -1, 0, 2400, 100}, {3, -1, 0, 2400, 100}, {8, -1, 0, 2400, 100},
        {8, 0, 0, 2000, 25},   {2, 1, 100, 900, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.workers << " workers, budget " << c.budget);
        Projects f(2);
        tenProjects(f);
        sensitivity record(0, &f.a);
        optimalSweep(record, c.budget, c.start, c.end, c.step);
        solver.setWorkers(c.workers);
        solver.computeSequence(f.s, &record);
        const std::vector<double> swept = sweepAmounts(c.start, c.end, c.step);
        EXPECT_EQ(solver.lastSweep().steps, static_cast<int>(swept.size()));
        EXPECT_EQ(solver.lastSweep().proven, static_cast<int>(swept.size()));
        EXPECT_FALSE(solver.lastSweep().cancelled);
        EXPECT_EQ(f.budgetAt(0)->amount, 600);
        EXPECT_EQ(f.budgetAt(1)->amount, 400);
        // The optimum of every step, one after the other, with equal neighbours dropped.
        std::vector<double> expected;
        std::vector<std::vector<int>> lastPick;
        for (double v : swept) {
            Projects g(2);
            tenProjects(g);
            for (int b = 0; b < 2; ++b)
                if (c.budget < 0)
                    g.budgetAt(b)->amount = (b == 0 ? 0.6 : 0.4) * v;
                else if (b == c.budget)
                    g.budgetAt(b)->amount = v;
            portfoliotest::EnumerationSolver oracle;
            SolveResult best = oracle.optimize(g.s, false);
            ASSERT_TRUE(best.chosen);
            std::vector<int> pick = Projects::chosen(best.chosen.get());
            if (!lastPick.empty() && lastPick.back() == pick) continue;
            lastPick.push_back(pick);
            expected.push_back(best.objective);
        }
        ASSERT_EQ(record.portfolios.GetItemsInContainer(), static_cast<int>(expected.size()));
        double lastAmount = -1;
        for (int k = 0; k < record.portfolios.GetItemsInContainer(); ++k) {
            auto* p = static_cast<portfolio*>(record.portfolios.nc(k));
            EXPECT_NEAR(benefitOf(f, p), expected[k], 1e-12) << k;
            EXPECT_EQ(Projects::chosen(p), lastPick[k]) << k;
            EXPECT_GT(p->getTotalBudget(), lastAmount) << "step order";
            lastAmount = p->getTotalBudget();
        }
    }
}

TEST_F(Optimal, CancelStopsEveryWorkerOfASweepAndKeepsOnlyProvenSteps) {
    Projects f(2);
    tenProjects(f);
    // Thirty more candidates whose costs follow their benefits: steps take a while.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> weight(300, 999);
    for (int i = 0; i < 30; ++i) {
        int w = weight(rng);
        f.project((w + weight(rng) % 97) / 2000.0, {double(w), double(weight(rng))});
    }
    f.budgetAt(1)->amount = 7001;
    sensitivity record(0, &f.a);
    optimalSweep(record, 0, 500, 20000, 100);
    solver.setWorkers(8);
    bool cancelled = false;
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        if (run.Snapshot().done >= 2 && !cancelled) {
            run.Cancel();
            cancelled = true;
        }
    });
    solver.computeSequence(f.s, &record);
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(solver.lastSweep().cancelled);
    EXPECT_LT(solver.lastSweep().proven, solver.lastSweep().steps);
    EXPECT_GE(solver.lastSweep().proven, 2) << "the steps proven before Cancel are kept";
    // Whatever was kept is the proven optimum of its step.
    for (int k = 0; k < record.portfolios.GetItemsInContainer(); ++k) {
        auto* p = static_cast<portfolio*>(record.portfolios.nc(k));
        std::unique_ptr<Scenario> at(f.s->dup());
        const int first = 0; // a literal 0 would also name the member overload
        at->getBudget(first)->amount = p->budgetAmts.d(0);
        SolverCBC single;
        SolveResult best = single.optimize(at.get(), false);
        ASSERT_EQ(best.status, SolveStatus::Optimal);
        EXPECT_NEAR(benefitOf(f, p), best.objective, 1e-9) << k;
    }
    EXPECT_EQ(f.budgetAt(0)->amount, 600);
}
