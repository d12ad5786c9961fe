// The stacked-bar ranking as "&Rank Alternatives..." opens it: segment shares and colours,
// legends, flags, the Update and Sort commands, and the hand-over to the ranking details.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/CQZStackWin.h"
#include "app/results/QZRankDlg.h"
#include "app/results/QZStackDlg.h"
#include "app/results/RankingDetails.h"
#include "app/shell/CSplashWnd.h"
#include "app/tests/results/RankingTestSupport.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace ranktest;

// Drives the stacked ranking through its real menu command and checks what it draws against
// figures worked out from the model. SetUp loads an example analysis, and OpenStack answers the
// options dialog and returns the window. The tests then take a snapshot with Contents and find
// rows, bars and legend entries by position, text and colour. A snapshot does not follow later
// changes, so each change to the window needs a new Contents call. The dialog scripts must be
// registered before the command or DoModal that opens their dialog.
class StackWin : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    analysis& a() { return *theAnalysis; }

    // "&Rank Alternatives..." with the dialog changed by the script before OK.
    CQZStackWin& OpenStack(std::function<void(CDialog&)> change = {}) {
        // The script is registered first because the dialog is answered while the menu command
        // runs. It holds its own copy of the change function, and OK is clicked after that
        // function returns, so a change must leave the dialog open.
        user.RunDialog(IDD_STACKED_RANKING_OPTIONS, [change](CDialog& d) {
            if (change) change(d);
            d.ClickButton(IDOK);
        });
        // EXPECT rather than ASSERT, because an ASSERT returns without a value and cannot stand in
        // a function that returns a reference.
        EXPECT_TRUE(MenuCommand(ID_RANK_ALTERNATIVES));
        return Opened<CQZStackWin>();
    }

    // Reads the order of the alternatives from the drawing, not from the window's data. Row labels
    // are those at height 125 or below whose model object answers 260 to isA(), which leaves out
    // titles and column headers.
    std::vector<std::u16string> RowNames(const std::vector<Drawn>& all) {
        std::vector<std::pair<int, std::u16string>> rows;
        for (const Drawn& d : Only(all, Kind::Label))
            if (d.top >= 125 && d.model && static_cast<namedclass*>(d.model)->isA() == 260)
                rows.emplace_back(d.top, d.text);
        // Sorting by the top coordinate gives the order from top to bottom, whatever order the
        // labels were drawn in.
        std::sort(rows.begin(), rows.end());
        std::vector<std::u16string> names;
        for (auto& r : rows)
            names.push_back(r.second);
        return names;
    }
    std::vector<std::u16string> ExpectedOrder(member* m) { return ranktest::ExpectedOrder(a(), m); }
};

// ---- the menu's defaults ----

TEST_F(StackWin, DefaultsStackTheOverallGoalsMembersInStackColours) {
    CQZStackWin& win = OpenStack();
    goal* overall = a().g(0);
    ASSERT_EQ(win.rankMember, overall);
    EXPECT_EQ(frameWnd->GetWindowText(), std::u16string(u"Ranking for ") + overall->longname());
    const auto all = Contents(win);
    const auto names = RowNames(all);
    EXPECT_EQ(names, ExpectedOrder(overall));

    // By default every direct member of the goal gets its own segment, so the count equals the
    // container's and nothing is left over for "Other".
    const int segments = overall->members.GetItemsInContainer();
    ASSERT_EQ(win.segments.Count(), segments);
    EXPECT_FALSE(win.segments.hasOther);
    const std::vector<double> u = SlowUtilities(a(), overall);
    const double top = *std::max_element(u.begin(), u.end());
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Rows start at 125 and are 25 apart, so the third name (k = 2) is looked up at 175.
        const auto bars = BarsOfRow(all, 125 + 25 * static_cast<int>(k));
        // An ASSERT, since the loop below indexes bars up to the segment count.
        ASSERT_EQ(static_cast<int>(bars.size()), segments) << k;
        int length = 0;
        for (int s = 0; s < segments; ++s) {
            // Side by side, in "Stack 2", "Stack 3" ... order.
            if (s > 0) {
                EXPECT_EQ(bars[s].left, bars[s - 1].right);
            }
            EXPECT_EQ(bars[s].fill, win.GetViewColor(CQZStackWin::StackColorName(s)));
            length += bars[s].Width();
        }
        // As long as 400 u / top less what truncating each segment drops.
        const int i = a().alts.getstrindex(names[k].c_str());
        // For example, with u = 0.6, a best utility of 0.8 and three segments, the full length is
        // 300. Each segment loses less than one pixel, so the sum lies above 297 and at most at
        // 300. The 1e-9 only absorbs floating-point rounding.
        const double full = 400 * u[i] / top;
        EXPECT_LE(length, full + 1e-9);
        EXPECT_GT(length, full - segments);
    }
    // The weight order sorts the segments by decreasing share.
    for (int s = 1; s < segments; ++s)
        EXPECT_GE(win.segments.share[win.segments.displayOrder[s - 1]],
                  win.segments.share[win.segments.displayOrder[s]]);
}

