// Benchmarks of the model library's base: appending to a qzarray, number records written to
// and read back from a file through iostr, and the memory an analysis takes per level.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/discard.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/iostr.h"
#include "model/core/number.h"
#include "model/core/qzarray.h"

namespace {

constexpr int kCount = 1'000'000;
// A number record: its class id (2 bytes) and its value (8 bytes).
constexpr std::int64_t kRecordBytes = 10;

void QzarrayAppend(benchmark::State& state) {
    std::vector<Obj> objects(kCount);
    for (auto _ : state) {
        qzarray arr;
        for (Obj& o : objects)
            arr.Add(&o);
        benchmark::DoNotOptimize(arr.capacity());
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(QzarrayAppend)->Unit(benchmark::kMillisecond);

// A file holding kCount number records, written through the analysis' writing stream.
std::FILE* writerecords(analysis& a) {
    std::FILE* f = std::tmpfile();
    if (!f) throw std::runtime_error("no temporary file");
    a.writestream.file = f;
    number n;
    for (int i = 0; i < kCount; ++i) {
        n.value = i * 0.5;
        n.write(&a);
    }
    std::fflush(f);
    return f;
}

void StreamWriteNumbers(benchmark::State& state) {
    analysis a;
    for (auto _ : state) {
        std::FILE* f = writerecords(a);
        state.PauseTiming();
        std::fclose(f);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kCount * kRecordBytes);
}
BENCHMARK(StreamWriteNumbers)->Unit(benchmark::kMillisecond);

void StreamReadNumbers(benchmark::State& state) {
    analysis a;
    std::FILE* f = writerecords(a);
    a.readstream.file = f;
    for (auto _ : state) {
        std::rewind(f);
        double sum = 0.0;
        for (int i = 0; i < kCount; ++i) {
            std::unique_ptr<number> n(a.readstream.readnum());
            sum += n->value;
        }
        if (sum != 0.25 * kCount * (kCount - 1.0)) state.SkipWithError("read back wrong values");
    }
    std::fclose(f);
    state.SetBytesProcessed(state.iterations() * kCount * kRecordBytes);
}
BENCHMARK(StreamReadNumbers)->Unit(benchmark::kMillisecond);

// The heap in use: small blocks and those the allocator maps on their own.
double heapinuse() {
    struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

constexpr int kLevelAlternatives = 10'000;
constexpr int kLevelMeasures = 100;

// An analysis of 100 measures under five goals with one alternative, whose levels the
// alternatives get from a fixed sequence.
std::unique_ptr<analysis> measuresonly() {
    auto a = std::make_unique<analysis>();
    a->initqz(true);
    goal* goals[5];
    for (goal*& g : goals) {
        g = makegoal(a->numgoals(), a.get(), a->g(0));
        a->addgoal(g);
    }
    for (int i = 1; i < kLevelMeasures; ++i)
        a->addmeas(makemeasure(i, a.get(), goals[i % 5]));
    for (int i = 0; i < kLevelMeasures; ++i)
        a->m(i)->rangehigh = 100;
    return a;
}

void addalternatives(analysis& a) {
    std::uint64_t state = 12345;
    for (int j = a.numalts(); j < kLevelAlternatives; ++j) {
        alter* x = makealter(j, &a);
        a.addalt(x);
        x->setname(base::format(u"Alternative %d", j + 1).c_str());
        for (int i = 0; i < kLevelMeasures; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            x->setlev(a.m(i), static_cast<double>(state >> 11) / 9007199254740992.0 * 100);
        }
    }
}

// The model's memory per level of an analysis of 10,000 alternatives by 100 measures: the
// heap its alternatives take (alternatives, names, levels and whatever holds them), divided by
// the number of levels; as built through the model's calls (built_B_per_level) and as read
// back from its file (read_B_per_level).
void LevelMemory(benchmark::State& state) {
    const double levels = static_cast<double>(kLevelAlternatives) * kLevelMeasures;
    for (auto _ : state) {
        std::unique_ptr<analysis> built = measuresonly();
        double before = heapinuse();
        addalternatives(*built);
        state.counters["built_B_per_level"] = (heapinuse() - before) / levels;
        std::FILE* f = std::tmpfile();
        if (!f || !built->saveqz(f)) {
            state.SkipWithError("cannot save");
            return;
        }
        built.reset();
        std::unique_ptr<analysis> read = measuresonly();
        read->flush();
        waitdiscards(); // the built analysis' alternatives, freed in the background
        before = heapinuse();
        std::rewind(f);
        if (!read->readqzfp(f) || read->numalts() != kLevelAlternatives) {
            state.SkipWithError("cannot read back");
            return;
        }
        state.counters["read_B_per_level"] = (heapinuse() - before) / levels;
        std::fclose(f);
    }
}
BENCHMARK(LevelMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
