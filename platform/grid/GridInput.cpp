// What the user does to a grid: keys move the current cell and start edits, the mouse
// selects, clicks, opens drop lists and drags heading edges, the wheel and the scroll bars
// scroll, and the context menu cuts, copies and pastes cells.
#include "platform/core/CMenu.h"
#include "platform/core/Clipboard.h"
#include "platform/grid/GridCtrl.h"
#include "platform/grid/GridLook.h"

namespace grid {

namespace {

constexpr int kKeyF2 = VK_F1 + 1;
constexpr int kWheelRows = 3;

// The high bit is set while the key is down; the low bit, masked out here, holds the toggle state.
bool Shift() {
    return GetKeyState(VK_SHIFT) & 0x8000;
}

bool Control() {
    return GetKeyState(VK_CONTROL) & 0x8000;
}

} // namespace

// Keys.

int GridCtrl::StepColumn(int col, int step, bool wrap) const {
    // The start may lie just outside the grid (-1 or the column count), so that the first or last
    // column is tested too. With wrap, column 3 of 4 steps on to 0. When no shown column is found,
    // col comes back unchanged.
    int n = GetNumberCols();
    if (n == 0) return col;
    int c = col;
    // At most n steps, so wrapping ends even when every column is hidden.
    for (int tries = 0; tries < n; ++tries) {
        c += step;
        if (c < 0 || c >= n) {
            if (!wrap) return col;
            c = c < 0 ? n - 1 : 0;
        }
        if (GetColWidth(c) > 0) return c;
    }
    return col;
}

int GridCtrl::StepRow(int row, int step) const {
    int n = GetNumberRows();
    // A page move past the end aims at the first or last row: row 5 with step -20 gives 0.
    int target = std::clamp(row + step, 0, std::max(0, n - 1));
    int dir = step < 0 ? -1 : 1;
    // A hidden row is passed over in the direction of the move, else the nearest shown one
    // before it.
    for (int r = target; r >= 0 && r < n; r += dir)
        if (GetRowHeight(r) > 0) return r;
    for (int r = target; r >= 0 && r < n; r -= dir)
        if (GetRowHeight(r) > 0) return r;
    return row;
}

// When MoveCurrent refuses, the selection is left alone. Extending selects the block between the
// anchor and the current cell; any other move clears the selection.
bool GridCtrl::MoveTo(int col, int row, bool extend) {
    if (!MoveCurrent(col, row)) return false;
    if (extend && multiSelect_)
        SelectRange(anchorCol_, anchorRow_, curCol_, curRow_);
    else
        ClearSelection();
    return true;
}

bool GridCtrl::MoveBy(int dCol, int dRow, bool extend) {
    // A heading's -1 becomes 0 here, so Right from the side heading lands on column 0, not 1.
    int col = std::max(curCol_, 0), row = std::max(curRow_, 0);
    // From a heading the first step goes into the cells.
    if (curCol_ < 0 && dCol > 0) dCol = 0;
    if (curRow_ < 0 && dRow > 0) dRow = 0;
    if (dCol) col = StepColumn(col, dCol, false);
    if (dRow) row = StepRow(row, dRow);
    return MoveTo(col, row, extend);
}

void GridCtrl::KeyTab(bool back) {
    int row = std::max(curRow_, 0);
    // From the side heading, Tab starts at -1 and its first step reaches column 0, while Shift+Tab
    // starts at 0 and wraps to the last column.
    int col = curCol_ < 0 ? (back ? 0 : -1) : curCol_;
    MoveTo(StepColumn(col, back ? -1 : 1, true), row, false);
}

void GridCtrl::OnKeyDown(int key, int repeat, unsigned flags) {
    bool shift = Shift();
    int page = layout_.RowsInView();
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        MoveBy(key == VK_LEFT ? -1 : 1, 0, shift);
        return;
    case VK_UP:
    case VK_DOWN:
        MoveBy(0, key == VK_UP ? -1 : 1, shift);
        return;
    case VK_PRIOR:
    case VK_NEXT:
        MoveBy(0, key == VK_PRIOR ? -page : page, shift);
        return;
    case VK_HOME:
        // Starting one place outside the grid lets the step find the first shown column and, with
        // Ctrl, the first shown row; End does the same from the far side.
        MoveTo(StepColumn(-1, 1, false), Control() ? StepRow(-1, 1) : std::max(curRow_, 0), shift);
        return;
    case VK_END:
        MoveTo(StepColumn(GetNumberCols(), -1, false),
               Control() ? StepRow(GetNumberRows(), -1) : std::max(curRow_, 0), shift);
        return;
    case VK_RETURN:
        MoveBy(0, 1, false);
        return;
    case VK_TAB:
        KeyTab(shift);
        return;
    case kKeyF2:
        StartEdit(curCol_, curRow_, 0);
        return;
    case VK_ESCAPE:
        if (editing_) EndEdit(true);
        return;
    default:
        CWnd::OnKeyDown(key, repeat, flags);
    }
}

