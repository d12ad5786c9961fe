// The scatter diagram as a user opens it ("Scatter Diagrams...", "Efficient Frontier...", the
// portfolio's button): its labels and colours, bubbles, the options dialog's rules, clicks that
// label and unlabel points, the frontier's order and the portfolio it follows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/resources/ResourceIds.h"
#include "app/resources/ResultsDialogIds.h"
#include "app/results/QZScatter.h"
#include "app/tests/results/RankingTestSupport.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "model/core/level.h"
#include "model/core/qzutil.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/suf.h"
#include "platform/core/CListBox.h"

namespace {

using namespace ranktest;

class Scatter : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
    }
    analysis& a() { return *theAnalysis; }

    // The command with its dialog: edit changes the dialog before OK.
    QZScatter& OpenScatter(std::function<void(CDialog&)> edit = {}, int command = ID_SCATTER) {
        user.RunDialog(IDD_SCATTER_OPTIONS, [edit](CDialog& d) {
            if (edit) edit(d);
            d.ClickButton(IDC_SCATTER_OK);
        });
        EXPECT_TRUE(MenuCommand(command));
        QZScatter& win = Opened<QZScatter>();
        Resize(900, 700);
        return win;
    }
    static void Choose(CDialog& d, int list, std::u16string_view name) {
        auto* box = d.GetDlgItemAs<CListBox>(list);
        box->UserSelect(box->FindStringExact(-1, name));
    }
    // Price against Safety, the given number of points labelled.
    QZScatter& OpenPriceSafety(int labelled, int lines = 0) {
        return OpenScatter([=](CDialog& d) {
            Choose(d, IDC_SCATTER_HORIZONTAL, u"Price");
            Choose(d, IDC_SCATTER_VERTICAL, u"Safety");
            d.SetDlgItemText(IDC_SCATTER_LABELLED, base::format(u"%d", labelled));
            d.SetDlgItemText(IDC_SCATTER_LINES, base::format(u"%d", lines));
        });
    }
    // The names of the labels that carry an alternative, in picture order, with their colours.
    std::vector<std::pair<std::u16string, std::uint32_t>> PointLabels(const QZScatter& win) {
        std::vector<std::pair<std::u16string, std::uint32_t>> out;
        for (const Drawn& d : Only(Contents(win), Kind::Label))
            if (d.model && static_cast<namedclass*>(d.model)->isA() == cid::alter)
                out.push_back({d.text, d.pen});
        return out;
    }
    // The centre of the marker of the alternative (from the hit-test picture).
    pxg::TGPoint MarkerOf(QZScatter& win, const std::u16string& name) {
        for (int i = 0; i < win.hotSet->Count(); ++i) {
            pxg::TGraphic* g = win.hotSet->At(i);
            if (static_cast<namedclass*>(g->modelObject)->name() == name)
                return pxg::TGPoint((g->Left() + g->Right()) / 2, (g->Top() + g->Bottom()) / 2);
        }
        ADD_FAILURE() << "no unlabelled marker for " << base::toUtf8(name);
        return {};
    }
};

// From the menu: the first five of the ranking are labelled "Label 1" to "Label 5".
TEST_F(Scatter, TheMenuDefaultsLabelTheLeadersInRankingOrder) {
    QZScatter& win = OpenScatter();
    EXPECT_EQ(win.settings.horizontal, a().mem(0));
    EXPECT_EQ(win.settings.shown, a().numalts());
    const auto labels = PointLabels(win);
    const auto order = ExpectedOrder(a(), a().g(0));
    ASSERT_EQ(labels.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(labels[k].first, order[k]);
        EXPECT_EQ(labels[k].second, win.GetViewColor(base::format(u"Label %d", k + 1)));
    }
    EXPECT_TRUE(HasLabel(Contents(win), u"Scatter Diagram for Our family Preference Set"));
    EXPECT_EQ(frameWnd->GetWindowText(), std::u16string(u"Scatter Graph: ") + a().mem(0)->name() +
                                             u" vs. " + a().mem(0)->name());
}

