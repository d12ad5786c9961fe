// Benchmark of the Monte Carlo simulation: every alternative of an analysis of 200
// alternatives by 30 measures, each level uncertain, simulated on the overall goal; on one core
// beside a vectorised numpy reference (simulate_numpy.py) in the same run, and on every core,
// each thread on its own copy of the analysis as the uncertainty windows run it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/heap.h"
#include "bench/CpuTime.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "bench/PythonReference.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "model/tests/uncertainlevels.h"

namespace {

constexpr int kAlternatives = 200;
constexpr int kMeasures = 30;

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

constexpr int kRuns = 10000;
constexpr double kSteps = static_cast<double>(kAlternatives) * kMeasures * kRuns;

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// One alternative's level on a measure as the numpy reference reads it.
std::string distribution(level* l) {
    using bench::Exact;
    if (auto* u = dynamic_cast<unif*>(l))
        return "{\"kind\": \"unif\", \"low\": " + Exact(u->low) + ", \"high\": " + Exact(u->high) + "}";
    if (auto* n = dynamic_cast<norm*>(l))
        return "{\"kind\": \"norm\", \"mean\": " + Exact(n->mean) +
               ", \"stddev\": " + Exact(n->stddev) + "}";
    if (auto* t = dynamic_cast<Triangle*>(l))
        return "{\"kind\": \"triangle\", \"low\": " + Exact(t->low) + ", \"high\": " +
               Exact(t->high) + ", \"mode\": " + Exact(t->mode) + "}";
    if (auto* t = dynamic_cast<threept*>(l))
        return "{\"kind\": \"threept\", \"low\": " + Exact(t->low) + ", \"high\": " +
               Exact(t->high) + ", \"mid\": " + Exact(t->mid) + "}";
    auto pairs = [](const char* kind, const char* first, const double* a, const double* b,
                    int n) {
        std::string out = std::string("{\"kind\": \"") + kind + "\", \"" + first + "\": [";
        for (int i = 0; i < n; ++i)
            out += (i ? ", " : "") + Exact(a[i]);
        out += "], \"values\": [";
        for (int i = 0; i < n; ++i)
            out += (i ? ", " : "") + Exact(b[i]);
        return out + "]}";
    };
    if (auto* p = dynamic_cast<plc*>(l)) return pairs("plc", "cum", p->cumprobs, p->values, p->count);
    if (auto* d = dynamic_cast<disc*>(l)) return pairs("disc", "probs", d->probs, d->values, d->count);
    return "null";
}

// The analysis as the numpy reference reads it: the SUF pieces, the overall MUF's weights and
// every alternative's distributions.
std::string referencemeta(analysis& a) {
    using bench::Exact;
    std::string meta = "{\"n\": " + std::to_string(kAlternatives) +
                       ", \"m\": " + std::to_string(kMeasures) +
                       ", \"runs\": " + std::to_string(kRuns) + ", \"pieces\": [";
    for (int i = 0; i < kMeasures; ++i) {
        sufrng* r = a.curtrades()->sufs.s(i)->ranges.sr(0);
        meta += (i ? ", [" : "[") + Exact(r->a) + ", " + Exact(r->b) + ", " + Exact(r->c) + "]";
    }
    meta += "], \"weights\": [";
    muf* top = a.g(0)->muffor(a.curtrades());
    for (int i = 0; i < kMeasures; ++i)
        meta += (i ? ", " : "") + Exact(top->weights.d(i));
    meta += "], \"levels\": [";
    for (int j = 0; j < kAlternatives; ++j) {
        meta += j ? ", [" : "[";
        for (int i = 0; i < kMeasures; ++i)
            meta += (i ? ", " : "") + distribution(a.a(j)->getlevel(a.m(i)));
        meta += "]";
    }
    return meta + "]}";
}

// Every alternative simulated on one core, 10,000 runs each, beside numpy's simulation of the
// same analysis: steps (level draws carried into a run's utility) per second of both and their
// ratio.
void SimulateVsNumpy(benchmark::State& state) {
    std::unique_ptr<analysis> a = build();
    a->simruns = kRuns;
    goal* top = a->g(0);
    double best = 1e99;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int j = 0; j < kAlternatives; ++j)
            a->a(j)->simulate(top, true, nullptr);
        best = std::min(best, seconds(start));
        benchmark::DoNotOptimize(a->a(0)->results);
    }
    bench::ScratchFolder folder;
    if (!folder.ok() || !folder.write("meta.json", referencemeta(*a))) {
        state.SkipWithError("cannot write the numpy reference's input");
        return;
    }
    std::string output;
    auto numpy = bench::RunPython("simulate_numpy.py", "'" + folder.path + "' 3", &output);
    if (numpy.count("error") || !numpy.count("steps_per_s")) {
        std::fprintf(stderr, "numpy reference failed:\n%s\n", output.c_str());
        state.SkipWithError("the numpy reference failed (is python3-numpy installed?)");
        return;
    }
    double model = kSteps / best;
    state.counters["model_Msteps_per_s"] = model / 1e6;
    state.counters["numpy_Msteps_per_s"] = numpy["steps_per_s"] / 1e6;
    state.counters["ratio"] = model / numpy["steps_per_s"];
    std::printf("simulation %d x %d, %d runs, one core: model %.1f M steps/s, numpy %.1f M "
                "steps/s, model/numpy %.2f\n",
                kAlternatives, kMeasures, kRuns, model / 1e6, numpy["steps_per_s"] / 1e6,
                model / numpy["steps_per_s"]);
}
BENCHMARK(SimulateVsNumpy)->Unit(benchmark::kMillisecond)->Iterations(3);

