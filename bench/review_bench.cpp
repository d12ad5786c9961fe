// The balance beam and the review graphs, headless: the balance beam's picture rebuilt for 200
// items with bundles, the tradeoff summary graph of 300 measures tied by tradeoffs with its
// layout optimised, and the weight graph with group ranges over 50 respondents and 300 members.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/assess/BBAssess.h"
#include "app/assess/BubbleDiagram.h"
#include "app/assess/MUFSheet.h"
#include "app/assess/WeightGr.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Clock.h"
#include "platform/core/HeadlessWindows.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "bench/HeadlessProgram.h"

namespace {

struct World : bench::HeadlessProgram {
    World()
        : HeadlessProgram("qzn60-review-bench",
                          {.manualClock = true, .reporter = [](const std::string&) {}}) {}
};

World& TheWorld() {
    static World world;
    return world;
}

// The overall goal with n measures (ranges 0 to 100).
void MakeFlatAnalysis(qznanalysis& a, int n) {
    a.initqz(true);
    for (int i = a.nummeas(); i < n; ++i) {
        measure* m = makemeasure(a.nummeas(), &a, a.g(0));
        m->setname(base::format(u"Measure %d", i).c_str());
        m->rangehigh = 100;
        a.addmeas(m);
    }
    a.setcurgoal(0);
}

template <class View> View* Opened() {
    platform::PumpMessages();
    auto* view = dynamic_cast<View*>(theMainFrame->lastView);
    if (view) view->GetParentFrame()->MoveWindow(0, 0, 1200, 800);
    return view;
}

void CloseWindowOf(CView* view) {
    if (view) view->GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
}

void BM_BalanceBeamRebuild200(benchmark::State& state) {
    World& w = TheWorld();
    MakeFlatAnalysis(*theAnalysis, 200);
    muf* m = theAnalysis->g(0)->muffor(theAnalysis->curtrades());
    ReplaceMufByKind(m, cid::BalanceMUF, theAnalysis);
    theMainFrame->HideWeightsPane();
    theAnalysis->assessstate = 4;
    theMainFrame->ContinueWeightAssessment();
    auto* beam = Opened<BBAssess>();
    if (!beam || beam->ItemCount() < 200) {
        state.SkipWithError("no balance beam");
        return;
    }
    // Every item weighs the two below it; the one in the middle is selected.
    for (int p = beam->ItemCount() - 3; p >= 0; --p) {
        beam->ToggleBundleMember(beam->ItemAt(p), beam->ItemAt(p + 1), true);
        beam->ToggleBundleMember(beam->ItemAt(p), beam->ItemAt(p + 1), false);
        beam->ToggleBundleMember(beam->ItemAt(p), beam->ItemAt(p + 2), false);
    }
    beam->selected = beam->ItemAt(100);
    for (auto _ : state) beam->RebuildWithControls();
    state.counters["items"] = beam->ItemCount();
    CloseWindowOf(beam);
    (void)w;
}
BENCHMARK(BM_BalanceBeamRebuild200)->Unit(benchmark::kMillisecond);

void BM_BubbleGraph300(benchmark::State& state) {
    World& w = TheWorld();
    MakeFlatAnalysis(*theAnalysis, 300);
    tradeset* set = theAnalysis->curtrades();
    auto* overall = dynamic_cast<addmuf*>(
        ReplaceMufByKind(theAnalysis->g(0)->muffor(set), cid::addmuf, theAnalysis));
    if (!overall) {
        state.SkipWithError("no tradeoff MUF");
        return;
    }
    // A tree of tradeoffs: measure i is tied to measure (i - 1) / 3.
    for (int i = 1; i < theAnalysis->nummeas(); ++i) {
        auto* t = new trade(theAnalysis);
        t->tgoal = theAnalysis->g(0);
        t->mufmem1 = t->mem1 = theAnalysis->m((i - 1) / 3);
        t->mufmem2 = t->mem2 = theAnalysis->m(i);
        t->levA1 = 100;
        t->levB2 = 100 - i % 50;
        overall->trades.Add(t);
    }
    theAnalysis->wtsstale = true;
    set->calcws();
    auto* dialog = new BubbleDlg(theMainFrame);
    dialog->options.start = theAnalysis->m(0);
    dialog->options.optimize = true;
    theMainFrame->nextViewDialog = dialog;
    theMainFrame->OpenWindow(BubbleDiagram::kTemplate, false);
    theMainFrame->nextViewDialog = nullptr;
    delete dialog;
    auto* graph = Opened<BubbleDiagram>();
    if (!graph) {
        state.SkipWithError("no tradeoff summary graph");
        return;
    }
    for (auto _ : state) graph->Rebuild();
    state.counters["circles"] = static_cast<double>(graph->elements.size());
    CloseWindowOf(graph);
    (void)w;
}
BENCHMARK(BM_BubbleGraph300)->Unit(benchmark::kMillisecond);

void BM_WeightGraphGroupRange(benchmark::State& state) {
    World& w = TheWorld();
    MakeFlatAnalysis(*theAnalysis, 299);
    qznanalysis& a = *theAnalysis;
    a.group = true;
    auto* group = new anongroup(a.curtrades(), 50, &a);
    a.addtset(group);
    a.setcurtrades(a.numtradesets() - 1, true);
    auto* dialog = new WtGrDlg(theMainFrame);
    theMainFrame->nextViewDialog = dialog;
    theMainFrame->OpenWindow(WeightGr::kTemplate, false);
    theMainFrame->nextViewDialog = nullptr;
    delete dialog;
    auto* graph = Opened<WeightGr>();
    if (!graph) {
        state.SkipWithError("no weight graph");
        return;
    }
    for (auto _ : state) graph->Rebuild();
    state.counters["members"] = a.members.GetItemsInContainer();
    state.counters["respondents"] = group->grpsize() - 2;
    CloseWindowOf(graph);
    (void)w;
}
BENCHMARK(BM_WeightGraphGroupRange)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
