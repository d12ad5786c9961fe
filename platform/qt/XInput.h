// Tests of input as a person's hand gives it on a real X display: the pointer moved, its
// buttons pressed and let go and the wheel turned through the server itself (the XTEST
// extension), so that the input goes where the server sends a person's (to the client that
// grabs the pointer, else to the window under it), and whether some client grabs the pointer.
#pragma once

#include "platform/core/WinTypes.h"

namespace platform::qt::testing {

// Whether the display takes such input: a real X display with the extension (offscreen never).
bool CanFakeInput();
// The pointer to a point of the screen.
void FakeMove(CPoint screen);
// A button pressed or let go where the pointer is: 1 the left one, 2 the middle one, 3 the
// right one; 4 and 5 are the wheel's notches away from the user and towards the user, each a
// press followed by a release.
void FakeButton(int button, bool press);
// A key pressed or let go, named by the X keysym it types unshifted ('a', 0xff0d Return,
// 0xffe9 Alt_L ...); nothing for a keysym no key of the keyboard types.
void FakeKey(unsigned keysym, bool press);
// Whether a client grabs the pointer: another client that asks for it is told it is grabbed.
// Meaningful only while no button is held (the server grabs the pointer for the client a
// press went to until the release).
bool PointerGrabbed();

} // namespace platform::qt::testing
