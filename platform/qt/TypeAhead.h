// Keys typed ahead of the window that comes next. The key that ends a modal dialog (Return on
// OK) ends the dialog's loop only once the loop has handled the rest of the input the display
// had sent by then, and the dialog stays on the screen until it has: the keys the user typed
// behind that one would act on the dialog that has ended (an option moved and OK pressed once
// more, after the dialog was answered), or, once it has gone, reach a window that the next
// dialog blocks and be dropped. They were typed for what the dialog leads to, and go there: held
// from the moment the dialog ends until one of the program's windows that takes input has the
// keyboard, they are handed to it in the order they were typed, and so are the keys the display
// sends while they are on their way there. A question that comes first gets none of them (a
// question is never answered ahead of its showing): they are dropped, and keys that find no
// window within a few seconds are dropped as well. On X only: offscreen, no display sends input
// that could run ahead of the program.
#pragma once

#include <QtGui/qwindowdefs.h>

namespace platform::qt {

// The modal dialog in the window has ended: the keys the display sends from now on wait for the
// window that takes the keyboard next.
void HoldKeysAfter(WId dialog);

// A question comes before the window that the keys held were typed for: they are dropped, those
// on their way to a window that has gone among them.
void DropKeysAhead();

} // namespace platform::qt
