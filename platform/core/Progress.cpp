#include "platform/core/Progress.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "base/text.h"
#include "platform/core/CProgressDlg.h"
#include "platform/core/CWinApp.h"
#include "platform/core/CWnd.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Services.h"

namespace platform {

namespace {

// The UI thread waits for its worker in slices this long at most, so that it keeps pumping.
constexpr int kLongestSliceMs = 25;
// Work that ends within this time is noticed within the shortest slice: a solve of a few tens
// of milliseconds should not wait out a slice as long as itself.
constexpr std::int64_t kQuickWorkMs = 250;

std::function<void(ProgressRun&)>& Hook() {
    static std::function<void(ProgressRun&)> hook;
    return hook;
}

bool& OpenAtOnce() {
    static bool atOnce = false;
    return atOnce;
}

} // namespace

// What the worker and the UI thread share. Everything but the cancel flag is under the lock;
// every change wakes a UI thread that waits for news.
class ProgressState {
public:
    explicit ProgressState(const ProgressOptions& o) : status_(o.status), total_(o.total) {}

    template <typename Change> void Update(Change change) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            change();
            ++version_;
        }
        changed_.notify_all();
    }

    void Cancel() {
        cancel_.store(true);
        Update([] {});
    }

    template <typename F> auto Read(F read) {
        std::lock_guard<std::mutex> hold(lock_);
        return read();
    }

    ProgressSnapshot Snapshot() {
        return Read([&] { return ProgressSnapshot{status_, done_, total_, cancel_.load(), finished_}; });
    }

    // Waits until something changes or the time is up.
    void WaitForNews(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> hold(lock_);
        std::uint64_t seen = version_;
        changed_.wait_for(hold, timeout, [&] { return version_ != seen || finished_; });
    }

    bool WaitForCancel(std::chrono::milliseconds timeout) {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, timeout, [&] { return cancel_.load(); });
    }

    const std::atomic<bool>& CancelFlag() const { return cancel_; }

    std::u16string status_;
    std::int64_t done_ = 0;
    std::int64_t total_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    std::u16string error_;
    int pendingTasks_ = 0;

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::uint64_t version_ = 0;
    std::atomic<bool> cancel_{false};
};

// ---- ProgressReporter ----

ProgressReporter::ProgressReporter(std::shared_ptr<ProgressState> state)
    : state_(std::move(state)) {}

void ProgressReporter::SetStatus(std::u16string text) {
    state_->Update([&] { state_->status_ = std::move(text); });
}

void ProgressReporter::SetTotal(std::int64_t total) {
    state_->Update([&] { state_->total_ = std::max<std::int64_t>(total, 0); });
}

void ProgressReporter::SetDone(std::int64_t done) {
    state_->Update([&] { state_->done_ = done; });
}

void ProgressReporter::Step(std::int64_t count) {
    state_->Update([&] { state_->done_ += count; });
}

bool ProgressReporter::Cancelled() const {
    return state_->CancelFlag().load();
}

const std::atomic<bool>& ProgressReporter::CancelFlag() const {
    return state_->CancelFlag();
}

bool ProgressReporter::WaitForCancel(std::chrono::milliseconds timeout) const {
    return state_->WaitForCancel(timeout);
}

void ProgressReporter::Fail(std::u16string why) {
    state_->Update([&] {
        if (!state_->failed_) state_->error_ = std::move(why);
        state_->failed_ = true;
    });
}

void ProgressReporter::Post(std::function<void()> task) {
    state_->Update([&] { ++state_->pendingTasks_; });
    PostTask([state = state_, task = std::move(task)] {
        if (task) task();
        state->Update([&] { --state->pendingTasks_; });
    });
}

// ---- ProgressRun ----

ProgressRun::ProgressRun(std::shared_ptr<ProgressState> state, const ProgressOptions& options,
                         ProgressView* view)
    : state_(std::move(state)), options_(options), view_(view) {}

ProgressRun::~ProgressRun() {
    CloseView();
}

ProgressSnapshot ProgressRun::Snapshot() const {
    return state_->Snapshot();
}

void ProgressRun::Cancel() {
    if (options_.cancellable) state_->Cancel();
}

