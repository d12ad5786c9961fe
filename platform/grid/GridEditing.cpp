// The grid's edit in place, the edit path that cell changes without an editor take, and the
// cell clipboard over it.
#include "platform/core/Clipboard.h"
#include "platform/grid/GridCtrl.h"
#include "platform/grid/GridEditors.h"

namespace grid {

namespace {

constexpr int kEditorId = 1;

std::u16string OneCharacter(int key) {
    return std::u16string(1, static_cast<char16_t>(key));
}

} // namespace

CWnd* GridCtrl::Editor() const {
    return editing_ ? editor_.get() : nullptr;
}

// The checks run from cheap to costly, and the grid scrolls only once the edit is allowed. A key
// of 0 means the edit was not started by typing.
bool GridCtrl::StartEdit(int col, int row, int key) {
    if (editing_ || !InGrid(col, row)) return false;
    if ((col != curCol_ || row != curRow_) && !GotoCell(col, row)) return false;
    HWND self = GetSafeHwnd();
    // The handler may destroy the grid, so the handle was put in a local beforehand. When
    // FromHandle no longer gives this, the method leaves without touching a member; the same test
    // follows the other events here.
    if (!MayEditCell(col, row, key) || FromHandle(self) != this) return false;
    GridCell cell = EffectiveCell(col, row);
    if (cell.ReadOnly()) return false;
    // Scrolling comes before CellRect, because the editor is placed at the rectangle the cell has
    // after the scroll.
    if (layout_.ScrollIntoView(col, row)) {
        ScrollStateChanged();
        Invalidate(false);
    }
    CRect rect;
    if (!layout_.CellRect(col, row, &rect)) return false; // a hidden cell
    // Set before MakeEditor, which passes these to the events; EditorFont reads them too.
    editCol_ = col;
    editRow_ = row;
    return MakeEditor(cell, key, rect);
}

// Both kinds of editor are created without WS_VISIBLE, so GridEditStarting can still change the
// editor or end the edit before it shows.
bool GridCtrl::MakeEditor(const GridCell& cell, int key, const CRect& rect) {
    retired_.reset();
    HWND self = GetSafeHwnd();
    bool list = cell.Type() == kCellDropList;
    if (list) {
        auto drop = std::make_unique<GridDropList>(*this);
        drop->Create(u"", WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, rect, this, kEditorId);
        for (const std::u16string& choice : SplitChoices(cell.LabelText()))
            drop->AddString(choice);
        // A text that is not among the choices gives -1, which leaves the list with nothing
        // selected.
        drop->SetCurSel(drop->FindStringExact(-1, cell.Text()));
        if (key > 0) drop->SelectString(-1, OneCharacter(key));
        editor_ = std::move(drop);
    } else {
        auto edit = std::make_unique<GridEdit>(*this);
        edit->Create(WS_CHILD | ES_AUTOHSCROLL, rect, this, kEditorId);
        edit->SetWindowText(cell.Text());
        editor_ = std::move(edit);
    }
    // Set before the event, so that Editor() already returns the new control and a handler can
    // call EndEdit.
    editing_ = true;
    GridEditStarting(editCol_, editRow_, editor_.get());
    if (FromHandle(self) != this || !editing_) return false;
    if (list && !GridCellTypeNotify(kCellDropList, editCol_, editRow_, kDropListStart,
                                    cell.Text())) {
        EndEdit(true);
        return false;
    }
    editor_->ShowWindow(SW_SHOW);
    editor_->SetFocus();
    if (auto* edit = dynamic_cast<GridEdit*>(editor_.get())) {
        int end = edit->GetWindowTextLength();
        // A typed key replaces the whole text, otherwise the caret goes to the end. With "125" and
        // key '7' the selection is 0 to 3 and the text becomes "7"; without a key it is 3 to 3 and
        // nothing is replaced.
        edit->SetSel(key > 0 ? 0 : end, end);
        if (key > 0) edit->ReplaceSel(OneCharacter(key));
    }
    return true;
}

// The editor closes whether the text is taken, refused or cancelled; the result only tells which.
// While ending_ is set, a nested call from an event or from the focus change below returns false
// at once.
bool GridCtrl::EndEdit(bool cancel) {
    if (!editing_ || ending_ || !editor_) return false;
    ending_ = true;
    HWND self = GetSafeHwnd();
    int col = editCol_, row = editRow_;
    CWnd* editor = editor_.get();
    std::u16string text = editor->GetWindowText();
    bool hadFocus = GetFocus() == editor;
    bool taken = false;
    if (cancel)
        GridEditFinished(col, row, editor, text, true);
    else
        taken = StoreEdited(col, row, editor, text);
    if (FromHandle(self) != this) return taken;
    // Focus goes back to the grid only if the editor had it before the events ran, and before the
    // editor window is destroyed.
    if (hadFocus) SetFocus();
    editing_ = false;
    retired_ = std::move(editor_);
    retired_->DestroyWindow();
    ending_ = false;
    RedrawCell(col, row);
    return taken;
}

// The new text is stored first, so GridEditFinished already finds it in the cell; a refusal then
// undoes the change.
bool GridCtrl::StoreEdited(int col, int row, CWnd* editor, std::u16string_view text) {
    const GridCell* old = GetCell(col, row);
    // A cell with an empty text of its own differs from one with no text: the first gets its empty
    // text back, the second has its text cleared so that it has none again.
    bool hadText = old && old->Has(GridCell::kText);
    // A copy, because SetCellText changes the cell that old points to.
    std::u16string before = hadText ? old->Text() : std::u16string();
    SetCellText(col, row, text);
    HWND self = GetSafeHwnd();
    if (GridEditFinished(col, row, editor, text, false)) return true;
    if (FromHandle(self) != this) return false;
    // Refused: the cell holds what it held before.
    if (hadText)
        SetCellText(col, row, before);
    else
        Modify(col, row, [](GridCell& c) { c.ClearText(); });
    return false;
}

// The target is worked out before the edit ends, from the edited cell. A refused text closes the
// editor but leaves the current cell where it is, and GridEditContinue is asked only when the
// target is another cell.
void GridCtrl::FinishAndMove(int dCol, int dRow, bool wrap) {
    int col = editCol_, row = editRow_;
    int nextCol = dCol ? StepColumn(col, dCol, wrap) : col;
    int nextRow = dRow ? StepRow(row, dRow) : row;
    HWND self = GetSafeHwnd();
    bool taken = EndEdit(false);
    if (FromHandle(self) != this || !taken) return;
    if ((nextCol != col || nextRow != row) && GridEditContinue(col, row, nextCol, nextRow))
        GotoCell(nextCol, nextRow);
}

void GridCtrl::DropListChosen() {
    auto* list = dynamic_cast<GridDropList*>(Editor());
    if (!list) return;
    std::u16string choice = list->GetWindowText();
    bool accepted =
        GridCellTypeNotify(kCellDropList, editCol_, editRow_, kDropListSelect, choice);
    // A refused choice ends the edit as cancelled, so the cell is not written.
    EndEdit(!accepted);
}

bool GridCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    // For a control's notification lParam holds its window handle, and the high word of wParam the
    // code. Other notifications from the editor stop here as well.
    if (editor_ && lParam != 0 && static_cast<std::uint32_t>(lParam) == editor_->GetSafeHwnd().value) {
        if (HIWORD(wParam) == CBN_SELCHANGE) DropListChosen();
        return true;
    }
    return CWnd::OnCommand(wParam, lParam);
}

