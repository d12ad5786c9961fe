// The portfolio window on the example portfolio analysis: computing and storing the portfolio,
// the budget boxes' refusals, the cells' colours, sorting, and the frontier mode's stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/portfolio/PortfolioWin.h"
#include "app/portfolio/PortfolioWords.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/QZEdit.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/ExampleFixture.h"
#include "app/tests/portfolio/PortfolioFixture.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/member.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/variant.h"
#include "platform/core/CPropertySheet.h"
#include "platform/tests/TestSupport.h"

namespace {

using portfoliotest::EnumerationSolver;

// A cell's fill is compared with these exact values, so a change of the window's funded or
// unfunded colour has to be made here as well.
constexpr COLORREF kGreen = RGB(0, 200, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Each test opens a real portfolio window, drives it with menu commands, typed text or keys, and
// then reads back both the scenario and the recorded paint calls. OpenWindow gives a window that
// computes its own portfolio; OpenFrontier gives one that steps through a ready-made list. Both
// end in Adopt, which has to run before a test uses `view` or `frameWnd`.
class PortfolioWindow : public portfoliotest::ExampleProgram {
protected:
    // Throws instead of recording a failure, because it returns a reference and has nothing to
    // return when the view is missing or of another class. The fixed size keeps the painted layout
    // the same from test to test.
    PortfolioWin& Adopt(CView* opened) {
        auto* win = dynamic_cast<PortfolioWin*>(opened);
        if (!win) throw std::runtime_error("no portfolio window");
        view = win;
        frameWnd = win->GetParentFrame();
        Resize(1000, 800);
        return *win;
    }
    // Takes the view from the main frame's lastView, so nothing else may open a view between the
    // command and Adopt. A second call in the same test moves the fixture on to the newer window.
    PortfolioWin& OpenWindow() {
        EXPECT_TRUE(Command(ID_PORTFOLIO_WINDOW));
        return Adopt(theMainFrame->lastView);
    }
    // A frontier window's list of the given selections, shown from the index.
    PortfolioWin& OpenFrontier(const std::vector<std::vector<int>>& selections, int index) {
        // The start data carries the list and the index to the new view. For {{0}, {0, 1}, {1, 2}}
        // it holds portfolios numbered 0, 1 and 2, the last with the flags of items 1 and 2 set.
        ViewStart start;
        start.portfolioList = std::make_unique<portfolioarr>();
        for (const auto& picks : selections) {
            // The number passed is the list's length before the add, so it equals the position the
            // portfolio is about to take.
            auto* p = new portfolio(start.portfolioList->GetItemsInContainer(), theAnalysis);
            p->init(scenario);
            for (int i : picks)
                p->flags.set(1, i);
            start.portfolioList->add(p);
        }
        start.portfolioIndex = index;
        return Adopt(theMainFrame->OpenView(PortfolioWin::kTemplateId, start));
    }
    // The boxes' ids run on from kFirstEditId, so box i belongs to budget i. A missing box ends
    // only this helper, not the calling test, because ASSERT returns from the function it stands
    // in.
    void TypeBudget(PortfolioWin& win, int i, std::u16string text) {
        QZEdit* box = win.FindEditById(CQZNAssess::kFirstEditId + i);
        ASSERT_NE(box, nullptr);
        platform::testing::TypeOver(*box, text);
    }
    // A null portfolio gives an empty list, so two missing portfolios would compare equal; callers
    // therefore assert that the stored one exists before comparing.
    static std::vector<int> Flags(portfolio* p) {
        std::vector<int> flags;
        for (int i = 0; p && i < p->flags.GetItemsInContainer(); ++i)
            flags.push_back(p->flags.i(i) > 0);
        // Any positive flag becomes 1 and everything else 0, which lets the tests count funded
        // items with std::count for the value 1.
        return flags;
    }
    // The fill of the cell box drawn just before the item's name.
    COLORREF CellFill(std::u16string_view name) {
        const auto& calls = Paint();
        std::optional<COLORREF> fill;
        // Walks the calls in drawing order and keeps the latest rectangle's brush, so the result
        // depends on the box being drawn before its text. For "Training programme" a first line
        // "Training" matches because a space follows it in the name; "Train" would not.
        for (const platform::DrawCall& call : calls) {
            if (call.op == platform::DrawCall::Op::Rectangle)
                fill = call.state.brush.Log().lbColor;
            // A long name wraps: its first line starts the cell.
            const bool first = !call.text.empty() && name.substr(0, call.text.size()) ==
                                                         call.text &&
                               (call.text.size() == name.size() || name[call.text.size()] == u' ');
            if (call.op == platform::DrawCall::Op::Text && first && fill) return *fill;
        }
        // The 0 returned after the failure is black, which equals neither kGreen nor kWhite, so
        // the caller's own comparison fails too.
        ADD_FAILURE() << "no cell for " << base::toUtf8(std::u16string(name));
        return 0;
    }
    // Compares whole drawn texts, so a text that the window wraps over several lines is not found
    // by its full wording.
    bool Painted(std::u16string_view text) {
        for (const std::u16string& t : PaintedTexts())
            if (t == text) return true;
        return false;
    }
    // Reads the amount stored in the scenario, not the text in the box; the two can differ until a
    // computation takes the boxes over.
    double Amount(int i) { return scenario->getBudget(i)->amount; }
    // The cost and benefit the cell of a group, or of those in no group, shows: the two texts
    // drawn after its name.
    std::pair<std::u16string, std::u16string> Totals(std::u16string_view name) {
        const std::vector<std::u16string> texts = PaintedTexts();
        auto at = std::find(texts.begin(), texts.end(), name);
        // The name and the two texts after it must all be there. A name not found gives a distance
        // of 0 and a name drawn last gives 1, so this one test covers both before at[1] and at[2]
        // are read.
        if (texts.end() - at < 3) {
            ADD_FAILURE() << "no cell for " << base::toUtf8(std::u16string(name));
            return {};
        }
        return {at[1], at[2]};
    }
    // The totals of both groups' cells and the cell of those in no group.
    std::vector<std::pair<std::u16string, std::u16string>> AllTotals() {
        std::vector<std::pair<std::u16string, std::u16string>> all;
        // The order is that of the analysis's groups with the ungrouped cell last.
        for (int g = 0; g < theAnalysis->groups.GetItemsInContainer(); ++g)
            all.push_back(Totals(theAnalysis->groups.g(g)->name()));
        all.push_back(Totals(u"Not in a Group"));
        return all;
    }
};

TEST_F(PortfolioWindow, ComputeStoresTheOptimumAndColoursTheFundedCells) {
    PortfolioWin& win = OpenWindow();
    EXPECT_EQ(frameWnd->GetWindowText(), u"Portfolio Window");
    EXPECT_FALSE(Enabled(PortfolioWin::kShowDetails)) << "nothing computed in this window yet";
    // Cleared after opening the window, so that the modified flag checked below can only come from
    // the computation.
    theCurrentDoc->SetModifiedFlag(false);

    ASSERT_TRUE(Command(PortfolioWin::kComputePortfolio));
    ASSERT_NE(scenario->portfolio, nullptr);
    // The fixtures' own solver works out the expected selection separately. The flags are compared
    // item by item, so both solvers must pick the same items, not merely reach an equally good
    // result.
    EnumerationSolver oracle;
    SolveResult best = oracle.optimize(scenario, false);
    ASSERT_NE(best.chosen, nullptr);
    EXPECT_EQ(Flags(scenario->portfolio), Flags(best.chosen.get()));
    EXPECT_TRUE(theCurrentDoc->IsModified()) << "a new stored portfolio is a change to save";
    EXPECT_TRUE(Enabled(PortfolioWin::kShowDetails));
    EXPECT_TRUE(win.Computed());
    int funded = 0;
    for (int i = 0; i < theAnalysis->numalts(); ++i) {
        alter* x = theAnalysis->a(i);
        const bool selected = scenario->portfolio->selected(x, scenario);
        funded += selected;
        EXPECT_EQ(CellFill(x->name()), selected ? kGreen : kWhite) << base::toUtf8(x->name());
    }
    // Without this the loop would also pass if nothing were selected and every cell were white.
    EXPECT_GT(funded, 0);
}

// A portfolio that funds a variant, saved and opened again: the variant's cell is green as it
// was before, though no solver run of this session has numbered the items.
TEST_F(PortfolioWindow, AFundedVariantIsGreenInTheFileOpenedAgain) {
    alter* fleet = theAnalysis->a(2);
    auto* set = new variantSet(fleet, scenario, theAnalysis);
    set->getIdent()->setname(u"Whole fleet");
    auto* vans = new variant(0, theAnalysis);
    vans->setname(u"Vans only");
    // The variant is filled in by hand: half the cost and half the benefit of the whole project.
    // calcCosts comes last, once the alternative, the scenario and the factors are in place.
    vans->alt = fleet;
    vans->scenario = scenario;
    vans->benFactor = vans->costFactor = 0.5;
    vans->calcCosts();
    set->variants.add(vans);
    set->variants.sort();
    scenario->variantSets.savSet(fleet, set);
    // Alternatives take the indices 0 to numalts() - 1, so this index flags the variant and leaves
    // its project unflagged; the two fills at the end rely on that difference.
    StorePortfolio({theAnalysis->numalts()}); // the first item after the alternatives
    const std::u16string file = base::fromUtf8((scratch.path() / "funded.qzn").string());
    ASSERT_TRUE(theAnalysis->saveqz(file.c_str()));
    // The windows showing the old data are closed, and their pending messages handled, before the
    // analysis is read anew.
    theMainFrame->CloseAllChildWindows();
    platform::PumpMessages();
    ASSERT_TRUE(theAnalysis->readqz(file.c_str()));
    theAnalysis->setcurtrades(0, true);
    // The fixture's pointer was taken before the file was read, so the scenario is fetched again
    // for the helpers that use it.
    scenario = theAnalysis->scen(theAnalysis->curscen);

    OpenWindow();
    EXPECT_EQ(CellFill(u"Vans only"), kGreen);
    EXPECT_EQ(CellFill(u"Whole fleet"), kWhite) << "the project itself is not funded";
}

TEST_F(PortfolioWindow, BudgetBoxesBecomeTheScenarioBudgets) {
    PortfolioWin& win = OpenWindow();
    TypeBudget(win, 0, u"0");
    TypeBudget(win, 1, u"0");
    ASSERT_TRUE(Command(PortfolioWin::kComputePortfolio));
    // Typing alone is not what is tested: the amounts are read from the scenario after the
    // command, which has to carry each box to the budget of the same index.
    EXPECT_EQ(Amount(0), 0.0);
    EXPECT_EQ(Amount(1), 0.0);
    ASSERT_NE(scenario->portfolio, nullptr);
    const std::vector<int> flags = Flags(scenario->portfolio);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 0) << "a budget of 0 funds nothing";
}

TEST_F(PortfolioWindow, ABudgetThatIsNoAmountComputesNothing) {
    const double before = Amount(0);
    // The texts cover different refusals: a word, a number with a trailing letter, a negative
    // amount, a number too large for a double, "nan", and an empty box.
    for (const char16_t* text : {u"abc", u"12x", u"-5", u"1e999", u"nan", u""}) {
        SCOPED_TRACE(base::toUtf8(text));
        PortfolioWin& win = OpenWindow();
        TypeBudget(win, 0, text);
        // The answer is queued before the command, because the message box comes up while the
        // command is still running.
        user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
        Command(PortfolioWin::kComputePortfolio);
        EXPECT_EQ(Amount(0), before);
        // No pass resets the scenario, so this also proves that none of the earlier texts led to a
        // stored portfolio.
        EXPECT_EQ(scenario->portfolio, nullptr);
        EXPECT_FALSE(win.Computed());
    }
}

// A run that finds nothing leaves the empty portfolio: no cell stays green and no total keeps
// the earlier portfolio's sums beside budgets it was not computed for.
TEST_F(PortfolioWindow, ARunWithoutSolutionShowsTheEmptyPortfolio) {
    OpenWindow();
    ASSERT_TRUE(Command(PortfolioWin::kComputePortfolio));
    ASSERT_NE(scenario->portfolio, nullptr);
    const std::vector<int> funded = Flags(scenario->portfolio);
    // The first run must fund something; otherwise there would be no green cells or sums for the
    // second run to clear.
    ASSERT_GT(std::count(funded.begin(), funded.end(), 1), 0);
    // The cost is compared as drawn, with its leading space, while the benefit text comes from
    // UtilityText and so follows the analysis's own number format.
    const std::pair<std::u16string, std::u16string> zero{u" 0", UtilityText(0.0, theAnalysis)};
    const auto before = AllTotals();
    // At least one total must differ from zero beforehand. The cast keeps the comparison between
    // signed numbers, as std::count returns a signed count.
    ASSERT_NE(std::count(before.begin(), before.end(), zero), static_cast<long>(before.size()));
    theCurrentDoc->SetModifiedFlag(false);
    scenario->method = 7; // no such method: nothing is found
    ASSERT_TRUE(Command(PortfolioWin::kComputePortfolio));
    // The outcome is a portfolio with no flag set, not a null pointer, and storing it counts as a
    // change to the document.
    ASSERT_NE(scenario->portfolio, nullptr);
    const std::vector<int> flags = Flags(scenario->portfolio);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 0);
    for (int i = 0; i < theAnalysis->numalts(); ++i)
        EXPECT_EQ(CellFill(theAnalysis->a(i)->name()), kWhite)
            << base::toUtf8(theAnalysis->a(i)->name());
    // Nothing funded costs nothing and brings nothing: every total says 0.
    for (const auto& totals : AllTotals())
        EXPECT_EQ(totals, zero);
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

TEST_F(PortfolioWindow, SortOptionsReachTheFrameAndTheRows) {
    PortfolioWin& win = OpenWindow();
    // The script first checks the settings the dialog opens with, then changes all four radio
    // groups, so that no setting can match merely because it was left alone.
    user.RunDialog(IDD_PORTFOLIO_SORT, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_SORT_UPPER_HEADING), u"Sort Groups");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SORT_BENEFIT_COST), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_SORT_ROWS_ASCENDING), BST_CHECKED);
        d.CheckRadioButton(IDC_SORT_NAME, IDC_SORT_BENEFIT_COST, IDC_SORT_NAME);
        d.CheckRadioButton(IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, IDC_SORT_ASCENDING);
        d.CheckRadioButton(IDC_SORT_ROWS_NAME, IDC_SORT_ROWS_BENEFIT_COST, IDC_SORT_ROWS_NAME);
        d.CheckRadioButton(IDC_SORT_ROWS_ASCENDING, IDC_SORT_ROWS_DESCENDING,
                           IDC_SORT_ROWS_DESCENDING);
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(Command(ID_SORT));
    const int expected[4] = {111, 116, 120, 126};
    // The window and the main frame each hold the four settings. Both are compared index by index,
    // so the order within the arrays matters as well.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(win.sortSettings[k], expected[k]);
        EXPECT_EQ(theMainFrame->portfolioSettings[k], expected[k]);
    }
    // Names descending within a row: "Training programme" before "Quality audit tool".
    const auto texts = PaintedTexts();
    auto at = [&](std::u16string_view t) { return std::find(texts.begin(), texts.end(), t); };
    EXPECT_LT(at(u"Training programme"), at(u"Quality audit tool"));
}

