#include "platform/qt/TypeAhead.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>
#include <xcb/xcb.h>

#include "platform/qt/Activation.h"
#include "platform/qt/XDisplay.h"

namespace platform::qt {

// Named, so that its helpers meet no others where sources are compiled together.
namespace typeahead {

// How long held keys wait for a window to take the keyboard: a busy machine takes a second or
// two to show the next dialog; a user who saw nothing come for longer types again.
constexpr int kWaitMs = 5000;

// Whether the window (or a window inside it) is the one the keyboard is on.
bool HasKeyboard(WId window) {
    for (const QWindow* w = QGuiApplication::focusWindow(); w; w = w->parent())
        if (w->winId() == window) return true;
    return false;
}

xcb_window_t Root(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

class Held : public QObject, public QAbstractNativeEventFilter {
public:
    Held(xcb_connection_t* c, WId dialog) : QObject(qApp), c_(c), dialog_(dialog) {
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { Look(); });
        QTimer::singleShot(kWaitMs, this, [this] { Finish(0); });
    }
    ~Held() override {
        if (!qApp) return;
        qApp->removeEventFilter(this);
        qApp->removeNativeEventFilter(this);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

    // What the display had sent before the dialog ended comes to the dialog's widgets from Qt's
    // own queue; only keys from the display (with their key codes) are held, never those the
    // program or a test makes.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (finished_ ||
            (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride))
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (!widget || widget->window()->internalWinId() != dialog_ || key->nativeScanCode() == 0)
            return false;
        xcb_key_press_event_t e{};
        e.response_type = t == QEvent::KeyRelease ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
        e.detail = static_cast<xcb_keycode_t>(key->nativeScanCode());
        e.time = static_cast<xcb_timestamp_t>(key->timestamp());
        e.root = Root(c_);
        e.state = static_cast<std::uint16_t>(key->nativeModifiers());
        e.same_screen = 1;
        // The press comes next: no shortcut takes it meanwhile.
        if (t == QEvent::ShortcutOverride) {
            if (!Holds(e)) return false;
            event->accept();
            return true;
        }
        return Hold(e);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (finished_ || type != "xcb_generic_event_t" || !message) return false;
        const std::uint8_t kind = static_cast<const std::uint8_t*>(message)[0] & 0x7f;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
        return Hold(*static_cast<const xcb_key_press_event_t*>(message));
    }

private:
    // Whether the key would be held: every press, and the release of a press held (the release
    // of a key pressed before, the Return that ended the dialog, goes on to the window that had
    // its press).
    bool Holds(const xcb_key_press_event_t& key) const {
        return (key.response_type & 0x7f) == XCB_KEY_PRESS ||
               std::find(pressed_.begin(), pressed_.end(), key.detail) != pressed_.end();
    }
    bool Hold(const xcb_key_press_event_t& key) {
        if (!Holds(key)) return false;
        if ((key.response_type & 0x7f) == XCB_KEY_PRESS)
            pressed_.push_back(key.detail);
        else
            pressed_.erase(std::find(pressed_.begin(), pressed_.end(), key.detail));
        keys_.push_back(key);
        keys_.back().response_type = key.response_type & 0x7f;
        return true;
    }

    // The keyboard went to another window: the keys go to it once it takes input.
    void Look() {
        QWindow* focus = QGuiApplication::focusWindow();
        if (finished_ || !focus || !focus->isVisible() || focus->winId() == dialog_) return;
        // A window that a modal one blocks brings the modal one forward (Activation), which
        // then takes the keyboard.
        if (Activation::BlockerOf(focus)) return;
        Finish(qobject_cast<QMessageBox*>(WidgetOf(focus)) ? 0 : focus->winId());
    }

    // Hands the keys to the window (none: drops them) and goes.
    void Finish(WId window) {
        if (finished_) return;
        finished_ = true;
        const auto target = static_cast<xcb_window_t>(window);
        for (xcb_key_press_event_t key : keys_) {
            if (!target) break;
            // To the program itself, the maker of the window: no mask. The window the keyboard
            // is on takes them, as it takes what the display sends.
            key.event = target;
            key.child = XCB_NONE;
            xcb_send_event(c_, 0, target, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&key));
        }
        if (target && !keys_.empty()) xcb_flush(c_);
        keys_.clear();
        deleteLater();
    }

    xcb_connection_t* c_;
    WId dialog_;
    std::vector<xcb_keycode_t> pressed_;
    std::vector<xcb_key_press_event_t> keys_;
    bool finished_ = false;
};

} // namespace typeahead

void HoldKeysAfter(WId dialog) {
    xcb_connection_t* c = XConnection();
    // Keys go ahead of the dialog only where it had the keyboard: one that ends while another
    // window has it (or another program) leaves the keys to that one.
    if (!c || !typeahead::HasKeyboard(dialog)) return;
    new typeahead::Held(c, dialog);
}

} // namespace platform::qt
