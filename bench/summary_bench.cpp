// The uncertainty summary and the assessment summary on the Qt backend, offscreen: the summary
// of 200 and of 1,000 alternatives simulated 5,000 times over 10 uncertain levels each, and the
// assessment summary of an AHP matrix over 200 alternatives (40,000 cell labels) built and redrawn,
// and the comments summary's grid over 2,000 commented objects.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/program/ProgramParts.h"
#include "bench/ViewBench.h"
#include "app/results/AssessmentSummary.h"
#include "app/results/CUncSumWin.h"
#include "app/results/CommentsSummary.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/qt/PainterDevice.h"
#include "platform/qt/QtApplication.h"

namespace {

constexpr int kAlternatives = 200;
constexpr int kMeasures = 10;
constexpr int kTrials = 5000;

// 10 measures, the given number of alternatives, every level a normal distribution.
void BuildUncertainModel(analysis& a, int alternatives = kAlternatives) {
    a.initqz(true);
    for (int m = 0; m < kMeasures; ++m) {
        measure* meas = m == 0 ? a.m(0) : makemeasure(a.nummeas(), &a, a.g(0));
        if (m > 0) a.addmeas(meas);
        meas->setname(base::format(u"Measure %d", m + 1).c_str());
        meas->rangelow = 0;
        meas->rangehigh = 100;
        a.tset(0)->sufs.s(meas->index)->initsuf();
    }
    for (int i = 0; i < alternatives; ++i) {
        alter* x = i == 0 ? a.a(0) : makealter(a.numalts(), &a);
        if (i > 0) a.addalt(x);
        x->setname(base::format(u"Alternative %d", i + 1).c_str());
        for (int m = 0; m < kMeasures; ++m) {
            norm* level = makenorm(a.m(m), x);
            level->mean = 20 + (i * 7 + m * 13) % 60;
            level->stddev = 5 + m;
            x->setlevel(a.m(m), level);
        }
    }
    a.simruns = kTrials;
    a.setcurtrades(0, true);
}

template <class View> View* MakeView(View* view) {
    view->m_bAutoDelete = false;
    bench::ShowFullHd(*view);
    return view;
}

// A device context on a white 1920 x 1080 image.
struct FullHdImage {
    std::shared_ptr<platform::Image> surface =
        std::make_shared<platform::Image>(1920, 1080, RGB(255, 255, 255));
    CDC dc{std::make_shared<platform::qt::PainterDevice>(surface)};
};

// The rebuild and the paint of the screen it opens on. Arg: the uncertain alternatives.
void BM_UncertaintySummary(benchmark::State& state) {
    BuildUncertainModel(*theAnalysis, static_cast<int>(state.range(0)));
    auto* view = new CUncSumWin;
    view->shownOn = theAnalysis->g(0);
    view->showUtilities = true;
    MakeView(view);
    FullHdImage image;
    for (auto _ : state) {
        view->Rebuild();
        view->OnPrepareDC(&image.dc);
        view->OnDraw(&image.dc);
    }
    state.counters["labels"] = view->picture->Count();
    view->DestroyWindow();
    delete view;
}
// The work runs on a worker thread: the process CPU time is what it costs.
BENCHMARK(BM_UncertaintySummary)
    ->Arg(kAlternatives)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();

struct AhpReport {
    AhpReport() {
        theAnalysis->initqz(true);
        for (int i = 1; i < kAlternatives; ++i)
            theAnalysis->addalt(makealter(theAnalysis->numalts(), theAnalysis));
        for (int i = 0; i < kAlternatives; ++i)
            theAnalysis->a(i)->setname(base::format(u"Alternative %d", i + 1).c_str());
        tradeset* set = theAnalysis->tset(0);
        set->sufs.set(new ahpaltsuf(theAnalysis->m(0)), 0);
        theAnalysis->setcurtrades(0, true);
        view = MakeView(new AssessmentSummary);
    }
    ~AhpReport() {
        view->DestroyWindow();
        delete view;
    }
    AssessmentSummary* view;
};

void BM_AssessmentSummaryAhpBuild(benchmark::State& state) {
    AhpReport report;
    for (auto _ : state)
        report.view->Rebuild();
    state.counters["labels"] = report.view->picture->Count();
}
BENCHMARK(BM_AssessmentSummaryAhpBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AssessmentSummaryScreenful(benchmark::State& state) {
    AhpReport report;
    bench::RedrawEachIteration(*report.view, state);
}
BENCHMARK(BM_AssessmentSummaryScreenful)->Unit(benchmark::kMillisecond);

// 1,900 alternatives and 100 measures, each with a comment, and a level comment for every
// tenth alternative on every measure: the fill and the paint of the screen it opens on.
void BM_CommentsSummaryFill(benchmark::State& state) {
    analysis& a = *theAnalysis;
    a.initqz(true);
    for (int m = 1; m < 100; ++m)
        a.addmeas(makemeasure(a.nummeas(), &a, a.g(0)));
    for (int i = 1; i < 1900; ++i)
        a.addalt(makealter(a.numalts(), &a));
    for (int m = 0; m < a.nummeas(); ++m)
        a.m(m)->setcomments(base::format(u"Measure note %d", m).c_str());
    for (int i = 0; i < a.numalts(); ++i) {
        alter* x = a.a(i);
        x->setcomments(base::format(u"Alternative note %d\nsecond line", i).c_str());
        for (int m = 0; i % 10 == 0 && m < a.nummeas(); ++m)
            x->getlevel(a.m(m))->setcomments(u"Checked");
    }
    auto* view = MakeView(new CommentsSummary);
    FullHdImage image;
    for (auto _ : state) {
        view->FillGrid();
        view->grid.Paint(image.dc, CRect(0, 0, 1920, 1080));
    }
    state.counters["rows"] = view->grid.GetNumberRows();
    view->DestroyWindow();
    delete view;
}
BENCHMARK(BM_CommentsSummaryFill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::qt::Session session(argc, argv);
    CQzn60App app{ProgramComposition()};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
