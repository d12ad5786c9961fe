// Benchmark of the Monte Carlo simulation: every alternative of an analysis of 200
// alternatives by 30 measures, each level uncertain, simulated on the overall goal.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

constexpr int kAlternatives = 200;
constexpr int kMeasures = 30;

// A level of one of the six numeric kinds over the measure's range 0 to 10.
level* uncertainlevel(measure* m, alter* x, int which) {
    switch (which % 6) {
    case 0: {
        unif* u = makeunif(m, x);
        u->low = 1;
        u->high = 9;
        return u;
    }
    case 1: {
        norm* n = makenorm(m, x);
        n->stddev = 1.5;
        return n;
    }
    case 2: {
        Triangle* t = makeTriangle(m, x);
        t->mode = 3;
        return t;
    }
    case 3: {
        plc* p = makeplc(m, x);
        p->count = 3;
        p->cumprobs[1] = 0.4;
        p->values[1] = 6;
        p->cumprobs[2] = 1;
        p->values[2] = 10;
        return p;
    }
    case 4: {
        disc* d = makedisc(m, x);
        d->count = 3;
        d->probs[0] = 0.2;
        d->probs[1] = 0.5;
        d->probs[2] = 0.3;
        d->values[2] = 7;
        return d;
    }
    default:
        return makethreept(m, x);
    }
}

std::unique_ptr<analysis> build() {
    auto a = std::make_unique<analysis>();
    a->initqz(true);
    goal* top = a->g(0);
    a->m(0)->rangehigh = 10;
    for (int i = 1; i < kMeasures; ++i) {
        measure* m = makemeasure(a->nummeas(), a.get(), top);
        m->rangehigh = 10;
        a->addmeas(m);
    }
    for (int i = 1; i < kAlternatives; ++i)
        a->addalt(makealter(a->numalts(), a.get()));
    tradeset* t = a->curtrades();
    for (int i = 0; i < kMeasures; ++i)
        t->sufs.s(i)->initsuf();
    a->wtsstale = true;
    t->calcws();
    for (int j = 0; j < kAlternatives; ++j)
        for (int i = 0; i < kMeasures; ++i)
            a->a(j)->setlevel(a->m(i), uncertainlevel(a->m(i), a->a(j), i + j));
    return a;
}

void SimulateAllAlternatives(benchmark::State& state) {
    std::unique_ptr<analysis> a = build();
    a->simruns = static_cast<std::int32_t>(state.range(0));
    goal* top = a->g(0);
    for (auto _ : state) {
        for (int j = 0; j < kAlternatives; ++j)
            a->a(j)->simulate(top, true, nullptr);
        benchmark::DoNotOptimize(a->a(0)->results);
    }
    // One step: a level drawn and carried into the evaluation of its run.
    state.SetItemsProcessed(state.iterations() * kAlternatives * kMeasures * state.range(0));
}
BENCHMARK(SimulateAllAlternatives)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
