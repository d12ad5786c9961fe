// The ranking windows on the Qt backend, offscreen: the ranking window's and the stacked-bar
// ranking's builds for 10,000 and 100,000 alternatives on 100 measures, the ranking window's
// rebuild on a change to the larger analysis, its builds after an edit of a level at both
// sizes, and a page of scrolling through the larger ranking; the first build and first paint
// of a new window and a build with every row laid out (as printing and saving do) for both
// windows at both sizes; the stacked-bar ranking's build and redraw for 500 alternatives in 50
// segments, the ranking details' fill at that size and for 10,000 alternatives in 100 member
// columns, the ranking details' and the comments summary's first fill, fill after an edit and
// fill of every row at 10,000 and 100,000 alternatives, and a group range over 20 respondents
// at 500 alternatives.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "app/program/ProgramParts.h"
#include "app/results/CQZRankWin.h"
#include "app/results/CQZStackWin.h"
#include "app/results/CommentsSummary.h"
#include "app/results/RankingDetails.h"
#include "app/views/RankingShared.h"
#include "bench/BenchAnalysis.h"
#include "bench/ViewBench.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/PlatformDevice.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/qt/PainterDevice.h"
#include "platform/qt/QtApplication.h"

// The toolkit's fonts and the sizes of texts measured in them, forgotten (platform/qt/Fonts.h,
// whose toolkit headers a benchmark does not see).
namespace platform::qt {
void ReleaseFonts();
}

namespace {

using bench::MakeAnalysis;
using bench::Rebuild;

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
    bench::ShowFullHd(*view);
    return view;
}

