#include "platform/qt/KeyMap.h"

#include "platform/core/WinConst.h"

namespace platform::qt {

int VirtualKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (modifiers & Qt::KeypadModifier) return 0x60 + (key - Qt::Key_0); // VK_NUMPAD0...
        return '0' + (key - Qt::Key_0);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Plus:
        return (modifiers & Qt::KeypadModifier) ? VK_ADD : 0xBB; // VK_OEM_PLUS
    case Qt::Key_Minus:
        return (modifiers & Qt::KeypadModifier) ? VK_SUBTRACT : 0xBD; // VK_OEM_MINUS
    case Qt::Key_Asterisk:
        return (modifiers & Qt::KeypadModifier) ? 0x6A : 0; // VK_MULTIPLY
    case Qt::Key_Slash:
        return (modifiers & Qt::KeypadModifier) ? 0x6F : 0xBF; // VK_DIVIDE, VK_OEM_2
    case Qt::Key_Period:
        return (modifiers & Qt::KeypadModifier) ? 0x6E : VK_OEM_PERIOD; // VK_DECIMAL
    case Qt::Key_Comma:
        return VK_OEM_COMMA;
    default:
        return 0;
    }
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
        return u'\r';
    case Qt::Key_Escape:
        return 0x1B;
    default:
        return 0;
    }
}

} // namespace platform::qt
