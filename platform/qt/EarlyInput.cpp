#include "platform/qt/EarlyInput.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>
#include <xcb/xcb.h>

#include "platform/qt/TypeAhead.h"
#include "platform/qt/XDisplay.h"

namespace platform::qt {

namespace {

// The property of a box that the display's clock is read by: its name made known to the display
// once.
xcb_atom_t StampAtom(xcb_connection_t* c) {
    static const xcb_atom_t atom = [c] {
        constexpr std::string_view name = "_QZN_SHOWN_AT";
        xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data());
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }();
    return atom;
}

// The pointer's buttons come as the input extension's events where the program asked for them
// (Qt does): its opcode, 0 where the server has no such extension.
std::uint8_t InputExtension(xcb_connection_t* c) {
    static const std::uint8_t opcode = [c] {
        constexpr std::string_view name = "XInputExtension";
        xcb_query_extension_cookie_t cookie =
            xcb_query_extension(c, static_cast<std::uint16_t>(name.size()), name.data());
        std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
            xcb_query_extension_reply(c, cookie, nullptr), &std::free);
        return reply && reply->present ? reply->major_opcode : std::uint8_t{0};
    }();
    return opcode;
}

// The input extension's device events (version 2): their kinds, and the fields read here at
// their places in the event as a native filter gets it. The library reading the display puts a
// 32-bit sequence number after an event's first 32 bytes: every field from there on stands 4
// bytes later than on the wire.
enum : std::uint16_t {
    kXiKeyPress = 2,
    kXiKeyRelease = 3,
    kXiButtonPress = 4,
    kXiButtonRelease = 5
};
constexpr std::size_t kPastSequence = 4;
constexpr std::size_t kXiDevice = 10, kXiTime = 12, kXiDetail = 16, kXiRoot = 20, kXiEvent = 24,
                      kXiRootX = 32 + kPastSequence, kXiRootY = 36 + kPastSequence,
                      kXiEventX = 40 + kPastSequence, kXiEventY = 44 + kPastSequence,
                      kXiSource = 52 + kPastSequence, kXiModifiers = 72 + kPastSequence;

template <typename T> T At(const std::uint8_t* bytes, std::size_t offset) {
    T v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

// The display sends a device event once for the pointer or keyboard the user sees (a master
// device, of which the program's widgets hear) and again for each physical device behind it
// that the program also listens to (for its wheel, say): those copies carry their own device as
// their source.
bool FromMasterDevice(const std::uint8_t* e) {
    return At<std::uint16_t>(e, kXiDevice) != At<std::uint16_t>(e, kXiSource);
}

// The core event that says what the extension's device event says, as the display sends it to
// a program that did not ask for the extension.
xcb_button_press_event_t AsCoreEvent(const std::uint8_t* e) {
    const std::uint16_t kind = At<std::uint16_t>(e, 8);
    xcb_button_press_event_t core{};
    core.response_type = static_cast<std::uint8_t>(kind == kXiButtonPress     ? XCB_BUTTON_PRESS
                                                   : kind == kXiButtonRelease ? XCB_BUTTON_RELEASE
                                                   : kind == kXiKeyPress      ? XCB_KEY_PRESS
                                                                              : XCB_KEY_RELEASE);
    core.detail = static_cast<std::uint8_t>(At<std::uint32_t>(e, kXiDetail));
    core.time = At<std::uint32_t>(e, kXiTime);
    core.root = At<std::uint32_t>(e, kXiRoot);
    core.event = At<std::uint32_t>(e, kXiEvent);
    // Positions in fixed point, 16 bits of them whole; then the modifiers in effect.
    core.root_x = static_cast<std::int16_t>(At<std::int32_t>(e, kXiRootX) >> 16);
    core.root_y = static_cast<std::int16_t>(At<std::int32_t>(e, kXiRootY) >> 16);
    core.event_x = static_cast<std::int16_t>(At<std::int32_t>(e, kXiEventX) >> 16);
    core.event_y = static_cast<std::int16_t>(At<std::int32_t>(e, kXiEventY) >> 16);
    core.state = static_cast<std::uint16_t>(At<std::uint32_t>(e, kXiModifiers));
    // A button's release comes while it is down.
    if (kind == kXiButtonRelease && core.detail >= 1 && core.detail <= 5)
        core.state =
            static_cast<std::uint16_t>(core.state | (XCB_BUTTON_MASK_1 << (core.detail - 1)));
    core.same_screen = 1;
    return core;
}

// What a button or a key is, for pairing its release with its press; the display's and Qt's
// numbers apart.
std::uint32_t KeyOf(bool button, std::uint32_t detail) {
    return (button ? 0x10000000u : 0u) | detail;
}
constexpr std::uint32_t kNative = 0x20000000u;

// How long a box stands on the screen before its user can have read it and held back a press
// already on its way: one given sooner (a method chosen and a button pressed in one movement of
// the hand) was given for what the user was doing, as one given before the box showed.
constexpr std::chrono::milliseconds kUnseenFor{1000};

bool IsPress(QEvent::Type t) {
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick ||
           t == QEvent::KeyPress;
}

} // namespace

