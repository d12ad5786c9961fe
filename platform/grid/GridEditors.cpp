/*
 * Ends a cell edit from the keyboard or when the editor loses the focus. Each key is offered to
 * EndEditByKey first, and the control sees just the ones it did not take.
 */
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
    case VK_UP:
    case VK_DOWN:
        // In a drop list the arrows stay with the control, to move through its choices.
        if (!dynamic_cast<GridEdit*>(grid.Editor())) return false;
        grid.FinishAndMove(0, key == VK_UP ? -1 : 1, false);
        return true;
    default:
        return false;
    }
}

template <typename Control>
void GridEditor<Control>::OnKeyDown(int key, int repeat, unsigned flags) {
    if (!EndEditByKey(grid_, key)) Control::OnKeyDown(key, repeat, flags);
}

template <typename Control> void GridEditor<Control>::OnChar(int ch, int repeat, unsigned flags) {
    // The characters of the keys that ended the edit, should they still arrive.
    if (ch == u'\r' || ch == u'\t' || ch == 0x1B) return;
    Control::OnChar(ch, repeat, flags);
}

template <typename Control> void GridEditor<Control>::OnKillFocus(CWnd* newWnd) {
    Control::OnKillFocus(newWnd);
    // An editor that is no longer the grid's current one must not end the edit when it loses the
    // focus.
    if (grid_.Editor() == this) grid_.EndEdit(false);
}

// The header only declares the members defined here, so both instantiations must be made in this
// file.
template class GridEditor<CEdit>;
template class GridEditor<CComboBox>;

} // namespace grid
