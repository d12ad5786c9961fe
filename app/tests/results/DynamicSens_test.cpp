// Dynamic sensitivity as "D&ynamic Sensitivity" opens it, with the mouse and the keyboard of a
// user: dragged and typed weights, the weight rule for measures and goals, local weights, the
// ranking pane following (also while the drag lasts), Restore, Save and closing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/resources/ResourceIds.h"
#include "app/results/DynamicSens.h"
#include "app/shell/CSplashWnd.h"
#include "app/tests/results/SensitivityFixture.h"
#include "app/views/WtEdit.h"
#include "graphics/TShape.h"
#include "model/prefs/directmuf.h"
#include "platform/core/CPropertySheet.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace ranktest;
using namespace senstest;

class DynamicSens : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        // The start-up picture would take the first key.
        if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
    }
    analysis& a() { return *theAnalysis; }

    // Measures A 0.2, B 0.3 and C 0.5 under the overall goal; alternatives X, Y, Z.
    void ThreeMeasures() {
        a().initqz(true);
        a().m(0)->setname(u"A");
        AddMeasure(a(), u"B");
        AddMeasure(a(), u"C");
        a().a(0)->setname(u"X");
        AddAlternative(a(), u"Y");
        AddAlternative(a(), u"Z");
        const double levels[3][3] = {{1, 0, 0.2}, {0, 1, 0.3}, {0.4, 0.4, 0.9}};
        for (int x = 0; x < 3; ++x)
            for (int m = 0; m < 3; ++m)
                a().a(x)->setlev(a().m(m), levels[x][m]);
        DirectWeights(a(), a().g(0), {0.2, 0.3, 0.5});
        Announce();
    }
    // Goal G (D, E) and measure F under the overall goal.
    goal* GoalAndMeasure(const std::vector<double>& top, const std::vector<double>& inside) {
        a().initqz(true);
        a().m(0)->setname(u"F");
        goal* g = AddGoal(a(), u"G");
        AddMeasure(a(), u"D", g);
        AddMeasure(a(), u"E", g);
        AddAlternative(a(), u"Y");
        for (int m = 0; m < 3; ++m) {
            a().a(0)->setlev(a().m(m), m == 0 ? 1 : 0);
            a().a(1)->setlev(a().m(m), m == 0 ? 0 : 1);
        }
        // With its own MUF the overall goal's members are F, then G; without, F, D and E.
        if (!inside.empty()) DirectWeights(a(), g, inside);
        DirectWeights(a(), a().g(0), top);
        Announce();
        return g;
    }

    DynamicSensTop& Open() {
        user.RunDialog(IDD_STACKED_RANKING_OPTIONS, [](CDialog& d) { d.ClickButton(IDOK); });
        EXPECT_TRUE(MenuCommand(ID_DYNAMIC_SENSITIVITY));
        DynamicSensTop& top = Opened<DynamicSensTop>();
        ranking = top.RankingPane();
        EXPECT_NE(ranking, nullptr);
        return top;
    }
    WtBar& RowOf(DynamicSensTop& top, member* m) {
        for (int i = 0; i < top.bars.GetItemsInContainer(); ++i)
            if (top.bars.wb(i)->mem == m) return *top.bars.wb(i);
        throw std::runtime_error("no row for the member");
    }
    // Drags the bar's end so that the bar is length units long.
    void DragTo(DynamicSensTop& top, member* m, int length, bool release = true) {
        WtBar& row = RowOf(top, m);
        const int y = row.bar->Top() + 8;
        const int left = row.bar->Left();
        Press(ClientOf(row.bar->Right(), y));
        MoveTo(ClientOf(left + length / 2, y));
        MoveTo(ClientOf(left + length, y));
        if (release) Release(ClientOf(left + length, y));
    }
    void Type(DynamicSensTop& top, member* m, const char16_t* text) {
        WtBar& row = RowOf(top, m);
        Click(ClientOf(row.label->Left() + 2, row.label->Top() + 5));
        ASSERT_EQ(top.edits.size(), 1u) << "no weight box opened";
        platform::testing::TypeOver(*top.edits.front(), text);
        // Enter through the message loop, where the box takes it as the end of its edit.
        top.edits.front()->PostMessage(WM_KEYDOWN, VK_RETURN, 0);
        platform::PumpMessages();
    }
    double W(DynamicSensTop& top, int measure) { return top.WorkingWeight(a().m(measure)); }
    std::vector<std::u16string> RankedNames() {
        std::vector<std::u16string> names;
        for (int x : ranking->ranking.order)
            names.emplace_back(a().a(x)->name());
        return names;
    }
    DynamicSensBottom* ranking = nullptr;
};

