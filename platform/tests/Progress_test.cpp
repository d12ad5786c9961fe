// The progress service: completion and commit, Cancel at a given step, failures, tasks posted
// to the UI thread, the time-throttled view, the default dialog, and a UI thread that keeps
// turning while its worker is stuck.
#include "platform/core/Progress.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/CProgressDlg.h"
#include "platform/core/CWinApp.h"
#include "platform/tests/TestSupport.h"

namespace {

using namespace std::chrono_literals;
using platform::ProgressOutcome;
using platform::ProgressReporter;
using platform::ProgressRun;

// Long enough for any machine; a test that waits this long has failed.
constexpr auto kPatience = 20s;

// A total of 0 stands for an unknown number of steps, and an open delay of 0 lets the view open
// without waiting.
platform::ProgressOptions Options(std::u16string title = {}, std::int64_t total = 0,
                                  std::int64_t refreshMs = 100, std::int64_t openDelayMs = 0,
                                  std::u16string status = {}) {
    platform::ProgressOptions o;
    o.title = std::move(title);
    o.status = std::move(status);
    o.total = total;
    o.refreshMs = refreshMs;
    o.openDelayMs = openDelayMs;
    return o;
}

// A view that records what it was shown and at which clock time.
class RecordingView : public platform::ProgressView {
public:
    // Keeps a reference, so the clock has to outlive the view.
    explicit RecordingView(platform::Clock& clock) : clock_(clock) {}
    bool Open(ProgressRun&) override {
        ++opened;
        return true;
    }
    // Both lists grow together, so shownAt[i] is the time of shown[i].
    void Show(const platform::ProgressSnapshot& s) override {
        shown.push_back(s);
        shownAt.push_back(clock_.NowMs());
    }
    void Close() override { ++closed; }

    int opened = 0;
    int closed = 0;
    std::vector<platform::ProgressSnapshot> shown;
    std::vector<std::int64_t> shownAt;

private:
    platform::Clock& clock_;
};

// The tests use the clock that comes with the base class and move it by hand, so refresh periods
// and open delays pass without real waiting.
class Progress : public platform::testing::Headless {};

} // namespace

TEST_F(Progress, CompletedWorkIsCommittedOnTheUiThread) {
    std::vector<int> data = {1, 2, 3};
    const auto ui = std::this_thread::get_id();
    std::thread::id workedOn;
    int commits = 0;
    // The worker changes its own copy, and the original is assigned only in the commit callback.
    // That is why neither needs a lock.
    auto r = platform::RunAndCommit(
        Options(u"Doubling", 3),
        [copy = data, &workedOn](ProgressReporter& progress) mutable {
            workedOn = std::this_thread::get_id();
            for (int& v : copy) {
                v *= 2;
                progress.Step();
            }
            return copy;
        },
        [&](std::vector<int>& out) {
            EXPECT_EQ(std::this_thread::get_id(), ui);
            ++commits;
            data = out;
        });
    EXPECT_EQ(r.outcome, ProgressOutcome::Completed);
    EXPECT_NE(workedOn, ui);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(data, (std::vector<int>{2, 4, 6}));
}