// Ten labelled points: the ninth and tenth take "Label 1" and "Label 2" again.
TEST_F(Scatter, LabelColoursRepeatAfterEight) {
    for (int i = 0; i < 5; ++i) {
        alter* x = makealter(a().numalts(), &a());
        a().addalt(x);
        x->setname(base::format(u"Extra %d", i).c_str());
    }
    QZScatter& win = OpenScatter([](CDialog& d) { d.SetDlgItemText(IDC_SCATTER_LABELLED, u"10"); });
    const auto labels = PointLabels(win);
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels[8].second, win.GetViewColor(u"Label 1"));
    EXPECT_EQ(labels[9].second, win.GetViewColor(u"Label 2"));
    EXPECT_NE(labels[7].second, labels[8].second);
}

// Bubbles: radius clamp(trunc(sqrt(2500 u)), 2, 50) of the bubble member's utility.
TEST_F(Scatter, BubblesAreSizedByTheirUtility) {
    QZScatter& win = OpenScatter([](CDialog& d) {
        Choose(d, IDC_SCATTER_HORIZONTAL, u"Price");
        Choose(d, IDC_SCATTER_VERTICAL, u"Boot space");
        d.CheckDlgButton(IDC_SCATTER_SIZE_BUBBLES, 1);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(116, BN_CLICKED), 0);
        Choose(d, IDC_SCATTER_BUBBLE, u"Safety");
        d.SetDlgItemText(IDC_SCATTER_LABELLED, u"0");
    });
    measure* safety = static_cast<measure*>(MemberNamed(a(), u"Safety"));
    ASSERT_EQ(win.hotSet->Count(), a().numalts());
    for (int i = 0; i < win.hotSet->Count(); ++i) {
        pxg::TGraphic* g = win.hotSet->At(i);
        auto* x = static_cast<alter*>(g->modelObject);
        const double u = safety->u(x, nullptr, nullptr);
        const int r = std::clamp(static_cast<int>(std::trunc(std::sqrt(2500 * u))), 2, 50);
        EXPECT_EQ(g->Right() - g->Left(), 2 * r) << base::toUtf8(x->name());
        EXPECT_TRUE(dynamic_cast<pxg::TGEllipse*>(g));
    }
    EXPECT_TRUE(HasLabel(Contents(win), std::u16string(u"Circle area indicates Utility for ") +
                                            safety->longname()));
}

// Nested axes set the utility lines to "0" and clear their labels; unrelated ones to "4".
TEST_F(Scatter, TheAxesDecideTheUtilityLines) {
    user.RunDialog(IDD_SCATTER_OPTIONS, [](CDialog& d) {
        d.CheckDlgButton(IDC_SCATTER_LABEL_LINES, 1);
        Choose(d, IDC_SCATTER_HORIZONTAL, u"Costs");
        Choose(d, IDC_SCATTER_VERTICAL, u"Price");
        EXPECT_EQ(d.GetDlgItemText(IDC_SCATTER_LINES), u"0");
        EXPECT_EQ(d.IsDlgButtonChecked(115), 0);
        Choose(d, IDC_SCATTER_VERTICAL, u"Safety");
        EXPECT_EQ(d.GetDlgItemText(IDC_SCATTER_LINES), u"4");
        Choose(d, IDC_SCATTER_HORIZONTAL, u"Safety");
        EXPECT_EQ(d.GetDlgItemText(IDC_SCATTER_LINES), u"0");
        d.ClickButton(IDC_SCATTER_CANCEL);
    });
    const CView* before = theMainFrame->lastView;
    EXPECT_TRUE(MenuCommand(ID_SCATTER));
    EXPECT_EQ(theMainFrame->lastView, before);
}