// Takes the same path as an edit but with key 0 and a null editor, which the event handlers must
// expect. The current cell does not move.
bool GridCtrl::EditCellText(int col, int row, std::u16string_view text) {
    if (!InGrid(col, row) || IsCellReadOnly(col, row)) return false;
    HWND self = GetSafeHwnd();
    if (!MayEditCell(col, row, 0) || FromHandle(self) != this) return false;
    GridEditStarting(col, row, nullptr);
    if (FromHandle(self) != this) return false;
    return StoreEdited(col, row, nullptr, text);
}

// The cell clipboard.

namespace {

// Splits at tabs and at CR, LF or CRLF, with no quoting: "a\tb\r\nc" gives the rows {a, b} and
// {c}. A blank line in between becomes a row of one empty cell.
std::vector<std::vector<std::u16string>> ParseCells(std::u16string_view text) {
    std::vector<std::vector<std::u16string>> rows;
    std::vector<std::u16string> row(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'\t') {
            row.emplace_back();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            rows.push_back(std::move(row));
            row.assign(1, {});
        } else {
            row.back() += c;
        }
    }
    // The row begun after a final line break is dropped, so "a\r\n" is one row and an empty text
    // gives none. A last row holding only a tab is kept, as it has two cells.
    if (row.size() > 1 || !row.front().empty()) rows.push_back(std::move(row));
    return rows;
}

} // namespace