TEST_F(DynamicSens, DraggingAMeasureGivesWholePercentsAndRescalesTheOthers) {
    ThreeMeasures();
    DynamicSensTop& top = Open();
    EXPECT_NEAR(W(top, 0), 0.2, 1e-12);
    struct Case {
        int length;
        double a;
    };
    // 200 units are 50 %, 199 units 49 %, anything past 400 units 100 %.
    for (Case c : {Case{200, 0.5}, Case{199, 0.49}, Case{450, 1.0}}) {
        ASSERT_TRUE(MenuCommand(ID_RESTORE_WEIGHTS));
        DragTo(top, a().m(0), c.length);
        EXPECT_NEAR(W(top, 0), c.a, 1e-12) << c.length;
        EXPECT_NEAR(W(top, 1), 0.3 * (1 - c.a) / 0.8, 1e-12) << c.length;
        EXPECT_NEAR(W(top, 2), 0.5 * (1 - c.a) / 0.8, 1e-12) << c.length;
        // The members' overall weights and the ranking pane follow the working set.
        EXPECT_NEAR(a().m(0)->overallweight, c.a, 1e-12);
    }
    // All of the weight on A: the ranking is the ranking on A alone.
    EXPECT_EQ(RankedNames(), std::vector<std::u16string>({u"X", u"Z", u"Y"}));
}

TEST_F(DynamicSens, TheRankingFollowsWhileTheDragLastsAndTheReleaseCounts) {
    ThreeMeasures();
    DynamicSensTop& top = Open();
    ASSERT_EQ(RankedNames(), std::vector<std::u16string>({u"Z", u"Y", u"X"}));
    DragTo(top, a().m(1), 400, false); // B to 100 %, not released
    EXPECT_TRUE(ranking->rebuildPending);
    ranking->Invalidate(true);
    ranking->UpdateWindow();
    EXPECT_EQ(RankedNames(), std::vector<std::u16string>({u"Y", u"Z", u"X"}));
    // Back to 20 % before the release: the weights start again from those of the press.
    WtBar& row = RowOf(top, a().m(1));
    Release(ClientOf(row.bar->Left() + 80, row.bar->Top() + 8));
    EXPECT_NEAR(W(top, 1), 0.2, 1e-12);
    EXPECT_NEAR(W(top, 0), 0.2 * 0.8 / 0.7, 1e-12);
}

TEST_F(DynamicSens, DraggingAGoalScalesTheMeasuresUnderItAndTheRest) {
    goal* g = GoalAndMeasure({0.6, 0.4}, {0.5, 0.5}); // F 0.6, D 0.2, E 0.2
    DynamicSensTop& top = Open();
    EXPECT_NEAR(top.WorkingWeight(g), 0.4, 1e-12);
    DragTo(top, g, 240); // 60 %
    EXPECT_NEAR(top.WorkingWeight(g), 0.6, 1e-12);
    EXPECT_NEAR(W(top, 1), 0.3, 1e-12);       // D x 0.6 / 0.4
    EXPECT_NEAR(W(top, 2), 0.3, 1e-12);       // E
    EXPECT_NEAR(W(top, 0), 0.4, 1e-12);       // F x 0.4 / 0.6
}

