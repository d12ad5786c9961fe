// Keys typed and clicks given through the X server as a hand gives them, and where keys go: which
// window has X's input focus and which the window manager names active. For the tests on a real
// display under a window manager (offscreen there is neither, and those tests are skipped).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>

#include <QtCore/QPoint>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <xcb/xcb.h>

#include "platform/qt/QtTesting.h"
#include "platform/qt/XDisplay.h"
#include "platform/qt/XInput.h"
#include "platform/qt/XStacking.h"

namespace typedinput {

// The X keysyms the tests type.
constexpr unsigned kAlt = 0xffe9, kReturn = 0xff0d, kEscape = 0xff1b, kF1 = 0xffbe, kTab = 0xff09,
                   kDown = 0xff54, kShift = 0xffe1;
// How long the window manager is given to hand the keyboard over: on a loaded machine the X
// server, the window manager and the program each take their turn late, seconds in all. A wait
// for the keyboard ends as soon as it is there.
constexpr int kHandOverMs = 10000;

// Keys held down in turn and let go the other way round, as a hand plays a chord.
inline void Chord(std::initializer_list<unsigned> keys) {
    using platform::qt::testing::FakeKey;
    for (unsigned k : keys)
        FakeKey(k, true);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
        FakeKey(*k, false);
}

// A click of the left button at the point of the screen, as a hand gives it.
inline void ClickAt(QPoint screen) {
    using namespace platform::qt::testing;
    FakeMove(CPoint(screen.x(), screen.y()));
    FakeButton(1, true);
    FakeButton(1, false);
}
// At the middle of a rectangle of the screen.
inline void ClickAt(const CRect& screen) {
    ClickAt(QPoint((screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2));
}

inline std::string Described(std::uint32_t window) {
    using namespace platform::qt::testing;
    if (window <= 1) return window ? "PointerRoot" : "none";
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", window);
    return std::string(hex) + " \"" + XWindowTitle(window) + "\"" +
           (OwnerOf(window) == XOwner::WindowManager ? " (the window manager's)" : "") +
           (Viewable(window) ? "" : " (not shown)");
}

// Whether keys reach the window: X's input focus is on it and the window manager names it the
// active window.
inline bool HasKeyboard(std::uint32_t window) {
    using namespace platform::qt::testing;
    return window && InputFocusWindow() == window && ManagerActiveWindow() == window;
}

inline std::string KeyboardState() {
    using namespace platform::qt::testing;
    return "X focus " + Described(InputFocusWindow()) + ", active window " +
           Described(ManagerActiveWindow());
}

// Whether the window is drawn: the program has heard from the display that it is on the
// screen, and the display has carried out what the program asked of it since. A question takes
// only the keys typed once it is drawn; keys typed from now on come after that.
inline bool Drawn(const QWidget* w) {
    if (!w || !w->windowHandle() || !w->windowHandle()->isExposed()) return false;
    if (xcb_connection_t* c = platform::qt::XConnection())
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return true;
}

inline std::uint32_t NativeOf(const QWidget* w) {
    return w ? static_cast<std::uint32_t>(w->window()->winId()) : 0;
}

// Alt+F typed opens the File menu of the main window, which is closed again; a fault when it
// does not open.
inline std::string FileMenuOpens(const CWnd& frame) {
    using namespace platform::qt::testing;
    Chord({kAlt, 'f'});
    const bool opened =
        WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, kHandOverMs);
    CloseMenus(frame);
    WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, kHandOverMs);
    return opened ? std::string() : " Alt+F opened no menu (" + KeyboardState() + ");";
}

} // namespace typedinput