// A price typed far outside its range (1e23 for a range of thousands) keeps the arithmetic:
// the alternative's utility is beyond any meaning. Its utility shows in a short form and its
// bar runs long, but every number drawn fits, no coordinate overflows, and the bar, running
// left, moves the axis right of the columns instead of covering names and utilities (the
// title stays where it was, not pushed out of sight).
TEST_F(StackWin, AUtilityBeyondMeaningDrawsShortTextAndBoundedBars) {
    measure* price = a().m(a().measures.getstrindex(u"Price"));
    ASSERT_NE(price, nullptr);
    alter* city = a().a(a().alts.getstrindex(u"City car"));
    ASSERT_NE(city, nullptr);
    city->setlev(price, 99999999999999999999999.0);
    // The level was set directly on the model, so the weights are marked stale before calcws is
    // called. Both happen before the window opens, so that it draws from the changed state.
    a().wtsstale = true;
    a().curtrades()->calcws();
    CQZStackWin& win = OpenStack();
    const auto all = Contents(win);
    for (const Drawn& d : Only(all, Kind::Label))
        EXPECT_LE(d.text.size(), 60u) << base::toUtf8(d.text);
    for (const Drawn& d : Only(all, Kind::Rect)) {
        // The best alternative's bar is normally 400 long, so the bound is twenty times that,
        // 8000. The absolute value also covers a bar that runs left.
        EXPECT_LE(std::abs(d.Width()), 20 * 400) << "a bar beyond its bound";
        EXPECT_GT(d.right, -1000000);
    }
    const auto labels = Only(all, Kind::Label);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().left, 25) << base::toUtf8(labels.front().text);
    // Two rectangles overlap when each begins before the other ends, both across and down. The
    // comparisons are strict, so a label ending at 300 beside a bar starting at 300 passes. Taking
    // min and max of left and right makes the test hold for bars drawn in either direction.
    for (std::size_t k = 0; k < RowNames(all).size(); ++k)
        for (const Drawn& bar : BarsOfRow(all, 125 + 25 * static_cast<int>(k)))
            for (const Drawn& l : labels)
                EXPECT_FALSE(std::min(bar.left, bar.right) < l.right &&
                             l.left < std::max(bar.left, bar.right) && bar.top < l.bottom &&
                             l.top < bar.bottom)
                    << "\"" << base::toUtf8(l.text) << "\" under a bar";
}

