// The pictures that explain alternatives, on the Qt backend offscreen: the scatter diagram's
// build with 1,000 alternatives and 100 utility curves and its redraw, the pair graph with 255
// curves over two 10-piece utility functions, and the results matrix's fill for 1,000
// alternatives on 200 members.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/program/ProgramParts.h"
#include "app/results/GraphPair.h"
#include "app/results/PairDlg.h"
#include "app/results/QZScatter.h"
#include "app/results/ResMatrix.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "bench/BenchAnalysis.h"
#include "bench/ViewBench.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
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
using bench::Rebuild;

// A measure's SUF in ten pieces that rise and fall in turn.
void Zigzag(measure* m) {
    suf* f = theAnalysis->getsuf(nullptr, m);
    f->ranges.Flush();
    for (int k = 0; k < 10; ++k) {
        const double hi = 100 - 10 * k, lo = hi - 10;
        f->ranges.add(makesufrng(hi, lo, k % 2 ? 0.3 : 1.0, k % 2 ? 1.0 : 0.3));
    }
}

// The vertices of the picture's lines, each a point object of its own.
double Vertices(const pxg::TPicture& picture) {
    double n = 0;
    for (int i = 0; i < picture.Count(); ++i)
        if (auto* shape = dynamic_cast<pxg::TPolyshape*>(picture.At(i))) n += shape->Count();
    return n;
}

template <class View> std::unique_ptr<View> OpenView(CDialog* options) {
    auto view = std::make_unique<View>();
    view->m_bAutoDelete = false;
    ViewStart start;
    start.options = options;
    view->TakeStart(start);
    bench::ShowFullHd(*view);
    return view;
}

struct ScatterFixture {
    ScatterFixture() {
        MakeAnalysis(1000, 20, false);
        QZScatterDlg options(nullptr, false);
        options.settings.horizontal = theAnalysis->m(0);
        options.settings.vertical = theAnalysis->m(1);
        options.settings.shown = 1000;
        options.settings.labelled = 5;
        options.settings.utilityLines = 100;
        options.settings.labelLines = true;
        view = OpenView<QZScatter>(&options);
    }
    ~ScatterFixture() { view->DestroyWindow(); }
    std::unique_ptr<QZScatter> view;
};

void BM_ScatterBuild1000Alternatives100Curves(benchmark::State& state) {
    ScatterFixture f;
    for (auto _ : state)
        Rebuild(*f.view);
    state.counters["graphics"] = f.view->picture->Count();
}
BENCHMARK(BM_ScatterBuild1000Alternatives100Curves)->Unit(benchmark::kMillisecond);

void BM_ScatterRedraw(benchmark::State& state) {
    ScatterFixture f;
    bench::RedrawEachIteration(*f.view, state);
}
BENCHMARK(BM_ScatterRedraw)->Unit(benchmark::kMillisecond);

void BM_PairGraph255CurvesTenPieceSufs(benchmark::State& state) {
    MakeAnalysis(100, 10, false);
    Zigzag(theAnalysis->m(0));
    Zigzag(theAnalysis->m(1));
    PairDlg options(nullptr);
    options.horizontalMeasure = theAnalysis->m(0);
    options.verticalMeasure = theAnalysis->m(1);
    options.utilityLines = 255;
    options.utilityToShow = -1e99;
    auto view = OpenView<GraphPair>(&options);
    for (auto _ : state)
        Rebuild(*view);
    state.counters["graphics"] = view->picture->Count();
    state.counters["vertices"] = Vertices(*view->picture);
    view->DestroyWindow();
}
BENCHMARK(BM_PairGraph255CurvesTenPieceSufs)->Unit(benchmark::kMillisecond);

void BM_ResultsMatrixFill1000x200(benchmark::State& state) {
    MakeAnalysis(1000, 197, false); // with the overall goal and its two goals: 200 members
    auto view = std::make_unique<ResMatrix>();
    view->m_bAutoDelete = false;
    bench::ShowFullHd(*view);
    for (auto _ : state)
        view->FillGrid();
    state.counters["cells"] = static_cast<double>(view->grid.GetNumberCols()) *
                              view->grid.GetNumberRows();
    view->DestroyWindow();
}
BENCHMARK(BM_ResultsMatrixFill1000x200)->Unit(benchmark::kMillisecond);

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
