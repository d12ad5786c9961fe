// The reader of delimited tables, case by case: the heading, the type and field-name rows and
// the records, with the quirks files written by earlier versions rely on.
#include <gtest/gtest.h>

#include "app/io/QZComma.h"
#include "app/io/QZTab.h"
#include "app/tests/io/IoTestSupport.h"
#include "base/text.h"

namespace {

using namespace iotest;

// One table as raw bytes and what reading it should give. The bytes are written to disk unchanged,
// so each case fixes its own encoding, line ends and quotes.
struct ReaderCase {
    const char* what;
    bool comma;
    std::string bytes;
    // Column types as numbers: 0 for NAME, 1 for LABEL, 2 for NUMBER. Words that are none of these
    // add no entry, and columns left without one are filled up with 2, so NAME, XLABEL over two
    // names gives {0, 2}.
    std::vector<int> types;
    std::vector<std::u16string> names;
    std::vector<std::u16string> record; // the first record's fields
};

std::vector<ReaderCase> Cases() {
    // Longer than the 255 characters a field keeps; the line below is longer than 32,767, to show
    // that such a line is not split into two records.
    const std::string longName(300, 'n');
    const std::string longLine(40000, 'z');
    // The UTF-8 mark stands in a literal of its own because a hex escape runs on over following
    // hex digits, and the A of ALTERNATIVES is one. The UTF-16 cases join std::string pieces since
    // their text is full of zero bytes. In the last case the row "NAME, Goal" is used up as types
    // and the record becomes the names, which leaves no record to read; its " 0.50" keeps the
    // leading blank, whereas trailing blanks go.
    return {
        {"tab table", false, "ALTERNATIVE LEVELS\r\nNAME\tLABEL\tNUMBER\r\nNAME\tRisk\tCost\r\nA\tHigh\t250\r\n",
         {0, 1, 2}, {u"NAME", u"Risk", u"Cost"}, {u"A", u"High", u"250"}},
        {"comma table, quotes dropped", true,
         "\"ALTERNATIVE LEVELS\"\r\n\"NAME\",\"LABEL\"\r\n\"NAME\",\"Risk\"\r\n\"A\",\"High\"\r\n",
         {0, 1}, {u"NAME", u"Risk"}, {u"A", u"High"}},
        {"lines before the title skipped, title in any case", false,
         "junk\r\n\r\nalternative utilities\r\nNAME\tNUMBER\r\nNAME\tM\r\nA\t1\r\n", {0, 2},
         {u"NAME", u"M"}, {u"A", u"1"}},
        {"lower-case and unknown type words add none; NUMBER fills up", false,
         "ALTERNATIVES\r\nNAME\tlabel\tLABEL\r\nNAME\tX\tY\r\nA\t1\tq\r\n", {0, 1, 2},
         {u"NAME", u"X", u"Y"}, {u"A", u"1", u"q"}},
        // Comma-delimited fields are read as spreadsheets write them: unquoted ones whole, quoted
        // ones without their quotes, a doubled quote inside standing for one.
        {"comma header fields unquoted are taken whole", true,
         "\"ALTERNATIVES\"\r\n\"NAME\",XLABEL\r\nNAME,\"Risk\"\r\nA,B\r\n", {0, 2},
         {u"NAME", u"Risk"}, {u"A", u"B"}},
        {"comma: a comma inside quotes stays in the field", true,
         "\"ALTERNATIVES\"\r\n\"NAME\",\"LABEL\"\r\n\"NAME\",\"R, S\"\r\n\"A, Inc\",\"x\"\r\n",
         {0, 1}, {u"NAME", u"R, S"}, {u"A, Inc", u"x"}},
        {"comma: doubled quotes, quotes inside an unquoted field, empty fields", true,
         "\"ALTERNATIVES\"\r\nNAME,LABEL,NUMBER\r\nNAME,Label,N\r\n\"Say \"\"hi\"\"\",5'6\",\r\n",
         {0, 1, 2}, {u"NAME", u"Label", u"N"}, {u"Say \"hi\"", u"5'6\"", u""}},
        {"comma: a quoted line break goes on to the next line", true,
         "\"ALTERNATIVES\"\r\nNAME,LABEL\r\nNAME,\"Two\r\nlines\"\r\n\"A\r\nB\",\"x\ny\"\r\n", {0, 1},
         {u"NAME", u"Two\r\nlines"}, {u"A\r\nB", u"x\ny"}},
        {"comma: a title a spreadsheet saved unquoted", true,
         "ALTERNATIVE LEVELS,,\r\nNAME,LABEL\r\nNAME,Risk\r\nA,High\r\n", {0, 1},
         {u"NAME", u"Risk"}, {u"A", u"High"}},
        // Encodings: UTF-8 with or without its mark, UTF-16 with its mark, and Windows-1252 for
        // bytes that are not UTF-8.
        {"UTF-8 without a mark", true,
         "\"ALTERNATIVES\"\r\nNAME,LABEL\r\nNAME,Ri\xC3\xA9sk\r\n\"Caf\xC3\xA9 M\xC3\xBCller\",\xE2\x82\xAC\r\n",
         {0, 1}, {u"NAME", u"Ri\u00e9sk"}, {u"Caf\u00e9 M\u00fcller", u"\u20ac"}},
        {"UTF-8 with its mark", false,
         "\xEF\xBB\xBF" "ALTERNATIVES\r\nNAME\tLABEL\r\nNAME\tM\r\n\xF0\x9F\x98\x80 \xC3\xA9\tx\r\n", {0, 1},
         {u"NAME", u"M"}, {u"\U0001F600 \u00e9", u"x"}},
        {"Windows-1252 when not UTF-8", false,
         "ALTERNATIVES\r\nNAME\tLABEL\r\nNAME\tM\r\nCaf\xE9 \x80\tx\r\n", {0, 1},
         {u"NAME", u"M"}, {u"Caf\u00e9 \u20ac", u"x"}},
        {"UTF-16 little-endian with its mark", false,
         std::string("\xFF\xFE", 2) + Utf16(u"ALTERNATIVES\r\nNAME\tLABEL\r\nNAME\tM\r\nCaf\u00e9\tx\u20ac\r\n", true),
         {0, 1}, {u"NAME", u"M"}, {u"Caf\u00e9", u"x\u20ac"}},
        {"UTF-16 big-endian with its mark", true,
         std::string("\xFE\xFF", 2) + Utf16(u"\"ALTERNATIVES\"\r\nNAME,LABEL\r\nNAME,M\r\n\"A, \u00e9\",x\r\n", false),
         {0, 1}, {u"NAME", u"M"}, {u"A, \u00e9", u"x"}},
        // Line ends of every kind, mixed: CR LF, LF, and a CR alone.
        {"mixed line ends", false, "ALTERNATIVES\rNAME\tLABEL\nNAME\tM\r\nA\tx\r", {0, 1},
         {u"NAME", u"M"}, {u"A", u"x"}},
        {"tab: a comma stays in a field name and in a record field", false,
         "ALTERNATIVES\r\nNAME\tLABEL\r\nNAME\tCost, total\r\nA, Inc\tx,y\r\n", {0, 1},
         {u"NAME", u"Cost, total"}, {u"A, Inc", u"x,y"}},
        {"fields keep 255 characters; trailing blanks leave names", false,
         "ALTERNATIVES\r\nNAME\tLABEL\r\nNAME\tM  \r\n" + longName + "\tx\r\n", {0, 1},
         {u"NAME", u"M"}, {std::u16string(255, u'n'), u"x"}},
        {"a line over 32,767 characters is one record", false,
         "ALTERNATIVES\r\nNAME\tLABEL\r\nNAME\tM\r\nA\t" + longLine + "\r\n", {0, 1}, {u"NAME", u"M"},
         {u"A", std::u16string(255, u'z')}},
        {"no type row: the names are taken as types", false,
         "Alternative utilities\r\nNAME\tGoal\r\nA\t 0.50\r\n", {0, 2}, {u"A", u" 0.50"}, {}},
    };
}

class ReaderTest : public IoTest {};

// The calls have to come in this order, each reading on from where the one before stopped: open,
// heading, types and names, then records. The first two are assertions because the later steps
// mean nothing without them.
TEST_F(ReaderTest, ReadsEachCaseAsWritten) {
    for (const ReaderCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        WriteBytes(scratch / "t.txt", c.bytes);
        std::unique_ptr<QZExport> kind;
        if (c.comma)
            kind = std::make_unique<QZComma>(&ana);
        else
            kind = std::make_unique<QZTab>(&ana);
        kind->path = scratch.file("t.txt");
        ASSERT_TRUE(kind->OpenForRead());
        ASSERT_TRUE(kind->ReadHeader());
        EXPECT_EQ(kind->ReadFieldNames(), int(c.names.size()));
        EXPECT_EQ(kind->fieldTypes, c.types);
        EXPECT_EQ(kind->fieldNames, c.names);
        io::ImportRow row;
        // An empty record means that the file has none to compare, as in the case without a type
        // row.
        if (c.record.empty()) continue;
        // ReadRow gives 1 for a record and 0 at the end of the file.
        ASSERT_EQ(kind->ReadRow(row), 1);
        std::vector<std::u16string> fields;
        for (int i = 0; i < row.Count(); ++i)
            fields.emplace_back(row.Text(i));
        EXPECT_EQ(fields, c.record);
        // Each file has a single record, so a further one here would mean that a quoted line break
        // or an overlong line had been split.
        EXPECT_EQ(kind->ReadRow(row), 0);
    }
}

TEST_F(ReaderTest, AFileWithoutTitleIsUnreadable) {
    for (bool comma : {false, true}) {
        // The comma file does contain ALTERNATIVES, but as the second field of a line; the title
        // counts only where a line begins with it.
        WriteBytes(scratch / "t.txt", comma ? "NAME,X\r\n\"1\",ALTERNATIVES\r\n" : "NAME\tX\r\n1\t2\r\n");
        QZComma commaKind(&ana);
        QZTab tabKind(&ana);
        // The cast gives both branches the type QZExport&, so the reference binds to one of the
        // two objects without a copy.
        QZExport& kind = comma ? static_cast<QZExport&>(commaKind) : tabKind;
        kind.path = scratch.file("t.txt");
        ASSERT_TRUE(kind.OpenForRead());
        user.ExpectMessageBox(u"Unreadable File -- Must start with \"ALTERNATIVES\"", IDOK);
        EXPECT_FALSE(kind.ReadHeader());
        // A heading that is not found also closes the file, so the caller has nothing left to
        // release.
        EXPECT_EQ(kind.stream.file, nullptr);
    }
}

TEST_F(ReaderTest, AMissingFileCannotBeOpened) {
    QZTab tab(&ana);
    tab.path = scratch.file("none.tab");
    // Opening reports the missing file itself and returns false; the path is not checked when it
    // is set.
    user.ExpectMessageBox(u"Could not open file: the file does not exist", IDOK);
    EXPECT_FALSE(tab.OpenForRead());
}

// A number field holds a number, or nothing (0); text is no number, whatever number it starts
// with, and neither is a value beyond a double's range.
TEST_F(ReaderTest, NumberFieldsMustBeWhollyFiniteNumbers) {
    // Compared only for texts that are accepted; what a refused text leaves in it is not laid down
    // here.
    double v = 0;
    struct Case {
        const char16_t* text;
        bool sound;
        double value;
    };
    // Blanks around a number are allowed, but not inside it: " 0.62 " is read and "1 000" is
    // refused. The two ends of the range differ: 1e400 is too large and refused, while 1e-400 is
    // too small and becomes 0. The forms nan, inf and 0x10, which the C library's strtod would
    // take, are refused.
    for (Case c : {Case{u"12.5", true, 12.5}, Case{u"", true, 0}, Case{u"   ", true, 0},
                   Case{u"abc", false, 0}, Case{u"n/a", false, 0}, Case{u"#DIV/0!", false, 0},
                   Case{u"3kg", false, 0}, Case{u"1,5", false, 0}, Case{u"1 000", false, 0},
                   Case{u"nan", false, 0}, Case{u"inf", false, 0},
                   Case{u"-INF", false, 0}, Case{u"1e400", false, 0},
                   // Plain decimals and long ones read by the C library agree to the last bit.
                   Case{u"-0.1", true, -0.1}, Case{u"123.45678901234567", true, 123.45678901234567},
                   Case{u"1.5e-07", true, 1.5e-07}, Case{u"2E+3", true, 2000},
                   Case{u"4.9e-324", true, 4.9e-324}, Case{u"1e-400", true, 0},
                   Case{u"+7", true, 7}, Case{u" 8", true, 8}, Case{u" 0.62 ", true, 0.62},
                   Case{u".5", true, 0.5}, Case{u"5.", true, 5}, Case{u"0x10", false, 0},
                   Case{u"1-2", false, 0}, Case{u"5e", false, 0}, Case{u"-", false, 0},
                   Case{u"1234567890123456789012345678901234567890123456789012345678901234567890",
                        true, 1.2345678901234568e69}}) {
        SCOPED_TRACE(base::toUtf8(c.text));
        EXPECT_EQ(io::FieldNumber(c.text, v), c.sound);
        if (c.sound) {
            // Compared exactly and without tolerance, so a result one bit away from the compiler's
            // own reading of the literal fails.
            EXPECT_EQ(v, c.value);
        }
    }
}

} // namespace
