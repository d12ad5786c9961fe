// The data matrix on a small analysis: three measures (the second with two categories, the third
// with labels), two alternatives, one group level. Layout, read-only states and colours, typed
// and chosen levels with their undo records and hints, bad input, and the commands that refuse.
#include "app/views/QZSpread.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "app/tests/views/ViewHarness.h"
#include "app/views/QZMatrixDlg.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/Clipboard.h"
#include "platform/core/GdiConst.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"

namespace {

using shelltest::TestView;

constexpr char16_t kFarOutsideCost[] =
    u"1e+23 lies far outside the range of Cost (0 to 1). The level is kept, but beside it every "
    u"other Alternative will look alike on Cost in the graphs and rankings that scale to it.";

class DataMatrix : public viewtest::ViewHarness {
protected:
    // Cost | Size | Small | Large | Weight (labels); rows Alpha, Beta. Beta's Cost is a group level.
    QZSpread& OpenMatrix(bool showCategories = false) {
        Start({{990, [this] { return static_cast<CView*>(watcher = new TestView); }}});
        analysis& a = *theAnalysis;
        // The new analysis's own measure and alternatives are reused; columns and rows are
        // in name order.
        cost = a.m(0);
        cost->setname(u"Cost");
        size = shelltest::AddMeasure(a, u"Size");
        quality = shelltest::AddMeasure(a, u"Weight");
        small = AddCategory(u"Small");
        large = AddCategory(u"Large");
        while (a.numalts() < 2)
            shelltest::AddAlternative(a, u"Other");
        while (a.numalts() > 2)
            a.delalt(a.a(a.numalts() - 1), false);
        alpha = a.a(0);
        alpha->setname(u"Alpha");
        beta = a.a(1);
        beta->setname(u"Beta");
        quality->addLabels(&a);
        a.curtrades()->catvals.set(0.25, size->index, large->index, -1);
        alpha->setlev(cost, 10);
        beta->getlevel(cost)->setlev(makegrpnum(5, 0, &a));
        theMainFrame->OpenWindow(990, false);
        platform::PumpMessages();
        auto& matrix = Open<QZSpread>(IDR_DATA_MATRIX);
        matrix.showCategories = showCategories;
        matrix.expandedMeasures.clear();
        matrix.Rebuild();
        Resize(900, 400);
        return matrix;
    }
    category* AddCategory(const char16_t* name) {
        category* k = makecategory(size, theAnalysis);
        k->setname(name);
        theAnalysis->addcat(k);
        return k;
    }
    std::vector<std::u16string> Headings(QZSpread& m) {
        std::vector<std::u16string> out;
        for (int c = 0; c < m.grid.GetNumberCols(); ++c)
            out.emplace_back(m.grid.CellText(c, -1));
        return out;
    }
    std::size_t Undos() { return theMainFrame->GetUndoList().size(); }
    // Hints the other window heard since the last call.
    std::vector<int> Heard() { return watcher->TakeHints(); }

