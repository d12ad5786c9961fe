// The changed flag's comparison with the saved form, headless, at 1,000 and 10,000 alternatives
// by 100 measures (bench/LargeAnalysis.h): a preference set chosen, and a respondent of a named
// group chosen, while the analysis is modified (a level typed); each choice timed side by side
// with the comparison and without it, and the memory the document holds for the comparison
// beside the size of the form.
//
// A choice is what Select/Change Preference Sets does with OK: the set (or its respondent) made
// current, its results recomputed, and the report of the choice sent to the main frame. Without
// the comparison the same report is sent as a change that is not a choice: a modified document
// takes that without comparing anything. The windows are closed, so the figures are the
// model's work and the comparison's, nothing drawn. The times are the thread's CPU time, one
// choice with and one without in turn, so that a busy machine slows both alike.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <string>

#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/views/GroupAnswers.h"
#include "bench/CpuTime.h"
#include "bench/HeadlessProgram.h"
#include "bench/LargeAnalysis.h"
#include "model/core/alter.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/tradeset.h"

namespace {

constexpr int kPreferenceReport = 2; // a change that is not a choice
constexpr int kLevelsReport = 4;

struct Program : bench::HeadlessProgram {
    Program()
        : HeadlessProgram("qzn60-savedform-bench",
                          {.manualClock = true, .reporter = [](const std::string&) {}}) {
        theMainFrame->CloseAllChildWindows();
    }

    // The analysis of n alternatives as its file holds it, and then one level typed.
    void Prepare(int n) {
        if (alternatives == n) return;
        Build(n);
        qznanalysis& a = *theAnalysis;
        theCurrentDoc->SetModifiedFlag(false);
        a.a(n / 2)->setlev(a.m(kLargeMeasureTyped), 42.0);
        theMainFrame->AnalysisChanged(kLevelsReport, nullptr);
        alternatives = n;
    }

    // The large analysis of n alternatives with a second plain set and a named group of three
    // whose answers stand in the overall weights and in every alternative's level on the
    // first measure; the first set current.
    void Build(int n) {
        qznanalysis& a = *theAnalysis;
        bench::BuildLarge(a, n);
        tradeset* second = a.tset(0)->dupts();
        second->setname(u"Second");
        second->uniquename();
        a.addtset(second);
        panel = groupanswers::MakeGroupAnalysis(a);
        AnswerFirstMeasure(a);
        a.setcurtrades(0, true);
    }

    // The group's answers on the first measure, kept by the group as the data matrix keeps
    // them: each alternative's own level is the group's to give back.
    void AnswerFirstMeasure(qznanalysis& a) {
        a.setcurtrades(panel->index, false);
        measure* m = a.m(0);
        for (int j = 0; j < a.numalts(); ++j) {
            level* own = a.a(j)->getlevel(m);
            panel->ownlevs.add(own->dup());
            grpnum* answers = makegrpnum(own->cv(), 0, &a);
            for (int slot = grpnum::firstrespondent; slot < panel->grpsize(); ++slot) {
                answers->set(own->cv() + slot, slot);
                answers->setass(true, slot);
            }
            answers->setnum(panel->curmem, respcode::select);
            own->setlev(answers);
        }
        panel->savgrplevs();
    }

    // The analysis is made again for the next benchmark.
    void Forget() { alternatives = 0; }

