// The delimited tables as written and read back: byte layouts of both kinds, number texts,
// Windows-1252 both ways, and writes that fail leaving the old file.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/io/QZComma.h"
#include "app/io/QZTab.h"
#include "app/tests/io/IoTestSupport.h"

namespace {

using namespace iotest;

// Checks the tab and comma tables at the level of bytes, since other programs read them. Tests
// fill ana, export through QZTab or QZComma into the scratch folder and compare the raw bytes; one
// reads the table into a second analysis, another hands it to iconv and Python. The failure tests
// queue the expected message before exporting, then check the result and, for a broken write, what
// is left on disk.
class ExportTest : public IoTest {
protected:
    // Kind is QZTab or QZComma; both are built on an analysis and take a path. The exporter lives
    // only for this call, so results are checked in the file or in ana.
    template <class Kind>
    bool ExportLevels(const char* name) {
        Kind kind(&ana);
        kind.path = scratch.file(name);
        return kind.ExportLevels();
    }
};

TEST_F(ExportTest, LevelsTablesAreWrittenByteForByteInBothKinds) {
    BuildRiskCost(ana);
    ASSERT_TRUE(ExportLevels<QZTab>("l.tab"));
    // The tab kind writes text bare, while the comma kind below puts it in quotes and leaves
    // numbers without them. Both end each line with CR LF, and the category Parts gets a NUMBER
    // column like a measure.
    EXPECT_EQ(ReadBytes(scratch / "l.tab"), "ALTERNATIVE LEVELS\r\n"
                                            "NAME\tLABEL\tNUMBER\tNUMBER\r\n"
                                            "NAME\tRisk\tCost\tParts\r\n"
                                            "A\tHigh\t250\t4\r\n"
                                            "B\tLow\t310\t2\r\n");
    ASSERT_TRUE(ExportLevels<QZComma>("l.del"));
    EXPECT_EQ(ReadBytes(scratch / "l.del"), "\"ALTERNATIVE LEVELS\"\r\n"
                                            "\"NAME\",\"LABEL\",\"NUMBER\",\"NUMBER\"\r\n"
                                            "\"NAME\",\"Risk\",\"Cost\",\"Parts\"\r\n"
                                            "\"A\",\"High\",250,4\r\n"
                                            "\"B\",\"Low\",310,2\r\n");
}

TEST_F(ExportTest, NumbersAreWrittenInShortFormAndTinyOnesAsZero) {
    ana.initqz(false);
    measure* m = AddMeasure(ana, u"M", 0, 1e7);
    // Six significant digits are kept, so 1234567 becomes 1.23457e+06, while 1e-12 is written as
    // plain 0. The repeated name x shows that rows follow the alternatives and are not merged by
    // name.
    for (double v : {1e-12, 0.000123, 1234567.0, -2.5})
        AddAlternative(ana, u"x")->setlev(m, v);
    ASSERT_TRUE(ExportLevels<QZTab>("n.tab"));
    EXPECT_EQ(ReadBytes(scratch / "n.tab"),
              "ALTERNATIVE LEVELS\r\nNAME\tNUMBER\r\nNAME\tM\r\n"
              "x\t0\r\nx\t0.000123\r\nx\t1.23457e+06\r\nx\t-2.5\r\n");
}

TEST_F(ExportTest, WithoutAlternativesLevelsHaveThreeLinesAndUtilitiesTwo) {
    BuildRiskCost(ana);
    while (ana.numalts() > 0)
        ana.delalt(ana.a(0), false);
    ASSERT_TRUE(ExportLevels<QZComma>("l.del"));
    QZTab tab(&ana);
    tab.path = scratch.file("u.tab");
    ASSERT_TRUE(tab.ExportUtilities());
    // Counts line ends, so a last line without its newline would be missed.
    auto lines = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    EXPECT_EQ(lines(ReadBytes(scratch / "l.del")), 3);
    EXPECT_EQ(lines(ReadBytes(scratch / "u.tab")), 2);
}

// Euro sign and ellipsis are single bytes of Windows-1252 and come back as they were.
TEST_F(ExportTest, WindowsCodePageCharactersRoundTrip) {
    ana.initqz(false);
    measure* m = AddLabelMeasure(ana, u"Pr\u00e9f", {u"\u20ac5\u2026", u"b"});
    SetLabel(AddAlternative(ana, u"Caf\u00e9 \u20ac"), m, u"\u20ac5\u2026");
    ASSERT_TRUE(ExportLevels<QZTab>("e.tab"));
    // The literal is split after \x80 because a hex escape takes in every hex digit that follows,
    // and the 5 would become part of it.
    EXPECT_NE(ReadBytes(scratch / "e.tab").find("Caf\xe9 \x80\t\x80" "5\x85\r\n"),
              std::string::npos);

    analysis back;
    back.initqz(true);
    QZTab tab(&back);
    tab.path = scratch.file("e.tab");
    ASSERT_TRUE(tab.ImportNewAnalysis());
    EXPECT_EQ(std::u16string(back.m(0)->name()), u"Pr\u00e9f");
    EXPECT_EQ(std::u16string(back.a(0)->name()), u"Caf\u00e9 \u20ac");
    EXPECT_EQ(LabelOf(back.a(0), back.m(0)), u"\u20ac5\u2026");
}

// Other programs read the files as written: iconv decodes them as Windows-1252 and Python's
// csv module splits the comma kind into the same fields.
TEST_F(ExportTest, OtherToolsReadTheFilesAlike) {
    if (std::system("command -v iconv >/dev/null && command -v python3 >/dev/null") != 0)
        GTEST_SKIP() << "iconv or python3 is missing";
    BuildRiskCost(ana);
    // Latin-1 has neither the euro sign nor the ellipsis, so the comparison holds only if the
    // bytes are decoded as Windows-1252.
    SetLabel(ana.a(0), ana.m(0), u"\u20ac\u2026");
    ASSERT_TRUE(ExportLevels<QZComma>("l.del"));
    const std::string file = (scratch / "l.del").string();
    const std::string utf8 = (scratch / "u.txt").string();
    ASSERT_EQ(std::system(("iconv -f CP1252 -t UTF-8 " + file + " > " + utf8).c_str()), 0);
    EXPECT_NE(ReadBytes(utf8).find("\"A\",\"\u20ac\u2026\",250,4\r\n"), std::string::npos);
    const std::string rows = (scratch / "rows.txt").string();
    // newline='' hands the CR LF ends to the csv module untouched. The fields are joined with a
    // bar, so a wrong split would show.
    ASSERT_EQ(std::system(("python3 -c \"import csv,sys; "
                           "w=open(sys.argv[2],'w',encoding='utf-8'); "
                           "[w.write('|'.join(r)+'\\n') for r in "
                           "csv.reader(open(sys.argv[1],encoding='cp1252',newline=''))]\" " +
                           file + " " + rows)
                              .c_str()),
              0);
    EXPECT_EQ(ReadBytes(rows), "ALTERNATIVE LEVELS\nNAME|LABEL|NUMBER|NUMBER\nNAME|Risk|Cost|Parts\n"
                               "A|\u20ac\u2026|250|4\nB|Low|310|2\n");
}

// The target is replaced only by a complete file: a write the disk refuses (here a file size
// limit) reports, and the old file stays as it was.
TEST_F(ExportTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    BuildRiskCost(ana);
    // Each name has 38 characters, so 2000 rows need at least 76000 bytes, far beyond the limit of
    // 4096 set below.
    for (int i = 0; i < 2000; ++i)
        AddAlternative(ana, u"An alternative with a long enough name");
    WriteBytes(scratch / "l.tab", "old contents");
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error the exporter can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; the hard one stays, so the old value can be put back.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    user.ExpectMessageBox(u"Could not write " + scratch.file("l.tab") +
                              u"\nThe file was left as it was.",
                          IDOK);
    bool written = ExportLevels<QZTab>("l.tab");
    // The limit holds for the whole process, so it is lifted before any check runs and before
    // other tests write files.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(scratch / "l.tab"), "old contents");
    // A single entry in the folder means that no partly written file was left beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ExportTest, AnUnwritableFolderIsReported) {
    BuildRiskCost(ana);
    user.ExpectMessageBox(u"Could not open file for writing", IDOK);
    QZTab tab(&ana);
    // The folder "missing" is never created, so the export fails on opening and gives another
    // message than a write that breaks off.
    tab.path = scratch.file("missing/l.tab");
    EXPECT_FALSE(tab.ExportLevels());
}

// The levels export remembers each column's displayed name (tab) or full name (comma) as the
// field it was exchanged under.
TEST_F(ExportTest, ExportedColumnsRememberTheirFieldNames) {
    BuildRiskCost(ana);
    // Gives Risk an earlier field name, so the check shows that exporting replaces it and does not
    // only fill an empty one.
    ana.m(0)->setlastupd(u"old");
    ASSERT_TRUE(ExportLevels<QZTab>("l.tab"));
    EXPECT_EQ(std::u16string(ana.m(0)->lastupd), u"Risk");
    EXPECT_EQ(std::u16string(ana.m(1)->categories.c(0)->lastupd), u"Parts");
}

} // namespace
