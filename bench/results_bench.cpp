// The ranking windows on the Qt backend, offscreen: the ranking window's build for 10,000
// alternatives on 100 measures, the stacked-bar ranking's build and redraw for 500
// alternatives in 50 segments, and a group range over 20 respondents at 500 alternatives.
// The uncertainty summary and the assessment summary on the Qt backend, offscreen: the summary
// of 200 alternatives simulated 5,000 times over 10 uncertain levels each, and the assessment
// summary of an AHP matrix over 200 alternatives (40,000 cell labels) built and redrawn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/results/CQZRankWin.h"
#include "app/results/CQZStackWin.h"
#include "app/results/RankingShared.h"
#include "app/results/AssessmentSummary.h"
#include "app/results/CUncSumWin.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/groupsets.h"
#include "model/core/problevel.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/qt/PainterDevice.h"
#include "platform/qt/QtApplication.h"

namespace {

// The program's analysis made anew: the overall goal over two goals that share the measures
// (ranges 0 to 100, every other one less is better), and the alternatives' levels from a
// fixed sequence.
void MakeAnalysis(int alternatives, int measures, bool flatMeasures) {
    analysis& a = *theAnalysis;
    a.initqz(true);
    goal* top = a.g(0);
    goal* sides[2] = {top, top};
    if (!flatMeasures) {
        for (goal*& g : sides) {
            g = makegoal(a.numgoals(), &a, top);
            a.addgoal(g);
        }
        sides[0]->movemem(a.m(0));
    }
    for (int i = 1; i < measures; ++i) {
        measure* m = makemeasure(a.nummeas(), &a, sides[i % 2]);
        a.addmeas(m);
    }
    for (int i = 0; i < a.nummeas(); ++i) {
        measure* m = a.m(i);
        m->rangelow = 0;
        m->rangehigh = 100;
        m->morebetter = i % 2 == 0;
        a.curtrades()->sufs.s(i)->initsuf();
    }
    a.delalt(a.a(0), false);
    std::uint64_t state = 12345;
    for (int x = 0; x < alternatives; ++x) {
        alter* alt = makealter(a.numalts(), &a);
        alt->savename(base::format(u"Alternative %d", x + 1).c_str());
        a.addalt(alt);
        for (int i = 0; i < a.nummeas(); ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            alt->setlev(a.m(i), static_cast<double>(state >> 11) / 9007199254740992.0 * 100);
        }
    }
    a.wtsstale = true;
    a.curtrades()->calcws();
}

// A window of the view class on a 1920 x 1080 surface, built once.
template <class View> std::unique_ptr<View> OpenView(member* rankMember, int segments = 0) {
    auto view = std::make_unique<View>();
    view->m_bAutoDelete = false;
    view->rankMember = rankMember;
    if constexpr (std::is_same_v<View, CQZStackWin>) {
        StackOptions o = StackOptions::ForWindow(*theAnalysis);
        o.rankMember = rankMember;
        o.segmentsToShow = segments;
        view->Apply(o);
    }
constexpr int kAlternatives = 200;
constexpr int kMeasures = 10;
constexpr int kTrials = 5000;

// 10 measures, 200 alternatives, every level a normal distribution.
void BuildUncertainModel(analysis& a) {
    a.initqz(true);
    for (int m = 0; m < kMeasures; ++m) {
        measure* meas = m == 0 ? a.m(0) : makemeasure(a.nummeas(), &a, a.g(0));
        if (m > 0) a.addmeas(meas);
        meas->setname(base::format(u"Measure %d", m + 1).c_str());
        meas->rangelow = 0;
        meas->rangehigh = 100;
        a.tset(0)->sufs.s(meas->index)->initsuf();
    }
    for (int i = 0; i < kAlternatives; ++i) {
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
    view->Create(u"", WS_VISIBLE, CRect(0, 0, 1920, 1080), nullptr, 1);
    view->OnInitialUpdate();
    return view;
}

void Rebuild(CMavQZNView& view) {
    view.FreePictures();
    view.BuildPicture();
}

void BM_RankingWindowBuild(benchmark::State& state) {
    MakeAnalysis(10000, 100, false);
    auto view = OpenView<CQZRankWin>(theAnalysis->g(0));
    for (auto _ : state)
        Rebuild(*view);
    state.counters["graphics"] = view->picture->Count();
    view->DestroyWindow();
}
BENCHMARK(BM_RankingWindowBuild)->Unit(benchmark::kMillisecond);

struct StackFixture {
    StackFixture() {
        MakeAnalysis(500, 50, true);
        view = OpenView<CQZStackWin>(theAnalysis->g(0), 50);
    }
    ~StackFixture() { view->DestroyWindow(); }
    std::unique_ptr<CQZStackWin> view;
};

void BM_StackedBuild(benchmark::State& state) {
    StackFixture f;
    for (auto _ : state)
        Rebuild(*f.view);
    state.counters["segments"] = f.view->segments.Count();
    state.counters["graphics"] = f.view->picture->Count();
}
BENCHMARK(BM_StackedBuild)->Unit(benchmark::kMillisecond);

void BM_StackedRedraw(benchmark::State& state) {
    StackFixture f;
    auto surface = std::make_shared<platform::Image>(1920, 1080, RGB(255, 255, 255));
    CDC dc(std::make_shared<platform::qt::PainterDevice>(surface));
    for (auto _ : state) {
        f.view->OnPrepareDC(&dc);
        f.view->OnDraw(&dc);
    }
}
BENCHMARK(BM_StackedRedraw)->Unit(benchmark::kMillisecond);

void BM_GroupRange20Respondents(benchmark::State& state) {
    MakeAnalysis(500, 20, false);
    analysis& a = *theAnalysis;
    auto* panel = new namedgroup(a.curtrades());
    panel->setname(u"Panel");
    panel->uniquename();
    for (int i = 0; i < 20; ++i)
        panel->respnames.add(base::format(u"Respondent %d", i + 1).c_str());
    a.addtset(panel);
    a.setcurtrades(panel->index, true);
    for (auto _ : state) {
        GroupRange range = SweepGroupRange(a, panel, a.g(0));
        benchmark::DoNotOptimize(range.low.data());
    }
}
BENCHMARK(BM_GroupRange20Respondents)->Unit(benchmark::kMillisecond);
void BM_UncertaintySummary(benchmark::State& state) {
    BuildUncertainModel(*theAnalysis);
    auto* view = new CUncSumWin;
    view->shownOn = theAnalysis->g(0);
    view->showUtilities = true;
    MakeView(view);
    for (auto _ : state)
        view->Rebuild();
    state.counters["labels"] = view->picture->Count();
    view->DestroyWindow();
    delete view;
}
// The work runs on a worker thread: the process CPU time is what it costs.
BENCHMARK(BM_UncertaintySummary)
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
    auto surface = std::make_shared<platform::Image>(1920, 1080, RGB(255, 255, 255));
    CDC dc(std::make_shared<platform::qt::PainterDevice>(surface));
    for (auto _ : state) {
        report.view->OnPrepareDC(&dc);
        report.view->OnDraw(&dc);
    }
}
BENCHMARK(BM_AssessmentSummaryScreenful)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::qt::Session session(argc, argv);
    // The application object makes the analysis and the device that measures labels.
    CQzn60App app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
