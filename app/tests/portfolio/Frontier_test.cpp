// The efficient frontier on the example portfolio analysis: the frontier dialog's sweep and
// refusals, the frontier window's selection, labels and keys, the selection shared with the
// portfolio and order-of-buy windows, and the order-of-buy window's two displays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/portfolio/FrontierDlg.h"
#include "app/portfolio/FrontierWin.h"
#include "app/portfolio/OrderOfBuy.h"
#include "app/portfolio/PortfolioWin.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/ExampleFixture.h"
#include "app/tests/portfolio/PortfolioFixture.h"
#include "model/core/member.h"
#include "model/core/sensitivity.h"
#include "model/core/strvect.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CDialog.h"
#include "platform/core/Progress.h"
#include "platform/tests/TestSupport.h"

namespace {

using portfoliotest::EnumerationSolver;
using portfoliotest::Projects;

// SelectedMarkers recognises the selected marker by this brush colour, so it has to be the same as
// the fill the frontier window paints with.
constexpr COLORREF kSelectedFill = RGB(0, 175, 0);

// Gives the chosen item numbers as a vector, so that two portfolios can be compared with ==.
std::vector<int> Picks(portfolio* p) {
    return Projects::chosen(p);
}

// Tests queue the dialog's answers, send the menu command and then adopt the window it opened,
// after which painting and clicking go to that window. The sweep's upper end comes from the
// scenario's budgets, so no amounts of the example are written into the tests.
class Frontier : public portfoliotest::ExampleProgram {
protected:
    // The dialog's answers: method Optimize over the amounts, then Compute Frontier.
    void ScriptSweep(std::u16string start, std::u16string end, std::u16string step,
                     int budgetRow = 0) {
        // Everything is captured by value, since the script runs after this function has returned.
        user.RunDialog(FrontierDlg::kTemplateId, [=](CDialog& d) {
            // The method comes before the amounts, because a benefit/cost method disables the
            // amount fields.
            d.CheckRadioButton(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE,
                               IDC_SCENARIO_METHOD_OPTIMIZE);
            d.GetDlgItemAs<CComboBox>(IDC_FRONTIER_BUDGETS)->SetCurSel(budgetRow);
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_START), start);
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_END), end);
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_INCREMENT), step);
            d.ClickButton(IDC_FRONTIER_COMPUTE);
        });
    }
    // The amounts reach the dialog as %g text, so they carry six significant digits and the sweep
    // runs on what that text says.
    FrontierWin& OpenFrontier(double start, double end, double step) {
        ScriptSweep(base::format(u"%g", start), base::format(u"%g", end),
                    base::format(u"%g", step));
        EXPECT_TRUE(Command(ID_EFFICIENT_FRONTIER));
        return Adopt<FrontierWin>(theMainFrame->lastView);
    }
    // Makes the opened view the one the harness works on, at a fixed size so that the layout is
    // the same in each run. It throws when the view is missing or of another class, because ASSERT
    // can't be used in a function that returns a value. Adopting another window moves the harness
    // on to that one.
    template <class W> W& Adopt(CView* opened) {
        auto* w = dynamic_cast<W*>(opened);
        if (!w) throw std::runtime_error("the window did not open");
        view = w;
        frameWnd = w->GetParentFrame();
        Resize(900, 800);
        return *w;
    }
    // Sends the release of the key alone, which is what these windows act on, and then pumps so
    // that linked windows have followed before the caller checks them.
    void KeyUp(CView& v, int key) {
        v.SendMessage(WM_KEYUP, static_cast<WPARAM>(key), 0);
        platform::PumpMessages();
    }
    // Counts painted rectangles filled with the selection colour; a correct frontier window gives
    // 1.
    int SelectedMarkers() {
        int n = 0;
        for (const platform::DrawCall& call : Paint())
            if (call.op == platform::DrawCall::Op::Rectangle &&
                call.state.brush.Log().lbColor == kSelectedFill)
                ++n;
        return n;
    }
    // Matches a whole painted text, not a part of one, so "Added: " is found when it was drawn
    // with nothing after it.
    bool Painted(std::u16string_view text) {
        auto texts = PaintedTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // The sum over all budgets, which the tests use as the upper end of a sweep of the total.
    double TotalBudget() {
        double total = 0;
        for (int b = 0; b < scenario->getNumBudgets(); ++b)
            total += scenario->getBudget(b)->amount;
        return total;
    }
};

