#include "platform/workbook/XlsxReader.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>

#include "base/text.h"
#include "platform/workbook/XlsxWriter.h"
#include "platform/tests/ChildBound.h"
#include "platform/workbook/XlsxParts.h"
#include "platform/workbook/ZipArchive.h"

namespace {

using workbook::CellValue;

std::vector<std::uint8_t> Encoded(const workbook::Workbook& book) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(workbook::EncodeXlsx(book, bytes));
    return bytes;
}

std::vector<std::uint8_t> Zipped(const std::vector<std::pair<std::string, std::string>>& parts) {
    workbook::ZipWriter zip;
    for (const auto& [name, data] : parts)
        zip.Add(name, data);
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(zip.Finish(bytes));
    return bytes;
}

const char kRels[] =
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

std::string WorkbookRels(const std::string& sheetTarget) {
    return R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target=")" +
           sheetTarget +
           R"("/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
}

const char kWorkbook[] =
    R"(<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<x:sheets><x:sheet name="Data" sheetId="1" rel:id="rId1"/></x:sheets></x:workbook>)";

// A workbook made by hand as other programs write them: prefixed elements, rich text runs,
// inline strings, cells and rows without references.
std::vector<std::uint8_t> HandMade(const std::string& sheetData, const std::string& target =
                                                                     "worksheets/s.xml") {
    std::string sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
        sheetData + "</sheetData></worksheet>";
    std::string strings =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>plain</t></si>)"
        R"(<si><r><t>ri</t></r><r><rPr/><t>ch</t></r><rPh><t>X</t></rPh></si><si><t>a_x0009_b</t></si>)"
        R"(<si><t>Bra_x0000_vo</t></si></sst>)";
    return Zipped({{"_rels/.rels", kRels},
                   {"xl/workbook.xml", kWorkbook},
                   {"xl/_rels/workbook.xml.rels", WorkbookRels(target)},
                   {"xl/sharedStrings.xml", strings},
                   {"xl/worksheets/s.xml", sheet}});
}

} // namespace

TEST(XlsxReader, WhatTheWriterWritesComesBackCellForCell) {
    workbook::Workbook book;
    workbook::Worksheet& s = book.AddSheet(u"Levels \u00e9");
    s.SetText(1, 1, u"Price \u20ac \U0001F600");
    s.SetText(1, 2, std::u16string(u"bell\u0007 and _x0041_ and tab\t") + char16_t(0xD800));
    s.SetNumber(2, 1, 0.1);
    s.SetNumber(2, 2, 1e300);
    s.SetNumber(2, 3, -7);
    s.SetFormula(3, 1, u"(K_A*U_A)+(K_B*U_B)");
    s.Set(3, 2, true);
    s.SetText(1048576, 16384, u"corner");
    book.AddSheet(u"Second").SetNumber(1, 1, 2);
    ASSERT_TRUE(book.DefineName(u"LEV_Cost__US__", 0, 5, 2));
    workbook::Workbook back;
    ASSERT_TRUE(workbook::DecodeXlsx(Encoded(book), back));
    ASSERT_EQ(back.Sheets().size(), 2u);
    EXPECT_EQ(back.Sheets()[0].Name(), u"Levels \u00e9");
    EXPECT_EQ(back.Sheets()[1].Name(), u"Second");
    EXPECT_EQ(back.Sheets()[0].Rows(), s.Rows());
    ASSERT_EQ(back.Names().size(), 1u);
    EXPECT_EQ(back.Names()[0].name, u"LEV_Cost__US__");
    EXPECT_EQ(back.Names()[0].row, 5);
    EXPECT_EQ(back.Names()[0].column, 2);
}

TEST(XlsxReader, NumbersAreWrittenInTheirShortestExactForm) {
    EXPECT_EQ(workbook::ShortestNumber(5), "5");
    EXPECT_EQ(workbook::ShortestNumber(0.1), "0.1");
    EXPECT_EQ(workbook::ShortestNumber(-0.0), "0");
    EXPECT_EQ(workbook::ShortestNumber(0.30000000000000004), "0.30000000000000004");
}