EarlyInput::EarlyInput(QMessageBox* box) : box_(box) {
    if (!box) return;
    // The keys typed for the window that was to come next are not for this question.
    DropKeysAhead();
    qApp->installEventFilter(this);
    if (XConnection()) {
        boxWindow_ = static_cast<std::uint32_t>(box->winId());
        qApp->installNativeEventFilter(this);
        native_ = true;
        // What the display sent before the question is handed to its windows now, while none
        // is blocked yet, so that it is held here rather than dropped or carried out under the
        // box.
        QCoreApplication::processEvents();
        return;
    }
    // Without a display only the input already posted is on its way; other work posted before
    // the question still runs once the box is up, as it would in the box's own loop.
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                           QEvent::MouseButtonRelease, QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::sendPostedEvents(nullptr, t);
}

EarlyInput::~EarlyInput() {
    if (!qApp) return;
    qApp->removeEventFilter(this);
    if (native_) qApp->removeNativeEventFilter(this);
}

bool EarlyInput::Holds(std::uint32_t key, bool press, bool early) {
    if (press) {
        if (!early) return false;
        pressed_.push_back(key);
        return true;
    }
    auto it = std::find(pressed_.begin(), pressed_.end(), key);
    if (it == pressed_.end()) return false;
    pressed_.erase(it);
    return true;
}

bool EarlyInput::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    const bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                       t == QEvent::MouseButtonDblClick;
    const bool key = t == QEvent::KeyPress || t == QEvent::KeyRelease;
    // Widgets get their input from their window; what is held is what a widget would get.
    auto* widget = qobject_cast<QWidget*>(watched);
    if ((!mouse && !key) || !widget || !box_ || widget->window() == box_.data()) return false;
    const std::uint32_t detail =
        mouse ? static_cast<std::uint32_t>(static_cast<QMouseEvent*>(event)->button())
              : static_cast<std::uint32_t>(static_cast<QKeyEvent*>(event)->key());
    // Once the box blocks the other windows, what it blocks is dropped (InputRouter).
    const bool early = QApplication::activeModalWidget() != box_.data();
    if (!Holds(KeyOf(mouse, detail), IsPress(t), early)) return false;
    // A key typed before the question came is dropped with its release.
    if (mouse) held_.push_back({widget, std::unique_ptr<QEvent>(event->clone()), {}, 0});
    return true;
}