TEST_F(Frontier, TheSweepStoresProvenOptimaAndLeavesTheBudgetsAlone) {
    // Kept to show that the sweep, which solves for other amounts, leaves the scenario's own
    // budgets exactly as they were.
    std::vector<double> before;
    for (int b = 0; b < scenario->getNumBudgets(); ++b)
        before.push_back(scenario->getBudget(b)->amount);
    const double total = TotalBudget();
    // Steps of an eighth from 0 to the total make nine amounts, both ends included. The test asks
    // for more than one portfolio and for agreement with the stored record, not for nine.
    FrontierWin& win = OpenFrontier(0, total, total / 8);
    ASSERT_EQ(scenario->sensitivities.GetItemsInContainer(), 1);
    sensitivity* record = scenario->sensitivities.s(0);
    EXPECT_EQ(record->frontiermethod, 0);
    EXPECT_EQ(scenario->curSens, 0);
    EXPECT_TRUE(theCurrentDoc->IsModified());
    ASSERT_GT(win.Count(), 1);
    EXPECT_EQ(win.Count(), record->portfolios.GetItemsInContainer());
    for (int b = 0; b < scenario->getNumBudgets(); ++b)
        EXPECT_EQ(scenario->getBudget(b)->amount, before[b]);
    // Each portfolio carries its step's amounts and is the best selection under them.
    for (int k = 0; k < record->portfolios.GetItemsInContainer(); ++k) {
        portfolio* p = record->portfolios.p(k);
        EXPECT_EQ(std::u16string(p->name()), base::format(u"Portfolio %d", k));
        // The step's amounts are put into a duplicate, so solving again doesn't touch the scenario
        // under test. The unique_ptr frees the duplicate at the end of the round.
        std::unique_ptr<Scenario> at(scenario->dup());
        for (int b = 0; b < at->getNumBudgets(); ++b)
            at->getBudget(b)->amount = p->budgetAmts.d(b);
        // The enumeration solver serves as an independent answer to compare with.
        SolveResult best = EnumerationSolver().optimize(at.get(), false);
        ASSERT_TRUE(best.chosen);
        // The benefits are compared and not the selections, because two different selections can
        // be equally good.
        double benefit = 0, oracle = 0;
        for (int i : Picks(p))
            benefit += scenario->benefit(p->getitem(i, scenario));
        for (int i : Picks(best.chosen.get()))
            oracle += scenario->benefit(p->getitem(i, scenario));
        EXPECT_NEAR(benefit, oracle, 1e-9) << k;
    }
    // The window opens on the first portfolio, selected and unlabelled.
    EXPECT_EQ(win.Selected(), 0);
    EXPECT_FALSE(win.Labelled(0));
    EXPECT_EQ(SelectedMarkers(), 1);
    EXPECT_EQ(win.GetViewTitle(), u"Efficient Frontier Graph");
}

