// Benchmarks of the measure property changes that reach the whole model, on 10,000
// alternatives and 20 preference sets of 50 tradeoffs each: a new range (every set's SUF
// re-initialised), a label renamed in place (every alternative's label carried over), and a
// unit conversion (levels, SUFs and tradeoffs converted, every set recalculated).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/shell/qznanalysis.h"
#include "app/views/MeasureEdits.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace {

constexpr int kAlternatives = 10000;
constexpr int kSets = 20;
constexpr int kTradeoffs = 50;

// 51 numeric measures 0 to 100 under the overall goal and a 52nd labelled Good, Fair, Poor,
// the alternatives spread over the range, and in every set a chain of tradeoffs between
// neighbouring numeric measures.
std::unique_ptr<qznanalysis> MakeAnalysis() {
    auto a = std::make_unique<qznanalysis>();
    a->initqz(true);
    while (a->nummeas() < kTradeoffs + 1) {
        measure* m = makemeasure(a->nummeas(), a.get(), a->g(0));
        a->addmeas(m);
    }
    for (int i = 0; i < a->nummeas(); ++i) a->m(i)->rangehigh = 100;
    while (a->numtradesets() < kSets) a->addtset(maketradeset(a->numtradesets(), a.get()));
    while (a->numalts() < kAlternatives) a->addalt(makealter(a->numalts(), a.get()));
    for (int i = 0; i < a->numtradesets(); ++i) {
        tradeset* t = a->tset(i);
        for (int k = 0; k < a->nummeas(); ++k) t->sufs.s(k)->initsuf();
        t->settrades.Flush();
        for (int k = 0; k < kTradeoffs; ++k) {
            auto* x = new trade(a.get());
            x->mem1 = a->m(k);
            x->mem2 = a->m(k + 1);
            x->levA1 = 100;
            x->levB1 = 0;
            x->levA2 = 0;
            x->levB2 = 100;
            x->fixupgoals(t);
            t->settrades.add(x);
        }
        t->alloctrades();
    }
    for (int j = 0; j < a->numalts(); ++j)
        for (int k = 1; k < a->nummeas(); ++k) a->a(j)->setlev(a->m(k), j % 101);
    measure* labelled = makemeasure(a->nummeas(), a.get(), a->g(0));
    a->addmeas(labelled);
    strvect labels;
    for (const char16_t* l : {u"Good", u"Fair", u"Poor"}) labels.add(l);
    labelled->setlabels(&labels);
    labelled->rangelow = 1;
    labelled->rangehigh = 3;
    labelled->initAlts();
    return a;
}

// What the sheet does after every apply: the current set's weights and certainty
// equivalents recomputed.
void Recompute(qznanalysis& a) {
    a.wtsstale = true;
    if (tradeset* t = a.curtrades()) {
        t->calcws();
        t->calcce();
    }
}

qznanalysis& Shared() {
    static std::unique_ptr<qznanalysis> a = MakeAnalysis();
    return *a;
}

void RangeChange(benchmark::State& state) {
    qznanalysis& a = Shared();
    measure& m = *a.m(1);
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        editing::RangeChange r = editing::SetMeasureRange(a, m, wide ? 120 : 100, 0);
        Recompute(a);
        benchmark::DoNotOptimize(r.sets.size());
    }
}
BENCHMARK(RangeChange)->Unit(benchmark::kMillisecond);

void LabelRename(benchmark::State& state) {
    qznanalysis& a = Shared();
    measure& m = *a.m(a.nummeas() - 1);
    strvect renamed, original;
    for (const char16_t* l : {u"Good", u"Average", u"Poor"}) renamed.add(l);
    for (const char16_t* l : {u"Good", u"Fair", u"Poor"}) original.add(l);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        m.updLabels(&a, flip ? &renamed : &original, true);
        Recompute(a);
        benchmark::DoNotOptimize(m.numlabels());
    }
}
BENCHMARK(LabelRename)->Unit(benchmark::kMillisecond);

void UnitConversion(benchmark::State& state) {
    qznanalysis& a = Shared();
    measure& m = *a.m(2);
    bool there = false;
    for (auto _ : state) {
        there = !there;
        editing::ConvertMeasureUnits(a, m, there ? editing::UnitConversion{1.8, 32}
                                                 : editing::UnitConversion{1 / 1.8, -32 / 1.8});
        benchmark::DoNotOptimize(m.rangehigh);
    }
}
BENCHMARK(UnitConversion)->Unit(benchmark::kMillisecond);

} // namespace