void GridCtrl::OnChar(int ch, int repeat, unsigned flags) {
    // Control characters (Enter, Tab, Escape, Backspace, Ctrl+letters) start nothing.
    if (ch < 0x20 || ch == 0x7F) return;
    StartEditWithKey(ch);
}

// The mouse.

CRect GridCtrl::RectOf(int col, int row) const {
    CRect r;
    layout_.CellRect(col, row, &r);
    return r;
}

GridEdge GridCtrl::EdgeAt(CPoint client) const {
    return sizingMode_ == 0 ? GridEdge{} : layout_.EdgeAt(client);
}

// Taking the focus can already end an open edit through the editor's OnKillFocus, so editing_ is
// tested after it. Edges are tested before cells because an edge also lies within a cell; a press
// on one starts a resize and sends no click.
void GridCtrl::OnLButtonDown(unsigned flags, CPoint p) {
    SetFocus();
    if (editing_) EndEdit(false);
    GridEdge edge = EdgeAt(p);
    if (edge.kind != GridEdge::Kind::None) {
        bool columns = edge.kind == GridEdge::Kind::Column || edge.kind == GridEdge::Kind::SideHeading;
        int size = columns ? GetColWidth(edge.index) : GetRowHeight(edge.index);
        resize_ = Resize{edge, columns ? p.x : p.y, size};
        return;
    }
    int col = 0, row = 0;
    if (!CellFromPoint(p, &col, &row)) return;
    ClickDown(col, row, flags, p);
}

// The order matters: the click handler runs first and may destroy the grid, then the current cell
// moves, which can be refused, and only then may a drag selection or a drop-list edit begin.
void GridCtrl::ClickDown(int col, int row, unsigned flags, CPoint p) {
    HWND self = GetSafeHwnd();
    CRect rect = RectOf(col, row);
    if (col < 0 && row < 0) return; // single clicks on the corner do nothing
    GridLeftClick(col, row, true, rect, p, false);
    // The handle was read before the call; if it no longer leads to this object, no member may be
    // touched.
    if (FromHandle(self) != this) return;
    if (col < 0 || row < 0) {
        // A heading cell becomes the selection and the current cell.
        if (MoveCurrent(col, row)) ClearSelection();
        return;
    }
    bool extend = (flags & MK_SHIFT) && multiSelect_;
    // Ctrl is tested before Shift, so with both held the cell is added as a range of its own and
    // becomes the anchor for a drag.
    if ((flags & MK_CONTROL) && multiSelect_) {
        if (!MoveCurrent(col, row)) return;
        anchorCol_ = col, anchorRow_ = row;
        AddToSelection(col, row, col, row);
    } else if (!MoveTo(col, row, extend)) {
        return;
    }
    selecting_ = multiSelect_;
    GridCell cell = EffectiveCell(col, row);
    // Only a press on the button strip at the right opens the list at once; elsewhere the cell
    // just becomes current.
    if (cell.Type() == kCellDropList && p.x >= rect.right - look::kDropButtonWidth)
        StartEdit(col, row, 0);
}

