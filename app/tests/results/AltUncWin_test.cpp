// The simulation graph, opened through its command and options dialog as a user opens it.
#include "app/results/AltUncWin.h"

#include <gtest/gtest.h>

#include "UncertaintyFixture.h"
#include "app/resources/ResourceIds.h"
#include "app/resources/UncertaintyDialogIds.h"
#include "app/tests/views/ViewHarness.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "platform/core/Progress.h"

namespace {

using resultstest::BuildUncertaintyModel;

class AltUncWinTest : public viewtest::ViewHarness {
protected:
    AltUncWinTest() {
        Start();
        model = BuildUncertaintyModel(*theAnalysis);
    }

    // Opens the graph through "Alternative Uncertainty Graph"; the script sets the dialog.
    AltUncWin& OpenGraph(std::function<void(CDialog&)> script = {}) {
        user.RunDialog(IDD_SIMULATION_GRAPH_OPTIONS, [script](CDialog& d) {
            if (script) script(d);
            d.ClickButton(IDOK);
        });
        frame().SendMessage(WM_COMMAND, ID_ALTERNATIVE_UNCERTAINTY);
        platform::PumpMessages();
        auto* graph = dynamic_cast<AltUncWin*>(theMainFrame->lastView);
        if (!graph) throw std::runtime_error("no simulation graph opened");
        view = graph;
        frameWnd = graph->GetParentFrame();
        Resize(800, 700);
        return *graph;
    }

    static void ChooseLevels(CDialog& d) {
        d.GetDlgItemAs<CListBox>(IDC_SIM_GRAPH_ALTERNATIVES)->SelectString(-1, u"Risky");
        auto* members = d.GetDlgItemAs<CListBox>(IDC_UNC_MEMBERS);
        members->SelectString(-1, u"Cost");
        d.CheckDlgButton(IDC_UNC_UTILITIES, 0);
        d.CheckDlgButton(IDC_UNC_LEVELS, 1);
    }

    // The cumulative curve: the polyline of width 2.
    pxg::TPolyline* Curve(AltUncWin& graph) {
        for (int i = 0; i < graph.picture->Count(); ++i)
            if (auto* line = dynamic_cast<pxg::TPolyline*>(graph.picture->At(i));
                line && line->lineWidth == 2)
                return line;
        return nullptr;
    }

    std::vector<pxg::TRectangle*> Bars(AltUncWin& graph) {
        std::vector<pxg::TRectangle*> bars;
        for (int i = 0; i < graph.picture->Count(); ++i)
            if (auto* bar = dynamic_cast<pxg::TRectangle*>(graph.picture->At(i)))
                bars.push_back(bar);
        return bars;
    }

    resultstest::UncertaintyModel model;
};

TEST_F(AltUncWinTest, OneSeedGivesOnePicture) {
    AltUncWin& graph = OpenGraph(ChooseLevels);
    EXPECT_EQ(graph.GetViewTitle(), u"Simulation Graph for Risky Alternative");
    std::vector<std::string> first = PaintedLines();
    graph.Rebuild();
    EXPECT_EQ(PaintedLines(), first);
    theAnalysis->simseed = 77;
    graph.Rebuild();
    EXPECT_NE(PaintedLines(), first);
}

// 1000 trials: step 10, so 100 points besides the two ends; the histogram's bars hold them all.
TEST_F(AltUncWinTest, ThousandTrialsGiveAHundredCurvePoints) {
    theAnalysis->simruns = 1000;
    AltUncWin& graph = OpenGraph(ChooseLevels);
    pxg::TPolyline* curve = Curve(graph);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->Count(), 102);
    EXPECT_EQ(curve->First()->x, 150);
    EXPECT_EQ(curve->Last()->x, 550);
    EXPECT_EQ(curve->Last()->y, 75);
    std::vector<pxg::TRectangle*> bars = Bars(graph);
    ASSERT_EQ(bars.size(), 10u);
    int height = 0;
    for (pxg::TRectangle* bar : bars)
        height += std::abs(bar->Bottom() - bar->Top());
    // Each bar is truncated on its own, so the heights add up to at most the full 325.
    EXPECT_LE(height, 325);
    EXPECT_GE(height, 315);
}

