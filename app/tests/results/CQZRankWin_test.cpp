// The ranking window, opened as a user opens it ("Ranking Results" and its dialog), against
// utilities worked out alternative by alternative: order, bars, columns, spreads, group
// ranges, failed cutoffs, the text it saves and its end when its member is deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/CQZRankWin.h"
#include "app/results/QZRankDlg.h"
#include "app/tests/results/RankingTestSupport.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "platform/core/CListBox.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace ranktest;

// Opens the ranking window on the car purchase example through its menu command and dialog, then
// reads back what it drew and what it would save. Expected orders and utilities come from
// ExpectedOrder and SlowUtilities and not from the window's own ranking. Tests that need a special
// model change it before OpenRanking, and tests of a reaction change it afterwards and announce
// the change through the main frame.
class RankWin : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    analysis& a() { return *theAnalysis; }

    // "Ranking Results" with the member chosen in the dialog (its long name); empty keeps the
    // dialog's first choice.
    CQZRankWin& OpenRanking(std::u16string memberName = {}, bool uncertainties = false,
                            bool groupRange = false) {
        // Registered before the menu command, since the dialog comes up while that command runs.
        // The script copies its arguments, so it does not depend on when it is called.
        user.RunDialog(IDD_RANKING_SELECTION, [=](CDialog& d) {
            if (!memberName.empty())
                d.GetDlgItemAs<CListBox>(IDC_RANK_MEMBERS)->SelectString(-1, memberName);
            d.CheckDlgButton(IDC_RANK_UNCERTAINTIES, uncertainties);
            d.CheckDlgButton(IDC_RANK_GROUP_RANGE, groupRange);
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(MenuCommand(ID_RANKING_RESULTS));
        return Opened<CQZRankWin>();
    }

    std::vector<std::u16string> ExpectedOrder(member* m) { return ranktest::ExpectedOrder(a(), m); }
};

// Returns the alternative names drawn at column x, in the order in which Contents lists the
// labels. The y limit of 125 leaves out the title at 5, the units at 35 and the headers at 90; the
// class code 260 keeps only labels that stand for an alternative.
std::vector<std::u16string> RowNames(const std::vector<Drawn>& all, int x) {
    std::vector<std::u16string> names;
    for (const Drawn& d : Only(all, Kind::Label))
        if (d.left == x && d.top >= 125 && d.model &&
            static_cast<namedclass*>(d.model)->isA() == 260)
            names.push_back(d.text);
    return names;
}

// ---- the plain ranking on a goal ----

TEST_F(RankWin, RanksTheOverallGoalWithBarsAsLongAsTheUtilities) {
    goal* overall = a().g(0);
    CQZRankWin& win = OpenRanking(overall->longname());
    ASSERT_EQ(win.rankMember, overall);
    EXPECT_EQ(frameWnd->GetWindowText(), std::u16string(u"Ranking for ") + overall->longname());

    const auto all = Contents(win);
    const Drawn title = LabelOf(all, std::u16string(u"Ranking for ") + overall->longname());
    EXPECT_EQ(std::make_pair(title.left, title.top), std::make_pair(25, 5));
    EXPECT_EQ(title.model, static_cast<void*>(overall));
    EXPECT_FALSE(HasLabel(all, u"Level"));
    EXPECT_EQ(LabelOf(all, u"Alternative").top, 90);
    EXPECT_EQ(RowNames(all, 25), ExpectedOrder(overall));

    // The bars are scaled to the best utility among the alternatives, so the expected widths need
    // the whole list before the first row is checked.
    const std::vector<double> u = SlowUtilities(a(), overall);
    const double top = *std::max_element(u.begin(), u.end());
    const std::vector<std::u16string> order = ExpectedOrder(overall);
    int x0 = -1;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int y = 125 + 25 * static_cast<int>(k);
        // The rows are sorted but u follows the analysis order, so the name in row k has to be
        // turned back into the alternative's index.
        const int i = a().alts.getstrindex(order[k].c_str());
        const auto bars = BarsOfRow(all, y);
        ASSERT_EQ(bars.size(), 1u) << k;
        // The left edge is taken from the first row and then required of all others, because it
        // depends on how wide the text columns came out.
        if (x0 < 0) x0 = bars[0].left;
        EXPECT_EQ(bars[0].left, x0);
        // The best alternative sets the full length of 400. With a best utility of 0.75, a utility
        // of 0.375 gives 400 * 0.375 / 0.75 = 200, while 0.003 gives 1.6, cut to 1 and raised to
        // the minimum of 3.
        EXPECT_EQ(bars[0].Width(), std::max(3, static_cast<int>(std::trunc(400 * u[i] / top))));
        EXPECT_EQ(bars[0].fill, win.GetViewColor(u"Bars"));
        EXPECT_EQ(bars[0].fill, RGB(0, 128, 0));
        // The utility column shows the model's own text for the utility.
        EXPECT_TRUE(HasLabel(all, TakeText(stru(u[i], &a()))));
    }
    // The bars start 30 right of the utility column.
    EXPECT_GT(x0, LabelOf(all, u"Utility").left);
    const Drawn caption = LabelOf(all, u"Preference Set = Our family");
    // The caption stands 50 below the top of the last row. With five alternatives the last row is
    // at 225 and the caption at 275.
    EXPECT_EQ(caption.top, 125 + 25 * static_cast<int>(order.size() - 1) + 50);
    EXPECT_FALSE(HasLabel(all, u"Alternative failed at least one cutoff"));
}

