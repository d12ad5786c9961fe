// The efficient frontier of the real program on the Qt backend, offscreen, used as a new user
// would: the project portfolio example opened, Portfolio > Efficient Frontier, Optimize over a
// range of total budgets, Compute Frontier; the sweep's progress shows, the frontier window
// opens, View Portfolio opens the portfolio window on the selected portfolio, and an arrow
// key in the frontier window moves the portfolio window along. The screen is pictured.
#include <gtest/gtest.h>

#include <memory>

#include "app/portfolio/FrontierDlg.h"
#include "app/portfolio/FrontierWin.h"
#include "app/portfolio/PortfolioWin.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/format.h"
#include "model/core/sensitivity.h"
#include "model/prefs/Scenario.h"
#include "platform/core/Progress.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;

class FrontierProgram : public ProgramTest {
protected:
    FrontierProgram() : ProgramTest("qzn60-frontier-qt") {}
};

TEST_F(FrontierProgram, ComputesAFrontierAndTheWindowsFollowItsSelection) {
    Start();
    OpenExample("project-portfolio.qzn");
    Scenario* scenario = theAnalysis->scen(theAnalysis->curscen);
    ASSERT_NE(scenario, nullptr);
    const double total = scenario->getTotalBudget();
    ASSERT_GT(total, 0);

    std::u16string progressShown;
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        const std::u16string status = run.Snapshot().status;
        if (status.rfind(u"Budget = ", 0) == 0) progressShown = status;
    });
    bool filled = false;
    WhenModalShown(u"Compute Efficient Frontier", [&] {
        CWnd* focus = CWnd::GetFocus();
        auto* dialog = focus ? dynamic_cast<FrontierDlg*>(focus->GetTopLevelParent()) : nullptr;
        if (!dialog) {
            CancelModal();
            return;
        }
        Click(*dialog->GetDlgItem(IDC_SCENARIO_METHOD_OPTIMIZE));
        Retype(*dialog->GetDlgItem(IDC_FRONTIER_START), base::format(u"%g", total / 4));
        Retype(*dialog->GetDlgItem(IDC_FRONTIER_END), base::format(u"%g", total * 1.5));
        Retype(*dialog->GetDlgItem(IDC_FRONTIER_INCREMENT), base::format(u"%g", total / 8));
        filled = true;
        Click(*dialog->GetDlgItem(IDC_FRONTIER_COMPUTE));
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"Por&tfolio"), u"Efficient Frontier"));
    FrontierWin* win = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (win = dynamic_cast<FrontierWin*>(frame().lastView)); },
                          60000))
        << "the frontier window did not open; modal: " << base::toUtf8(ModalTitle());
    Settle();
    EXPECT_TRUE(filled);
    EXPECT_NE(progressShown.find(u"(step "), std::u16string::npos)
        << base::toUtf8(progressShown);
    ASSERT_EQ(scenario->sensitivities.GetItemsInContainer(), 1);
    ASSERT_GT(win->Count(), 2);
    EXPECT_EQ(scenario->getTotalBudget(), total) << "the sweep leaves the budgets alone";

    ASSERT_TRUE(PressButton(*win, u"View Portfolio"));
    PortfolioWin* port = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (port = dynamic_cast<PortfolioWin*>(frame().lastView)); }))
        << "the portfolio window did not open";
    Settle();
    EXPECT_EQ(port->CurrentIndex(), 0);
    PressKey(*win, VK_RIGHT);
    ASSERT_TRUE(WaitUntil([&] { return win->Selected() == 1 && port->CurrentIndex() == 1; }))
        << "frontier " << win->Selected() << ", portfolio window " << port->CurrentIndex();

    // Tiled, the frontier and the portfolio window stand side by side.
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Window"), u"&Tile"));
    Settle();
    EXPECT_NE(ShownTabGroup(*win->GetParentFrame()), ShownTabGroup(*port->GetParentFrame()));
    Shoot("frontier-window.png");
}

} // namespace
