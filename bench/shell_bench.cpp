// Benchmarks of the Edit menu's commands on all alternatives, on the application's analysis:
// 1,000 random alternatives added to an analysis of 1,000 alternatives by 50 measures, and every
// one of 10,000 alternatives deleted.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/shell/AlternativeEdits.h"
#include "app/shell/qznanalysis.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/tradeset.h"

namespace {

// An analysis of the given size: measures with ranges 0 to 100 under the overall goal, and
// alternatives with the default levels.
std::unique_ptr<qznanalysis> MakeAnalysis(int alternatives, int measures) {
    auto a = std::make_unique<qznanalysis>();
    a->initqz(true);
    for (int i = a->nummeas(); i < measures; ++i) {
        measure* m = makemeasure(a->nummeas(), a.get(), a->g(0));
        m->rangehigh = 100;
        a->addmeas(m);
    }
    for (int j = a->numalts(); j < alternatives; ++j)
        a->addalt(makealter(a->numalts(), a.get()));
    return a;
}

void AddThousandRandomAlternatives(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto a = MakeAnalysis(1000, 50);
        state.ResumeTiming();
        AddRandomAlternatives(*a, 1000);
        benchmark::DoNotOptimize(a->numalts());
        state.PauseTiming();
        a.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(AddThousandRandomAlternatives)->Unit(benchmark::kMillisecond);

void DeleteTenThousandAlternatives(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto a = MakeAnalysis(10000, 10);
        state.ResumeTiming();
        ReplaceAllAlternatives(*a);
        benchmark::DoNotOptimize(a->numalts());
        state.PauseTiming();
        a.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteTenThousandAlternatives)->Unit(benchmark::kMillisecond);

} // namespace
