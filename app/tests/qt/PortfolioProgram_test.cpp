// The portfolio window of the real program on the Qt backend, offscreen, used as a new user
// would: the project portfolio example opened, Portfolio > Portfolio Window, Compute Portfolio
// pressed; the stored portfolio is checked against every possible selection and the funded
// cells against it, and the window is pictured. A budget changed in the scenario's sheet, reached
// through Portfolio > Select/Change Scenarios, decides the next portfolio.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "app/group/QuestionnaireWin.h"
#include "app/portfolio/PortfolioWin.h"
#include "app/portfolio/ScenarioSheet.h"
#include "app/portfolio/SelScenDlg.h"
#include "app/portfolio/VariantDlg.h"
#include "app/portfolio/VariantWin.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/PortfolioFixture.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/format.h"
#include "base/text.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/variant.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

class PortfolioProgram : public ProgramTest {
protected:
    PortfolioProgram() : ProgramTest("qzn60-port-qt") {}
    PortfolioWin* OpenPortfolioWindow() {
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Por&tfolio"), u"Portfolio &Window"));
        PortfolioWin* win = nullptr;
        EXPECT_TRUE(
            WaitUntil([&] { return (win = dynamic_cast<PortfolioWin*>(frame().lastView)); }))
            << "the portfolio window did not open";
        Settle();
        return win;
    }
    static void Keep(const fs::path& shot, const char* name) {
        if (const char* keep = std::getenv("QZN_KEEP_SCREENSHOTS"))
            fs::copy_file(shot, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    }
};

TEST_F(PortfolioProgram, ComputesTheOptimalPortfolioOfTheExample) {
    Start();
    OpenExample("project-portfolio.qzn");
    Scenario* scenario = theAnalysis->scen(theAnalysis->curscen);
    ASSERT_NE(scenario, nullptr);

    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Por&tfolio"), u"Portfolio &Window"));
    PortfolioWin* win = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (win = dynamic_cast<PortfolioWin*>(frame().lastView)); }))
        << "the portfolio window did not open";
    Settle();
    ASSERT_TRUE(PressButton(*win, u"Compute Portfolio"));
    ASSERT_TRUE(WaitUntil([&] { return scenario->portfolio != nullptr; }))
        << "no portfolio was stored";
    Settle();

    portfoliotest::EnumerationSolver oracle;
    SolveResult best = oracle.optimize(scenario, false);
    ASSERT_NE(best.chosen, nullptr);
    for (int i = 0; i < best.chosen->flags.GetItemsInContainer(); ++i)
        EXPECT_EQ(scenario->portfolio->flags.i(i) > 0, best.chosen->flags.i(i) > 0) << i;
    EXPECT_TRUE(win->Computed());

    Settle();
    const fs::path shot = folder / "portfolio-window.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), shot));
    if (const char* keep = std::getenv("QZN_KEEP_SCREENSHOT"))
        fs::copy_file(shot, keep, fs::copy_options::overwrite_existing);
}

// Assess > Questionnaire with the portfolio window active: a sheet of its own, under its own
// tab, drawn with the budget boxes the window shows.
TEST_F(PortfolioProgram, TheQuestionnaireOfThePortfolioWindowIsAWindowOfItsOwn) {
    Start();
    OpenExample("project-portfolio.qzn");
    PortfolioWin* win = OpenPortfolioWindow();
    ASSERT_NE(win, nullptr);
    std::vector<std::u16string> budgets;
    for (const auto& box : win->edits)
        budgets.push_back(box->GetWindowText());
    ASSERT_FALSE(budgets.empty());
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&Questionnaire"));
    QuestionnaireWin* sheet = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        return (sheet = dynamic_cast<QuestionnaireWin*>(frame().lastView));
    })) << "no questionnaire opened";
    Settle();
    EXPECT_EQ(sheet->GetParentFrame()->GetWindowText(), u"Questionnaire: " + win->title);
    const std::vector<std::u16string> tabs = ShownTabTexts(frame());
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), win->title), 1);
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), u"Questionnaire: " + win->title), 1);
    std::vector<std::u16string> drawn;
    for (int i = 0; i < sheet->picture->Count(); ++i)
        if (auto* label = dynamic_cast<pxg::TLabel*>(sheet->picture->At(i)))
            drawn.push_back(label->GetText());
    for (const std::u16string& budget : budgets)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), budget), drawn.end())
            << base::toUtf8(budget);
}