// Equal results take the measure's range as the axis.
TEST_F(AltUncWinTest, EqualResultsTakeTheMeasuresRange) {
    AltUncWin& graph = OpenGraph([](CDialog& d) {
        auto* alternatives = d.GetDlgItemAs<CListBox>(IDC_SIM_GRAPH_ALTERNATIVES);
        ChooseLevels(d);
        alternatives->SelectString(-1, u"Steady");
    });
    (void)graph;
    std::vector<std::u16string> texts = PaintedTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"0"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"10"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"for Steady Alternative"), texts.end());
}

// Every result 0 on a range of 0 to 0: the axis stays 0 to 0, every value in bar 0, and the
// curve rises at the axis's left end instead of dividing by zero.
TEST_F(AltUncWinTest, ARangeWithoutWidthDrawsAVerticalRise) {
    model.cost->rangehigh = 0;
    model.steady->setlev(model.cost, 0);
    AltUncWin& graph = OpenGraph([](CDialog& d) {
        auto* alternatives = d.GetDlgItemAs<CListBox>(IDC_SIM_GRAPH_ALTERNATIVES);
        ChooseLevels(d);
        alternatives->SelectString(-1, u"Steady");
    });
    pxg::TPolyline* curve = Curve(graph);
    ASSERT_NE(curve, nullptr);
    for (int i = 1; i + 1 < curve->Count(); ++i)
        EXPECT_EQ(curve->Vertices()->at(i)->x, 150) << i;
    std::vector<pxg::TRectangle*> bars = Bars(graph);
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(std::abs(bars[0]->Bottom() - bars[0]->Top()), 325);
    EXPECT_EQ(std::abs(bars[1]->Bottom() - bars[1]->Top()), 0);
}

TEST_F(AltUncWinTest, HistogramCountsPutDriftInTheLastBar) {
    std::vector<double> values = {0, 0.1, 0.5, 0.5, 0.99, 1.0, 1.0 + 1e-9};
    std::vector<int> counts = AltUncWin::HistogramCounts(values, 0, 1, 2);
    EXPECT_EQ(counts, (std::vector<int>{4, 3}));
    EXPECT_EQ(AltUncWin::HistogramCounts({3, 3, 3}, 3, 3, 4), (std::vector<int>{3, 0, 0, 0}));
}

// The graph's alternative deleted: the window closes on the announcement.
TEST_F(AltUncWinTest, ClosesWhenItsAlternativeGoes) {
    OpenGraph(ChooseLevels);
    const int open = shelltest::ChildWindows(frame()); // the graph and the analysis's others
    theAnalysis->delalt(model.risky, true);
    frame().AnalysisChanged(1, nullptr);
    platform::PumpMessages();
    EXPECT_EQ(shelltest::ChildWindows(frame()), open - 1);
}

// "Update active window..." shows the graph's own settings and applies the new ones.
TEST_F(AltUncWinTest, UpdateTakesNewSettings) {
    AltUncWin& graph = OpenGraph(ChooseLevels);
    ASSERT_EQ(Bars(graph).size(), 10u);
    user.RunDialog(IDD_SIMULATION_GRAPH_OPTIONS, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_SIM_GRAPH_BARS), u"10");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_UNC_LEVELS), 1); // levels, as the graph shows them
        d.SetDlgItemText(IDC_SIM_GRAPH_BARS, u"20");
        d.CheckDlgButton(IDC_SIM_GRAPH_CUMULATIVE, 0);
        d.ClickButton(IDOK);
    });
    frame().SendMessage(WM_COMMAND, ID_UPDATE_WINDOW);
    platform::PumpMessages();
    EXPECT_EQ(graph.bars, 20);
    EXPECT_EQ(Bars(graph).size(), 20u);
    EXPECT_EQ(Curve(graph), nullptr);
}

// Cancel leaves a note and no figures.
TEST_F(AltUncWinTest, CancelLeavesANote) {
    platform::ProgressHookScope hook([](platform::ProgressRun& run) { run.Cancel(); });
    AltUncWin& graph = OpenGraph();
    EXPECT_EQ(Curve(graph), nullptr);
    std::vector<std::u16string> texts = PaintedTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], u"The simulation was cancelled.");
}

} // namespace