// Sort by name (the view base's Sort) rebuilds in that order.
TEST_F(RankWin, SortRebuildsInTheNewOrder) {
    CQZRankWin& win = OpenRanking(a().g(0)->longname());
    user.RunDialog(IDD_SORT, [](CDialog& d) {
        d.CheckRadioButton(IDC_SORT_NAME, IDC_SORT_NOMINAL, IDC_SORT_NAME);
        d.CheckRadioButton(IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, IDC_SORT_ASCENDING);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(Command(ID_SORT));
    std::vector<std::u16string> names;
    for (int i = 0; i < a().numalts(); ++i)
        names.emplace_back(a().a(i)->name());
    // The expected order is a plain comparison of character codes, worked out apart from the
    // program's own sort. The same window is read again afterwards, so the sort must rebuild it in
    // place.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(RowNames(Contents(win), 25), names);
}

// ---- a measure as rank member ----

TEST_F(RankWin, AMeasureShowsItsUnitsAndLevels) {
    measure* price = a().m(0); // the dialog's first choice: the current measure
    CQZRankWin& win = OpenRanking();
    ASSERT_EQ(win.rankMember, price);
    const auto all = Contents(win);
    EXPECT_EQ(LabelOf(all, u"(EUR)").top, 35);
    const Drawn level = LabelOf(all, u"Level");
    EXPECT_GT(level.left, LabelOf(all, u"Utility").left);
    EXPECT_EQ(RowNames(all, 25), ExpectedOrder(price));

    // GetTextLines asks this question itself, so the answer has to be waiting before the call.
    // With No, the text covers only the member shown in the window.
    user.ExpectMessageBox(u"Save results for all goals and measures?", IDNO);
    std::unique_ptr<strvect> text(win.GetTextLines());
    ASSERT_TRUE(text);
    const auto lines = Lines(*text);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], u"Ranking for Price");
    EXPECT_EQ(lines[1], u"(EUR)");
    EXPECT_EQ(lines[2], u"");
    EXPECT_EQ(lines[3], u"Alternative\t\t\tUtility\t\tLevel");
    EXPECT_EQ(lines[4], u"");
    // Looks up the alternative that should rank first, so that its utility and level can be read
    // from the model and compared with the first row of the text.
    alter* best = a().a(a().alts.getstrindex(ExpectedOrder(price)[0].c_str()));
    const std::u16string name = best->name();
    // The first character is the place of the cutoff mark, a blank here. The name is then filled
    // up to 25 characters, so a name of 8 gets 17 blanks. The subtraction is unsigned, so the name
    // may not be longer than 25.
    EXPECT_EQ(lines[5], u" " + name + std::u16string(25 - name.size(), u' ') + u"\t\t" +
                            TakeText(stru(price->u(best, nullptr, nullptr), &a())) + u"\t\t" +
                            TakeText(best->strlev(price)));
    EXPECT_EQ(lines[5 + a().numalts()], u"");
    EXPECT_EQ(lines.back(), u"Preference Set = Our family");
}

// ---- edge cases of the bars ----

