/*
 * Runs the user-interface thread's work one piece at a time from a single Runtime object. PumpOne
 * picks the next piece. Posted messages, timers and input pass through DispatchMessage, where
 * pre-translation may take them first, while paints and focus or capture notices go straight to
 * the window. Waiting work names its window by handle and looks it up just before use, because any
 * handler may destroy windows. Other threads enter only through the locked task inbox; the rest
 * has no lock and belongs to the one thread.
 */
#include "platform/core/MessageQueue.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/core/CWinApp.h"
#include "platform/core/CWnd.h"
#include "platform/core/Clock.h"
#include "platform/core/Cursors.h"
#include "platform/core/Services.h"

namespace platform {

namespace {

// Windows never fires timers faster than this.
constexpr unsigned kMinimumTimerMs = 10;
// A pump ends after this many pieces of work even when more keep coming.
constexpr int kPumpLimit = 100000;

// The window pointers here are not owned; UnregisterWindow takes them out when a window goes. The
// other members name windows by handle, which then simply stops resolving.
struct Runtime {
    std::uint32_t nextHandle = 1;
    std::unordered_map<std::uint32_t, CWnd*> windows;
    std::deque<MSG> queue;
    std::vector<TimerInfo> timers;
    std::vector<HWND> invalid;
    CWnd* focus = nullptr;
    int focusMoves = 0; // SetFocusWindow calls under way, nested in each other's handlers
    CWnd* capture = nullptr;
    int captureChanges = 0; // each taking and release of the capture counts
    HWND mouseWindow;
    std::set<int> keysDown;
    bool quit = false;
    int quitCode = 0;
};

Runtime& State() {
    static Runtime runtime;
    return runtime;
}

// Tasks posted from any thread; the only state here that other threads touch.
struct TaskInbox {
    std::mutex lock;
    std::deque<std::function<void()>> tasks;
    std::function<void()> bell;
};

TaskInbox& Inbox() {
    static TaskInbox inbox;
    return inbox;
}

bool RunTask() {
    std::function<void()> task;
    {
        std::lock_guard<std::mutex> hold(Inbox().lock);
        if (Inbox().tasks.empty()) return false;
        // Moved out so that the lock is gone before the task runs: a task may call PostTask, which
        // takes the same non-recursive lock.
        task = std::move(Inbox().tasks.front());
        Inbox().tasks.pop_front();
    }
    if (task) task();
    return true;
}

void ScheduleTimers() {
    if (EventLoop* loop = Loop())
        if (auto due = NextTimerDue()) loop->WakeAt(*due);
}

bool RunPosted() {
    Runtime& rt = State();
    while (!rt.queue.empty()) {
        MSG msg = rt.queue.front();
        rt.queue.pop_front();
        if (!WindowFromHandle(msg.hwnd)) continue; // its window went: dropped
        DispatchMessage(msg);
        return true;
    }
    return false;
}

bool RunPaint() {
    Runtime& rt = State();
    while (!rt.invalid.empty()) {
        HWND h = rt.invalid.front();
        // Off the list before painting, so a pump nested in the paint handler does not find this
        // entry again. Windows that are gone, hidden or have nothing to update are dropped without
        // counting as work.
        rt.invalid.erase(rt.invalid.begin());
        CWnd* wnd = WindowFromHandle(h);
        if (!wnd || !wnd->IsWindowVisible() || wnd->UpdateRegion().IsEmpty()) continue;
        wnd->SendMessage(WM_PAINT);
        // A paint handler that did not validate is taken as done, as BeginPaint would.
        if (CWnd* still = WindowFromHandle(h)) still->ValidateRect(nullptr);
        return true;
    }
    return false;
}

bool RunTimer() {
    Runtime& rt = State();
    if (rt.timers.empty()) return false;
    std::int64_t now = CurrentClock().NowMs();
    auto due =
        std::min_element(rt.timers.begin(), rt.timers.end(),
                         [](const TimerInfo& a, const TimerInfo& b) { return a.dueMs < b.dueMs; });
    if (due->dueMs > now) return false;
    // Counts from now, so late ticks merge: a 100 ms timer due at 1000 but run at 1350 fires once
    // and is next due at 1450. Set before the dispatch, because the handler may add or kill timers
    // and leave the iterator dangling.
    due->dueMs = now + due->periodMs;
    MSG msg{due->hwnd, WM_TIMER, static_cast<WPARAM>(due->id), 0};
    DispatchMessage(msg);
    return true;
}

} // namespace

HWND RegisterWindow(CWnd& wnd) {
    Runtime& rt = State();
    HWND h{rt.nextHandle++};
    rt.windows[h.value] = &wnd;
    return h;
}

// Clears focus and capture without sending the window a message; only the backend hears of a lost
// capture. Posted messages stay in the queue until RunPosted finds that the handle no longer
// resolves and drops them.
void UnregisterWindow(HWND hwnd) {
    Runtime& rt = State();
    auto it = rt.windows.find(hwnd.value);
    if (it == rt.windows.end()) return;
    if (rt.focus == it->second) rt.focus = nullptr;
    if (rt.capture == it->second) {
        rt.capture = nullptr;
        Windows().CaptureChanged(nullptr);
    }
    rt.windows.erase(it);
    KillTimers(hwnd);
    MarkValid(hwnd);
}

CWnd* WindowFromHandle(HWND hwnd) {
    Runtime& rt = State();
    auto it = rt.windows.find(hwnd.value);
    return it == rt.windows.end() ? nullptr : it->second;
}

bool Post(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (!WindowFromHandle(hwnd)) return false;
    State().queue.push_back({hwnd, message, wParam, lParam});
    if (EventLoop* loop = Loop()) loop->WakeUp();
    return true;
}

void PostQuitMessage(int exitCode) {
    Runtime& rt = State();
    rt.quit = true;
    rt.quitCode = exitCode;
    if (EventLoop* loop = Loop()) loop->Quit(exitCode);
}

bool QuitPosted() {
    return State().quit;
}
int QuitCode() {
    return State().quitCode;
}
std::size_t PendingMessages() {
    return State().queue.size();
}

// Also takes back a posted quit, so PumpMessages can run again. Windows, timers and waiting paints
// stay.
void DiscardPendingMessages() {
    Runtime& rt = State();
    rt.queue.clear();
    {
        std::lock_guard<std::mutex> hold(Inbox().lock);
        Inbox().tasks.clear();
    }
    rt.quit = false;
    rt.quitCode = 0;
}

void PostTask(std::function<void()> task) {
    std::lock_guard<std::mutex> hold(Inbox().lock);
    Inbox().tasks.push_back(std::move(task));
    if (Inbox().bell) Inbox().bell();
}

void SetTaskBell(std::function<void()> bell) {
    std::lock_guard<std::mutex> hold(Inbox().lock);
    Inbox().bell = std::move(bell);
}

int RunPostedTasks() {
    int count = 0;
    while (RunTask())
        ++count;
    return count;
}

bool PumpOne() {
    // The first source with work ends the chain, so paints wait until the queue and the inbox are
    // empty, and timers until no paint is left either.
    bool ran = RunPosted() || RunTask() || RunPaint() || RunTimer();
    ScheduleTimers();
    return ran;
}

int PumpMessages() {
    int count = 0;
    while (!QuitPosted() && count < kPumpLimit && PumpOne())
        ++count;
    return count;
}

namespace {

void WaitHeadless(std::int64_t ms) {
    Clock& clock = CurrentClock();
    std::int64_t end = clock.NowMs() + std::max<std::int64_t>(ms, 0);
    for (;;) {
        PumpMessages();
        if (QuitPosted() || clock.NowMs() >= end) return;
        // Sleeps to whichever comes first, the end or the next timer: a 100 ms wait with a 30 ms
        // timer just set sleeps to 30, 60, 90 and 100 on a clock that wakes exactly on time.
        std::int64_t until = end;
        if (auto due = NextTimerDue()) until = std::min(until, *due);
        clock.SleepUntil(until);
    }
}

} // namespace

void EventLoop::RunFor(std::int64_t ms) {
    WaitHeadless(ms);
}

void WaitFor(std::int64_t ms) {
    if (EventLoop* loop = Loop())
        loop->RunFor(ms);
    else
        WaitHeadless(ms);
}

void DispatchMessage(const MSG& msg) {
    if (!WindowFromHandle(msg.hwnd)) return;
    MSG copy = msg;
    CWinApp* app = AfxGetApp();
    bool taken = app ? app->PreTranslateMessage(&copy) : CWnd::WalkPreTranslateTree(nullptr, &copy);
    if (taken) return;
    // Looked up again from the copy, because pre-translation may have destroyed the window or
    // changed the message, hwnd included.
    if (CWnd* wnd = WindowFromHandle(copy.hwnd))
        wnd->SendMessage(copy.message, copy.wParam, copy.lParam);
}

bool DropFiles(CWnd& target, const std::vector<std::u16string>& paths) {
    if (!target.AcceptsDroppedFiles() || paths.empty()) return false;
    // The message carries the address of the caller's list. Sending rather than posting keeps it
    // valid, so a handler must copy any paths it wants later.
    target.SendMessage(WM_DROPFILES, 0, reinterpret_cast<LPARAM>(&paths));
    return true;
}

void SetTimer(HWND hwnd, int id, unsigned periodMs) {
    Runtime& rt = State();
    periodMs = std::max(periodMs, kMinimumTimerMs);
    std::int64_t due = CurrentClock().NowMs() + periodMs;
    auto it = std::find_if(rt.timers.begin(), rt.timers.end(),
                           [&](const TimerInfo& t) { return t.hwnd == hwnd && t.id == id; });
    if (it != rt.timers.end()) {
        it->periodMs = periodMs;
        it->dueMs = due;
    } else {
        rt.timers.push_back({hwnd, id, periodMs, due});
    }
    ScheduleTimers();
}

// RunTimer dispatches WM_TIMER directly instead of queuing it, so a killed timer leaves no tick
// behind.
bool KillTimer(HWND hwnd, int id) {
    auto& timers = State().timers;
    auto n =
        std::erase_if(timers, [&](const TimerInfo& t) { return t.hwnd == hwnd && t.id == id; });
    return n > 0;
}

void KillTimers(HWND hwnd) {
    std::erase_if(State().timers, [&](const TimerInfo& t) { return t.hwnd == hwnd; });
}

std::vector<TimerInfo> Timers() {
    return State().timers;
}

std::optional<std::int64_t> NextTimerDue() {
    const auto& timers = State().timers;
    if (timers.empty()) return std::nullopt;
    std::int64_t due = timers.front().dueMs;
    for (const auto& t : timers)
        due = std::min(due, t.dueMs);
    return due;
}

void MarkInvalid(HWND hwnd) {
    auto& invalid = State().invalid;
    if (std::find(invalid.begin(), invalid.end(), hwnd) == invalid.end()) {
        invalid.push_back(hwnd);
        if (EventLoop* loop = Loop()) loop->WakeUp();
    }
}

void MarkValid(HWND hwnd) {
    std::erase(State().invalid, hwnd);
}

CWnd* FocusWindow() {
    return State().focus;
}

CWnd* SetFocusWindow(CWnd* wnd) {
    Runtime& rt = State();
    CWnd* old = rt.focus;
    if (old == wnd) return old;
    // A window that is going, or gone, takes no focus.
    if (wnd && (WindowFromHandle(wnd->GetSafeHwnd()) != wnd || wnd->IsBeingDestroyed())) return old;
    HWND oldHandle = old ? old->GetSafeHwnd() : HWND{};
    HWND newHandle = wnd ? wnd->GetSafeHwnd() : HWND{};
    // The handlers may move the focus on from inside: the backend hears once, when the outermost
    // move is done, where the focus ended.
    const bool outermost = rt.focusMoves++ == 0;
    // Set before any message goes out, so a nested call starts from the new holder. If focus moves
    // from A to B and A's WM_KILLFOCUS handler moves it to C, the inner call tells B and C; the
    // outer one then skips B's WM_SETFOCUS and reports C.
    rt.focus = wnd;
    if (old) old->SendMessage(WM_KILLFOCUS, newHandle.value);
    // Only the window that still holds the focus hears that it has it.
    if (wnd && rt.focus == wnd && WindowFromHandle(newHandle) == wnd)
        wnd->SendMessage(WM_SETFOCUS, oldHandle.value);
    --rt.focusMoves;
    if (outermost && rt.focus) Windows().Changed(*rt.focus, WindowChange::Focus);
    return old;
}

CWnd* CaptureWindow() {
    return State().capture;
}

CWnd* SetCaptureWindow(CWnd* wnd) {
    Runtime& rt = State();
    CWnd* old = rt.capture;
    // Taking a capture already held does not raise captureChanges, so SendMouse still ends it at
    // the release.
    if (old == wnd) return old;
    rt.capture = wnd;
    ++rt.captureChanges;
    HWND newHandle = wnd ? wnd->GetSafeHwnd() : HWND{};
    Windows().CaptureChanged(wnd);
    if (old) old->SendMessage(WM_CAPTURECHANGED, 0, static_cast<LPARAM>(newHandle.value));
    return old;
}

void CancelModes() {
    CWnd* capture = State().capture;
    HWND captureHandle = capture ? capture->GetSafeHwnd() : HWND{};
    if (capture) capture->SendMessage(WM_CANCELMODE);
    // Read only after the capture window's handler has run, since that may move the focus.
    // Comparing handles keeps one window from hearing WM_CANCELMODE twice, without touching a
    // capture window that may be gone.
    CWnd* focus = State().focus;
    if (focus && focus->GetSafeHwnd() != captureHandle) focus->SendMessage(WM_CANCELMODE);
    // A window whose own cancel handling keeps the capture would hold the mouse under the
    // modal window that is coming.
    if (State().capture) SetCaptureWindow(nullptr);
}

void EndCaptureAtRelease() {
    if (State().capture) SetCaptureWindow(nullptr);
}

void EndCaptureWithin(const CWnd& wnd) {
    // Climbs from the holder through its parents. A window without WS_CHILD ends the climb, so a
    // capture in a popup does not count as inside the window GetParent gives for it.
    for (CWnd* w = State().capture; w; w = (w->GetStyle() & WS_CHILD) ? w->GetParent() : nullptr) {
        if (w != &wnd) continue;
        SetCaptureWindow(nullptr);
        return;
    }
}

CWnd* MouseWindow() {
    return WindowFromHandle(State().mouseWindow);
}

void SetKeyDown(int virtualKey, bool down) {
    if (down)
        State().keysDown.insert(virtualKey);
    else
        State().keysDown.erase(virtualKey);
}

bool IsKeyDown(int virtualKey) {
    return State().keysDown.count(virtualKey) > 0;
}

namespace {

constexpr unsigned kAnyButton = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

bool IsButtonUp(unsigned message) {
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

// Holds the modifier keys down while one piece of input is delivered.
class ModifierScope {
public:
    explicit ModifierScope(Modifiers m) : saved_(State().keysDown) {
        if (m.shift) SetKeyDown(VK_SHIFT, true);
        if (m.control) SetKeyDown(VK_CONTROL, true);
        if (m.alt) SetKeyDown(VK_MENU, true);
    }
    // Puts back the whole set, so SetKeyDown calls made by handlers during the delivery are undone
    // too.
    ~ModifierScope() { State().keysDown = saved_; }

private:
    std::set<int> saved_;
};

} // namespace

void SendKeyDown(CWnd& target, int virtualKey, Modifiers mods) {
    ModifierScope scope(mods);
    unsigned message = mods.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    DispatchMessage({target.GetSafeHwnd(), message, static_cast<WPARAM>(virtualKey), 1});
}

void SendChar(CWnd& target, char16_t ch, Modifiers mods) {
    ModifierScope scope(mods);
    DispatchMessage({target.GetSafeHwnd(), WM_CHAR, static_cast<WPARAM>(ch), 1});
}

void SendText(CWnd& target, std::u16string_view text) {
    HWND h = target.GetSafeHwnd();
    for (char16_t ch : text) {
        // Looked up for each character, as a handler may destroy the window; the remaining text is
        // then dropped. A character outside the BMP arrives as two messages, one per surrogate.
        CWnd* wnd = WindowFromHandle(h);
        if (!wnd) return;
        SendChar(*wnd, ch);
    }
}

void SendMouse(CWnd& target, unsigned message, CPoint p, unsigned flags) {
    Modifiers mods;
    mods.shift = flags & MK_SHIFT;
    mods.control = flags & MK_CONTROL;
    ModifierScope scope(mods);
    CursorBatch batch;
    CWnd* receiver = &target;
    if (CWnd* capture = CaptureWindow(); capture && capture != &target) {
        // Goes by way of screen coordinates: with the target's client area at (300,200) and the
        // holder's at (100,150), the point (10,5) becomes (310,205) on screen and (210,55) for the
        // holder.
        target.ClientToScreen(&p);
        capture->ScreenToClient(&p);
        receiver = capture;
    }
    HWND h = receiver->GetSafeHwnd();
    State().mouseWindow = h;
    if (message == WM_MOUSEMOVE && !CaptureWindow())
        receiver->SendMessage(WM_SETCURSOR, h.value, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // The WM_SETCURSOR handler may have destroyed the receiver, so the handle must still lead to
    // it.
    if (WindowFromHandle(h) != receiver) return;
    // Counts changes instead of comparing windows, so a handler that releases and retakes the
    // capture for the same window keeps the new one. If it does neither, the count is equal and
    // the capture ends below, unless flags still names a held button, such as MK_RBUTTON when the
    // left one goes up.
    const int changesBefore = State().captureChanges;
    DispatchMessage({h, message, flags, MAKELPARAM(p.x, p.y)});
    // A capture taken while the release was handled is a new one: the next release ends it.
    if (IsButtonUp(message) && !(flags & kAnyButton) && CaptureWindow() &&
        State().captureChanges == changesBefore)
        SetCaptureWindow(nullptr);
}

} // namespace platform
