// The group question window with 200 respondents: one typed answer (bars, count, repaint) and
// a whole rebuild with direct entry's 200 boxes; and the evaluation form of 1,000 measures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/group/EvaluationForm.h"
#include "app/group/GroupDevices.h"
#include "app/group/QWin.h"
#include "app/group/question.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "bench/HeadlessProgram.h"
#include "model/core/measure.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/mavgrpinput.h"
#include "platform/core/MessageQueue.h"

namespace {

constexpr int kRespondents = 200;
constexpr int kMeasures = 1000;

// The base class is constructed first, so theAnalysis and theMainFrame can be used in the body.
// The order there matters: the group is filled, added and made current before the question is
// made, and the frame holds the question before the command asks for its window.
struct Program : bench::HeadlessProgram {
    Program() : HeadlessProgram("question-bench") {
        qznanalysis& a = *theAnalysis;
        auto* g = new namedgroup(a.numtradesets(), &a);
        for (int r = 0; r < kRespondents; ++r) g->respnames.add(base::format(u"R%d", r + 1).c_str());
        a.addtradeset(g);
        // The set just added is the last one, hence the count less one.
        a.setcurtset(a.numtradesets() - 1);
        // grpsettings is a raw pointer, so overwriting it without the delete would leak the old
        // device.
        delete a.grpsettings;
        a.grpsettings = MakeMethodDevice(3);
        auto q = std::make_unique<question>(nullptr, nullptr, qkind::swing, a.m(0), nullptr,
                                            nullptr, -1);
        // Taken before the move, which leaves q null; from then on the frame owns the question.
        asked = q.get();
        theMainFrame->groupQuestion = std::move(q);
        theMainFrame->SendMessage(WM_COMMAND, ID_GROUP_QUESTION);
        platform::PumpMessages();
        window = QWin::OpenWindow();
    }

    question* asked = nullptr;
    QWin* window = nullptr;
};

Program& TheProgram() {
    // Built on the first call and shared by all three benchmarks, so what one changes in the
    // analysis is there for the next.
    static Program program;
    return program;
}

void QWinAnswer(benchmark::State& state) {
    Program& p = TheProgram();
    // The return also protects the counter after the loop, which reads through window.
    if (!p.window) {
        state.SkipWithError("no group question window opened");
        return;
    }
    int typed = 0;
    for (auto _ : state) {
        // Values run from 0 to 100 and respondents from 0 to 199. As 101 and 200 share no factor,
        // a respondent's value changes on each pass: respondent 0 gets 0, then 99 when typed is
        // 200.
        p.asked->record(typed % 101, typed % kRespondents, true, false);
        ++typed;
        p.window->UpdateWindow();
        // The test platform keeps every call it was given; a window on screen keeps none.
        if (platform::RecordingDevice* device = p.windows.DeviceOf(*p.window)) device->Clear();
    }
    state.counters["answers"] = static_cast<double>(p.window->values.size());
}
BENCHMARK(QWinAnswer)->Unit(benchmark::kMicrosecond);

void QWinRebuild(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.window) {
        state.SkipWithError("no group question window opened");
        return;
    }
    for (auto _ : state) {
        p.window->RebuildWithControls();
        p.window->UpdateWindow();
        if (platform::RecordingDevice* device = p.windows.DeviceOf(*p.window)) device->Clear();
    }
    state.counters["boxes"] = p.window->EditCount();
}
BENCHMARK(QWinRebuild)->Unit(benchmark::kMillisecond);

void EvaluationFormThousandMeasures(benchmark::State& state) {
    // Needs the TheProgram() call above, since this benchmark may be the only one run.
    Program& p = TheProgram();
    qznanalysis& a = *theAnalysis;
    // Counts on from the measures already there, so a repeated call of this function adds none.
    for (int i = a.nummeas(); i < kMeasures; ++i) {
        measure* m = makemeasure(a.nummeas(), &a, a.g(0));
        m->setname(base::format(u"M%d", i).c_str());
        a.addmeas(m);
    }
    theMainFrame->OpenWindow(kEvaluationFormTemplate, false);
    platform::PumpMessages();
    // Gives null both for no view and for a view of another class.
    auto* form = dynamic_cast<EvaluationForm*>(theMainFrame->lastView);
    if (!form) {
        state.SkipWithError("no evaluation form opened");
        return;
    }
    for (auto _ : state) {
        form->BuildPicture();
        benchmark::DoNotOptimize(form->picture.get());
    }
    state.counters["measures"] = a.nummeas();
    (void)p;
}
// Registered last, so in the default order the question window is timed before the measures are
// added.
BENCHMARK(EvaluationFormThousandMeasures)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
