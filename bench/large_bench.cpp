// A large analysis through its life: 100,000 alternatives by 100 measures built through the
// model's calls, saved, closed, read back from its file, ranked as the ranking windows rank,
// and closed again. Per step: the time it takes, the peak resident memory while it runs (the
// high-water mark is reset before each step) and the resident memory after it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/LargeAnalysis.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/discard.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/setsort.h"
#include "model/core/sortkeys.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

// The value of a "Vm..." line of the process' status, in MB.
double statusmb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key) {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    return 0.0;
}

// Resets the peak resident memory to the present one (Linux 4.0 on).
void resetpeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct step {
    const char* name;
    double seconds;
    double peakmb;
    double aftermb;
};

step measure(const char* name, const std::function<void()>& work) {
    resetpeak();
    auto start = std::chrono::steady_clock::now();
    work();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {name, s, statusmb("VmHWM:"), statusmb("VmRSS:")};
}

void LargeAnalysis(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<step> steps;
    for (auto _ : state) {
        waitdiscards();
        auto a = std::make_unique<analysis>();
        std::FILE* f = std::tmpfile();
        if (!f) {
            state.SkipWithError("no temporary file");
            return;
        }
        bool ok = true;
        double idle = statusmb("VmRSS:");
        steps.push_back(measure("build", [&] { bench::BuildLarge(*a, n); }));
        steps.push_back(measure("save", [&] { ok = ok && a->saveqz(f); }));
        steps.push_back(measure("close", [&] { a->flush(); }));
        steps.push_back(measure("  until freed", [&] { waitdiscards(); }));
        steps.push_back(measure("read", [&] {
            std::rewind(f);
            ok = ok && a->readqzfp(f) && a->numalts() == n;
        }));
        std::vector<double> u;
        steps.push_back(measure("rank", [&] {
            std::vector<int> order = rankorder(a.get(), nullptr, IDC_SORT_DESCENDING, u);
            ok = ok && static_cast<int>(order.size()) == n;
        }));
        steps.push_back(measure("close", [&] { a->flush(); }));
        steps.push_back(measure("  until freed", [&] { waitdiscards(); }));
        std::fclose(f);
        if (!ok) {
            state.SkipWithError("a step failed");
            return;
        }
        std::printf("%d x %d analysis (resident before: %.0f MB)\n", n, bench::kLargeMeasures,
                    idle);
        std::printf("  %-14s %10s %14s %14s\n", "step", "time (s)", "peak RSS (MB)",
                    "RSS after (MB)");
        for (const step& s : steps)
            std::printf("  %-14s %10.3f %14.0f %14.0f\n", s.name, s.seconds, s.peakmb, s.aftermb);
    }
    const char* keys[] = {"build", "save", "close", "freed", "read", "rank", "close2", "freed2"};
    for (std::size_t i = 0; i < steps.size() && i < std::size(keys); ++i) {
        state.counters[std::string(keys[i]) + "_s"] = steps[i].seconds;
        state.counters[std::string(keys[i]) + "_peakMB"] = steps[i].peakmb;
    }
}
BENCHMARK(LargeAnalysis)->Arg(100'000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