TEST_F(PortfolioWindow, FrontierModeStepsAndWrapsThroughItsList) {
    PortfolioWin& win = OpenFrontier({{0}, {0, 1}, {1, 2}}, 1);
    EXPECT_TRUE(win.FrontierMode());
    EXPECT_FALSE(Enabled(PortfolioWin::kComputePortfolio));
    EXPECT_TRUE(Enabled(PortfolioWin::kShowDetails));

    // Starting at index 1 of three, Right goes to 2, Up wraps forward to 0, Left wraps back to 2
    // and Down returns to 1. Right and Up step forward; Left and Down step back.
    struct Step {
        int key;
        int index;
    } steps[] = {{VK_RIGHT, 2}, {VK_UP, 0}, {VK_LEFT, 2}, {VK_DOWN, 1}};
    for (const Step& s : steps) {
        // The window steps when the key is released, so a key-up message alone is enough.
        view->SendMessage(WM_KEYUP, static_cast<WPARAM>(s.key), 0);
        platform::PumpMessages();
        EXPECT_EQ(win.CurrentIndex(), s.index);
        ASSERT_NE(scenario->portfolio, nullptr);
        EXPECT_EQ(Flags(scenario->portfolio), Flags(win.Displayed()))
            << "the step becomes the stored portfolio";
    }
}

