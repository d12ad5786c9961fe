// The searches that turn utilities back into levels through the whole hierarchy: the tradeoffs a
// MUF's weights imply (what a switch to tradeoffs, the consistency and summary windows compute)
// and the measure equivalents of a ranking, on 300 measures under the overall goal.
#include <benchmark/benchmark.h>

#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

constexpr int kMeasures = 300;

// 300 measures from 0 to 100, every third one curved through (60, 0.7), weighted by SMARTER
// ranks in member order.
void MakeAnalysis(analysis& a) {
    a.initqz(true);
    for (int i = a.nummeas(); i < kMeasures; ++i)
        a.addmeas(makemeasure(a.nummeas(), &a, a.g(0)));
    tradeset* set = a.curtrades();
    for (int i = 0; i < kMeasures; ++i) {
        measure* m = a.m(i);
        m->setname(base::format(u"Measure %d", i).c_str());
        m->rangelow = 0;
        m->rangehigh = 100;
        suf* s = set->sufs.s(m->index);
        s->initsuf();
        if (i % 3 != 0) continue;
        sufrng* r = s->ranges.sr(0);
        r->midlev->set(60);
        r->midu->set(0.7);
        r->calcsuf();
    }
    auto* ranks = new smartermuf(a.g(0), set);
    ranks->status = 2;
    set->mufs.set(ranks, 0);
    a.wtsstale = true;
    set->calcws();
}

void BM_ImpliedTradeoffs300(benchmark::State& state) {
    analysis a(false);
    MakeAnalysis(a);
    tradeset* set = a.curtrades();
    for (auto _ : state) {
        set->collecttrades(true);
        benchmark::DoNotOptimize(set->settrades.GetItemsInContainer());
    }
    state.counters["tradeoffs"] = set->settrades.GetItemsInContainer();
}
BENCHMARK(BM_ImpliedTradeoffs300)->Unit(benchmark::kMillisecond);

// The equivalents of 20 overall utilities on the most weighted measure.
void BM_MeasureEquivalents300(benchmark::State& state) {
    analysis a(false);
    MakeAnalysis(a);
    for (auto _ : state)
        for (int k = 1; k <= 20; ++k)
            benchmark::DoNotOptimize(a.m(0)->compequiv(0.5 + k * 0.02));
}
BENCHMARK(BM_MeasureEquivalents300)->Unit(benchmark::kMillisecond);

} // namespace
