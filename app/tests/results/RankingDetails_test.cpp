// The ranking details as "&Rank Alternatives..." opens it with "Show details as spreadsheet":
// the two blocks' rows, the member contributions against the model's utilities, percentiles,
// flags and the group range, the grid sized to every column it writes, refills, and the
// hand-over to and from the stacked bars.
#include <gtest/gtest.h>

#include <cmath>

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/CQZStackWin.h"
#include "app/results/RankingDetails.h"
#include "app/tests/results/RankingTestSupport.h"
#include "base/format.h"
#include "base/parse.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "platform/core/CListBox.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace ranktest;

// Fixture for tests that open the details window through the real menu command and dialog, then
// read its cells as text. Queued dialog scripts answer the options dialog, and the cells found are
// compared with utilities and orders worked out separately by the ranktest helpers. Rows follow
// from the number of alternatives and columns are mostly looked up by heading, so a test stays
// valid when an option shifts the columns.
class Details : public RankingHarness {
protected:
    // Each test starts from the same example, so changes to the model must be made in the test
    // itself, before the window opens or ahead of a refill.
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    analysis& a() { return *theAnalysis; }
    // Read from the analysis at each call, so row numbers built on it move once an alternative is
    // deleted. With 6 alternatives the nominal rows are 4 to 9 and the effective rows 15 to 20.
    int n() { return a().numalts(); }