TEST_F(RankWin, EdgeCasesOfBarsAndOrder) {
    measure* price = a().m(0);
    // The worst price: utility 0, yet a bar of 3; a copy of the first alternative's levels
    // ranks right after it (equal utilities keep the analysis order).
    alter* worst = a().a(3);
    // Picks the end of the range that is least preferred: the low end if more is better, otherwise
    // the high end.
    worst->setlev(price, price->morebetter ? price->rangelow : price->rangehigh);
    alter* twin = a().a(4);
    // Copies every level with dup, so that the two alternatives do not share level objects.
    for (int i = 0; i < a().nummeas(); ++i)
        twin->setlevel(a().m(i), a().a(0)->getlevel(a().m(i))->dup());
    a().setcurtrades(0, true);
    CQZRankWin& win = OpenRanking(price->longname());
    const auto all = Contents(win);
    const auto names = RowNames(all, 25);
    ASSERT_EQ(names.back(), worst->name());
    EXPECT_EQ(BarsOfRow(all, 125 + 25 * (a().numalts() - 1))[0].Width(), 3);
    const auto first = std::find(names.begin(), names.end(), a().a(0)->name());
    ASSERT_NE(first, names.end());
    // The next entry exists, because the last name was checked above to be that of the worst
    // alternative and so cannot be that of the first one.
    EXPECT_EQ(*(first + 1), twin->name());
}

// Covers the row arithmetic with no rows. The caption follows the usual formula with a count of 0:
// 125 + 25 * (0 - 1) + 50 = 150.
TEST_F(RankWin, WithoutAlternativesOnlyTitleHeadersAndCaption) {
    while (a().numalts() > 0)
        a().delalt(a().a(0), false);
    CQZRankWin& win = OpenRanking(a().g(0)->longname());
    const auto all = Contents(win);
    EXPECT_TRUE(Only(all, Kind::Rect).empty());
    EXPECT_EQ(LabelOf(all, u"Preference Set = Our family").top, 150);
    EXPECT_EQ(Only(all, Kind::Label).size(), 4u); // title, two headers, caption
}

// ---- failed cutoffs ----

TEST_F(RankWin, FailedCutoffsAreMarkedInBarsLegendAndText) {
    measure* price = a().m(0);
    alter* dear = a().a(0);
    // Puts the limit 1 below the price of the first alternative, so at least that one fails. Which
    // others fail is left to checkcut, and the test compares with its answer.
    price->uppercut = dear->getlev(price) - 1; // only the dearer ones fail
    CQZRankWin& win = OpenRanking(a().g(0)->longname());
    const auto all = Contents(win);
    const auto names = RowNames(all, 25);
    for (std::size_t k = 0; k < names.size(); ++k) {
        alter* x = a().a(a().alts.getstrindex(names[k].c_str()));
        const Drawn bar = BarsOfRow(all, 125 + 25 * static_cast<int>(k))[0];
        EXPECT_EQ(bar.fill, x->checkcut() ? RGB(255, 164, 164) : RGB(0, 128, 0)) << k;
    }
    const Drawn legend = LabelOf(all, u"Alternative failed at least one cutoff");
    // The legend takes the place the caption has when nothing fails, and the caption moves down by
    // another 50. With five alternatives they stand at 275 and 325.
    EXPECT_EQ(legend.top, 125 + 25 * (a().numalts() - 1) + 50);
    EXPECT_EQ(LabelOf(all, u"Preference Set = Our family").top, legend.top + 50);

    user.ExpectMessageBox(u"Save results for all goals and measures?", IDNO);
    std::unique_ptr<strvect> text(win.GetTextLines());
    const auto lines = Lines(*text);
    // The legend line starts with a star as well, but it has no double tab, so it is not counted
    // as a row.
    int starred = 0;
    for (const auto& line : lines)
        if (!line.empty() && line[0] == u'*' && line.find(u"\t\t") != std::u16string::npos)
            ++starred;
    int failing = 0;
    // Adds up the results of checkcut, which gives the number of failing alternatives as long as
    // each result is 0 or 1.
    for (int i = 0; i < a().numalts(); ++i)
        failing += a().a(i)->checkcut();
    EXPECT_EQ(starred, failing);
    EXPECT_NE(std::find(lines.begin(), lines.end(), u"* = Alternative failed at least one cutoff"),
              lines.end());
}

// ---- uncertainty spread with a fixed seed ----