// The analysis as its file holds it, and a copy read from those bytes.
std::string savedbytes(analysis& a) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&data, &size);
    bool saved = out && a.saveqz(out);
    if (out) std::fclose(out);
    std::string bytes = saved ? std::string(data, size) : std::string();
    std::free(data);
    return bytes;
}

std::unique_ptr<analysis> copyof(std::string bytes) {
    std::FILE* in = ::fmemopen(bytes.data(), bytes.size(), "rb");
    auto copy = std::make_unique<analysis>();
    bool read = in && copy->readqzfp(in);
    if (in) std::fclose(in);
    return read ? std::move(copy) : nullptr;
}

// Every alternative simulated on several threads, as the uncertainty windows share them: each
// thread reads its own copy of the analysis and simulates every n-th alternative into plain
// values. Steps per
// second and the speed-up over one thread doing the same (copy included); and the CPU time of
// the threads together over that of the one thread (1 where the threads take no more CPU
// between them than one thread alone, that is where they scale but for want of free cores).
void SimulateThreads(benchmark::State& state) {
    // The heap as the program's session sets it.
    base::PrepareHeap(base::programheaproom);
    std::unique_ptr<analysis> a = build();
    a->simruns = kRuns;
    const std::string bytes = savedbytes(*a);
    // Each alternative's values kept until the end, as the windows keep them; or, with the
    // second argument 1, in the alternative's results list as simulate leaves them.
    const bool lists = state.range(1) != 0;
    auto slice = [&bytes, lists](int first, int stride, double* cpu) {
        double start = benchcpu::thread();
        std::unique_ptr<analysis> copy = copyof(bytes);
        if (!copy) return;
        std::vector<std::vector<double>> values;
        for (int j = first; j < kAlternatives; j += stride) {
            values.emplace_back();
            if (lists)
                copy->a(j)->simulate(copy->g(0), true, nullptr);
            else
                copy->a(j)->simulatevalues(copy->g(0), true, nullptr, values.back());
        }
        *cpu = benchcpu::thread() - start;
    };
    const int threads = static_cast<int>(state.range(0));
    double one = 1e99, all = 1e99, onecpu = 1e99, allcpu = 1e99;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        double cpu = 0;
        slice(0, 1, &cpu);
        one = std::min(one, seconds(start));
        onecpu = std::min(onecpu, cpu);
        std::vector<double> cpus(threads, 0.0);
        start = std::chrono::steady_clock::now();
        std::vector<std::thread> helpers;
        for (int t = 0; t < threads; ++t)
            helpers.emplace_back(slice, t, threads, &cpus[t]);
        for (std::thread& h : helpers)
            h.join();
        all = std::min(all, seconds(start));
        double sum = 0;
        for (double c : cpus)
            sum += c;
        allcpu = std::min(allcpu, sum);
    }
    state.counters["threads"] = threads;
    state.counters["one_Msteps_per_s"] = kSteps / one / 1e6;
    state.counters["all_Msteps_per_s"] = kSteps / all / 1e6;
    state.counters["speedup"] = one / all;
    state.counters["cpu_ratio"] = allcpu / onecpu;
    std::printf("simulation %d x %d, %d runs%s: one thread %.1f M steps/s, %d threads %.1f M "
                "steps/s, speed-up %.2f; CPU of the %d threads over one thread's %.2f\n",
                kAlternatives, kMeasures, kRuns, lists ? " into results lists" : "",
                kSteps / one / 1e6, threads, kSteps / all / 1e6, one / all, threads,
                allcpu / onecpu);
}

void ThreadCounts(benchmark::internal::Benchmark* b) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int lists : {0, 1}) {
        for (int n = 2; n < cores; n *= 2)
            b->Args({n, lists});
        b->Args({cores, lists});
    }
}
BENCHMARK(SimulateThreads)->Apply(ThreadCounts)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
