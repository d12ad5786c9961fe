#include "platform/workbook/CsvWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "base/tests/Scratch.h"
#include "base/text.h"

namespace {

using Rows = std::vector<std::vector<std::u16string>>;

workbook::TextTable TableOf(const Rows& rows) {
    return {static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()),
            [&rows](int r, int c) { return std::u16string_view(rows[r][c]); }};
}

// The bytes a text gives in UTF-16 little-endian, built unit by unit.
std::vector<std::uint8_t> Utf16Le(std::u16string_view text) {
    std::vector<std::uint8_t> out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
    return out;
}

class CsvFiles : public ::testing::Test {
protected:
    const testsupport::TempFolder scratch{"csv-test"};
    const std::filesystem::path dir = scratch.path();
};

} // namespace

// A 2 x 2 table with its headings: the byte-order mark, then three lines of three fields,
// each field followed by a comma, lines ended by CR LF; the empty corner adds only its comma.
TEST(CsvWriter, TwoByTwoWithHeadingsGolden) {
    Rows rows = {{u"", u"Cost", u"Time"}, {u"Site A", u"10", u"2.5"}, {u"Site B", u"9", u""}};
    std::vector<std::uint8_t> expected = {
        0xFF, 0xFE, ',',  0, 'C', 0, 'o', 0, 's', 0, 't', 0, ',', 0, 'T', 0, 'i', 0, 'm', 0, 'e', 0, ',',
        0,    '\r', 0, '\n', 0,                                                       //
        'S',  0, 'i', 0, 't', 0, 'e', 0, ' ', 0, 'A', 0, ',', 0, '1', 0, '0', 0, ',', 0, '2',
        0,    '.', 0, '5', 0, ',', 0, '\r', 0, '\n', 0,                               //
        'S',  0, 'i', 0, 't', 0, 'e', 0, ' ', 0, 'B', 0, ',', 0, '9', 0, ',', 0, ',', 0,
        '\r', 0, '\n', 0};
    EXPECT_EQ(workbook::EncodeCsv(TableOf(rows)), expected);
}

// Fields that would shift the columns are quoted with their quotes doubled; others are not.
TEST(CsvWriter, QuotesFieldsThatWouldShiftColumns) {
    struct Case {
        std::u16string field;
        std::u16string written;
    };
    const Case cases[] = {
        {u"plain", u"plain,"},
        {u"1,000", u"\"1,000\","},
        {u"say \"hi\"", u"\"say \"\"hi\"\"\","},
        {u"two\nlines", u"\"two\nlines\","},
        {u"cr\rhere", u"\"cr\rhere\","},
        {u"", u","},
        {u"\u00e9t\u00e9 \U0001F600", u"\u00e9t\u00e9 \U0001F600,"},
    };
    for (const Case& c : cases) {
        Rows rows = {{c.field}};
        EXPECT_EQ(workbook::EncodeCsv(TableOf(rows)), Utf16Le(u"\uFEFF" + c.written + u"\r\n"))
            << base::toUtf8(c.written);
    }
}

TEST_F(CsvFiles, WritesTheFileAndReplacesAnOldOne) {
    auto path = dir / "report.csv";
    std::ofstream(path) << "old contents";
    Rows rows = {{u"a", u"b"}};
    ASSERT_TRUE(workbook::WriteCsv(TableOf(rows), path));
    EXPECT_EQ(testsupport::FileBytes(path), Utf16Le(u"\uFEFFa,b,\r\n"));
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// A write that fails part way (the file-size limit stands in for a full disk) reports the
// cause and leaves the old file whole, with no partial file beside it.
TEST_F(CsvFiles, AFailedWriteKeepsTheOldFile) {
    auto path = dir / "report.csv";
    std::ofstream(path) << "old contents";
    Rows rows(2000, std::vector<std::u16string>(10, u"some longer text"));
    workbook::Status status;
    {
        testsupport::FileSizeLimit limit(4096);
        status = workbook::WriteCsv(TableOf(rows), path);
    }
    ASSERT_FALSE(status);
    EXPECT_NE(status.message().find(u"report.csv"), std::u16string::npos);
    std::vector<std::uint8_t> old = {'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'};
    EXPECT_EQ(testsupport::FileBytes(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(CsvFiles, AFolderThatIsMissingIsReported) {
    Rows rows = {{u"a"}};
    workbook::Status status = workbook::WriteCsv(TableOf(rows), dir / "missing" / "x.csv");
    ASSERT_FALSE(status);
    EXPECT_NE(status.message().find(u"x.csv"), std::u16string::npos);
}
