// The progress service: long work (simulations, optimisation, frontier sweeps, imports, exports)
// runs on a worker thread while the UI thread shows its status, steps and a Cancel button.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/WinTypes.h"

// How to use it:
//
//     // On the UI thread: copy what the work needs, so the worker never touches live data.
//     Inputs copy = TakeInputs(analysis);
//     platform::ProgressOptions options;
//     options.title = u"Simulating";
//     options.total = trials;
//     platform::ProgressResult r = platform::RunAndCommit(
//         options,
//         [copy = std::move(copy)](platform::ProgressReporter& progress) {
//             Results out;
//             for (int i = 0; i < copy.trials && !progress.Cancelled(); ++i) {
//                 out.add(simulate(copy, i));
//                 progress.Step();
//             }
//             return out;                 // worker thread: returns a value, changes nothing
//         },
//         [&](Results& out) { Store(analysis, std::move(out)); }); // UI thread, only on completion
//     if (r.outcome == platform::ProgressOutcome::Failed) ShowError(r.error);
//
// Contract:
// - The work runs on a new thread and must not touch windows, documents or the analysis: it works
//   on what it captured. The commit step runs on the UI thread only when the run completed, so
//   Cancel and failure leave the caller's data as it was before the run began.
// - The work polls Cancelled() (or CancelFlag()) and returns soon after Cancel; the run ends only
//   when the work has returned (the thread is always joined), and shows "Cancelling..." meanwhile.
// - Reporting (SetStatus, SetTotal, SetDone, Step) is cheap and safe from any thread; the view is
//   updated from the UI thread at most every refreshMs, so the work may report as often as it
//   likes.
// - Post hands a task to the UI thread through the posted-message queue (PostTask); every task a
//   work posts has run, in order, before RunProgress returns, whatever the outcome. Use it for
//   partial results on screen; store data in the commit step.
// - A run that throws, or calls Fail, ends as Failed with the message; nothing is committed.
// - While the run goes the UI thread keeps pumping (messages, paints, timers, posted tasks) in
//   short slices and the main window is disabled; no wait on the UI thread is unbounded. When
//   the program is told to quit meanwhile, the run is cancelled.
namespace platform {

class ProgressState;
class ProgressView;

enum class ProgressOutcome {
    Completed, // the work returned without Cancel and without failing
    Cancelled, // Cancel was asked before the work returned; nothing was committed
    Failed,    // the work threw or called Fail; nothing was committed
};

struct ProgressOptions {
    std::u16string title;           // the view's caption
    std::u16string status;          // the status text at the start
    // The longest texts the status will come to show, where the work knows them: the view
    // takes their room from the start and keeps its size while the status changes.
    std::vector<std::u16string> statusRoom;
    std::int64_t total = 0;         // steps to do; 0 while not known
    std::int64_t refreshMs = 100;   // the view is updated at most this often (the current clock)
    std::int64_t openDelayMs = 0;   // the view opens only once the run has lasted this long
    bool cancellable = true;        // offers Cancel
};

// What the UI thread sees of a run.
struct ProgressSnapshot {
    std::u16string status;
    std::int64_t done = 0;
    std::int64_t total = 0; // 0: not known
    bool cancelRequested = false;
    bool finished = false;
};

struct ProgressResult {
    ProgressOutcome outcome = ProgressOutcome::Completed;
    std::u16string error; // why a failed run failed
    bool completed() const { return outcome == ProgressOutcome::Completed; }
};

// The work's side of a run, handed to it on the worker thread. Every member is safe from any
// thread.
class ProgressReporter {
public:
    explicit ProgressReporter(std::shared_ptr<ProgressState> state);

    void SetStatus(std::u16string text);
    void SetTotal(std::int64_t total);
    void SetDone(std::int64_t done);
    void Step(std::int64_t count = 1);
    bool Cancelled() const;
    // The flag that Cancel sets, for code that polls it where no reporter can go (a solver's
    // callback). It lives as long as the run.
    const std::atomic<bool>& CancelFlag() const;
    // Waits for Cancel at most timeout; true when cancelled.
    bool WaitForCancel(std::chrono::milliseconds timeout) const;
    // Ends the run as failed with the message once the work returns.
    void Fail(std::u16string why);
    // Runs task on the UI thread (see the contract above).
    void Post(std::function<void()> task);

private:
    std::shared_ptr<ProgressState> state_;
};

// The UI thread's handle on a run while it goes: what views and tests act on.
class ProgressRun {
public:
    ProgressRun(std::shared_ptr<ProgressState> state, const ProgressOptions& options,
                ProgressView* view);
    ~ProgressRun();
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    ProgressSnapshot Snapshot() const;
    // Asks the work to stop. The run ends when the work returns.
    void Cancel();
    const ProgressOptions& Options() const { return options_; }
    ProgressView* View() const { return view_; }
    bool ViewOpen() const { return open_; }

    // The UI thread's loop until the work has returned, and the view's end; used by
    // RunProgress.
    void WaitForWork();
    void CloseView();

private:
    void OpenView();
    void Turn(std::int64_t startMs);
    void Refresh(bool force);

    std::shared_ptr<ProgressState> state_;
    ProgressOptions options_;
    ProgressView* view_;
    bool open_ = false;
    HWND disabledMain_;
    std::int64_t lastShownMs_ = 0;
    int sliceMs_ = 1;
};

// How a run is shown: the default is a modeless progress dialog (CProgressDlg); a caller may show
// its own (a dialog of its own template, say). All of it runs on the UI thread.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // Shows the view for the run; its Cancel calls run.Cancel(). False when it cannot be shown;
    // the run goes on without a view.
    virtual bool Open(ProgressRun& run) = 0;
    // Called on opening and then at most every refreshMs while the run goes.
    virtual void Show(const ProgressSnapshot& snapshot) = 0;
    // The run has ended; the view goes away.
    virtual void Close() = 0;
};

// Runs work on a worker thread and waits for it on the UI thread as described above. A null view
// shows the default progress dialog.
ProgressResult RunProgress(const ProgressOptions& options,
                           std::function<void(ProgressReporter&)> work,
                           ProgressView* view = nullptr);

// The same for work that returns its result: commit gets it on the UI thread, only when the run
// completed.
template <typename Work, typename Commit>
ProgressResult RunAndCommit(const ProgressOptions& options, Work work, Commit commit,
                            ProgressView* view = nullptr) {
    using Result = std::invoke_result_t<Work&, ProgressReporter&>;
    std::optional<Result> out;
    ProgressResult r = RunProgress(
        options, [&out, &work](ProgressReporter& progress) { out.emplace(work(progress)); }, view);
    if (r.completed() && out) commit(*out);
    return r;
}

// Tests: hooks called on the UI thread at every turn of a run's loop (not throttled), where a
// test looks at the snapshot, cancels at step N or clicks the view's buttons. One at a time.
// With openAtOnce, every run's view opens at its first turn, whatever its delay: a test looks
// at the window of work too quick to show it otherwise.
class ProgressHookScope {
public:
    explicit ProgressHookScope(std::function<void(ProgressRun&)> hook, bool openAtOnce = false);
    ~ProgressHookScope();
    ProgressHookScope(const ProgressHookScope&) = delete;
    ProgressHookScope& operator=(const ProgressHookScope&) = delete;

private:
    std::function<void(ProgressRun&)> previous_;
    bool previousAtOnce_;
};

} // namespace platform
