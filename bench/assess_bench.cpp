// The assessment windows, headless: one drag step of the SUF editor on a SUF of 50 ranges (the
// point moved, the curve drawn again, the window repainted), both assessment panes filled
// again for an analysis of 1,000 measures under 200 goals that all have a MUF of their own,
// an AHP edit on 30 items (priorities, figures and cells), each weight and direct SUF window
// built for 300 rows, and a row of the rank window moved among 300.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/assess/AHPSpread.h"
#include "app/assess/DirectAssWin.h"
#include "app/assess/DirectSUFAssess.h"
#include "app/assess/MUFSheet.h"
#include "app/assess/QZSmart.h"
#include "app/assess/SmarterAss.h"
#include "app/assess/SUFAssess.h"
#include "app/assess/SufAssDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/suf.h"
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
        : HeadlessProgram("qzn60-bench",
                          {.manualClock = true, .reporter = [](const std::string&) {}}) {}
};

World& TheWorld() {
    static World world;
    return world;
}

// 1,000 measures (ranges 0 to 100) spread over 200 goals, each goal with its own MUF.
void MakeLargeAnalysis(qznanalysis& a) {
    a.initqz(true);
    for (int g = a.numgoals(); g < 200; ++g) {
        goal* made = makegoal(a.numgoals(), &a, a.g(0));
        made->setname(base::format(u"Goal %d", g).c_str());
        a.addgoal(made);
    }
    for (int i = a.nummeas(); i < 1000; ++i) {
        measure* m = makemeasure(a.nummeas(), &a, a.g(1 + i % 199));
        m->setname(base::format(u"Measure %d", i).c_str());
        m->rangehigh = 100;
        a.addmeas(m);
    }
    tradeset* set = a.curtrades();
    for (int g = 1; g < a.numgoals(); ++g)
        set->addmuffor(a.g(g));
}

void BM_PanesRefill(benchmark::State& state) {
    World& w = TheWorld();
    MakeLargeAnalysis(*theAnalysis);
    auto& sufPane = dynamic_cast<SufAssDlg&>(theMainFrame->m_wndSufPane);
    auto& weights = dynamic_cast<MUFSheet&>(theMainFrame->m_wndWeightsPane);
    for (auto _ : state) {
        sufPane.FillPane();
        weights.RefreshTabs();
    }
    state.counters["measures"] = theAnalysis->nummeas();
    state.counters["goals"] = theAnalysis->numgoals();
    (void)w;
}
BENCHMARK(BM_PanesRefill)->Unit(benchmark::kMillisecond);

// The next benchmark remakes the analysis: no window may be left open on it.
void CloseWindowOf(CView* view) {
    if (view) view->GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
}

// A SUF of 50 straight ranges over 0 to 100 for the first measure, opened in the editor.
SUFAssess* OpenEditorOnFiftyRanges() {
    qznanalysis& a = *theAnalysis;
    a.initqz(true);
    measure* m = a.m(0);
    m->rangehigh = 100;
    suf* s = makesuf(m);
    s->ranges.Flush();
    for (int i = 49; i >= 0; --i)
        s->ranges.add(makesufrng(2.0 * i, 2.0 * (i + 1), i / 50.0, (i + 1) / 50.0));
    a.curtrades()->sufs.set(s, m->index);
    a.setcurmeas(m->index);
    theUserChoice = 0;
    a.assessstate = 8;
    theMainFrame->AssessCurrentSuf();
    platform::PumpMessages();
    auto* editor = dynamic_cast<SUFAssess*>(theMainFrame->lastView);
    if (editor) editor->GetParentFrame()->MoveWindow(0, 0, 1200, 800);
    return editor;
}

void BM_SufDragStep(benchmark::State& state) {
    World& w = TheWorld();
    SUFAssess* editor = OpenEditorOnFiftyRanges();
    if (!editor) {
        state.SkipWithError("no editor");
        return;
    }
    editor->SelectSplitPoint(25, true);
    int step = 0;
    for (auto _ : state) {
        pxg::TGPoint corner(editor->selectionBox->Left(),
                            editor->selectionBox->Top() + (step++ % 2 ? 3 : -3));
        editor->MovePoint(corner, true);
        editor->UpdateWindow();
    }
    state.counters["ranges"] = editor->workingSuf->ranges.GetItemsInContainer();
    CloseWindowOf(editor);
    (void)w;
}
BENCHMARK(BM_SufDragStep)->Unit(benchmark::kMillisecond);