bool EarlyInput::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || !message) return false;
    auto* bytes = static_cast<const std::uint8_t*>(message);
    const std::uint8_t kind = bytes[0] & 0x7f;
    if (kind == XCB_EXPOSE || kind == XCB_PROPERTY_NOTIFY) {
        Showing(bytes);
        return false;
    }
    xcb_button_press_event_t core{};
    if (kind == XCB_BUTTON_PRESS || kind == XCB_BUTTON_RELEASE || kind == XCB_KEY_PRESS ||
        kind == XCB_KEY_RELEASE) {
        std::memcpy(&core, message, sizeof core);
    } else if (kind == XCB_GE_GENERIC && InputExtension(XConnection()) != 0 &&
               bytes[1] == InputExtension(XConnection()) &&
               At<std::uint16_t>(bytes, 8) >= kXiKeyPress &&
               At<std::uint16_t>(bytes, 8) <= kXiButtonRelease) {
        core = AsCoreEvent(bytes);
    } else {
        return false;
    }
    const std::uint8_t k = core.response_type & 0x7f;
    const bool press = k == XCB_BUTTON_PRESS || k == XCB_KEY_PRESS;
    // A key typed before the question showed is dropped with its release, whichever window the
    // display sent it to: the box itself too, where it was mapped while keys typed at once were
    // still coming.
    if (k == XCB_KEY_PRESS || k == XCB_KEY_RELEASE)
        return Holds(kNative | KeyOf(false, core.detail), press, TypedUnseen(core.time));
    if (core.event == boxWindow_ ||
        !Holds(kNative | KeyOf(true, core.detail), press, Unseen(core.time)))
        return false;
    // A device's copy goes on, or is dropped, with the event it doubles.
    if (kind == XCB_GE_GENERIC && !FromMasterDevice(bytes)) return true;
    Held held;
    std::memcpy(held.native.data(), &core, sizeof core);
    held.window = core.event;
    held_.push_back(std::move(held));
    return true;
}

void EarlyInput::Showing(const std::uint8_t* event) {
    xcb_connection_t* c = XConnection();
    if ((event[0] & 0x7f) == XCB_EXPOSE) {
        if (shown_ || reinterpret_cast<const xcb_expose_event_t*>(event)->window != boxWindow_)
            return;
        shown_ = Shown{std::chrono::steady_clock::now(), 0, false};
        // The display's clock at this moment comes back as the time of a change to a property
        // of the box (nothing appended changes nothing): the input's times are on that clock.
        if (const xcb_atom_t stamp = StampAtom(c); stamp != XCB_ATOM_NONE) {
            shown_->stamping = true;
            xcb_change_property(c, XCB_PROP_MODE_APPEND, boxWindow_, stamp, XCB_ATOM_STRING, 8, 0,
                                nullptr);
            xcb_flush(c);
        }
        return;
    }
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (shown_ && !shown_->serverTime && change->window == boxWindow_ &&
        change->atom == StampAtom(c))
        shown_->serverTime = change->time;
}

bool EarlyInput::Unseen(std::uint32_t time) const {
    if (!shown_) return true;
    // Input the display stamped is judged by when it was given, whatever kept the program busy
    // since; input another program sent unstamped, by when it came.
    if (time != XCB_CURRENT_TIME && shown_->serverTime)
        return static_cast<std::int32_t>(time - shown_->serverTime) < kUnseenFor.count();
    return std::chrono::steady_clock::now() - shown_->at < kUnseenFor;
}

bool EarlyInput::TypedUnseen(std::uint32_t time) const {
    if (!shown_) return true;
    // The display sends input in the order it was given: what comes before the time the box
    // was drawn was typed sooner.
    if (!shown_->serverTime) return shown_->stamping;
    return time != XCB_CURRENT_TIME && static_cast<std::int32_t>(time - shown_->serverTime) < 0;
}

void EarlyInput::Answered() {
    if (box_) {
        const QMessageBox::StandardButton answer = box_->standardButton(box_->clickedButton());
        if (box_->buttons().size() > 1 && (answer == QMessageBox::Yes || answer == QMessageBox::Ok))
            Release();
    }
    held_.clear();
    pressed_.clear();
}

void EarlyInput::Release() {
    xcb_connection_t* c = native_ ? XConnection() : nullptr;
    const QWindowList windows = QGuiApplication::allWindows();
    for (Held& h : held_) {
        if (h.event) {
            if (h.widget && h.widget->isVisible())
                QCoreApplication::postEvent(h.widget, h.event.release());
            continue;
        }
        const std::uint32_t window = h.window;
        const bool open = std::any_of(windows.begin(), windows.end(), [window](QWindow* w) {
            return w->handle() && static_cast<std::uint32_t>(w->winId()) == window &&
                   w->isVisible();
        });
        // To the program itself, the maker of the window: no mask.
        if (c && open)
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(h.native.data()));
    }
    if (c) xcb_flush(c);
}

} // namespace platform::qt
