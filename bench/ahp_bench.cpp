// Benchmarks of the AHP computations: priorities of matrices of growing size, and a preference
// set's weight computation with an AHP alternatives SUF over 150 alternatives.
#include <benchmark/benchmark.h>

#include "base/random.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/measure.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/tradeset.h"

namespace {

// Every pair compared with a value from Saaty's scale, marked assessed.
void fillrandom(ahparray& m, unsigned seed) {
    base::Rand15 rng(seed);
    for (int i = 0; i < m.items(); ++i)
        for (int j = i + 1; j < m.items(); ++j) {
            int c = 1 + rng.next() % 9;
            m.nv(i)->set(rng.next() % 2 ? c : 1.0 / c, j);
            m.nv(j)->set(1.0, i);
        }
}

void Calcahp(benchmark::State& state) {
    ahparray m(static_cast<int>(state.range(0)));
    fillrandom(m, 11);
    for (auto _ : state) {
        m.calcahp(false);
        benchmark::DoNotOptimize(m.priority(0));
    }
}
BENCHMARK(Calcahp)->Arg(10)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond);

void CalcahpIterated(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ahparray m(static_cast<int>(state.range(0)));
        fillrandom(m, 11);
        // Half the pairs not assessed: the completion has work to do.
        for (int i = 0; i < m.items(); ++i)
            for (int j = i + 1; j < m.items(); j += 2)
                m.nv(j)->set(-1.0, i);
        state.ResumeTiming();
        m.calcahp(true);
        benchmark::DoNotOptimize(m.priority(0));
    }
}
BENCHMARK(CalcahpIterated)->Arg(10)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond);

void CalcwsWithAhpAlternativesSuf(benchmark::State& state) {
    analysis a;
    a.initqz(true);
    for (int i = 1; i < 150; ++i)
        a.addalt(makealter(a.numalts(), &a));
    tradeset* t = a.curtrades();
    auto* s = new ahpaltsuf(a.m(0));
    fillrandom(*s->ahpmat, 5);
    s->setstat();
    t->sufs.set(s, 0);
    for (auto _ : state) {
        a.wtsstale = true;
        t->calcws();
        benchmark::DoNotOptimize(s->u(a.a(0)));
    }
}
BENCHMARK(CalcwsWithAhpAlternativesSuf)->Unit(benchmark::kMillisecond);

} // namespace
