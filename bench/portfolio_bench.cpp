// Benchmark of the optimal portfolio against glpsol: seeded random scenarios of 200 and 1,000
// candidates (3,000 with --with-3000), with further check seeds at 200 and 1,000, solved by
// SolverCBC, and the same models written as CPLEX LP files and solved by glpsol in the same run,
// each glpsol run time-limited (--glpsol-seconds=N, default 120). A table at the end gives both
// times, their ratio and both objectives. Then a 50-step budget sweep over the 1,000-candidate
// scenario against solving each step from scratch one after the other; every step's benefit
// must agree. Last, the frontier window for 1,000 portfolios and the piano roll of 2,000 items
// by 21 columns, built and drawn on the Qt backend offscreen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/portfolio/CbcRun.h"
#include "app/portfolio/FrontierWin.h"
#include "app/portfolio/OrderOfBuy.h"
#include "app/portfolio/SolverCBC.h"
#include "app/portfolio/StepPool.h"
#include "app/program/ProgramParts.h"
#include "app/resources/AppResources.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/GlpsolRun.h"
#include "bench/CpuTime.h"
#include "bench/PortfolioScenarios.h"
#include "model/core/sensitivity.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/solvermodel.h"
#include "platform/qt/QtApplication.h"

namespace {

using portfoliobench::makeScenario;
using portfoliobench::RandomScenario;

int glpsolSeconds = 120;
// How many runs each side gets, by the longer of the first two: the shorter the runs, the more
// they swing, and runs of two minutes (glpsol's limit) are not repeated.
int runsFor(double seconds) {
    return seconds < 0.25 ? 9 : seconds < 10.0 ? 5 : 1;
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One line of the closing table.
struct Row {
    int candidates = 0;
    unsigned seed = 0;
    int rows = 0;
    double ours = 0.0;   // median seconds of our runs
    double theirs = 0.0; // median seconds of glpsol's runs
    bool glpsolOptimal = false;
    double ourObjective = 0.0;
    double glpsolObjective = 0.0;
    bool ourOptimal = false;
};
std::vector<Row> table;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Our optimum and glpsol's on the same model, each the median of several runs.
void OptimumAgainstGlpsol(benchmark::State& state, int candidates, unsigned seed) {
    app::AddPortfolioDialogs(platform::Resources());
    RandomScenario r = makeScenario(candidates, seed);
    MipProblem p = MipProblem::from(buildsolvermodel(r.s), r.s->iterLimit);
    SolverCBC solver;
    Row row;
    row.candidates = r.candidates;
    row.seed = seed;
    row.rows = static_cast<int>(p.rows.size());
    // Each side's time is the median of several runs where they are short (runsFor): a single
    // run of either swings by a third on a loaded machine, and a run of a few hundredths of a
    // second by more than the two differ. Our runs and glpsol's take turns, so that both meet
    // the machine in the same state.
    int runs = 1;
    std::vector<double> times;
    std::vector<double> theirTimes;
    GlpsolAnswer g;
    for (auto _ : state) {
        for (int k = 0; k < runs; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            SolveResult ours = solver.optimize(r.s, false);
            times.push_back(secondsSince(t0));
            row.ourOptimal = ours.status == SolveStatus::Optimal;
            row.ourObjective = ours.objective;
            g = runGlpsol(p, glpsolSeconds);
            theirTimes.push_back(g.seconds);
            if (k == 0) runs = runsFor(std::max(times.front(), theirTimes.front()));
        }
        row.ours = median(times);
        state.SetIterationTime(row.ours);
    }
    row.theirs = median(theirTimes);
    row.glpsolOptimal = g.ran && g.status == 'o';
    row.glpsolObjective = g.objective;
    if (!row.ourOptimal) state.SkipWithError("no proven optimum");
    state.counters["columns"] = p.columns;
    state.counters["rows"] = row.rows;
    state.counters["objective"] = row.ourObjective;
    state.counters["glpsol_s"] = row.theirs;
    if (row.glpsolOptimal) {
        state.counters["ratio"] = row.ours / row.theirs;
        state.counters["same_objective"] =
            std::fabs(row.ourObjective - row.glpsolObjective) <= 1e-6 ? 1 : 0;
    }
    table.push_back(row);
}

// For each size, over the seeds glpsol proved: both sums of times, their ratio, and the highest
// ratio of a single seed.
void printSizeSummaries() {
    std::printf("\n%10s %6s %10s %14s %8s %10s\n", "candidates", "seeds", "ours (s)", "glpsol (s)",
                "ratio", "highest");
    std::vector<int> sizes;
    for (const Row& r : table)
        if (std::find(sizes.begin(), sizes.end(), r.candidates) == sizes.end())
            sizes.push_back(r.candidates);
    for (int n : sizes) {
        int seeds = 0;
        double ours = 0.0, theirs = 0.0, highest = 0.0;
        for (const Row& r : table) {
            if (r.candidates != n || !r.glpsolOptimal) continue;
            ++seeds;
            ours += r.ours;
            theirs += r.theirs;
            highest = std::max(highest, r.ours / r.theirs);
        }
        if (seeds > 0)
            std::printf("%10d %6d %10.3f %14.3f %8.3f %10.3f\n", n, seeds, ours, theirs,
                        ours / theirs, highest);
    }
}

void printTable() {
    if (table.empty()) return;
    std::printf("\n%10s %6s %6s %10s %14s %8s %14s %14s %s\n", "candidates", "seed", "rows",
                "ours (s)", "glpsol (s)", "ratio", "ours obj", "glpsol obj", "");
    for (const Row& r : table) {
        char theirs[32];
        char ratio[16] = "-";
        char theirObj[32] = "-";
        if (r.glpsolOptimal) {
            std::snprintf(theirs, sizeof theirs, "%.3f", r.theirs);
            std::snprintf(ratio, sizeof ratio, "%.3f", r.ours / r.theirs);
            std::snprintf(theirObj, sizeof theirObj, "%.9f", r.glpsolObjective);
        } else {
            std::snprintf(theirs, sizeof theirs, "> %d s", glpsolSeconds);
        }
        const char* verdict = !r.ourOptimal                ? "OURS NOT PROVEN"
                              : !r.glpsolOptimal           ? ""
                              : std::fabs(r.ourObjective - r.glpsolObjective) <= 1e-6
                                  ? "same"
                                  : "OBJECTIVES DIFFER";
        std::printf("%10d %6u %6d %10.3f %14s %8s %14.9f %14s %s\n", r.candidates, r.seed, r.rows,
                    r.ours, theirs, ratio, r.ourObjective, theirObj, verdict);
    }
    printSizeSummaries();
}

// One line of the table of setups: the median of several solves with the standard driver and
// with the setup the runs beside it make themselves.
struct SetupRow {
    int candidates = 0;
    unsigned seed = 0;
    double driverWall = 0.0;
    double driverCpu = 0.0;
    double ownWall = 0.0;
    double ownCpu = 0.0;
    bool same = false;
};
std::vector<SetupRow> setups;

// Median wall and CPU seconds of solving the problem `runs` times with the run; the objective
// of the last solve, or NaN when a solve had no proven optimum.
double timedSolves(CbcRun& run, int runs, double& wall, double& cpu) {
    std::vector<double> walls;
    std::vector<double> cpus;
    double objective = 0.0;
    for (int k = 0; k < runs; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = benchcpu::thread();
        MipSolution sol = run.solve(MipMonitor{});
        cpus.push_back(benchcpu::thread() - c0);
        walls.push_back(secondsSince(t0));
        objective = sol.status == MipStatus::Optimal ? sol.objective : std::nan("");
    }
    wall = median(walls);
    cpu = median(cpus);
    return objective;
}

// One solve with Cbc's standard driver against one with the setup the sweep's other workers
// make themselves, on the same model; both must reach the same proven optimum.
void DriverAgainstOwnSetup(benchmark::State& state, int candidates, unsigned seed) {
    RandomScenario r = makeScenario(candidates, seed);
    const MipProblem p = MipProblem::from(buildsolvermodel(r.s), r.s->iterLimit);
    CbcRun driver(p);
    CbcRun own(p);
    own.setSetup({.driver = false});
    SetupRow row;
    row.candidates = r.candidates;
    row.seed = seed;
    const int runs = candidates <= 1000 ? 3 : 1;
    for (auto _ : state) {
        const double a = timedSolves(driver, runs, row.driverWall, row.driverCpu);
        const double b = timedSolves(own, runs, row.ownWall, row.ownCpu);
        row.same = std::fabs(a - b) <= 1e-6;
        state.SetIterationTime(row.driverWall + row.ownWall);
    }
    if (!row.same) state.SkipWithError("the setups disagree or one has no proven optimum");
    state.counters["driver_cpu_s"] = row.driverCpu;
    state.counters["own_cpu_s"] = row.ownCpu;
    setups.push_back(row);
}

void printSetups() {
    if (setups.empty()) return;
    std::printf("\n%10s %6s %12s %12s %12s %12s %9s %s\n", "candidates", "seed", "driver wall",
                "driver cpu", "own wall", "own cpu", "cpu ratio", "");
    for (const SetupRow& r : setups)
        std::printf("%10d %6u %12.3f %12.3f %12.3f %12.3f %9.2f %s\n", r.candidates, r.seed,
                    r.driverWall, r.driverCpu, r.ownWall, r.ownCpu, r.ownCpu / r.driverCpu,
                    r.same ? "same" : "DIFFER");
}

// The benefit of a selection: the sum of its items' benefits in the scenario.
double benefitOf(portfolio* p, Scenario* s) {
    double sum = 0.0;
    for (int i = 0; p && i < p->flags.GetItemsInContainer(); ++i)
        if (p->flags.i(i)) sum += s->benefit(p->getitem(i, s));
    return sum;
}

// A 50-step sweep of every budget together over the 1,000-candidate scenario, as the frontier
// computation runs it, against solving every step from scratch one after the other; each step's
// benefit must agree.
void FrontierSweep50Steps(benchmark::State& state) {
    app::AddPortfolioDialogs(platform::Resources());
    RandomScenario r = makeScenario(1000, portfoliobench::kSweepSeed);
    Scenario* s = r.s;
    const double total = s->getTotalBudget();
    const double step = std::round(total / 40);
    sensitivity record(0, r.a.get());
    record.frontiermethod = 0;
    record.budgetindex = -1;
    record.startamount = std::round(total / 2);
    record.endamount = record.startamount + 49 * step;
    record.increment = step;
    const std::vector<double> swept =
        sweepAmounts(record.startamount, record.endamount, record.increment);
    SolverCBC solver;
    double sweepSeconds = 0.0;
    double sweepCpu = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = benchcpu::process();
        solver.computeSequence(s, &record);
        sweepCpu = benchcpu::process() - c0;
        sweepSeconds = secondsSince(t0);
        state.SetIterationTime(sweepSeconds);
    }
    if (solver.lastSweep().proven != static_cast<int>(swept.size()))
        state.SkipWithError("a step had no proven optimum");
    // From scratch: each step's budgets on a copy of the scenario, a model built and solved.
    double worstGap = 0.0;
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = benchcpu::process();
    std::vector<double> scratch;
    for (double v : swept) {
        std::unique_ptr<Scenario> copy(s->dup());
        for (int b = 0; b < copy->getNumBudgets(); ++b)
            copy->getBudget(b)->amount = s->getBudget(b)->amount / total * v;
        SolveResult one = solver.optimize(copy.get(), false);
        scratch.push_back(one.status == SolveStatus::Optimal && one.chosen
                              ? benefitOf(one.chosen.get(), copy.get())
                              : -1.0);
    }
    const double scratchSeconds = secondsSince(t0);
    const double scratchCpu = benchcpu::process() - c0;
    // Equal neighbours were kept once: a step's portfolio is the last one at or below it.
    int unproven = 0;
    for (std::size_t k = 0; k < swept.size(); ++k) {
        portfolio* at = nullptr;
        for (int i = 0; i < record.portfolios.GetItemsInContainer(); ++i)
            if (record.portfolios.p(i)->getTotalBudget() <= swept[k] * (1 + 1e-12))
                at = record.portfolios.p(i);
        if (scratch[k] < 0) ++unproven;
        worstGap = std::max(worstGap, std::fabs(benefitOf(at, s) - scratch[k]));
    }
    if (unproven) state.SkipWithError("a step from scratch had no proven optimum");
    state.counters["steps"] = static_cast<double>(swept.size());
    state.counters["portfolios"] = record.portfolios.GetItemsInContainer();
    state.counters["scratch_s"] = scratchSeconds;
    state.counters["worst_benefit_gap"] = worstGap;
    state.counters["sweep_cpu_s"] = sweepCpu;
    state.counters["scratch_cpu_s"] = scratchCpu;
    std::printf("sweep of %zu steps: %.3f s (%.3f s CPU on %d workers); one after the other from "
                "scratch: %.3f s (%.3f s CPU); worst benefit gap %.3g\n",
                swept.size(), sweepSeconds, sweepCpu, availableCores(), scratchSeconds,
                scratchCpu, worstGap);
}
BENCHMARK(FrontierSweep50Steps)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The program's analysis with n alternatives, a benefit measure and one cost measure with a
// budget; its scenario.
Scenario* windowAnalysis(int n) {
    qznanalysis& a = *theAnalysis;
    a.initqz(true);
    measure* value = a.m(0);
    value->rangehigh = 1;
    measure* cost = portfoliobench::detail::addmeasure(a, 100);
    for (int i = 1; i < n; ++i)
        a.addalt(makealter(a.numalts(), &a));
    for (int i = 0; i < a.nummeas(); ++i)
        a.curtrades()->sufs.s(i)->initsuf();
    for (int j = 0; j < n; ++j) {
        a.a(j)->setlev(value, (j % 97) / 97.0);
        a.a(j)->setlev(cost, 1 + j % 50);
    }
    a.curtrades()->calcws();
    Scenario* s = a.scen(0);
    s->benefitMember = value;
    s->addbudget(new scenarioBudget(cost, 1000));
    return s;
}

// Portfolio k selects every item below (k + 1) * n / count, with the sum of their costs as
// its budget.
void fillPortfolios(portfolioarr& list, Scenario* s, int count) {
    const int n = s->owner->numalts();
    for (int k = 0; k < count; ++k) {
        auto* p = new portfolio(k, s->owner);
        p->init(s);
        double spent = 0.0;
        for (int j = 0; j < (k + 1) * n / count; ++j) {
            p->flags.set(1, j);
            spent += s->totalCost(s->owner->a(j));
        }
        p->budgetAmts.Flush();
        p->budgetAmts.add(spent);
        list.add(p);
    }
}

template <class View> void openOffscreen(View& view) {
    view.m_bAutoDelete = false;
    view.Create(u"", WS_VISIBLE, CRect(0, 0, 1920, 1080), nullptr, 1);
}

// Loading a frontier of 1,000 portfolios over 1,000 alternatives, building and drawing it.
void FrontierWindow1000Portfolios(benchmark::State& state) {
    Scenario* s = windowAnalysis(1000);
    sensitivity record(0, theAnalysis);
    fillPortfolios(record.portfolios, s, 1000);
    FrontierWin view;
    openOffscreen(view);
    view.LoadRecord(s, &record);
    view.OnInitialUpdate();
    for (auto _ : state) {
        view.LoadRecord(s, &record);
        view.Rebuild();
        view.UpdateWindow();
    }
    state.counters["portfolios"] = view.Count();
    view.DestroyWindow();
}
BENCHMARK(FrontierWindow1000Portfolios)->Unit(benchmark::kMillisecond);

// The piano roll of 2,000 items over 25 portfolios (21 columns shown), built and drawn.
void PianoRoll2000Items(benchmark::State& state) {
    Scenario* s = windowAnalysis(2000);
    ViewStart start;
    start.portfolioList = std::make_unique<portfolioarr>();
    fillPortfolios(*start.portfolioList, s, 25);
    start.portfolioIndex = 10;
    start.value = 1.0;
    OrderOfBuy view;
    view.TakeStart(start);
    openOffscreen(view);
    view.OnInitialUpdate();
    for (auto _ : state) {
        view.Rebuild();
        view.UpdateWindow();
    }
    state.counters["columns"] = view.Visible();
    view.DestroyWindow();
}
BENCHMARK(PianoRoll2000Items)->Unit(benchmark::kMillisecond);

// One run of a benchmark on the scenario of n candidates drawn from the seed.
void registerPerSeed(const std::string& name, int n, unsigned seed,
                     void (*bench)(benchmark::State&, int, unsigned)) {
    benchmark::RegisterBenchmark(
        (name + "/" + std::to_string(n) + "/seed:" + std::to_string(seed)).c_str(),
        [n, seed, bench](benchmark::State& st) { bench(st, n, seed); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::qt::Session session(argc, argv);
    // The application object makes the analysis and registers the program's dialogs.
    CQzn60App app{ProgramComposition()};
    // Our own arguments first; the rest go to the benchmark library.
    bool with3000 = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--with-3000") == 0)
            with3000 = true;
        else if (std::strncmp(argv[i], "--glpsol-seconds=", 17) == 0)
            glpsolSeconds = std::max(1, std::atoi(argv[i] + 17));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    std::vector<int> sizes = {200, 1000};
    if (with3000) sizes.push_back(3000);
    for (int n : sizes) {
        std::vector<unsigned> seeds(std::begin(portfoliobench::kSeeds),
                                    std::end(portfoliobench::kSeeds));
        if (n <= 1000)
            seeds.insert(seeds.end(), std::begin(portfoliobench::kCheckSeeds),
                         std::end(portfoliobench::kCheckSeeds));
        for (unsigned seed : seeds)
            registerPerSeed("OptimumAgainstGlpsol", n, seed, OptimumAgainstGlpsol);
    }
    for (int n : sizes)
        for (unsigned seed : portfoliobench::kSeeds)
            registerPerSeed("DriverAgainstOwnSetup", n, seed, DriverAgainstOwnSetup);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    printSetups();
    return 0;
}
