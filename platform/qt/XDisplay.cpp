/*
 * Asks the running Qt application for the xcb connection Qt itself uses, and searches its
 * top-level widgets for the one whose native window handle is the given QWindow.
 */
#include "platform/qt/XDisplay.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace platform::qt {

xcb_connection_t* XConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

QWidget* WidgetOf(const QWindow* window) {
    if (!window) return nullptr;
    // A widget with no native window yet has a null handle, which cannot match the non-null
    // window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) return w;
    return nullptr;
}

} // namespace platform::qt