TEST_F(PortfolioWindow, HighlightTurnsOffAtTheEndsOfTheList) {
    PortfolioWin& win = OpenFrontier({{0}, {0, 1}}, 0);
    ASSERT_TRUE(Command(PortfolioWin::kNextHighlight));
    EXPECT_EQ(win.HighlightMode(), 1);
    // Index 1 is the last of two, so there is no next portfolio to compare with and the mode falls
    // back to 0. The previous one exists, which is why -1 can be turned on here.
    win.StepTo(1);
    EXPECT_EQ(win.HighlightMode(), 0) << "no next portfolio at the last index";
    ASSERT_TRUE(Command(PortfolioWin::kPrevHighlight));
    EXPECT_EQ(win.HighlightMode(), -1);
    // Item 1 is new in this step: its border is drawn 7 wide in the "included" colour.
    bool marked = false;
    // Going from {0} to {0, 1} adds item 1. One rectangle with this pen colour is enough; the
    // width of the border is not checked.
    for (const platform::DrawCall& call : Paint())
        marked = marked || (call.op == platform::DrawCall::Op::Rectangle &&
                            call.state.pen.Log().lopnColor == RGB(100, 100, 0));
    EXPECT_TRUE(marked);
}

TEST_F(PortfolioWindow, ArrowKeysDoNothingInScenarioMode) {
    PortfolioWin& win = OpenWindow();
    view->SendMessage(WM_KEYUP, VK_RIGHT, 0);
    // Outside frontier mode there is no list, and the index stays at -1.
    EXPECT_EQ(win.CurrentIndex(), -1);
    EXPECT_EQ(scenario->portfolio, nullptr);
}

