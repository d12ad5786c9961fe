// The editors a grid shows over a cell while it is edited: a line edit, and a drop-down list
// for drop-list cells. They hand the keys that end an edit to the grid.
#pragma once

#include "platform/core/CComboBox.h"
#include "platform/core/CEdit.h"

namespace grid {

class GridCtrl;

// What both editors share: Enter ends the edit and moves down, Tab and Shift+Tab move along the
// row, Escape cancels, and leaving the editor ends the edit.
template <typename Control> class GridEditor : public Control {
public:
    explicit GridEditor(GridCtrl& grid) : grid_(grid) {}

protected:
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnChar(int ch, int repeat, unsigned flags) override;
    void OnKillFocus(CWnd* newWnd) override;
    GridCtrl& grid_;
};

// The line edit; the Up and Down arrows end the edit too and move up and down.
class GridEdit : public GridEditor<CEdit> {
public:
    using GridEditor::GridEditor;
};

// The drop-down list: a choice ends the edit with it.
class GridDropList : public GridEditor<CComboBox> {
public:
    using GridEditor::GridEditor;
};

} // namespace grid
