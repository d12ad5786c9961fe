// Benchmarks of the delimited text tables: the measure levels of 10,000 alternatives on 100
// measures exported as tab-delimited text, imported as a new analysis, and 10,000 records
// updated into and appended to an analysis of 10,000 alternatives; the same imports of wide
// tables, 10 alternatives by up to 10,000 measures, and as many measures added one by one (also
// shared out among 100 goals). The same matrix of levels as a workbook, written and read back
// (also as a new analysis' structure), a structure data table of as many measures read (also
// with the measures shared out among 100 goals), and a workbook over the size limit refused;
// the matrix as comma-delimited UTF-8 read as a new analysis. CPU time is the whole process's:
// the reading and writing run on worker threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/io/QZComma.h"
#include "app/io/QZExcel.h"
#include "app/io/QZTab.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/workbook/XlsxReader.h"
#include "platform/workbook/ZipArchive.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAlternatives = 10000;
constexpr int kMeasures = 100;

// A fixed sequence of levels, the same on every run.
class Levels {
public:
    double Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0 * 1000.0;
    }

private:
    std::uint64_t state_ = 12345;
};

// Numeric measures ranging 0 to 1000 (kMeasures unless told) and count alternatives named
// "Site n" from first.
void BuildAnalysis(analysis& a, int count, int first, int measures = kMeasures) {
    a.initqz(false);
    // Made at once, as an import makes them: the loop of Add Measure is measured on its own.
    std::vector<measure*> made = a.addnewmeasures(a.g(0), measures);
    for (int i = 0; i < measures; ++i) {
        measure* m = made[static_cast<std::size_t>(i)];
        m->setname(base::format(u"Measure %d", i).c_str());
        m->rangelow = 0.0;
        m->rangehigh = 1000.0;
        a.curtrades()->sufs.s(i)->initsuf();
    }
    Levels levels;
    for (int k = 0; k < count; ++k) {
        alter* x = makealter(k, &a);
        x->setname(base::format(u"Site %d", first + k).c_str());
        a.addalt(x);
        for (int i = 0; i < measures; ++i)
            x->setlev(a.m(i), levels.Next());
    }
}