TEST_F(Frontier, BadAmountsKeepTheOldFrontierAndTheDialogOpen) {
    const double total = TotalBudget();
    OpenFrontier(0, total, total / 4);
    // Kept as a pointer, so the check below proves that the record is the very same one and not an
    // equal one made anew.
    sensitivity* old = scenario->sensitivities.s(0);
    const int oldCount = old->portfolios.GetItemsInContainer();
    // The rows cover text that is no number, an empty step, a start equal to the end, a start
    // beyond it and a step of 0. In the last row 100000 / 1 is far above the limit of 1000 steps.
    struct Case {
        std::u16string start, end, step, message;
    } cases[] = {
        {u"abc", u"100", u"10", u"Data entry error.  Old value kept"},
        {u"0", u"100", u"", u"Data entry error.  Old value kept"}, // no step of 0
        {u"100", u"100", u"5", u"Bad optimize parameters.  Plrease re-enter"},
        {u"200", u"100", u"5", u"Bad optimize parameters.  Plrease re-enter"},
        {u"0", u"100", u"0", u"Bad optimize parameters.  Plrease re-enter"},
        {u"0", u"100000", u"1",
         u"The sweep from 0 to 100000 by 1 would take more than 1000 steps.  Please enter a "
         u"larger increment."},
    };
    for (const Case& c : cases) {
        // The first sweep and its stored record marked the document as modified, so the flag is
        // cleared before each refusal is tried.
        theCurrentDoc->SetModifiedFlag(false);
        user.RunDialog(FrontierDlg::kTemplateId, [&](CDialog& d) {
            d.CheckRadioButton(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE,
                               IDC_SCENARIO_METHOD_OPTIMIZE);
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_START), c.start);
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_END), c.end);
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_INCREMENT), c.step);
            d.ClickButton(IDC_FRONTIER_COMPUTE);
            // FromHandle finds the window as long as it exists, so the refused Compute has not
            // closed the dialog and Done is still needed to leave it.
            EXPECT_NE(CWnd::FromHandle(d.GetSafeHwnd()), nullptr) << "the dialog stays open";
            d.ClickButton(IDOK); // Done
        });
        user.ExpectMessageBox(c.message, IDOK);
        const int windows = static_cast<int>(theCurrentDoc->GetViews().size());
        // Set to a value other than 0, so that reading 0 afterwards proves the command wrote it.
        theDialogResult = 2;
        EXPECT_TRUE(Command(ID_EFFICIENT_FRONTIER));
        EXPECT_EQ(theDialogResult, 0);
        EXPECT_EQ(static_cast<int>(theCurrentDoc->GetViews().size()), windows);
        ASSERT_EQ(scenario->sensitivities.GetItemsInContainer(), 1);
        EXPECT_EQ(scenario->sensitivities.s(0), old);
        EXPECT_EQ(old->portfolios.GetItemsInContainer(), oldCount);
        EXPECT_FALSE(theCurrentDoc->IsModified()) << base::toUtf8(c.start);
        // True once the queued answers have been used, so the message did appear.
        EXPECT_TRUE(user.Done());
    }
}

// A sweep the user cancels is told of in an information box, not as an error; the frontier it
// replaced stays when no step was solved.
TEST_F(Frontier, ACancelledSweepIsToldAsNewsNotAsAnError) {
    const double total = TotalBudget();
    OpenFrontier(0, total, total / 4);
    sensitivity* old = scenario->sensitivities.s(0);
    // Noted because the first sweep has already added entries, and the test counts just what comes
    // after it.
    const std::size_t asked = user.Asked().size();
    {
        // Cancels a progress run through the hook. The block limits the hook to this one command.
        platform::ProgressHookScope cancelAtOnce([](platform::ProgressRun& run) { run.Cancel(); });
        user.RunDialog(FrontierDlg::kTemplateId, [&](CDialog& d) {
            d.CheckRadioButton(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE,
                               IDC_SCENARIO_METHOD_OPTIMIZE);
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_START), u"0");
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_END),
                                        base::format(u"%g", total));
            // Two hundred steps make the sweep long but keep it under the limit of 1000, so it
            // isn't refused for its size.
            platform::testing::TypeOver(*d.GetDlgItem(IDC_FRONTIER_INCREMENT),
                                        base::format(u"%g", total / 200));
            d.ClickButton(IDC_FRONTIER_COMPUTE);
            // Compute may or may not have closed the dialog, depending on whether a step was
            // solved before the cancel. Done is pressed just when the dialog is still there.
            if (CWnd::FromHandle(d.GetSafeHwnd())) d.ClickButton(IDOK); // Done
        });
        // Answered without a fixed text, because the wording depends on how far the sweep got.
        // What has to hold in both cases is checked below.
        user.AnswerMessageBox(IDOK);
        Command(ID_EFFICIENT_FRONTIER);
    }
    EXPECT_TRUE(user.Done());
    ASSERT_EQ(user.Asked().size(), asked + 2) << "the dialog and one message";
    const auto& told = user.Asked().back();
    EXPECT_NE(told.text.find(u"cancelled"), std::u16string::npos) << base::toUtf8(told.text);
    EXPECT_EQ(told.caption, u"");
    EXPECT_EQ(told.type & MB_ICONMASK, MB_ICONINFORMATION);
    // The old record is required to stay just in the case where nothing was solved.
    if (told.text.starts_with(u"The computation was cancelled before any step was solved.")) {
        EXPECT_EQ(scenario->sensitivities.s(0), old);
    }
}

