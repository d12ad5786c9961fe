// The ranking results graph and the measure equivalents ranking as their commands open them.
#include <gtest/gtest.h>

#include <cmath>

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/CQZMeasEquiv.h"
#include "app/results/ResGraphWin.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/tests/results/SensitivityFixture.h"
#include "app/views/MFCPort.h"
#include "graphics/TPolyshape.h"
#include "platform/core/CListBox.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace ranktest;
using namespace senstest;

// Runs the real menu commands against a small analysis. The openers script the answers to the
// options dialog first, then issue the command and hand back the window it opened, so each test
// can compare that window with figures worked out by hand or by Bisect.
class ResultsGraphs : public RankingHarness {
protected:
    void SetUp() override { Start(); }
    analysis& a() { return *theAnalysis; }

    ResGraphWin& OpenGraph(member* g, const char16_t* count) {
        user.RunDialog(IDD_RANKING_GRAPH_OPTIONS, [g, count](CDialog& d) {
            d.GetDlgItemAs<CListBox>(IDC_RES_GRAPH_GOALS)->SelectString(-1, g->name());
            platform::testing::TypeOver(*d.GetDlgItem(IDC_RES_GRAPH_COUNT), count);
            d.ClickButton(IDOK);
        });
        // The dialog comes up while this command runs, so its script has to be in place before it.
        // The check is an EXPECT because gtest's ASSERT macros need a function returning void.
        EXPECT_TRUE(MenuCommand(ID_RANKING_GRAPH));
        return Opened<ResGraphWin>();
    }
    CQZMeasEquiv& OpenEquivalents(measure* m) {
        user.RunDialog(IDD_GETNAME, [m](CDialog& d) {
            d.GetDlgItemAs<CListBox>(IDC_PICK_LIST)->SelectString(-1, m->name());
            d.ClickButton(IDOK);
        });
        EXPECT_TRUE(MenuCommand(ID_MEASURE_EQUIVALENTS));
        return Opened<CQZMeasEquiv>();
    }
    // Picks out the lines drawn for alternatives by their width of 2; polylines of other widths
    // are left out. The pointers refer to shapes in the view's own picture, so they must not be
    // used after the picture is rebuilt.
    std::vector<const pxg::TPolyline*> Polylines(const CMavQZNView& v) {
        std::vector<const pxg::TPolyline*> out;
        for (int i = 0; i < v.picture->Count(); ++i)
            if (auto* p = dynamic_cast<const pxg::TPolyline*>(v.picture->At(i)); p && p->lineWidth == 2)
                out.push_back(p);
        return out;
    }
    // The level of m at which X, with every other measure at its best, reaches u: found by
    // bisection over the measure's range widened a hundredfold.
    double Bisect(measure* m, double u) {
        // The first alternative serves as the probe, so its real levels are set aside here and put
        // back at the end. A level of 1 is the best only on measures that run from 0 to 1 with
        // more being better.
        alter* probe = a().a(0);
        std::vector<double> kept;
        for (int i = 0; i < a().nummeas(); ++i) {
            kept.push_back(probe->getlev(a().m(i)));
            probe->setlev(a().m(i), 1);
        }
        auto overall = [&](double level) {
            probe->setlev(m, level);
            return a().g(0)->u(probe, nullptr, nullptr) - u;
        };
        double lo = -100, hi = 100;
        // Assumes that overall utility rises with the level of m: a negative difference moves the
        // lower bound up. Halving a span of 200 two hundred times goes past the precision of a
        // double.
        for (int k = 0; k < 200; ++k) {
            const double mid = (lo + hi) / 2;
            (overall(mid) < 0 ? lo : hi) = mid;
        }
        for (int i = 0; i < a().nummeas(); ++i)
            probe->setlev(a().m(i), kept[static_cast<std::size_t>(i)]);
        return (lo + hi) / 2;
    }
};

// ---- ranking results graph ----

TEST_F(ResultsGraphs, GraphOfASubgoalDrawsTheBestAlternativesOverall) {
    a().initqz(true);
    a().m(0)->setname(u"F");
    goal* g = AddGoal(a(), u"G");
    AddMeasure(a(), u"D", g);
    a().a(0)->setname(u"X");
    AddAlternative(a(), u"Y");
    // X is best overall (F carries most weight), Y best on G.
    a().a(0)->setlev(a().m(0), 1);
    a().a(0)->setlev(a().m(1), 0);
    a().a(1)->setlev(a().m(0), 0);
    a().a(1)->setlev(a().m(1), 1);
    // Overall X gets 0.7 * 1 + 0.3 * 0 = 0.7 and Y gets 0.3, while on G alone Y has 1 and X has 0.
    // With a count of one, the line drawn therefore tells which of the two rankings chose it.
    DirectWeights(a(), a().g(0), {0.7, 0.3});
    Announce();
    ResGraphWin& graph = OpenGraph(g, u"1");
    EXPECT_EQ(graph.title, u"Ranking graph for G Goal");
    ASSERT_EQ(Polylines(graph).size(), 1u);
    EXPECT_TRUE(HasLabel(Contents(graph), u"X"));
    EXPECT_FALSE(HasLabel(Contents(graph), u"Y"));
    // Axes G and D, both at X's utility 0: the line lies on the bottom.
    const pxg::TPolyline& line = *Polylines(graph)[0];
    ASSERT_EQ(line.Count(), 2);
    EXPECT_EQ(line.First()->y, 400);
    EXPECT_EQ(line.Last()->x, 300);
}

