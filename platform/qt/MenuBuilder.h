// Qt menus made from the core's menus: the menu bar of a frame, and context menus.
#pragma once

#include <functional>

#include <QtCore/QPoint>
#include <QtCore/QString>

#include "platform/core/CMenu.h"
#include "platform/core/WinTypes.h"

class QMenu;
class QMenuBar;

namespace platform::qt {

// Where a menu comes from: called whenever the menu is needed, since the core may replace it.
using MenuSource = std::function<CMenu*()>;

// Fills the menu bar with the menu's popups. Each popup is filled afresh from the core's menu
// when it opens, after the frame's update-UI handlers have run on it; a chosen command is
// posted to the frame.
void FillMenuBar(QMenuBar* bar, MenuSource source, HWND frame);

// The texts and ids of the menu's top-level items, to tell when a menu bar must be rebuilt.
QString MenuSignature(const CMenu& menu);

// Shows the menu at the screen point and waits for the user: the command chosen, or 0. With a
// frame, its update-UI handlers run on the menu first. The prompt frame, when given, shows the
// prompt of the highlighted item.
int RunPopupMenu(CMenu& menu, QPoint screen, HWND frame, HWND promptFrame = {});

} // namespace platform::qt
