// The spreadsheet view base and its grid: zoom, sorting keys, saving the table as a workbook and
// as comma-separated text (under the view's own preference set), the print refusals, and the
// grid's hint and edit permission.
#include "app/views/MavCUGSpread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/resources/ResourceIds.h"
#include "app/shell/SelectionDialogs.h"
#include "app/tests/views/ViewHarness.h"
#include "app/views/SortDlg.h"
#include "base/tests/Scratch.h"
#include "model/prefs/tradeset.h"

namespace {

// The view's id and the key it is registered and opened under, so the three uses have to agree.
constexpr int kTableTemplate = 993;

// A 2 × 2 table whose first cell names the preference set it was filled under.
class TableView : public MavCUGSpread {
public:
    TableView() {
        viewId = kTableTemplate;
        title = u"Table";
        sortKind = SORT_KIND_ONE_KEY;
    }
    // Cells are addressed column first, and index -1 is the heading: (0, -1) heads the first data
    // column, (-1, 0) names the first row, and (-1, -1) is the corner. The texts are picked for
    // the exports: a comma, embedded quotes, a fraction and a whole number.
    void FillGrid() override {
        ++fills;
        grid.SetNumberCols(2);
        grid.SetNumberRows(2);
        dataCols = 2;
        dataRows = 2;
        grid.SetCellText(-1, -1, u"Item");
        grid.SetCellText(0, -1, u"Set");
        grid.SetCellText(1, -1, u"Value");
        grid.SetCellText(-1, 0, u"First");
        grid.SetCellText(-1, 1, u"Second, with comma");
        // The name is read from whichever set is current at the moment of filling, which lets a
        // test see the set a refill ran under. With no analysis or no current set the cell is
        // empty.
        tradeset* t = analysisShown ? analysisShown->curtrades() : nullptr;
        grid.SetCellText(0, 0, t ? std::u16string(t->name()) : u"");
        grid.SetCellText(1, 0, u"0.25");
        grid.SetCellText(0, 1, u"say \"hi\"");
        grid.SetCellText(1, 1, u"12");
    }
    bool MayEditCell(int, int, int) override { return editable; }
    // Counts the refills, so a test can tell that a command rebuilt the table.
    int fills = 0;
    bool editable = false;
};

// Binary mode keeps the byte order mark and the CR LF pairs exactly as written, which the
// comparison of the saved text depends on.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// UTF-16LE bytes of an ASCII text.
std::string Utf16(std::string_view ascii) {
    std::string out;
    // Each character is followed by a zero high byte, so a comma becomes 2C 00. This holds for
    // ASCII alone.
    for (char c : ascii) {
        out.push_back(c);
        out.push_back('\0');
    }
    return out;
}

// Runs the reading script on the workbook and returns what it prints. Standard error is merged in,
// so a script failure shows up in the failed comparison. If the pipe cannot be opened the result
// is empty.
std::string ReadBack(const std::filesystem::path& file) {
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

class SpreadBase : public viewtest::ViewHarness {
protected:
    // Registers the table's view class under its id before opening it, then gives the window a
    // fixed size. The reference is to the open view, which the test does not own.
    TableView& OpenTable() {
        Start({{kTableTemplate, viewtest::ViewOf<TableView>()}});
        auto& table = Open<TableView>(kTableTemplate);
        Resize(600, 400);
        return table;
    }
    std::u16string PathOf(const char* name) { return base::fromUtf8((dir / name).string()); }

    // Must stay declared before dir, which is initialised from its path.
    const testsupport::TempFolder files{"spread-test"};
    const std::filesystem::path dir = files.path();
};

// The dialog speaks in percent of area while the view keeps a linear factor: 1.2 * 1.2 = 1.44 is
// shown as 144, and a typed 400 gives the square root of 4, a factor of 2.
TEST_F(SpreadBase, ZoomScalesByTheFactorAndTheDialogShowsItsSquare) {
    auto& table = OpenTable();
    const int width = table.grid.GetColWidth(1), cut = table.grid.GetColWidth(0);
    ASSERT_TRUE(Command(ID_ZOOM_IN));
    EXPECT_FLOAT_EQ(table.zoomFactor, 1.2f);
    // A column whose texts fit scales by the factor; one that cut its texts grows to show them.
    EXPECT_EQ(table.grid.GetColWidth(1), static_cast<int>(1.2 * width));
    EXPECT_GE(table.grid.GetColWidth(0), static_cast<int>(1.2 * cut));
    std::u16string shown;
    // The script is set up before the command, because the dialog is answered while the command
    // runs. The text is read before it is overwritten, to catch the value the view offered.
    user.RunDialog(IDD_INPUT, [&](CDialog& d) {
        shown = d.GetDlgItemText(IDC_INPUT_EDIT);
        d.SetDlgItemText(IDC_INPUT_EDIT, u"400");
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(Command(ID_ZOOM));
    EXPECT_EQ(shown, u"144");
    EXPECT_FLOAT_EQ(table.zoomFactor, 2.0f);
    // Out-of-range and non-numeric percentages leave the factor.
    for (const char16_t* typed : {u"0", u"1000", u"abc", u"-5"}) {
        user.RunDialog(IDD_INPUT, [typed](CDialog& d) {
            d.SetDlgItemText(IDC_INPUT_EDIT, typed);
            d.ClickButton(IDOK);
        });
        ASSERT_TRUE(Command(ID_ZOOM));
        EXPECT_FLOAT_EQ(table.zoomFactor, 2.0f) << base::toUtf8(typed);
    }
    // One more step would make 3.2 * 1.2 = 3.84. The command is still handled, but the factor
    // stays put.
    table.zoomFactor = 3.2f;
    ASSERT_TRUE(Command(ID_ZOOM_IN));
    EXPECT_FLOAT_EQ(table.zoomFactor, 3.2f);
}

// Zoom Out after Zoom In gives the table back as it was, font and every size, however far it
// went; a size the user changed between them is scaled from as it is.
TEST_F(SpreadBase, ZoomingBackGivesTheTableBackAsItWas) {
    auto& table = OpenTable();
    // Gathers the grid's sizes and the default font's height in one list, so a single comparison
    // covers the whole look.
    auto look = [&table] {
        std::vector<int> out = viewtest::SizesOf(table.grid);
        out.push_back(table.grid.CellFont(table.grid.GetGridDefault()).Log().lfHeight);
        return out;
    };
    const std::vector<int> opened = look();
    struct Case {
        int in, out;
    } cases[] = {{1, 1}, {3, 3}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.in; ++i)
            ASSERT_TRUE(Command(ID_ZOOM_IN));
        for (int i = 0; i < c.out; ++i)
            ASSERT_TRUE(Command(ID_ZOOM_OUT));
        // Compared exactly, not approximately: repeated steps of 1.2 must leave no rounding
        // residue in the factor or in the whole-number sizes.
        EXPECT_EQ(table.zoomFactor, 1.0f) << c.in << " in, " << c.out << " out";
        EXPECT_EQ(look(), opened) << c.in << " in, " << c.out << " out";
    }
    // Out first, then in.
    ASSERT_TRUE(Command(ID_ZOOM_OUT));
    ASSERT_TRUE(Command(ID_ZOOM_IN));
    EXPECT_EQ(look(), opened) << "out, then in";

    ASSERT_TRUE(Command(ID_ZOOM_IN));
    // Set while zoomed in, so the width from before the zoom no longer applies. Zooming out must
    // scale the new one, 300 / 1.2 = 250, give or take one for rounding.
    table.grid.SetColWidth(1, 300);
    ASSERT_TRUE(Command(ID_ZOOM_OUT));
    EXPECT_NEAR(table.grid.GetColWidth(1), 300 / 1.2, 1);
}

// The dialog is answered with one key and one direction, yet the second pair must follow: sorting
// by id, descending, also sets the rows' own id key and descending direction.
TEST_F(SpreadBase, OneKeySortGivesTheAlternativesTheMeasuresKeyPlusNine) {
    auto& table = OpenTable();
    user.RunDialog(IDD_SORT, [](CDialog& d) {
        d.CheckRadioButton(IDC_SORT_NAME, IDC_SORT_NOMINAL, IDC_SORT_ID);
        d.CheckRadioButton(IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, IDC_SORT_DESCENDING);
        d.ClickButton(IDOK);
    });
    // Taken before the command, since opening the table may already have filled it.
    const int fills = table.fills;
    ASSERT_TRUE(Command(ID_SORT));
    EXPECT_EQ(table.sortKey1, IDC_SORT_ID);
    EXPECT_EQ(table.sortDir1, IDC_SORT_DESCENDING);
    EXPECT_EQ(table.sortKey2, IDC_SORT_ROWS_ID);
    EXPECT_EQ(table.sortDir2, IDC_SORT_ROWS_DESCENDING);
    EXPECT_GT(table.fills, fills);
}

// Two sets are needed to tell them apart: the view is tied to set 0, "Own", while set 1, "Other",
// is current in the analysis. FillGrid reads the current set, so the view's set has to be made
// current for the fill and the index put back to 1 afterwards. Both exports must then show "Own".
TEST_F(SpreadBase, SavesWorkbookAndTextUnderTheViewsOwnSet) {
    auto& table = OpenTable();
    theAnalysis->tset(0)->setname(u"Own");
    tradeset* other = maketradeset(1, theAnalysis);
    other->setname(u"Other");
    theAnalysis->addtset(other);
    table.SetViewPrefSet(theAnalysis->tset(0));
    theAnalysis->setcurtrades(1, true);
    table.OnUpdate(nullptr, 1, nullptr);
    EXPECT_EQ(theAnalysis->cursetidx, 1) << "a refill under the view's set puts the current back";

    // The name is chosen without an extension. Each command adds its own, giving report.xlsx here
    // and report.csv below.
    user.ChooseFile(PathOf("report"));
    ASSERT_TRUE(Command(ID_SAVE_AS_SPREADSHEET));
    EXPECT_EQ(theAnalysis->cursetidx, 1);
    // The headings are written as the texts they are, the data as numbers where they are.
    EXPECT_EQ(ReadBack(dir / "report.xlsx"), "sheet Sheet1\n"
                                               "A1\ts\tItem\n"
                                               "B1\ts\tSet\n"
                                               "C1\ts\tValue\n"
                                               "A2\ts\tFirst\n"
                                               "B2\ts\tOwn\n"
                                               "C2\tn\t0.25\n"
                                               "A3\ts\tSecond, with comma\n"
                                               "B3\ts\tsay \"hi\"\n"
                                               "C3\tn\t12.0\n");
    user.ChooseFile(PathOf("report"));
    ASSERT_TRUE(Command(ID_SAVE_AS_TEXT));
    // The file starts with the UTF-16LE byte order mark. Every cell is followed by a comma, the
    // last one too. A cell holding a comma or a quote is put in quotes, with inner quotes doubled,
    // so say "hi" becomes "say ""hi""".
    EXPECT_EQ(ReadBytes(dir / "report.csv"),
              "\xFF\xFE" + Utf16("Item,Set,Value,\r\n"
                    "First,Own,0.25,\r\n"
                    "\"Second, with comma\",\"say \"\"hi\"\"\",12,\r\n"));
    EXPECT_TRUE(user.Done());
}

TEST_F(SpreadBase, FailedWritesAreReported) {
    OpenTable();
    // The folder does not exist, so opening the file fails. The message must carry the full path.
    const std::u16string missing = PathOf("no-such-folder/report.csv");
    user.ChooseFile(missing);
    user.ExpectMessageBox(u"Could not openn file " + missing, IDOK);
    ASSERT_TRUE(Command(ID_SAVE_AS_TEXT));

    // A workbook that cannot be written is reported, the program goes on.
    user.ChooseFile(PathOf("no-such-folder/report.xlsx"));
    user.AnswerMessageBox(IDOK);
    ASSERT_TRUE(Command(ID_SAVE_AS_SPREADSHEET));
    // Guards back(), which must not be called on an empty list. The wording of this message is
    // left open, and only the file name is looked for.
    ASSERT_FALSE(user.Asked().empty());
    EXPECT_NE(user.Asked().back().text.find(u"report.xlsx"), std::u16string::npos);

    EXPECT_TRUE(user.Done());
}

// Each expected message is registered before its command, because the box is answered while the
// command runs. The two texts differ in naming print or print preview, so swapping them would
// fail.
TEST_F(SpreadBase, PrintingIsRefusedWithTheSpreadsheetAdvice) {
    OpenTable();
    user.ExpectMessageBox(u"Please print spreadsheet views in Excel or GoogleSheets after using "
                          u"File::Save Window::Save As Spreadsheet option",
                          IDOK);
    Command(ID_FILE_PRINT);
    user.ExpectMessageBox(u"Please print preview spreadsheet views in Excel or GoogleSheets "
                          u"after using File::Save Window::Save As Spreadsheet option",
                          IDOK);
    Command(ID_FILE_PRINT_PREVIEW);
    EXPECT_TRUE(user.Done());
}

TEST_F(SpreadBase, GridAsksTheTableBeforeEditingAndNamesTheCellInItsHint) {
    auto& table = OpenTable();
    // Editing starts in the current cell, so the cell is chosen first. The key is refused while
    // MayEditCell returns false, and the same key opens the editor once it returns true.
    table.grid.GotoCell(1, 1);
    table.grid.StartEditWithKey(u'7');
    EXPECT_FALSE(table.grid.IsEditing()) << "the table allows no edit";
    table.editable = true;
    table.grid.StartEditWithKey(u'7');
    EXPECT_TRUE(table.grid.IsEditing());
    // Passing true drops the typed 7, and the cell keeps its 12.
    table.grid.EndEdit(true);
    EXPECT_EQ(table.grid.CellText(1, 1), u"12");
    CRect cell;
    // The hint is asked for at a point, so the cell's rectangle has to be found first. The hint
    // counts columns and rows from zero, as the grid does, and a missing hint becomes an empty
    // text that fails the comparison.
    ASSERT_TRUE(table.grid.GetCellRect(1, 1, &cell));
    table.grid.EnableHints(true);
    EXPECT_EQ(table.grid.HintAt(cell.CenterPoint()).value_or(u""), u"Col:1 Row:1");
}

} // namespace