// The legend shows each shown segment once, in the colour it has in the bars; "Other" last.
TEST_F(StackWin, LegendMatchesTheBarsAlsoSortedByNameWithOther) {
    // Two segments by name leave the goal's remaining members to be gathered in "Other". The first
    // two arguments of CheckRadioButton are the ends of the button group, and the third is the one
    // to check.
    CQZStackWin& win = OpenStack([](CDialog& d) {
        platform::testing::TypeOver(*d.GetDlgItem(IDC_STACK_SEGMENTS), u"2");
        d.CheckRadioButton(IDC_STACK_SEGMENTS_BY_NAME, IDC_STACK_SEGMENTS_BY_WEIGHT,
                           IDC_STACK_SEGMENTS_BY_NAME);
    });
    ASSERT_TRUE(win.segments.hasOther);
    const auto all = Contents(win);
    std::vector<std::u16string> legend;
    for (int i : win.segments.displayOrder)
        if (win.IsSegmentShown(i)) legend.emplace_back(win.segments.members[i]->name());
    ASSERT_EQ(legend.size(), 2u);
    EXPECT_LT(legend[0], legend[1]);
    // "Other" is no member, so it is added by hand after the shown names. This makes position n in
    // the legend match bar n of a row.
    legend.emplace_back(u"Other");
    const auto firstRow = BarsOfRow(all, 125);
    ASSERT_EQ(firstRow.size(), 3u);
    for (std::size_t n = 0; n < legend.size(); ++n) {
        int count = 0;
        for (const Drawn& d : Only(all, Kind::Label))
            count += d.text == legend[n];
        EXPECT_EQ(count, 1) << base::toUtf8(legend[n]);
        const Drawn label = LabelOf(all, legend[n]);
        // The swatch left of the label: 30 to the left, 5 lower.
        bool swatch = false;
        // A swatch has no text to search for, so it is recognised by its offset from the label
        // together with the fill of the matching bar.
        for (const Drawn& r : Only(all, Kind::Rect))
            swatch = swatch || (r.left == label.left - 30 && r.top == label.top + 5 &&
                                r.fill == firstRow[n].fill);
        EXPECT_TRUE(swatch) << base::toUtf8(legend[n]);
    }
}

// With no member shown, all shares fall into "Other". It is then the first segment of the bar and
// takes the first stack colour, not one reserved for "Other".
TEST_F(StackWin, NoSegmentsShownGivesOneOtherSegmentInStack2) {
    CQZStackWin& win = OpenStack(
        [](CDialog& d) { platform::testing::TypeOver(*d.GetDlgItem(IDC_STACK_SEGMENTS), u"0"); });
    const auto all = Contents(win);
    for (int k = 0; k < a().numalts(); ++k) {
        const auto bars = BarsOfRow(all, 125 + 25 * k);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0].fill, win.GetViewColor(u"Stack 2"));
    }
    EXPECT_TRUE(HasLabel(all, u"Other"));
}

TEST_F(StackWin, StackColoursAndLegendCells) {
    EXPECT_EQ(CQZStackWin::StackColorName(0), u"Stack 2");
    EXPECT_EQ(CQZStackWin::StackColorName(12), u"Stack 14");
    // The colours run from 2 to 14, then use 1, and then repeat, so index 14 has the same colour
    // as index 0.
    EXPECT_EQ(CQZStackWin::StackColorName(13), u"Stack 1");
    EXPECT_EQ(CQZStackWin::StackColorName(14), u"Stack 2");

    // Only the fields that the legend layout needs are filled in, without opening a window. The
    // member pointers are null, so GetLegendCell has to work from counts and options alone.
    CQZStackWin win;
    win.segments.members.assign(6, nullptr);
    win.segments.weightRank = {0, 1, 2, 3, 4, 5};
    win.segments.toShow = 6;
    win.segments.hasOther = true; // seven entries: three rows
    struct Case {
        bool byColumns;
        int entry, row, column;
    };
    // Seven entries in three columns need three rows. Filled by rows, entry 3 starts row 1 (3 / 3
    // = 1, remainder 0). Filled by columns, the same entry starts column 1 at row 0, and entry 6
    // stands alone in column 2.
    const Case cases[] = {
        {false, 0, 0, 0}, {false, 2, 0, 2}, {false, 3, 1, 0}, {false, 6, 2, 0},
        {true, 0, 0, 0},  {true, 2, 2, 0},  {true, 3, 0, 1},  {true, 6, 0, 2},
    };
    for (const Case& c : cases) {
        win.options.legendByColumns = c.byColumns;
        const auto cell = win.GetLegendCell(c.entry, c.column);
        EXPECT_EQ(cell.row, c.row) << c.byColumns << c.entry;
        EXPECT_EQ(cell.column, c.column) << c.byColumns << c.entry;
        EXPECT_TRUE(cell.inColumn);
        // The second argument is the column being asked about, so the same entry must be refused
        // for the next column.
        EXPECT_FALSE(win.GetLegendCell(c.entry, c.column + 1).inColumn);
    }
}

// ---- a measure, zero weights ----

