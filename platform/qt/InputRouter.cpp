#include "platform/qt/InputRouter.h"

#include <algorithm>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolTip>

#include "platform/core/CCmdTarget.h"
#include "platform/core/MessageQueue.h"
#include "platform/qt/KeyMap.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtWindowHost.h"

namespace platform::qt {

namespace {

// Input for popups (menus, a combo box's list) stays with Qt.
bool InPopup(const QWidget* w) {
    return w && w->window() && w->window()->windowType() == Qt::Popup;
}

Modifiers ModifiersOf(Qt::KeyboardModifiers m) {
    Modifiers mods;
    mods.shift = m & Qt::ShiftModifier;
    mods.control = m & Qt::ControlModifier;
    mods.alt = m & Qt::AltModifier;
    return mods;
}

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

bool Types(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers m) {
    unsigned flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (m & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (m & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

unsigned MouseMessage(QEvent::Type type, Qt::MouseButton button) {
    switch (type) {
    case QEvent::MouseButtonPress:
        return button == Qt::LeftButton    ? WM_LBUTTONDOWN
               : button == Qt::RightButton ? WM_RBUTTONDOWN
                                           : WM_MBUTTONDOWN;
    case QEvent::MouseButtonRelease:
        return button == Qt::LeftButton    ? WM_LBUTTONUP
               : button == Qt::RightButton ? WM_RBUTTONUP
                                           : WM_MBUTTONUP;
    case QEvent::MouseButtonDblClick:
        return button == Qt::LeftButton    ? WM_LBUTTONDBLCLK
               : button == Qt::RightButton ? WM_RBUTTONDOWN
                                           : WM_MBUTTONDOWN;
    default:
        return WM_MOUSEMOVE;
    }
}

// The surface of an owner-drawn window when the widget is on it (and not, say, on the scroll
// bars beside it).
SurfaceWidget* SurfaceUnder(QtPeer& peer, const QWidget* receiver) {
    SurfaceWidget* surface = peer.Surface();
    if (!surface) return nullptr;
    return (receiver == surface || surface->isAncestorOf(receiver)) ? surface : nullptr;
}

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
        return true;
    default:
        return false;
    }
}

// While a message box is up the user answers it and nothing else: a window that stands on the
// box (which Qt would let through, as the box's transient) hears nothing of the input either,
// now or once the box is answered.
bool BlockedByBox(const QWidget* receiver) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && receiver->window() != box;
}

} // namespace

InputRouter::InputRouter(QtWindowHost& host) : host_(host) {
    qApp->installEventFilter(this);
    QObject::connect(qApp, &QApplication::focusChanged, this,
                     [this](QWidget*, QWidget* now) { FocusChanged(now); });
    // The user switching to another program ends any drag, as a message box does.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                     [this](Qt::ApplicationState state) {
                         if (state != Qt::ApplicationActive) Deactivated();
                     });
}

void InputRouter::Deactivated() {
    if (host_.Releasing()) return;
    CancelModes();
    host_.Settle();
}

InputRouter::~InputRouter() {
    if (qApp) qApp->removeEventFilter(this);
}

