/*
 * Reads how the window manager and the X server see the windows, over Qt's own connection, and
 * sends activation requests and clicks over it. Most queries come down to WindowList or
 * PropertyBytes, which fetch one property in a round trip, so an answer is a snapshot that may be
 * outdated a moment later. WaitUntilAbove and StaysAbove therefore take a new snapshot at each
 * check. Functions that need the connection answer 0, empty, false or XOwner::None when it is
 * null; those that start from a widget ask Qt for its window id instead.
 */
#include "platform/qt/XStacking.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <xcb/xcb.h>

#include "platform/qt/Peers.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/XDisplay.h"

namespace platform::qt::testing {

namespace {

xcb_window_t Root(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    // The first screen's root; 0 when the iterator holds no screen, as data must not be read then.
    return it.rem ? it.data->root : 0;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    // The 1 asks only for an atom that already exists. A name no client has interned gives
    // XCB_ATOM_NONE, for which WindowList and PropertyBytes return empty without asking the
    // server.
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        c, 1, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A property of window ids (32-bit items) of the window; empty when there is none.
std::vector<std::uint32_t> WindowList(xcb_window_t window, xcb_atom_t property) {
    xcb_connection_t* c = XConnection();
    if (!c || property == XCB_ATOM_NONE) return {};
    // The length counts 32-bit units, so at most 4096 ids are read. A property of a type other
    // than WINDOW comes back without a value.
    xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 4096);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    // A property the window does not have is reported with format 0, so it ends here too.
    if (!reply || reply->format != 32) return {};
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 12 bytes are 3 ids. The ids are copied, since the reply is
    // freed on return.
    return {items, items + xcb_get_property_value_length(reply.get()) / 4};
}

std::uint32_t IdOf(QWidget* w) {
    // Going to the top-level window first keeps a child widget from being given a native window of
    // its own; winId may still create the top-level one.
    return w ? static_cast<std::uint32_t>(w->window()->winId()) : 0;
}

} // namespace

bool UnderWindowManager() {
    xcb_connection_t* c = XConnection();
    // Only the presence of the property on the root window is tested, not whether the window it
    // names still exists.
    return c && !WindowList(Root(c), Atom(c, "_NET_SUPPORTING_WM_CHECK")).empty();
}

std::vector<std::uint32_t> StackingOrder() {
    xcb_connection_t* c = XConnection();
    return c ? WindowList(Root(c), Atom(c, "_NET_CLIENT_LIST_STACKING"))
             : std::vector<std::uint32_t>{};
}

std::uint32_t NativeWindowOf(const CWnd& wnd) {
    QtPeer* peer = PeerOf(wnd);
    return IdOf(peer ? peer->Widget() : nullptr);
}

std::uint32_t ModalNativeWindow() {
    return IdOf(QApplication::activeModalWidget());
}

std::uint32_t ActiveNativeWindow() {
    return IdOf(QApplication::activeWindow());
}

std::uint32_t TransientFor(std::uint32_t window) {
    const std::vector<std::uint32_t> owner = WindowList(window, XCB_ATOM_WM_TRANSIENT_FOR);
    return owner.empty() ? 0 : owner.front();
}

namespace {

bool Above(std::uint32_t upper, std::uint32_t lower) {
    // Both positions must come from the same snapshot to be comparable. In the order {5, 9, 7}, 7
    // is above 5 (index 2 against 0) but 9 is not above 7. A window that is not listed, or one
    // compared with itself, gives false.
    const std::vector<std::uint32_t> order = StackingOrder();
    const auto u = std::find(order.begin(), order.end(), upper);
    const auto l = std::find(order.begin(), order.end(), lower);
    return u != order.end() && l != order.end() && u > l;
}

} // namespace

bool WaitUntilAbove(std::uint32_t upper, std::uint32_t lower, int timeoutMs) {
    // An id of 0 fails at once instead of using up the timeout.
    return upper && lower && WaitUntil([=] { return Above(upper, lower); }, timeoutMs);
}

void AskToActivate(std::uint32_t window) {
    xcb_connection_t* c = XConnection();
    if (!c || !window) return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(c, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2; // the user's own request, through the window manager
    event.data.data32[1] = XCB_CURRENT_TIME;
    // The message is about the window but goes to the root window, with the substructure masks a
    // window manager listens for there. Sent to the window itself it would not reach the manager.
    xcb_send_event(c, 0, Root(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    // xcb buffers requests, and no reply is awaited here that would push this one out.
    xcb_flush(c);
}

bool StaysAbove(std::uint32_t upper, std::uint32_t lower, int forMs) {
    // Waits for the opposite: if the order breaks within forMs the inner wait succeeds and the
    // answer is false. A true answer therefore takes the whole of forMs, while a wrong order at
    // the start fails without waiting.
    return Above(upper, lower) && !WaitUntil([=] { return !Above(upper, lower); }, forMs);
}

namespace {

// A reply of the program's connection, its error (for a window gone meanwhile) dropped here
// rather than reported to Qt as a fault of the program.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> Owned<Reply> Own(Reply* reply, xcb_generic_error_t* error) {
    std::free(error);
    return Owned<Reply>(reply, &std::free);
}

// The bytes of a property of the window, of any type; empty for none or a gone window.
std::string PropertyBytes(std::uint32_t window, xcb_atom_t property) {
    xcb_connection_t* c = XConnection();
    if (!c || !window || property == XCB_ATOM_NONE) return {};
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_generic_error_t* error = nullptr;
    auto reply = Own(xcb_get_property_reply(c, cookie, &error), error);
    if (!reply) return {};
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    return std::string(bytes, bytes + length);
}

// The part of a window's id that names the client that made it.
std::uint32_t ClientPart(xcb_connection_t* c, std::uint32_t window) {
    // The server gives a client a base and lets it vary only the bits in the mask. With the mask
    // 0x1fffff, the window 0x2400007 gives 0x2400000, and so does any other window of that client.
    return window & ~xcb_get_setup(c)->resource_id_mask;
}

} // namespace

std::uint32_t WindowManagerWindow() {
    xcb_connection_t* c = XConnection();
    if (!c) return 0;
    const std::vector<std::uint32_t> check =
        WindowList(Root(c), Atom(c, "_NET_SUPPORTING_WM_CHECK"));
    return check.empty() ? 0 : check.front();
}

XOwner OwnerOf(std::uint32_t window) {
    xcb_connection_t* c = XConnection();
    if (!c || window == XCB_NONE) return XOwner::None;
    // The program's connection is compared first, so its own windows are recognised whether or not
    // a window manager runs.
    if (ClientPart(c, window) == xcb_get_setup(c)->resource_id_base) return XOwner::Program;
    const std::uint32_t manager = WindowManagerWindow();
    // Without the test for 0, a missing manager would have client part 0 and match any id whose
    // own client part is 0.
    if (manager && ClientPart(c, window) == ClientPart(c, manager)) return XOwner::WindowManager;
    return XOwner::Another;
}

std::uint32_t ManagerActiveWindow() {
    xcb_connection_t* c = XConnection();
    if (!c) return 0;
    // The property may also be present and hold 0, which gives the same answer as no property.
    const std::vector<std::uint32_t> active = WindowList(Root(c), Atom(c, "_NET_ACTIVE_WINDOW"));
    return active.empty() ? 0 : active.front();
}

std::uint32_t InputFocusWindow() {
    xcb_connection_t* c = XConnection();
    if (!c) return 0;
    xcb_generic_error_t* error = nullptr;
    auto reply = Own(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), &error), error);
    return reply ? reply->focus : 0;
}

std::uint32_t RootWindow() {
    xcb_connection_t* c = XConnection();
    return c ? Root(c) : 0;
}

bool Viewable(std::uint32_t window) {
    xcb_connection_t* c = XConnection();
    if (!c || !window) return false;
    xcb_generic_error_t* error = nullptr;
    // A window that is gone yields no reply, which the return below turns into false.
    auto reply = Own(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &error), error);
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool Managed(std::uint32_t window) {
    xcb_connection_t* c = XConnection();
    if (!c || !window) return false;
    const std::vector<std::uint32_t> managed = WindowList(Root(c), Atom(c, "_NET_CLIENT_LIST"));
    return std::find(managed.begin(), managed.end(), window) != managed.end();
}

std::string XWindowTitle(std::uint32_t window) {
    xcb_connection_t* c = XConnection();
    if (!c) return {};
    std::string title = PropertyBytes(window, Atom(c, "_NET_WM_NAME"));
    // A _NET_WM_NAME that is present but empty falls back as well. The bytes are returned as
    // stored, with no conversion between the encodings of the two properties.
    return title.empty() ? PropertyBytes(window, XCB_ATOM_WM_NAME) : title;
}

FrameExtents FrameOf(std::uint32_t window) {
    xcb_connection_t* c = XConnection();
    if (!c || !window) return {};
    const std::string bytes = PropertyBytes(window, Atom(c, "_NET_FRAME_EXTENTS"));
    // Four 32-bit widths make 16 bytes; less means the property is absent or incomplete, and the
    // frame counts as 0 on all sides.
    if (bytes.size() < 4 * sizeof(std::uint32_t)) return {};
    std::uint32_t sides[4];
    // The widths come in the order left, right, top, bottom, the same as the fields of
    // FrameExtents: 1, 1, 28, 1 is a top of 28. Copying them avoids reading integers from bytes
    // that may not be aligned for them.
    std::memcpy(sides, bytes.data(), sizeof sides);
    return {static_cast<int>(sides[0]), static_cast<int>(sides[1]), static_cast<int>(sides[2]),
            static_cast<int>(sides[3])};
}

bool ServerOrigin(std::uint32_t window, int& x, int& y) {
    xcb_connection_t* c = XConnection();
    if (!c || !window) return false;
    // Translates the window's own point (0, 0) into root coordinates, so the result is the corner
    // of the window inside its frame, not of the frame. On failure x and y are left as they were.
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, Root(c), 0, 0),
                                        nullptr),
        &std::free);
    if (!reply) return false;
    x = reply->dst_x;
    y = reply->dst_y;
    return true;
}

