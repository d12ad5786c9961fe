// Benchmark of the optimal portfolio: a seeded scenario of 1,000 candidates (900 alternatives,
// 50 of them with two variants; 3 budgets; groups of every count type; if-then pairs; a
// resource and a percentage constraint) solved to optimality by SolverCBC, and the same model
// written as a CPLEX LP file and solved by glpsol (time-limited) for comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "app/portfolio/SolverCBC.h"
#include "app/resources/AppResources.h"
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

} // namespace
