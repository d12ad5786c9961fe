// The sensitivity graph, the sensitivity table and the percentage weights as their commands
// open them: positions, colours, rescaled weights, the options dialogs' bad input, and the
// weights every window leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/CQZSensGrDlg.h"
#include "app/results/CQZSensWin.h"
#include "app/results/PctWeightsWin.h"
#include "app/results/QZRankDlg.h"
#include "app/results/QZSensGr.h"
#include "app/shell/ViewColours.h"
#include "app/tests/results/SensitivityFixture.h"
#include "graphics/TPolyshape.h"
#include "platform/core/CListBox.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace ranktest;
using namespace senstest;

class Sensitivity : public RankingHarness {
protected:
    void SetUp() override { Start(); }
    analysis& a() { return *theAnalysis; }

    // "&Sensitivity Graph" with the dialog changed by the script before OK.
    QZSensGr& OpenGraph(std::function<void(CDialog&)> change = {}) {
        user.RunDialog(IDD_SENSITIVITY_GRAPH_OPTIONS, [change](CDialog& d) {
            if (change) change(d);
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(MenuCommand(ID_SENSITIVITY_GRAPH));
        return Opened<QZSensGr>();
    }
    CQZSensWin& OpenTable(member* m, double percent) {
        user.RunDialog(IDD_RANKING_SELECTION, [m, percent](CDialog& d) {
            auto& dialog = static_cast<QZRankDlg&>(d);
            dialog.GetDlgItemAs<CListBox>(IDC_RANK_MEMBERS)->SelectString(-1, m->longname());
            platform::testing::TypeOver(*dialog.GetDlgItem(IDC_RANK_PERCENT),
                                        base::format(u"%g", percent));
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(MenuCommand(ID_SENSITIVITY_TABLE));
        return Opened<CQZSensWin>();
    }
    static void Choose(CDialog& d, member* m) {
        d.GetDlgItemAs<CListBox>(IDC_SENS_GRAPH_MEMBERS)->SelectString(-1, m->name());
    }
    std::vector<Drawn> LinesOf(const CMavQZNView& v) {
        std::vector<Drawn> out;
        for (const Drawn& d : Only(Contents(v), Kind::Line))
            if (d.penWidth == 2 && d.left == 150) out.push_back(d);
        return out;
    }
};

// ---- the sensitivity graph ----

TEST_F(Sensitivity, GraphLinesRunFromNoWeightToAllWeightAndTheBestIsLine2) {
    TwoByTwo f = MakeTwoByTwo(a());
    QZSensGr& graph = OpenGraph([&](CDialog& d) {
        Choose(d, f.A);
        d.CheckRadioButton(IDC_SENS_GRAPH_BY_OVERALL_RANK, IDC_SENS_GRAPH_BY_LOCAL_RANK,
                           IDC_SENS_GRAPH_BY_OVERALL_RANK);
    });
    ASSERT_EQ(graph.lines.GetItemsInContainer(), 2);
    // Y is best overall: its line is first, label row 0, colour "Line 2". Left ends are the
    // utilities on B (A without weight), right ends those on A; lo 0 and hi 1.
    const SensLine& y = *graph.lines.item(0);
    const SensLine& x = *graph.lines.item(1);
    EXPECT_EQ(y.alternative, f.Y);
    EXPECT_EQ(std::make_tuple(y.startY, y.endY, y.labelPosition), std::make_tuple(205, 400, 0));
    EXPECT_EQ(std::make_tuple(x.startY, x.endY, x.labelPosition), std::make_tuple(335, 75, 1));
    const COLORREF line2 = graph.GetViewColor(u"Line 2");
    EXPECT_EQ(line2, RGB(227, 10, 10));
    bool yDrawnInLine2 = false;
    for (const Drawn& d : Only(Contents(graph), Kind::Line))
        if (d.top == 205 && d.bottom == 400 && d.penWidth == 2) yDrawnInLine2 = d.pen == line2;
    EXPECT_TRUE(yDrawnInLine2);
    // The marker: weight 0.25 stands at 150 + 100 and reads "25.0".
    EXPECT_TRUE(HasLabel(Contents(graph), u"25.0"));
    bool marker = false;
    for (const Drawn& d : Only(Contents(graph), Kind::Line))
        marker = marker || (d.left == 250 && d.right == 250 && std::min(d.top, d.bottom) == 50 &&
                            std::max(d.top, d.bottom) == 425);
    EXPECT_TRUE(marker);
}

TEST_F(Sensitivity, GraphLabelOrdersAndColourCycle) {
    EXPECT_EQ(QZSensGr::LineColourNumber(0), 2);
    EXPECT_EQ(QZSensGr::LineColourNumber(12), 14);
    EXPECT_EQ(QZSensGr::LineColourNumber(13), 1);
    EXPECT_EQ(QZSensGr::LineColourNumber(14), 2);
    TwoByTwo f = MakeTwoByTwo(a());
    // Local rank on A: X first in the legend although Y is first overall.
    QZSensGr& graph = OpenGraph([&](CDialog& d) { Choose(d, f.A); });
    EXPECT_EQ(graph.labelOrder, 0);
    EXPECT_EQ(graph.lines.item(0)->alternative, f.Y);
    EXPECT_EQ(graph.lines.item(0)->labelPosition, 1);
    EXPECT_EQ(graph.lines.item(1)->labelY, 75);
}

TEST_F(Sensitivity, GraphMarkerOfASmallWeightIsPaddedAndWeightsStayAssessed) {
    TwoByTwo f = MakeTwoByTwo(a());
    DirectWeights(a(), a().g(0), {0.05, 0.95});
    OpenGraph([&](CDialog& d) { Choose(d, f.A); });
    EXPECT_TRUE(HasLabel(Contents(*view), u" 5.0"));
    const std::vector<double> shown = OverallWeights(a());
    EXPECT_EQ(shown, FreshWeights(a()));
}

TEST_F(Sensitivity, GraphOfTheOnlyMemberStartsEveryLineAtTheTop) {
    a().initqz(true);
    AddAlternative(a(), u"Other")->setlev(a().m(0), 0.5);
    a().m(0)->setname(u"Only");
    a().wtsstale = true;
    a().curtrades()->calcws();
    Announce();
    QZSensGr& graph = OpenGraph();
    ASSERT_EQ(graph.lines.GetItemsInContainer(), 2);
    // Without the member every weight is 0, so every alternative's left end is 1, the top.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(graph.lines.item(i)->startY, 75);
}

TEST_F(Sensitivity, GraphDialogRefusesCountsThatAreNoCount) {
    TwoByTwo f = MakeTwoByTwo(a());
    // Text and a negative number each get the message and keep the dialog open; a count
    // above the alternatives is cut to their number.
    int shownAfter = -1;
    user.RunDialog(IDD_SENSITIVITY_GRAPH_OPTIONS, [&](CDialog& d) {
        Choose(d, f.B);
        platform::testing::TypeOver(*d.GetDlgItem(IDC_SENS_GRAPH_LINES), u"many");
        d.ClickButton(IDOK);
        platform::testing::TypeOver(*d.GetDlgItem(IDC_SENS_GRAPH_LINES), u"-2");
        d.ClickButton(IDOK);
        shownAfter = std::stoi(base::toUtf8(d.GetDlgItemText(IDC_SENS_GRAPH_LINES)));
        platform::testing::TypeOver(*d.GetDlgItem(IDC_SENS_GRAPH_LINES), u"40");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK)
        .ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    EXPECT_TRUE(MenuCommand(ID_SENSITIVITY_GRAPH));
    QZSensGr& graph = Opened<QZSensGr>();
    EXPECT_EQ(shownAfter, 2);
    EXPECT_EQ(graph.lineCount, 2);
    EXPECT_EQ(graph.rankMember, f.B);
}

TEST_F(Sensitivity, GraphClosesWhenItsMemberIsDeleted) {
    TwoByTwo f = MakeTwoByTwo(a());
    OpenGraph([&](CDialog& d) { Choose(d, f.B); });
    const std::size_t open = frame().MDIChildren().size();
    ASSERT_TRUE(a().delmeas(f.B, true));
    frame().AnalysisChanged(1, nullptr);
    platform::PumpMessages();
    EXPECT_EQ(frame().MDIChildren().size(), open - 1);
}

// ---- the sensitivity table ----

TEST_F(Sensitivity, TableAtNoAndAllWeightAndTheWeightsAfterwards) {
    TwoByTwo f = MakeTwoByTwo(a());
    struct Case {
        double percent;
        double x, y;
    };
    // 0 %: the ranking without A, on B alone; 100 %: on A alone.
    for (Case c : {Case{0, 0.2, 0.6}, Case{100, 1, 0}}) {
        CQZSensWin& table = OpenTable(f.A, c.percent);
        ASSERT_EQ(table.utilities.size(), 2u);
        EXPECT_NEAR(table.utilities[0], c.x, 1e-12) << c.percent;
        EXPECT_NEAR(table.utilities[1], c.y, 1e-12) << c.percent;
        EXPECT_EQ(table.order.front(), c.x > c.y ? 0 : 1);
        // Every member's weight is the assessed one again for the other windows.
        const std::vector<double> shown = OverallWeights(a());
        EXPECT_EQ(shown, FreshWeights(a()));
    }
    // At 100 % Y's utility is 0: its bar is 3 units long.
    std::vector<Drawn> all = Contents(*view);
    const int yRow = LabelOf(all, u"Y").top;
    std::vector<Drawn> bars = BarsOfRow(all, yRow);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].Width(), 3);
    std::unique_ptr<strvect> text(static_cast<CQZSensWin*>(view)->GetTextLines());
    std::vector<std::u16string> lines = Lines(*text);
    EXPECT_EQ(lines[0], u"Overall ranking with A Measure Weight = 100 %");
    EXPECT_EQ(lines[4].substr(0, 2), u" X");
}

TEST_F(Sensitivity, TableWithoutAlternativesPutsTheCaptionAt200) {
    TwoByTwo f = MakeTwoByTwo(a());
    ASSERT_TRUE(a().delalt(f.Y, false));
    ASSERT_TRUE(a().delalt(f.X, false));
    OpenTable(f.A, 50);
    std::vector<Drawn> all = Contents(*view);
    EXPECT_EQ(LabelOf(all, u"Preference Set = NEW PREF. SET").top, 200);
}

TEST_F(Sensitivity, TableRefusesTheOverallGoalAndLeavesNoWindow) {
    MakeTwoByTwo(a());
    // The windows on the analysis it started over have closed.
    platform::PumpMessages();
    const std::size_t open = frame().MDIChildren().size();
    user.RunDialog(IDD_RANKING_SELECTION, [&](CDialog& d) {
        static_cast<QZRankDlg&>(d).rankMember = a().g(0);
        d.EndDialog(IDOK);
    });
    user.ExpectMessageBox(u"Sensitivity not meaningful for OVERALL goal", IDOK);
    EXPECT_TRUE(MenuCommand(ID_SENSITIVITY_TABLE));
    EXPECT_EQ(frame().MDIChildren().size(), open);
    EXPECT_EQ(frame().lastView, nullptr);
}

// ---- percentage weights ----

TEST_F(Sensitivity, EffectiveWeightsFollowTheSpreadTheAlternativesShow) {
    TwoByTwo f = MakeTwoByTwo(a());
    DirectWeights(a(), a().g(0), {0.5, 0.5});
    struct Case {
        double bx, by;   // B's levels of X and Y
        double a, b;     // effective weights of A and B
    };
    // A always spreads 1; B spreads |bx - by|.
    for (Case c : {Case{0.5, 0.5, 100, 0}, Case{0, 1, 50, 50}, Case{0.2, 0.6, 100 / 1.4, 40 / 1.4}}) {
        f.X->setlev(f.B, c.bx);
        f.Y->setlev(f.B, c.by);
        std::vector<double> e = ComputeEffectiveWeights(a());
        EXPECT_NEAR(e[0], c.a, 1e-9);
        EXPECT_NEAR(e[1], c.b, 1e-9);
        EXPECT_NEAR(e[0] + e[1], 100, 1e-9);
    }
    // Nobody differs at all, or one alternative only: every effective weight is 0.
    f.X->setlev(f.A, 0);
    f.X->setlev(f.B, 0.6);
    EXPECT_EQ(ComputeEffectiveWeights(a()), std::vector<double>({0, 0}));
    ASSERT_TRUE(a().delalt(f.Y, false));
    f.X->setlev(f.A, 1);
    EXPECT_EQ(ComputeEffectiveWeights(a()), std::vector<double>({0, 0}));
}

TEST_F(Sensitivity, PercentageWeightsWindowListsBothColumnsByWeight) {
    MakeTwoByTwo(a());
    EXPECT_TRUE(MenuCommand(ID_PERCENTAGE_WEIGHTS));
    PctWeightsWin& win = Opened<PctWeightsWin>();
    EXPECT_EQ(win.title, u"Pct. Weights for NEW PREF. SET Preference Set");
    std::vector<Drawn> all = Contents(win);
    // B (75 %) before A (25 %); B's effective weight 0.4 x 0.75 against A's 1 x 0.25.
    EXPECT_EQ(LabelOf(all, u"B").top, 175);
    EXPECT_EQ(LabelOf(all, u"A").top, 200);
    std::unique_ptr<strvect> text(win.GetTextLines());
    std::vector<std::u16string> lines = Lines(*text);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], u"Percentage Weights for Preference Set NEW PREF. SET");
    EXPECT_EQ(lines[2], u"\t\t\t\tPercentage\tEffective");
    EXPECT_NE(lines[5].find(u"75"), std::u16string::npos);
    EXPECT_NE(lines[5].find(u"54.5"), std::u16string::npos) << base::toUtf8(lines[5]);
}

} // namespace
