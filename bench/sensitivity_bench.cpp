// The sensitivity windows on the Qt backend, offscreen: one dynamic-sensitivity weight change
// (the weight rule, the weights from the working set and the ranking pane rebuilt) at 500
// alternatives in 50 segments, the weights pane's build for 50 measures, the measure
// equivalents of 500 alternatives, and the sensitivity table of 10,000 alternatives built and
// painted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/program/ProgramParts.h"
#include "app/results/CQZMeasEquiv.h"
#include "app/results/CQZSensWin.h"
#include "app/results/DynamicSens.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "bench/BenchAnalysis.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/qt/PainterDevice.h"
#include "platform/qt/QtApplication.h"

namespace {

using bench::MakeAnalysis;

template <class View> void Show(View& view) {
    view.m_bAutoDelete = false;
    view.Create(u"", WS_VISIBLE, CRect(0, 0, 1920, 1080), nullptr, 1);
}

struct DynamicFixture {
    DynamicFixture() {
        MakeAnalysis(500, 50, true);
        weights = std::make_unique<DynamicSensTop>();
        ranking = std::make_unique<DynamicSensBottom>();
        DynamicSensBottom::Pair(*weights, *ranking);
        StackOptions o = StackOptions::ForWindow(*theAnalysis);
        o.segmentsToShow = 50;
        ranking->Apply(o);
        Show(*ranking);
        Show(*weights);
        ranking->OnInitialUpdate();
        weights->OnInitialUpdate();
    }
    ~DynamicFixture() {
        weights->DestroyWindow();
        ranking->DestroyWindow();
    }
    std::unique_ptr<DynamicSensTop> weights;
    std::unique_ptr<DynamicSensBottom> ranking;
};

void BM_DynamicWeightChange(benchmark::State& state) {
    DynamicFixture f;
    member* m = theAnalysis->m(7);
    int step = 0;
    for (auto _ : state) {
        f.weights->SetWeight(m, (step++ % 2) ? 0.3 : 0.1);
        f.ranking->FreePictures();
        f.ranking->BuildPicture();
    }
    state.counters["segments"] = f.ranking->segments.Count();
    state.counters["graphics"] = f.ranking->picture->Count();
}
BENCHMARK(BM_DynamicWeightChange)->Unit(benchmark::kMillisecond);

void BM_WeightsPaneBuild(benchmark::State& state) {
    DynamicFixture f;
    for (auto _ : state) {
        f.weights->FreePictures();
        f.weights->BuildPicture();
    }
    state.counters["rows"] = f.weights->bars.GetItemsInContainer();
}
BENCHMARK(BM_WeightsPaneBuild)->Unit(benchmark::kMillisecond);

void BM_MeasureEquivalents500(benchmark::State& state) {
    MakeAnalysis(500, 50, true);
    auto view = std::make_unique<CQZMeasEquiv>();
    view->rankMember = theAnalysis->m(3);
    Show(*view);
    view->OnInitialUpdate();
    for (auto _ : state) {
        view->FreePictures();
        view->BuildPicture();
    }
    state.counters["rows"] = static_cast<double>(view->equivalents.size());
    view->DestroyWindow();
}
BENCHMARK(BM_MeasureEquivalents500)->Unit(benchmark::kMillisecond);

// The overall ranking with one measure's weight at 30 %: the table's build and the paint of
// the screen it opens on. Arg: the alternatives.
void BM_SensitivityTable(benchmark::State& state) {
    MakeAnalysis(static_cast<int>(state.range(0)), 100, false);
    auto view = std::make_unique<CQZSensWin>();
    view->rankMember = theAnalysis->m(3);
    view->percentWeight = 30;
    Show(*view);
    view->OnInitialUpdate();
    auto surface = std::make_shared<platform::Image>(1920, 1080, RGB(255, 255, 255));
    CDC dc(std::make_shared<platform::qt::PainterDevice>(surface));
    for (auto _ : state) {
        view->FreePictures();
        view->BuildPicture();
        view->OnPrepareDC(&dc);
        view->OnDraw(&dc);
    }
    state.counters["graphics"] = view->picture->Count();
    view->DestroyWindow();
}
BENCHMARK(BM_SensitivityTable)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::qt::Session session(argc, argv);
    // The application object makes the analysis and the device that measures labels.
    CQzn60App app{ProgramComposition()};
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
