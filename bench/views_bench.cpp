// The graphic view base on the Qt backend, offscreen: redrawing 5,000 graphics (500 alternatives,
// each a label and nine bars) onto a 1920 x 1080 back-buffer, the hover hit test, the scroll
// sizes of the drawing, and a copy of the whole drawing to the clipboard with the PNG and EMF
// forms other programs read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/program/ProgramParts.h"
#include "bench/ViewBench.h"
#include "app/shell/CQzn60App.h"
#include "app/views/CMavQZNView.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "platform/core/CDC.h"
#include "platform/core/Services.h"
#include "platform/qt/PainterDevice.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"

namespace {

constexpr int kAlternatives = 500;
constexpr int kBars = 9;

// A ranking-like drawing: per alternative its name and nine stacked bars.
class BenchView : public CMavQZNView {
public:
    void BuildPicture() override {
        for (int i = 0; i < kAlternatives; ++i) {
            const int y = 100 + 25 * i;
            AddTextLabel(20, y, 20, base::format(u"Alternative %d", i + 1));
            int x = 250;
            for (int b = 0; b < kBars; ++b) {
                const int w = 10 + (i * 7 + b * 13) % 40;
                pxg::TRectangle* bar = pxg::makerect(x, y, x + w, y + 20, 0, nullptr);
                SetFillColor(bar, RGB(30 * b % 256, 200 - 20 * b, 120));
                picture->Add(bar);
                x += w;
            }
        }
    }
};

struct Fixture {
    Fixture() {
        view = new BenchView;
        view->m_bAutoDelete = false;
        view->Create(u"", WS_VISIBLE, CRect(0, 0, 1920, 1080), nullptr, 1);
        view->OnInitialUpdate();
        view->BuildPicture();
        view->SizeToPicture(0);
    }
    ~Fixture() {
        view->DestroyWindow();
        delete view;
    }
    BenchView* view;
};

std::unique_ptr<Fixture> theFixture;

Fixture& TheFixture() {
    return *theFixture;
}

void BM_RedrawBackBuffer(benchmark::State& state) {
    Fixture& f = TheFixture();
    bench::RedrawEachIteration(*f.view, state);
    state.counters["graphics"] = f.view->picture->Count();
}
BENCHMARK(BM_RedrawBackBuffer)->Unit(benchmark::kMillisecond);

// Every graphic drawn, none left out for lying outside the buffer (as into a metafile).
void BM_DrawEveryGraphic(benchmark::State& state) {
    Fixture& f = TheFixture();
    auto surface = std::make_shared<platform::Image>(1920, 1080, RGB(255, 255, 255));
    CDC dc(std::make_shared<platform::qt::PainterDevice>(surface));
    for (auto _ : state) {
        f.view->OnPrepareDC(&dc);
        f.view->port->dc = &dc;
        f.view->picture->Draw(f.view->port.get());
        f.view->port->Cleanup();
    }
}
BENCHMARK(BM_DrawEveryGraphic)->Unit(benchmark::kMillisecond);

void BM_HoverHitTest(benchmark::State& state) {
    Fixture& f = TheFixture();
    // A point beside every graphic: the whole list is searched.
    const pxg::TGPoint p(2000, 50);
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.view->hotSet->ThatContains(&p, f.view->port.get()));
        benchmark::DoNotOptimize(f.view->picture->ThatContains(&p, f.view->port.get()));
    }
}
BENCHMARK(BM_HoverHitTest)->Unit(benchmark::kMicrosecond);

void BM_SizeToPicture(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state)
        f.view->SizeToPicture(0);
}
BENCHMARK(BM_SizeToPicture)->Unit(benchmark::kMillisecond);

void BM_CopyWholeDrawing(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.view->port->CopyToClipboard(f.view, f.view->picture.get()));
}
BENCHMARK(BM_CopyWholeDrawing)->Unit(benchmark::kMillisecond);

// The copy as another program takes it: the metafile placed, then its PNG and EMF forms read.
void BM_CopyAndPasteElsewhere(benchmark::State& state) {
    Fixture& f = TheFixture();
    std::size_t bytes = 0;
    for (auto _ : state) {
        f.view->port->CopyToClipboard(f.view, f.view->picture.get());
        bytes = platform::qt::testing::ClipboardBytes("image/png").size() +
                platform::qt::testing::ClipboardBytes("image/emf").size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CopyAndPasteElsewhere)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::qt::Session session(argc, argv);
    // The application object installs the device that measures labels as the screen draws them.
    CQzn60App app{ProgramComposition()};
    theFixture = std::make_unique<Fixture>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theFixture.reset();
    return 0;
}
