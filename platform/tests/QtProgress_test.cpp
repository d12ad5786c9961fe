// The progress service on Qt, offscreen: the default dialog shows on screen with the status and
// the steps while the main window is disabled, and a click on its Cancel button ends the run.
// It keeps its size while its texts come and change.
#include "platform/core/Progress.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QtTestProgram.h"
#include "QtTestSupport.h"
#include "platform/core/CProgressDlg.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"

namespace {

using namespace platform::qt::testing;

class QtProgress : public QtTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(CurrentSession().Start(app));
        Settle();
    }
    void TearDown() override {
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        Settle();
    }
    qtprogram::App app;
};

} // namespace

TEST_F(QtProgress, TheDialogShowsAndItsCancelButtonEndsTheRun) {
    bool clicked = false;
    bool shown = false;
    HWND dialog;
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        auto* dlg = dynamic_cast<CProgressDlg*>(run.View());
        if (!dlg || !run.ViewOpen() || clicked || run.Snapshot().done < 4) return;
        // The user sees the dialog once it is up with step 4, then clicks Cancel on it.
        if (!ShownVisible(*dlg) || ShownText(*dlg->GetDlgItem(CProgressDlg::kSteps)) != u"4 of 9")
            return;
        dialog = dlg->GetSafeHwnd();
        shown = ShownText(*dlg) == u"Exporting" &&
                ShownText(*dlg->GetDlgItem(CProgressDlg::kStatus)) == u"Writing rows" &&
                !ShownEnabled(*app.frame);
        // The bar is filled for 4 of 9 steps: its left end green, its right end not.
        CWnd& bar = *dlg->GetDlgItem(CProgressDlg::kBar);
        CRect r;
        bar.GetClientRect(&r);
        const COLORREF green = RGB(6, 176, 37);
        EXPECT_TRUE(WaitUntil([&] { return ShownPixel(bar, CPoint(2, r.Height() / 2)) == green; }))
            << "the bar's repaint";

        EXPECT_NE(ShownPixel(bar, CPoint(r.Width() - 3, r.Height() / 2)), green);
        std::filesystem::path shot = std::filesystem::path(::testing::TempDir()) / "progress.png";
        EXPECT_TRUE(platform::qt::SaveScreenshot(*dlg, shot));
        Click(*dlg->GetDlgItem(IDCANCEL));
        clicked = true;
    });
    platform::ProgressOptions options;
    options.title = u"Exporting";
    options.total = 9;
    options.refreshMs = 10;
    bool stuck = true;
    auto r = platform::RunProgress(options, [&stuck](platform::ProgressReporter& progress) {
        progress.SetStatus(u"Writing rows");
        progress.Step(4);
        stuck = !progress.WaitForCancel(std::chrono::seconds(30));
    });
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(stuck);
    EXPECT_EQ(r.outcome, platform::ProgressOutcome::Cancelled);
    EXPECT_EQ(CWnd::FromHandle(dialog), nullptr);
    EXPECT_TRUE(ShownEnabled(*app.frame));
}

// A run that knows neither its status nor its total as it opens: the status comes, the total,
// the steps, then Cancel's "Cancelling...". The dialog keeps the size it opened with.
TEST_F(QtProgress, TheDialogKeepsItsSizeAsItsTextsCome) {
    std::atomic<int> seen{0};
    std::vector<CSize> sizes;
    // What the dialog shows at each stage: the status, the steps.
    const std::vector<std::pair<std::u16string, std::u16string>> stages = {
        {u"", u""},
        {u"Reading /home/user/analyses/2026/site-selection-review.xlsx", u""},
        {u"Reading /home/user/analyses/2026/site-selection-review.xlsx", u"5 of 1000"},
        {u"Cancelling...", u"5 of 1000"},
    };
    platform::ProgressHookScope hook([&](platform::ProgressRun& run) {
        auto* dlg = dynamic_cast<CProgressDlg*>(run.View());
        const std::size_t at = static_cast<std::size_t>(seen.load());
        if (!dlg || !run.ViewOpen() || !ShownVisible(*dlg) || at >= stages.size()) return;
        if (ShownText(*dlg->GetDlgItem(CProgressDlg::kStatus)) != stages[at].first ||
            ShownText(*dlg->GetDlgItem(CProgressDlg::kSteps)) != stages[at].second)
            return;
        const CRect r = ShownRect(*dlg);
        sizes.push_back(CSize(r.Width(), r.Height()));
        ++seen;
        if (seen == 3) run.Cancel();
    });
    platform::ProgressOptions options;
    options.title = u"Import";
    options.statusRoom = {stages[1].first};
    options.refreshMs = 10;
    // Each stage once the dialog has shown the one before; false when it has not in ten seconds.
    auto shown = [&seen](int stage) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (seen < stage && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return seen >= stage;
    };
    platform::RunProgress(options, [&](platform::ProgressReporter& progress) {
        if (!shown(1)) return;
        progress.SetStatus(stages[1].first);
        if (!shown(2)) return;
        progress.SetTotal(1000);
        progress.SetDone(5);
        if (shown(3)) shown(4);
    });
    ASSERT_EQ(seen, 4) << "the dialog did not show stage " << seen;
    for (std::size_t i = 1; i < sizes.size(); ++i)
        EXPECT_TRUE(sizes[i].cx == sizes[0].cx && sizes[i].cy == sizes[0].cy)
            << "opened at " << sizes[0].cx << "x" << sizes[0].cy << ", then " << sizes[i].cx << "x"
            << sizes[i].cy << " at stage " << i;
}