bool SendClickThroughDisplay(QWidget* widget, const QPoint& at) {
    xcb_connection_t* c = XConnection();
    if (!c || !widget) return false;
    QWidget* top = widget->window();
    // The event goes to the top-level X window, so its position must be relative to that window,
    // not to the widget. For a widget at (10, 20) in its window, the point (3, 4) is sent as (13,
    // 24).
    const QPoint local = widget->mapTo(top, at), global = widget->mapToGlobal(at);
    xcb_button_press_event_t event{};
    event.detail = 1;
    event.time = XCB_CURRENT_TIME;
    event.root = Root(c);
    event.event = IdOf(top);
    event.root_x = static_cast<std::int16_t>(global.x());
    event.root_y = static_cast<std::int16_t>(global.y());
    event.event_x = static_cast<std::int16_t>(local.x());
    event.event_y = static_cast<std::int16_t>(local.y());
    event.same_screen = 1;
    for (std::uint8_t kind : {std::uint8_t{XCB_BUTTON_PRESS}, std::uint8_t{XCB_BUTTON_RELEASE}}) {
        event.response_type = kind;
        // The button is down as it is let go.
        event.state = kind == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
        // With an empty event mask the server delivers the event to the client that created the
        // window, here the program itself, whatever events the window has selected.
        xcb_send_event(c, 0, event.event, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);
    return true;
}

} // namespace platform::qt::testing