    static constexpr int kLargeMeasureTyped = 7;
    int alternatives = 0;
    namedgroup* panel = nullptr;
};

Program& TheProgram() {
    static Program program;
    return program;
}

// The set made current as the dialog's OK makes it, and the report.
void MakeCurrent(tradeset* set, int report) {
    qznanalysis& a = *theAnalysis;
    a.wtsstale = true;
    a.setcurtrades(set->index, true);
    theMainFrame->changedSet = set;
    theMainFrame->AnalysisChanged(report, nullptr);
}

// The respondent chosen as the dialog's OK chooses one, and the report.
void ChooseRespondent(tradeset* set, int member, int report) {
    if (member == 1) set->setnum(0, respcode::average);
    set->setnum(member, respcode::select);
    set->setcurmem(true);
    MakeCurrent(set, report);
}

template <typename Choose> void SideBySide(benchmark::State& state, Choose&& choose) {
    double with = 0, without = 0;
    int round = 0;
    for (auto _ : state) {
        double start = benchcpu::thread();
        choose(round++, CMainFrame::kHintSetChosen);
        double middle = benchcpu::thread();
        choose(round++, kPreferenceReport);
        double end = benchcpu::thread();
        with += middle - start;
        without += end - middle;
        if (!theCurrentDoc->IsModified()) {
            state.SkipWithError("the typed level was taken for no change");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["with_ms"] = with / n * 1e3;
    state.counters["without_ms"] = without / n * 1e3;
    state.counters["ratio"] = without > 0 ? with / without : 0;
}

void ChoosePreferenceSet(benchmark::State& state) {
    Program& p = TheProgram();
    p.Prepare(static_cast<int>(state.range(0)));
    qznanalysis& a = *theAnalysis;
    SideBySide(state, [&a](int round, int report) { MakeCurrent(a.tset(round % 2), report); });
}
BENCHMARK(ChoosePreferenceSet)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMillisecond);

void ChooseGroupRespondent(benchmark::State& state) {
    Program& p = TheProgram();
    p.Prepare(static_cast<int>(state.range(0)));
    MakeCurrent(p.panel, CMainFrame::kHintSetChosen);
    const int slots = p.panel->grpsize();
    SideBySide(state, [&p, slots](int round, int report) {
        ChooseRespondent(p.panel, round % slots, report);
    });
    MakeCurrent(theAnalysis->tset(0), CMainFrame::kHintSetChosen);
}
BENCHMARK(ChooseGroupRespondent)
    ->Arg(1000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// For reference, the case the comparison is there for: nothing else changed, and the file's set
// chosen again after another, which only a comparison of the whole form can tell.
void ChooseTheFilesSetAgain(benchmark::State& state) {
    Program& p = TheProgram();
    p.Prepare(static_cast<int>(state.range(0)));
    qznanalysis& a = *theAnalysis;
    a.setcurtrades(0, true);
    theCurrentDoc->SetModifiedFlag(false);
    int round = 0;
    for (auto _ : state) {
        const int set = (round++ + 1) % 2;
        MakeCurrent(a.tset(set), CMainFrame::kHintSetChosen);
        if (theCurrentDoc->IsModified() != (set == 1)) {
            state.SkipWithError("the flag does not follow the set chosen");
            break;
        }
    }
    p.Forget();
}
BENCHMARK(ChooseTheFilesSetAgain)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// The heap in use, large blocks mapped on their own included.
std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The heap the document holds for the comparison, beside the size of the form: what taking
// the large analysis's form as the file's adds to the heap in use, the document having held the
// form of an empty analysis before.
void HeldForTheComparison(benchmark::State& state) {
    Program& p = TheProgram();
    std::size_t held = 0, form = 0;
    for (auto _ : state) {
        theAnalysis->initqz(true);
        theCurrentDoc->SetModifiedFlag(false);
        p.Build(static_cast<int>(state.range(0)));
        const std::size_t before = HeapInUse();
        theCurrentDoc->SetModifiedFlag(false);
        held = HeapInUse() - before;
        form = theAnalysis->currentform().size();
    }
    p.Forget();
    state.counters["held_bytes"] = static_cast<double>(held);
    state.counters["form_bytes"] = static_cast<double>(form);
    state.counters["held_per_form"] = form > 0 ? static_cast<double>(held) / form : 0;
}
BENCHMARK(HeldForTheComparison)
    ->Arg(1000)
    ->Arg(10'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
