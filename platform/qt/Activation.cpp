#include "platform/qt/Activation.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <xcb/xcb.h>

#include "platform/core/CWinApp.h"
#include "platform/qt/Peers.h"
#include "platform/qt/XDisplay.h"

namespace platform::qt {

// Named, so that its helpers meet no others where sources are compiled together.
namespace activation {

// When the keyboard is looked for after a window closed: at once, then as the window manager
// has had time to answer the close and the program's own request (ms after the close).
constexpr std::array<int, 4> kLooks = {0, 150, 400, 1000};

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> Owned<Reply> Own(Reply* reply, xcb_generic_error_t* error) {
    std::free(error);
    return Owned<Reply>(reply, &std::free);
}

// The part of a window's id that names the client that made it.
std::uint32_t ClientPart(xcb_connection_t* c, std::uint32_t window) {
    return window & ~xcb_get_setup(c)->resource_id_mask;
}

// The window the window manager names as its own (_NET_SUPPORTING_WM_CHECK); 0 for none.
std::uint32_t ManagerWindow(xcb_connection_t* c, xcb_window_t root) {
    constexpr std::string_view name = "_NET_SUPPORTING_WM_CHECK";
    xcb_generic_error_t* error = nullptr;
    auto atom = Own(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.data()), &error),
        error);
    if (!atom || atom->atom == XCB_ATOM_NONE) return 0;
    auto property =
        Own(xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), &error),
            error);
    if (!property || xcb_get_property_value_length(property.get()) < 4) return 0;
    std::uint32_t window = 0;
    std::memcpy(&window, xcb_get_property_value(property.get()), sizeof window);
    return window;
}

// Whether no window has the keyboard: on X, the input focus is on no window, on the root (as
// the server leaves it when the focused window goes) or parked on the window manager's own
// window; a window of another program that has it keeps it.
bool KeyboardLost() {
    xcb_connection_t* c = XConnection();
    if (!c) {
        QWidget* active = QApplication::activeWindow();
        return !active || !active->isVisible();
    }
    xcb_generic_error_t* error = nullptr;
    auto focus = Own(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), &error), error);
    if (!focus) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
        focus->focus == root)
        return true;
    const std::uint32_t manager = ManagerWindow(c, root);
    return manager && ClientPart(c, focus->focus) == ClientPart(c, manager);
}

// Windows whose closing hands nothing back: they never take the keyboard.
bool TakesKeyboard(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop &&
           !w->testAttribute(Qt::WA_ShowWithoutActivating) &&
           !(w->windowFlags() & Qt::WindowDoesNotAcceptFocus);
}

// The window the window came from: the one it stands on, else its parent's window.
QWidget* OwnerOf(QWidget* window) {
    if (QWindow* handle = window->windowHandle())
        if (QWidget* beneath = WidgetOf(handle->transientParent())) return beneath;
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

QWidget* MainWindow() {
    CWinApp* app = AfxGetApp();
    QtPeer* main = app && app->m_pMainWnd ? PeerOf(*app->m_pMainWnd) : nullptr;
    return main ? main->Widget() : nullptr;
}

bool Usable(const QWidget* w) {
    return w && w->isVisible() && !w->isMinimized();
}

QWindow* Above(QWindow* w) {
    return w->parent() ? w->parent() : w->transientParent();
}

// Whether the modal window keeps the window from input, as Qt decides it: an application-modal
// window blocks every window but itself and those standing on it; a window-modal one, the
// windows it stands on.
bool Blocks(QWindow* modal, QWindow* window) {
    if (modal == window || modal->isAncestorOf(window, QWindow::IncludeTransients)) return false;
    if (modal->modality() == Qt::ApplicationModal) return true;
    for (QWindow* w = window; w; w = Above(w))
        for (QWindow* m = modal; m; m = Above(m))
            if (m == w) return true;
    return false;
}

// The modal window that blocks the window directly: the one shown last first.
QWindow* DirectBlocker(QWindow* window) {
    QWindow* last = QGuiApplication::modalWindow();
    if (!last) return nullptr;
    if (Blocks(last, window)) return last;
    for (QWindow* m : QGuiApplication::topLevelWindows())
        if (m != last && m->isVisible() && m->modality() != Qt::NonModal && Blocks(m, window))
            return m;
    return nullptr;
}

} // namespace activation

Activation::Activation() {
    qApp->installEventFilter(this);
    if (XConnection()) qApp->installNativeEventFilter(this);
}

Activation::~Activation() {
    if (!qApp) return;
    qApp->removeEventFilter(this);
    qApp->removeNativeEventFilter(this);
}

QWindow* Activation::BlockerOf(QWindow* window) {
    QWindow* blocker = nullptr;
    for (int depth = 0; window && depth < 16; ++depth) {
        QWindow* next = activation::DirectBlocker(window);
        if (!next) break;
        blocker = window = next;
    }
    return blocker;
}

bool Activation::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow()) return false;
    if (event->type() == QEvent::Hide && !event->spontaneous() && activation::TakesKeyboard(w)) {
        Closed(w);
    } else if (event->type() == QEvent::WindowActivate && w->windowHandle()) {
        if (QPointer<QWindow> blocker = BlockerOf(w->windowHandle()))
            QTimer::singleShot(0, this, [blocker] { BringForward(blocker); });
    }
    return false;
}

// A click or a key the display sends to a blocked window, which Qt drops: the window that blocks
// it comes forward. (Pointer buttons come as the input extension's events where Qt asked for
// them: kind and window at their places in the event.)
bool Activation::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || !message) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(message);
    const std::uint8_t kind = bytes[0] & 0x7f;
    std::uint32_t window = 0;
    if (kind == XCB_BUTTON_PRESS || kind == XCB_KEY_PRESS) {
        window = reinterpret_cast<const xcb_button_press_event_t*>(message)->event;
    } else if (kind == XCB_GE_GENERIC) {
        std::uint16_t device = 0;
        std::memcpy(&device, bytes + 8, sizeof device);
        // The extension's key press (2) and button press (4).
        if (device != 2 && device != 4) return false;
        std::memcpy(&window, bytes + 24, sizeof window);
    } else {
        return false;
    }
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle() && static_cast<std::uint32_t>(w->winId()) == window) {
            if (QWindow* blocker = BlockerOf(w)) BringForward(blocker);
            break;
        }
    return false;
}

void Activation::BringForward(QWindow* blocker) {
    if (!blocker || !blocker->isVisible()) return;
    blocker->raise();
    blocker->requestActivate();
}

void Activation::Closed(QWidget* window) {
    owner_ = activation::OwnerOf(window);
    const std::uint64_t close = ++close_;
    for (int delay : activation::kLooks)
        QTimer::singleShot(delay, this, [this, close] {
            if (close == close_) GiveBack();
        });
}

QWidget* Activation::Heir() const {
    if (QWidget* modal = QApplication::activeModalWidget(); activation::Usable(modal)) return modal;
    QWidget* heir = activation::Usable(owner_) ? owner_.data() : activation::MainWindow();
    if (!activation::Usable(heir)) return nullptr;
    if (QWidget* blocker = WidgetOf(BlockerOf(heir->windowHandle())); activation::Usable(blocker))
        return blocker;
    return heir;
}

void Activation::GiveBack() {
    // A popup (a menu the user opened meanwhile) has the keyboard as it is.
    if (QApplication::activePopupWidget() || !activation::KeyboardLost()) return;
    QWidget* heir = Heir();
    if (!heir) return;
    heir->raise();
    heir->activateWindow();
}

} // namespace platform::qt