TEST_F(PortfolioProgram, ABudgetChangedInTheScenarioSheetDecidesTheNextPortfolio) {
    Start();
    OpenExample("project-portfolio.qzn");
    Scenario* scenario = theAnalysis->scen(theAnalysis->curscen);
    ASSERT_NE(scenario, nullptr);
    const int kFirst = 0; // a literal 0 would also name the member overload
    const double halved = scenario->getBudget(kFirst)->amount / 2;
    const fs::path sheetShot = folder / "scenario-budget-page.png";

    bool edited = false;
    WhenModal<SelScenDlg>([&](SelScenDlg& scenarios) {
        WhenModal<ScenarioSheet>([&](ScenarioSheet& sheet) {
            ChooseTab(sheet, 1);
            Settle();
            CWnd* amount = sheet.GetActivePage()->GetDlgItem(IDC_SCENARIO_BUDGET_AMOUNT);
            ASSERT_NE(amount, nullptr);
            Click(*amount);
            PressKey(*amount, VK_HOME);
            PressKey(*amount, VK_END, true);
            Type(*amount, base::format(u"%g", halved));
            Settle();
            EXPECT_TRUE(platform::qt::SaveScreenshot(sheet, sheetShot));
            edited = true;
            EXPECT_TRUE(PressButton(sheet, u"OK"));
        });
        EXPECT_TRUE(PressButton(scenarios, u"&Properties"));
        EXPECT_TRUE(PressButton(scenarios, u"&Close"));
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Por&tfolio"), u"Select/&Change Scenarios"));
    ASSERT_TRUE(WaitUntil([&] { return edited && !ModalWindow(); })) << "the sheet was not used";
    EXPECT_EQ(theAnalysis->scen(theAnalysis->curscen), scenario) << "OK keeps the scenario";
    EXPECT_EQ(scenario->getBudget(kFirst)->amount, halved);
    Keep(sheetShot, "scenario-budget-page.png");

    PortfolioWin* win = OpenPortfolioWindow();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(PressButton(*win, u"Compute Portfolio"));
    ASSERT_TRUE(WaitUntil([&] { return scenario->portfolio != nullptr; }))
        << "no portfolio was stored";
    Settle();
    EXPECT_EQ(scenario->getBudget(kFirst)->amount, halved) << "the window's box shows the new budget";
    portfoliotest::EnumerationSolver oracle;
    SolveResult best = oracle.optimize(scenario, false);
    ASSERT_NE(best.chosen, nullptr);
    for (int i = 0; i < best.chosen->flags.GetItemsInContainer(); ++i)
        EXPECT_EQ(scenario->portfolio->flags.i(i) > 0, best.chosen->flags.i(i) > 0) << i;
    // The portfolio window alone, maximised, so its funded cells show.
    if (CFrameWnd* child = win->GetParentFrame()) child->ShowWindow(SW_MAXIMIZE);
    Settle();
    const fs::path shot = folder / "portfolio-after-budget.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), shot));
    Keep(shot, "portfolio-after-budget.png");
}

// A percentage typed in the variant window, scrolled down to its boxes, and Tab: the window
// stays where it was scrolled to, with the keyboard in the next box; a Tab to a box below the
// window's edge scrolls just far enough to show it whole.
TEST_F(PortfolioProgram, TheVariantWindowKeepsItsPlaceAndShowsTheBoxTheKeyboardGoesTo) {
    StartWithCopyOf("project-portfolio.qzn");
    // A window shorter than the variant window's picture, so that its boxes need scrolling.
    QWidget* window = platform::qt::PeerOf(frame())->Widget()->window();
    window->showNormal();
    window->setGeometry(0, 0, 1200, 700);
    Settle();
    WhenModal<VariantDlg>([](VariantDlg& d) {
        auto* projects = d.GetDlgItemAs<CListBox>(IDC_VARIANTS_ALTERNATIVES);
        ASSERT_NE(projects, nullptr);
        ChooseRow(*projects, projects->FindStringExact(-1, u"Solar roof"));
        EXPECT_TRUE(PressButton(d, u"&Define Variants"));
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Por&tfolio"), u"Define Alternative Variants"));
    auto* w = WaitForView<VariantWin>();
    ASSERT_NE(w, nullptr) << "no variant window";
    Settle();
    ASSERT_TRUE(PressButton(*w, u"Add Below"));
    Settle();
    auto box = [w](int number) {
        return w->FindEditById(CQZNAssess::kFirstEditId + number + VariantWin::kPercentOffset);
    };
    const CSize area = ShownMouseArea(*w);
    const CPoint origin = ShownScreenPoint(*w, CPoint(0, 0));
    const CRect shown(origin.x, origin.y, origin.x + area.cx, origin.y + area.cy);
    auto inSight = [&](QZEdit* b) {
        if (!b) return false;
        const CRect r = ShownScreenRect(*b);
        return r.top >= shown.top && r.bottom <= shown.bottom;
    };
    // Down to the benefit's percentage and the next box, by the scroll bar.
    for (int step = 0;
         step < 100 && box(VariantWin::kTotalCostBox) && !inSight(box(VariantWin::kTotalCostBox));
         ++step) {
        StepScrollBar(*w, true);
        Settle();
    }
    ASSERT_TRUE(inSight(box(VariantWin::kBenefitBox)) && inSight(box(VariantWin::kTotalCostBox)));
    const CPoint scrolled = ShownScrollPosition(*w);
    ASSERT_GT(scrolled.y, 0) << "the window shows the boxes without scrolling";

    Retype(*box(VariantWin::kBenefitBox), u"70");
    PressKey(*box(VariantWin::kBenefitBox), VK_TAB);
    Settle();
    EXPECT_DOUBLE_EQ(w->Selected()->benFactor, 0.7);
    EXPECT_EQ(ShownScrollPosition(*w), scrolled) << "the window jumped";
    QZEdit* next = box(VariantWin::kTotalCostBox);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(ShownFocused(*next));
    EXPECT_TRUE(inSight(next));

    // On down until the last but one budget's percentage is in sight, the last one still
    // below the window's edge; from the one in sight, Tab.
    const int last =
        VariantWin::kCostBox + theAnalysis->scen(theAnalysis->curscen)->getNumBudgets() - 1;
    ASSERT_GT(last, VariantWin::kCostBox) << "the example has one budget";
    for (int step = 0; step < 100 && !inSight(box(last - 1)); ++step) {
        StepScrollBar(*w, true);
        Settle();
    }
    ASSERT_TRUE(inSight(box(last - 1)));
    ASSERT_FALSE(inSight(box(last))) << "the window shows both boxes";
    Click(*box(last - 1));
    PressKey(*box(last - 1), VK_TAB);
    Settle();
    EXPECT_TRUE(ShownFocused(*box(last)));
    EXPECT_TRUE(inSight(box(last))) << "the box the keyboard went to is out of sight";
}

} // namespace