TEST_F(StackWin, AMeasureGetsPlainBarsAndALevelColumn) {
    measure* price = a().m(0);
    CQZStackWin& win = OpenStack([&](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_STACK_MEMBERS);
        // UserSelect comes before the checks below, which expect the dialog to have reacted to the
        // choice: a measure has no parts to stack, so the stacking fields are disabled and the
        // count shows 1.
        list->UserSelect(list->FindStringExact(-1, price->name()));
        EXPECT_FALSE(d.GetDlgItem(IDC_STACK_STACKED)->IsWindowEnabled());
        EXPECT_FALSE(d.GetDlgItem(IDC_STACK_SEGMENTS)->IsWindowEnabled());
        EXPECT_EQ(d.GetDlgItemText(IDC_STACK_SEGMENTS), u"1");
    });
    ASSERT_EQ(win.rankMember, price);
    EXPECT_EQ(win.segments.Count(), 0);
    const auto all = Contents(win);
    EXPECT_LT(LabelOf(all, u"Level").left, LabelOf(all, u"Utility").left);
    const std::vector<double> u = SlowUtilities(a(), price);
    const double top = *std::max_element(u.begin(), u.end());
    const auto names = RowNames(all);
    for (std::size_t k = 0; k < names.size(); ++k) {
        const auto bars = BarsOfRow(all, 125 + 25 * static_cast<int>(k));
        ASSERT_EQ(bars.size(), 1u);
        const int i = a().alts.getstrindex(names[k].c_str());
        // One bar is truncated only once, so its width can be checked exactly. Small utilities
        // still get a visible bar: at 0.005 of the best, 400 * 0.005 gives 2, which is raised to
        // 3.
        EXPECT_EQ(bars[0].Width(), std::max(3, static_cast<int>(400 * u[i] / top)));
        EXPECT_EQ(bars[0].fill, RGB(0, 128, 0));
    }
}

TEST_F(StackWin, ZeroWeightsGiveEmptyStackedBars) {
    CQZStackWin& win = OpenStack();
    for (int i = 0; i < a().nummembers(); ++i)
        if (a().mem(i) != a().g(0)) a().mem(i)->overallweight = 0;
    // The weights are changed after the window has opened, so it has to be rebuilt before they
    // show. With nothing to divide by, the shares must come out as 0.0; a NaN would fail the
    // comparison.
    win.Rebuild();
    const auto all = Contents(win);
    for (double s : win.segments.share)
        EXPECT_EQ(s, 0.0);
    for (int k = 0; k < a().numalts(); ++k)
        for (const Drawn& bar : BarsOfRow(all, 125 + 25 * k))
            EXPECT_EQ(bar.Width(), 0);
}

// ---- flags ----

TEST_F(StackWin, FlagsShowTheLabelsColours) {
    auto* comfort = dynamic_cast<measure*>(MemberNamed(a(), u"Comfort"));
    ASSERT_TRUE(comfort && comfort->labelled);
    comfort->flagmode = 1;
    comfort->flagcolors.Flush();
    // The list is emptied and refilled with one colour per label. White on label 0 stands for no
    // colour, as the checks below show, while the others differ in red: label 2 gets RGB(20, 0,
    // 200).
    for (int i = 0; i < comfort->numlabels(); ++i)
        comfort->flagcolors.add(i == 0 ? 16777215 : static_cast<int>(RGB(10 * i, 0, 200)));
    CQZStackWin& win = OpenStack([](CDialog& d) { d.CheckDlgButton(IDC_STACK_FLAGS, 1); });
    const auto all = Contents(win);
    const Drawn header = LabelOf(all, u"F1");
    EXPECT_EQ(std::make_pair(header.left, header.top), std::make_pair(25, 90));
    EXPECT_EQ(header.model, static_cast<void*>(comfort));
    // A circle per alternative in its row, in its label's colour (the background for none).
    const auto names = RowNames(all);
    for (std::size_t k = 0; k < names.size(); ++k) {
        alter* x = a().a(a().alts.getstrindex(names[k].c_str()));
        // Levels of a labelled measure count from 1 and the colour list from 0, so level 2 uses
        // colour 1.
        const int label = static_cast<int>(x->getlev(comfort)) - 1;
        const int y = 125 + 25 * static_cast<int>(k);
        const COLORREF want = label == 0 ? win.GetViewColor(u"Background")
                                         : static_cast<COLORREF>(comfort->flagcolors.i(label));
        bool found = false;
        for (const Drawn& e : Only(all, Kind::Ellipse))
            found = found || (e.left == 25 && e.top == y && e.fill == want && e.pen == want);
        EXPECT_TRUE(found) << k;
    }
    EXPECT_TRUE(HasLabel(all, u"Flag 1: Comfort, "));
    // Only coloured labels appear in the flag legend.
    EXPECT_FALSE(HasLabel(all, comfort->labels->str(0)));
    EXPECT_TRUE(HasLabel(all, comfort->labels->str(1)));
    EXPECT_GT(LabelOf(all, u"Alternative").left, header.left);
}