TEST_F(RankWin, UncertainLevelsDrawTheirSpread) {
    measure* price = a().m(0);
    alter* x = a().a(1);
    // The level is made uncertain and the preference set recalculated before the window opens, so
    // that the ranking is built on the changed model.
    MakeUncertain(a(), price, x);
    a().curtrades()->recalc();
    CQZRankWin& win = OpenRanking(price->longname(), true);
    const auto all = Contents(win);
    const auto names = RowNames(all, 25);
    const int row = static_cast<int>(std::find(names.begin(), names.end(), x->name()) - names.begin());
    const int y = 125 + 25 * row;

    // The same simulation again, read independently.
    x->simulate(price, true, nullptr);
    const int n = x->results->GetItemsInContainer();
    ASSERT_GT(n, 1);
    const int x0 = BarsOfRow(all, y)[0].left;
    const double top = win.topUtility;
    // Gives the x position of a share p of the results. With 1000 results, p = 0.25 reads index
    // 250. This works as a percentile only because the results are taken to be in ascending order.
    auto at = [&](double p) {
        return static_cast<int>(std::trunc(x0 + 400 * x->results->d(static_cast<int>(n * p)) / top));
    };
    const auto lines = Only(all, Kind::Line);
    // Compares the smaller and larger ends, so a line matches whichever way it was drawn. Only
    // black lines count.
    auto hasLine = [&](int x1, int y1, int x2, int y2) {
        return std::any_of(lines.begin(), lines.end(), [&](const Drawn& d) {
            return std::min(d.left, d.right) == std::min(x1, x2) &&
                   std::max(d.left, d.right) == std::max(x1, x2) &&
                   std::min(d.top, d.bottom) == std::min(y1, y2) &&
                   std::max(d.top, d.bottom) == std::max(y1, y2) && d.pen == RGB(0, 0, 0);
        });
    };
    // The median mark runs the full 22 of the bar's height, while the two quartile marks run only
    // from 6 to 17 below its top.
    EXPECT_TRUE(hasLine(at(0.5), y, at(0.5), y + 22));
    EXPECT_TRUE(hasLine(at(0.25), y + 6, at(0.25), y + 17));
    EXPECT_TRUE(hasLine(at(0.75), y + 6, at(0.75), y + 17));
    // The ends are read by index instead of through at, because a share of 1 would give index n,
    // one past the last result.
    const int lo = static_cast<int>(std::trunc(x0 + 400 * x->results->d(0) / top));
    const int hi = static_cast<int>(std::trunc(x0 + 400 * x->results->d(n - 1) / top));
    EXPECT_TRUE(hasLine(lo, y + 11, hi, y + 11));
    const auto dots = Only(all, Kind::Ellipse);
    // One alternative is uncertain, so there are exactly two dots, for the shares 0.05 and 0.95.
    // Adding 3 to the left edge gives the centre, and a top of y + 8 puts that centre on the range
    // line at y + 11.
    EXPECT_EQ(dots.size(), 2u);
    for (const Drawn& d : dots) {
        EXPECT_EQ(d.top, y + 8);
        EXPECT_TRUE(d.left + 3 == at(0.95) || d.left + 3 == at(0.05));
    }
}

// ---- group range over three respondents ----

TEST_F(RankWin, GroupRangeOverRespondentsPutsTheSetBack) {
    namedgroup* panel = AddGroupSet(a());
    panel->curmem = 1; // the average is shown
    panel->setcurmem(false);
    CQZRankWin& win = OpenRanking(a().g(0)->longname(), false, true);
    ASSERT_FALSE(win.groupRange.Empty());
    // The window must leave the set as it found it: the average is still the member shown, and the
    // weights are not left marked as stale.
    EXPECT_EQ(panel->curmem, 1);
    EXPECT_FALSE(a().wtsstale);
    // The respondents answered alike: their range is the shown utility.
    const auto all = Contents(win);
    const std::vector<double> u = SlowUtilities(a(), a().g(0));
    for (int i = 0; i < a().numalts(); ++i) {
        // Compared with a small tolerance, since the range is reached by way of the respondents
        // and may differ from the direct result in the last digits.
        EXPECT_NEAR(win.groupRange.low[i], u[i], 1e-12);
        EXPECT_NEAR(win.groupRange.high[i], u[i], 1e-12);
    }
    int rangeLines = 0;
    for (const Drawn& d : Only(all, Kind::Line))
        rangeLines += d.pen == RGB(0, 0, 0);
    // Each alternative's range is made of three black lines, and they are drawn even where low and
    // high coincide.
    EXPECT_EQ(rangeLines, 3 * a().numalts());
}

