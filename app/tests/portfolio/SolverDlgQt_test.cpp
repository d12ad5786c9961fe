// The solver's progress dialog in the real program on Qt, offscreen: it comes up over the
// disabled main window with its caption, heading and the solver's status, and its CANCEL button
// ends the run.
#include "app/portfolio/SolverDlg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "app/program/ProgramParts.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;

class SolverDialogOnQt : public QtTest {
protected:
    SolverDialogOnQt()
        : folder(fs::temp_directory_path() / ("qzn60-solverdlg-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~SolverDialogOnQt() override {
        if (CWnd* main = app.m_pMainWnd) {
            app.exiting = true;
            main->DestroyWindow();
        }
        Settle();
        fs::remove_all(folder);
    }
    fs::path folder;
    CQzn60App app{ProgramComposition()};
};

} // namespace

TEST_F(SolverDialogOnQt, ShowsTheSolverStatusAndCancels) {
    ASSERT_TRUE(CurrentSession().Start(app));
    Settle();
    if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
    Settle();
    SolverDlg dialog;
    bool clicked = false;
    bool shown = false;
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        if (clicked || !run.ViewOpen() || !ShownVisible(dialog)) return;
        if (ShownText(*dialog.GetDlgItem(IDC_SOLVER_STATUS)) != u"Best benefit found so far: 1.5")
            return;
        shown = ShownText(dialog) == u"Finding Optimum Portfolio" &&
                ShownText(*dialog.GetDlgItem(IDC_SOLVER_HEADING)) ==
                    u"Portfolio Optimization in Progress" &&
                !ShownEnabled(*theMainFrame);
        fs::path shot = fs::path(::testing::TempDir()) / "solverdlg.png";
        EXPECT_TRUE(platform::qt::SaveScreenshot(dialog, shot));
        Click(*dialog.GetDlgItem(IDCANCEL));
        clicked = true;
    });
    platform::ProgressOptions options;
    options.title = u"Finding Optimum Portfolio";
    options.refreshMs = 10;
    bool stuck = true;
    auto r = platform::RunProgress(
        options,
        [&stuck](platform::ProgressReporter& progress) {
            progress.SetStatus(u"Best benefit found so far: 1.5");
            stuck = !progress.WaitForCancel(std::chrono::seconds(30));
        },
        &dialog);
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(stuck);
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_EQ(r.outcome, platform::ProgressOutcome::Cancelled);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_TRUE(ShownEnabled(*theMainFrame));
}
