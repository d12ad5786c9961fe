// Files a user or a colleague would really send, and hostile ones, through every import mode
// that reads records: each is imported exactly (names compared character for character) or
// refused with the line or cell named and the analysis left as it was, within a stated bound of
// memory and CPU time.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/io/QZComma.h"
#include "app/io/QZExcel.h"
#include "app/io/QZTab.h"
#include "app/tests/io/IoTestSupport.h"
#include "base/format.h"
#include "base/text.h"
#include "platform/tests/ChildBound.h"
#include "platform/workbook/XlsxWriter.h"
#include "platform/workbook/ZipArchive.h"

namespace {

using namespace iotest;
using namespace std::string_literals;

enum class Kind { Tab, Comma, Workbook };

// A file of the test: what it holds and, when it is to be imported, the alternatives it brings
// (name and cost) in file order; otherwise the message that refuses it.
struct FileCase {
    const char* what;
    Kind kind;
    std::string bytes;
    std::vector<std::pair<std::u16string, double>> records;
    std::u16string refusal;
};

// A workbook's levels matrix written by hand, its cells in the order given: (reference,
// the inside of the <c> element with its attributes), so that any value and any order can be
// tried.
std::string Matrix(const std::vector<std::pair<std::string, std::string>>& cells) {
    std::string data;
    std::string row;
    for (const auto& [ref, cell] : cells) {
        std::string r = ref.substr(ref.find_first_of("0123456789"));
        if (r != row) {
            if (!row.empty()) data += "</row>";
            data += "<row r=\"" + r + "\">";
            row = r;
        }
        data += "<c r=\"" + ref + "\"" + cell + "</c>";
    }
    if (!row.empty()) data += "</row>";
    const char* rels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
    const char* book =
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name="Levels" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const char* bookRels =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)";
    std::string sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
        data + "</sheetData></worksheet>";
    workbook::ZipWriter zip;
    zip.Add("_rels/.rels", rels);
    zip.Add("xl/workbook.xml", book);
    zip.Add("xl/_rels/workbook.xml.rels", bookRels);
    zip.Add("xl/worksheets/sheet1.xml", sheet);
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(zip.Finish(bytes));
    return std::string(bytes.begin(), bytes.end());
}

std::string Text(const std::string& s) {
    return " t=\"inlineStr\"><is><t>" + s + "</t></is>";
}
std::string Number(const std::string& v) {
    return "><v>" + v + "</v>";
}

// The levels matrix of two records: the counts, the name row, the records; cost is the cell
// content of the second record's cost.
std::vector<std::pair<std::string, std::string>> TwoRecords(const std::string& secondCost) {
    return {{"A1", Text("Number of Alternatives = ")}, {"B1", Number("2")},
            {"A2", Text("Number of Measures and Categories = ")}, {"B2", Number("2")},
            {"A3", Text("Title:")}, {"A4", Text("Note:")},
            {"B5", Text("Risk")}, {"C5", Text("Cost")},
            {"A6", Text("Caf\xC3\xA9 M\xC3\xBCller")}, {"B6", Text("High")}, {"C6", Number("250")},
            {"A7", Text("Acme, Inc.")}, {"B7", Text("Low")}, {"C7", secondCost}};
}

const std::string kTabHead = "ALTERNATIVE LEVELS\r\nNAME\tLABEL\tNUMBER\r\nNAME\tRisk\tCost\r\n";
const std::string kCommaHead =
    "\"ALTERNATIVE LEVELS\"\r\n\"NAME\",\"LABEL\",\"NUMBER\"\r\n\"NAME\",\"Risk\",\"Cost\"\r\n";
const std::u16string kCafe = u"Caf\u00e9 M\u00fcller";