TEST_F(Frontier, ANewScenarioOpensOnTheFirstMethodAndTheBudgetRows) {
    user.RunDialog(FrontierDlg::kTemplateId, [&](CDialog& d) {
        EXPECT_TRUE(d.IsDlgButtonChecked(IDC_SCENARIO_METHOD_NO_CONSTRAINTS));
        EXPECT_EQ(d.GetDlgItemText(IDC_FRONTIER_START), u"");
        auto* budgets = d.GetDlgItemAs<CComboBox>(IDC_FRONTIER_BUDGETS);
        EXPECT_EQ(budgets->GetCurSel(), 0);
        const int n = scenario->getNumBudgets();
        // With several budgets a "Total" row is put ahead of them, so three budgets give four
        // rows. A single budget is its own total and gets no extra row.
        EXPECT_EQ(budgets->GetCount(), n > 1 ? n + 1 : n);
        if (n > 1) {
            EXPECT_EQ(budgets->GetLBText(0), u"Total");
        }
        // Right after opening the amounts are enabled; a benefit/cost method disables them.
        EXPECT_TRUE(d.GetDlgItem(IDC_FRONTIER_START)->IsWindowEnabled());
        // CheckRadioButton changes the buttons without telling the dialog, so the click
        // notification is sent by hand. It is the notification that disables the amounts.
        d.CheckRadioButton(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE,
                           IDC_SCENARIO_METHOD_NO_CONSTRAINTS);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, BN_CLICKED), 0);
        EXPECT_FALSE(d.GetDlgItem(IDC_FRONTIER_START)->IsWindowEnabled());
        d.ClickButton(IDOK);
    });
    EXPECT_TRUE(Command(ID_EFFICIENT_FRONTIER));
    // Leaving with Done and no Compute stores no frontier.
    EXPECT_EQ(scenario->sensitivities.GetItemsInContainer(), 0);
}

TEST_F(Frontier, MarkersLabelAndSelectKeysWrapAndTheCostAxisIsNamed) {
    const double total = TotalBudget();
    FrontierWin& win = OpenFrontier(0, total, total / 8);
    const int n = win.Count();
    ASSERT_GT(n, 2);
    theCurrentDoc->SetModifiedFlag(false);
    // With one budget the axis need not be called a total, so the title is required just when
    // there are several.
    EXPECT_TRUE(Painted(u"Total Cost") || scenario->getNumBudgets() == 1);
    int x = 0, y = 0;
    // The marker's place is asked of the window and converted to client coordinates, so the click
    // doesn't rely on a fixed layout.
    ASSERT_TRUE(win.MarkerPoint(2, x, y));
    Click(ClientOf(x, y));
    EXPECT_EQ(win.Selected(), 2);
    EXPECT_TRUE(win.Labelled(2));
    // rfind from position 0 that returns 0 means the text starts with this prefix; the amount
    // after it is left open.
    EXPECT_EQ(win.StatusText().rfind(u"Portfolio 2, budget: ", 0), 0u);
    EXPECT_FALSE(theCurrentDoc->IsModified()) << "a selection changes no data";
    // The label starts beside the marker; a click on it takes the label away, not the selection.
    Click(ClientOf(x + 8, y - 12));
    EXPECT_FALSE(win.Labelled(2));
    EXPECT_EQ(win.Selected(), 2);
    // Arrow keys move the labelled selection and wrap at both ends.
    for (int k = 0; k < n - 2; ++k)
        KeyUp(win, VK_RIGHT);
    // The selection started at 2 and moved n - 2 times. With n = 9 that is seven presses: six
    // reach 8, and the seventh wraps to 0.
    EXPECT_EQ(win.Selected(), 0);
    EXPECT_TRUE(win.Labelled(0));
    KeyUp(win, VK_LEFT);
    // Left from the first marker goes to the last one. The label was on marker 0 and has to leave
    // it, and there is still a single selected marker.
    EXPECT_EQ(win.Selected(), n - 1);
    EXPECT_FALSE(win.Labelled(0));
    EXPECT_EQ(SelectedMarkers(), 1);
}