TEST(XlsxReader, ReadsTheFormsOtherProgramsWrite) {
    workbook::Workbook book;
    ASSERT_TRUE(workbook::DecodeXlsx(
        HandMade(R"(<row r="2"><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c r="D2" t="inlineStr">)"
                 R"(<is><t>inline</t></is></c><c><v> 2.5 </v></c></row>)"
                 R"(<row><c t="b"><v>1</v></c><c t="e"><v>#N/A</v></c><c t="d"><v>2024-01-31</v></c>)"
                 R"(<c t="str"><f>A1&amp;"x"</f><v>12</v></c><c t="s"><v>2</v></c></row>)"),
        book));
    ASSERT_EQ(book.Sheets().size(), 1u);
    const workbook::Worksheet& s = book.Sheets()[0];
    auto at = [&](int r, int c) { return s.Cell(r, c); };
    EXPECT_EQ(*at(2, 1), CellValue(u"plain"));
    EXPECT_EQ(*at(2, 2), CellValue(u"rich"));
    EXPECT_EQ(*at(2, 4), CellValue(u"inline"));
    EXPECT_EQ(*at(2, 5), CellValue(2.5));
    EXPECT_EQ(*at(3, 1), CellValue(true));
    EXPECT_EQ(*at(3, 2), CellValue(workbook::CellError{u"#N/A"}));
    EXPECT_EQ(*at(3, 3), CellValue(workbook::CellDate{u"2024-01-31"}));
    EXPECT_EQ(*at(3, 4), CellValue(workbook::Formula{u"A1&\"x\"", u"12"}));
    EXPECT_EQ(*at(3, 5), CellValue(u"a\tb"));
    EXPECT_EQ(workbook::DisplayText(at(3, 4)), u"12");
    EXPECT_EQ(workbook::NumberOf(at(3, 4)), 12.0);
    EXPECT_EQ(workbook::NumberOf(at(2, 1)), std::nullopt);
}

// The sheet is read as its text streams by: markup around the cells, entities, CDATA and
// elements the reader does not know change nothing of what the cells hold.
TEST(XlsxReader, SheetMarkupAroundTheCellsIsReadAsXml) {
    workbook::Workbook book;
    ASSERT_TRUE(workbook::DecodeXlsx(
        HandMade(R"(<!-- a note --><row r="1" spans="1:3"><c r="A1" t="inlineStr"><is><t>&lt;a&amp;b&gt; &#x20AC;&#65;</t></is></c>)"
                 R"(<c r="B1" t="str"><f><![CDATA[A1&"<"]]></f><v>x</v></c><c r="C1" s="0"/>)"
                 R"(<c r="D1"><extLst/><v>7</v></c></row><?pi here?>)"
                 R"(<row r="3"><c t="inlineStr"><is><r><t xml:space="preserve"> p</t></r><t>q</t></is></c>)"
                 R"(<c><f>SUM(A1:A2)</f></c></row>)"),
        book));
    const workbook::Worksheet& s = book.Sheets()[0];
    EXPECT_EQ(*s.Cell(1, 1), CellValue(u"<a&b> \u20acA"));
    EXPECT_EQ(*s.Cell(1, 2), CellValue(workbook::Formula{u"A1&\"<\"", u"x"}));
    EXPECT_EQ(s.Cell(1, 3), nullptr);
    EXPECT_EQ(*s.Cell(1, 4), CellValue(7.0));
    EXPECT_EQ(*s.Cell(3, 1), CellValue(u"q p"));
    EXPECT_EQ(*s.Cell(3, 2), CellValue(workbook::Formula{u"SUM(A1:A2)", u""}));
    const char* malformed[] = {
        R"(<row><c><v>1</v></c>)",                 // a row left open
        R"(<row><c r="A1><v>1</v></c></row>)",     // an attribute left open
        R"(<row><c><v>1</v></c></row><!-- open)",  // a comment left open
        R"(<row><c><v><![CDATA[1</v></c></row>)",  // a CDATA section left open
        R"(<row><c v=1><v>1</v></c></row>)",       // an attribute without quotes
    };
    for (const char* sheetData : malformed) {
        workbook::Workbook bad;
        EXPECT_FALSE(workbook::DecodeXlsx(HandMade(sheetData), bad)) << sheetData;
    }
}

