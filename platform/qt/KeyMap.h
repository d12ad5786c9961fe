// Qt keys as Windows virtual keys.
#pragma once

#include <Qt>

namespace platform::qt {

// The virtual key of a Qt key, or 0 for keys the program has no code for (their characters
// still arrive). Keypad keys take the keypad codes where Windows has them.
int VirtualKey(int key, Qt::KeyboardModifiers modifiers);

// The Qt key a press of the virtual key gives (Qt::Key_unknown for one without a plain key).
int QtKey(int virtualKey);

// The character a key press stands for when Qt gives none (Backspace, Tab, Enter, Escape).
char16_t ControlCharacter(int key);

} // namespace platform::qt
