// The progress service on Qt, offscreen: the default dialog shows on screen with the status and
// the steps while the main window is disabled, and a click on its Cancel button ends the run.
#include "platform/core/Progress.h"

#include <chrono>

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
