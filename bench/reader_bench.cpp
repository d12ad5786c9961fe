// Benchmarks of the readers of outside files on their own, without the model: a levels matrix of
// 10,000 alternatives by 100 measures read as a workbook, and as tab- and comma-delimited text
// (lines split, fields unquoted, numbers read and checked, encoding found); and the time it
// takes to refuse workbooks that would turn into more than any workbook that can be imported.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/io/DelimitedText.h"
#include "platform/workbook/XlsxReader.h"
#include "platform/workbook/XlsxWriter.h"
#include "platform/workbook/ZipArchive.h"

namespace {

constexpr int kAlternatives = 10000;
constexpr int kMeasures = 100;

double Level(int k, int i) {
    return double((k * 7919 + i * 104729) % 100000) / 100.0;
}

std::vector<std::uint8_t> LevelsWorkbook() {
    workbook::Workbook book;
    workbook::Worksheet& s = book.AddSheet(u"Sheet1");
    for (int i = 0; i < kMeasures; ++i)
        s.SetText(5, i + 2, u"Measure " + std::u16string(1, char16_t(u'A' + i % 26)));
    for (int k = 0; k < kAlternatives; ++k) {
        s.SetText(6 + k, 1, u"Caf\u00e9 " + std::u16string(1, char16_t(u'a' + k % 26)));
        for (int i = 0; i < kMeasures; ++i)
            s.SetNumber(6 + k, i + 2, Level(k, i));
    }
    std::vector<std::uint8_t> bytes;
    if (!workbook::EncodeXlsx(book, bytes)) std::abort();
    return bytes;
}

void WorkbookReadLevels(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = LevelsWorkbook();
    for (auto _ : state) {
        workbook::Workbook book;
        if (!workbook::DecodeXlsx(bytes, book)) state.SkipWithError("read failed");
    }
}
BENCHMARK(WorkbookReadLevels)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

std::string LevelsText(bool comma) {
    std::string text = "\xEF\xBB\xBF"; // UTF-8 with its mark, as a name outside Windows-1252 makes it
    text += comma ? "\"ALTERNATIVE LEVELS\"\r\n\"NAME\"" : "ALTERNATIVE LEVELS\r\nNAME";
    for (int i = 0; i < kMeasures; ++i)
        text += comma ? ",\"NUMBER\"" : "\tNUMBER";
    text += comma ? "\r\n\"NAME\"" : "\r\nNAME";
    for (int i = 0; i < kMeasures; ++i)
        text += (comma ? ",\"Measure " : "\tMeasure ") + std::to_string(i) + (comma ? "\"" : "");
    text += "\r\n";
    char number[32];
    for (int k = 0; k < kAlternatives; ++k) {
        text += comma ? "\"Caf\xC3\xA9, Inc. " : "Caf\xC3\xA9 ";
        text += std::to_string(k) + (comma ? "\"" : "");
        for (int i = 0; i < kMeasures; ++i) {
            std::snprintf(number, sizeof number, "%c%g", comma ? ',' : '\t', Level(k, i));
            text += number;
        }
        text += "\r\n";
    }
    return text;
}

void ReadDelimited(benchmark::State& state, bool comma) {
    std::string text = LevelsText(comma);
    const std::vector<bool> numbers(kMeasures + 1, true);
    std::u16string line;
    io::ImportRow row;
    io::RecordStore kept;
    for (auto _ : state) {
        std::FILE* f = fmemopen(text.data(), text.size(), "rb");
        io::LineReader reader(f);
        kept.Clear();
        int lines = 0;
        while (reader.Next(line) == io::LineReader::Result::Line) {
            if (++lines <= 3) continue;
            row.Clear();
            io::SplitRecord(line, comma, row, numbers);
            if (row.Count() != kMeasures + 1 || !kept.Add(row)) state.SkipWithError("bad record");
        }
        std::fclose(f);
        if (kept.Size() != kAlternatives) state.SkipWithError("records missing");
    }
}
void ReadTabDelimited(benchmark::State& state) {
    ReadDelimited(state, false);
}
void ReadCommaDelimited(benchmark::State& state) {
    ReadDelimited(state, true);
}
BENCHMARK(ReadTabDelimited)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(ReadCommaDelimited)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A workbook of one sheet, its sheet data and shared texts a piece repeated.
std::vector<std::uint8_t> Bomb(const std::string& rowPiece, std::size_t rows,
                               const std::string& stringPiece, std::size_t strings) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    std::vector<std::uint8_t> bytes;
    workbook::ZipMemorySink sink(bytes);
    workbook::ZipStreamWriter zip(sink);
    auto part = [&](const std::string& name, const std::string& head, const std::string& piece,
                    std::size_t times, const std::string& tail) {
        if (!zip.Begin(name) || !zip.Write(head)) std::abort();
        std::string chunk;
        for (std::size_t i = 0; i < times; ++i) {
            chunk += piece;
            if (chunk.size() > (1u << 20)) {
                if (!zip.Write(chunk)) std::abort();
                chunk.clear();
            }
        }
        if (!zip.Write(chunk) || !zip.Write(tail) || !zip.End()) std::abort();
    };
    part("_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>",
         "", 0, "");
    part("xl/workbook.xml",
         "<workbook xmlns=\"" + main + "\" xmlns:r=\"http://schemas.openxmlformats.org/"
         "officeDocument/2006/relationships\"><sheets><sheet name=\"S\" sheetId=\"1\" "
         "r:id=\"rId1\"/></sheets></workbook>",
         "", 0, "");
    part("xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships/worksheet\" Target=\"s.xml\"/><Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "sharedStrings\" Target=\"t.xml\"/></Relationships>",
         "", 0, "");
    part("xl/t.xml", "<sst xmlns=\"" + main + "\"><si><t>x</t></si>", stringPiece, strings, "</sst>");
    part("xl/s.xml", "<worksheet xmlns=\"" + main + "\"><sheetData>", rowPiece, rows,
         "</sheetData></worksheet>");
    if (!zip.Finish()) std::abort();
    return bytes;
}

void Refuse(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    state.counters["file_kB"] = double(bytes.size()) / 1024;
    for (auto _ : state) {
        workbook::Workbook book;
        if (workbook::DecodeXlsx(bytes, book)) state.SkipWithError("a bomb was read");
    }
}

// Shared texts of empty entries inflating to 255 MiB (3.7 GiB and an abort before the bounds).
void RefuseEmptySharedTexts(benchmark::State& state) {
    Refuse(state, Bomb("", 0, "<si/>", (std::size_t{255} << 20) / 5));
}
BENCHMARK(RefuseEmptySharedTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// More cells than any workbook that can be imported.
void RefuseCells(benchmark::State& state) {
    std::string row = "<row>";
    for (int i = 0; i < 1000; ++i)
        row += "<c><v>1</v></c>";
    Refuse(state, Bomb(row + "</row>", workbook::kMaxCells / 1000 + 1, "", 0));
}
BENCHMARK(RefuseCells)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace
