// Benchmark of the optimal portfolio: a seeded scenario of 1,000 candidates (900 alternatives,
// 50 of them with two variants; 3 budgets; groups of every count type; if-then pairs; a
// resource and a percentage constraint) solved to optimality by SolverCBC, and the same model
// written as a CPLEX LP file and solved by glpsol (time-limited) for comparison. On the same
// scenario a 50-step budget sweep (one loaded model, warm-started) against solving each step
// from scratch; then the frontier window for 1,000 portfolios and the piano roll of 2,000
// items by 21 columns, built and drawn on the Qt backend offscreen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "app/portfolio/FrontierWin.h"
#include "app/portfolio/OrderOfBuy.h"
#include "app/portfolio/SolverCBC.h"
#include "app/resources/AppResources.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/GlpsolRun.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/measure.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/solvermodel.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "model/prefs/variant.h"
#include "model/core/sensitivity.h"
#include "platform/qt/QtApplication.h"

namespace {

constexpr int kAlternatives = 900;
constexpr int kWithVariants = 50; // the last 50 alternatives, two variants each
constexpr int kGlpsolSeconds = 300;

struct Model {
    std::unique_ptr<analysis> a;
    Scenario* s = nullptr;
};

measure* addmeasure(analysis& a, double hi) {
    measure* m = makemeasure(a.nummeas(), &a, a.g(0));
    m->rangelow = 0;
    m->rangehigh = hi;
    a.addmeas(m);
    return m;
}

Group* addgroup(analysis& a, int first, int count) {
    auto* g = new Group(a.groups.GetItemsInContainer(), &a);
    for (int i = 0; i < count; ++i)
        g->alts.Add(a.a(first + i));
    a.groups.add(g);
    return g;
}

void addvariants(Model& m, alter* x, std::mt19937& rng, bool required) {
    auto* set = new variantSet(x, m.s, m.a.get());
    set->required = required;
    std::uniform_real_distribution<double> smaller(0.4, 0.8), larger(1.2, 1.8);
    for (double cost : {smaller(rng), larger(rng)}) {
        auto* v = new variant(set->count(), m.a.get());
        v->alt = x;
        v->scenario = m.s;
        v->costFactor = cost;
        v->benFactor = std::pow(cost, 0.8);
        v->calcCosts();
        set->variants.add(v);
    }
    set->variants.sort();
    m.s->variantSets.savSet(x, set);
}

Model build() {
    Model m;
    m.a = std::make_unique<analysis>();
    analysis& a = *m.a;
    a.initqz(true);
    measure* value = a.m(0);
    value->rangehigh = 1;
    measure* costs[3] = {addmeasure(a, 1000), addmeasure(a, 1000), addmeasure(a, 1000)};
    measure* staff = addmeasure(a, 100);
    for (int i = 1; i < kAlternatives; ++i)
        a.addalt(makealter(a.numalts(), &a));
    for (int i = 0; i < a.nummeas(); ++i)
        a.curtrades()->sufs.s(i)->initsuf();
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double totals[3] = {0, 0, 0};
    for (int j = 0; j < kAlternatives; ++j) {
        alter* x = a.a(j);
        double b = 0.05 + 0.95 * unit(rng);
        x->setlev(value, b);
        for (int k = 0; k < 3; ++k) {
            // Costs follow benefit loosely, so that ratios are close and the search has work.
            double c = std::round(100 * b * (0.6 + 0.8 * unit(rng)) + 20 * unit(rng) + 1);
            x->setlev(costs[k], c);
            totals[k] += c;
        }
        x->setlev(staff, std::floor(10 * unit(rng)));
    }
    m.s = a.scen(0);
    m.s->benefitMember = value;
    const double share[3] = {0.30, 0.25, 0.35};
    for (int k = 0; k < 3; ++k)
        m.s->addbudget(new scenarioBudget(costs[k], std::round(share[k] * totals[k])));
    for (int j = kAlternatives - kWithVariants; j < kAlternatives; ++j)
        addvariants(m, a.a(j), rng, j % 5 == 0);
    // Groups of five over the first 300 alternatives, every count type in turn.
    const int types[] = {ctype::atmost, ctype::allornone, ctype::exactly,
                         ctype::atleast, ctype::exclude, ctype::force};
    for (int g = 0; g < 60; ++g) {
        int type = types[g % 6];
        if (type == ctype::force && g > 30) type = ctype::atmost;
        auto* c = new grpConstraint(&a, addgroup(a, 5 * g, 5), type, m.s);
        c->count = type == ctype::atmost ? 2 : 1;
        m.s->constraints.Add(c);
    }
    // If-then pairs among the next alternatives.
    for (int i = 0; i < 40; ++i) {
        int first = 300 + 2 * i;
        int type = i % 2 ? ctype::notboth : ctype::ifthen;
        m.s->constraints.Add(new ifThenConstraint(&a, a.a(first), a.a(first + 1), type, m.s));
    }
    m.s->constraints.Add(new resConstraint(&a, ctype::atmostamount, 1500, staff, m.s));
    m.s->constraints.Add(
        new pctConstraint(&a, ctype::atleastamount, addgroup(a, 400, 40), nullptr, 5, m.s));
    return m;
}

void PortfolioOptimum(benchmark::State& state) {
    app::AddPortfolioDialogs(platform::Resources());
    Model m = build();
    SolverCBC solver;
    double objective = 0;
    for (auto _ : state) {
        SolveResult r = solver.optimize(m.s, false);
        if (r.status != SolveStatus::Optimal) state.SkipWithError("no proven optimum");
        objective = r.objective;
    }
    solvermodel model = buildsolvermodel(m.s);
    state.counters["columns"] = model.columns();
    state.counters["rows"] = static_cast<double>(model.rows.size());
    state.counters["objective"] = objective;
}
BENCHMARK(PortfolioOptimum)->Unit(benchmark::kMillisecond)->Iterations(3);

// glpsol on the same model, written as a CPLEX LP file; the objective gap to ours is reported.
void GlpsolSameModel(benchmark::State& state) {
    app::AddPortfolioDialogs(platform::Resources());
    Model m = build();
    MipProblem p = MipProblem::from(buildsolvermodel(m.s), m.s->iterLimit);
    SolverCBC solver;
    SolveResult ours = solver.optimize(m.s, false);
    GlpsolAnswer g;
    for (auto _ : state) {
        g = runGlpsol(p, kGlpsolSeconds);
        state.SetIterationTime(g.seconds);
    }
    if (!g.ran || g.status != 'o')
        state.SkipWithError("glpsol found no proven optimum within its time limit");
    state.counters["objective"] = g.objective;
    state.counters["gap_to_ours"] = std::fabs(g.objective - ours.objective);
    state.counters["agree_1e-6"] = std::fabs(g.objective - ours.objective) <= 1e-6 ? 1 : 0;
}
BENCHMARK(GlpsolSameModel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The benefit of a selection: the sum of its items' benefits in the scenario.
double benefitOf(portfolio* p, Scenario* s) {
    double sum = 0.0;
    for (int i = 0; p && i < p->flags.GetItemsInContainer(); ++i)
        if (p->flags.i(i)) sum += s->benefit(p->getitem(i, s));
    return sum;
}

// A 50-step sweep of all three budgets together, warm-started in one loaded model, against
// rebuilding and solving every step from scratch; each step's benefit must agree.
void FrontierSweep50Steps(benchmark::State& state) {
    Model m = build();
    const double total = m.s->getTotalBudget();
    const double step = std::round(total / 40);
    sensitivity record(0, m.a.get());
    record.frontiermethod = 0;
    record.budgetindex = -1;
    record.startamount = std::round(total / 2);
    record.endamount = record.startamount + 49 * step;
    record.increment = step;
    const std::vector<double> swept =
        sweepAmounts(record.startamount, record.endamount, record.increment);
    SolverCBC solver;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        solver.computeSequence(m.s, &record);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0)
                                   .count());
    }
    if (solver.lastSweep().proven != static_cast<int>(swept.size()))
        state.SkipWithError("a step had no proven optimum");
    // From scratch: each step's budgets on a copy of the scenario, a model built and solved.
    double scratchSeconds = 0.0, worstGap = 0.0;
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<double> scratch;
    for (double v : swept) {
        std::unique_ptr<Scenario> copy(m.s->dup());
        for (int b = 0; b < copy->getNumBudgets(); ++b)
            copy->getBudget(b)->amount = m.s->getBudget(b)->amount / total * v;
        SolveResult r = solver.optimize(copy.get(), false);
        scratch.push_back(r.chosen ? benefitOf(r.chosen.get(), copy.get()) : -1.0);
    }
    scratchSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Equal neighbours were kept once: a step's portfolio is the last one at or below it.
    for (std::size_t k = 0; k < swept.size(); ++k) {
        portfolio* at = nullptr;
        for (int i = 0; i < record.portfolios.GetItemsInContainer(); ++i)
            if (record.portfolios.p(i)->getTotalBudget() <= swept[k] * (1 + 1e-12))
                at = record.portfolios.p(i);
        worstGap = std::max(worstGap, std::fabs(benefitOf(at, m.s) - scratch[k]));
    }
    state.counters["steps"] = static_cast<double>(swept.size());
    state.counters["portfolios"] = record.portfolios.GetItemsInContainer();
    state.counters["scratch_s"] = scratchSeconds;
    state.counters["worst_benefit_gap"] = worstGap;
}
BENCHMARK(FrontierSweep50Steps)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The program's analysis with n alternatives, a benefit measure and one cost measure with a
// budget; its scenario.
Scenario* windowAnalysis(int n) {
    qznanalysis& a = *theAnalysis;
    a.initqz(true);
    measure* value = a.m(0);
    value->rangehigh = 1;
    measure* cost = addmeasure(a, 100);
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

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::qt::Session session(argc, argv);
    // The application object makes the analysis and registers the program's dialogs.
    CQzn60App app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