TEST_F(Frontier, DoneWithoutARecordKeepsTheWindowsFrontier) {
    const double total = TotalBudget();
    FrontierWin& win = OpenFrontier(0, total, total / 4);
    const int n = win.Count();
    // Empties the stored frontiers and marks none as current, so the update finds no record to
    // show.
    scenario->sensitivities.Flush();
    scenario->curSens = -1;
    // The update command runs the frontier dialog once more, and it is left with Done without
    // computing. The window has to keep its count and still paint.
    user.RunDialog(FrontierDlg::kTemplateId, [](CDialog& d) { d.ClickButton(IDOK); });
    EXPECT_TRUE(Command(ID_UPDATE_WINDOW));
    EXPECT_EQ(win.Count(), n);
    EXPECT_FALSE(Paint().empty());
}

TEST_F(Frontier, TheSelectionTravelsAmongTheLinkedWindowsAndDeletingTheScenarioClosesThem) {
    const double total = TotalBudget();
    FrontierWin& win = OpenFrontier(0, total, total / 8);
    ASSERT_GT(win.Count(), 2);
    // Moves off the first portfolio, so that the windows opened next can be seen to start at 1 and
    // not at a default of 0.
    KeyUp(win, VK_RIGHT);
    theCurrentDoc->SetModifiedFlag(false);
    win.OnViewPortfolio();
    auto* port = dynamic_cast<PortfolioWin*>(theMainFrame->lastView);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(theCurrentDoc->IsModified()) << "the stored portfolio was replaced";
    ASSERT_NE(scenario->portfolio, nullptr);
    // The stored portfolio is compared by its selection with number 1 of the frontier, the one
    // selected when the command was given.
    EXPECT_EQ(Picks(scenario->portfolio), Picks(win.Portfolios()->p(1)));
    EXPECT_EQ(port->CurrentIndex(), 1);
    win.OnViewOrderOfBuy();
    auto* order = dynamic_cast<OrderOfBuy*>(theMainFrame->lastView);
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->PianoRoll());
    EXPECT_EQ(order->CurrentIndex(), 1);

    // Opening the portfolio window changed data. From here on just the selection moves, which must
    // not mark the document.
    theCurrentDoc->SetModifiedFlag(false);
    // The selection is moved from each of the three windows in turn, here the frontier, then the
    // portfolio window, then the order of buy, and the other two have to follow each time.
    KeyUp(win, VK_RIGHT);
    EXPECT_EQ(port->CurrentIndex(), 2);
    EXPECT_EQ(order->CurrentIndex(), 2);
    EXPECT_FALSE(theCurrentDoc->IsModified());
    port->StepTo(0);
    EXPECT_EQ(win.Selected(), 0);
    EXPECT_EQ(order->CurrentIndex(), 0);
    KeyUp(*order, VK_RIGHT);
    EXPECT_EQ(win.Selected(), 1);
    EXPECT_EQ(port->CurrentIndex(), 1);

    // The count drops by three: the frontier, portfolio and order-of-buy windows all belong to the
    // scenario. Their pointers must not be used after it is deleted.
    const int windows = static_cast<int>(theCurrentDoc->GetViews().size());
    DeleteScenario();
    EXPECT_EQ(static_cast<int>(theCurrentDoc->GetViews().size()), windows - 3);
}

