// The editors a grid shows over a cell while it is edited: a line edit, and a drop-down list
// for drop-list cells. They hand the keys that end an edit to the grid.
#pragma once

#include "platform/core/CComboBox.h"
#include "platform/core/CEdit.h"

namespace grid {

class GridCtrl;

// Enter ends the edit and moves down, Tab and Shift+Tab move along the row, the Up and Down
// arrows move up and down, Escape cancels, and leaving the editor ends the edit.
class GridEdit : public CEdit {
public:
    explicit GridEdit(GridCtrl& grid) : grid_(grid) {}

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnChar(int ch, int repeat, unsigned flags) override;
    void OnKillFocus(CWnd* newWnd) override;

private:
    GridCtrl& grid_;
};

// A choice ends the edit with it; Enter takes the selected item, Escape cancels.
class GridDropList : public CComboBox {
public:
    explicit GridDropList(GridCtrl& grid) : grid_(grid) {}

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnChar(int ch, int repeat, unsigned flags) override;
    void OnKillFocus(CWnd* newWnd) override;

private:
    GridCtrl& grid_;
};

// The keys that end an edit, shared by both editors: whether the key did.
bool EndEditByKey(GridCtrl& grid, int key);

} // namespace grid