// The range is asked for in the dialog, but a set with no respondents has nothing to span, so the
// window must hold an empty range and draw no lines at all.
TEST_F(RankWin, AGroupSetWithoutRespondentsDrawsNoRange) {
    auto* g = new namedgroup(a().curtrades());
    g->setname(u"Empty panel");
    g->uniquename();
    a().addtset(g);
    // The set's index is read only after addtset, when the set belongs to the analysis.
    a().setcurtrades(g->index, true);
    CQZRankWin& win = OpenRanking(a().g(0)->longname(), false, true);
    EXPECT_TRUE(win.groupRange.Empty());
    EXPECT_TRUE(Only(Contents(win), Kind::Line).empty());
}

// ---- Save as Text ----

TEST_F(RankWin, SavingAllMembersWritesEveryBlockInTheWindowsOrder) {
    CQZRankWin& win = OpenRanking(a().g(0)->longname());
    // A copy taken before the text is made, so that the comparison below uses the order the window
    // had on opening.
    const std::vector<int> order = win.ranking.order;
    user.ExpectMessageBox(u"Save results for all goals and measures?", IDYES);
    std::unique_ptr<strvect> text(win.GetTextLines());
    ASSERT_TRUE(text);
    const auto lines = Lines(*text);
    std::vector<std::u16string> blocks;
    for (const auto& line : lines)
        if (line.rfind(u"Ranking for ", 0) == 0) blocks.push_back(line);
    ASSERT_EQ(static_cast<int>(blocks.size()), a().nummembers());
    for (int i = 0; i < a().nummembers(); ++i) {
        member* m = a().mem(i);
        // The heading of a block depends on the kind of member: a measure appears with its short
        // name, a goal with its long one.
        const bool isMeasure = dynamic_cast<measure*>(m) != nullptr;
        EXPECT_EQ(blocks[i], std::u16string(u"Ranking for ") + (isMeasure ? m->name() : m->longname()));
    }
    // Every block lists the alternatives in the window's order.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind(u"Ranking for ", 0) != 0) continue;
        std::size_t first = i + 1;
        // Skips the blank lines, the units in parentheses and the column titles between a heading
        // and its first row. Rows begin with a blank or a star, so none of them is skipped.
        while (lines[first].empty() || lines[first].front() == u'(' ||
               lines[first].rfind(u"Alternative", 0) == 0)
            ++first;
        for (std::size_t k = 0; k < order.size(); ++k)
            EXPECT_EQ(lines[first + k].substr(1, std::u16string(a().a(order[k])->name()).size()),
                      a().a(order[k])->name());
    }
    // Writing the blocks of all members must not change the member that the window itself shows.
    EXPECT_EQ(win.rankMember, a().g(0));
}

