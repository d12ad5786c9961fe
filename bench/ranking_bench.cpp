// Benchmarks of ranking: an analysis with a three-level hierarchy, A alternatives and M
// measures; the weights (calcws), every alternative's overall utility (one by one, and in one
// call), the ranking by utility (setsort of the alternatives, and the ranking windows' call),
// building the alternatives and emptying the analysis again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "bench/CpuTime.h"
#include "bench/PythonReference.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/discard.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/core/sortkeys.h"
#include "model/core/strvect.h"
#include "model/prefs/altutilities.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

// Overall goal, kGoals goals under it, kSubgoals under each of those, the measures spread
// over the subgoals. Every goal and every other subgoal has its own MUF, so utilities run
// through nested MUFs and through members merged into an ancestor's MUF.
constexpr int kGoals = 4;
constexpr int kSubgoals = 2;

// A fixed sequence of levels, the same on every run.
class levels {
public:
    double next(double lo, double hi) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return lo + (hi - lo) * static_cast<double>(state >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state = 12345;
};

// The measure's SUF in the current set: every third measure curved, every fifth with two
// pieces; ranges 0 to 100, every other measure less is better.
void shapesuf(analysis& a, measure* m) {
    m->rangelow = 0.0;
    m->rangehigh = 100.0;
    m->morebetter = m->index % 2 == 0;
    suf* f = a.curtrades()->sufs.s(m->index);
    f->initsuf();
    if (m->index % 3 == 0) {
        sufrng* r = f->ranges.sr(0);
        r->midu->set(0.7);
        r->calcsuf();
    }
    if (m->index % 5 == 0) {
        // Split at the middle level: the better half rises faster than the worse one.
        double better = m->morebetter ? 100.0 : 0.0;
        f->ranges.Flush();
        f->ranges.add(makesufrng(better, 50.0, 1.0, 0.6));
        f->ranges.add(makesufrng(50.0, 100.0 - better, 0.6, 0.0));
    }
}

std::unique_ptr<analysis> buildhierarchy(int measures) {
    auto a = std::make_unique<analysis>();
    a->initqz(true);
    a->delalt(a->a(0), false);
    goal* top = a->g(0);
    std::vector<goal*> leaves;
    for (int i = 0; i < kGoals; ++i) {
        goal* g = makegoal(a->numgoals(), a.get(), top);
        a->addgoal(g);
        a->curtrades()->addmuffor(g);
        for (int j = 0; j < kSubgoals; ++j) {
            goal* s = makegoal(a->numgoals(), a.get(), g);
            a->addgoal(s);
            if (j % 2 == 0) a->curtrades()->addmuffor(s);
            leaves.push_back(s);
        }
    }
    // Measure 0 of the fresh analysis moves under the first subgoal and is labelled.
    leaves[0]->movemem(a->m(0));
    a->m(0)->addLabels(a.get());
    for (int i = 1; i < measures; ++i) {
        goal* parent = leaves[i % leaves.size()];
        measure* m = makemeasure(a->nummeas(), a.get(), parent);
        a->addmeas(m);
        shapesuf(*a, m);
    }
    return a;
}

void addalternatives(analysis& a, int count, levels& gen) {
    for (int i = 0; i < count; ++i) {
        alter* x = makealter(a.numalts(), &a);
        x->savename(base::format(u"Alternative %d", i + 1).c_str());
        a.addalt(x);
        static_cast<labellevel*>(x->getlevel(a.m(0)))
            ->setstrlev(a.m(0)->labels->str(i % a.m(0)->numlabels()));
        for (int k = 1; k < a.nummeas(); ++k)
            x->setlev(a.m(k), gen.next(-5.0, 105.0));
    }
}

// The analysis of the benchmark's arguments (A, M), built once per run.
analysis& model(const benchmark::State& state) {
    static std::unique_ptr<analysis> held;
    static std::int64_t heldalts = -1;
    static std::int64_t heldmeas = -1;
    if (heldalts != state.range(0) || heldmeas != state.range(1)) {
        held.reset();
        held = buildhierarchy(static_cast<int>(state.range(1)));
        levels gen;
        addalternatives(*held, static_cast<int>(state.range(0)), gen);
        heldalts = state.range(0);
        heldmeas = state.range(1);
        held->wtsstale = true;
        held->curtrades()->calcws();
    }
    return *held;
}

// Time per alternative x measure.
void percell(benchmark::State& state) {
    state.counters["per_cell"] = benchmark::Counter(
        static_cast<double>(state.range(0) * state.range(1)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Calcws(benchmark::State& state) {
    analysis& a = model(state);
    for (auto _ : state) {
        a.wtsstale = true;
        a.curtrades()->calcws();
    }
    percell(state);
}

double utilities(analysis& a) {
    goal* top = a.g(0);
    double sum = 0.0;
    for (int j = 0; j < a.numalts(); ++j)
        sum += top->u(a.a(j), nullptr, nullptr);
    return sum;
}

void Utilities(benchmark::State& state) {
    analysis& a = model(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(utilities(a));
    percell(state);
}

void Setsort(benchmark::State& state) {
    analysis& a = model(state);
    for (auto _ : state) {
        std::unique_ptr<qzint> order(
            setsort(&a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_DESCENDING));
        benchmark::DoNotOptimize(order->i(0));
    }
    percell(state);
}

// Every alternative's utility in one call (the layout of levels and SUFs per measure).
void Altutilities(benchmark::State& state) {
    analysis& a = model(state);
    for (auto _ : state) {
        std::vector<double> u = altutilities(&a, a.g(0));
        benchmark::DoNotOptimize(u.data());
    }
    percell(state);
}

// What a ranking window does: every alternative's utility for its bars and their order, in
// the one call made for it.
void Ranking(benchmark::State& state) {
    analysis& a = model(state);
    std::vector<double> u;
    for (auto _ : state) {
        std::unique_ptr<qzint> order(rankalts(&a, nullptr, IDC_SORT_DESCENDING, u));
        benchmark::DoNotOptimize(order->i(0));
    }
    percell(state);
}

// The measures' overall weights under the goal's MUF: the products of the weights on the way
// down. The tree here sums its members, so the overall utility is the weighted sum of the
// measures' utilities with these weights.
void overallweights(tradeset* t, goal* g, double w, std::vector<double>& out) {
    muf* mf = g->muffor(t);
    for (int i = 0; mf && i < mf->members.GetItemsInContainer(); ++i) {
        auto* m = static_cast<member*>(mf->members.getobj(i));
        double wi = w * mf->weights.d(i);
        if (auto* meas = dynamic_cast<measure*>(m))
            out[meas->index] += wi;
        else if (auto* sub = dynamic_cast<goal*>(m))
            overallweights(t, sub, wi, out);
    }
}

// What the numpy reference reads: the levels as getlev gives them, measure by measure; every
// SUF's pieces; the overall weights; and the model's utilities and order to compare with.
bool writereference(analysis& a, const std::vector<double>& u, const std::vector<int>& order,
                    const bench::ScratchFolder& folder) {
    const int n = a.numalts();
    const int m = a.nummeas();
    std::vector<double> x;
    x.reserve(static_cast<std::size_t>(n) * m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            x.push_back(a.a(j)->getlev(a.m(i)));
    std::vector<double> weights(m, 0.0);
    overallweights(a.curtrades(), a.g(0), 1.0, weights);
    std::string meta = "{\"n\": " + std::to_string(n) + ", \"m\": " + std::to_string(m);
    meta += ", \"measures\": [";
    for (int i = 0; i < m; ++i) {
        measure* me = a.m(i);
        suf* f = a.curtrades()->sufs.s(i);
        meta += i ? ", " : "";
        meta += "{\"low\": " + bench::Exact(me->rangelow) +
                ", \"high\": " + bench::Exact(me->rangehigh) +
                ", \"more\": " + (me->morebetter ? "true" : "false") + ", \"pieces\": [";
        for (int k = 0; k < f->ranges.GetItemsInContainer(); ++k) {
            sufrng* r = f->ranges.sr(k);
            meta += k ? ", " : "";
            meta += "[" + bench::Exact(r->xlo) + ", " + bench::Exact(r->xhi) + ", " +
                    bench::Exact(r->a) + ", " + bench::Exact(r->b) + ", " + bench::Exact(r->c) +
                    "]";
        }
        meta += "]}";
    }
    meta += "], \"weights\": [";
    for (int i = 0; i < m; ++i)
        meta += (i ? ", " : "") + bench::Exact(weights[i]);
    meta += "]}";
    return folder.write("levels.bin", x) && folder.write("utilities.bin", u) &&
           folder.write("order.bin", order) && folder.write("meta.json", meta);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The ranking windows' call beside the same ranking in vectorised numpy (ranking_numpy.py),
// in the same run: the medians of both, their ratio, and how far numpy's utilities and order
// lie from the model's.
void RankingVsNumpy(benchmark::State& state) {
    analysis& a = model(state);
    std::vector<double> u;
    std::vector<int> order;
    std::vector<double> times, cpu, sorts;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const double startcpu = benchcpu::thread();
        order = rankorder(&a, nullptr, IDC_SORT_DESCENDING, u);
        cpu.push_back((benchcpu::thread() - startcpu) * 1e3);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        benchmark::DoNotOptimize(order.data());
        const double sortcpu = benchcpu::thread();
        benchmark::DoNotOptimize(rankorder(u, IDC_SORT_DESCENDING).data());
        sorts.push_back((benchcpu::thread() - sortcpu) * 1e3);
    }
    bench::ScratchFolder folder;
    if (!folder.ok() || !writereference(a, u, order, folder)) {
        state.SkipWithError("cannot write the numpy reference's input");
        return;
    }
    std::string output;
    auto numpy = bench::RunPython("ranking_numpy.py", "'" + folder.path + "' 30", &output);
    if (numpy.count("error") || !numpy.count("median_ms")) {
        std::fprintf(stderr, "numpy reference failed:\n%s\n", output.c_str());
        state.SkipWithError("the numpy reference failed (is python3-numpy installed?)");
        return;
    }
    double model_ms = median(times);
    double best = *std::min_element(times.begin(), times.end());
    // CPU time of the thread on both sides: on a shared machine the wall time says more about
    // the other programs than about the work.
    const double model_cpu = median(cpu);
    const double numpy_cpu = numpy["median_cpu_ms"];
    state.counters["model_cpu_ms"] = model_cpu;
    state.counters["numpy_cpu_ms"] = numpy_cpu;
    state.counters["cpu_ratio"] = model_cpu / numpy_cpu;
    state.counters["model_sort_cpu_ms"] = median(sorts);
    state.counters["numpy_sort_cpu_ms"] = numpy["median_sort_cpu_ms"];
    state.counters["model_ms"] = model_ms;
    state.counters["model_best_ms"] = best;
    state.counters["numpy_ms"] = numpy["median_ms"];
    state.counters["numpy_best_ms"] = numpy["best_ms"];
    state.counters["ratio"] = model_ms / numpy["median_ms"];
    state.counters["max_diff"] = numpy["max_utility_difference"];
    state.counters["same_order"] = numpy["same_order"];
    std::printf("ranking %d x %d: model %.2f ms (best %.2f), numpy %.2f ms (best %.2f), "
                "ratio %.2f, utilities within %.3g, same order %s\n",
                a.numalts(), a.nummeas(), model_ms, best, numpy["median_ms"], numpy["best_ms"],
                model_ms / numpy["median_ms"], numpy["max_utility_difference"],
                numpy["same_order"] == 1 ? "yes" : "no");
    std::printf("  CPU: model %.2f ms (order alone %.2f), numpy %.2f ms (argsort alone %.2f), "
                "ratio %.2f\n",
                model_cpu, median(sorts), numpy_cpu, numpy["median_sort_cpu_ms"],
                model_cpu / numpy_cpu);
    if (numpy["max_utility_difference"] > 1e-9 || numpy["same_order"] != 1)
        state.SkipWithError("numpy's ranking differs from the model's");
}

// The same through two calls, each working out every utility: the utilities one by one, then
// setsort.
void UtilitiesAndRanking(benchmark::State& state) {
    analysis& a = model(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(utilities(a));
        std::unique_ptr<qzint> order(
            setsort(&a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_DESCENDING));
        benchmark::DoNotOptimize(order->i(0));
    }
    percell(state);
}

// Emptying an analysis of A alternatives and M measures, as closing it or opening another
// file does (the analysis' flush): Teardown until the analysis can be used again, which is
// what the user waits for, and TeardownFreed until the background has freed every level too.
void emptying(benchmark::State& state, bool tillfreed) {
    for (auto _ : state) {
        waitdiscards();
        std::unique_ptr<analysis> a = buildhierarchy(static_cast<int>(state.range(1)));
        levels gen;
        addalternatives(*a, static_cast<int>(state.range(0)), gen);
        auto start = std::chrono::steady_clock::now();
        a->flush();
        if (tillfreed) waitdiscards();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        a.reset();
    }
    waitdiscards();
    percell(state);
}
void Teardown(benchmark::State& state) {
    emptying(state, false);
}
void TeardownFreed(benchmark::State& state) {
    emptying(state, true);
}

// Adding A named alternatives to an analysis of M measures, as an import does.
void AddAlternatives(benchmark::State& state) {
    for (auto _ : state) {
        waitdiscards();
        std::unique_ptr<analysis> a = buildhierarchy(static_cast<int>(state.range(1)));
        levels gen;
        auto start = std::chrono::steady_clock::now();
        addalternatives(*a, static_cast<int>(state.range(0)), gen);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        a.reset();
    }
    waitdiscards();
    percell(state);
}

} // namespace

// The building and emptying runs time themselves: the background freeing of a run must not
// count in the next one.
// Every measurement of one size runs before the next size is built, so that only one large
// analysis is held at a time.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (int measures : {20, 100}) {
        for (int alts : {1'000, 10'000, 100'000}) {
            using run = void (*)(benchmark::State&);
            const std::pair<const char*, run> runs[] = {
                {"Calcws", Calcws},   {"Utilities", Utilities},
                {"Setsort", Setsort}, {"Altutilities", Altutilities},
                {"Ranking", Ranking}, {"UtilitiesAndRanking", UtilitiesAndRanking}};
            for (auto [name, fn] : runs)
                benchmark::RegisterBenchmark(name, fn)
                    ->Args({alts, measures})
                    ->Unit(benchmark::kMillisecond);
            if (alts >= 10'000 && measures == 100)
                benchmark::RegisterBenchmark("RankingVsNumpy", RankingVsNumpy)
                    ->Args({alts, measures})
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(alts > 10'000 ? 20 : 60);
            for (auto [name, fn] : {std::pair<const char*, run>{"AddAlternatives", AddAlternatives},
                                    std::pair<const char*, run>{"Teardown", Teardown},
                                    std::pair<const char*, run>{"TeardownFreed", TeardownFreed}})
                benchmark::RegisterBenchmark(name, fn)
                    ->Args({alts, measures})
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(1);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
