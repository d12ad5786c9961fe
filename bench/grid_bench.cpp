// The grid's repaint of a full-screen window and the spreadsheet files of a 1,000 x 100 table.
// A repaint draws only the cells in view, so its time must not grow with the grid.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "base/format.h"
#include "platform/core/CDC.h"
#include "platform/core/RasterDevice.h"
#include "platform/grid/GridCtrl.h"
#include "platform/qt/PainterDevice.h"
#include "platform/qt/QtApplication.h"
#include "platform/workbook/CsvWriter.h"
#include "platform/workbook/XlsxWriter.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A grid of rows x cols numbered cells with headings, in a full-screen window. A grid larger
// than 1,000 rows gets its cells around the middle, where the repaint looks.
std::unique_ptr<grid::GridCtrl> MakeGrid(int rows, int cols) {
    auto g = std::make_unique<grid::GridCtrl>();
    g->Create(u"", WS_VISIBLE, CRect(0, 0, kWidth, kHeight), nullptr, 200);
    g->SetDefaultFont(g->AddFont(u"Arial", 16, FW_NORMAL));
    g->SetNumberCols(cols);
    g->SetNumberRows(rows);
    for (int c = 0; c < cols; ++c)
        g->SetCellText(c, -1, base::format(u"Measure %d", c + 1));
    for (int r = 0; r < rows; ++r) {
        if (r >= 1000 && std::abs(r - rows / 2) > 1000) continue;
        g->SetCellText(-1, r, base::format(u"Alternative %d", r + 1));
        for (int c = 0; c < cols; ++c)
            g->SetCellText(c, r, base::format(u"%g", r * 0.25 + c));
    }
    return g;
}

void Repaint(benchmark::State& state, std::shared_ptr<platform::DrawDevice> device) {
    auto g = MakeGrid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    g->SetTopRow(static_cast<int>(state.range(0)) / 2);
    CDC dc(std::move(device));
    for (auto _ : state)
        g->Paint(dc, CRect(0, 0, kWidth, kHeight));
    g->DestroyWindow();
}

// Text drawn with Qt, as on screen.
void BM_GridRepaintOnScreen(benchmark::State& state) {
    Repaint(state, std::make_shared<platform::qt::PainterDevice>(
                       std::make_shared<platform::Image>(kWidth, kHeight)));
}
BENCHMARK(BM_GridRepaintOnScreen)
    ->Args({100, 10})
    ->Args({1000, 100})
    ->Args({100000, 100})
    ->Unit(benchmark::kMillisecond);

// The headless device: the grid's own work without glyphs.
void BM_GridRepaintHeadless(benchmark::State& state) {
    Repaint(state, std::make_shared<platform::RasterDevice>(kWidth, kHeight));
}
BENCHMARK(BM_GridRepaintHeadless)
    ->Args({100, 10})
    ->Args({1000, 100})
    ->Args({100000, 100})
    ->Unit(benchmark::kMillisecond);

workbook::TextTable TableOf(const grid::GridCtrl& g, bool headings) {
    int first = headings ? -1 : 0;
    return {g.GetNumberRows() - first, g.GetNumberCols() - first,
            [&g, first](int r, int c) { return g.CellText(c + first, r + first); }};
}

std::filesystem::path Target(const char* name) {
    return std::filesystem::temp_directory_path() / name;
}

void BM_CsvOf1000x100(benchmark::State& state) {
    auto g = MakeGrid(1000, 100);
    for (auto _ : state)
        if (!workbook::WriteCsv(TableOf(*g, true), Target("grid_bench.csv")))
            state.SkipWithError("the file was not written");
    std::filesystem::remove(Target("grid_bench.csv"));
    g->DestroyWindow();
}
BENCHMARK(BM_CsvOf1000x100)->Unit(benchmark::kMillisecond);

void BM_XlsxOf1000x100(benchmark::State& state) {
    auto g = MakeGrid(1000, 100);
    for (auto _ : state) {
        workbook::Workbook book;
        book.AddSheet(u"Matrix").SetInferred(TableOf(*g, false));
        if (!workbook::WriteXlsx(book, Target("grid_bench.xlsx")))
            state.SkipWithError("the file was not written");
    }
    std::filesystem::remove(Target("grid_bench.xlsx"));
    g->DestroyWindow();
}
BENCHMARK(BM_XlsxOf1000x100)->Unit(benchmark::kMillisecond);

} // namespace

// Qt draws text only with an application; the grid windows themselves stay headless.
int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    int qtArgc = 1;
    char name[] = "grid_bench";
    char* qtArgv[] = {name, nullptr};
    platform::qt::Session session(qtArgc, qtArgv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
