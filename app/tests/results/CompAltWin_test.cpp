// Comparing two alternatives: the shares of the members, the rows by importance and by
// alternative, the 0.1 rules, the graph's bars, the goal rows' level cells and the table's text.
#include <gtest/gtest.h>

#include <cmath>

#include "app/resources/ResourceIds.h"
#include "app/resources/ResultsDialogIds.h"
#include "app/results/CompAltWin.h"
#include "app/tests/results/RankingTestSupport.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "model/core/qzutil.h"
#include "platform/core/CListBox.h"

namespace {

using namespace ranktest;

class Compare : public RankingHarness {
protected:
    // Four equally weighted measures on 0..1; A and B differ by 0.6, 0.45, -0.3 and 0.25, so
    // the shares are 60, 45, -30 and 25 percent of the total.
    void SetUp() override {
        Start();
        analysis& an = *theAnalysis;
        an.initqz(true);
        an.m(0)->setname(u"M1");
        for (const char16_t* name : {u"M2", u"M3", u"M4"}) {
            measure* m = makemeasure(an.nummeas(), &an, an.g(0));
            an.addmeas(m);
            m->setname(name);
        }
        alter* A = an.a(0);
        A->setname(u"A");
        alter* B = makealter(1, &an);
        an.addalt(B);
        B->setname(u"B");
        const double a[] = {0.8, 0.6, 0.2, 0.5}, b[] = {0.2, 0.15, 0.5, 0.25};
        for (int i = 0; i < 4; ++i) {
            A->setlev(an.m(i), a[i]);
            B->setlev(an.m(i), b[i]);
        }
        an.wtsstale = true;
        an.curtrades()->calcws();
    }
    analysis& a() { return *theAnalysis; }

