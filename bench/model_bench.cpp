// Benchmarks of the model library's base: appending to a qzarray, and number records written
// to and read back from a file through iostr.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "model/core/analysis.h"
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

} // namespace