TEST_F(Progress, CancelAtStepLeavesTheDataAsItWas) {
    // Each round starts from fresh data and cancels at a different point: after the first step,
    // midway and late.
    for (int n : {1, 4, 7}) {
        std::vector<int> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        const std::vector<int> before = data;
        bool waitedTooLong = false;
        int stepsDone = 0;
        platform::ProgressHookScope hook([&](ProgressRun& run) {
            // The user presses the dialog's Cancel once step n shows.
            if (run.Snapshot().done >= n && !run.Snapshot().cancelRequested) {
                // This goes through the dialog's own button, not run.Cancel(), so the path from
                // the click to the worker is tested too. The cancelRequested check above keeps it
                // to one press.
                ASSERT_TRUE(dynamic_cast<CDialog*>(run.View())->ClickButton(IDCANCEL));
            }
        });
        int commits = 0;
        auto r = platform::RunAndCommit(
            Options({}, 10),
            [copy = data, n, &waitedTooLong, &stepsDone](ProgressReporter& progress) mutable {
                for (int i = 0; i < 10 && !progress.Cancelled(); ++i) {
                    copy[i] = -1;
                    progress.Step();
                    stepsDone = i + 1;
                    // Holding the worker here makes the outcome exact. Without the wait it could
                    // finish all ten steps before the UI thread looked. With n = 4 it waits at i =
                    // 3, sees the cancel at the next loop test and leaves stepsDone at 4. The wait
                    // returns false if no cancel came in time.
                    if (i + 1 == n) waitedTooLong = !progress.WaitForCancel(kPatience);
                }
                // The half-changed copy is returned even after a cancel, and it is the run that
                // must drop it without committing.
                return copy;
            },
            [&](std::vector<int>& out) {
                ++commits;
                data = out;
            });
        EXPECT_FALSE(waitedTooLong) << "the hook never cancelled at step " << n;
        EXPECT_EQ(r.outcome, ProgressOutcome::Cancelled) << n;
        EXPECT_EQ(stepsDone, n);
        EXPECT_EQ(commits, 0);
        EXPECT_EQ(data, before) << n;
    }
}

TEST_F(Progress, FailuresEndTheRunWithTheirMessageAndCommitNothing) {
    int commits = 0;
    // The exception is thrown on the worker, and its what() text comes back as the error of the
    // result.
    auto thrown = platform::RunAndCommit(
        {}, [](ProgressReporter&) -> int { throw std::runtime_error("disk full"); },
        [&](int&) { ++commits; });
    EXPECT_EQ(thrown.outcome, ProgressOutcome::Failed);
    EXPECT_EQ(thrown.error, u"disk full");

    auto failed = platform::RunAndCommit(
        {},
        [](ProgressReporter& progress) {
            // Fail does not leave the function: the worker goes on and returns a value, yet the
            // run still counts as failed and the value is not committed.
            progress.Fail(u"Could not read the file");
            progress.Fail(u"a later reason does not replace the first");
            return 1;
        },
        [&](int&) { ++commits; });
    EXPECT_EQ(failed.outcome, ProgressOutcome::Failed);
    EXPECT_EQ(failed.error, u"Could not read the file");
    EXPECT_EQ(commits, 0);
}

TEST_F(Progress, PostedTasksRunOnTheUiThreadInOrderBeforeTheRunEnds) {
    const auto ui = std::this_thread::get_id();
    // The promise has to hold for a run that completes and for one that is cancelled.
    for (bool cancel : {false, true}) {
        std::vector<int> seen;
        bool offThread = false;
        platform::ProgressHookScope hook([&](ProgressRun& run) {
            // Waits for a first task to have run, so the cancel falls in the middle of the
            // posting. The hook and the tasks share the UI thread, so seen needs no lock.
            if (cancel && !seen.empty()) run.Cancel();
        });
        auto r = platform::RunProgress({}, [&](ProgressReporter& progress) {
            for (int i = 0; i < 50; ++i) {
                // The index is captured by value, since the loop has moved on by the time the task
                // runs. The references stay valid because the run ends only after its tasks.
                progress.Post([&seen, &offThread, ui, i] {
                    offThread |= std::this_thread::get_id() != ui;
                    seen.push_back(i);
                });
                // Eleven tasks are posted by now. After the cancel the loop still posts the other
                // 39, and these have to run as well.
                if (cancel && i == 10) progress.WaitForCancel(kPatience);
            }
        });
        EXPECT_EQ(r.outcome, cancel ? ProgressOutcome::Cancelled : ProgressOutcome::Completed);
        EXPECT_FALSE(offThread);
        ASSERT_EQ(seen.size(), 50u) << "every posted task has run when the run returns";
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(seen[i], i);
        // Nothing may be left in the queue for a later caller to run.
        EXPECT_EQ(platform::RunPostedTasks(), 0);
    }
}