    CMavQZNView& OpenCompare(std::function<void(CDialog&)> edit) {
        user.RunDialog(IDD_COMPARE_ALTERNATIVES_OPTIONS, [edit](CDialog& d) {
            edit(d);
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(MenuCommand(ID_COMPARE_ALTERNATIVES));
        return Opened<CMavQZNView>();
    }
    static void Choose(CDialog& d, int list, std::u16string_view name) {
        auto* box = d.GetDlgItemAs<CListBox>(list);
        box->SetCurSel(box->FindStringExact(-1, name));
    }
};

std::vector<double> RowShares(const Comparison& c) {
    std::vector<double> out;
    for (int r : c.rows)
        out.push_back(std::round(c.share[r] * 1e6) / 1e6);
    return out;
}

TEST_F(Compare, RowsByImportanceAndByAlternative) {
    for (int i = 1; i < 4; ++i)
        ASSERT_DOUBLE_EQ(a().m(i)->overallweight, a().m(0)->overallweight);
    CompareSettings s = CompAltDlg(nullptr).settings;
    s.detailLines = 4;
    Comparison c = CompareAlternatives(a(), s);
    EXPECT_EQ(RowShares(c), (std::vector<double>{60, 45, -30, 25}));
    EXPECT_FALSE(c.otherShown);
    s.byImportance = false;
    c = CompareAlternatives(a(), s);
    EXPECT_EQ(RowShares(c), (std::vector<double>{60, 45, 25, -30}));
    // Two lines: the rest pooled.
    s.detailLines = 2;
    c = CompareAlternatives(a(), s);
    EXPECT_NEAR(c.other, -5, 1e-9);
    EXPECT_TRUE(c.otherShown);
}

// A share of 0.1 in size is shown; an "Other" of 0.1 in size is not.
TEST_F(Compare, ATenthIsTheThreshold) {
    struct Case {
        std::vector<double> share;
        int detail;
        std::size_t rows;
        bool other;
    };
    for (const Case& k : {Case{{50, 0.1, -0.1}, 3, 3, false}, Case{{50, 0.0999, -0.0999}, 3, 1, false},
                          Case{{50, 49.9, 0.1}, 2, 2, false}, Case{{50, 49.9, -0.1}, 2, 2, false},
                          Case{{50, 49.8, 0.2}, 2, 2, true}}) {
        Comparison c;
        c.share = k.share;
        c.detail = k.detail;
        ChooseRows(c, true);
        EXPECT_EQ(c.rows.size(), k.rows) << k.share[1];
        EXPECT_EQ(c.otherShown, k.other) << k.share[2];
    }
}

// One alternative against itself: no rows, and the total bar 250 units long.
TEST_F(Compare, AnAlternativeAgainstItselfDrawsTheWholeTotalBar) {
    CMavQZNView& win = OpenCompare([](CDialog& d) { Choose(d, IDC_COMPARE_SECOND, u"A"); });
    ASSERT_NE(dynamic_cast<CompAltWin*>(&win), nullptr);
    std::vector<Drawn> bars;
    for (const Drawn& d : Only(Contents(win), Kind::Rect))
        if (d.bottom - d.top == 20) bars.push_back(d);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].Width(), 250);
    EXPECT_EQ(bars[0].fill, win.GetViewColor(u"Total bar"));
    EXPECT_EQ(frameWnd->GetWindowText(), u"Compare: A vs. A");
}

// The graph's bars: right for A's favour, left for B's, the longest 60 of 100 percent.
TEST_F(Compare, BarsGrowBySideAndShare) {
    CMavQZNView& win = OpenCompare([](CDialog&) {});
    std::vector<Drawn> bars;
    for (const Drawn& d : Only(Contents(win), Kind::Rect))
        if (d.bottom - d.top == 20) bars.push_back(d);
    ASSERT_EQ(bars.size(), 5u); // the total and four members
    const int axis = bars[0].left;
    EXPECT_EQ(bars[0].right - axis, 250);
    EXPECT_EQ(bars[1].right - axis, 150);
    EXPECT_EQ(bars[3].right, axis);
    EXPECT_EQ(axis - bars[3].left, 75);
    EXPECT_EQ(bars[3].fill, win.GetViewColor(u"Worst alt bars"));
    EXPECT_EQ(bars[1].fill, win.GetViewColor(u"Best alt bars"));
}

// A swapped pair is put in order for good; goal rows show a dash for the levels; Save as Text.
TEST_F(Compare, TheTableTextAndGoalRows) {
    goal* group = makegoal(a().numgoals(), &a(), a().g(0));
    a().addgoal(group);
    group->setname(u"Group");
    group->movemem(a().m(3));
    a().wtsstale = true;
    a().curtrades()->calcws();
    CMavQZNView& win = OpenCompare([](CDialog& d) {
        Choose(d, IDC_COMPARE_FIRST, u"B");
        Choose(d, IDC_COMPARE_SECOND, u"A");
        d.CheckDlgButton(IDC_COMPARE_GRAPH, 0);
        d.CheckDlgButton(IDC_COMPARE_TABLE, 1);
        d.CheckDlgButton(IDC_COMPARE_MEASURES_UNDER, 0);
        d.CheckDlgButton(IDC_COMPARE_GOAL_MEMBERS, 1);
    });
    auto* table = dynamic_cast<CompAltTbl*>(&win);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->settings.first->name(), std::u16string(u"A"));
    EXPECT_EQ(frameWnd->GetWindowText(), u"Compare: A vs. B");
    EXPECT_TRUE(HasLabel(Contents(win), u"\u2013"));
    std::unique_ptr<strvect> lines(win.GetTextLines());
    ASSERT_NE(lines, nullptr);
    const auto text = Lines(*lines);
    ASSERT_GE(text.size(), 8u);
    EXPECT_EQ(text[0].substr(0, text[0].find(u'\t')), a().g(0)->longname() + std::u16string(u" Utility for"));
    EXPECT_EQ(text[4], u"\t\t\tAlt1\tAlt2\t% Contribution\tTotal");
    EXPECT_EQ(text[5], u"Measure\t\tLevel\tLevel\tto Difference\tContribution");
    bool groupRow = false;
    for (const auto& l : text)
        if (l.rfind(u"Group\t\u2013\t\u2013\t", 0) == 0) groupRow = true;
    EXPECT_TRUE(groupRow);
}

// Detail lines that are no whole number keep the dialog open.
TEST_F(Compare, BadDetailLinesKeepTheDialogOpen) {
    user.RunDialog(IDD_COMPARE_ALTERNATIVES_OPTIONS, [](CDialog& d) {
        d.SetDlgItemText(IDC_COMPARE_LINES, u"three");
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        d.SetDlgItemText(IDC_COMPARE_LINES, u"99");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Data entry error", IDOK);
    CompAltDlg dialog(theMainFrame);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.settings.detailLines, 4);
}

} // namespace

namespace {

// Deleting a compared alternative closes the window rather than drawing a gone alternative.
TEST_F(Compare, DeletingAComparedAlternativeClosesTheWindow) {
    OpenCompare([](CDialog&) {});
    const HWND frame = frameWnd->GetSafeHwnd();
    ASSERT_TRUE(a().delalt(a().a(1), false));
    theMainFrame->AnalysisChanged(1, nullptr);
    platform::PumpMessages();
    EXPECT_EQ(CWnd::FromHandle(frame), nullptr);
}

} // namespace