// The question comes up only after a file has been chosen. Cancel must therefore end the command
// before the file is created, not leave an empty one behind.
TEST_F(RankWin, CancelInTheQuestionWritesNothing) {
    OpenRanking(a().g(0)->longname());
    const testsupport::TempFolder folder{"rank-text"};
    const auto path = folder.path() / "ranking.txt";
    user.ChooseFile(base::fromUtf8(path.string()), 2);
    user.ExpectMessageBox(u"Save results for all goals and measures?", IDCANCEL);
    ASSERT_TRUE(Command(ID_SAVE_AS_TEXT));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// ---- the rank member deleted ----

TEST_F(RankWin, DeletingTheRankMemberClosesTheWindow) {
    measure* safety = a().m(3);
    OpenRanking(safety->longname());
    // The handle is taken while the window exists, because the window object must not be touched
    // once it may have closed. The final check looks the handle up instead.
    const HWND frame = frameWnd->GetSafeHwnd();
    ASSERT_TRUE(a().delmeas(safety, false));
    theMainFrame->AnalysisChanged(1, nullptr);
    platform::PumpMessages();
    EXPECT_EQ(CWnd::FromHandle(frame), nullptr);
}

TEST_F(RankWin, DeletingAnotherMemberRebuilds) {
    CQZRankWin& win = OpenRanking(a().g(0)->longname());
    const HWND frame = frameWnd->GetSafeHwnd();
    ASSERT_TRUE(a().delmeas(a().m(3), false));
    theMainFrame->AnalysisChanged(1, nullptr);
    platform::PumpMessages();
    // The same frame must still be there: a change that leaves the rank member alone rebuilds the
    // contents and does not open a new window.
    ASSERT_EQ(CWnd::FromHandle(frame), frameWnd);
    EXPECT_EQ(win.rankMember, a().g(0));
    // The utilities are compared for exact equality, after the deletion has changed what the goal
    // is made of.
    EXPECT_EQ(win.ranking.utilities, SlowUtilities(a(), a().g(0)));
}

// ---- the dialog ----

TEST_F(RankWin, DialogKeepsTheFirstMemberWithoutASelection) {
    // The dialog is run on its own here, without a ranking window. Its constructor already picks a
    // member, and that choice must survive OK with nothing selected.
    QZRankDlg dialog(theMainFrame);
    member* first = dialog.rankMember;
    user.RunDialog(IDD_RANKING_SELECTION, [](CDialog& d) {
        d.GetDlgItemAs<CListBox>(IDC_RANK_MEMBERS)->SetCurSel(-1);
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.rankMember, first);
}

// Tries text, an empty field and a decimal comma. Each time the first OK must be refused with a
// message and the second, with 40 typed in, must be accepted.
TEST_F(RankWin, APercentWeightThatIsNoNumberKeepsTheDialogOpen) {
    for (const char16_t* typed : {u"abc", u"", u"12,5"}) {
        QZRankDlg dialog(theMainFrame, true, true);
        bool stayedOpen = false;
        user.RunDialog(IDD_RANKING_SELECTION, [&](CDialog& d) {
            platform::testing::TypeOver(*d.GetDlgItem(IDC_RANK_PERCENT), typed);
            d.ClickButton(IDOK);
            // A field that no longer shows the typed text has been given its old value again,
            // which also covers the empty input.
            stayedOpen = d.GetDlgItemText(IDC_RANK_PERCENT) != typed; // shown again: still open
            platform::testing::TypeOver(*d.GetDlgItem(IDC_RANK_PERCENT), u"40");
            d.ClickButton(IDOK);
        });
        // Only one message is expected per round, for the refused entry. It is registered before
        // DoModal because the message appears while the dialog is running.
        user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK, u"Error");
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(stayedOpen) << base::toUtf8(typed);
        EXPECT_EQ(dialog.percentWeight, 40.0);
    }
}

} // namespace

namespace {

// The group range is offered only in a group analysis; the sensitivity mode shows the percent
// weight instead of the two boxes.
TEST_F(RankWin, DialogModes) {
    // The first two values set the mode, the other three say which controls must be visible in it.
    // The third case shows that sensitivity hides the group box even in a group analysis.
    struct Case {
        bool group, sensitivity;
        bool uncertaintiesShown, groupShown, percentShown;
    };
    const Case cases[] = {{true, false, true, true, false},
                          {false, false, true, false, false},
                          {true, true, false, false, true}};
    for (const Case& c : cases) {
        a().group = c.group;
        QZRankDlg dialog(theMainFrame, c.sensitivity, c.sensitivity);
        user.RunDialog(IDD_RANKING_SELECTION, [&](CDialog& d) {
            EXPECT_EQ(d.GetDlgItem(IDC_RANK_UNCERTAINTIES)->IsWindowVisible(),
                      c.uncertaintiesShown);
            EXPECT_EQ(d.GetDlgItem(IDC_RANK_GROUP_RANGE)->IsWindowVisible(), c.groupShown);
            EXPECT_EQ(d.GetDlgItem(IDC_RANK_PERCENT)->IsWindowVisible(), c.percentShown);
            // In this mode the list must not offer the overall goal.
            if (c.sensitivity) {
                EXPECT_EQ(d.GetDlgItemText(IDC_RANK_MEMBER_LABEL), u"Sensitivity on:");
                EXPECT_EQ(d.GetDlgItemAs<CListBox>(IDC_RANK_MEMBERS)
                              ->FindStringExact(-1, a().g(0)->longname()),
                          LB_ERR);
            }
            // The box is ticked even where it is hidden, so the last check proves that a tick
            // counts only in a group analysis outside the sensitivity mode.
            d.CheckDlgButton(IDC_RANK_GROUP_RANGE, 1);
            d.ClickButton(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.showGroupRange, c.group && !c.sensitivity);
    }
}

} // namespace