// Counts and multipliers that are no number, or out of range: the message, the dialog open.
TEST_F(Scatter, BadCountsKeepTheDialogOpen) {
    struct Case {
        int control;
        const char16_t* text;
    };
    for (Case c : {Case{IDC_SCATTER_SHOWN, u"abc"}, Case{IDC_SCATTER_SHOWN, u"-1"},
                   Case{IDC_SCATTER_SHOWN, u"99"}, Case{IDC_SCATTER_LABELLED, u"6"},
                   Case{IDC_SCATTER_LABELLED, u"2x"}, Case{IDC_SCATTER_LINES, u"101"}}) {
        user.RunDialog(IDD_SCATTER_OPTIONS, [c](CDialog& d) {
            Choose(d, IDC_SCATTER_HORIZONTAL, u"Price");
            Choose(d, IDC_SCATTER_VERTICAL, u"Safety");
            d.SetDlgItemText(c.control, c.text);
            d.ClickButton(IDC_SCATTER_OK);
            EXPECT_FALSE(d.IsEnded()) << base::toUtf8(c.text);
            d.ClickButton(IDC_SCATTER_CANCEL);
        });
        user.ExpectMessageBox(u"Data entry error", IDOK);
        QZScatterDlg dialog(theMainFrame, false);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(user.Done());
    }
    user.RunDialog(IDD_SCATTER_OPTIONS, [](CDialog& d) {
        d.SetDlgItemText(IDC_SCATTER_MULTIPLIER, u"inf");
        d.ClickButton(IDC_SCATTER_OK);
        EXPECT_FALSE(d.IsEnded());
        d.SetDlgItemText(IDC_SCATTER_MULTIPLIER, u" 2.5 ");
        d.ClickButton(IDC_SCATTER_OK);
    });
    user.ExpectMessageBox(u"Data entry error", IDOK);
    QZScatterDlg frontier(theMainFrame, true);
    EXPECT_EQ(frontier.DoModal(), IDOK);
    EXPECT_EQ(frontier.settings.multiplier, 2.5);
}

// A click labels an unlabelled point, which survives a rebuild; a click on its name removes it.
TEST_F(Scatter, ClickedLabelsSurviveRebuilds) {
    QZScatter& win = OpenPriceSafety(2);
    const auto order = ExpectedOrder(a(), a().g(0));
    const std::u16string third = order[2];
    const pxg::TGPoint at = MarkerOf(win, third);
    Click(ClientOf(at.x, at.y));
    const int k = a().alts.getstrindex(third.c_str());
    EXPECT_EQ(win.labelFlags[k], 1);
    EXPECT_EQ(win.settings.labelled, 3);
    theMainFrame->AnalysisChanged(4, nullptr);
    auto labels = PointLabels(win);
    ASSERT_EQ(labels.size(), 3u);
    const auto named = [&](const std::u16string& n) {
        for (const auto& l : PointLabels(win))
            if (l.first == n) return true;
        return false;
    };
    EXPECT_TRUE(named(third));
    const Drawn label = LabelOf(Contents(win), third);
    Click(ClientOf(label.left + 3, label.top + 5));
    EXPECT_EQ(win.labelFlags[k], 0);
    EXPECT_FALSE(named(third));
    // The axis title, the frame and empty space change nothing.
    const auto before = PointLabels(win);
    const Drawn axis = LabelOf(Contents(win), u"Safety");
    Click(ClientOf(axis.left + 3, axis.top + 5));
    Click(ClientOf(160, 90));
    EXPECT_EQ(PointLabels(win), before);
}

// Hovering over an unlabelled point floats its name; leaving it takes the name away.
TEST_F(Scatter, HoverFloatsTheName) {
    QZScatter& win = OpenPriceSafety(0);
    const std::u16string first = ExpectedOrder(a(), a().g(0))[0];
    const pxg::TGPoint at = MarkerOf(win, first);
    Hover(ClientOf(at.x, at.y));
    ASSERT_EQ(win.overlay->Count(), 1);
    auto* floating = dynamic_cast<pxg::TLabel*>(win.overlay->At(0));
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(std::u16string(floating->GetText()), first);
    Hover(ClientOf(5, 5));
    EXPECT_EQ(win.overlay->Count(), 0);
}

