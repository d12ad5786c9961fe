// The X display the program runs on, as the parts that speak to it directly need it.
#pragma once

#include <xcb/xcb.h>

class QWidget;
class QWindow;

namespace platform::qt {

// The program's own connection to the X server (what it asked before is answered first);
// null offscreen and on any platform other than X.
xcb_connection_t* XConnection();
// The top-level widget the window is the window of; null for none.
QWidget* WidgetOf(const QWindow* window);

} // namespace platform::qt
