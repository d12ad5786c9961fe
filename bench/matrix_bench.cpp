// The data matrix on the headless platform: filling it for 1,000 alternatives by 100 measures,
// one typed level (the model change, its undo record and the announcement to the other
// windows), and a measure deleted and taken back by Edit Undo.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/ModelClipboard.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/QZSpread.h"
#include "base/format.h"
#include "bench/HeadlessProgram.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "platform/core/Clipboard.h"
#include "platform/core/HeadlessWindows.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"

namespace {

constexpr int kAlternatives = 1000;
constexpr int kMeasures = 100;

// Fills the model to its full size before the matrix window opens. The benchmarks share the one
// instance, so what one leaves in the model the next one finds.
struct Program : bench::HeadlessProgram {
    Program() : HeadlessProgram("matrix-bench", {.withPixels = true, .reporter = {}}) {
        qznanalysis& a = *theAnalysis;
        // Counting starts from what the analysis already holds, so it is topped up to 100 measures
        // and none are added if it has that many.
        for (int i = a.nummeas(); i < kMeasures; ++i) {
            measure* m = makemeasure(a.nummeas(), &a, a.g(0));
            m->rangehigh = 100;
            a.addmeas(m);
        }
        for (int j = a.numalts(); j < kAlternatives; ++j)
            a.addalt(makealter(a.numalts(), &a));
        // The levels run from 0 to 99, under the upper range of 100 set above: alternative 3 on
        // measure 10 gets (21 + 130) % 100 = 51.
        for (int j = 0; j < a.numalts(); ++j)
            for (int i = 0; i < a.nummeas(); ++i)
                a.a(j)->setlev(a.m(i), (j * 7 + i * 13) % 100);
        theMainFrame->OpenWindow(QZSpread::kTemplateId, false);
        platform::PumpMessages();
        // Null if the last view is not a data matrix, so each benchmark tests it before use.
        matrix = dynamic_cast<QZSpread*>(theMainFrame->lastView);
    }
    QZSpread* matrix = nullptr;
};

Program& TheProgram() {
    // Built at the first call, within the first benchmark to run, and kept until the process
    // exits.
    static Program program;
    return program;
}

void FillThousandByHundred(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.matrix) {
        state.SkipWithError("no data matrix opened");
        // SkipWithError only marks the run as failed; without the return the null matrix would be
        // used below.
        return;
    }
    for (auto _ : state) {
        p.matrix->Rebuild();
        benchmark::DoNotOptimize(p.matrix->grid.GetNumberRows());
    }
    state.counters["cells"] = static_cast<double>(p.matrix->grid.GetNumberRows()) *
                              p.matrix->grid.GetNumberCols();
}
BENCHMARK(FillThousandByHundred)->Unit(benchmark::kMillisecond);

void TypeOneLevel(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.matrix) {
        state.SkipWithError("no data matrix opened");
        return;
    }
    int typed = 0;
    for (auto _ : state) {
        // Rows 1 to 1000 in turn, never row 0: typed = 999 gives row 1000 and typed = 1000 starts
        // again at row 1.
        const int row = 1 + typed % kAlternatives;
        // The number grows with each entry, so within a run a cell never gets the same text twice:
        // row 1 takes 200, then 1200.
        const std::u16string text = base::format(u"%d", 200 + typed++);
        p.matrix->grid.EditCellText(3, row, text);
    }
    // The list belongs to the main frame and not to this run, so it can also count records from
    // earlier runs.
    state.counters["undo records"] = static_cast<double>(theMainFrame->GetUndoList().size());
}
BENCHMARK(TypeOneLevel)->Unit(benchmark::kMicrosecond);

// The deletion keeps what it takes from every preference set, and the Undo reads it back.
void DeleteAndUndoOneMeasure(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.matrix) {
        state.SkipWithError("no data matrix opened");
        return;
    }
    qznanalysis& a = *theAnalysis;
    for (auto _ : state) {
        // Looked up by position on each pass, as a pointer kept from the pass before would be to a
        // measure since deleted.
        if (!DeleteObject(a.m(kMeasures / 2), p.matrix)) {
            state.SkipWithError("the measure was not deleted");
            return;
        }
        // Sent, not posted, so the command is handled before the next pass deletes again.
        theMainFrame->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
        benchmark::DoNotOptimize(a.nummeas());
    }
    state.counters["measures"] = a.nummeas();
}
BENCHMARK(DeleteAndUndoOneMeasure)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
