// Tests of the windows' stacking as a window manager on X has it: which of the program's
// windows lies above which, read from the root window, and whom a window stands above; and
// clicks as the X server delivers them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CWnd;
class QPoint;
class QWidget;

namespace platform::qt::testing {

// Whether the program runs on an X display with a window manager that reports its stacking;
// offscreen there is neither.
bool UnderWindowManager();
// The managed windows from the bottom of the stacking order to its top
// (_NET_CLIENT_LIST_STACKING of the root window).
std::vector<std::uint32_t> StackingOrder();
// The X window of the top-level window the window is in, of the modal window on top (a message
// box or a common dialog as well as the program's own), and of the active window; 0 for none.
std::uint32_t NativeWindowOf(const CWnd& wnd);
std::uint32_t ModalNativeWindow();
std::uint32_t ActiveNativeWindow();
// The window the window is a transient of (WM_TRANSIENT_FOR); 0 for none.
std::uint32_t TransientFor(std::uint32_t window);
// Whether the window manager stacks upper above lower (both listed); waits for it at most
// timeoutMs, as the window manager restacks in its own time.
bool WaitUntilAbove(std::uint32_t upper, std::uint32_t lower, int timeoutMs = 5000);
// Asks the window manager to activate the window, as its own means do (Alt+Tab, a task bar).
void AskToActivate(std::uint32_t window);
// Whether upper stays above lower for the whole time given (the window manager's answer to a
// request takes its time, and nothing says it is done).
bool StaysAbove(std::uint32_t upper, std::uint32_t lower, int forMs);
// A click of the left button at the point of the widget (in its coordinates), sent through the
// server to the widget's window: the program reads it after whatever the server sent it
// before, as the events of a user's clicks come. False where the program is not on X.
bool SendClickThroughDisplay(QWidget* widget, const QPoint& at);

// Whose an X window is: the program's own (any window made on its connection, shown or not),
// the window manager's (made by the client that names itself the window manager), or another
// client's (the root window included); none for no window.
enum class XOwner { None, Program, WindowManager, Another };
XOwner OwnerOf(std::uint32_t window);
// The window the window manager names active (_NET_ACTIVE_WINDOW); 0 for none.
std::uint32_t ManagerActiveWindow();
// The window that has X's input focus, where keys go: 0 for none, 1 for the window under the
// pointer (PointerRoot).
std::uint32_t InputFocusWindow();
std::uint32_t RootWindow();
// The window the window manager names as its own (_NET_SUPPORTING_WM_CHECK); 0 for none.
std::uint32_t WindowManagerWindow();
// Whether the window is mapped with all its ancestors: false for a hidden, minimised or gone one.
bool Viewable(std::uint32_t window);
// Whether the window manager manages the window (_NET_CLIENT_LIST).
bool Managed(std::uint32_t window);
// The window's title (_NET_WM_NAME, else WM_NAME); empty for none.
std::string XWindowTitle(std::uint32_t window);
// The widths of the frame the window manager puts around the window on each side, its title
// bar in the top one (_NET_FRAME_EXTENTS); all 0 for a window it does not frame.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};
FrameExtents FrameOf(std::uint32_t window);
// Where the window's top-left corner stands on the screen as the X server has it now, which is
// where the user sees it: the toolkit learns of a move the window manager makes only as its
// event comes. False where the program is not on X or the window is gone.
bool ServerOrigin(std::uint32_t window, int& x, int& y);

} // namespace platform::qt::testing
