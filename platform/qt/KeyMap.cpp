/*
 * Key codes are translated between Qt and Windows, and a few keys are given the control character
 * they type. Letters, digits and function keys are converted by their offset in a run of codes;
 * the other keys go through one table that both directions share. VirtualKey ends with a switch
 * for keys whose code depends on the keypad modifier. QtKey has no counterpart to it, so a code
 * such as VK_ADD comes back as Qt::Key_unknown.
 */
#include "platform/qt/KeyMap.h"

#include "platform/core/WinConst.h"

namespace platform::qt {

namespace {

// Keys that stand for one virtual key whatever the modifiers; the first Qt key of a virtual key
// is the one a press of it gives.
struct KeyPair {
    int qt;
    int vk;
};
// Order matters to QtKey, which takes the first match: with Key_Backtab ahead of Key_Tab, VK_TAB
// would come back as the shifted key.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Comma, VK_OEM_COMMA},
};

} // namespace

int VirtualKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // A 5 on the keypad gives 0x65, the 5 above the letters gives 0x35.
        if (modifiers & Qt::KeypadModifier) return 0x60 + (key - Qt::Key_0); // VK_NUMPAD0...
        return '0' + (key - Qt::Key_0);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    for (const KeyPair& k : kKeys)
        if (k.qt == key) return k.vk;
    switch (key) {
    case Qt::Key_Plus:
        return (modifiers & Qt::KeypadModifier) ? VK_ADD : 0xBB; // VK_OEM_PLUS
    case Qt::Key_Minus:
        return (modifiers & Qt::KeypadModifier) ? VK_SUBTRACT : 0xBD; // VK_OEM_MINUS
    case Qt::Key_Asterisk:
        // Away from the keypad an asterisk gets 0, the answer for no code.
        return (modifiers & Qt::KeypadModifier) ? 0x6A : 0; // VK_MULTIPLY
    case Qt::Key_Slash:
        return (modifiers & Qt::KeypadModifier) ? 0x6F : 0xBF; // VK_DIVIDE, VK_OEM_2
    case Qt::Key_Period:
        return (modifiers & Qt::KeypadModifier) ? 0x6E : VK_OEM_PERIOD; // VK_DECIMAL
    default:
        return 0;
    }
}

int QtKey(int virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z') return Qt::Key_A + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9') return Qt::Key_0 + (virtualKey - '0');
    // The end is exclusive: VK_F1 + 23 is F24, the last key VirtualKey accepts too.
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24) return Qt::Key_F1 + (virtualKey - VK_F1);
    for (const KeyPair& k : kKeys)
        if (k.vk == virtualKey) return k.qt;
    return Qt::Key_unknown;
}

char16_t ControlCharacter(int key) {
    switch (key) {
    case Qt::Key_Backspace:
        return u'\b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return u'\t';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Both Enter keys type a carriage return, as in WM_CHAR, not a line feed.
        return u'\r';
    case Qt::Key_Escape:
        return 0x1B;
    default:
        return 0;
    }
}

} // namespace platform::qt
