#include "platform/grid/GridEditors.h"

#include "platform/grid/GridCtrl.h"

namespace grid {

bool EndEditByKey(GridCtrl& grid, int key) {
    bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    switch (key) {
    case VK_ESCAPE:
        grid.EndEdit(true);
        return true;
    case VK_RETURN:
        grid.FinishAndMove(0, 1, false);
        return true;
    case VK_TAB:
        grid.FinishAndMove(shift ? -1 : 1, 0, true);
        return true;
    default:
        return false;
    }
}

void GridEdit::OnKeyDown(int key, int repeat, unsigned flags) {
    if (EndEditByKey(grid_, key)) return;
    if (key == VK_UP || key == VK_DOWN) {
        grid_.FinishAndMove(0, key == VK_UP ? -1 : 1, false);
        return;
    }
    CEdit::OnKeyDown(key, repeat, flags);
}

void GridEdit::OnChar(int ch, int repeat, unsigned flags) {
    // The characters of the keys that ended the edit, should they still arrive.
    if (ch == u'\r' || ch == u'\t' || ch == 0x1B) return;
    CEdit::OnChar(ch, repeat, flags);
}

void GridEdit::OnKillFocus(CWnd* newWnd) {
    CEdit::OnKillFocus(newWnd);
    if (grid_.Editor() == this) grid_.EndEdit(false);
}

void GridDropList::OnKeyDown(int key, int repeat, unsigned flags) {
    if (EndEditByKey(grid_, key)) return;
    CComboBox::OnKeyDown(key, repeat, flags);
}

void GridDropList::OnChar(int ch, int repeat, unsigned flags) {
    if (ch == u'\r' || ch == u'\t' || ch == 0x1B) return;
    CComboBox::OnChar(ch, repeat, flags);
}

void GridDropList::OnKillFocus(CWnd* newWnd) {
    CComboBox::OnKillFocus(newWnd);
    if (grid_.Editor() == this) grid_.EndEdit(false);
}

} // namespace grid