TEST_F(DynamicSens, AGoalWithoutWeightSpreadsItsNewWeightByTheAssessments) {
    struct Case {
        std::vector<double> top, inside;
        double d, e;
    };
    // G without weight: its new 0.4 goes to D and E by their weights within G, equally when G
    // has no MUF of its own and its measures nothing in the overall one.
    for (const Case& c : {Case{{1, 0}, {0.25, 0.75}, 0.1, 0.3}, Case{{1, 0, 0}, {}, 0.2, 0.2}}) {
        goal* g = GoalAndMeasure(c.top, c.inside);
        DynamicSensTop& top = Open();
        ASSERT_NEAR(top.WorkingWeight(g), 0, 1e-12);
        top.SetWeight(g, 0.4);
        EXPECT_NEAR(top.WorkingWeight(g), 0.4, 1e-12);
        EXPECT_NEAR(W(top, 1), c.d, 1e-12);
        EXPECT_NEAR(W(top, 2), c.e, 1e-12);
        EXPECT_NEAR(W(top, 0), 0.6, 1e-12);
        top.GetParentFrame()->SendMessage(WM_CLOSE);
        platform::PumpMessages();
    }
}

TEST_F(DynamicSens, TypedWeightsAreHeldInsideTheirRangeAndOthersAtZeroShareTheRest) {
    ThreeMeasures();
    DirectWeights(a(), a().g(0), {1, 0, 0});
    DynamicSensTop& top = Open();
    Type(top, a().m(0), u"40");
    EXPECT_NEAR(W(top, 0), 0.4, 1e-12);
    EXPECT_NEAR(W(top, 1), 0.3, 1e-12); // (1 - x) / (n - 1): the others had nothing
    EXPECT_NEAR(W(top, 2), 0.3, 1e-12);
    Type(top, a().m(0), u"0");
    EXPECT_NEAR(W(top, 0), 0.001, 1e-12);
    Type(top, a().m(0), u"100");
    EXPECT_NEAR(W(top, 0), 0.999, 1e-12);
    // Outside 0 .. 100 the box itself refuses and the weight stays.
    user.AnswerMessageBox(IDOK);
    Type(top, a().m(0), u"150");
    EXPECT_NEAR(W(top, 0), 0.999, 1e-12);
}

TEST_F(DynamicSens, LocalWeightsShowOnlyPlainAdditiveMufs) {
    goal* g = GoalAndMeasure({0.6, 0.4}, {0.3, 0.3});
    // G's MUF turns multiplicative: it has no block in local mode.
    tradeset* set = a().curtrades();
    for (int i = 0; i < set->mufs.GetItemsInContainer(); ++i)
        if (auto* d = dynamic_cast<directmuf*>(set->mufs.mu(i)); d && d->mgoal == g) {
            d->additive = false;
            d->weights.set(0.3, 0);
            d->weights.set(0.3, 1);
        }
    a().wtsstale = true;
    set->calcws();
    DynamicSensTop& top = Open();
    EXPECT_TRUE(MenuCommand(ID_LOCAL_WEIGHTS));
    ASSERT_TRUE(top.localMode);
    std::vector<member*> rows;
    for (int i = 0; i < top.bars.GetItemsInContainer(); ++i)
        rows.push_back(top.bars.wb(i)->mem);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_NE(std::find(rows.begin(), rows.end(), g), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), a().m(0)), rows.end());
    EXPECT_TRUE(HasLabel(Contents(top), u"Members of OVERALL Goal"));
    // Local weights are within the goal: G's 0.4 becomes 0.5 there, F follows.
    DragTo(top, g, 200);
    EXPECT_NEAR(top.WorkingWeight(g), 0.5, 1e-12);
    EXPECT_NEAR(top.WorkingWeight(a().m(0)), 0.5, 1e-12);
    EXPECT_TRUE(MenuCommand(ID_LOCAL_WEIGHTS));
    EXPECT_FALSE(top.localMode);
}