// Damaged and hostile files are refused with a message, whatever they hold.
TEST(XlsxReader, RefusesDamagedAndHostileFiles) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::string text = "not a zip at all";
    const Case cases[] = {
        {"not a zip", {text.begin(), text.end()}},
        {"no parts", Zipped({{"readme.txt", "x"}})},
        {"bad XML", HandMade(R"(<row><c><v>1</v></row>)")},
        {"bad number", HandMade(R"(<row><c><v>1e99999</v></c></row>)")},
        {"shared text out of range", HandMade(R"(<row><c t="s"><v>9</v></c></row>)")},
        {"row beyond the limits", HandMade(R"(<row r="1048577"><c><v>1</v></c></row>)")},
        {"column beyond the limits", HandMade(R"(<row><c r="XFE1"><v>1</v></c></row>)")},
        {"cell outside its row", HandMade(R"(<row r="2"><c r="A3"><v>1</v></c></row>)")},
        {"unknown cell type", HandMade(R"(<row><c t="zz"><v>1</v></c></row>)")},
        {"sheet outside the archive", HandMade("", "../../../etc/passwd")},
        {"sheet missing", HandMade("", "worksheets/none.xml")},
    };
    for (const Case& c : cases) {
        workbook::Workbook book;
        book.AddSheet(u"kept");
        workbook::Status status = workbook::DecodeXlsx(c.bytes, book);
        EXPECT_FALSE(status) << c.what;
        EXPECT_FALSE(status.message().empty()) << c.what;
        EXPECT_TRUE(book.Sheets().empty()) << c.what;
    }
}

// The program hands cell texts on as C strings: a text that holds a NUL, however it is
// written, is refused with the cell named, never cut short at it.
TEST(XlsxReader, ACellHoldingANulIsRefusedWithItsPlace) {
    struct Case {
        const char* what;
        std::string sheetData;
        std::u16string cell;
    };
    const Case cases[] = {
        {"a shared text escaped", R"(<row r="2"><c r="B2" t="s"><v>3</v></c></row>)", u"B2"},
        {"an inline text escaped",
         R"(<row r="4"><c r="C4" t="inlineStr"><is><t>a_x0000_</t></is></c></row>)", u"C4"},
        {"an inline text's own byte",
         std::string(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Bra)") + '\0' +
             "vo</t></is></c></row>",
         u"A1"},
        {"a formula's stored text",
         std::string(R"(<row r="7"><c r="D7" t="str"><f>A1</f><v>x)") + '\0' + "</v></c></row>",
         u"D7"},
    };
    for (const Case& c : cases) {
        workbook::Workbook book;
        workbook::Status status = workbook::DecodeXlsx(HandMade(c.sheetData), book);
        EXPECT_FALSE(status) << c.what;
        EXPECT_EQ(status.message(), u"The workbook's cell " + c.cell +
                                        u" of sheet \"Data\" holds a NUL character; it is not read")
            << c.what;
        EXPECT_TRUE(book.Sheets().empty()) << c.what;
    }
    // The same texts unreferenced, and a tab escaped, are no concern.
    workbook::Workbook book;
    EXPECT_TRUE(workbook::DecodeXlsx(HandMade(R"(<row><c t="s"><v>2</v></c></row>)"), book));
}

// A part that would inflate beyond the limit is refused before it is inflated.
TEST(XlsxReader, APartOverTheLimitIsRefusedUnread) {
    std::vector<std::uint8_t> bytes = Zipped({{"big", std::string(200000, 'a')}, {"small", "ok"}});
    workbook::ZipReader zip;
    ASSERT_TRUE(zip.Open(bytes));
    zip.limit = 100000;
    std::string data;
    workbook::Status status = zip.Read("big", data);
    EXPECT_FALSE(status);
    EXPECT_NE(status.message().find(u"larger"), std::u16string::npos);
    EXPECT_TRUE(data.empty());
    ASSERT_TRUE(zip.Read("small", data));
    EXPECT_EQ(data, "ok");
}