    // "&Rank Alternatives..." with "Show details as spreadsheet" and the script's changes.
    RankingDetails& OpenDetails(std::function<void(CDialog&)> change = {}) {
        // The script has to be queued before the menu command, because the dialog opens inside
        // that command. The details box is ticked first, so a test's own change can still override
        // it before OK is clicked.
        user.RunDialog(IDD_STACKED_RANKING_OPTIONS, [change](CDialog& d) {
            d.CheckDlgButton(IDC_STACK_DETAILS, 1);
            if (change) change(d);
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(MenuCommand(ID_RANK_ALTERNATIVES));
        return Opened<RankingDetails>();
    }
    // The returned script holds the member's pointer and looks up its name when the dialog runs,
    // so the member must still exist by then. The match is on the whole name.
    static std::function<void(CDialog&)> RankBy(member* m) {
        return [m](CDialog& d) {
            auto* list = d.GetDlgItemAs<CListBox>(IDC_STACK_MEMBERS);
            list->UserSelect(list->FindStringExact(-1, m->name()));
        };
    }
    static std::u16string Cell(RankingDetails& w, int col, int row) {
        return std::u16string(w.grid.CellText(col, row));
    }
    // Parses the text shown, so the result has no more digits than the cell and needs a wider
    // tolerance than the model's own values.
    static double Number(RankingDetails& w, int col, int row) {
        return base::parseDouble(w.grid.CellText(col, row));
    }
    // The column whose cell on the row holds the text; -1 when none.
    static int ColumnOf(RankingDetails& w, int row, std::u16string_view text) {
        // Searches from the left and stops at the first match, which matters when a heading occurs
        // twice, as for a measure with both a flag column and a member column.
        for (int c = 0; c < w.grid.GetNumberCols(); ++c)
            if (w.grid.CellText(c, row) == text) return c;
        return -1;
    }
    // The last column with a text on the row.
    static int LastColumn(RankingDetails& w, int row) {
        int last = -1;
        // Looks five columns past the grid's own count, so that text written beyond its edge is
        // noticed too.
        for (int c = 0; c < w.grid.GetNumberCols() + 5; ++c)
            if (!w.grid.CellText(c, row).empty()) last = c;
        return last;
    }
    // Row of the k-th alternative of the nominal (first) or effective block.
    int AltRow(int k, bool effective) { return (effective ? n() + 9 : 4) + k; }
};

TEST_F(Details, TwoBlocksAtTheirRowsWithNominalPartsAddingUpToTheGoal) {
    // With two segments, part of the goal's utility has to go to "Other", so the sums below cover
    // both kinds of column.
    RankingDetails& win = OpenDetails(
        [](CDialog& d) { platform::testing::TypeOver(*d.GetDlgItem(IDC_STACK_SEGMENTS), u"2"); });
    goal* overall = a().g(0);
    const std::u16string name = overall->longname();
    EXPECT_EQ(frameWnd->GetWindowText(), u"Ranking for " + name);
    EXPECT_EQ(Cell(win, 0, 0), u"Ranking for " + name +
                                   u" using nominal weights (effects of interactions excluded)");
    EXPECT_EQ(Cell(win, 0, n() + 5),
              u"Ranking for " + name +
                  u" using effective weights (corresponds to ranking results bar lengths)");
    // Heading rows of the two blocks. With 6 alternatives they are rows 2 and 13, and rows 3 and
    // 14 must stay empty.
    for (int heading : {2, n() + 7}) {
        EXPECT_EQ(Cell(win, 1, heading), u"Alternative");
        EXPECT_EQ(Cell(win, 2, heading), u"Utility");
        EXPECT_EQ(LastColumn(win, heading + 1), -1) << "the row below the headings stays empty";
    }
    EXPECT_EQ(LastColumn(win, n() + 4), -1) << "the row between the blocks stays empty";
    // The last alternative stands on row 2n + 8, so 16 rows stay free below it.
    EXPECT_EQ(win.grid.GetNumberRows(), 2 * n() + 25);
    // Names on one line; the titles wrap in their column onto taller rows.
    for (int c = 1; c < win.grid.GetNumberCols(); ++c)
        EXPECT_GE(win.grid.GetColWidth(c), win.grid.MeasureColumn(c).cx) << "column " << c;
    // Row 4 holds the first alternative's name on a single line and serves as the measure for the
    // wrapped title rows.
    EXPECT_GT(win.grid.GetRowHeight(0), win.grid.GetRowHeight(4));
    EXPECT_GT(win.grid.GetRowHeight(n() + 5), win.grid.GetRowHeight(4));

    const auto order = ExpectedOrder(a(), overall);
    const std::vector<double> u = SlowUtilities(a(), overall);
    const int other = ColumnOf(win, 2, u"Other");
    // Member columns start at 3, so "Other" has to lie to the right of the utility in column 2 for
    // the sum below to mean anything.
    ASSERT_GT(other, 2);
    for (int k = 0; k < n(); ++k) {
        EXPECT_EQ(Cell(win, 1, AltRow(k, false)), order[k]);
        EXPECT_EQ(Cell(win, 1, AltRow(k, true)), order[k]);
        // Rows are in ranking order while u is indexed by the alternative's place in the analysis,
        // so the name is turned back into that index.
        const int x = a().alts.getstrindex(order[k].c_str());
        EXPECT_EQ(Cell(win, 2, AltRow(k, false)), TakeText(stru(u[x], &a())));
        double sum = 0;
        for (int c = 3; c <= other; ++c)
            sum += Number(win, c, AltRow(k, false));
        EXPECT_NEAR(sum, u[x], 1e-5) << k; // "%g" keeps six digits
    }
    // Unrounded, the nominal parts and "Other" make the goal's utility.
    win.FillBlock(false, -1);
    // Here x is the alternative's index, not its rank. The parts are read from the segments rather
    // than from cell text, which is why 1e-9 can be asked for instead of 1e-5.
    for (int x = 0; x < n(); ++x) {
        double sum = win.Segments().OtherPart(x);
        for (int i = 0; i < win.Segments().Count(); ++i)
            if (win.Segments().IsShown(i)) sum += win.Segments().Part(i, x);
        EXPECT_NEAR(sum, u[x], 1e-9) << x;
    }
}

// Segments to show: 0 leaves every member column empty with the whole sum in "Other"; at or
// above the member count every member has values and there is no "Other".
TEST_F(Details, SegmentsToShowDecideTheMemberAndOtherColumns) {
    // Counts the goal's direct members. Their columns run from 3 to 2 + members, whether or not
    // they hold values.
    const int members = a().g(0)->members.GetItemsInContainer();
    struct Case {
        const char16_t* count;
        bool other;
    };
    for (const Case c : {Case{u"0", true}, Case{u"99", false}}) {
        SCOPED_TRACE(base::toUtf8(c.count));
        // Each case opens the window anew and reads the one returned. Capturing the case by
        // reference works because the dialog runs before OpenDetails returns.
        RankingDetails& win = OpenDetails([&](CDialog& d) {
            platform::testing::TypeOver(*d.GetDlgItem(IDC_STACK_SEGMENTS), c.count);
        });
        const int otherColumn = ColumnOf(win, 2, u"Other");
        EXPECT_EQ(otherColumn >= 0, c.other);
        // With 4 members the last heading is in column 6, or in column 7 when "Other" follows.
        EXPECT_EQ(LastColumn(win, 2), 2 + members + (c.other ? 1 : 0));
        const std::vector<double> u = SlowUtilities(a(), a().g(0));
        for (int k = 0; k < n(); ++k) {
            const int row = AltRow(k, false);
            for (int col = 3; col < 3 + members; ++col)
                EXPECT_EQ(Cell(win, col, row).empty(), c.other) << k << " " << col;
            // No member has a value in this case, so "Other" alone must equal the whole utility.
            if (c.other) {
                const int x = a().alts.getstrindex(Cell(win, 1, row).c_str());
                EXPECT_NEAR(Number(win, otherColumn, row), u[x], 1e-5);
            }
        }
    }
}

TEST_F(Details, AMeasureRanksWithItsLevelsAndNoMemberColumns) {
    measure* price = a().m(0);
    // For a measure the level takes column 2 and pushes the utility to column 3, where a goal has
    // its first member.
    RankingDetails& win = OpenDetails(RankBy(price));
    EXPECT_EQ(win.rankMember, price);
    EXPECT_EQ(Cell(win, 1, 2), u"Alternative");
    EXPECT_EQ(Cell(win, 2, 2), u"Level");
    EXPECT_EQ(Cell(win, 3, 2), u"Utility");
    EXPECT_EQ(LastColumn(win, 2), 3);
    EXPECT_EQ(win.grid.GetNumberCols(), 4);
    const auto order = ExpectedOrder(a(), price);
    for (int k = 0; k < n(); ++k) {
        alter* x = a().a(a().alts.getstrindex(order[k].c_str()));
        EXPECT_EQ(Cell(win, 1, AltRow(k, true)), order[k]);
        EXPECT_EQ(Cell(win, 2, AltRow(k, true)), TakeText(x->strlev(price)));
    }
}

// A simulated alternative shows the sorted results at trunc(m p) with "%g"; a certain one its
// utility on the display scale in all seven columns.
TEST_F(Details, PercentilesFollowTheSimulationOrTheCertainUtility) {
    measure* price = a().m(0);
    alter* uncertain = a().a(1);
    MakeUncertain(a(), price, uncertain);
    a().udecimals = 1; // the display scale's text differs from "%g"
    // The uncertain level and the new decimals are set before this, so the window opens on
    // recalculated utilities.
    a().curtrades()->recalc();
    RankingDetails& win =
        OpenDetails([](CDialog& d) { d.CheckDlgButton(IDC_STACK_UNCERTAINTIES, 1); });
    const int pmin = ColumnOf(win, 2, u"PMin");
    // The other six columns are addressed relative to this one, so the test stops if it is
    // missing.
    ASSERT_GE(pmin, 0);
    const std::vector<std::u16string> heads = {u"PMin", u"P05",  u"P25", u"PMedian",
                                               u"P75",  u"P95", u"PMax"};
    for (int p = 0; p < 7; ++p)
        EXPECT_EQ(Cell(win, pmin + p, 2), heads[p]);

    uncertain->simulate(a().g(0), true, nullptr); // the same seed, read independently
    const qzvect& v = *uncertain->results;
    const int m = v.GetItemsInContainer();
    ASSERT_GT(m, 1);
    // The index is cut, not rounded: with 50 results P05 reads index 2 (from 2.5), P25 index 12
    // and P95 index 47. PMax uses m - 1, since index m would be past the end.
    const double at[] = {v.d(0),
                         v.d(static_cast<int>(0.05 * m)),
                         v.d(static_cast<int>(0.25 * m)),
                         v.d(static_cast<int>(0.5 * m)),
                         v.d(static_cast<int>(0.75 * m)),
                         v.d(static_cast<int>(0.95 * m)),
                         v.d(m - 1)};
    for (int k = 0; k < n(); ++k) {
        const int row = AltRow(k, false);
        // The uncertain alternative can stand on any row of the ranking, so it is recognised by
        // name.
        if (Cell(win, 1, row) == uncertain->name()) {
            for (int p = 0; p < 7; ++p)
                EXPECT_EQ(Cell(win, pmin + p, row), base::format(u"%g", at[p])) << p;
        } else {
            for (int p = 0; p < 7; ++p)
                EXPECT_EQ(Cell(win, pmin + p, row), Cell(win, 2, row)) << k << " " << p;
        }
    }
}

TEST_F(Details, GroupRangeColumnsAndTheRespondentShownBefore) {
    namedgroup* panel = AddGroupSet(a());
    panel->curmem = 1; // the average is shown
    // Makes the member just set take effect before the window opens, so there is a known state to
    // compare with afterwards.
    panel->setcurmem(false);
    RankingDetails& win =
        OpenDetails([](CDialog& d) { d.CheckDlgButton(IDC_STACK_GROUP_RANGE, 1); });
    // Working out the group range must leave the respondent shown as it was and the weights up to
    // date.
    EXPECT_EQ(panel->curmem, 1);
    EXPECT_FALSE(a().wtsstale);
    const int low = ColumnOf(win, 2, u"Group Min");
    ASSERT_GE(low, 0);
    EXPECT_EQ(Cell(win, low + 1, 2), u"Group Max");
    // The respondents answered alike: the range is the utility itself.
    const std::vector<double> u = SlowUtilities(a(), a().g(0));
    for (int k = 0; k < n(); ++k) {
        const int row = AltRow(k, true);
        const int x = a().alts.getstrindex(Cell(win, 1, row).c_str());
        EXPECT_NEAR(Number(win, low, row), u[x], 1e-5);
        EXPECT_NEAR(Number(win, low + 1, row), u[x], 1e-5);
    }
}

TEST_F(Details, AGroupSetWithoutRespondentsHasNoGroupColumns) {
    // The set is added to the analysis before it is made current, because setcurtrades takes its
    // index. It gets no respondents.
    auto* g = new namedgroup(a().curtrades());
    g->setname(u"Empty panel");
    a().addtset(g);
    a().setcurtrades(g->index, true);
    RankingDetails& win =
        OpenDetails([](CDialog& d) { d.CheckDlgButton(IDC_STACK_GROUP_RANGE, 1); });
    // The option itself stays on; it is the missing respondents that keep the columns out.
    EXPECT_TRUE(win.options.showGroupRange);
    EXPECT_EQ(ColumnOf(win, 2, u"Group Min"), -1);
}

// Many flag measures and members: every column written is in the grid; labels without a
// colour leave their flag cells empty.
TEST_F(Details, TheGridHoldsEveryColumnItWritesAndUncolouredFlagsStayEmpty) {
    std::vector<measure*> added;
    for (int i = 0; i < 40; ++i) {
        measure* m = makemeasure(a().nummeas(), &a(), a().g(0));
        a().addmeas(m);
        // The labels must exist before the colours, because the loop below adds one colour for
        // each label.
        m->addLabels(&a());
        m->flagmode = 1;
        m->flagcolors.Flush();
        for (int l = 0; l < m->numlabels(); ++l)
            m->flagcolors.add(static_cast<int>(RGB(200, 10 * l, 0)));
        added.push_back(m);
    }
    // Keeps its flag mode, so it still gets a flag column, but each of its labels now has no
    // colour.
    measure* plain = added.back();
    plain->setname(u"No colours");
    plain->flagcolors.Flush();
    for (int l = 0; l < plain->numlabels(); ++l)
        plain->flagcolors.add(kNoFlagColour);
    a().recalctrades();
    RankingDetails& win = OpenDetails([](CDialog& d) {
        d.CheckDlgButton(IDC_STACK_FLAGS, 1);
        d.CheckDlgButton(IDC_STACK_UNCERTAINTIES, 1);
        d.CheckRadioButton(IDC_STACK_SHOW_MEMBERS, IDC_STACK_SHOW_MEASURES,
                           IDC_STACK_SHOW_MEASURES); // every measure under the goal
        platform::testing::TypeOver(*d.GetDlgItem(IDC_STACK_SEGMENTS), u"60");
    });
    const int pmax = ColumnOf(win, 2, u"PMax");
    // Forty flag columns beside the member and percentile columns push the last one well past a
    // width reckoned from the number of members.
    EXPECT_GE(pmax, a().nummembers() + 25);
    EXPECT_EQ(win.grid.GetNumberCols(), pmax + 1);
    // Flag columns come first, from column 1, and move "Alternative" and all that follows to the
    // right.
    EXPECT_EQ(ColumnOf(win, 2, u"Alternative"), 1 + a().numflags());
    // The same names also head member columns further right. ColumnOf gives the leftmost match,
    // which is the flag column, and the last check below confirms that for the coloured measure.
    const int uncoloured = ColumnOf(win, 2, u"No colours");
    const int coloured = ColumnOf(win, 2, added.front()->name());
    ASSERT_GE(uncoloured, 1);
    ASSERT_GE(coloured, 1);
    ASSERT_LT(coloured, 1 + a().numflags());
    for (int k = 0; k < n(); ++k) {
        EXPECT_EQ(Cell(win, uncoloured, AltRow(k, false)), u"");
        EXPECT_NE(Cell(win, coloured, AltRow(k, false)), u"");
    }
}

// Deleting an alternative refills the grid: the rows of the old fill below the new blocks are
// gone, not left standing.
TEST_F(Details, ARefillLeavesNothingOfTheOldFill) {
    RankingDetails& win = OpenDetails();
    // Taken before the deletion, since AltRow follows the current count. Going from 6 alternatives
    // to 5, the old last row is 20 and the new one 18, so rows 19 and 20 must be empty.
    const int oldLast = AltRow(n() - 1, true);
    ASSERT_FALSE(Cell(win, 1, oldLast).empty());
    ASSERT_TRUE(a().delalt(a().a(0), false));
    // The deletion changes the model; this notification and the message pump after it are what
    // bring the window up to date before it is read.
    theMainFrame->AnalysisChanged(1, nullptr);
    platform::PumpMessages();
    EXPECT_EQ(Cell(win, 1, AltRow(n() - 1, true) + 1), u"");
    EXPECT_EQ(LastColumn(win, oldLast), -1);
    EXPECT_EQ(win.grid.GetNumberRows(), 2 * n() + 25);
    EXPECT_EQ(Cell(win, 1, AltRow(0, true)), ExpectedOrder(a(), a().g(0))[0]);
}

TEST_F(Details, SortByNameReordersBothBlocks) {
    RankingDetails& win = OpenDetails();
    user.RunDialog(IDD_SORT_BOTH, [](CDialog& d) {
        d.CheckRadioButton(IDC_SORT_NAME, IDC_SORT_NOMINAL, IDC_SORT_NAME);
        d.CheckRadioButton(IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, IDC_SORT_ASCENDING);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(MenuCommand(ID_SORT));
    std::vector<std::u16string> names;
    for (int i = 0; i < n(); ++i)
        names.emplace_back(a().a(i)->name());
    // Compares the names by character code, so the expected order assumes that the window sorts
    // these names the same way.
    std::stable_sort(names.begin(), names.end());
    for (int k = 0; k < n(); ++k) {
        EXPECT_EQ(Cell(win, 1, AltRow(k, false)), names[k]);
        EXPECT_EQ(Cell(win, 1, AltRow(k, true)), names[k]);
    }
}

TEST_F(Details, UncheckingDetailsOpensTheStackedBarsAndKeepsThisWindow) {
    RankingDetails& win = OpenDetails();
    // Remembers the first nominal row and the column count, to show later that this window was not
    // refilled.
    const std::u16string before = Cell(win, 1, 4);
    const int columns = win.grid.GetNumberCols();
    user.RunDialog(IDD_STACKED_RANKING_OPTIONS, [](CDialog& d) {
        d.CheckDlgButton(IDC_STACK_DETAILS, 0);
        d.CheckRadioButton(IDC_STACK_ALTS_BY_RANK, IDC_STACK_ALTS_BY_ID, IDC_STACK_ALTS_BY_NAME);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(MenuCommand(ID_UPDATE_WINDOW));
    // lastView must now be the new window; the cast gives null if the command reused the details
    // window instead.
    auto* stack = dynamic_cast<CQZStackWin*>(theMainFrame->lastView);
    ASSERT_NE(stack, nullptr);
    // The order chosen in the dialog goes to the new window, while the details window keeps its
    // own options and its sort by value, as checked at the end.
    EXPECT_EQ(stack->sortKey1, IDC_SORT_NAME);
    EXPECT_EQ(stack->GetParentFrame()->GetWindowText(),
              std::u16string(u"Ranking for ") + a().g(0)->longname());
    EXPECT_EQ(Cell(win, 1, 4), before);
    EXPECT_EQ(win.grid.GetNumberCols(), columns);
    EXPECT_TRUE(win.options.detailsAsSpreadsheet);
    EXPECT_EQ(win.sortKey1, IDC_SORT_VALUE);
}

TEST_F(Details, DeletingTheRankMemberClosesTheWindow) {
    // The cast is unchecked and relies on "Costs" being a goal in the example, not a measure.
    goal* costs = static_cast<goal*>(MemberNamed(a(), u"Costs"));
    OpenDetails(RankBy(costs));
    // Keeps the handle rather than the frame pointer, because the frame is expected to be gone
    // when the check is made.
    const HWND frame = frameWnd->GetSafeHwnd();
    ASSERT_TRUE(a().delgoal(costs, false));
    theMainFrame->AnalysisChanged(1, nullptr);
    platform::PumpMessages();
    // Null means that the handle no longer belongs to a window. The messages have to be pumped
    // first for the closing to be finished.
    EXPECT_EQ(CWnd::FromHandle(frame), nullptr);
}

} // namespace