// Edit Scenario edits the window's own scenario, also when another one is current, and the
// window stays on it; the sheet keeps the same scenario object.
TEST_F(PortfolioWindow, EditScenarioKeepsTheWindowOnItsOwnScenario) {
    PortfolioWin& win = OpenWindow();
    ASSERT_EQ(win.ShownScenario(), scenario);
    auto* other = new Scenario(theAnalysis->scenarios.GetItemsInContainer(), theAnalysis);
    other->setname(u"Other Plans");
    // The qualified call uses the base array's add instead of the one the scenario list would
    // choose itself.
    theAnalysis->scenarios.qzarray::add(other);
    // The new scenario becomes the current one while the window still shows the first, so an edit
    // that followed curscen would land in `other`.
    theAnalysis->curscen = theAnalysis->scenarios.GetItemsInContainer() - 1;
    user.RunSheet(u"Scenario Properties", [](CPropertySheet& s) {
        platform::testing::TypeOver(*s.GetActivePage()->GetDlgItem(IDC_OBJECT_COMMENTS),
                                    u"edited here");
        s.PressButton(PSBTN_OK);
    });
    win.SendMessage(WM_COMMAND, PortfolioWin::kEditScenario, 0);
    platform::PumpMessages();
    EXPECT_TRUE(user.Done());
    EXPECT_EQ(win.ShownScenario(), scenario);
    EXPECT_EQ(scenario->comments, u"edited here");
    EXPECT_EQ(other->comments, u"");
    EXPECT_TRUE(Painted(u"Portfolio selection for " + std::u16string(scenario->longname())));
    EXPECT_TRUE(theAnalysis->assessing) << "the window still holds the analysis";
}

// The benefit/cost percentages of an alternative with a level far outside its range run far
// beyond an int: they show in short form instead of wrapping to a wrong sign.
TEST(PortfolioNumbers, WholePercentagesBeyondAnIntShowInShortForm) {
    // The fraction is cut off towards zero, so 87.9 gives 87 and -0.4 gives 0 without a minus
    // sign. 2147483647 is the largest 32-bit int and still shows all its digits; 3e9 is past it.
    // Values that are not finite show as NA.
    const struct {
        double value;
        const char16_t* text;
    } cases[] = {
        {87.9, u"87"},
        {-0.4, u"0"},
        {-12.5, u"-12"},
        {2147483647.0, u"2147483647"},
        {3e9, u"3e+09"},
        {-3.5e9, u"-3.5e+09"},
        {1e23, u"1e+23"},
        {-1e308, u"-1e+308"},
        {std::numeric_limits<double>::quiet_NaN(), u"NA"},
        {std::numeric_limits<double>::infinity(), u"NA"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeNumberText(c.value), c.text) << c.value;
}

} // namespace
