/*
 * These tests drive the workbook code from the cell model to bytes on disk. Most build a Workbook,
 * write it with WriteXlsx into a scratch folder and compare what a separate Python reader prints
 * with a literal listing, so a mistake shared by the writer and its own decoder would still show.
 * The large-sheet test goes through DecodeXlsx instead and compares values exactly. The rest check
 * number parsing, sheet names, cell references, repeatable bytes, and that refused or failed
 * writes leave the folder as it was.
 */
#include "platform/workbook/XlsxWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/tests/Scratch.h"
#include "base/text.h"
#include "platform/workbook/XlsxReader.h"

namespace {

// What openpyxl reads from the file, through the script beside this test.
std::string ReadBack(const std::filesystem::path& file) {
    // The single quotes keep a path with spaces as one argument. With 2>&1 a Python traceback
    // lands in the returned text, so a failing script shows up in the failed comparison.
    std::string command = std::string(SYSTEM_PYTHON3 " '") + READ_WORKBOOK_SCRIPT + "' '" +
                          file.string() + "' 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

class XlsxFiles : public ::testing::Test {
protected:
    // Must stay declared before dir: members are initialised in declaration order, and dir takes
    // its value from scratch.
    const testsupport::TempFolder scratch{"xlsx-test"};
    const std::filesystem::path dir = scratch.path();
};

} // namespace

TEST(Workbook, DecimalTextsBecomeNumbers) {
    struct Case {
        std::u16string text;
        bool number;
        double value;
    };
    // A sign, a bare leading or trailing point and an exponent are accepted. Spaces, grouping
    // commas, hex, words and an exponent without digits are refused, and so is 1e999, which is too
    // large for a double.
    const Case cases[] = {
        {u"12", true, 12},      {u"-0.5", true, -0.5},   {u"+3", true, 3},
        {u"1e3", true, 1000},   {u".25", true, 0.25},    {u"7.", true, 7},
        {u"1,000", false, 0},   {u" 5", false, 0},       {u"5 ", false, 0},
        {u"0x1A", false, 0},    {u"inf", false, 0},      {u"nan", false, 0},
        {u"1e", false, 0},      {u"", false, 0},         {u"-", false, 0},
        {u"12 (G)", false, 0},  {u"1e999", false, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(workbook::ParseDecimal(c.text, v), c.number) << base::toUtf8(c.text);
        // The value is compared for accepted texts only; the test leaves open what a refused text
        // does to v.
        if (c.number) {
            EXPECT_DOUBLE_EQ(v, c.value) << base::toUtf8(c.text);
        }
    }
}

TEST(Workbook, SheetNamesAreMadeValidAndUnique) {
    workbook::Workbook book;
    EXPECT_EQ(book.AddSheet(u"Costs").Name(), u"Costs");
    // Names that differ only in case count as duplicates, so the second one gets a number.
    EXPECT_EQ(book.AddSheet(u"costs").Name(), u"costs (2)");
    // Each of / : [ ] ? * turns into one underscore, which is why the name ends in three: for ], ?
    // and *.
    EXPECT_EQ(book.AddSheet(u"a/b:c[1]?*").Name(), u"a_b_c_1___");
    // An empty name is replaced by one made from the sheet's position, here the fourth.
    EXPECT_EQ(book.AddSheet(u"").Name(), u"Sheet4");
    // The expected name is the first 31 characters, the longest sheet name Excel takes.
    EXPECT_EQ(book.AddSheet(u"A name that is much longer than thirty-one").Name(),
              u"A name that is much longer than");
}

TEST(XlsxWriter, CellReferences) {
    EXPECT_EQ(workbook::CellReference(1, 1), "A1");
    EXPECT_EQ(workbook::CellReference(3, 26), "Z3");
    EXPECT_EQ(workbook::CellReference(3, 27), "AA3");
    // Column letters have no zero digit: 702 = 26*26 + 26 gives ZZ. Likewise 24*676 + 6*26 + 4 =
    // 16384 gives XFD, the last column of the format.
    EXPECT_EQ(workbook::CellReference(10, 702), "ZZ10");
    EXPECT_EQ(workbook::CellReference(1048576, 16384), "XFD1048576");
}

// Texts and numbers, on two sheets, as a reader we did not write sees them.
TEST_F(XlsxFiles, OpenpyxlReadsTextsAndNumbers) {
    workbook::Workbook book;
    workbook::Worksheet& data = book.AddSheet(u"Matrix");
    data.SetText(1, 2, u"Cost");
    data.SetText(1, 3, u"Name & <notes>");
    data.SetText(2, 1, u"Site \u00c5");
    data.SetNumber(2, 2, 10);
    data.SetInferred(2, 3, u"2.5");
    data.SetInferred(3, 2, u"12 (G)");
    // An empty inferred text leaves no cell behind, so C3 is missing from the listing below.
    data.SetInferred(3, 3, u"");
    // Set after B3 but listed before it: cells come out in column order, not in the order they
    // were set.
    data.SetText(3, 1, u"two\nlines");
    data.SetNumber(4, 28, -1.25e-7);
    workbook::Worksheet& other = book.AddSheet(u"Other");
    other.SetText(1, 1, u"Cost"); // shared with the first sheet's text
    other.SetText(2, 1, u"  padded  ");
    auto path = dir / "report.xlsx";
    ASSERT_TRUE(workbook::WriteXlsx(book, path));
    // Each line holds the reference, the type (s or n) and the value. The line break inside A3 is
    // printed as a backslash and n, which keeps one cell to a line.
    EXPECT_EQ(ReadBack(path), "sheet Matrix\n"
                              "B1\ts\tCost\n"
                              "C1\ts\tName & <notes>\n"
                              "A2\ts\tSite \xc3\x85\n"
                              "B2\tn\t10.0\n"
                              "C2\tn\t2.5\n"
                              "A3\ts\ttwo\\nlines\n"
                              "B3\ts\t12 (G)\n"
                              "AB4\tn\t-1.25e-07\n"
                              "sheet Other\n"
                              "A1\ts\tCost\n"
                              "A2\ts\t  padded  \n");
}

// Formulas keep their text and names their cells, as another reader sees them.
TEST_F(XlsxFiles, OpenpyxlReadsFormulasAndNames) {
    workbook::Workbook book;
    workbook::Worksheet& s = book.AddSheet(u"Sheet 1");
    s.SetNumber(4, 2, 0.25);
    // Given without an equals sign, though the reader shows one. Names such as U_Cost are never
    // defined here; the formula is stored as text and needs no lookup.
    s.SetFormula(7, 2, u"(K_Cost*U_Cost)+(K_Safety*U_Safety)");
    // The arguments after the name are the sheet's index from 0, then row and column from 1: 0, 4,
    // 2 becomes 'Sheet 1'!$B$4.
    ASSERT_TRUE(book.DefineName(u"K_Cost", 0, 4, 2));
    ASSERT_TRUE(book.DefineName(u"U_Overall", 0, 7, 2));
    auto path = dir / "calc.xlsx";
    ASSERT_TRUE(workbook::WriteXlsx(book, path));
    EXPECT_EQ(ReadBack(path), "sheet Sheet 1\n"
                              "B4\tn\t0.25\n"
                              "B7\ts\t=(K_Cost*U_Cost)+(K_Safety*U_Safety)\n"
                              "name K_Cost\t'Sheet 1'!$B$4\n"
                              "name U_Overall\t'Sheet 1'!$B$7\n");
}

TEST_F(XlsxFiles, ATableIsWrittenInferringNumbers) {
    std::vector<std::vector<std::u16string>> rows = {{u"x", u"1"}, {u"", u"2e2"}};
    workbook::Workbook book;
    // The table counts from 0 while the last two arguments place its top left cell at A1. The
    // lambda returns views into rows, which outlives the call.
    book.AddSheet(u"T").SetInferred(
        {2, 2, [&](int r, int c) { return std::u16string_view(rows[r][c]); }}, 1, 1);
    auto path = dir / "t.xlsx";
    ASSERT_TRUE(workbook::WriteXlsx(book, path));
    EXPECT_EQ(ReadBack(path), "sheet T\nA1\ts\tx\nB1\tn\t1.0\nB2\tn\t200.0\n");
}

TEST_F(XlsxFiles, AnEmptyWorkbookStillOpens) {
    auto path = dir / "empty.xlsx";
    // The format needs at least one sheet, so a workbook without any is written with an empty
    // Sheet1.
    ASSERT_TRUE(workbook::WriteXlsx(workbook::Workbook(), path));
    EXPECT_EQ(ReadBack(path), "sheet Sheet1\n");
}

TEST_F(XlsxFiles, TooManyColumnsAreRefusedBeforeAnythingIsWritten) {
    workbook::Workbook book;
    // One column past XFD, the last that a sheet can have.
    book.AddSheet(u"Wide").SetText(1, 16385, u"x");
    auto path = dir / "wide.xlsx";
    workbook::Status status = workbook::WriteXlsx(book, path);
    ASSERT_FALSE(status);
    EXPECT_NE(status.message().find(u"Wide"), std::u16string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A write that fails part way leaves the old workbook whole and nothing beside it.
TEST_F(XlsxFiles, AFailedWriteKeepsTheOldFile) {
    auto path = dir / "report.xlsx";
    workbook::Workbook small;
    small.AddSheet(u"Old").SetText(1, 1, u"old");
    ASSERT_TRUE(workbook::WriteXlsx(small, path));
    std::vector<std::uint8_t> old = testsupport::FileBytes(path);
    workbook::Workbook big;
    workbook::Worksheet& sheet = big.AddSheet(u"New");
    for (int r = 1; r <= 300; ++r)
        for (int c = 1; c <= 30; ++c)
            sheet.SetText(r, c, u"text " + base::fromUtf8(std::to_string(r * 31 + c)));
    workbook::Status status;
    {
        // Room for the old file's size plus 100 bytes, so the write starts and then fails on the
        // way. The block ends the limit before the results are checked.
        testsupport::FileSizeLimit limit(old.size() + 100);
        status = workbook::WriteXlsx(big, path);
    }
    ASSERT_FALSE(status);
    EXPECT_NE(status.message().find(u"report.xlsx"), std::u16string::npos);
    EXPECT_EQ(testsupport::FileBytes(path), old);
    // One entry means just report.xlsx; a leftover partial file would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// A sheet whose text is many times the piece the writer deflates at once: the file holds
// exactly what the archive made in memory holds (sizes and checksums written back into the
// headers), no large-archive records, and every cell reads back as it was.
TEST_F(XlsxFiles, ALargeSheetReadsBackCellForCell) {
    workbook::Workbook book;
    workbook::Worksheet& sheet = book.AddSheet(u"Levels");
    for (int r = 1; r <= 700; ++r)
        for (int c = 1; c <= 120; ++c) {
            // Text, formula, boolean and number cells are mixed in each row, so every kind crosses
            // the borders between deflated pieces.
            if (c == 1) sheet.SetText(r, c, u"Site " + base::fromUtf8(std::to_string(r)));
            else if (c == 60) sheet.SetFormula(r, c, u"SUM(B" + base::fromUtf8(std::to_string(r)) + u":C1)");
            else if (c == 61) sheet.Set(r, c, r % 2 == 0);
            else sheet.SetNumber(r, c, (r * 131 + c * 7) % 1000 / 7.0 - 40.0);
        }
    auto path = dir / "large.xlsx";
    ASSERT_TRUE(workbook::WriteXlsx(book, path));
    std::vector<std::uint8_t> bytes = testsupport::FileBytes(path), encoded;
    ASSERT_TRUE(workbook::EncodeXlsx(book, encoded));
    EXPECT_EQ(bytes, encoded);
    const std::uint8_t end[] = {'P', 'K', 5, 6}, locator[] = {'P', 'K', 6, 7};
    // Guards the iterator arithmetic below: the end record takes the last 22 bytes, and a
    // large-archive locator would take the 20 before it.
    ASSERT_GT(bytes.size(), 42u);
    EXPECT_TRUE(std::equal(end, end + 4, bytes.end() - 22));
    EXPECT_FALSE(std::equal(locator, locator + 4, bytes.end() - 42));
    workbook::Workbook back;
    ASSERT_TRUE(workbook::DecodeXlsx(bytes, back));
    ASSERT_EQ(back.Sheets().size(), 1u);
    const workbook::Worksheet& read = back.Sheets()[0];
    ASSERT_EQ(read.Rows().size(), sheet.Rows().size());
    for (const auto& [r, cells] : sheet.Rows())
        for (const auto& [c, value] : cells) {
            const workbook::CellValue* got = read.Cell(r, c);
            // Stops at a missing cell before the pointer is read.
            ASSERT_TRUE(got) << r << "," << c;
            EXPECT_EQ(*got, value) << r << "," << c;
        }
}

// The same workbook gives the same bytes (no time stamps inside).
TEST(XlsxWriter, TheSameWorkbookGivesTheSameBytes) {
    workbook::Workbook book;
    book.AddSheet(u"S").SetNumber(1, 1, 3.5);
    std::vector<std::uint8_t> a, b;
    ASSERT_TRUE(workbook::EncodeXlsx(book, a));
    ASSERT_TRUE(workbook::EncodeXlsx(book, b));
    EXPECT_EQ(a, b);
    // Keeps two empty results from passing as equal.
    EXPECT_GT(a.size(), 100u);
}