TEST_F(Progress, TheUiThreadKeepsTurningWhileTheWorkIsStuck) {
    // The worker waits for Cancel; the UI thread goes on pumping messages and calling the hook
    // meanwhile, and a message posted to a window is delivered during the run.
    struct Target : CWnd {
        int delivered = 0;
        LRESULT WindowProc(unsigned msg, WPARAM w, LPARAM l) override {
            if (msg == WM_USER + 1) ++delivered;
            return CWnd::WindowProc(msg, w, l);
        }
    } target;
    // The window must exist before the run, because a posted message needs a handle to reach.
    ASSERT_TRUE(target.Create(u"", 0, CRect(), nullptr, 0));
    int turns = 0;
    bool stuck = true;
    platform::ProgressHookScope hook([&](ProgressRun& run) {
        // Posted on turn 2 and cancelled on turn 5, which leaves turns in between to deliver the
        // message while the worker is still waiting.
        if (++turns == 2) target.PostMessage(WM_USER + 1);
        if (turns == 5) run.Cancel();
    });
    auto r = platform::RunProgress(
        {}, [&](ProgressReporter& progress) { stuck = !progress.WaitForCancel(kPatience); });
    EXPECT_FALSE(stuck);
    EXPECT_EQ(r.outcome, ProgressOutcome::Cancelled);
    // At least 5, not exactly: more turns may pass between the cancel and the worker's end.
    EXPECT_GE(turns, 5);
    EXPECT_EQ(target.delivered, 1);
}

TEST_F(Progress, TheViewIsUpdatedAtMostOncePerRefreshPeriod) {
    RecordingView view(clock);
    platform::ProgressHookScope hook([&](ProgressRun& run) {
        // Each turn takes 40 ms of clock time, so a period of 100 ms is over only at the third
        // turn, after 120 ms.
        clock.Advance(40);
        // Looks at what the view was shown, not at the run's snapshot, which may reach 1000 while
        // the view is still being held back.
        if (!view.shown.empty() && view.shown.back().done == 1000) run.Cancel();
    });
    auto r = platform::RunProgress(
        Options({}, 1000, 100, 0, u"Starting"),
        [](ProgressReporter& progress) {
            progress.SetStatus(u"Trials");
            for (int i = 0; i < 1000; ++i)
                progress.Step();
            // Keeps the run open until the view has caught up, as the thousand steps may be done
            // before a single period has passed.
            progress.WaitForCancel(kPatience);
        },
        &view);
    EXPECT_EQ(r.outcome, ProgressOutcome::Cancelled);
    EXPECT_EQ(view.opened, 1);
    EXPECT_EQ(view.closed, 1);
    ASSERT_FALSE(view.shown.empty());
    for (std::size_t i = 1; i < view.shownAt.size(); ++i)
        EXPECT_GE(view.shownAt[i] - view.shownAt[i - 1], 100);
    // Cancel is asked once the view has shown all 1000 steps.
    EXPECT_EQ(view.shown.back().status, u"Trials");
    EXPECT_EQ(view.shown.back().total, 1000);
}

TEST_F(Progress, QuittingTheProgramCancelsTheRun) {
    bool stuck = true;
    // The hook never calls Cancel itself, so the quit message alone has to release the worker.
    platform::ProgressHookScope hook([](ProgressRun&) { platform::PostQuitMessage(0); });
    auto r = platform::RunProgress(
        Options(), [&](ProgressReporter& progress) { stuck = !progress.WaitForCancel(kPatience); });
    EXPECT_FALSE(stuck);
    EXPECT_EQ(r.outcome, ProgressOutcome::Cancelled);
}

TEST_F(Progress, QuickWorkNeverOpensADelayedView) {
    RecordingView view(clock);
    // The view may open only after 500 ms, and nothing here advances the clock.
    auto r = platform::RunProgress(Options({}, 0, 100, 500), [](ProgressReporter&) {}, &view);
    EXPECT_EQ(r.outcome, ProgressOutcome::Completed);
    EXPECT_EQ(view.opened, 0);
    // A view that was not opened is not closed either.
    EXPECT_EQ(view.closed, 0);
    // A test that asks for it sees the view of quick work all the same, at the first turn,
    // and only while it asks.
    {
        bool openAtFirstTurn = false;
        // The final true asks for the view at once despite the delay, and the request ends with
        // this scope.
        platform::ProgressHookScope hook(
            [&](platform::ProgressRun& run) { openAtFirstTurn |= run.ViewOpen(); }, true);
        platform::RunProgress(
            Options({}, 0, 100, 500), [](ProgressReporter&) {}, &view);
        EXPECT_TRUE(openAtFirstTurn);
        EXPECT_EQ(view.opened, 1);
        EXPECT_EQ(view.closed, 1);
    }
    platform::RunProgress(
        Options({}, 0, 100, 500), [](ProgressReporter&) {}, &view);
    // Still 1 from the run inside the scope: with the request gone, the delay applies again.
    EXPECT_EQ(view.opened, 1);
}