    measure *cost = nullptr, *size = nullptr, *quality = nullptr;
    category *small = nullptr, *large = nullptr;
    alter *alpha = nullptr, *beta = nullptr;
    TestView* watcher = nullptr;
};

TEST_F(DataMatrix, LaysOutMeasuresWithTheirCategoriesAndHidesThemUntilExpanded) {
    auto& m = OpenMatrix();
    EXPECT_EQ(Headings(m),
              (std::vector<std::u16string>{u"Cost", u"Size", u"Small", u"Large", u"Weight"}));
    EXPECT_EQ(m.grid.CellText(-1, 0), u"Category Multipliers");
    EXPECT_EQ(m.grid.CellText(-1, 1), u"Alpha");
    EXPECT_EQ(m.grid.GetColWidth(2), 0);
    EXPECT_EQ(m.grid.GetColWidth(3), 0);
    EXPECT_EQ(m.grid.GetRowHeight(0), 0);
    EXPECT_EQ(m.grid.CellText(0, 1), u"10");
    EXPECT_EQ(m.grid.CellText(0, 2), u"5 (G)");

    m.grid.GotoCell(1, -1);
    ASSERT_TRUE(Command(ID_EXPAND));
    EXPECT_GT(m.grid.GetColWidth(2), 0);
    EXPECT_GT(m.grid.GetColWidth(3), 0);
    EXPECT_GT(m.grid.GetRowHeight(0), 0);
    EXPECT_EQ(m.grid.CellText(2, 0), u"1");
    EXPECT_EQ(m.grid.CellText(3, 0), u"0.25");
    // Toggling again hides them.
    ASSERT_TRUE(Command(ID_EXPAND));
    EXPECT_EQ(m.grid.GetColWidth(2), 0);
    EXPECT_EQ(m.grid.GetRowHeight(0), 0);
    // A measure without categories cannot expand.
    m.grid.GotoCell(0, -1);
    EXPECT_FALSE(Enabled(ID_EXPAND));
}

// An expanded category column the user has not sized is at least 1.25 inch at the zoom (120
// pixels on the 96-dpi screen), wider when its texts need it; a width the user gave it wins.
TEST_F(DataMatrix, ExpandedCategoryColumnsAreAtLeastAnInchAndAQuarter) {
    auto& m = OpenMatrix(true);
    {
        CClientDC dc(&m.grid);
        ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    }
    struct Case {
        float zoom;
        float stored;
        const char16_t* name;
        int expected; // -1: the width the texts need
    } cases[] = {
        {1.0f, 0, u"Small", 120},
        {2.0f, 0, u"Small", 240},
        {1.0f, 0, u"Small, named at such length that the name needs room", -1},
        {2.0f, 50, u"Small", 100},
    };
    for (const Case& c : cases) {
        small->setname(c.name);
        small->colwidth = c.stored;
        m.zoomFactor = c.zoom;
        m.Rebuild();
        const int needed = m.grid.MeasureColumn(2).cx;
        if (c.expected < 0) {
            EXPECT_GT(needed, 120) << "the long name";
        }
        EXPECT_EQ(m.grid.GetColWidth(2), c.expected < 0 ? needed : c.expected)
            << "zoom " << c.zoom << " stored " << c.stored;
    }
}

// The side headings fit the alternatives' names on average; the hidden multipliers' row, whose
// heading can be shorter than every name (as beside a new analysis's "NEW ALTERNATIVE" on the
// screen), is no part of that average, or the names are cut.
TEST_F(DataMatrix, SideHeadingsFitTheAlternativesNotTheHiddenMultipliersRow) {
    auto& m = OpenMatrix();
    alpha->setname(u"AN ALTERNATIVE NAMED AT LENGTH");
    beta->setname(u"AN ALTERNATIVE NAMED AT LENGTH");
    // As in a window's first fill, before anything hid the multipliers' row.
    m.grid.ShowRow(0, true);
    m.Rebuild();
    ASSERT_EQ(m.grid.GetRowHeight(0), 0);
    CClientDC dc(&m.grid);
    ASSERT_LT(m.grid.CellBestSize(dc, -1, 0).cx, m.grid.CellBestSize(dc, -1, 1).cx);
    EXPECT_GE(m.grid.GetColWidth(-1), m.grid.CellBestSize(dc, -1, 1).cx);
}

TEST_F(DataMatrix, CellsAreReadOnlyAndColouredByWhatTheirLevelAllows) {
    auto& m = OpenMatrix(true);
    const COLORREF red = QZSpread::kReadOnlyBack, green = QZSpread::kCategoryBack;
    struct Case {
        int col, row;
        bool readOnly;
        COLORREF back, text;
    } cases[] = {
        {0, 1, false, QZSpread::kWhite, QZSpread::kBlack}, // a plain number
        {0, 2, true, red, QZSpread::kBlack},               // a group level
        {1, 0, true, QZSpread::kWhite, QZSpread::kBlack},  // a measure's multiplier cell
        {1, 1, true, red, QZSpread::kBlack},               // a measure with categories
        {2, 1, false, green, QZSpread::kBlack},            // a category
        {2, 0, false, green, QZSpread::kBlack},            // a multiplier
        {4, 1, false, QZSpread::kWhite, QZSpread::kBlack}, // a label
    };
    auto check = [&](const char* what) {
        for (const Case& c : cases) {
            const grid::GridCell cell = m.grid.EffectiveCell(c.col, c.row);
            EXPECT_EQ(m.grid.IsCellReadOnly(c.col, c.row), c.readOnly)
                << what << " " << c.col << "," << c.row;
            if (c.row == 0) continue;
            EXPECT_EQ(cell.BackColor(), c.back) << what << " " << c.col << "," << c.row;
            EXPECT_EQ(cell.TextColor(), c.text) << what << " " << c.col << "," << c.row;
        }
    };
    check("fill");
    // A partial refresh shows what a fill shows.
    m.RefreshObjectCells(cost);
    m.RefreshProbabilityCells();
    check("refresh");
    EXPECT_EQ(m.grid.CellText(0, 2), u"5 (G)");

    // Data entry status: typed levels blue, others red.
    alpha->getlevel(cost)->entered = true;
    ASSERT_TRUE(Command(ID_DATA_ENTRY_STATUS));
    EXPECT_EQ(m.grid.EffectiveCell(0, 1).TextColor(), QZSpread::kEnteredText);
    EXPECT_EQ(m.grid.EffectiveCell(2, 1).TextColor(), QZSpread::kNotEnteredText);
    EXPECT_EQ(m.grid.EffectiveCell(0, 2).TextColor(), QZSpread::kNotEnteredText);
    EXPECT_EQ(m.grid.EffectiveCell(0, 2).BackColor(), red);
}

TEST_F(DataMatrix, TypedLevelsReachTheModelWithUndoAndHint) {
    auto& m = OpenMatrix(true);
    Heard();
    const std::size_t before = Undos();
    ASSERT_TRUE(m.grid.EditCellText(0, 1, u"42"));
    EXPECT_EQ(alpha->getlev(cost), 42);
    EXPECT_TRUE(alpha->getlevel(cost)->entered);
    ASSERT_EQ(Undos(), before + 1);
    EXPECT_EQ(theMainFrame->GetUndoList().back()->GetKind(), UndoItem::kChangeLevel);
    EXPECT_EQ(Heard(), std::vector<int>{4});
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    EXPECT_EQ(alpha->getlev(cost), 10);

    // The same text again: nothing recorded.
    const std::size_t now = Undos();
    m.grid.EditCellText(0, 1, std::u16string(m.grid.CellText(0, 1)));
    EXPECT_EQ(Undos(), now);
    // Not a number: the message, the old text, no record.
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    m.grid.EditCellText(0, 1, u"12abc");
    EXPECT_EQ(m.grid.CellText(0, 1), u"10");
    EXPECT_EQ(alpha->getlev(cost), 10);
    EXPECT_EQ(Undos(), now);
    // Empty: 0 without a message.
    m.grid.EditCellText(0, 1, u"");
    EXPECT_EQ(alpha->getlev(cost), 0);
    // A new multiplier in row 0 changes the current set's multiplier.
    ASSERT_TRUE(m.grid.EditCellText(2, 0, u"0.5"));
    EXPECT_DOUBLE_EQ(theAnalysis->curtrades()->catvals.d(size->index, small->index, 0), 0.5);
    EXPECT_EQ(m.grid.CellText(2, 0), u"0.5");
    // Read-only cells are skipped by the edit path.
    EXPECT_FALSE(m.grid.EditCellText(1, 1, u"3"));
    EXPECT_TRUE(user.Done());
}

// A scripted user who, while the first message box is up, does something else first: what a
// modal loop lets happen before the box is answered.
struct UserBusyDuringBox : platform::ScriptedResponder {
    std::function<void()> during;
    int MessageBox(const platform::MessageBoxRequest& request) override {
        if (during) std::exchange(during, nullptr)();
        return ScriptedResponder::MessageBox(request);
    }
};

// The matrix closed (another analysis opened) while its "Data entry error" box is up: the end
// of the edit touches nothing of the closed window.
TEST_F(DataMatrix, AMatrixClosedWhileItsEntryErrorIsShownIsLeftAlone) {
    auto& m = OpenMatrix();
    UserBusyDuringBox busy;
    busy.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    busy.during = [this] {
        frameWnd->DestroyWindow();
        frameWnd = nullptr;
        view = nullptr;
    };
    platform::ServiceScope scope{{.dialogs = &busy}};
    m.grid.EditCellText(0, 1, u"12abc");
    EXPECT_TRUE(busy.Done());
    EXPECT_EQ(alpha->getlev(cost), 10);
}

// A level typed far outside its measure's range is shown whole, never cut ("1e+2"): its
// column widens to it and keeps that width at the next fill.
TEST_F(DataMatrix, AHugeTypedLevelIsShownWhole) {
    auto& m = OpenMatrix();
    const int column = 0; // Cost
    user.ExpectMessageBox(kFarOutsideCost, IDOK);
    ASSERT_TRUE(m.grid.EditCellText(column, 1, u"99999999999999999999999"));
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(alpha->getlev(cost), 1e23);
    EXPECT_EQ(m.grid.CellText(column, 1), u"1e+23");
    auto fits = [&] {
        CClientDC dc(&m.grid);
        return m.grid.CellBestSize(dc, column, 1).cx <= m.grid.GetColWidth(column);
    };
    EXPECT_TRUE(fits());
    m.Rebuild();
    EXPECT_EQ(m.grid.CellText(column, 1), u"1e+23");
    EXPECT_TRUE(fits()) << "the next fill keeps the width";
}

// A level wider than its column widens it, a number typed or a label chosen alike; the width
// belongs to the edit, and Undo gives the level and the column back.
TEST_F(DataMatrix, ALevelWidensItsColumnUntilItsEditIsUndone) {
    auto& m = OpenMatrix();
    const struct {
        int column;
        std::u16string text;
    } cases[] = {{0, u"0.123456"}, {4, u"Medium"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(base::toUtf8(c.text));
        const int before = m.grid.GetColWidth(c.column);
        m.grid.GotoCell(c.column, 1);
        ASSERT_TRUE(m.grid.EditCellText(c.column, 1, c.text));
        ASSERT_EQ(m.grid.CellText(c.column, 1), c.text);
        CClientDC dc(&m.grid);
        EXPECT_GT(m.grid.CellBestSize(dc, c.column, 1).cx, before) << "wider than the column was";
        EXPECT_GE(m.grid.GetColWidth(c.column), m.grid.CellBestSize(dc, c.column, 1).cx);
        ASSERT_TRUE(Command(ID_EDIT_UNDO));
        EXPECT_NE(m.grid.CellText(c.column, 1), c.text);
        EXPECT_EQ(m.grid.GetColWidth(c.column), before);
    }
}

// Every text of the table keeps room in its cell: as opened, once a measure's categories are
// expanded (the multipliers' heading on its two lines), and zoomed in twice and out from
// there, the last column's and row's included.
TEST_F(DataMatrix, CellsHoldTheirTextsExpandedAndZoomed) {
    auto& m = OpenMatrix();
    auto cut = [&m] {
        CClientDC dc(&m.grid);
        std::string found;
        for (int c = -1; c < m.grid.GetNumberCols(); ++c)
            for (int r = -1; r < m.grid.GetNumberRows(); ++r) {
                const CSize needs = m.grid.CellTextNeeds(dc, c, r);
                if (m.grid.GetColWidth(c) > 0 && m.grid.GetRowHeight(r) > 0 &&
                    (needs.cx > m.grid.GetColWidth(c) || needs.cy > m.grid.GetRowHeight(r)))
                    found += base::toUtf8(m.grid.CellText(c, r)) + " ";
            }
        return found;
    };
    EXPECT_EQ(cut(), "") << "as opened";
    m.grid.GotoCell(1, -1);
    ASSERT_TRUE(Command(ID_EXPAND));
    ASSERT_GT(m.grid.GetRowHeight(0), 0);
    EXPECT_EQ(cut(), "") << "expanded";
    for (const auto& [command, times] : {std::pair{ID_ZOOM_IN, 2}, std::pair{ID_ZOOM_OUT, 3}}) {
        for (int i = 0; i < times; ++i)
            ASSERT_TRUE(Command(command));
        EXPECT_EQ(cut(), "") << "zoom " << m.zoomFactor;
    }
    m.Rebuild();
    EXPECT_EQ(cut(), "") << "filled again with the categories shown";
}

// Expand shows the category columns and the multipliers' row as a fill does: a fill after it
// (an undone level of another measure, as any change brings one) leaves every column, the
// side headings' included, and every row as Expand left them.
TEST_F(DataMatrix, TheFillAfterExpandKeepsTheSizesExpandGave) {
    auto& m = OpenMatrix();
    // Names whose average width the multipliers' heading would widen.
    alpha->setname(u"North harbour");
    beta->setname(u"Old brickworks");
    m.Rebuild();
    m.grid.GotoCell(1, -1);
    ASSERT_TRUE(Command(ID_EXPAND));
    const std::vector<int> expanded = viewtest::SizesOf(m.grid);
    m.grid.GotoCell(0, 1);
    ASSERT_TRUE(m.grid.EditCellText(0, 1, u"7"));
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    ASSERT_EQ(m.grid.CellText(0, 1), u"10");
    EXPECT_EQ(viewtest::SizesOf(m.grid), expanded);
}

// A level typed more than a thousand range widths outside its measure's range is kept, and
// the user is told once that the other alternatives will look alike beside it; one nearer, or
// below the range, as far, likewise.
TEST_F(DataMatrix, ALevelFarOutsideItsRangeIsKeptAndToldOnce) {
    auto& m = OpenMatrix(); // Cost ranges from 0 to 1
    ASSERT_TRUE(m.grid.EditCellText(0, 1, u"1000"));
    EXPECT_TRUE(user.Done()) << "a thousand widths out is no news";
    user.ExpectMessageBox(
        u"-1002 lies far outside the range of Cost (0 to 1). The level is kept, but beside it "
        u"every other Alternative will look alike on Cost in the graphs and rankings that scale "
        u"to it.",
        IDOK);
    ASSERT_TRUE(m.grid.EditCellText(0, 1, u"-1002"));
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(alpha->getlev(cost), -1002);
    // The same text again changes nothing and says nothing.
    ASSERT_TRUE(m.grid.EditCellText(0, 1, u"-1002"));
    EXPECT_TRUE(user.Done());
}

// Renaming an alternative or a measure puts the rows and columns sorted by name in order at
// once (a new alternative renamed by its dialog's Another Alternative used to stay out of
// order), and the window's caption names the goal shown as it is now called.
TEST_F(DataMatrix, RenamesKeepTheOrderAndTheCaption) {
    auto& m = OpenMatrix();
    auto rows = [&] {
        std::vector<std::u16string> out;
        for (int r = 1; r < m.grid.GetNumberRows(); ++r)
            out.emplace_back(m.grid.CellText(-1, r));
        return out;
    };
    ASSERT_EQ(rows(), (std::vector<std::u16string>{u"Alpha", u"Beta"}));
    alpha->setname(u"Zeta");
    theMainFrame->changedAlternative = alpha;
    theMainFrame->AnalysisChanged(3, nullptr);
    EXPECT_EQ(rows(), (std::vector<std::u16string>{u"Beta", u"Zeta"}));
    EXPECT_EQ(m.grid.CellText(0, 2), u"10") << "the row's levels moved with it";
    size->setname(u"Area");
    theMainFrame->changedMeasure = size;
    theMainFrame->AnalysisChanged(3, nullptr);
    EXPECT_EQ(Headings(m).front(), u"Area");

    goal* overall = theAnalysis->g(0);
    EXPECT_EQ(frameWnd->GetWindowText(), u"Matrix: " + std::u16string(overall->longname()));
    overall->setname(u"Best Car");
    theMainFrame->changedGoal = overall;
    theMainFrame->AnalysisChanged(3, nullptr);
    EXPECT_EQ(m.title, u"Matrix: " + std::u16string(overall->longname()));
    EXPECT_EQ(frameWnd->GetWindowText(), m.title);
    EXPECT_NE(m.title.find(u"Best Car"), std::u16string::npos);
}

TEST_F(DataMatrix, ALabelChosenFromTheListIsAnEditWithUndoEnteredAndHint) {
    auto& m = OpenMatrix();
    EXPECT_EQ(m.grid.EffectiveCell(4, 1).Type(), grid::kCellDropList);
    Heard();
    const std::size_t before = Undos();
    const std::u16string other = m.grid.CellText(4, 1) == u"High" ? u"Low" : u"High";
    m.grid.GotoCell(4, 1);
    ASSERT_TRUE(m.grid.EditCellText(4, 1, other));
    auto* chosen = static_cast<labellevel*>(alpha->getlevel(quality));
    EXPECT_EQ(chosen->label, other);
    EXPECT_TRUE(chosen->entered);
    ASSERT_EQ(Undos(), before + 1);
    EXPECT_EQ(Heard(), std::vector<int>{4});
}

TEST_F(DataMatrix, GridPasteGoesThroughTheEditPathAndSkipsReadOnlyCells) {
    auto& m = OpenMatrix(true);
    ASSERT_TRUE(OpenClipboard(&m.grid));
    EmptyClipboard();
    SetClipboardData(platform::kTextFormat, std::u16string(u"7\t8"));
    CloseClipboard();
    m.grid.SelectRange(0, 1, 1, 1);
    m.grid.Paste();
    EXPECT_EQ(alpha->getlev(cost), 7);
    char16_t* shown = alpha->getlevel(size)->strlev();
    EXPECT_EQ(m.grid.CellText(1, 1), std::u16string(shown)) << "read-only: not pasted";
    dllfree(shown);
}

// A pasted label holding a NUL is no label, even when the text before the NUL is one: the
// level keeps its label rather than take the text cut short.
TEST_F(DataMatrix, APastedLabelHoldingANulIsRefused) {
    using namespace std::string_literals;
    auto& m = OpenMatrix();
    auto* level = static_cast<labellevel*>(alpha->getlevel(quality));
    const std::u16string before = level->label;
    const std::u16string other = before == u"High" ? u"Low" : u"High";
    ASSERT_TRUE(OpenClipboard(&m.grid));
    EmptyClipboard();
    SetClipboardData(platform::kTextFormat, other + u"\0x"s);
    CloseClipboard();
    m.grid.SelectRange(4, 1, 4, 1);
    user.ExpectMessageBox(other + u"\0x is not a label of Weight"s, IDOK);
    m.grid.Paste();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(static_cast<labellevel*>(alpha->getlevel(quality))->label, before);
}

TEST_F(DataMatrix, AssessingRefusesEditsAndSaysSoOnMoving) {
    auto& m = OpenMatrix();
    theAnalysis->assessing = true;
    user.ExpectMessageBox(u"Preference assessment active. No changes allowed", IDOK);
    m.grid.GotoCell(0, 1);
    EXPECT_TRUE(m.grid.IsCellReadOnly(0, 1));
    EXPECT_FALSE(Enabled(ID_ADD_ALTERNATIVE));
    theAnalysis->assessing = false;
    EXPECT_TRUE(user.Done());
}

// The refusal says which window keeps the analysis from changing, on a line of its own: the
// user has a way out.
TEST_F(DataMatrix, TheRefusalNamesTheWindowToClose) {
    auto& m = OpenMatrix();
    CFrameWnd* sensitivity = theMainFrame->OpenWindow(IDR_DYNAMIC_SENSITIVITY, false);
    platform::PumpMessages();
    ASSERT_NE(sensitivity, nullptr);
    ASSERT_TRUE(theAnalysis->assessing);
    const std::u16string caption = sensitivity->GetWindowText();
    ASSERT_FALSE(caption.empty());
    user.ExpectMessageBox(u"Preference assessment active. No changes allowed\nClose the window \"" +
                              caption + u"\" to make changes.",
                          IDOK);
    m.grid.GotoCell(0, 1);
    EXPECT_TRUE(user.Done());
    sensitivity->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    EXPECT_FALSE(theAnalysis->assessing);
}

// Changes announced during an assessment (Utility Preferences, levels of an alternative, a
// category) refresh the cells they touch without a word; each move says it once.
TEST_F(DataMatrix, AssessingSaysSoOncePerMoveAndNeverPerRefreshedCell) {
    auto& m = OpenMatrix(true);
    theAnalysis->assessing = true;
    struct Change {
        const char* what;
        int hint;
        std::function<void()> mark;
    } changes[] = {
        {"utility display (all columns)", 17, [] {}},
        {"uncertain levels", 6, [] {}},
        {"an alternative's levels", 4, [this] { frame().changedAlternative = alpha; }},
        {"a category", 2, [this] { frame().changedCategory = small; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.mark();
        frame().AnalysisChanged(c.hint, nullptr);
        platform::PumpMessages();
        EXPECT_TRUE(user.Done()) << "a refresh spoke";
        EXPECT_TRUE(m.grid.IsCellReadOnly(0, 1));
    }
    user.ExpectMessageBox(u"Preference assessment active. No changes allowed", IDOK);
    m.grid.GotoCell(1, 2);
    EXPECT_TRUE(user.Done());
    theAnalysis->assessing = false;
}

TEST_F(DataMatrix, RefusedDeletionsAndEndingWithoutAQuestionRecordNothing) {
    auto& m = OpenMatrix();
    // The model refuses to delete the last measure under the goal? Here: the last alternative.
    theAnalysis->delalt(beta, true);
    m.Rebuild();
    const std::size_t before = Undos();
    m.grid.GotoCell(-1, 1);
    user.ExpectMessageBox(u"OK to delete " + std::u16string(alpha->longname()), IDYES);
    user.AnswerMessageBox(IDOK); // the model's refusal
    Command(ID_EDIT_DELETE);
    EXPECT_EQ(theAnalysis->numalts(), 1);
    EXPECT_EQ(Undos(), before);
    // No group question: End Group Assessment does nothing.
    ASSERT_TRUE(Command(ID_END_GROUP));
    EXPECT_EQ(alpha->getlev(cost), 10);
    // Cut of the only ... alternative.
    user.ExpectMessageBox(u"Can't delete last alternative", IDOK);
    Command(ID_EDIT_CUT);
    EXPECT_EQ(Undos(), before);
    EXPECT_TRUE(user.Done());
}

TEST_F(DataMatrix, OptionsDialogSelectsTheGoalByItsExactName) {
    Start();
    goal* overrun = shelltest::AddGoal(*theAnalysis, u"Cost overrun");
    goal* plain = shelltest::AddGoal(*theAnalysis, u"Cost");
    for (goal* g : {plain, overrun}) {
        QZMatrixDlg dialog(theMainFrame);
        dialog.goalShown = g;
        user.RunDialog(IDD_MATRIX_OPTIONS, [](CDialog& d) { d.ClickButton(IDOK); });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.goalShown, g) << base::toUtf8(g->name());
    }
}

} // namespace

// The data matrix of more alternatives than it measures or shows at once: rows never drawn are
// made from the model only when something needs them, and every command still reaches them.
class LargeDataMatrix : public viewtest::ViewHarness {
protected:
    static constexpr int kRows = 600;

    // Alternatives "Alt 000" to "Alt 599", alternative j at level j on Cost; Weight is 1 + j.
    QZSpread& OpenMatrix() {
        Start();
        analysis& a = *theAnalysis;
        cost = a.m(0);
        cost->setname(u"Cost");
        weight = shelltest::AddMeasure(a, u"Weight");
        while (a.numalts() < kRows)
            shelltest::AddAlternative(a, u"x");
        for (int j = 0; j < kRows; ++j) {
            a.a(j)->setname(base::format(u"Alt %03d", j).c_str());
            a.a(j)->setlev(cost, j);
            a.a(j)->setlev(weight, 1 + j);
        }
        auto& matrix = Open<QZSpread>(IDR_DATA_MATRIX);
        matrix.Rebuild();
        Resize(900, 400);
        return matrix;
    }
    // The alternative of a row, which the name order puts at row j + 1.
    alter* At(int row) { return theAnalysis->a(row - 1); }
    // The first row from the one given that the grid has not asked for yet.
    int Waiting(QZSpread& m, int from) {
        int row = from;
        while (row <= kRows && m.grid.RowProvided(row))
            ++row;
        EXPECT_LE(row, kRows) << "every row from " << from << " was made";
        return row;
    }

    measure *cost = nullptr, *weight = nullptr;
};

TEST_F(LargeDataMatrix, RowsAreMadeFromTheModelWhenFirstNeeded) {
    auto& m = OpenMatrix();
    ASSERT_EQ(m.grid.GetNumberRows(), kRows + 1);
    int made = 0;
    for (int r = 1; r <= kRows; ++r)
        made += m.grid.RowProvided(r) ? 1 : 0;
    EXPECT_LT(made, kRows / 2) << "the fill made every row";
    const int far = Waiting(m, 400);
    ASSERT_EQ(m.ObjectAt(far, false), At(far));
    EXPECT_EQ(At(far)->levels.stored(cost->index), nullptr) << "no level object for it yet";
    EXPECT_EQ(m.grid.CellText(-1, far), base::format(u"Alt %03d", far - 1));
    EXPECT_EQ(m.grid.CellText(0, far), base::format(u"%d", far - 1));
    EXPECT_EQ(m.grid.CellText(1, far), base::format(u"%d", far));
    EXPECT_TRUE(m.grid.RowProvided(far));

    // A change the matrix refreshes shows in rows drawn and in rows never drawn alike.
    const int later = Waiting(m, far + 1);
    At(2)->setlev(cost, 77);
    At(later)->setlev(cost, 78);
    m.RefreshObjectCells(cost);
    EXPECT_EQ(m.grid.CellText(0, 2), u"77");
    EXPECT_EQ(m.grid.CellText(0, later), u"78");
}

TEST_F(LargeDataMatrix, TypingAndPastingReachRowsNeverDrawn) {
    auto& m = OpenMatrix();
    const std::size_t before = theMainFrame->GetUndoList().size();
    const int far = Waiting(m, 400);
    ASSERT_TRUE(m.grid.EditCellText(0, far, u"42"));
    EXPECT_EQ(At(far)->getlev(cost), 42);
    EXPECT_EQ(m.grid.CellText(0, far), u"42");
    EXPECT_EQ(theMainFrame->GetUndoList().size(), before + 1);

    ASSERT_TRUE(OpenClipboard(&m.grid));
    EmptyClipboard();
    SetClipboardData(platform::kTextFormat, std::u16string(u"7"));
    CloseClipboard();
    m.grid.EnableMultiSelect(true);
    m.grid.SelectRange(1, 560, 1, 570);
    ASSERT_TRUE(m.grid.Paste());
    for (int r = 560; r <= 570; ++r)
        EXPECT_EQ(At(r)->getlev(weight), 7) << r;
    EXPECT_EQ(At(571)->getlev(weight), 571) << "outside the selection";

    m.grid.SelectRange(0, 590, 1, 591);
    ASSERT_TRUE(m.grid.CopySelected());
    EXPECT_EQ(std::get<std::u16string>(*GetClipboardData(platform::kTextFormat)),
              u"589\t590\r\n590\t591\r\n");
}

// Saving writes every row, and sorting puts every row's own cells beside its name.
TEST_F(LargeDataMatrix, SavingAndSortingCoverEveryRow) {
    auto& m = OpenMatrix();
    workbook::TextTable table = m.grid.TableWithHeadings();
    ASSERT_EQ(table.rows, kRows + 2);
    for (int j = 0; j < kRows; ++j) {
        ASSERT_EQ(table.text(j + 2, 0), base::format(u"Alt %03d", j)) << j;
        ASSERT_EQ(table.text(j + 2, 1), base::format(u"%d", j)) << j;
        ASSERT_EQ(table.text(j + 2, 2), base::format(u"%d", j + 1)) << j;
    }

    // Names descending.
    m.sortKey2 = IDC_SORT_ROWS_NAME;
    m.sortDir2 = IDC_SORT_ROWS_DESCENDING;
    m.Rebuild();
    EXPECT_EQ(m.grid.CellText(-1, 1), u"Alt 599");
    EXPECT_EQ(m.grid.CellText(-1, kRows), u"Alt 000");
    EXPECT_EQ(m.grid.CellText(0, kRows), u"0");
    EXPECT_EQ(m.grid.CellText(1, 1), u"600");
}
