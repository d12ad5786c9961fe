#include "platform/workbook/XlsxReader.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "platform/workbook/XlsxWriter.h"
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
        R"(<si><r><t>ri</t></r><r><rPr/><t>ch</t></r><rPh><t>X</t></rPh></si><si><t>a_x0009_b</t></si></sst>)";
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
