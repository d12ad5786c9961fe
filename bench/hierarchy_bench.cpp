// The hierarchy windows on the Qt backend, offscreen: the goals hierarchy diagram of 60 goals
// and 1,000 measures, all expanded, built (two layout passes with the labels measured); the
// brainstorming outline rebuilt with 2,000 alternatives; and a board of 1,000 items repainted
// onto a 1920 x 1080 back-buffer (the part of the board the window shows).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/program/ProgramParts.h"
#include "bench/ViewBench.h"
#include "app/editing/CMyTreeCtrl.h"
#include "app/editing/CQZGoalWin.h"
#include "app/editing/TreeWnd.h"
#include "app/editing/brainstormWin.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CDC.h"
#include "platform/qt/PainterDevice.h"
#include "platform/qt/QtApplication.h"

namespace {

constexpr int kGoals = 60;
constexpr int kMeasures = 1000;
constexpr int kAlternatives = 2000;
constexpr int kBoardItems = 1000;

// The overall goal over 59 goals, the measures spread over them.
void MakeHierarchy(analysis& a) {
    // Starts the analysis afresh, as each benchmark here works on the same one and may run more
    // than once; goal 0 and measure 0 used below come from this call.
    a.initqz(true);
    for (int i = 1; i < kGoals; ++i) {
        goal* g = makegoal(a.numgoals(), &a, a.g(0));
        g->setname(base::format(u"Goal %d", i).c_str());
        a.addgoal(g);
    }
    a.m(0)->setname(u"Measure 0");
    for (int i = 1; i < kMeasures; ++i) {
        // The remainder is taken over 59 and moved up by one, so no measure added here goes to
        // goal 0: measure 58 falls under goal 59, and measure 59 wraps round to goal 1.
        measure* m = makemeasure(a.nummeas(), &a, a.g(1 + i % (kGoals - 1)));
        m->setname(base::format(u"Measure %d", i).c_str());
        a.addmeas(m);
    }
    a.recalctrades();
}

template <class View> View* MakeView(int width, int height) {
    auto* view = new View;
    // The view belongs to the caller until Release deletes it; with automatic deletion left on,
    // destroying the window could free it first.
    view->m_bAutoDelete = false;
    view->Create(u"", WS_VISIBLE, CRect(0, 0, width, height), nullptr, 1);
    view->OnInitialUpdate();
    return view;
}

template <class View> void Release(View* view) {
    view->DestroyWindow();
    delete view;
}

void BM_BuildHierarchyPicture(benchmark::State& state) {
    MakeHierarchy(*theAnalysis);
    auto* view = MakeView<CQZGoalWin>(1920, 1080);
    for (auto _ : state) {
        // The old picture is dropped and both settings are made again on each pass, so every build
        // starts from the same state. Five levels are more than the three there are: overall goal,
        // goals, measures.
        view->FreePictures();
        view->keepExpansion = false;
        view->levelsShown = 5;
        view->BuildPicture();
    }
    state.counters["nodes"] = static_cast<double>(view->nodeRects.size());
    Release(view);
}
BENCHMARK(BM_BuildHierarchyPicture)->Unit(benchmark::kMillisecond);

void BM_RebuildOutline(benchmark::State& state) {
    analysis& a = *theAnalysis;
    MakeHierarchy(a);
    // Counts on from what initqz left, so the total comes to 2,000 whatever it starts with.
    for (int i = a.numalts(); i < kAlternatives; ++i) {
        alter* x = makealter(a.numalts(), &a);
        x->setname(base::format(u"Alternative %d", i).c_str());
        a.addalt(x);
    }
    auto* view = MakeView<TreeWnd>(400, 1080);
    for (auto _ : state)
        view->BuildPicture();
    state.counters["items"] = view->Tree()->GetCount();
    Release(view);
}
BENCHMARK(BM_RebuildOutline)->Unit(benchmark::kMillisecond);

void BM_RedrawBoard(benchmark::State& state) {
    analysis& a = *theAnalysis;
    a.initqz(true);
    a.brainstorm.flush(); // the benchmark may run this more than once
    for (int i = 0; i < kBoardItems; ++i) {
        auto* item = new namedclass(&a);
        item->setname(base::format(u"Idea %d", i).c_str());
        // Ten columns 180 apart and a hundred rows 30 apart: item 37 lands at (1270, 100), the
        // last at (1630, 2980). Only the first 36 rows start within the window's height of 1080.
        item->xpos = 10 + (i % 10) * 180;
        item->ypos = 10 + (i / 10) * 30;
        a.brainstorm.add(item);
    }
    auto* view = MakeView<brainstormWin>(1920, 1080);
    bench::RedrawEachIteration(*view, state);
    state.counters["graphics"] = view->picture->Count();
    Release(view);
}
BENCHMARK(BM_RedrawBoard)->Unit(benchmark::kMillisecond);

} // namespace

// The platform is set before the session starts Qt, and the 0 keeps a value already in the
// environment.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::qt::Session session(argc, argv);
    // Declared after the session, so it is destroyed before it.
    CQzn60App app{ProgramComposition()};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