bool InputRouter::SeenBefore(QWidget* receiver, int type, unsigned long timestamp, int detail,
                             QPointF where) {
    // The same event on its way up from the widget it was routed for.
    bool same = last_.type == type && last_.timestamp == timestamp && last_.detail == detail &&
                last_.where == where && last_.receiver && receiver != last_.receiver &&
                receiver->isAncestorOf(last_.receiver);
    if (!same) last_ = {receiver, type, timestamp, detail, where};
    return same;
}

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || InPopup(receiver)) return false;
    if (IsUserInput(event->type()) && BlockedByBox(receiver)) return true;
    switch (event->type()) {
    case QEvent::KeyPress:
        return Key(receiver, static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        return KeyUp(receiver, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return Mouse(receiver, static_cast<QMouseEvent*>(event));
    case QEvent::Wheel:
        return Wheel(receiver, static_cast<QWheelEvent*>(event));
    case QEvent::ContextMenu:
        return ContextMenu(receiver, static_cast<QContextMenuEvent*>(event));
    case QEvent::ToolTip:
        return ToolTip(receiver, static_cast<QHelpEvent*>(event));
    default:
        return false;
    }
}

bool InputRouter::Key(QWidget* receiver, QKeyEvent* event) {
    CWnd* target = WindowOf(receiver);
    if (!target) return false;
    if (SeenBefore(receiver, event->type(), event->timestamp(), event->key(), {})) return false;
    host_.Flush();
    target = WindowOf(receiver);
    if (!target) return false;
    HWND h = target->GetSafeHwnd();
    Modifiers mods = ModifiersOf(event->modifiers());
    int vk = VirtualKey(event->key(), event->modifiers());
    bool pass = true;
    if (vk) {
        host_.ExpectInput(h, mods.alt ? WM_SYSKEYDOWN : WM_KEYDOWN);
        SendKeyDown(*target, vk, mods);
        pass = host_.InputPassesToWidget();
    }
    QString text = event->text();
    if (text.isEmpty())
        if (char16_t c = ControlCharacter(event->key())) text = QString(QChar(c));
    if (!mods.alt && !IsModifierKey(event->key())) {
        for (QChar c : text) {
            CWnd* still = CWnd::FromHandle(h);
            if (!still) break;
            host_.ExpectInput(h, WM_CHAR);
            SendChar(*still, c.unicode(), mods);
            pass = pass && host_.InputPassesToWidget();
        }
    }
    // Alt with a key that types is a mnemonic or a menu's, never text: no box types it.
    if (mods.alt && !mods.control && Types(text)) pass = false;
    if (CWnd* still = CWnd::FromHandle(h))
        host_.MarkDirty(*still);
    else
        pass = false;
    host_.Settle();
    // Qt keeps the modifier keys themselves: its menu bar opens on Alt.
    return IsModifierKey(event->key()) ? false : !pass;
}

bool InputRouter::KeyUp(QWidget* receiver, QKeyEvent* event) {
    CWnd* target = WindowOf(receiver);
    QtPeer* peer = target ? PeerOf(*target) : nullptr;
    if (!peer || !SurfaceUnder(*peer, receiver)) return false;
    if (SeenBefore(receiver, event->type(), event->timestamp(), event->key(), {})) return false;
    int vk = VirtualKey(event->key(), event->modifiers());
    if (vk)
        DispatchMessage({target->GetSafeHwnd(), WM_KEYUP, static_cast<WPARAM>(vk),
                         static_cast<LPARAM>(0xC0000001)});
    host_.Settle();
    return !IsModifierKey(event->key());
}

bool InputRouter::Mouse(QWidget* receiver, QMouseEvent* event) {
    const bool taken = RouteMouse(receiver, event);
    // The release of the last button held ends every capture, also one whose window never
    // hears it (the release went to a widget of Qt's own, or over a window's scroll bars).
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        host_.AllButtonsUp();
    return taken;
}

bool InputRouter::RouteMouse(QWidget* receiver, QMouseEvent* event) {
    CWnd* target = WindowOf(receiver);
    QtPeer* peer = target ? PeerOf(*target) : nullptr;
    if (!peer) return false;
    SurfaceWidget* surface = SurfaceUnder(*peer, receiver);
    bool move = event->type() == QEvent::MouseMove;
    // A control hears the moves of a pressed mouse (a tree detects drags by them) and every
    // move while it holds the capture; Qt keeps the others.
    bool held = event->buttons() != Qt::NoButton || CWnd::GetCapture() == target;
    if ((move && !surface && !held) || (peer->Surface() && !surface)) return false;
    QPointF global = event->globalPosition();
    if (SeenBefore(receiver, event->type(), event->timestamp(), static_cast<int>(event->button()),
                   global))
        return false;
    host_.Flush();
    HWND h = target->GetSafeHwnd();
    unsigned message = MouseMessage(event->type(), event->button());
    QWidget* client = peer->InputOrigin() ? peer->InputOrigin() : receiver;
    QPoint p = client->mapFromGlobal(global.toPoint());
    host_.ExpectInput(h, message);
    SendMouse(*target, message, CPoint(p.x(), p.y()),
              MouseFlags(event->buttons(), event->modifiers()));
    bool pass = !surface && host_.InputPassesToWidget() && CWnd::FromHandle(h);
    host_.Settle();
    return !pass;
}

bool InputRouter::Wheel(QWidget* receiver, QWheelEvent* event) {
    CWnd* target = WindowOf(receiver);
    QtPeer* peer = target ? PeerOf(*target) : nullptr;
    if (!peer || !SurfaceUnder(*peer, receiver)) return false;
    if (SeenBefore(receiver, event->type(), event->timestamp(), event->angleDelta().y(),
                   event->globalPosition()))
        return false;
    host_.Flush();
    QPoint g = event->globalPosition().toPoint();
    auto delta = static_cast<short>(event->angleDelta().y());
    WPARAM w = MAKEWPARAM(static_cast<int>(MouseFlags(event->buttons(), event->modifiers())),
                          static_cast<unsigned short>(delta));
    DispatchMessage({target->GetSafeHwnd(), WM_MOUSEWHEEL, w, MAKELPARAM(g.x(), g.y())});
    host_.Settle();
    return true;
}

bool InputRouter::ContextMenu(QWidget* receiver, QContextMenuEvent* event) {
    CWnd* target = WindowOf(receiver);
    QtPeer* peer = target ? PeerOf(*target) : nullptr;
    if (!peer || !SurfaceUnder(*peer, receiver)) return false;
    QPoint g = event->globalPos();
    HWND h = target->GetSafeHwnd();
    target->SendMessage(WM_CONTEXTMENU, h.value, MAKELPARAM(g.x(), g.y()));
    host_.Settle();
    return true;
}

// A control's tooltip comes from its parent, when the parent asked for tooltips: the parent
// hears TTN_NEEDTEXTW from the tooltip control (id 0) about the tool, named by its window.
bool InputRouter::ToolTip(QWidget* receiver, QHelpEvent* event) {
    CWnd* control = WindowOf(receiver);
    CWnd* parent = control ? control->GetParent() : nullptr;
    if (!parent || !parent->ToolTipsEnabled()) return false;
    NMTTDISPTEXTW info;
    info.hdr.hwndFrom = control->GetSafeHwnd();
    info.hdr.idFrom = 0;
    info.hdr.code = TTN_NEEDTEXTW;
    info.uFlags = TTF_IDISHWND;
    info.lParam = static_cast<LPARAM>(control->GetSafeHwnd().value);
    parent->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    std::u16string text;
    if (info.lpszText) {
        text = info.lpszText;
    } else {
        // The field holds at most 79 characters and its end.
        std::u16string_view field(info.szText, std::size(info.szText));
        text = field.substr(0, std::min(field.find(u'\0'), field.size() - 1));
    }
    if (text.empty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(event->globalPos(), ToQString(text), receiver);
    }
    host_.Settle();
    return true;
}

void InputRouter::FocusChanged(QWidget* now) {
    if (!now || host_.Releasing() || InPopup(now)) return;
    // An MDI window given the focus hands it on to its content in the same signal, after this
    // slot; telling the core first would put the focus on the content before the window looks,
    // and the window, finding its content focused, takes the focus back: and so on without end.
    if (qobject_cast<QMdiSubWindow*>(now)) return;
    CWnd* wnd = WindowOf(now);
    if (!wnd || FocusWindow() == wnd) return;
    HWND h = wnd->GetSafeHwnd();
    bool told = host_.Focus().UserChanged([h] {
        if (CWnd* still = CWnd::FromHandle(h)) SetFocusWindow(still);
    });
    if (told) host_.Settle();
}

} // namespace platform::qt
