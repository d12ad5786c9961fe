// The assessment windows, headless: one drag step of the SUF editor on a SUF of 50 ranges (the
// point moved, the curve drawn again, the window repainted), and both assessment panes filled
// again for an analysis of 1,000 measures under 200 goals that all have a MUF of their own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/assess/MUFSheet.h"
#include "app/assess/SUFAssess.h"
#include "app/assess/SufAssDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "graphics/TShape.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Clock.h"
#include "platform/core/HeadlessWindows.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"

namespace {

struct World {
    World() {
        std::filesystem::path config = std::filesystem::temp_directory_path() / "qzn60-bench";
        std::filesystem::create_directories(config);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        app = std::make_unique<CQzn60App>();
        app->InitInstance();
        platform::PumpMessages();
    }
    platform::ManualClock clock{1000};
    platform::HeadlessWindows windows{false};
    platform::MemoryClipboard clipboard;
    platform::ScriptedResponder user{[](const std::string&) {}};
    platform::ServiceScope scope{
        {.windows = &windows, .dialogs = &user, .clock = &clock, .clipboard = &clipboard}};
    std::unique_ptr<CQzn60App> app;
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
    (void)w;
}
BENCHMARK(BM_SufDragStep)->Unit(benchmark::kMillisecond);

} // namespace
