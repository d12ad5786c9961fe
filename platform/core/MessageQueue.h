// The one user-interface thread's message machinery: window handles, the FIFO queue of posted
// messages, timers, pending paints, input dispatch, the keyboard state and the focus.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WinTypes.h"

class CWnd;

namespace platform {

// Window handles. A handle is never reused within a run.
HWND RegisterWindow(CWnd& wnd);
void UnregisterWindow(HWND hwnd);
CWnd* WindowFromHandle(HWND hwnd);

// Posted messages run in the order they were posted, only when the loop next pumps, never
// inside the handler that posted them. A message for a window that no longer exists is
// dropped.
bool Post(HWND hwnd, unsigned message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
bool QuitPosted();
int QuitCode();
std::size_t PendingMessages();
void DiscardPendingMessages();

// The one door into the queue from other threads: the task runs on the UI thread when the loop
// next pumps (after the posted messages waiting then), tasks in the order they were posted.
// A loop that has rung its bell (SetTaskBell) is woken for it; otherwise the task waits for
// the loop's next pump (a progress run, Progress.h, pumps while its worker goes).
void PostTask(std::function<void()> task);
// The loop's door bell for PostTask: rung, on whichever thread posts, each time a task is
// posted, under the lock of the tasks waiting (so a bell taken away is never rung afterwards;
// it must not post itself). The Qt loop installs one, so that what a worker hands over runs at
// once rather than at the next timer or input; null takes it away.
void SetTaskBell(std::function<void()> bell);
// Runs the tasks waiting now, on the UI thread; returns how many ran.
int RunPostedTasks();

// Runs one piece of waiting work in the order the system gives it: a posted message, then a
// paint of an invalid window, then a due timer. Returns false when there was nothing to do.
bool PumpOne();
// Runs waiting work until there is none (or the quit message was posted); returns how many
// pieces ran. A safety bound stops windows that invalidate themselves in every paint.
int PumpMessages();

// Lets ms milliseconds of the current clock pass while posted messages, paints and timers
// keep running, from inside a handler; comes back earlier when the program quits. Through the
// event loop when there is one; headless, the thread sleeps until the next timer is due or
// the time is up (a manual clock jumps there), so nothing spins.
void WaitFor(std::int64_t ms);

// Delivers a message as the loop does: first to the application's PreTranslateMessage (which
// offers it to the target window and its parents), then to the window itself.
void DispatchMessage(const MSG& msg);

// Timers, kept per window and id. Setting an existing id replaces its period and restarts it;
// a due timer is delivered once however late the loop is, as WM_TIMER.
struct TimerInfo {
    HWND hwnd;
    int id = 0;
    unsigned periodMs = 0;
    std::int64_t dueMs = 0;
};
void SetTimer(HWND hwnd, int id, unsigned periodMs);
bool KillTimer(HWND hwnd, int id);
void KillTimers(HWND hwnd);
std::vector<TimerInfo> Timers();
std::optional<std::int64_t> NextTimerDue();

// Paints waiting for the loop.
void MarkInvalid(HWND hwnd);
void MarkValid(HWND hwnd);

// Focus: the core keeps which window has it, tells both windows and the backend.
CWnd* FocusWindow();
CWnd* SetFocusWindow(CWnd* wnd);

// Mouse capture: the core keeps which window has it, tells the window that loses it
// (WM_CAPTURECHANGED) and the backend. Mouse input for another window goes to it instead.
// No capture outlives what ends it: the release of the last button held (see SendMouse and
// EndCaptureAtRelease), its window hiding, going, being disabled or moved out of its parent's
// sight (EndCaptureWithin), or a modal window opening (CancelModes).
CWnd* CaptureWindow();
CWnd* SetCaptureWindow(CWnd* wnd);
// Something takes the user's input away (a message box or a dialog opens, a menu is tracked,
// the program loses activation): the window holding the capture and the window with the focus
// hear WM_CANCELMODE, whose default handling releases the capture, so every drag ends. A
// capture its window keeps all the same is released.
void CancelModes();
// The last button of the mouse went up where the core did not hear it (a backend's own widget
// took the release): a capture still held ends.
void EndCaptureAtRelease();
// The window stops taking the mouse (it hides, is disabled, or moves wholly out of its
// parent's client area): a capture held by it or by a child window inside it ends.
void EndCaptureWithin(const CWnd& wnd);
// The window the last mouse input went to, which shows the cursor; null when it has gone.
CWnd* MouseWindow();

// Keyboard state as GetKeyState reports it; input delivery sets it for the modifiers.
void SetKeyDown(int virtualKey, bool down);
bool IsKeyDown(int virtualKey);

// Input as a backend (or a test) delivers it: it sets the modifier state for the duration and
// goes through DispatchMessage.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};
void SendKeyDown(CWnd& target, int virtualKey, Modifiers mods = {});
void SendChar(CWnd& target, char16_t ch, Modifiers mods = {});
// Files dropped on the target (by the backend, or a test): WM_DROPFILES with the paths, sent
// when the target accepts dropped files. Whether it did.
bool DropFiles(CWnd& target, const std::vector<std::u16string>& paths);
// Types text into the target one WM_CHAR at a time.
void SendText(CWnd& target, std::u16string_view text);
// Mouse input over the target at a point of its client area. It goes to the window holding the
// capture when another does (the point turned into that window's client coordinates); a move
// outside a capture is preceded by WM_SETCURSOR, as on Windows. A button release that leaves no
// button held (flags without MK_LBUTTON, MK_RBUTTON, MK_MBUTTON) ends the capture that was held
// when it came, once the holder has handled it: a window that forgets to release the capture
// on its button-up cannot keep the mouse from the rest of the program.
void SendMouse(CWnd& target, unsigned message, CPoint clientPoint, unsigned flags = 0);

} // namespace platform