// ---- the order of buy on lists made here ----

class OrderOfBuyWindow : public Frontier {
protected:
    // Portfolios of the current scenario selecting the items given, opened from the index.
    OrderOfBuy& OpenList(const std::vector<std::vector<int>>& selections, int index, bool roll) {
        // Each portfolio is numbered with the count before it is added, so its number is its
        // position in the list.
        portfolioarr list;
        for (const auto& picks : selections) {
            auto* p = new portfolio(list.GetItemsInContainer(), theAnalysis);
            p->init(scenario);
            for (int i : picks)
                p->flags.set(1, i);
            list.add(p);
        }
        return Adopt<OrderOfBuy>(
            theMainFrame->OpenOrderOfBuy(&list, nullptr, index, roll ? 1.0 : 0.0, nullptr));
    }
    // An arrow that has nowhere to scroll to is absent as a child window, not disabled, so looking
    // for the control is enough.
    bool HasButton(OrderOfBuy& w, int id) { return w.GetDlgItem(id) != nullptr; }
};

TEST_F(OrderOfBuyWindow, TwentyFivePortfoliosScrollTwentyOneColumns) {
    // What the portfolios select doesn't matter here, just that there are four more than fit.
    std::vector<std::vector<int>> lists(25, std::vector<int>{0});
    OrderOfBuy& w = OpenList(lists, 0, true);
    EXPECT_EQ(w.Visible(), 21);
    EXPECT_TRUE(HasButton(w, OrderOfBuy::kRightArrow));
    EXPECT_FALSE(HasButton(w, OrderOfBuy::kLeftArrow));
    // One press moves by one column. From column 1 there is room on both sides, so both arrows are
    // there.
    w.OnRightArrow();
    EXPECT_EQ(w.FirstColumn(), 1);
    EXPECT_TRUE(HasButton(w, OrderOfBuy::kRightArrow));
    EXPECT_TRUE(HasButton(w, OrderOfBuy::kLeftArrow));
    w.OnLeftArrow();
    EXPECT_EQ(w.FirstColumn(), 0);
    // Keys: past the last visible column scrolls one; wrapping scrolls back to either end.
    for (int k = 0; k < 21; ++k)
        KeyUp(w, VK_RIGHT);
    // Columns 0 to 20 were in view, so the move to 21 has to scroll by one and the first column
    // becomes 1.
    EXPECT_EQ(w.CurrentIndex(), 21);
    EXPECT_EQ(w.FirstColumn(), 1);
    for (int k = 0; k < 4; ++k)
        KeyUp(w, VK_RIGHT);
    // Four more presses go to 22, 23 and 24 and then wrap to 0, which scrolls all the way back.
    EXPECT_EQ(w.CurrentIndex(), 0);
    EXPECT_EQ(w.FirstColumn(), 0);
    KeyUp(w, VK_LEFT);
    EXPECT_EQ(w.CurrentIndex(), 24);
    // To show the last portfolio in the last column the first has to be 25 - 21 = 4.
    EXPECT_EQ(w.FirstColumn(), 4);
}