TEST_F(Progress, TheDefaultDialogShowsStatusStepsAndBarAndDisablesTheMainWindow) {
    CWinApp app(u"Progress test");
    CWnd main;
    ASSERT_TRUE(main.Create(u"Main", WS_OVERLAPPED, CRect(), nullptr, 0));
    // The run finds the window to disable through the application object.
    app.m_pMainWnd = &main;
    bool checked = false;
    bool advanced = false;
    HWND dialog;
    platform::ProgressHookScope hook([&](ProgressRun& run) {
        auto* dlg = dynamic_cast<CProgressDlg*>(run.View());
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(run.ViewOpen());
        // Kept for the check after the run, when the dialog pointer itself may no longer be used.
        dialog = dlg->GetSafeHwnd();
        // The snapshot can be at step 3 before the dialog shows it. This first sighting only moves
        // the clock on, and the texts are read on a later turn.
        if (run.Snapshot().done == 3 && !advanced) {
            advanced = true;
            clock.Advance(1000); // past the refresh period: the next turn shows step 3
            return;
        }
        if (run.Snapshot().done == 3 && !run.Snapshot().cancelRequested) {
            // Proves that this block was reached, since its expectations would otherwise be
            // skipped unnoticed.
            checked = true;
            EXPECT_EQ(dlg->GetWindowText(), u"Importing");
            EXPECT_EQ(dlg->GetDlgItemText(CProgressDlg::kStatus), u"Reading rows");
            EXPECT_EQ(dlg->GetDlgItemText(CProgressDlg::kSteps), u"3 of 12");
            auto* bar = dlg->GetDlgItemAs<CProgressCtrl>(CProgressDlg::kBar);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->GetPos(), 3);
            // 3 of 12 steps is a quarter of the bar: 120 * 3 / 12 = 30.
            EXPECT_EQ(bar->FilledWidth(120), 30);
            EXPECT_FALSE(main.IsWindowEnabled());
            dlg->ClickButton(IDCANCEL);
            // The click changes the status at once, within the same turn and without waiting for a
            // refresh.
            EXPECT_EQ(dlg->GetDlgItemText(CProgressDlg::kStatus), u"Cancelling...");
        }
    });
    auto r = platform::RunProgress(Options(u"Importing", 12),
                                   [](ProgressReporter& progress) {
                                       progress.SetStatus(u"Reading rows");
                                       progress.Step(3);
                                       progress.WaitForCancel(kPatience);
                                   });
    EXPECT_TRUE(checked);
    EXPECT_EQ(r.outcome, ProgressOutcome::Cancelled);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(CWnd::FromHandle(dialog), nullptr) << "the dialog is gone";
    // The window is destroyed before the application object, which must not be left pointing at
    // it.
    app.m_pMainWnd = nullptr;
}

TEST(ProgressSteps, Texts) {
    EXPECT_EQ(CProgressDlg::StepsText(0, 0), u"");
    // Without a total only the count is shown, and with neither count nor total the text stays
    // empty.
    EXPECT_EQ(CProgressDlg::StepsText(7, 0), u"7");
    EXPECT_EQ(CProgressDlg::StepsText(7, 20), u"7 of 20");
    CProgressCtrl bar;
    EXPECT_EQ(bar.FilledWidth(100), 0); // no range yet
    bar.SetRange(4);
    bar.SetPos(9);
    EXPECT_EQ(bar.FilledWidth(100), 100); // held to the range
}