class Scratch {
public:
    Scratch() : folder_(fs::temp_directory_path() / ("io-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
    }
    ~Scratch() { fs::remove_all(folder_); }
    std::u16string File(const char* name) const {
        return base::fromUtf8((folder_ / name).string());
    }

private:
    fs::path folder_;
};

std::u16string ExportOf(analysis& a, const Scratch& scratch, const char* name) {
    QZTab tab(&a);
    tab.path = scratch.File(name);
    if (!tab.ExportLevels()) std::abort();
    return tab.path;
}

void ExportLevels(benchmark::State& state) {
    analysis a;
    BuildAnalysis(a, kAlternatives, 0);
    Scratch scratch;
    for (auto _ : state) {
        QZTab tab(&a);
        tab.path = scratch.File("levels.tab");
        if (!tab.ExportLevels()) state.SkipWithError("export failed");
    }
}
BENCHMARK(ExportLevels)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Arguments: alternatives, measures. The tall table of 10,000 alternatives by 100 measures,
// and wide ones of 10 alternatives by 2,500, 5,000 and 10,000 measures: the time follows the
// cells, whatever their shape.
void Shapes(benchmark::internal::Benchmark* b) {
    b->Args({kAlternatives, kMeasures})->Args({10, 2500})->Args({10, 5000})->Args({10, 10000});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

void ImportNewAnalysis(benchmark::State& state) {
    const int alternatives = static_cast<int>(state.range(0));
    const int measures = static_cast<int>(state.range(1));
    analysis source;
    BuildAnalysis(source, alternatives, 0, measures);
    Scratch scratch;
    std::u16string file = ExportOf(source, scratch, "levels.tab");
    analysis a;
    for (auto _ : state) {
        a.initqz(true);
        QZTab tab(&a);
        tab.path = file;
        tab.importMode = 0;
        if (!tab.ImportNewAnalysis() || a.numalts() != alternatives || a.nummeas() != measures)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(ImportNewAnalysis)->Apply(Shapes);

// The same matrix comma-delimited, its first name outside Windows-1252 so that the file is
// UTF-8 with its mark and every name quoted: the encoding is found, the quotes undone.
void CommaImportNewAnalysis(benchmark::State& state) {
    analysis source;
    BuildAnalysis(source, kAlternatives, 0);
    source.a(0)->setname(u"Caf\u00e9 \u65e5\u672c, \"Inc.\"");
    Scratch scratch;
    QZComma comma(&source);
    comma.path = scratch.File("levels.del");
    if (!comma.ExportLevels()) std::abort();
    analysis a;
    for (auto _ : state) {
        a.initqz(true);
        QZComma in(&a);
        in.path = comma.path;
        in.importMode = 0;
        if (!in.ImportNewAnalysis() || a.numalts() != kAlternatives)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(CommaImportNewAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

std::u16string ExcelOf(analysis& a, const Scratch& scratch) {
    QZExcel excel(&a);
    excel.path = scratch.File("levels.xlsx");
    if (!excel.ExportLevels()) std::abort();
    return excel.path;
}

void ExcelExportLevels(benchmark::State& state) {
    analysis a;
    BuildAnalysis(a, kAlternatives, 0);
    Scratch scratch;
    for (auto _ : state) {
        QZExcel excel(&a);
        excel.path = scratch.File("levels.xlsx");
        if (!excel.ExportLevels()) state.SkipWithError("export failed");
    }
}
BENCHMARK(ExcelExportLevels)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The workbook read into memory only, then read as a new analysis.
void ExcelReadLevels(benchmark::State& state) {
    analysis source;
    BuildAnalysis(source, kAlternatives, 0);
    Scratch scratch;
    const std::u16string file = ExcelOf(source, scratch);
    for (auto _ : state) {
        workbook::Workbook book;
        if (!workbook::ReadXlsx(fs::path(base::toUtf8(file)), book))
            state.SkipWithError("read failed");
    }
}
BENCHMARK(ExcelReadLevels)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// The matrix read as a new analysis by the import mode: 0 whole, 4 its structure only
// (measures, labels and ranges, no alternative kept).
void ExcelImportAs(benchmark::State& state, int mode) {
    const int alternatives = static_cast<int>(state.range(0));
    const int measures = static_cast<int>(state.range(1));
    analysis source;
    BuildAnalysis(source, alternatives, 0, measures);
    Scratch scratch;
    const std::u16string file = ExcelOf(source, scratch);
    const int kept = mode == 4 ? 0 : alternatives;
    analysis a;
    for (auto _ : state) {
        a.initqz(true);
        QZExcel excel(&a);
        excel.path = file;
        excel.importMode = mode;
        if (!excel.ImportNewAnalysis() || (kept && a.numalts() != kept) || a.nummeas() != measures)
            state.SkipWithError("import failed");
    }
}

void ExcelImportNewAnalysis(benchmark::State& state) {
    ExcelImportAs(state, 0);
}
BENCHMARK(ExcelImportNewAnalysis)->Apply(Shapes);

void ExcelImportNewStructure(benchmark::State& state) {
    ExcelImportAs(state, 4);
}
BENCHMARK(ExcelImportNewStructure)->Apply(Shapes);

// Gives the analysis as many goals under the overall goal, named "Goal n", and shares its
// measures out among them in turn.
void SpreadOverGoals(analysis& a, int goals) {
    std::vector<goal*> made;
    for (int k = 0; k < goals; ++k) {
        goal* g = makegoal(a.numgoals(), &a, a.g(0));
        a.addgoal(g);
        g->setname(base::format(u"Goal %d", k).c_str());
        made.push_back(g);
    }
    for (int i = 0; goals > 0 && i < a.nummeas(); ++i)
        made[static_cast<std::size_t>(i % goals)]->movemem(a.m(i));
}

// A structure data table of as many measures, under the overall goal or shared out among as many
// goals below it, read as a new analysis: each goal and measure is made, added, named and placed
// one by one.
void ExcelReadStructure(benchmark::State& state) {
    const int measures = static_cast<int>(state.range(0));
    analysis source;
    BuildAnalysis(source, 10, 0, measures);
    SpreadOverGoals(source, static_cast<int>(state.range(1)));
    Scratch scratch;
    QZExcel writer(&source);
    writer.path = scratch.File("structure.xlsx");
    writer.WriteStructure(writer.path);
    analysis a;
    for (auto _ : state) {
        a.initqz(true);
        QZExcel excel(&a);
        excel.path = writer.path;
        excel.ReadStructure();
        if (!excel.replacedAnalysis || a.nummeas() != measures) state.SkipWithError("read failed");
    }
}
BENCHMARK(ExcelReadStructure)
    ->Args({2500, 0})
    ->Args({5000, 0})
    ->Args({10000, 0})
    ->Args({5000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// A sheet that would inflate to 300 MB from a few hundred kilobytes is refused unread.
void ExcelRefuseOversized(benchmark::State& state) {
    workbook::ZipWriter zip;
    zip.Add("xl/workbook.xml", std::string(300u << 20, ' '));
    std::vector<std::uint8_t> bytes;
    if (!zip.Finish(bytes)) std::abort();
    state.counters["file_kB"] = double(bytes.size()) / 1024;
    for (auto _ : state) {
        workbook::Workbook book;
        if (workbook::DecodeXlsx(bytes, book)) state.SkipWithError("an oversized part was read");
    }
}
BENCHMARK(ExcelRefuseOversized)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Into an open analysis of as many alternatives on the same measures: half the records name
// its alternatives, half are new; all fields are paired.
void UpdateAndAppend(benchmark::State& state) {
    const int alternatives = static_cast<int>(state.range(0));
    const int measures = static_cast<int>(state.range(1));
    analysis source;
    BuildAnalysis(source, alternatives, alternatives / 2, measures);
    Scratch scratch;
    std::u16string file = ExportOf(source, scratch, "records.tab");
    analysis a;
    for (auto _ : state) {
        state.PauseTiming();
        BuildAnalysis(a, alternatives, 0, measures);
        QZTab tab(&a);
        tab.path = file;
        tab.importMode = 3;
        if (!tab.OpenForRead() || !tab.ReadHeader()) state.SkipWithError("unreadable");
        tab.fieldCount = tab.ReadFieldNames();
        tab.BuildUpdateColumns();
        for (int i = 1; i < tab.fieldCount; ++i)
            tab.fieldColumns[static_cast<std::size_t>(i)] = a.m(i - 1);
        tab.appendLimit = 9999;
        state.ResumeTiming();
        if (!tab.ImportUpdateAndAppend() || tab.alternativesUpdated != alternatives / 2 ||
            tab.alternativesAdded != alternatives - alternatives / 2)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(UpdateAndAppend)->Apply(Shapes);

// The hierarchy's Add Measure, as the model does it, the given number of times in a row into
// an analysis of 10 alternatives: each measure made, added and given its alternatives' levels.
void AddMeasures(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    analysis a;
    for (auto _ : state) {
        state.PauseTiming();
        BuildAnalysis(a, 10, 0, 1);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            measure* m = makemeasure(a.nummeas(), &a, a.g(0));
            if (!m || !a.addmeas(m)) state.SkipWithError("not added");
            m->initAlts();
        }
        a.recalctrades();
    }
}
BENCHMARK(AddMeasures)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same under 100 goals below the overall goal, the new measures going to them in turn, as
// a hierarchy is filled in: the measures land in the middle of the overall goal's unassessed
// MUF, and their IDs follow 100 different goal IDs.
void AddMeasuresUnderGoals(benchmark::State& state) {
    constexpr int kGoals = 100;
    const int count = static_cast<int>(state.range(0));
    analysis a;
    for (auto _ : state) {
        state.PauseTiming();
        BuildAnalysis(a, 10, 0, 1);
        std::vector<goal*> goals;
        for (int k = 0; k < kGoals; ++k) {
            goal* g = makegoal(a.numgoals(), &a, a.g(0));
            a.addgoal(g);
            goals.push_back(g);
        }
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            measure* m = makemeasure(a.nummeas(), &a, goals[static_cast<std::size_t>(i % kGoals)]);
            if (!m || !a.addmeas(m)) state.SkipWithError("not added");
            m->initAlts();
        }
        a.recalctrades();
    }
}
BENCHMARK(AddMeasuresUnderGoals)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(4000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