// A deletion that takes an axis member closes the window instead of drawing a gone member.
TEST_F(Scatter, DeletingAnAxisMemberClosesTheWindow) {
    OpenPriceSafety(1);
    const HWND frame = frameWnd->GetSafeHwnd();
    ASSERT_TRUE(a().delmeas(static_cast<measure*>(MemberNamed(a(), u"Safety")), false));
    theMainFrame->AnalysisChanged(1, nullptr);
    platform::PumpMessages();
    EXPECT_EQ(CWnd::FromHandle(frame), nullptr);
}

// ---- the frontier ----

class Frontier : public Scatter {
protected:
    void SetUp() override {
        Start();
        analysis& an = a();
        an.initqz(true);
        measure* benefit = an.m(0);
        benefit->setname(u"Benefit");
        measure* cost = makemeasure(an.nummeas(), &an, an.g(0));
        an.addmeas(cost);
        cost->setname(u"Cost");
        cost->rangehigh = 10;
        struct Row {
            const char16_t* name;
            double b, c;
        };
        for (Row r : {Row{u"A", 0.6, 2}, Row{u"B", 0.3, 0.5}, Row{u"C", 0.5, 0}}) {
            alter* x = an.numalts() == 1 && an.a(0)->namestr() == u"NEW ALTERNATIVE"
                           ? an.a(0)
                           : makealter(an.numalts(), &an);
            if (x != an.a(0)) an.addalt(x);
            x->setname(r.name);
            x->setlev(benefit, r.b);
            x->setlev(cost, r.c);
        }
    }
    QZScatter& OpenFrontier(const char16_t* multiplier) {
        return OpenScatter(
            [=](CDialog& d) {
                EXPECT_EQ(d.GetWindowText(), u"Efficient Frontier Options");
                Choose(d, IDC_SCATTER_HORIZONTAL, u"Cost");
                Choose(d, IDC_SCATTER_VERTICAL, u"Benefit");
                d.SetDlgItemText(IDC_SCATTER_MULTIPLIER, multiplier);
            },
            ID_RESULTS_FRONTIER);
    }
};

// C (ratio 1e99), B (0.6), A (0.3): the cumulative totals, the last point top right.
TEST_F(Frontier, OrdersByBenefitPerCost) {
    QZScatter& win = OpenFrontier(u"1");
    EXPECT_EQ(win.cumCosts, (std::vector<double>{2.5, 0.5, 0}));
    EXPECT_NEAR(win.cumBenefits[0], 1.4, 1e-12);
    EXPECT_NEAR(win.cumBenefits[1], 0.8, 1e-12);
    EXPECT_NEAR(win.cumBenefits[2], 0.5, 1e-12);
    EXPECT_EQ(win.ratios[2], 1e99);
    std::vector<std::pair<int, int>> points;
    for (int i = 0; i < win.hotSet->Count(); ++i) {
        pxg::TGraphic* g = win.hotSet->At(i);
        points.push_back({(g->Left() + g->Right()) / 2, (g->Top() + g->Bottom()) / 2});
    }
    ASSERT_EQ(points.size(), 3u);
    // The picture may have been moved right as a whole: positions against the frame.
    int dx = -1;
    for (const Drawn& d : Only(Contents(win), Kind::Rect))
        if (d.Width() == 450 && d.bottom - d.top == 325) dx = d.left - 150;
    ASSERT_GE(dx, 0);
    EXPECT_EQ(points[0].first, 150 + dx); // C costs nothing
    EXPECT_EQ(points[2], std::make_pair(600 + dx, 75));
    // A fresh window: no labels, an empty status line.
    EXPECT_TRUE(PointLabels(win).empty());
    ASSERT_NE(win.statusLabel, nullptr);
    EXPECT_EQ(std::u16string(win.statusLabel->GetText()), u"");
    EXPECT_EQ(frameWnd->GetWindowText(), u"Efficient Frontier: Cost vs. Benefit");
}

