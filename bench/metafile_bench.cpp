// Copying a drawing for other programs: recording 5,000 graphics (500 labelled rows of nine
// bars) into a metafile, encoding it as an enhanced metafile file, and the clipboard's EMF and
// PNG forms as another program asks for them.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/text.h"
#include "platform/core/CDC.h"
#include "platform/core/Clipboard.h"
#include "platform/core/EmfWriter.h"
#include "platform/core/RecordingDevice.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"

namespace {

constexpr int kRows = 500;
constexpr int kBars = 9;

CFont LabelFont() {
    LOGFONT lf;
    lf.lfHeight = -12;
    lf.lfFaceName = u"Arial";
    CFont font;
    font.CreateFontIndirect(&lf);
    return font;
}

// The drawing on a metafile recorded in memory, as a view's Copy makes it.
std::shared_ptr<const platform::Metafile> Record() {
    CMetaFileDC dc;
    dc.CreateEnhanced(nullptr, {}, nullptr, u"Corvane");
    dc.SelectObject(LabelFont());
    dc.SetBkMode(TRANSPARENT);
    for (int row = 0; row < kRows; ++row) {
        int y = 10 + row * 16;
        dc.TextOut(5, y, u"Alternative " + base::fromUtf8(std::to_string(row + 1)));
        int x = 120;
        for (int bar = 0; bar < kBars; ++bar) {
            int w = 5 + (row * 7 + bar * 13) % 40;
            dc.SelectObject(CBrush(RGB(20 * bar, 100, 200 - 20 * bar)));
            dc.Rectangle(x, y, x + w, y + 12);
            x += w;
        }
    }
    return dc.CloseEnhanced();
}

void RecordMetafile(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Record());
}
BENCHMARK(RecordMetafile)->Unit(benchmark::kMillisecond);

void EncodeEmf(benchmark::State& state) {
    auto metafile = Record();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::EncodeEmf(*metafile));
}
BENCHMARK(EncodeEmf)->Unit(benchmark::kMillisecond);

// A copy as the view makes it, then the forms another program reads on the system clipboard.
void Copy() {
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(platform::kMetafileFormat, Record());
    CloseClipboard();
}

void CopyForOtherPrograms(benchmark::State& state) {
    for (auto _ : state) {
        Copy();
        benchmark::DoNotOptimize(platform::qt::testing::ClipboardBytes("image/emf"));
        benchmark::DoNotOptimize(platform::qt::testing::ClipboardBytes("image/png"));
    }
}
BENCHMARK(CopyForOtherPrograms)->Unit(benchmark::kMillisecond);

// The picture alone, the dearest of the forms.
void ClipboardPng(benchmark::State& state) {
    Copy();
    for (auto _ : state) {
        state.PauseTiming();
        Copy(); // a new copy: the picture is made once per copy
        state.ResumeTiming();
        benchmark::DoNotOptimize(platform::qt::testing::ClipboardBytes("image/png"));
    }
}
BENCHMARK(ClipboardPng)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::qt::Session session(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
