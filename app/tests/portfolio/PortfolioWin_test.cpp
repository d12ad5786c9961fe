// The portfolio window on the example portfolio analysis: computing and storing the portfolio,
// the budget boxes' refusals, the cells' colours, sorting, and the frontier mode's stepping.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/portfolio/PortfolioWin.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/QZEdit.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/portfolio/PortfolioFixture.h"
#include "app/tests/views/ViewHarness.h"
#include "model/core/alter.h"
#include "model/core/member.h"

namespace {

using portfoliotest::EnumerationSolver;

class PortfolioWindow : public viewtest::ViewHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("project-portfolio.qzn");
        ASSERT_GT(theAnalysis->scenarios.GetItemsInContainer(), 0);
        scenario = theAnalysis->scen(theAnalysis->curscen);
        ASSERT_NE(scenario, nullptr);
    }
    PortfolioWin& OpenWindow() {
        EXPECT_TRUE(Command(ID_PORTFOLIO_WINDOW));
        auto* win = dynamic_cast<PortfolioWin*>(theMainFrame->lastView);
        if (!win) throw std::runtime_error("no portfolio window");
        view = win;
        return *win;
    }
    void TypeBudget(PortfolioWin& win, int i, std::u16string text) {
        QZEdit* box = win.FindEditById(CQZNAssess::kFirstEditId + i);
        ASSERT_NE(box, nullptr);
        box->SetWindowText(text);
    }
    // The optimum by enumeration under the scenario's current budgets.
    std::vector<int> Optimum() {
        EnumerationSolver oracle;
        SolveResult r = oracle.optimize(scenario, false);
        std::vector<int> flags;
        for (int i = 0; r.chosen && i < r.chosen->flags.GetItemsInContainer(); ++i)
            flags.push_back(r.chosen->flags.i(i) > 0);
        return flags;
    }
    static std::vector<int> Flags(portfolio* p) {
        std::vector<int> flags;
        for (int i = 0; p && i < p->flags.GetItemsInContainer(); ++i)
            flags.push_back(p->flags.i(i) > 0);
        return flags;
    }
    Scenario* scenario = nullptr;
};

TEST_F(PortfolioWindow, ExampleShape) {
    std::printf("method %d budgets %d alts %d groups %d constraints %d sets %d\n",
                scenario->method, scenario->getNumBudgets(), theAnalysis->numalts(),
                theAnalysis->groups.GetItemsInContainer(), scenario->getNumConstraints(),
                scenario->variantSets.GetItemsInContainer());
    for (int i = 0; i < scenario->getNumBudgets(); ++i)
        std::printf("budget %g\n", scenario->getBudget(i)->amount);
    PortfolioWin& win = OpenWindow();
    Resize(900, 700);
    for (auto& t : PaintedTexts()) std::printf("[%s]\n", base::toUtf8(t).c_str());
    EXPECT_FALSE(Enabled(PortfolioWin::kShowDetails));
    EXPECT_TRUE(Command(PortfolioWin::kComputePortfolio));
    EXPECT_TRUE(win.Computed());
    ASSERT_NE(scenario->portfolio, nullptr);
    EXPECT_EQ(Flags(scenario->portfolio), Optimum());
}

} // namespace