std::vector<FileCase> Files() {
    const std::vector<std::pair<std::u16string, double>> two = {{kCafe, 250}, {u"Acme, Inc.", 310}};
    std::vector<std::pair<std::string, std::string>> shuffled = TwoRecords(Number("310"));
    std::reverse(shuffled.begin(), shuffled.end());
    return {
        // ---- encodings ----
        {"UTF-8 without a mark, as editors and spreadsheets save it", Kind::Comma,
         kCommaHead + "\"Caf\xC3\xA9 M\xC3\xBCller\",\"High\",250\r\n\"Acme, Inc.\",\"Low\",310\r\n", two},
        {"UTF-8 with its mark", Kind::Tab,
         "\xEF\xBB\xBF" + kTabHead + "Caf\xC3\xA9 M\xC3\xBCller\tHigh\t250\r\nAcme, Inc.\tLow\t310\r\n", two},
        {"UTF-16 with its mark", Kind::Tab,
         Utf16File(base::fromUtf8(kTabHead) + kCafe + u"\tHigh\t250\r\nAcme, Inc.\tLow\t310\r\n", true), two},
        {"UTF-16 big-endian with its mark", Kind::Comma,
         Utf16File(base::fromUtf8(kCommaHead) + u"\"" + kCafe + u"\",High,250\r\n\"Acme, Inc.\",Low,310\r\n",
               false),
         two},
        {"Windows-1252", Kind::Tab,
         kTabHead + "Caf\xE9 M\xFCller\tHigh\t250\r\nAcme, Inc.\tLow\t310\r\n", two},
        // ---- quotes and line ends ----
        {"doubled quotes and a quoted line break", Kind::Comma,
         kCommaHead + "\"Say \"\"hi\"\"\",High,250\r\n\"Two\r\nlines\",Low,310\r\n",
         {{u"Say \"hi\"", 250}, {u"Two\r\nlines", 310}}},
        {"mixed line ends and trailing blank lines", Kind::Tab,
         "ALTERNATIVE LEVELS\nNAME\tLABEL\tNUMBER\rNAME\tRisk\tCost\r\nA\tHigh\t250\nB\tLow\t 310 \r\r\n\r\n",
         {{u"A", 250}, {u"B", 310}}},
        // ---- refused ----
        {"text in a number field", Kind::Tab, kTabHead + "A\tHigh\t250\r\nB\tLow\tabc\r\n", {},
         u"Bad number \"abc\" in record, processing abandoned (line 5, field 3)"},
        {"n/a in a number field", Kind::Comma, kCommaHead + "\"A\",High,n/a\r\n", {},
         u"Bad number \"n/a\" in record, processing abandoned (line 4, field 3)"},
        {"a number with a decimal comma", Kind::Tab, kTabHead + "A\tHigh\t2,5\r\n", {},
         u"Bad number \"2,5\" in record, processing abandoned (line 4, field 3)"},
        {"a blank line among the records", Kind::Comma,
         kCommaHead + "\"A\",High,1\r\n\r\n\r\n\"B\",Low,2\r\n", {},
         u"Too few fields in record, processing abandoned (line 5)"},
        {"a short record", Kind::Tab, kTabHead + "A\tHigh\r\n", {},
         u"Too few fields in record, processing abandoned (line 4)"},
        // A name or label is taken as a C string, which a NUL would cut short.
        {"a NUL in a name, UTF-8 with its mark", Kind::Tab,
         "\xEF\xBB\xBF" + kTabHead + "Bra\0vo\tHigh\t250\r\n"s, {},
         u"Text with a NUL character, processing abandoned (line 4, field 1)"},
        {"a NUL in a quoted label", Kind::Comma, kCommaHead + "\"A\",\"Hi\0gh\",250\r\n"s, {},
         u"Text with a NUL character, processing abandoned (line 4, field 2)"},
        {"a NUL in a name, UTF-16", Kind::Tab,
         Utf16File(base::fromUtf8(kTabHead) + u"A\tHigh\t1\r\nB\0\tLow\t2\r\n"s, true), {},
         u"Text with a NUL character, processing abandoned (line 5, field 1)"},
        // A number field's NUL shows in the quote, which it would otherwise end.
        {"a NUL in a number field", Kind::Tab, kTabHead + "A\tHigh\t25\0" "0\r\n"s, {},
         u"Bad number \"25\\00\" in record, processing abandoned (line 4, field 3)"},
        {"a NUL in a quoted number field", Kind::Comma, kCommaHead + "\"A\",High,\"\0\"\r\n"s, {},
         u"Bad number \"\\0\" in record, processing abandoned (line 4, field 3)"},
        {"a NUL in a field's name", Kind::Tab,
         "ALTERNATIVE LEVELS\r\nNAME\tLABEL\tNUMBER\r\nNAME\tRi\0sk\tCost\r\nA\tHigh\t1\r\n"s, {},
         u"Text with a NUL character, processing abandoned (line 3, field 2)"},
        // ---- workbooks ----
        {"a workbook", Kind::Workbook, Matrix(TwoRecords(Number("310"))), two},
        {"a workbook's cells in reverse order", Kind::Workbook, Matrix(shuffled), two},
        {"a workbook's formula error in a number cell", Kind::Workbook,
         Matrix(TwoRecords(" t=\"e\"><f>1/0</f><v>#DIV/0!</v>")), {},
         u"Bad number \"#DIV/0!\" in record, processing abandoned (cell C7)"},
        {"a workbook's #N/A", Kind::Workbook, Matrix(TwoRecords(" t=\"e\"><v>#N/A</v>")), {},
         u"Bad number \"#N/A\" in record, processing abandoned (cell C7)"},
        {"a workbook's text in a number cell", Kind::Workbook, Matrix(TwoRecords(Text("n/a"))), {},
         u"Bad number \"n/a\" in record, processing abandoned (cell C7)"},
    };
}

