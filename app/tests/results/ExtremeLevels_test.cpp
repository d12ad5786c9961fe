// The windows that draw utilities or levels, with one alternative's level far outside its
// measure's range (or on its bounds, or at 0, or on a measure whose range has no width): the
// rankings, the sensitivity and ranking graphs, measure equivalents, the scatter with utility
// curves, the pair and alternative graphs, the comparison and the uncertainty windows each keep
// their title, names and numbers readable, every coordinate they draw finite, and no text under
// a bar. A level of 1e23 on a price ranging over thousands used to leave the stacked ranking a
// coloured band, its title and names off to the right and under the bar; the ranking results
// graph hung drawing a line a hundred trillion trillion units long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/portfolio/PortfolioWin.h"
#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/resources/ResultsDialogIds.h"
#include "app/resources/UncertaintyDialogIds.h"
#include "app/tests/results/RankingTestSupport.h"
#include "app/tests/results/UncertaintyFixture.h"
#include "base/text.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

namespace {

using namespace ranktest;

// Far enough to be finite on any screen or page, and far beyond any coordinate a window needs.
constexpr int kFarthest = 1'000'000;
constexpr std::size_t kLongestText = 80;

struct Extreme {
    const char* name;
    double level;
    bool noWidth = false; // the measure's range shrunk to the level
};

const Extreme kExtremes[] = {
    {"1e23", 99999999999999999999999.0},
    {"-1e23", -1e23},
    {"1e308", 1e308},
    {"-1e308", -1e308},
    {"the lower bound", 15000},
    {"the upper bound", 40000},
    {"0", 0},
    {"a range of width 0", 15000, true},
};

// Every graphic, the graphics of pictures inside the picture too.
void Flatten(const pxg::TPicture& p, std::vector<const pxg::TGraphic*>& out) {
    for (int i = 0; i < p.Count(); ++i) {
        const pxg::TGraphic* g = p.At(i);
        out.push_back(g);
        if (auto* inner = dynamic_cast<const pxg::TPicture*>(g)) Flatten(*inner, out);
    }
}

bool Overlap(const Drawn& a, const Drawn& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What a window must keep with any level: finite coordinates, short texts, the title in view
// and, for a window of bars, no text under a bar.
void CheckReadable(CMavQZNView& view, bool bars) {
    std::vector<const pxg::TGraphic*> all;
    Flatten(*view.picture, all);
    ASSERT_FALSE(all.empty()) << "nothing drawn";
    for (const pxg::TGraphic* g : all)
        for (int v : {g->Left(), g->Top(), g->Right(), g->Bottom()})
            ASSERT_LE(std::abs(v), kFarthest) << "a coordinate beyond any screen";
    const auto drawn = Contents(view);
    const auto labels = Only(drawn, Kind::Label);
    ASSERT_FALSE(labels.empty());
    for (const Drawn& l : labels)
        EXPECT_LE(l.text.size(), kLongestText) << base::toUtf8(l.text.substr(0, 40));
    const auto title = std::min_element(
        labels.begin(), labels.end(), [](const Drawn& a, const Drawn& b) { return a.top < b.top; });
    EXPECT_GE(title->left, 0) << base::toUtf8(title->text);
    EXPECT_LT(title->left, 1000) << base::toUtf8(title->text) << " is out of sight";
    if (!bars) return;
    for (const Drawn& r : Only(drawn, Kind::Rect)) {
        if (r.Width() == 0 || r.fill == view.GetViewColor(u"Background")) continue;
        for (const Drawn& l : labels)
            EXPECT_FALSE(Overlap(l, r)) << "\"" << base::toUtf8(l.text) << "\" under a bar at "
                                        << r.left << ".." << r.right;
    }
}

class ExtremeLevels : public RankingHarness {
public:
    void SetUp() override { Start(); }

    // The window through its command, its dialog answered with OK after edit.
    CMavQZNView& Open(int dialog, int command, int ok = IDOK,
                      std::function<void(CDialog&)> edit = {}) {
        user.RunDialog(dialog, [edit, ok](CDialog& d) {
            if (edit) edit(d);
            d.ClickButton(ok);
        });
        if (!said.empty()) user.ExpectMessageBox(std::exchange(said, {}), IDOK);
        EXPECT_TRUE(MenuCommand(command));
        auto& opened = Opened<CMavQZNView>();
        Resize(1200, 800);
        Paint();
        return opened;
    }
    // The message the window opened next shows after its dialog.
    std::u16string said;

    static void Choose(CDialog& d, int list, std::u16string_view name) {
        auto* box = d.GetDlgItemAs<CListBox>(list);
        box->SetCurSel(box->FindStringExact(-1, name));
        box->UserSelect(box->FindStringExact(-1, name));
    }
    // The alternative's level on the measure, and the measure's range for the no-width case.
    void Place(const Extreme& e, measure* m, alter* x) {
        if (e.noWidth) m->rangelow = m->rangehigh = e.level;
        x->setlev(m, e.level);
        theAnalysis->recalctrades();
        theAnalysis->wtsstale = true;
        theAnalysis->curtrades()->calcws();
    }
};

struct Window {
    const char* name;
    bool bars;
    std::function<CMavQZNView&(ExtremeLevels&)> open;
    // What the window says of a measure whose range has no width, when it cannot draw on it;
    // an empty picture then is what it draws.
    const char16_t* noWidth = nullptr;
    bool drawsNothingThen = false;
};

TEST_F(ExtremeLevels, TheResultsWindowsStayReadable) {
    OpenExample("car-purchase.qzn");
    measure* price = theAnalysis->m(theAnalysis->measures.getstrindex(u"Price"));
    alter* city = theAnalysis->a(theAnalysis->alts.getstrindex(u"City car"));
    ASSERT_TRUE(price && city);
    const double low = price->rangelow, high = price->rangehigh;
    const Window windows[] = {
        {"ranking", true,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(IDD_RANKING_SELECTION, ID_RANKING_RESULTS);
         }},
        {"stacked ranking", true,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(IDD_STACKED_RANKING_OPTIONS, ID_RANK_ALTERNATIVES);
         }},
        {"ranking of the price", true,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(IDD_STACKED_RANKING_OPTIONS, ID_RANK_ALTERNATIVES, IDOK,
                           [](CDialog& d) { Choose(d, IDC_STACK_MEMBERS, u"Price"); });
         }},
        {"sensitivity graph", false,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(IDD_SENSITIVITY_GRAPH_OPTIONS, ID_SENSITIVITY_GRAPH);
         }},
        {"ranking results graph", false,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(IDD_RANKING_GRAPH_OPTIONS, ID_RANKING_GRAPH);
         }},
        {"measure equivalents", true,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(IDD_GETNAME, ID_MEASURE_EQUIVALENTS, IDOK,
                           [](CDialog& d) { Choose(d, IDC_PICK_LIST, u"Price"); });
         }},
        {"scatter with utility curves", false,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(IDD_SCATTER_OPTIONS, ID_SCATTER, IDC_SCATTER_OK, [](CDialog& d) {
                 Choose(d, IDC_SCATTER_HORIZONTAL, u"Price");
                 Choose(d, IDC_SCATTER_VERTICAL, u"Safety");
                 d.SetDlgItemText(IDC_SCATTER_LINES, u"4");
             });
         },
         u"problem drawing utility curves"},
        {"pairwise utility graph", false,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(IDD_PAIR_GRAPH_OPTIONS, ID_GRAPH_PAIRS, IDOK, [](CDialog& d) {
                 Choose(d, 110, u"Price");
                 Choose(d, 111, u"Safety");
             });
         },
         u"pairwise utility function not defined", true},
        {"graph of an alternative", false,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(IDD_ALTERNATIVE_GRAPH_OPTIONS, ID_GRAPH_ALTERNATIVE);
         }},
        {"comparison", true,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(IDD_COMPARE_ALTERNATIVES_OPTIONS, ID_COMPARE_ALTERNATIVES, IDOK,
                           [](CDialog& d) { Choose(d, IDC_COMPARE_SECOND, u"City car"); });
         }},
    };
    for (const Extreme& e : kExtremes) {
        price->rangelow = low;
        price->rangehigh = high;
        Place(e, price, city);
        for (const Window& w : windows) {
            SCOPED_TRACE(std::string(w.name) + " with City car's price at " + e.name);
            const bool refused = e.noWidth && w.noWidth;
            if (refused) said = w.noWidth;
            CMavQZNView& opened = w.open(*this);
            ASSERT_TRUE(user.Done());
            if (refused && w.drawsNothingThen)
                EXPECT_EQ(opened.picture->Count(), 0);
            else
                CheckReadable(opened, w.bars);
        }
    }
}