TEST(XlsxReader, DefinedNamesAreKeptValidAndUnique) {
    struct Case {
        std::u16string name;
        bool valid;
    };
    const Case cases[] = {
        {u"LEV_Cost", true},  {u"_x", true},        {u"K_\u00c5r", true},   {u"A1", false},
        {u"XFD99", false},    {u"R1C1", false},     {u"c", false},          {u"1abc", false},
        {u"a b", false},      {u"a-b", false},      {u"", false},           {u"U_a\u0001", false},
        {u"Total.Cost", true}, {std::u16string(255, u'a'), true}, {std::u16string(256, u'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workbook::IsValidDefinedName(c.name), c.valid) << base::toUtf8(c.name);
    workbook::Workbook book;
    book.AddSheet(u"S");
    EXPECT_TRUE(book.DefineName(u"LEV_A_B", 0, 1, 1));
    EXPECT_FALSE(book.DefineName(u"lev_a_b", 0, 2, 1));
    EXPECT_FALSE(book.DefineName(u"U_x", 1, 1, 1));
    EXPECT_EQ(book.NameReference(book.Names()[0]), u"'S'!$A$1");
}

// ---- what a workbook may turn into ----

namespace {

// A part given as a piece repeated, written as it streams, so that a test makes a part of
// hundreds of megabytes without holding it.
struct Repeated {
    std::string head, piece, tail;
    std::size_t times = 0;
};

std::vector<std::uint8_t> Streamed(const std::vector<std::pair<std::string, Repeated>>& parts) {
    std::vector<std::uint8_t> bytes;
    workbook::ZipMemorySink sink(bytes);
    workbook::ZipStreamWriter zip(sink);
    std::string chunk;
    for (const auto& [name, part] : parts) {
        EXPECT_TRUE(zip.Begin(name));
        EXPECT_TRUE(zip.Write(part.head));
        chunk.clear();
        for (std::size_t i = 0; i < part.times; ++i) {
            chunk += part.piece;
            if (chunk.size() >= (1u << 20)) {
                EXPECT_TRUE(zip.Write(chunk));
                chunk.clear();
            }
        }
        EXPECT_TRUE(zip.Write(chunk));
        EXPECT_TRUE(zip.Write(part.tail));
        EXPECT_TRUE(zip.End());
    }
    EXPECT_TRUE(zip.Finish());
    return bytes;
}

const char kSheetHead[] =
    R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
const char kSheetTail[] = "</sheetData></worksheet>";
const char kSstHead[] = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";

// A workbook of one sheet whose data and shared texts are given.
std::vector<std::uint8_t> Bomb(const Repeated& sheet, const Repeated& strings) {
    return Streamed({{"_rels/.rels", {kRels, "", "", 0}},
                     {"xl/workbook.xml", {kWorkbook, "", "", 0}},
                     {"xl/_rels/workbook.xml.rels", {WorkbookRels("worksheets/s.xml"), "", "", 0}},
                     {"xl/sharedStrings.xml", strings},
                     {"xl/worksheets/s.xml", sheet}});
}

Repeated NoStrings() {
    return {std::string(kSstHead) + "<si><t>x</t></si>", "", "</sst>", 0};
}

// The cells of a row from the last column to the first.
std::string RightToLeftRow(int row) {
    std::string xml = "<row r=\"" + std::to_string(row) + "\">";
    for (int c = workbook::xlsx::kMaxColumns; c >= 1; --c)
        xml += "<c r=\"" + workbook::CellReference(row, c) + "\"><v>" + std::to_string(c) +
               "</v></c>";
    return xml + "</row>";
}

// Reads the bytes in a child under the bounds; the child's code is 0 when the reading ended
// as expected: refused with a message containing refusal, or read (refusal empty) with
// checked true of the book.
testsupport::ChildUse ReadBounded(const std::vector<std::uint8_t>& bytes, const std::u16string& refusal,
                                  int cpuSeconds,
                                  std::function<bool(const workbook::Workbook&)> checked = {}) {
    return testsupport::RunBounded(
        [&] {
            workbook::Workbook book;
            workbook::Status status = workbook::DecodeXlsx(bytes, book);
            if (refusal.empty()) return status && (!checked || checked(book)) ? 0 : 1;
            if (status || !book.Sheets().empty()) return 2;
            return status.message().find(refusal) != std::u16string::npos ? 0 : 3;
        },
        cpuSeconds);
}

} // namespace

// Workbooks of a few hundred kilobytes to a few megabytes that turn into more than any workbook
// that can be imported: each is refused with a message, within a stated bound of memory and of
// CPU time (measured in a child process, so neither the test's own memory nor the machine's
// load counts). Before these bounds such files took gigabytes and minutes, or ended the
// program with an uncaught std::bad_alloc.
TEST(XlsxReader, BombsAreRefusedWithinBoundsOfMemoryAndTime) {
    // 4 million cells take about 250 MiB; the sanitizers keep freed blocks a while besides.
    constexpr double kMostMiB = 512;
    constexpr int kCpuSeconds = 60;  // under the sanitizers; a release build takes a few
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::u16string refusal;
    };
    const std::string cell = "<c><v>1</v></c>";
    const std::string bigText(1 << 20, 'x');
    std::vector<Case> cases;
    // A shared-strings part of more empty entries than a workbook has cells (the same kind of
    // part inflating to 255 MiB took 3.7 GiB).
    cases.push_back({"empty shared texts",
                     Bomb({kSheetHead, "", kSheetTail, 0},
                          {kSstHead, "<si/>", "</sst>", workbook::kMaxSharedStrings + 1}),
                     u"shared texts"});
    // Rows of cells beyond the bound on cells.
    cases.push_back({"cells", Bomb({kSheetHead, "<row>" + [&] {
                                       std::string r;
                                       for (int i = 0; i < 1000; ++i) r += cell;
                                       return r;
                                   }() + "</row>", kSheetTail, workbook::kMaxCells / 1000 + 1},
                                   NoStrings()),
                     u"cells"});
    // A shared text of a megabyte that every cell uses.
    cases.push_back({"one large text in many cells",
                     Bomb({kSheetHead, "<row><c t=\"s\"><v>0</v></c></row>", kSheetTail, 1000},
                          {std::string(kSstHead) + "<si><t>" + bigText + "</t></si>", "",
                           "</sst>", 0}),
                     u"characters of text"});
    // Elements nested without end, and an element of a million attributes.
    cases.push_back({"nesting", Bomb({kSheetHead, "<row>", kSheetTail, 1 << 20}, NoStrings()),
                     u"nested too deeply"});
    cases.push_back({"attributes",
                     Bomb({std::string(kSheetHead) + "<row ", "a0=\"\" ", std::string("/>") + kSheetTail, 1 << 20},
                          NoStrings()),
                     u"too many attributes"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LT(c.bytes.size(), std::size_t{4} << 20) << "the file itself is small";
        testsupport::ChildUse use = ReadBounded(c.bytes, c.refusal, kCpuSeconds);
        ASSERT_TRUE(use.finished) << "ended by signal " << use.signal;
        EXPECT_EQ(use.code, 0);
        EXPECT_LT(use.peakMiB, kMostMiB);
        EXPECT_LT(use.cpuSeconds, kCpuSeconds);
    }
}

// A small archive that claims a large part gets no large block before its data shows it is
// not that large.
TEST(XlsxReader, AClaimedSizeTakesNoMemoryBeforeTheDataComes) {
    std::vector<std::uint8_t> bytes = Zipped({{"_rels/.rels", kRels}, {"xl/workbook.xml", "<a/>"}});
    // The part's sizes, in its local header (offset 22) and its directory entry (offset 24),
    // claim 250 MiB.
    const std::uint32_t claimed = 250u << 20;
    auto patch = [&](std::size_t at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<std::uint8_t>(claimed >> (8 * i));
    };
    const std::string name = "xl/workbook.xml";
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i) {
        std::uint32_t sig = bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 | std::uint32_t(bytes[i + 3]) << 24;
        if (sig == 0x04034b50 && std::string(bytes.begin() + i + 30, bytes.begin() + i + 30 + name.size()) == name)
            patch(i + 22);
        if (sig == 0x02014b50 && std::string(bytes.begin() + i + 46, bytes.begin() + i + 46 + name.size()) == name)
            patch(i + 24);
    }
    EXPECT_LT(bytes.size(), 2000u);
    testsupport::ChildUse use = testsupport::RunBounded(
        [&] {
            workbook::ZipReader zip;
            if (!zip.Open(bytes)) return 1;
            zip.limit = std::size_t{256} << 20;
            std::string data;
            workbook::Status read = zip.Read("xl/workbook.xml", data);
            return !read && read.message().find(u"damaged") != std::u16string::npos ? 0 : 2;
        },
        30);
    ASSERT_TRUE(use.finished) << "ended by signal " << use.signal;
    EXPECT_EQ(use.code, 0);
    EXPECT_LT(use.peakMiB, 32);
}

// Cells written from the last column to the first, as some programs write them, cost no more
// than cells in order: a row's cells are gathered and sorted once. 16 rows of 16,384 cells right
// to left took minutes when each cell was put in its place as it came.
TEST(XlsxReader, CellsOutOfOrderAreReadInLinearTime) {
    std::string rows;
    for (int r = 16; r >= 1; --r)
        rows += RightToLeftRow(r);
    std::vector<std::uint8_t> bytes = HandMade(rows);
    testsupport::ChildUse use = ReadBounded(bytes, u"", 30, [](const workbook::Workbook& book) {
        const workbook::Worksheet& s = book.Sheets().at(0);
        if (s.Rows().size() != 16) return false;
        for (const auto& [row, cells] : s.Rows()) {
            if (cells.size() != std::size_t(workbook::xlsx::kMaxColumns)) return false;
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (cells[i].first != int(i) + 1 || workbook::NumberOf(&cells[i].second) != double(i + 1))
                    return false;
        }
        return true;
    });
    ASSERT_TRUE(use.finished) << "ended by signal " << use.signal << " (out of CPU time: "
                              << (use.signal == SIGXCPU) << ")";
    EXPECT_EQ(use.code, 0);
    EXPECT_LT(use.cpuSeconds, 30);
}

// A cell given twice in a row keeps its last value; a row given twice keeps both rows' cells.
TEST(XlsxReader, RepeatedCellsAndRowsKeepTheLastValue) {
    workbook::Workbook book;
    ASSERT_TRUE(workbook::DecodeXlsx(
        HandMade(R"(<row r="1"><c r="B1"><v>1</v></c><c r="A1"><v>2</v></c><c r="B1"><v>3</v></c></row>)"
                 R"(<row r="1"><c r="C1"><v>4</v></c><c r="A1"><v>5</v></c></row>)"),
        book));
    const workbook::Worksheet& s = book.Sheets().at(0);
    EXPECT_EQ(workbook::NumberOf(s.Cell(1, 1)), 5.0);
    EXPECT_EQ(workbook::NumberOf(s.Cell(1, 2)), 3.0);
    EXPECT_EQ(workbook::NumberOf(s.Cell(1, 3)), 4.0);
}

// The reading reports how far it has come, and stops when told to.
TEST(XlsxReader, ProgressIsReportedAndCancelStopsTheReading) {
    std::string rows;
    for (int r = 1; r <= 2000; ++r)
        rows += "<row><c><v>" + std::to_string(r) + "</v></c><c t=\"s\"><v>0</v></c></row>";
    std::vector<std::uint8_t> bytes = HandMade(rows);
    std::uint64_t lastDone = 0, lastTotal = 0;
    int calls = 0;
    workbook::Workbook book;
    ASSERT_TRUE(workbook::DecodeXlsx(bytes, book, [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
        ++calls;
        return true;
    }));
    EXPECT_GT(calls, 0);
    EXPECT_EQ(lastDone, lastTotal) << "all of it read at the end";
    workbook::Status stopped =
        workbook::DecodeXlsx(bytes, book, [](std::uint64_t, std::uint64_t) { return false; });
    EXPECT_EQ(stopped.message(), workbook::kReadCancelled);
    EXPECT_TRUE(book.Sheets().empty());
}