TEST_F(OrderOfBuyWindow, ItemsComeInOrderOfFirstPurchaseAndTheTableSaysWhatChanged) {
    const int items = scenario->numberItems().size();
    // The selections below use item 6, so seven items are needed.
    ASSERT_GE(items, 7);
    // Item 6 first bought in portfolio 3 follows those of 0 to 2; never-bought items come last.
    OrderOfBuy& w = OpenList({{4}, {4, 1}, {1, 2}, {1, 2, 6}, {}}, 0, false);
    // Portfolio 0 brings item 4, portfolio 1 adds 1, portfolio 2 adds 2 and portfolio 3 adds 6.
    // The order is therefore 4, 1, 2, 6, followed by the items never bought in rising number.
    std::vector<int> order = w.PianoOrder();
    ASSERT_EQ(static_cast<int>(order.size()), items);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{4, 1, 2, 6}));
    EXPECT_TRUE(std::is_sorted(order.begin() + 4, order.end()));
    // Changes are told against the portfolio before: from {4, 1} to {1, 2} item 4 is dropped.
    EXPECT_EQ(w.RemovedText(2), base::format(u"Removed: %s", scenario->identName(
                                                                  theAnalysis->a(4))));
    // The last portfolio is empty, so nothing was added and the prefix stands alone, while the
    // items of portfolio 3 are listed as removed.
    EXPECT_EQ(w.AddedText(4), u"Added: ");
    EXPECT_EQ(w.RemovedText(4).substr(0, 9), u"Removed: ");
    EXPECT_TRUE(Painted(u"Added: "));
    // Six additions at once are counted; an empty portfolio has no cost and no benefit: 0.
    OrderOfBuy& many = OpenList({{}, {0, 1, 2, 3, 4, 5}}, 0, false);
    EXPECT_EQ(many.AddedText(1), u"6 items added");
    // The caller owns the returned lines, so they are held in a unique_ptr.
    std::unique_ptr<strvect> lines(many.GetTextLines());
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->GetItemsInContainer(), 4);
    EXPECT_EQ(std::u16string(lines->str(0)), u"\tTotal\tBenefit");
    EXPECT_EQ(std::u16string(lines->str(3)).substr(0, 2), u"1\t");
    EXPECT_NE(std::u16string(lines->str(3)).find(u"\t6 items added"), std::u16string::npos);
}

TEST_F(OrderOfBuyWindow, APortfolioWithBenefitAndNoCostIsInfinite) {
    // Find an item with no cost and some benefit; the example may have none.
    int free = -1;
    // The loop runs on after a hit, so the last item that fits is taken; one is enough for the
    // test.
    for (int i = 0; i < theAnalysis->numalts(); ++i)
        if (scenario->totalCost(theAnalysis->a(i)) == 0 && scenario->benefit(theAnalysis->a(i)) > 0)
            free = i;
    if (free < 0) {
        // Setting the level of alternative 0 to zero on the member of each budget takes away its
        // whole cost, so it can stand in when the example has no such item.
        for (int b = 0; b < scenario->getNumBudgets(); ++b)
            theAnalysis->a(0)->setlev(scenario->getBudget(b)->member, 0.0);
        free = 0;
    }
    OrderOfBuy& w = OpenList({{free}}, 0, false);
    // Benefit divided by a cost of zero has no finite ratio, so the table shows this word in its
    // place.
    EXPECT_TRUE(Painted(u"Infinite"));
    EXPECT_EQ(w.Count(), 1);
}

TEST_F(OrderOfBuyWindow, ThePianoRollHasNoTextAndAnEmptyListSaysSo) {
    OrderOfBuy& w = OpenList({{0}, {0, 1}}, 0, true);
    // Queued before the call, because the message comes up inside GetTextLines, which then returns
    // null instead of lines.
    user.ExpectMessageBox(u"Can't save piano roll view as text", IDOK);
    EXPECT_EQ(w.GetTextLines(), nullptr);
    EXPECT_TRUE(user.Done());
    // Both displays have to cope with an empty list. With nothing to step to, the key must leave
    // the index at 0 and not wrap it to -1.
    for (bool roll : {true, false}) {
        OrderOfBuy& empty = OpenList({}, 0, roll);
        EXPECT_TRUE(Painted(u"No portfolios found"));
        KeyUp(empty, VK_RIGHT);
        EXPECT_EQ(empty.CurrentIndex(), 0);
    }
}

} // namespace