class ImportFiles : public IoTest {
protected:
    std::unique_ptr<QZExport> Kinded(Kind kind) {
        if (kind == Kind::Tab) return std::make_unique<QZTab>(&ana);
        if (kind == Kind::Comma) return std::make_unique<QZComma>(&ana);
        return std::make_unique<QZExcel>(&ana);
    }
    // The analysis the update modes start from: Risk and Cost, and an alternative named as
    // the file's first record.
    void Start(const std::u16string& existing) {
        ana.initqz(false);
        AddLabelMeasure(ana, u"Risk", {u"High", u"Low"});
        AddMeasure(ana, u"Cost", 0, 1000);
        AddAlternative(ana, existing.c_str())->setlev(ana.m(1), 1);
        ana.modified = false;
    }
    // Runs the mode on the file as the wizard does; whether it imported.
    bool Import(const FileCase& c, int mode) {
        const char* name = c.kind == Kind::Workbook ? "in.xlsx" : "in.txt";
        WriteBytes(scratch / name, c.bytes);
        std::unique_ptr<QZExport> format = Kinded(c.kind);
        format->path = scratch.file(name);
        format->importMode = mode;
        if (mode == 0 || mode == 4) return format->ImportNewAnalysis();
        if (!format->OpenForRead() || !format->ReadHeader()) return false;
        format->fieldCount = format->ReadFieldNames();
        if (format->fieldCount < 0) return false; // the wizard ends there
        format->BuildUpdateColumns();
        for (int i = 0; i < format->fieldCount; ++i)
            for (namedclass* column : format->columns)
                if (format->fieldNames[i] == column->name()) format->fieldColumns[i] = column;
        format->appendLimit = 9999;
        if (mode == 1) return format->ImportUpdate();
        return mode == 2 ? format->ImportAddAlternatives() : format->ImportUpdateAndAppend();
    }
    std::string Saved() {
        std::u16string p = scratch.file("saved.qzn");
        EXPECT_TRUE(ana.saveqz(p.c_str()));
        return ReadBytes(scratch / "saved.qzn");
    }
    // The alternatives as (name, cost), in model order.
    std::vector<std::pair<std::u16string, double>> Alternatives() {
        std::vector<std::pair<std::u16string, double>> out;
        measure* cost = nullptr;
        for (int i = 0; i < ana.nummeas(); ++i)
            if (std::u16string(ana.m(i)->name()) == u"Cost") cost = ana.m(i);
        for (int i = 0; i < ana.numalts(); ++i)
            out.emplace_back(ana.a(i)->getname(), cost ? ana.a(i)->getlev(cost) : -1);
        return out;
    }
};

// What each mode leaves of a file that is taken: a new analysis holds the records; a structure
// alone one default alternative; an update changes the alternative of the first record's name;
// adding appends the others (the first matches); updating and appending does both.
TEST_F(ImportFiles, EveryFileThroughEveryModeIsTakenExactlyOrRefusedWithNothingChanged) {
    for (const FileCase& c : Files()) {
        for (int mode : {0, 4, 1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << c.what << ", mode " << mode);
            const std::u16string first = c.records.empty() ? u"A" : c.records[0].first;
            Start(first);
            const std::string before = Saved();
            if (!c.refusal.empty()) {
                user.ExpectMessageBox(c.refusal, IDOK);
                EXPECT_FALSE(Import(c, mode));
                EXPECT_TRUE(Saved() == before) << "the analysis changed";
                EXPECT_TRUE(user.Done());
                continue;
            }
            ASSERT_TRUE(Import(c, mode));
            EXPECT_TRUE(user.Done());
            if (mode == 0 || mode == 4) {
                ASSERT_EQ(ana.nummeas(), 2);
                EXPECT_EQ(std::u16string(ana.m(0)->name()), u"Risk");
                EXPECT_TRUE(ana.m(0)->labelled);
                EXPECT_EQ(std::u16string(ana.m(1)->name()), u"Cost");
            }
            if (mode == 4) {
                EXPECT_EQ(ana.numalts(), 1);
                continue;
            }
            std::vector<std::pair<std::u16string, double>> expected;
            if (mode == 0) expected = c.records;
            if (mode == 1 || mode == 3) expected = {c.records[0]};
            if (mode == 2) expected = {{first, 1}};
            if (mode == 2 || mode == 3)
                expected.insert(expected.end(), c.records.begin() + 1, c.records.end());
            std::vector<std::pair<std::u16string, double>> got = Alternatives();
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(base::toUtf8(got[i].first), base::toUtf8(expected[i].first));
                EXPECT_EQ(got[i].first, expected[i].first) << "character for character";
                EXPECT_EQ(got[i].second, expected[i].second);
            }
        }
    }
}

