/*
 * Feeds pointer, button and key events to the X server through XTEST over one private connection,
 * opened on first use and shared by the functions here. A fake call checks that the connection is
 * usable, sends its request and waits for a round trip, so the server has handled the event by the
 * time the call returns; the program still has to read it from its own connection. Where the
 * connection is not usable, the fake calls do nothing and the two queries answer false.
 */
#include "platform/qt/XInput.h"

#include <cstdlib>
#include <memory>

#include <QtGui/QGuiApplication>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace platform::qt::testing {

namespace {

// A connection of its own, as another client's: the program's grab refuses it the pointer.
class Hand {
public:
    Hand() {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
        connection_ = xcb_connect(nullptr, nullptr);
        // xcb_connect returns an object even when it fails, so failure shows only here, and the
        // destructor still has to release that object.
        if (xcb_connection_has_error(connection_)) return;
        // This reply belongs to the connection's cache and must not be freed.
        const xcb_query_extension_reply_t* xtest =
            xcb_get_extension_data(connection_, &xcb_test_id);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        // With no screen left rem is 0, and data must not be read.
        if (!xtest || !xtest->present || !screens.rem) return;
        root_ = screens.data->root;
        usable_ = true;
    }
    ~Hand() {
        if (connection_) xcb_disconnect(connection_);
    }
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;

    bool Usable() const { return usable_; }
    xcb_connection_t* Connection() const { return connection_; }
    xcb_window_t Root() const { return root_; }
    // Waits until the server has carried out everything asked of it so far.
    void Sync() const {
        // The server answers one connection's requests in order, so this reply proves the earlier
        // ones were handled. Waiting for it also flushes them.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    bool usable_ = false;
};

Hand& TheHand() {
    // The platform is judged once, at the first call, and the result kept, so the QGuiApplication
    // must exist by then.
    static Hand hand;
    return hand;
}

} // namespace

bool CanFakeInput() {
    return TheHand().Usable();
}

void FakeMove(CPoint screen) {
    Hand& hand = TheHand();
    if (!hand.Usable()) return;
    // The detail 0 makes the coordinates absolute ones on the root window; 1 would make them an
    // offset.
    xcb_test_fake_input(hand.Connection(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, hand.Root(),
                        static_cast<std::int16_t>(screen.x), static_cast<std::int16_t>(screen.y),
                        0);
    hand.Sync();
}

void FakeButton(int button, bool press) {
    Hand& hand = TheHand();
    if (!hand.Usable()) return;
    xcb_test_fake_input(hand.Connection(), press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                        static_cast<std::uint8_t>(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    hand.Sync();
}

namespace {

// The key that types the keysym in the first column of the server's keyboard map; 0 for none.
std::uint8_t KeyOf(xcb_connection_t* c, unsigned keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const auto first = setup->min_keycode;
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - first + 1);
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, first, count), nullptr),
        &std::free);
    if (!map || map->keysyms_per_keycode == 0) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    // Only column 0 of a key's row is compared. With 7 keysyms per keycode and 8 as the first
    // keycode, key 30 is read at index 210 and returned as keycode 38.
    for (int key = 0; key < count; ++key)
        if (syms[key * map->keysyms_per_keycode] == keysym)
            return static_cast<std::uint8_t>(first + key);
    return 0;
}

} // namespace

void FakeKey(unsigned keysym, bool press) {
    Hand& hand = TheHand();
    if (!hand.Usable()) return;
    const std::uint8_t key = KeyOf(hand.Connection(), keysym);
    if (!key) return;
    xcb_test_fake_input(hand.Connection(), press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key,
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    hand.Sync();
}

bool PointerGrabbed() {
    Hand& hand = TheHand();
    if (!hand.Usable()) return false;
    xcb_connection_t* c = hand.Connection();
    // Whether the pointer is grabbed can only be learnt by trying to grab it. A success means
    // nobody held it, so the grab is undone at once and synced, or this connection would keep the
    // pointer from the program.
    std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> reply(
        xcb_grab_pointer_reply(c,
                               xcb_grab_pointer(c, 0, hand.Root(), 0, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                                XCB_CURRENT_TIME),
                               nullptr),
        &std::free);
    if (!reply) return false;
    if (reply->status == XCB_GRAB_STATUS_SUCCESS) {
        xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        hand.Sync();
        return false;
    }
    return reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
}

} // namespace platform::qt::testing
