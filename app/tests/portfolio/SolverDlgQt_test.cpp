// The solver's progress dialog in the real program on Qt, offscreen: it comes up over the
// disabled main window with its caption, heading and the solver's status, and its CANCEL button
// ends the run. Through a budget sweep's texts it keeps the size it opened with, each text
// shown whole.
#include "app/portfolio/SolverDlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/portfolio/SolverCBC.h"
#include "app/program/ProgramParts.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "base/text.h"
#include "platform/qt/DialogLayout.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;

// Each test runs a whole program on its own configuration folder, named by the process id so that
// test processes running side by side don't share one. Members are initialised before the
// constructor's body, so app already exists when XDG_CONFIG_HOME is set; only what StartProgram
// triggers comes after it.
class SolverDialogOnQt : public QtTest {
protected:
    SolverDialogOnQt()
        : folder(fs::temp_directory_path() / ("qzn60-solverdlg-" + std::to_string(::getpid()))) {
        fs::create_directories(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~SolverDialogOnQt() override {
        // Null when the program never got a main window, for example because Start failed. Members
        // outlive this body, so app still exists while its window is destroyed, and the folder
        // goes last.
        if (CWnd* main = app.m_pMainWnd) {
            app.exiting = true;
            main->DestroyWindow();
        }
        Settle();
        fs::remove_all(folder);
    }
    void StartProgram() {
        ASSERT_TRUE(CurrentSession().Start(app));
        Settle();
        if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
        Settle();
    }
    fs::path folder;
    CQzn60App app{ProgramComposition()};
};

} // namespace

TEST_F(SolverDialogOnQt, ShowsTheSolverStatusAndCancels) {
    StartProgram();
    SolverDlg dialog;
    bool clicked = false;
    bool shown = false;
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        // The hook is called again and again during the run, so it passes until the dialog is on
        // screen, and clicked keeps it from pressing CANCEL twice.
        if (clicked || !run.ViewOpen() || !ShownVisible(dialog)) return;
        if (ShownText(*dialog.GetDlgItem(IDC_SOLVER_STATUS)) != u"Best benefit found so far: 1.5")
            return;
        // Recorded while the run is going, because the main window is disabled only until
        // RunProgress returns; the checks at the end expect it enabled again.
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
    // Starts true so that a task that never ran fails the test too.
    bool stuck = true;
    auto r = platform::RunProgress(
        options,
        [&stuck](platform::ProgressReporter& progress) {
            progress.SetStatus(u"Best benefit found so far: 1.5");
            // The wait is bounded: a click that doesn't reach the run ends as a failed check after
            // 30 seconds instead of a hang.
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

// A sweep of twelve budgets shows its first status, then each step's label over "Solving" and
// over the search's progress: the dialog keeps its size from the first text to the last.
TEST_F(SolverDialogOnQt, KeepsItsSizeThroughASweepsTexts) {
    StartProgram();
    constexpr int kSteps = 12;
    std::vector<std::u16string> labels;
    // Amounts run from 250000 at step 1 to 250000 + 125000 * 11 = 1625000 at step 12.
    for (int k = 0; k < kSteps; ++k)
        labels.push_back(sweepLabel(250000 + 125000.0 * k, k + 1, kSteps));
    const std::vector<std::u16string> texts = {
        u"Solver Status: Not Started",
        labels[0] + u"Solving",
        labels[0] + searchText(std::nullopt),
        labels[5] + searchText(-2.5e+06),
        labels[11] + u"Solving",
        labels[11] + searchText(1234567.25),
    };
    SolverDlg dialog;
    // Counts the texts measured so far and is thereby the index of the next one awaited. The hook
    // advances it while the task polls it from its own thread, hence the atomic.
    std::atomic<std::size_t> seen{0};
    std::vector<CSize> sizes; // as each text showed
    std::string clipped;
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        // The bound on seen also keeps texts[seen] in range once the last text has been measured.
        if (!run.ViewOpen() || !ShownVisible(dialog) || seen >= texts.size()) return;
        if (ShownText(*dialog.GetDlgItem(IDC_SOLVER_STATUS)) != texts[seen]) return;
        const CRect r = ShownRect(dialog);
        sizes.push_back(CSize(r.Width(), r.Height()));
        for (const platform::qt::ClippedText& c : platform::qt::ClippedTexts(dialog))
            clipped += "\"" + base::toUtf8(c.text) + "\" is cut; ";
        // Advanced last: the task replaces the text as soon as it sees the new count, so size and
        // clipping must be taken before.
        ++seen;
    });
    platform::ProgressOptions options = solverProgress(labels, 0);
    options.total = kSteps;
    options.refreshMs = 10;
    bool late = false;
    platform::RunProgress(
        options,
        [&](platform::ProgressReporter& progress) {
            // Each text once the dialog has shown the one before.
            for (std::size_t i = 1; i < texts.size() && !late; ++i) {
                // Text i waits until seen reaches i, that is, until texts 0 to i - 1 are measured.
                // Text 0 is never set here; the dialog must open with it. A miss sets late, which
                // ends the loop after this text.
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (seen < i && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                late = seen < i;
                progress.SetStatus(texts[i]);
            }
            // Returning ends the run, so the task stays until the last text has been measured too.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (seen < texts.size() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        },
        &dialog);
    // Must hold before the loop below: with every text seen, sizes has one entry per text and
    // sizes[i] belongs to texts[i].
    ASSERT_EQ(seen, texts.size()) << "the dialog did not show text " << seen;
    EXPECT_FALSE(late);
    for (std::size_t i = 1; i < sizes.size(); ++i)
        EXPECT_TRUE(sizes[i].cx == sizes[0].cx && sizes[i].cy == sizes[0].cy)
            << "opened at " << sizes[0].cx << "x" << sizes[0].cy << ", then " << sizes[i].cx << "x"
            << sizes[i].cy << " for \"" << base::toUtf8(texts[i]) << "\"";
    EXPECT_EQ(clipped, "");
}
