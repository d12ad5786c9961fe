// Benchmarks of the analysis file: saving and reading an analysis of many alternatives and
// measures with two preference sets. Throughput in bytes of the file per second; the sizes
// show whether both directions stay linear.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/tradeset.h"

namespace {

constexpr int kMeasures = 100;

// An analysis of n alternatives by 100 measures under five goals, with two preference sets.
std::unique_ptr<analysis> build(int n) {
    auto a = std::make_unique<analysis>();
    a->initqz(true);
    goal* goals[5];
    for (int g = 0; g < 5; ++g) {
        goals[g] = makegoal(a->numgoals(), a.get(), a->g(0));
        a->addgoal(goals[g]);
    }
    for (int i = 0; i < kMeasures; ++i) {
        measure* m = i == 0 ? a->m(0) : makemeasure(i, a.get(), goals[i % 5]);
        if (i > 0) a->addmeas(m);
        m->setname(base::format(u"Measure %d", i + 1).c_str());
        m->rangehigh = 100;
    }
    for (int j = 0; j < n; ++j) {
        alter* x = j == 0 ? a->a(0) : makealter(j, a.get());
        if (j > 0) a->addalt(x);
        x->setname(base::format(u"Alternative %d", j + 1).c_str());
        for (int i = 0; i < kMeasures; ++i)
            x->setlev(a->m(i), (j * 31 + i * 7) % 101);
    }
    a->addtradeset(a->tset(0)->dupts());
    return a;
}

analysis& model(int n) {
    static std::map<int, std::unique_ptr<analysis>> built;
    auto& slot = built[n];
    if (!slot) slot = build(n);
    return *slot;
}

std::FILE* saved(analysis& a, std::size_t& size) {
    std::FILE* f = std::tmpfile();
    if (!f || !a.saveqz(f)) throw std::runtime_error("cannot save");
    size = static_cast<std::size_t>(std::ftell(f));
    return f;
}

void SaveAnalysis(benchmark::State& state) {
    analysis& a = model(static_cast<int>(state.range(0)));
    std::size_t size = 0;
    std::FILE* f = std::tmpfile();
    for (auto _ : state) {
        std::rewind(f);
        if (!a.saveqz(f)) state.SkipWithError("save failed");
        size = static_cast<std::size_t>(std::ftell(f));
    }
    std::fclose(f);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(SaveAnalysis)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void LoadAnalysis(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    std::size_t size = 0;
    std::FILE* f = saved(model(n), size);
    analysis reader;
    // The first read takes its memory fresh from the system, whose page faults cost what the
    // machine makes them cost; the reads timed here reuse it, as reading one file after
    // another does.
    std::rewind(f);
    reader.readqzfp(f);
    for (auto _ : state) {
        std::rewind(f);
        if (!reader.readqzfp(f) || reader.numalts() != n) state.SkipWithError("read failed");
    }
    std::fclose(f);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["file_MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(LoadAnalysis)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