void BM_RankingWindowBuild(benchmark::State& state) {
    MakeAnalysis(static_cast<int>(state.range(0)), 100, false);
    auto view = OpenView<CQZRankWin>(theAnalysis->g(0));
    for (auto _ : state)
        Rebuild(*view);
    state.counters["graphics"] = view->picture->Count();
    view->DestroyWindow();
}
BENCHMARK(BM_RankingWindowBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The ranking window as a change to the analysis rebuilds it: the build, the scroll sizes and
// the repaint it asks for, scrolled halfway down 100,000 alternatives.
void BM_RankingWindowUpdate(benchmark::State& state) {
    MakeAnalysis(100000, 100, false);
    auto view = OpenView<CQZRankWin>(theAnalysis->g(0));
    view->ScrollToDevicePosition(CPoint(0, view->GetScrollLimit(SB_VERT) / 2));
    for (auto _ : state)
        view->OnUpdate(nullptr, 18, nullptr);
    state.counters["graphics"] = view->picture->Count();
    view->DestroyWindow();
}
BENCHMARK(BM_RankingWindowUpdate)->Unit(benchmark::kMillisecond);

// Edits the first measure's level of one of the n alternatives in turn, between its ends: no
// utility worked out before is kept.
void EditALevel(int& edits, int n) {
    theAnalysis->a(edits % n)->setlev(theAnalysis->m(0), edits % 2 == 0 ? 100.0 : 0.0);
    ++edits;
}

// The window built again after each edit of a level: every alternative's utility is worked
// out again and the ranking sorted again.
template <class View> void BuildAfterAnEdit(benchmark::State& state, int segments) {
    const int n = static_cast<int>(state.range(0));
    MakeAnalysis(n, 100, false);
    auto view = OpenView<View>(theAnalysis->g(0), segments);
    int edits = 0;
    for (auto _ : state) {
        EditALevel(edits, n);
        Rebuild(*view);
    }
    view->DestroyWindow();
}
void BM_RankingWindowBuildAfterAnEdit(benchmark::State& state) {
    BuildAfterAnEdit<CQZRankWin>(state, 0);
}
BENCHMARK(BM_RankingWindowBuildAfterAnEdit)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// The stacked-bar ranking of the overall goal (its two goals as segments) at the same sizes.
// The program's and the toolkit's text sizes forgotten, as in a program just started.
void ForgetTextSizes() {
    views::StopViewServices();
    platform::qt::ReleaseFonts();
    views::StartViewServices();
}

// A ranking window opened on an analysis whose utilities nobody has worked out yet, as on an
// analysis just opened or just made: a level edited (so no utilities are kept), then a new
// window made and given its first build. Against BM_RankingWindowBuildAfterAnEdit. Args: the
// alternatives, and whether the text sizes are forgotten first (not timed).
template <class View> void FirstBuild(benchmark::State& state, int segments) {
    const int n = static_cast<int>(state.range(0));
    MakeAnalysis(n, 100, false);
    int edits = 0;
    for (auto _ : state) {
        if (state.range(1)) {
            state.PauseTiming();
            ForgetTextSizes();
            state.ResumeTiming();
        }
        EditALevel(edits, n);
        auto view = OpenView<View>(theAnalysis->g(0), segments);
        state.PauseTiming();
        view->DestroyWindow();
        view.reset();
        state.ResumeTiming();
    }
}
void BM_RankingWindowFirstBuild(benchmark::State& state) {
    FirstBuild<CQZRankWin>(state, 0);
}
BENCHMARK(BM_RankingWindowFirstBuild)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The first paint of a window just built: it should cost what the rows on the screen cost,
// whatever the length of the ranking.
template <class View> void FirstPaint(benchmark::State& state, int segments) {
    MakeAnalysis(static_cast<int>(state.range(0)), 100, false);
    auto surface = std::make_shared<platform::Image>(1920, 1080, RGB(255, 255, 255));
    CDC dc(std::make_shared<platform::qt::PainterDevice>(surface));
    for (auto _ : state) {
        state.PauseTiming();
        theAnalysis->a(0)->setlev(theAnalysis->m(0), 50);
        auto view = OpenView<View>(theAnalysis->g(0), segments);
        state.ResumeTiming();
        view->OnPrepareDC(&dc);
        view->OnDraw(&dc);
        state.PauseTiming();
        view->DestroyWindow();
        view.reset();
        state.ResumeTiming();
    }
}
void BM_RankingWindowFirstPaint(benchmark::State& state) {
    FirstPaint<CQZRankWin>(state, 0);
}
BENCHMARK(BM_RankingWindowFirstPaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A rebuild with every row laid out, as printing, Save as Graphic and Copy do.
// Args: the alternatives, and whether every text is measured anew: with 0 the same window is
// built again with its texts' sizes known from the iteration before; with 1 the program's and
// the toolkit's text sizes are forgotten (not timed), as in a program just started, and a new
// window is opened and every row laid out, as printing or saving it at once does. Each needs
// enough iterations that the first does not stand for all.
template <class View> void WholeBuild(benchmark::State& state, int segments) {
    MakeAnalysis(static_cast<int>(state.range(0)), 100, false);
    auto view = OpenView<View>(theAnalysis->g(0), segments);
    for (auto _ : state) {
        if (state.range(1)) {
            state.PauseTiming();
            view->DestroyWindow();
            view.reset();
            ForgetTextSizes();
            state.ResumeTiming();
            view = OpenView<View>(theAnalysis->g(0), segments);
        } else {
            Rebuild(*view);
        }
        view->CompletePicture();
    }
    state.counters["graphics"] = view->picture->Count();
    view->DestroyWindow();
}
void BM_RankingWindowWholeBuild(benchmark::State& state) {
    WholeBuild<CQZRankWin>(state, 0);
}
BENCHMARK(BM_RankingWindowWholeBuild)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_StackedWindowFirstBuild(benchmark::State& state) {
    FirstBuild<CQZStackWin>(state, 2);
}
BENCHMARK(BM_StackedWindowFirstBuild)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
void BM_StackedWindowFirstPaint(benchmark::State& state) {
    FirstPaint<CQZStackWin>(state, 2);
}
BENCHMARK(BM_StackedWindowFirstPaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
void BM_StackedWindowWholeBuild(benchmark::State& state) {
    WholeBuild<CQZStackWin>(state, 2);
}
BENCHMARK(BM_StackedWindowWholeBuild)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The stacked-bar ranking after each edit of a level, as BM_RankingWindowBuildAfterAnEdit.
void BM_StackedWindowBuildAfterAnEdit(benchmark::State& state) {
    BuildAfterAnEdit<CQZStackWin>(state, 2);
}
BENCHMARK(BM_StackedWindowBuildAfterAnEdit)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_StackedWindowBuild(benchmark::State& state) {
    MakeAnalysis(static_cast<int>(state.range(0)), 100, false);
    auto view = OpenView<CQZStackWin>(theAnalysis->g(0), 2);
    for (auto _ : state)
        Rebuild(*view);
    state.counters["graphics"] = view->picture->Count();
    view->DestroyWindow();
}
BENCHMARK(BM_StackedWindowBuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A page down through 100,000 alternatives and the paint of the page it shows, from the top
// of the ranking to its end and back to the top.
void BM_RankingWindowPageScroll(benchmark::State& state) {
    MakeAnalysis(100000, 100, false);
    auto view = OpenView<CQZRankWin>(theAnalysis->g(0));
    auto surface = std::make_shared<platform::Image>(1920, 1080, RGB(255, 255, 255));
    CDC dc(std::make_shared<platform::qt::PainterDevice>(surface));
    int mapMode = 0;
    CSize total, page, line;
    view->GetDeviceScrollSizes(mapMode, total, page, line);
    for (auto _ : state) {
        const CPoint at = view->GetDeviceScrollPosition();
        const int next = at.y < view->GetScrollLimit(SB_VERT) ? at.y + page.cy : 0;
        view->ScrollToDevicePosition(CPoint(at.x, next));
        view->OnPrepareDC(&dc);
        view->OnDraw(&dc);
    }
    state.counters["rows"] = view->ranking.order.size();
    view->DestroyWindow();
}
BENCHMARK(BM_RankingWindowPageScroll)->Unit(benchmark::kMillisecond);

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
    bench::RedrawEachIteration(*f.view, state);
}
BENCHMARK(BM_StackedRedraw)->Unit(benchmark::kMillisecond);

// Both blocks, nominal and effective, and the paint of the screen they open on. Args: the
// alternatives and the member columns.
void BM_RankingDetailsFill(benchmark::State& state) {
    const int members = static_cast<int>(state.range(1));
    MakeAnalysis(static_cast<int>(state.range(0)), members, true);
    auto view = std::make_unique<RankingDetails>();
    view->m_bAutoDelete = false;
    StackOptions o = StackOptions::ForWindow(*theAnalysis);
    o.segmentsToShow = members;
    view->Apply(o);
    bench::ShowFullHd(*view);
    auto surface = std::make_shared<platform::Image>(1920, 1080, RGB(255, 255, 255));
    CDC dc(std::make_shared<platform::qt::PainterDevice>(surface));
    for (auto _ : state) {
        view->FillGrid();
        view->grid.Paint(dc, CRect(0, 0, 1920, 1080));
    }
    state.counters["columns"] = view->grid.GetNumberCols();
    view->DestroyWindow();
}
BENCHMARK(BM_RankingDetailsFill)
    ->Args({500, 50})
    ->Args({10000, 100})
    ->Unit(benchmark::kMillisecond);

// The ranking details and the comments summary of 10,000 and 100,000 alternatives on 100
// measures: the first fill of a new window, a fill after an edit, and a fill with every row
// written (as saving, copying and printing ask for them), each with the paint of the screen.
// Arg 0: the alternatives; arg 1: 0 first fill, 1 after an edit, 2 every row.
template <class View> void GridFill(benchmark::State& state, const std::function<void()>& edit,
                                    const std::function<void(View&)>& prepare) {
    auto surface = std::make_shared<platform::Image>(1920, 1080, RGB(255, 255, 255));
    CDC dc(std::make_shared<platform::qt::PainterDevice>(surface));
    auto open = [&] {
        auto view = std::make_unique<View>();
        view->m_bAutoDelete = false;
        prepare(*view);
        bench::ShowFullHd(*view);
        return view;
    };
    std::unique_ptr<View> view = open();
    for (auto _ : state) {
        edit();
        if (state.range(1) == 0) {
            state.PauseTiming();
            view->DestroyWindow();
            view.reset();
            state.ResumeTiming();
            view = open();
        } else {
            view->FillGrid();
        }
        if (state.range(1) == 2)
            for (int row = 0; row < view->grid.GetNumberRows(); ++row)
                benchmark::DoNotOptimize(view->grid.CellText(1, row).data());
        view->grid.Paint(dc, CRect(0, 0, 1920, 1080));
    }
    state.counters["rows"] = view->grid.GetNumberRows();
    view->DestroyWindow();
}

void BM_RankingDetailsLong(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MakeAnalysis(n, 100, false);
    int edits = 0;
    GridFill<RankingDetails>(
        state,
        [&] { EditALevel(edits, n); },
        [](RankingDetails& view) {
            StackOptions o = StackOptions::ForWindow(*theAnalysis);
            o.segmentsToShow = 2;
            view.Apply(o);
        });
}
BENCHMARK(BM_RankingDetailsLong)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

void BM_CommentsSummaryLong(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    MakeAnalysis(n, 100, false);
    analysis& a = *theAnalysis;
    for (int m = 0; m < a.nummeas(); ++m)
        a.m(m)->setcomments(base::format(u"Measure note %d", m).c_str());
    for (int i = 0; i < n; ++i)
        a.a(i)->setcomments(base::format(u"Alternative note %d\nsecond line", i).c_str());
    int edits = 0;
    GridFill<CommentsSummary>(
        state,
        [&] {
            a.a(edits % n)->setcomments(edits % 2 == 0 ? u"Edited" : u"Edited again");
            ++edits;
        },
        [](CommentsSummary&) {});
}
BENCHMARK(BM_CommentsSummaryLong)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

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