bool GridCtrl::CopySelected() {
    // Stores the typed text first, so that the copy includes it.
    if (editing_) EndEdit(false);
    GridRange b = SelectionBounds();
    // Clamping to 0 and to the counts keeps headings out of the copy.
    b.left = std::max(b.left, 0);
    b.top = std::max(b.top, 0);
    b.right = std::min(b.right, GetNumberCols() - 1);
    b.bottom = std::min(b.bottom, GetNumberRows() - 1);
    if (b.left > b.right || b.top > b.bottom) return false;
    std::u16string text;
    for (int r = b.top; r <= b.bottom; ++r) {
        for (int c = b.left; c <= b.right; ++c) {
            if (c > b.left) text += u'\t';
            // Unselected cells inside the bounds stay empty but keep their tab, so columns line
            // up: x and z selected in columns 0 and 2 give "x", two tabs, "z".
            if (IsSelected(c, r)) text += CellText(c, r);
        }
        text += u"\r\n";
    }
    if (!OpenClipboard(this)) return false;
    EmptyClipboard();
    SetClipboardData(platform::kTextFormat, std::move(text));
    CloseClipboard();
    return true;
}

// Cells that refuse the empty text keep theirs, though it is already on the clipboard, and the
// result is still true.
bool GridCtrl::CutSelected() {
    if (!CopySelected()) return false;
    HWND self = GetSafeHwnd();
    // A copy, since the events raised by EditCellText may change the selection during the loop.
    std::vector<GridRange> blocks = selection_;
    for (const GridRange& b : blocks)
        for (int r = std::max(b.top, 0); r <= std::min(b.bottom, GetNumberRows() - 1); ++r)
            for (int c = std::max(b.left, 0); c <= std::min(b.right, GetNumberCols() - 1); ++c) {
                if (FromHandle(self) != this) return true;
                EditCellText(c, r, u"");
            }
    return true;
}

bool GridCtrl::Paste() {
    if (editing_) EndEdit(false);
    std::optional<platform::ClipboardData> data = GetClipboardData(platform::kTextFormat);
    const auto* text = data ? std::get_if<std::u16string>(&*data) : nullptr;
    if (!text) return false;
    std::vector<std::vector<std::u16string>> rows = ParseCells(*text);
    if (rows.empty()) return false;
    GridRange b = SelectionBounds();
    int left = std::max(b.left, 0), top = std::max(b.top, 0);
    HWND self = GetSafeHwnd();
    bool single = rows.size() == 1 && rows.front().size() == 1;
    // Only a lone value spreads over the selection; a larger block is written once from the top
    // left corner, whatever the size of the selection.
    if (single && (b.right > left || b.bottom > top)) {
        // One value fills every selected data cell.
        for (int r = top; r <= std::min(b.bottom, GetNumberRows() - 1); ++r)
            for (int c = left; c <= std::min(b.right, GetNumberCols() - 1); ++c)
                if (IsSelected(c, r) && FromHandle(self) == this)
                    EditCellText(c, r, rows.front().front());
        return true;
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            int c = left + static_cast<int>(j), r = top + static_cast<int>(i);
            // Values past the last column or row are dropped and the grid does not grow: three
            // columns pasted at column 4 of 6 fill 4 and 5 only.
            if (c < GetNumberCols() && r < GetNumberRows() && FromHandle(self) == this)
                EditCellText(c, r, rows[i][j]);
        }
    return true;
}

} // namespace grid