void ProgressRun::OpenView() {
    if (!view_ || !view_->Open(*this)) return;
    open_ = true;
    // The main window takes no input while the view is up, as under a modal dialog.
    CWnd* main = AfxGetMainWnd();
    if (main && main->IsWindow() && main->IsWindowEnabled()) {
        main->EnableWindow(false);
        disabledMain_ = main->GetSafeHwnd();
    }
    Refresh(true);
}

void ProgressRun::CloseView() {
    if (open_) view_->Close();
    open_ = false;
    if (CWnd* main = CWnd::FromHandle(disabledMain_)) main->EnableWindow(true);
    disabledMain_ = HWND{};
}

void ProgressRun::Refresh(bool force) {
    if (!open_) return;
    std::int64_t now = CurrentClock().NowMs();
    if (!force && now - lastShownMs_ < options_.refreshMs) return;
    lastShownMs_ = now;
    view_->Show(Snapshot());
}

void ProgressRun::Turn(std::int64_t startMs) {
    if (!open_ && (OpenAtOnce() || CurrentClock().NowMs() - startMs >= options_.openDelayMs))
        OpenView();
    else
        Refresh(false);
    if (Hook()) Hook()(*this);
}

void ProgressRun::WaitForWork() {
    std::int64_t start = CurrentClock().NowMs();
    Turn(start);
    while (!state_->Read([&] { return state_->finished_; })) {
        // With an event loop the user's clicks and the paints go on in a nested loop, first in
        // short slices so that quick work ends quickly; headless, the worker's news wakes us.
        if (EventLoop* loop = Loop(); loop && !QuitPosted()) {
            loop->RunFor(sliceMs_);
            if (CurrentClock().NowMs() - start >= kQuickWorkMs)
                sliceMs_ = std::min(sliceMs_ * 2, kLongestSliceMs);
        } else {
            state_->WaitForNews(std::chrono::milliseconds(kLongestSliceMs));
        }
        PumpMessages();
        // A program on its way out does not wait for work nobody will see.
        if (QuitPosted()) Cancel();
        Turn(start);
    }
}

// ---- RunProgress ----

namespace {

void RunWork(ProgressReporter& reporter, const std::function<void(ProgressReporter&)>& work) {
    try {
        work(reporter);
    } catch (const std::exception& e) {
        reporter.Fail(base::fromUtf8(e.what()));
    } catch (...) {
        reporter.Fail(u"The work ended with an unknown error.");
    }
}

} // namespace

ProgressResult RunProgress(const ProgressOptions& options,
                           std::function<void(ProgressReporter&)> work, ProgressView* view) {
    auto state = std::make_shared<ProgressState>(options);
    CProgressDlg fallback;
    ProgressRun run(state, options, view ? view : &fallback);
    std::thread worker([state, &work] {
        ProgressReporter reporter(state);
        RunWork(reporter, work);
        state->Update([&] { state->finished_ = true; });
    });
    // Should the UI side fail, the worker is told to stop and waited for all the same.
    struct Joiner {
        std::thread& thread;
        ProgressState& state;
        ~Joiner() {
            if (!thread.joinable()) return;
            state.Cancel();
            thread.join();
        }
    } joiner{worker, *state};
    run.WaitForWork();
    worker.join();
    // Whatever the worker posted runs before the caller goes on.
    while (state->Read([&] { return state->pendingTasks_; }) > 0 && RunPostedTasks() > 0) {
    }
    run.CloseView();
    ProgressResult result;
    if (state->Read([&] { return state->failed_; })) {
        result.outcome = ProgressOutcome::Failed;
        result.error = state->Read([&] { return state->error_; });
    } else if (state->CancelFlag().load()) {
        result.outcome = ProgressOutcome::Cancelled;
    }
    return result;
}

// ---- ProgressHookScope ----

ProgressHookScope::ProgressHookScope(std::function<void(ProgressRun&)> hook, bool openAtOnce)
    : previous_(std::exchange(Hook(), std::move(hook))),
      previousAtOnce_(std::exchange(OpenAtOnce(), openAtOnce)) {}

ProgressHookScope::~ProgressHookScope() {
    Hook() = std::move(previous_);
    OpenAtOnce() = previousAtOnce_;
}

} // namespace platform
