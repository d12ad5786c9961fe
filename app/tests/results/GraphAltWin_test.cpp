// The graph of one alternative: bars and wedges from the members' weights and utilities, the
// "Other" bar, the colours, and the dialog's count.
#include <gtest/gtest.h>

#include <cmath>

#include "app/resources/ResourceIds.h"
#include "app/resources/ResultsDialogIds.h"
#include "app/results/GraphAltWin.h"
#include "app/tests/results/RankingTestSupport.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "platform/core/CListBox.h"

namespace {

using namespace ranktest;

class GraphAlt : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    analysis& a() { return *theAnalysis; }
    GraphAltWin& OpenGraph(std::function<void(CDialog&)> edit) {
        user.RunDialog(IDD_ALTERNATIVE_GRAPH_OPTIONS, [edit](CDialog& d) {
            auto* goals = d.GetDlgItemAs<CListBox>(IDC_GRAPH_ALT_GOALS);
            goals->SetCurSel(goals->FindStringExact(-1, theAnalysis->g(0)->name()));
            edit(d);
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(MenuCommand(ID_GRAPH_ALTERNATIVE));
        return Opened<GraphAltWin>();
    }
};

// Four equal petals: each a quarter turn counterclockwise from the top.
TEST_F(GraphAlt, EqualPetalsAreQuarterTurns) {
    GraphAltWin& win = OpenGraph([](CDialog& d) {
        d.SetDlgItemText(IDC_GRAPH_ALT_BARS, u"4");
        d.CheckDlgButton(IDC_GRAPH_ALT_PETAL, 1);
        d.CheckDlgButton(IDC_GRAPH_ALT_BAR_GRAPH, 0);
        d.CheckDlgButton(IDC_GRAPH_ALT_PROPORTIONAL, 0);
        d.CheckDlgButton(IDC_GRAPH_ALT_EQUAL_WIDTHS, 1);
    });
    ASSERT_GE(win.bars.GetItemsInContainer(), 4);
    const std::pair<int, int> ends[] = {{150, 237}, {300, 387}, {450, 237}, {300, 87}};
    int x = 300, y = 87;
    for (int j = 0; j < 4; ++j) {
        AltBar* b = win.bars.item(j);
        EXPECT_EQ(std::make_pair(b->startX, b->startY), std::make_pair(x, y)) << j;
        EXPECT_NEAR(b->endX, ends[j].first, 1) << j;
        EXPECT_NEAR(b->endY, ends[j].second, 1) << j;
        x = b->endX, y = b->endY;
    }
}

// One bar fewer than candidates: the heaviest by weight plus "Other" holding the last one;
// the first bar is coloured "Bar 2".
TEST_F(GraphAlt, OneBarFewerPoolsTheRemainingCandidate) {
    goal* top = a().g(0);
    const int members = top->members.GetItemsInContainer();
    GraphAltWin& win = OpenGraph([members](CDialog& d) {
        d.SetDlgItemText(IDC_GRAPH_ALT_BARS, base::format(u"%d", members - 1));
    });
    ASSERT_TRUE(win.hasOther);
    ASSERT_EQ(win.bars.GetItemsInContainer(), members);
    AltBar* other = win.bars.item(members - 1);
    EXPECT_EQ(other->name, u"Other");
    member* lightest = top->members.mem(0);
    for (int i = 1; i < members; ++i)
        if (top->members.mem(i)->overallweight < lightest->overallweight)
            lightest = top->members.mem(i);
    // Its bar width is its weight's share, its height its utility.
    alter* x = win.settings.alternative;
    const double u = std::clamp(lightest->u(x, nullptr, nullptr), 0.01, 0.99);
    EXPECT_EQ(other->top, 400 + static_cast<int>(std::trunc(-325 * u)));
    std::vector<Drawn> bars;
    for (const Drawn& d : Only(Contents(win), Kind::Rect))
        if (d.bottom == 400) bars.push_back(d);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars[0].fill, win.GetViewColor(u"Bar 2"));
    EXPECT_EQ(frameWnd->GetWindowText(), std::u16string(u"Graph of ") + x->longname());
}

// A count that is no whole number keeps the dialog open.
TEST_F(GraphAlt, BadCountsKeepTheDialogOpen) {
    user.RunDialog(IDD_ALTERNATIVE_GRAPH_OPTIONS, [](CDialog& d) {
        d.SetDlgItemText(IDC_GRAPH_ALT_BARS, u"4.5");
        d.ClickButton(IDOK);
        EXPECT_FALSE(d.IsEnded());
        d.ClickButton(IDCANCEL);
    });
    user.ExpectMessageBox(u"Data entry error", IDOK);
    GraphAltDlg dialog(theMainFrame);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
