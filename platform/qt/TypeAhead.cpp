#include "platform/qt/TypeAhead.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QObject>
#include <QtCore/QPointer>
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

// How long held keys wait for a window to take the keyboard, and keys handed on for the
// display to send them back: a busy machine takes a second or two to show the next dialog; a
// user who saw nothing come for longer types again.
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

std::uint8_t Kind(const xcb_key_press_event_t& key) {
    return key.response_type & 0x7f;
}

// A key typed ahead, in its place among the others. Handed on, the display sends it back to
// the window it was handed to, and it goes on from there as the display's own keys do.
struct Key {
    enum State { Held, OnItsWay, Dropped };
    xcb_key_press_event_t event;
    State state = Held;
};

// The keys typed ahead of the windows that take the keyboard in turn (there is one at a time:
// a dialog that takes the keys can end by one of them, and those behind it are held for the
// window after it). Held from a dialog's end until a window takes the keyboard, then handed to
// it through the display. Until the display has sent back the keys handed on, the keys it sends
// were typed behind them, and go on behind them too; a key handed to a window that ended before
// it came back is held again at its place.
class Ahead : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Ahead(xcb_connection_t* c) : QObject(qApp), c_(c) {
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { Look(); });
        expiry_.setSingleShot(true);
        // Keys that found no window in time, or that the display never sent back (the window
        // they were handed to went first), are given up.
        QObject::connect(&expiry_, &QTimer::timeout, this, [this] {
            Drop();
            keys_.clear();
        });
    }
    ~Ahead() override {
        if (!qApp) return;
        qApp->removeEventFilter(this);
        qApp->removeNativeEventFilter(this);
    }
    Ahead(const Ahead&) = delete;
    Ahead& operator=(const Ahead&) = delete;

    void HoldAfter(WId dialog) {
        dialog_ = dialog;
        target_ = 0;
        // Keys Qt already made events of for the dialog were typed before any still held.
        front_ = 0;
        expiry_.start(kWaitMs);
    }

    // Nothing held goes on; keys on their way are dropped as they come back.
    void Drop() {
        dialog_ = target_ = 0;
        std::erase_if(keys_, [](const Key& k) { return k.state == Key::Held; });
        for (Key& k : keys_)
            k.state = Key::Dropped;
        pressed_.clear();
        if (!keys_.empty()) expiry_.start(kWaitMs);
    }

    // What the display had sent before the dialog ended comes to the dialog's widgets from Qt's
    // own queue; only keys from the display (with their key codes) are held, never those the
    // program or a test makes.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type t = event->type();
        if (!dialog_ ||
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
        if (!Track(e)) return false;
        front_ = std::min(front_, keys_.size());
        keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(front_++), Key{e});
        return true;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (keys_.empty() && !dialog_) return false;
        if (type != "xcb_generic_event_t" || !message) return false;
        const auto& key = *static_cast<const xcb_key_press_event_t*>(message);
        if (Kind(key) != XCB_KEY_PRESS && Kind(key) != XCB_KEY_RELEASE) return false;
        if (key.response_type & 0x80) {
            if (auto back = Back(key); back != keys_.end()) return CameBack(back);
        }
        // Typed behind the keys held or on their way.
        if (!dialog_ && !target_) return false;
        if (!Track(key)) return false;
        keys_.push_back(Key{key});
        keys_.back().event.response_type = Kind(key);
        Pass();
        return true;
    }

private:
    // Whether the key would be held: every press, and the release of a press held (the release
    // of a key pressed before, the Return that ended the dialog, goes on to the window that had
    // its press).
    bool Holds(const xcb_key_press_event_t& key) const {
        return Kind(key) == XCB_KEY_PRESS ||
               std::find(pressed_.begin(), pressed_.end(), key.detail) != pressed_.end();
    }
    bool Track(const xcb_key_press_event_t& key) {
        if (!Holds(key)) return false;
        if (Kind(key) == XCB_KEY_PRESS)
            pressed_.push_back(key.detail);
        else
            pressed_.erase(std::find(pressed_.begin(), pressed_.end(), key.detail));
        return true;
    }

    // The key on its way that the display sent back; none when it is another's.
    std::deque<Key>::iterator Back(const xcb_key_press_event_t& sent) {
        return std::find_if(keys_.begin(), keys_.end(), [&sent](const Key& k) {
            return k.state != Key::Held && Kind(k.event) == Kind(sent) &&
                   k.event.detail == sent.detail && k.event.time == sent.time &&
                   k.event.event == sent.event;
        });
    }
    // A key handed on is back from the display: it goes on to the window it was handed to while
    // that one takes the keys; otherwise it waits at its place, or is dropped.
    bool CameBack(std::deque<Key>::iterator key) {
        const bool goesOn = key->state == Key::OnItsWay && key->event.event == target_;
        if (goesOn || key->state == Key::Dropped) {
            keys_.erase(key);
            // All back: what the display sends from now on comes after them.
            if (keys_.empty() && !dialog_) {
                target_ = 0;
                expiry_.stop();
            }
            return !goesOn;
        }
        key->state = Key::Held;
        Pass();
        return true;
    }

    // The keyboard went to another window: the keys go to it once it takes input.
    void Look() {
        QWindow* focus = QGuiApplication::focusWindow();
        if (!dialog_ || !focus || !focus->isVisible() || focus->winId() == dialog_) return;
        // A window that a modal one blocks brings the modal one forward (Activation), which
        // then takes the keyboard.
        if (Activation::BlockerOf(focus)) return;
        if (qobject_cast<QMessageBox*>(WidgetOf(focus))) {
            Drop();
            return;
        }
        dialog_ = 0;
        target_ = static_cast<xcb_window_t>(focus->winId());
        Pass();
    }

    // Hands the keys held to the window that takes them, in the order typed, up to the first
    // that the display has yet to send back from a window that has gone.
    void Pass() {
        if (!target_) return;
        bool sent = false;
        for (Key& k : keys_) {
            if (k.state == Key::OnItsWay && k.event.event != target_) break;
            if (k.state != Key::Held) continue;
            // To the program itself, the maker of the window: no mask. The window the keyboard
            // is on takes them, as it takes what the display sends.
            k.event.event = target_;
            k.event.child = XCB_NONE;
            k.state = Key::OnItsWay;
            xcb_send_event(c_, 0, target_, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&k.event));
            sent = true;
        }
        front_ = 0;
        if (!sent) return;
        xcb_flush(c_);
        expiry_.start(kWaitMs);
    }

    xcb_connection_t* c_;
    // The dialog that ended, while the keys wait for a window; the window that takes them.
    WId dialog_ = 0;
    xcb_window_t target_ = 0;
    std::deque<Key> keys_;
    std::size_t front_ = 0;
    std::deque<xcb_keycode_t> pressed_;
    QTimer expiry_;
};

QPointer<Ahead>& Current() {
    static QPointer<Ahead> ahead;
    return ahead;
}

} // namespace typeahead

void HoldKeysAfter(WId dialog) {
    xcb_connection_t* c = XConnection();
    // Keys go ahead of the dialog only where it had the keyboard: one that ends while another
    // window has it (or another program) leaves the keys to that one.
    if (!c || !typeahead::HasKeyboard(dialog)) return;
    QPointer<typeahead::Ahead>& ahead = typeahead::Current();
    if (!ahead) ahead = new typeahead::Ahead(c);
    ahead->HoldAfter(dialog);
}

void DropKeysAhead() {
    if (typeahead::Ahead* ahead = typeahead::Current()) ahead->Drop();
}

} // namespace platform::qt