void GridCtrl::OnMouseMove(unsigned flags, CPoint p) {
    // A resize whose release never came (the button is up) ends at the size it reached.
    if (resize_ && !(flags & MK_LBUTTON)) EndResize();
    if (resize_) {
        DragResize(p);
        return;
    }
    int col = 0, row = 0;
    if (!selecting_ || !(flags & MK_LBUTTON) || !CellFromPoint(p, &col, &row)) return;
    if (col < 0 || row < 0 || (col == curCol_ && row == curRow_) || selection_.empty()) return;
    // The last range is the one being dragged, and it is rebuilt from the anchor at each new cell.
    // The anchor and the other ranges are saved across MoveCurrent and put back. Anchor (2, 5)
    // with the mouse at (0, 8) gives columns 0 to 2 and rows 5 to 8.
    int anchorCol = anchorCol_, anchorRow = anchorRow_;
    std::vector<GridRange> others(selection_.begin(), selection_.end() - 1);
    if (!MoveCurrent(col, row)) return;
    selection_ = others;
    anchorCol_ = anchorCol, anchorRow_ = anchorRow;
    selection_.push_back({std::min(anchorCol, col), std::min(anchorRow, row),
                          std::max(anchorCol, col), std::max(anchorRow, row)});
    Invalidate(false);
}

void GridCtrl::DragResize(CPoint p) {
    const GridEdge& e = resize_->edge;
    bool columns = e.kind == GridEdge::Kind::Column || e.kind == GridEdge::Kind::SideHeading;
    // Worked out from the press, not from the last move: a width of 75 pressed at x 200 becomes 55
    // at 180, and 0, which hides the column, from 125 leftwards.
    int size = std::max(0, resize_->startSize + (columns ? p.x : p.y) - resize_->startPos);
    if (columns)
        SetColWidth(e.index, size);
    else
        SetRowHeight(e.index, size);
}

void GridCtrl::EndResize() {
    // Copied and cleared before the handlers run, so a mouse message that arrives inside one finds
    // no resize under way.
    Resize done = *resize_;
    resize_.reset();
    const GridEdge& e = done.edge;
    switch (e.kind) {
    case GridEdge::Kind::Column:
        GridColumnSized(e.index, GetColWidth(e.index));
        break;
    case GridEdge::Kind::Row:
        GridRowSized(e.index, GetRowHeight(e.index));
        break;
    case GridEdge::Kind::SideHeading:
        // For the two headings the handler can refuse: false puts back the size from the press.
        if (!GridSideHeadingSized(GetColWidth(-1))) SetColWidth(-1, done.startSize);
        break;
    case GridEdge::Kind::TopHeading:
        if (!GridTopHeadingSized(GetRowHeight(-1))) SetRowHeight(-1, done.startSize);
        break;
    default:
        break;
    }
}

void GridCtrl::OnLButtonUp(unsigned flags, CPoint p) {
    selecting_ = false;
    if (resize_) {
        // The release point counts as the last move. The press on the edge sent no click, so the
        // release sends none either.
        DragResize(p);
        EndResize();
        return;
    }
    int col = 0, row = 0;
    if (!CellFromPoint(p, &col, &row) || (col < 0 && row < 0)) return;
    GridLeftClick(col, row, false, RectOf(col, row), p, false);
}

// A double click on the corner is reported, unlike a single one.
void GridCtrl::OnLButtonDblClk(unsigned flags, CPoint p) {
    int col = 0, row = 0;
    if (EdgeAt(p).kind != GridEdge::Kind::None || !CellFromPoint(p, &col, &row)) return;
    GridDoubleClick(col, row, RectOf(col, row), p, false);
}