// A flag mode of 2 on the measure wins over the ticked box. The box stays enabled, but no flag
// column appears and the alternatives start at 20, their place without flags.
TEST_F(StackWin, FlagsNotShownLeaveNoColumn) {
    auto* comfort = static_cast<measure*>(MemberNamed(a(), u"Comfort"));
    comfort->flagmode = 2; // "Don't show flags"
    CQZStackWin& win = OpenStack([](CDialog& d) {
        EXPECT_TRUE(d.GetDlgItem(IDC_STACK_FLAGS)->IsWindowEnabled());
        d.CheckDlgButton(IDC_STACK_FLAGS, 1);
    });
    const auto all = Contents(win);
    EXPECT_FALSE(HasLabel(all, u"F1"));
    EXPECT_EQ(LabelOf(all, u"Alternative").left, 20);
}

// ---- Update, Sort and the hand-over ----

TEST_F(StackWin, UpdateReopensTheOptionsFromTheWindow) {
    CQZStackWin& win = OpenStack();
    user.RunDialog(IDD_STACKED_RANKING_OPTIONS, [](CDialog& d) {
        // Ranked by utility: "Rank".
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_STACK_ALTS_BY_RANK), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_STACK_SEGMENTS_BY_WEIGHT), BST_CHECKED);
        d.CheckRadioButton(IDC_STACK_ALTS_BY_RANK, IDC_STACK_ALTS_BY_ID, IDC_STACK_ALTS_BY_NAME);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(MenuCommand(ID_UPDATE_WINDOW));
    std::vector<std::u16string> names;
    for (int i = 0; i < a().numalts(); ++i)
        names.emplace_back(a().a(i)->name());
    std::sort(names.begin(), names.end());
    // The same window reference is read again, because Update changes this window instead of
    // opening another.
    EXPECT_EQ(RowNames(Contents(win)), names);
}