TEST_F(ResultsGraphs, WideAxisNamesShrinkSoTheWidestFits) {
    MakeTwoByTwo(a());
    const std::u16string wide(40, u'W');
    a().m(1)->setname(wide.c_str());
    ResGraphWin& graph = OpenGraph(a().g(0), u"2");
    // Measures the name at size 20 in the graph's own space and port. The label starts at 150, so
    // taking 150 from its right edge leaves its width.
    labelarr probe;
    probe.Add(graph.AddTextLabel(150, 400, 20, wide, nullptr, graph.auxiliary.get()));
    const int width = probe.CalcCorners(graph.space.get(), graph.port.get()) - 150;
    ASSERT_GT(width, 150);
    // Size 20 scaled by 150 / width, with the fraction dropped: a width of 400 would give 7.
    EXPECT_EQ(graph.axisNameSize, static_cast<int>(3000.0 / width));
    EXPECT_EQ(Polylines(graph).size(), 2u);
}

TEST_F(ResultsGraphs, GraphCountMustBeANumberOfZeroOrMore) {
    MakeTwoByTwo(a());
    user.RunDialog(IDD_RANKING_GRAPH_OPTIONS, [](CDialog& d) {
        platform::testing::TypeOver(*d.GetDlgItem(IDC_RES_GRAPH_COUNT), u"-1");
        d.ClickButton(IDOK);
        EXPECT_EQ(d.GetDlgItemText(IDC_RES_GRAPH_COUNT), u"2");
        platform::testing::TypeOver(*d.GetDlgItem(IDC_RES_GRAPH_COUNT), u"0");
        d.ClickButton(IDOK);
    });
    // The refused -1 raises this box while the dialog is still open, so it must be expected before
    // the command runs. The 0 is then accepted and gives a graph without lines.
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    EXPECT_TRUE(MenuCommand(ID_RANKING_GRAPH));
    EXPECT_TRUE(Polylines(Opened<ResGraphWin>()).empty());
}

// ---- measure equivalents ----

TEST_F(ResultsGraphs, EquivalentsAgreeWithAnIndependentBisection) {
    TwoByTwo f = MakeTwoByTwo(a());
    CQZMeasEquiv& win = OpenEquivalents(f.B);
    EXPECT_EQ(win.title, u"Equiv. Ranking for B");
    ASSERT_EQ(win.equivalents.size(), 2u);
    for (int x = 0; x < 2; ++x)
        EXPECT_NEAR(win.equivalents[x], Bisect(f.B, win.utilities[x]), 1e-4) << x;
    // X has 0.25 * 1 + 0.75 * 0.2 = 0.4 overall. With A at its best, 0.25 + 0.75 * b = 0.4 gives b
    // = 0.2.
    EXPECT_NEAR(win.equivalents[0], 0.2, 1e-4);
    // The stored default sort is by name: X before Y.
    EXPECT_LT(LabelOf(Contents(win), u"X").top, LabelOf(Contents(win), u"Y").top);
    std::unique_ptr<strvect> text(win.GetTextLines());
    EXPECT_EQ(Lines(*text)[0], u"Equivalent Levels of B for NEW PREF. SET");
}

TEST_F(ResultsGraphs, EquivalentsOutOfReachAreMinus1e99) {
    TwoByTwo f = MakeTwoByTwo(a());
    // X has about 0.2001 overall, but B at its best alone gives 0.9999, so A would have to fall to
    // about -7998 to make up the difference.
    DirectWeights(a(), a().g(0), {1e-4, 1 - 1e-4});
    CQZMeasEquiv& win = OpenEquivalents(f.A);
    EXPECT_EQ(win.equivalents[0], -1e99);
    EXPECT_TRUE(HasLabel(Contents(win), u"-1e+99"));
}

TEST_F(ResultsGraphs, AMeasureWithoutWeightIsRefusedOnceThenInThePicture) {
    TwoByTwo f = MakeTwoByTwo(a());
    DirectWeights(a(), a().g(0), {0, 1});
    // Scripted here and not through OpenEquivalents, because the message box has to be expected
    // between the dialog's script and the command.
    user.RunDialog(IDD_GETNAME, [&](CDialog& d) {
        d.GetDlgItemAs<CListBox>(IDC_PICK_LIST)->SelectString(-1, u"A");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Sorry, can't compute equivalents for A", IDOK);
    EXPECT_TRUE(MenuCommand(ID_MEASURE_EQUIVALENTS));
    CQZMeasEquiv& win = Opened<CQZMeasEquiv>();
    EXPECT_EQ(win.rankMember, f.A);
    // A rebuild says it in the picture; the scripted user would fail on a second box.
    frame().AnalysisChanged(4, nullptr);
    EXPECT_TRUE(HasLabel(Contents(win), u"Sorry, can't compute equivalents for A"));
}

TEST_F(ResultsGraphs, EquivalentsUpdatePicksAnotherMeasureAndCancelKeepsIt) {
    TwoByTwo f = MakeTwoByTwo(a());
    // The updates below act on this same window, so the reference stays good and shows whether
    // rankMember changed.
    CQZMeasEquiv& win = OpenEquivalents(f.B);
    user.RunDialog(IDD_GETNAME, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    EXPECT_TRUE(MenuCommand(ID_UPDATE_WINDOW));
    EXPECT_EQ(win.rankMember, f.B);
    user.RunDialog(IDD_GETNAME, [&](CDialog& d) {
        d.GetDlgItemAs<CListBox>(IDC_PICK_LIST)->SelectString(-1, u"A");
        d.ClickButton(IDOK);
    });
    EXPECT_TRUE(MenuCommand(ID_UPDATE_WINDOW));
    EXPECT_EQ(win.rankMember, f.A);
    EXPECT_TRUE(HasLabel(Contents(win), u"Equivalent Levels of A"));
}

} // namespace