// The multiplier scales the ratios the labels show, not the order.
TEST_F(Frontier, TheMultiplierScalesTheLabelsOnly) {
    for (const char16_t* m : {u"1", u"100"}) {
        QZScatter& win = OpenFrontier(m);
        const pxg::TGPoint at = MarkerOf(win, u"A");
        Click(ClientOf(at.x, at.y));
        const auto labels = PointLabels(win);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].first, std::u16string(m) == u"1" ? u"A (0.3)" : u"A (30)");
        EXPECT_EQ(std::u16string(win.statusLabel->GetText()),
                  u"A, cost: 2, benefit: 0.6, cum cost: 2.5, cum benefit: 1.4");
        EXPECT_EQ(win.cumCosts, (std::vector<double>{2.5, 0.5, 0}));
    }
}

// ---- portfolio mode ----

class PortfolioScatter : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("project-portfolio.qzn");
        analysis& a = *theAnalysis;
        if (a.curscen < 0) a.curscen = 0;
        scenario = a.scen(a.curscen);
        ASSERT_NE(scenario, nullptr);
        FreshPortfolio({0});
    }
    // The scenario's portfolio replaced, as Compute Portfolio does, with the items included.
    void FreshPortfolio(std::initializer_list<int> included) {
        delete scenario->portfolio;
        scenario->portfolio = new portfolio(0, theAnalysis);
        scenario->portfolio->init(scenario);
        for (int k : included)
            scenario->portfolio->flags.set(1, k);
    }
    QZScatter& OpenFromPortfolio() {
        theMainFrame->OpenScatterFromPortfolio();
        platform::PumpMessages();
        return Opened<QZScatter>();
    }
    Scenario* scenario = nullptr;
};

// Included items are "Unlabeled", the others "Label 2"; a recomputed portfolio is followed.
TEST_F(PortfolioScatter, FollowsTheScenariosCurrentPortfolio) {
    QZScatter& win = OpenFromPortfolio();
    ASSERT_TRUE(win.settings.portfolio);
    ASSERT_GT(win.hotSet->Count(), 1);
    auto fillOf = [&](int item) {
        namedclass* x = scenario->portfolio->getitem(item, scenario);
        for (int i = 0; i < win.hotSet->Count(); ++i)
            if (win.hotSet->At(i)->modelObject == x)
                return win.hotSet->At(i)->GetBrush()->GetColor()->Physical();
        return std::uint32_t(0xFFFFFFFF);
    };
    EXPECT_EQ(fillOf(0), win.GetViewColor(u"Unlabeled"));
    EXPECT_EQ(fillOf(1), win.GetViewColor(u"Label 2"));
    FreshPortfolio({1});
    theMainFrame->AnalysisChanged(4, nullptr);
    EXPECT_EQ(win.shownPortfolio, scenario->portfolio);
    EXPECT_EQ(fillOf(0), win.GetViewColor(u"Label 2"));
    EXPECT_EQ(fillOf(1), win.GetViewColor(u"Unlabeled"));
    EXPECT_TRUE(HasLabel(Contents(win), u"Included in current portfolio"));
    EXPECT_TRUE(HasLabel(Contents(win), u"Not included in current portfolio"));
}

// A scenario left without budgets says so instead of plotting against a missing budget.
TEST_F(PortfolioScatter, NoBudgetsIsShown) {
    while (scenario->getNumBudgets() > 0)
        scenario->delbudget(0);
    QZScatter& win = OpenFromPortfolio();
    EXPECT_TRUE(HasLabel(Contents(win), u"No budgets defined"));
    EXPECT_EQ(win.hotSet->Count(), 0);
}

} // namespace