TEST_F(StackWin, SortEditsBothSorts) {
    CQZStackWin& win = OpenStack();
    user.RunDialog(IDD_SORT_BOTH, [](CDialog& d) {
        d.CheckRadioButton(IDC_SORT_NAME, IDC_SORT_NOMINAL, IDC_SORT_NAME);
        d.CheckRadioButton(IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, IDC_SORT_ASCENDING);
        d.CheckRadioButton(IDC_SORT_ROWS_NAME, IDC_SORT_ROWS_NOMINAL, IDC_SORT_ROWS_NAME);
        d.CheckRadioButton(IDC_SORT_ROWS_ASCENDING, IDC_SORT_ROWS_DESCENDING,
                           IDC_SORT_ROWS_ASCENDING);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(MenuCommand(ID_SORT));
    // The first key orders the segments within a bar and the second the rows; each is checked
    // below on its own result.
    EXPECT_EQ(win.sortKey1, IDC_SORT_NAME);
    EXPECT_EQ(win.sortKey2, IDC_SORT_ROWS_NAME);
    const auto names = RowNames(Contents(win));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    std::vector<std::u16string> segments;
    for (int i : win.segments.displayOrder)
        segments.emplace_back(win.segments.members[i]->name());
    // A list of one is sorted in any case, so the check needs at least two segments to mean
    // something.
    ASSERT_GT(segments.size(), 1u);
    EXPECT_TRUE(std::is_sorted(segments.begin(), segments.end()));
}

TEST_F(StackWin, DetailsAsSpreadsheetLeavesThisWindowAsItWas) {
    CQZStackWin& win = OpenStack();
    // The state is noted before the update, to be compared once the dialog has handed its settings
    // to the other view.
    const std::size_t drawn = Contents(win).size();
    const int shown = win.options.segmentsToShow;
    user.RunDialog(IDD_STACKED_RANKING_OPTIONS, [](CDialog& d) {
        d.CheckDlgButton(IDC_STACK_DETAILS, 1);
        platform::testing::TypeOver(*d.GetDlgItem(IDC_STACK_SEGMENTS), u"1");
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(MenuCommand(ID_UPDATE_WINDOW));
    // The ranking details open with the dialog's settings.
    auto* details = dynamic_cast<RankingDetails*>(theMainFrame->lastView);
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->options.segmentsToShow, 1);
    EXPECT_EQ(details->GetParentFrame()->GetWindowText(),
              std::u16string(u"Ranking for ") + win.rankMember->longname());
    EXPECT_NE(details->GetParentFrame(), win.GetParentFrame());
    EXPECT_EQ(Contents(win).size(), drawn);
    EXPECT_EQ(win.options.segmentsToShow, shown);
    EXPECT_FALSE(win.options.detailsAsSpreadsheet);
}

TEST_F(StackWin, ASegmentCountThatIsNoNumberKeepsTheDialogOpen) {
    QZStackDlg dialog(theMainFrame);
    const int before = dialog.options.segmentsToShow;
    bool shownAgain = false;
    user.RunDialog(IDD_STACKED_RANKING_OPTIONS, [&](CDialog& d) {
        platform::testing::TypeOver(*d.GetDlgItem(IDC_STACK_SEGMENTS), u"many");
        d.ClickButton(IDOK);
        // Read inside the script, while the dialog still exists. The first OK must be refused with
        // a message and put the old count back; the second, with -4, is accepted and closes the
        // dialog.
        shownAgain = d.GetDlgItemText(IDC_STACK_SEGMENTS) == base::format(u"%d", before);
        platform::testing::TypeOver(*d.GetDlgItem(IDC_STACK_SEGMENTS), u"-4");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK, u"Error");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(shownAgain);
    EXPECT_EQ(dialog.options.segmentsToShow, 0); // a negative count gives 0
}

TEST_F(StackWin, DeletingTheRankMemberClosesTheWindow) {
    goal* costs = static_cast<goal*>(MemberNamed(a(), u"Costs"));
    OpenStack([&](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_STACK_MEMBERS);
        list->UserSelect(list->FindStringExact(-1, costs->name()));
    });
    // The handle is kept instead of a pointer, since the frame object may no longer exist when the
    // test looks for it.
    const HWND frame = frameWnd->GetSafeHwnd();
    ASSERT_TRUE(a().delgoal(costs, false));
    theMainFrame->AnalysisChanged(1, nullptr);
    // Handles messages still queued after the change notice, so that the closing is finished
    // before the handle is looked up.
    platform::PumpMessages();
    EXPECT_EQ(CWnd::FromHandle(frame), nullptr);
}

} // namespace

namespace {

// Keyboard in both options dialogs: Enter is OK, Escape is Cancel (type-ahead in the lists is
// tried on screen, in the program's Qt test).
TEST_F(StackWin, EnterIsOkEscapeIsCancel) {
    // The first key of the program would only hide the splash screen.
    if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
    for (int id : {IDD_STACKED_RANKING_OPTIONS, IDD_RANKING_SELECTION}) {
        const int list = id == IDD_RANKING_SELECTION ? IDC_RANK_MEMBERS : IDC_STACK_MEMBERS;
        std::unique_ptr<CDialog> dialog;
        if (id == IDD_RANKING_SELECTION)
            dialog = std::make_unique<QZRankDlg>(theMainFrame);
        else
            dialog = std::make_unique<QZStackDlg>(theMainFrame);
        user.RunDialog(id, [&](CDialog& d) {
            auto* l = d.GetDlgItemAs<CListBox>(list);
            l->SetFocus();
            // The keys go to the list, which has the focus, and not to a button, so the dialog
            // itself must turn them into OK or Cancel.
            platform::SendKeyDown(*l, VK_RETURN);
        });
        EXPECT_EQ(dialog->DoModal(), IDOK) << id;
        // The same dialog object is run a second time, so it must also open properly after an
        // earlier OK.
        user.RunDialog(id, [&](CDialog& d) {
            platform::SendKeyDown(*d.GetDlgItem(list), VK_ESCAPE);
        });
        EXPECT_EQ(dialog->DoModal(), IDCANCEL) << id;
    }
}

} // namespace
