// The tradeoff method's windows, headless, on an analysis of 300 measures under the overall
// goal: the pair dialog filled (299 tradeoffs linking every member, and 298 leaving one pair
// open), and the consistency window marking the members' sets and drawing them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/assess/ConsistWin.h"
#include "app/assess/TradeAssDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/TradeoffHandOver.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDialog.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Clock.h"
#include "platform/core/HeadlessWindows.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "bench/HeadlessProgram.h"

namespace {

constexpr int kMembers = 300;

struct World : bench::HeadlessProgram {
    World()
        : HeadlessProgram("qzn60-tradeoff-bench",
                          {.manualClock = true, .reporter = [](const std::string&) {}}) {}
};

World& TheWorld() {
    static World world;
    return world;
}

// 300 measures 0 to 100 under the overall goal, linked by a chain of tradeoffs m_i - m_i+1.
addmuf* MakeChain(qznanalysis& a, int tradeoffs) {
    a.initqz(true);
    for (int i = a.nummeas(); i < kMembers; ++i) {
        measure* m = makemeasure(a.nummeas(), &a, a.g(0));
        a.addmeas(m);
    }
    tradeset* set = a.curtrades();
    for (int i = 0; i < kMembers; ++i) {
        measure* m = a.m(i);
        m->setname(base::format(u"Measure %d", i).c_str());
        m->rangelow = 0;
        m->rangehigh = 100;
        set->sufs.set(makesuf(m), m->index);
    }
    a.setcurgoal(0);
    auto* muf = dynamic_cast<addmuf*>(set->mufs.mu(0));
    muf->trades.Flush();
    for (int i = 0; i < tradeoffs; ++i) {
        auto* t = new trade(&a);
        t->tgoal = a.g(0);
        t->mufmem1 = t->mem1 = a.m(i);
        t->mufmem2 = t->mem2 = a.m(i + 1);
        t->levA1 = 0;
        t->levA2 = 100;
        t->levB1 = 100;
        t->levB2 = 50 + (i % 7);
        t->setname(nullptr);
        muf->trades.Add(t);
    }
    a.wtsstale = true;
    set->calcws();
    return muf;
}

void BM_PairDialogFill(benchmark::State& state) {
    World& w = TheWorld();
    addmuf* muf = MakeChain(*theAnalysis, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.user.RunDialog(340, [](CDialog& d) { d.ClickButton(IDOK); });
        TradeAssDlg dialog(muf, theMainFrame);
        benchmark::DoNotOptimize(dialog.DoModal());
        platform::PumpMessages();
    }
}
BENCHMARK(BM_PairDialogFill)->Arg(299)->Arg(298)->Unit(benchmark::kMillisecond);

// O: the chain's middle tradeoff; N: the tradeoff the weights imply between the chain's ends.
void BM_ConsistWinMarkAndDraw(benchmark::State& state) {
    TheWorld(); // the program, when this benchmark runs alone
    MakeChain(*theAnalysis, kMembers - 1);
    tradeset* set = theAnalysis->curtrades();
    set->collecttrades(true);
    theConsistencyCopy = set->calctrade(theAnalysis->m(0), theAnalysis->m(kMembers - 1));
    theConsistencyCopy->fixupgoals(set);
    ViewStart start;
    start.tradeoff = set->settrades.tr(kMembers / 2);
    auto* view = dynamic_cast<ConsistWin*>(theMainFrame->OpenView(169, start));
    if (!view || !view->linked) {
        state.SkipWithError("the consistency window did not link the chain");
        return;
    }
    for (auto _ : state) {
        view->Rebuild();
        view->UpdateWindow();
    }
    state.counters["set B"] = view->counts[1];
    view->GetParentFrame()->DestroyWindow();
    platform::PumpMessages();
}
BENCHMARK(BM_ConsistWinMarkAndDraw)->Unit(benchmark::kMillisecond);

} // namespace