// The overall goal with n measures (ranges 0 to 100) and, for direct SUFs, n alternatives.
void MakeFlatAnalysis(qznanalysis& a, int n) {
    a.initqz(true);
    for (int i = a.nummeas(); i < n; ++i) {
        measure* m = makemeasure(a.nummeas(), &a, a.g(0));
        m->setname(base::format(u"Measure %d", i).c_str());
        m->rangehigh = 100;
        a.addmeas(m);
    }
    for (int i = a.numalts(); i < n; ++i) {
        alter* x = makealter(a.numalts(), &a);
        x->setname(base::format(u"Alternative %d", i).c_str());
        a.addalt(x);
    }
    a.setcurgoal(0);
}

// The weight window of the step for the overall goal's MUF, made of the kind first.
template <class View> View* OpenWeightWindow(int classId, int step) {
    muf* m = theAnalysis->g(0)->muffor(theAnalysis->curtrades());
    if (m->isA() != classId) m = ReplaceMufByKind(m, classId, theAnalysis);
    m->allowreps = 0;
    theMainFrame->HideWeightsPane();
    theAnalysis->setcurgoal(0);
    theAnalysis->assessstate = step;
    theMainFrame->ContinueWeightAssessment();
    platform::PumpMessages();
    auto* view = dynamic_cast<View*>(theMainFrame->lastView);
    if (view) view->GetParentFrame()->MoveWindow(0, 0, 1200, 800);
    return view;
}

void BM_AhpEdit(benchmark::State& state) {
    World& w = TheWorld();
    MakeFlatAnalysis(*theAnalysis, 30);
    auto* ahp = OpenWeightWindow<AHPSpread>(cid::ahpmuf, 6);
    if (!ahp) {
        state.SkipWithError("no AHP window");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        ahp->grid.EditCellText(1 + step % 29, 0, step % 2 ? u"3" : u"4");
        ++step;
    }
    state.counters["items"] = ahp->n;
    CloseWindowOf(ahp);
    (void)w;
}
BENCHMARK(BM_AhpEdit)->Unit(benchmark::kMillisecond);

// Builds of the window's picture (or grid) for 300 rows: 0 direct entry, 1 SMART, 2 SMARTER,
// 3 direct SUF over 300 alternatives.
void BM_WindowBuild300(benchmark::State& state) {
    World& w = TheWorld();
    MakeFlatAnalysis(*theAnalysis, 300);
    CMavQZNView* view = nullptr;
    switch (state.range(0)) {
    case 0:
        view = OpenWeightWindow<DirectAssWin>(cid::directmuf, 2);
        break;
    case 1:
        view = OpenWeightWindow<QZSmart>(cid::smartmuf, 0);
        break;
    case 2:
        view = OpenWeightWindow<SmarterAss>(cid::smartermuf, 1);
        break;
    default: {
        measure* m = theAnalysis->m(0);
        theAnalysis->curtrades()->sufs.set(makedirectsuf(m), m->index);
        theAnalysis->setcurmeas(m->index);
        theUserChoice = 6;
        theAnalysis->assessstate = 8;
        theMainFrame->AssessCurrentSuf();
        platform::PumpMessages();
        view = dynamic_cast<DirectSUFAssess*>(theMainFrame->lastView);
    }
    }
    if (!view) {
        state.SkipWithError("no window");
        return;
    }
    for (auto _ : state)
        view->BuildPicture();
    CloseWindowOf(view);
    (void)w;
}
BENCHMARK(BM_WindowBuild300)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_SmarterMove300(benchmark::State& state) {
    World& w = TheWorld();
    MakeFlatAnalysis(*theAnalysis, 300);
    auto* smarter = OpenWeightWindow<SmarterAss>(cid::smartermuf, 1);
    if (!smarter) {
        state.SkipWithError("no SMARTER window");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        if (step++ % 2)
            smarter->MoveRow(299, 0);
        else
            smarter->MoveRow(0, 300);
    }
    state.counters["rows"] = smarter->n;
    CloseWindowOf(smarter);
    (void)w;
}
BENCHMARK(BM_SmarterMove300)->Unit(benchmark::kMillisecond);

} // namespace