// The ranking's caption names the set it is built under, the working set, in either mode; the
// analysis's current set stays unnamed there.
TEST_F(DynamicSens, TheRankingCaptionNamesTheWorkingSet) {
    ThreeMeasures();
    a().footset = true;
    const std::u16string current = a().curtrades()->name();
    DynamicSensTop& top = Open();
    const std::u16string prefix = u"Preference Set = ";
    EXPECT_TRUE(HasLabel(Contents(*ranking), prefix + u"Sensitivity"));
    EXPECT_FALSE(HasLabel(Contents(*ranking), prefix + current));
    EXPECT_TRUE(MenuCommand(ID_LOCAL_WEIGHTS));
    ASSERT_NE(top.working, nullptr);
    EXPECT_NE(top.working->name(), current);
    EXPECT_TRUE(HasLabel(Contents(*ranking), prefix + top.working->name()));
}

TEST_F(DynamicSens, RestoreSaveAndCloseLeaveTheRightWeights) {
    ThreeMeasures();
    DynamicSensTop& top = Open();
    const std::vector<double> assessed = OverallWeights(a());
    const std::vector<std::u16string> before = RankedNames();
    DragTo(top, a().m(1), 400);
    ASSERT_NE(RankedNames(), before);
    // Save Weights: a new set with the changed weights; the window keeps its working set.
    const int sets = a().numtradesets();
    user.RunSheet(u"Preference Set Properties", [](CPropertySheet& s) { s.PressButton(PSBTN_CANCEL); });
    EXPECT_TRUE(MenuCommand(ID_SAVE_WEIGHTS));
    ASSERT_EQ(a().numtradesets(), sets + 1);
    EXPECT_NEAR(a().tset(sets)->mufs.mu(0)->weightof(a().m(1)), 1.0, 1e-12);
    // Restore Weights from the ranking pane: the current set's weights, and the ranking.
    ranking->GetParentFrame()->SetActiveView(ranking);
    EXPECT_TRUE(MenuCommand(ID_RESTORE_WEIGHTS));
    EXPECT_EQ(OverallWeights(a()), assessed);
    EXPECT_EQ(RankedNames(), before);
    // An update hint rebuilds the ranking pane under the new working set (the old is gone).
    frame().AnalysisChanged(4, nullptr);
    EXPECT_EQ(RankedNames(), before);
    // Closing leaves the current set's weights.
    DragTo(top, a().m(2), 0);
    ASSERT_NE(OverallWeights(a()), assessed);
    top.GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    EXPECT_EQ(OverallWeights(a()), assessed);
}

TEST_F(DynamicSens, DeletingAnAlternativeRemakesTheWorkingSet) {
    ThreeMeasures();
    DynamicSensTop& top = Open();
    DragTo(top, a().m(0), 300);
    // A name only the set made before the deletion bears (an address could be reused).
    top.working->setname(u"Made before the deletion");
    const bool assessing = static_cast<qznanalysis&>(a()).assessing;
    static_cast<qznanalysis&>(a()).assessing = false;
    ASSERT_TRUE(a().delalt(a().a(2), true));
    static_cast<qznanalysis&>(a()).assessing = assessing;
    frame().AnalysisChanged(1, nullptr);
    ASSERT_NE(top.working, nullptr);
    EXPECT_NE(std::u16string(top.working->name()), u"Made before the deletion");
    EXPECT_EQ(ranking->ranking.order.size(), 2u);
    EXPECT_NEAR(W(top, 0), 0.2, 1e-12);
}

// A deletion and an addition leave the counts as they were: the working set is made anew all
// the same, since the copy still names the deleted alternative.
TEST_F(DynamicSens, ADeletionFollowedByAnAdditionRemakesTheWorkingSet) {
    ThreeMeasures();
    DynamicSensTop& top = Open();
    top.working->setname(u"Made before the deletion");
    auto& program = static_cast<qznanalysis&>(a());
    const bool assessing = program.assessing;
    program.assessing = false;
    ASSERT_TRUE(a().delalt(a().a(2), true));
    AddAlternative(a(), u"W");
    program.assessing = assessing;
    frame().AnalysisChanged(1, nullptr);
    ASSERT_NE(top.working, nullptr);
    EXPECT_NE(std::u16string(top.working->name()), u"Made before the deletion");
    EXPECT_EQ(ranking->ranking.order.size(), 3u);
}

} // namespace