void GridCtrl::OnRButtonDown(unsigned flags, CPoint p) {
    SetFocus();
    int col = 0, row = 0;
    if (!CellFromPoint(p, &col, &row)) return;
    HWND self = GetSafeHwnd();
    // A right click on a cell outside the selection makes it the current cell.
    if (col >= 0 && row >= 0 && !IsSelected(col, row)) GotoCell(col, row);
    // GotoCell may have led to the grid's destruction, so the handle is checked before the handler
    // is called.
    if (FromHandle(self) == this) GridRightClick(col, row, true, RectOf(col, row), p, false);
}

void GridCtrl::OnRButtonUp(unsigned flags, CPoint p) {
    int col = 0, row = 0;
    if (!CellFromPoint(p, &col, &row)) return;
    GridRightClick(col, row, false, RectOf(col, row), p, false);
}

// Scrolling.

bool GridCtrl::OnMouseWheel(unsigned flags, short delta, CPoint p) {
    // Whole notches of 120 move three rows each, and turning forward is positive: delta 240 at top
    // row 30 asks for row 24.
    SetTopRow(GetTopRow() - delta / 120 * kWheelRows);
    return true;
}

namespace {

// The result is not limited here: a line up from 0 gives -1. Codes not listed, such as
// SB_ENDSCROLL, keep the position.
int Scrolled(int code, int pos, int now, int page, int maximum) {
    switch (code) {
    case SB_LINEUP:
        return now - 1;
    case SB_LINEDOWN:
        return now + 1;
    case SB_PAGEUP:
        return now - page;
    case SB_PAGEDOWN:
        return now + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return pos;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return maximum;
    default:
        return now;
    }
}

} // namespace

void GridCtrl::OnVScroll(int code, int pos, CWnd* bar) {
    GridScrollInfo s = ScrollInfo(true);
    SetTopRow(Scrolled(code, pos, s.position, s.page, s.maximum));
}

void GridCtrl::OnHScroll(int code, int pos, CWnd* bar) {
    GridScrollInfo s = ScrollInfo(false);
    SetLeftCol(Scrolled(code, pos, s.position, s.page, s.maximum));
}

// The context menu and hints.

void GridCtrl::OnContextMenu(CWnd* wnd, CPoint p) {
    CPoint client = p;
    int col = curCol_, row = curRow_;
    // Windows sends (-1, -1) when the menu is asked for by key. Both branches leave p in screen
    // pixels, as TrackPopupMenu needs.
    if (p.x == -1 && p.y == -1) {
        // From the keyboard: at the current cell.
        CRect r = RectOf(col, row);
        client = r.CenterPoint();
        p = client;
        ClientToScreen(&p);
    } else {
        ScreenToClient(&client);
        if (!CellFromPoint(client, &col, &row)) return;
    }
    if (col < 0 || row < 0) return; // the cells only
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kMenuCut, u"Cut");
    menu.AppendMenu(MF_STRING, kMenuCopy, u"Copy");
    bool text = IsClipboardFormatAvailable(platform::kTextFormat);
    menu.AppendMenu(MF_STRING | (text ? 0u : MF_GRAYED), kMenuPaste, u"Paste");
    // The handler gets the menu before it is shown, so it can change the items, or return false to
    // show none.
    if (!GridMenuStart(col, row, menu)) return;
    // TPM_RETURNCMD hands the chosen id back here instead of sending a command message; 0 means
    // nothing was chosen.
    int command = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, p.x, p.y, this);
    if (command != 0) GridMenuCommand(col, row, command);
}

void GridCtrl::GridMenuCommand(int col, int row, int command) {
    switch (command) {
    case kMenuCut:
        CutSelected();
        break;
    case kMenuCopy:
        CopySelected();
        break;
    case kMenuPaste:
        Paste();
        break;
    default:
        break;
    }
}

std::optional<std::u16string> GridCtrl::HintAt(CPoint client) {
    int col = 0, row = 0;
    if (!hints_ || !CellFromPoint(client, &col, &row)) return std::nullopt;
    return GridHint(col, row);
}

} // namespace grid