// The simulation graph of an uncertain level and the uncertainty summary, the uncertain
// level's mean and another alternative's certain level at each extreme.
TEST_F(ExtremeLevels, TheUncertaintyWindowsStayReadable) {
    const resultstest::UncertaintyModel model = resultstest::BuildUncertaintyModel(*theAnalysis);
    const Window windows[] = {
        {"simulation graph", true,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(
                 IDD_SIMULATION_GRAPH_OPTIONS, ID_ALTERNATIVE_UNCERTAINTY, IDOK, [](CDialog& d) {
                     auto* alternatives = d.GetDlgItemAs<CListBox>(IDC_SIM_GRAPH_ALTERNATIVES);
                     alternatives->SelectString(-1, u"Risky");
                     d.GetDlgItemAs<CListBox>(IDC_UNC_MEMBERS)->SelectString(-1, u"Cost");
                     d.CheckDlgButton(IDC_UNC_UTILITIES, 0);
                     d.CheckDlgButton(IDC_UNC_LEVELS, 1);
                 });
         }},
        {"uncertainty summary", false,
         [](ExtremeLevels& t) -> CMavQZNView& {
             return t.Open(IDD_UNCERTAINTY_SUMMARY_OPTIONS, ID_UNCERTAINTY_SUMMARY, IDOK,
                           [](CDialog& d) {
                               d.GetDlgItemAs<CListBox>(IDC_UNC_MEMBERS)->SelectString(-1, u"Cost");
                               d.CheckDlgButton(IDC_UNC_UTILITIES, 0);
                               d.CheckDlgButton(IDC_UNC_LEVELS, 1);
                           });
         }},
    };
    for (const Extreme& e : kExtremes) {
        model.cost->rangelow = 0;
        model.cost->rangehigh = 10;
        Place(e, model.cost, model.steady);
        static_cast<norm*>(model.risky->getlevel(model.cost))->mean = e.level;
        for (const Window& w : windows) {
            SCOPED_TRACE(std::string(w.name) + " with the levels at " + e.name);
            CheckReadable(w.open(*this), w.bars);
            ASSERT_TRUE(user.Done());
        }
    }
}