// A workbook's name cell holding a NUL (escaped as spreadsheets write control characters) is
// refused with the cell named, in the modes that make a new analysis and those that add to one.
TEST_F(ImportFiles, AWorkbookTextHoldingANulIsRefusedWithItsCell) {
    std::vector<std::pair<std::string, std::string>> cells = TwoRecords(Number("310"));
    cells[8].second = Text("Bra_x0000_vo");
    const FileCase c{"", Kind::Workbook, Matrix(cells), {}, {}};
    for (int mode : {0, 2}) {
        SCOPED_TRACE(mode);
        Start(u"A");
        const std::string before = Saved();
        user.ExpectMessageBox(u"error loading file " + scratch.file("in.xlsx") +
                                  u"\nThe workbook's cell A6 of sheet \"Levels\" holds a NUL "
                                  u"character; it is not read",
                              IDOK);
        EXPECT_FALSE(Import(c, mode));
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(Saved() == before) << "the analysis changed";
    }
}

// 20 MB of blank lines and then a record: the blank lines are counted, not kept, and the first
// of them is named. Measured in a child process: memory follows the data kept, not the lines.
TEST_F(ImportFiles, BlankLinesTakeNoMemoryAndTheFirstIsNamed) {
    std::string body = kTabHead + "A\tHigh\t1\r\n";
    body.append(std::size_t{20} << 20, '\n');
    body += "B\tLow\t2\r\n";
    WriteBytes(scratch / "blank.tab", body);
    Start(u"A");
    testsupport::ChildUse use = testsupport::RunBounded(
        [&] {
            QZTab tab(&ana);
            tab.path = scratch.file("blank.tab");
            tab.importMode = 0;
            user.ExpectMessageBox(u"Too few fields in record, processing abandoned (line 5)", IDOK);
            return !tab.ImportNewAnalysis() && user.Done() ? 0 : 1;
        },
        60);
    ASSERT_TRUE(use.finished) << "ended by signal " << use.signal;
    EXPECT_EQ(use.code, 0);
    EXPECT_LT(use.peakMiB, 64) << "was 2.5 GiB when every line was kept";
    EXPECT_LT(use.cpuSeconds, 60);
    // Blank lines at the end of the file end the data.
    WriteBytes(scratch / "trailing.tab", kTabHead + "A\tHigh\t1\r\n" + std::string(1000, '\n'));
    QZTab tab(&ana);
    tab.path = scratch.file("trailing.tab");
    tab.importMode = 0;
    ASSERT_TRUE(tab.ImportNewAnalysis());
    EXPECT_EQ(ana.numalts(), 1);
}

// What the program writes reads back whole: names with commas, quotes, line breaks and
// characters outside Windows-1252, through both text kinds.
TEST_F(ImportFiles, ExportedTablesReadBackWhole) {
    const std::vector<std::u16string> names = {u"Acme, Inc.", u"Say \"hi\"", kCafe,
                                               u"\u65e5\u672c \U0001F600"};
    for (bool comma : {true, false}) {
        SCOPED_TRACE(comma ? "comma" : "tab");
        Start(u"first");
        ana.a(0)->setname(names[0].c_str());
        for (std::size_t i = 1; i < names.size(); ++i)
            AddAlternative(ana, names[i].c_str())->setlev(ana.m(1), double(i));
        std::unique_ptr<QZExport> out = Kinded(comma ? Kind::Comma : Kind::Tab);
        out->path = scratch.file("out.txt");
        ASSERT_TRUE(out->ExportLevels());
        const std::string bytes = ReadBytes(scratch / "out.txt");
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 with its mark: not all fit";
        std::unique_ptr<QZExport> in = Kinded(comma ? Kind::Comma : Kind::Tab);
        in->path = out->path;
        in->importMode = 0;
        ASSERT_TRUE(in->ImportNewAnalysis());
        ASSERT_EQ(ana.numalts(), int(names.size()));
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(std::u16string(ana.a(int(i))->getname()), names[i]);
    }
    // Every character fits Windows-1252: the file is what it always was.
    Start(kCafe);
    QZTab tab(&ana);
    tab.path = scratch.file("plain.tab");
    ASSERT_TRUE(tab.ExportLevels());
    const std::string bytes = ReadBytes(scratch / "plain.tab");
    EXPECT_NE(bytes.find("Caf\xE9 M\xFCller\t"), std::string::npos);
}

} // namespace