// The portfolio window of project-portfolio, its portfolio computed, with one project's level
// at each extreme: the benefits, costs and ratios it shows stay readable. A level of 1e23 or
// beyond makes benefits the solver's library cannot take (it stopped the program): the user is
// told why nothing was computed.
TEST_F(ExtremeLevels, ThePortfolioWindowStaysReadable) {
    OpenExample("project-portfolio.qzn");
    measure* m = theAnalysis->m(0);
    alter* x = theAnalysis->a(0);
    ASSERT_TRUE(m && x);
    const double low = m->rangelow, high = m->rangehigh;
    for (const Extreme& e : kExtremes) {
        SCOPED_TRACE(std::string("the portfolio window with a level at ") + e.name);
        m->rangelow = low;
        m->rangehigh = high;
        Place(e, m, x);
        // A range of no width has no utility function to draw on: the program says so first.
        if (e.noWidth) user.ExpectMessageBox(u"SUF range not found - reinitializing", IDOK);
        ASSERT_TRUE(MenuCommand(ID_PORTFOLIO_WINDOW));
        auto& win = Opened<PortfolioWin>();
        Resize(1200, 800);
        if (std::abs(e.level) >= 1e23)
            user.ExpectMessageBox(
                u"The portfolio cannot be computed: a benefit or cost is too large for the "
                u"solver, as a level far outside its measure's range makes it. Bring that level "
                u"nearer its measure's range and compute again.",
                IDOK);
        ASSERT_TRUE(MenuCommand(PortfolioWin::kComputePortfolio));
        Paint();
        CheckReadable(win, false);
        ASSERT_TRUE(user.Done());
    }
}

// Category multipliers of 2 on site-selection's Land cost give some sites a negative utility
// on it: their Land cost segments run left of the axis, which then moves right of the columns.
TEST_F(ExtremeLevels, NegativeUtilitiesDrawLeftOfTheAxisWithoutCoveringText) {
    OpenExample("site-selection.qzn");
    measure* land = theAnalysis->m(theAnalysis->measures.getstrindex(u"Land cost"));
    ASSERT_NE(land, nullptr);
    tradeset* set = theAnalysis->curtrades();
    for (int c = 0; c < land->numcats(); ++c)
        set->catvals.set(2, land->index, c, -1);
    land->calccats();
    theAnalysis->recalctrades();
    theAnalysis->wtsstale = true;
    set->calcws();
    CMavQZNView& stacked = Open(IDD_STACKED_RANKING_OPTIONS, ID_RANK_ALTERNATIVES);
    bool negative = false;
    for (int x = 0; x < theAnalysis->numalts(); ++x)
        negative = negative || land->u(theAnalysis->a(x), nullptr, nullptr) < 0;
    ASSERT_TRUE(negative) << "no site has a negative utility";
    CheckReadable(stacked, true);
}

} // namespace
