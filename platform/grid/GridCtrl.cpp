/*
 * Ties a grid's stored cells, defaults, sizes, current cell and selection to what its window
 * shows. Cell setters write the cell's own properties, and EffectiveCell lays those over the
 * column's or headings' defaults and then the grid's. With rows on demand, waiting_ marks the rows
 * the owner has still to fill, and ProvideWaiting asks for a row once when it is first needed.
 * Changes of size, count or scroll position go to layout_ first, then through ScrollStateChanged,
 * which takes the cell editor along, and end in a repaint. A move of the current cell can be
 * refused by MayMoveToCell and is reported by GridCellChanged.
 */
#include "platform/grid/GridCtrl.h"

#include <algorithm>

#include "platform/core/CDC.h"
#include "platform/core/Services.h"

namespace grid {

namespace {

constexpr COLORREF kHeadingBack = RGB(240, 240, 240);

} // namespace

GridCtrl::GridCtrl() {
    gridDefault_.SetBackColor(RGB(255, 255, 255));
    gridDefault_.SetTextColor(RGB(0, 0, 0));
    gridDefault_.SetAlignment(kAlignLeft | kAlignVCenter);
    headingDefault_.SetBackColor(kHeadingBack);
    headingDefault_.SetTextColor(RGB(0, 0, 0));
    headingDefault_.SetAlignment(kAlignCenter | kAlignVCenter);
    // Ranges include both ends, so four zeros select the single cell 0, 0.
    selection_.push_back({0, 0, 0, 0});
}

GridCtrl::~GridCtrl() {
    // The editor is a child window: it goes before the grid's window does.
    editor_.reset();
}

bool GridCtrl::CreateGrid(unsigned style, const CRect& rect, CWnd* parent, int id) {
    return Create(u"", style | WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id);
}

int GridCtrl::OnCreate(CREATESTRUCT* cs) {
    CRect client;
    GetClientRect(&client);
    // The layout knows the view's size before OnSetup runs, so setup code can already scroll or
    // measure against it.
    layout_.SetViewSize(client.Size());
    OnSetup();
    return 0;
}

// An open edit is dropped here without EndEdit, and editing_ is cleared first so that nothing run
// while the editor goes takes the edit for a live one.
void GridCtrl::OnDestroy() {
    editing_ = false;
    editor_.reset();
    CWnd::OnDestroy();
}

void GridCtrl::OnSize(int type, int cx, int cy) {
    layout_.SetViewSize(CSize(cx, cy));
    ScrollStateChanged();
    Invalidate(false);
}

// Counts.

void GridCtrl::SetNumberCols(int count) {
    // The edit ends under the old counts, while its cell is still part of the grid.
    if (editing_) EndEdit(true);
    layout_.SetColumnCount(count);
    CountsChanged();
}

void GridCtrl::SetNumberRows(int count) {
    if (editing_) EndEdit(true);
    layout_.SetRowCount(count);
    // Added rows start out waiting and the kept ones keep their state. A row cut off and added
    // again waits once more.
    if (RowsOnDemand()) waiting_.resize(static_cast<std::size_t>(std::max(count, 0)), true);
    CountsChanged();
}

// Rows on demand.

void GridCtrl::SetRowsOnDemand(int firstRow) {
    onDemandFrom_ = std::max(firstRow, 0);
    // Rows from onDemandFrom_ on wait again even if they were provided before; those above it
    // count as filled by the owner.
    waiting_.assign(static_cast<std::size_t>(std::max(GetNumberRows(), 0)), true);
    for (int row = 0; row < onDemandFrom_ && row < static_cast<int>(waiting_.size()); ++row)
        waiting_[static_cast<std::size_t>(row)] = false;
    Invalidate(false);
}

// Headings and rows outside waiting_ count as provided, so the owner is not asked for a row the
// grid does not have.
bool GridCtrl::RowProvided(int row) const {
    return !RowsOnDemand() || row < 0 || row >= static_cast<int>(waiting_.size()) ||
           !waiting_[static_cast<std::size_t>(row)];
}

void GridCtrl::ProvideWaiting(int row) const {
    if (RowProvided(row)) return;
    // Cleared before the owner is asked: a look at this row from inside GridProvideRow then finds
    // it provided instead of asking again without end.
    waiting_[static_cast<std::size_t>(row)] = false;
    // The owner sets the row's cells through the ordinary operations; none of them needs a
    // repaint of its own, the row is being looked at for the first time.
    auto* self = const_cast<GridCtrl*>(this);
    // The old value is restored rather than false, because providing one row may look at another
    // and nest.
    const bool was = self->providing_;
    self->providing_ = true;
    self->GridProvideRow(row);
    self->providing_ = was;
}

void GridCtrl::ProvideRows(int first, int last) const {
    if (!RowsOnDemand()) return;
    // With onDemandFrom_ at 3, a call for rows 0 to 5 looks at 3, 4 and 5. A last beyond the final
    // row does no harm, as RowProvided accepts it.
    for (int row = std::max(first, onDemandFrom_); row <= last; ++row)
        ProvideWaiting(row);
}

// A current cell the grid no longer has moves to its last cell, quietly: nothing was chosen.
void GridCtrl::CountsChanged() {
    // Current column 5 in a grid cut to 3 columns becomes 2, and in a grid without columns 0. A
    // heading's -1 stays as it is.
    curCol_ = std::min(curCol_, std::max(GetNumberCols() - 1, 0));
    curRow_ = std::min(curRow_, std::max(GetNumberRows() - 1, 0));
    selection_.assign(1, {curCol_, curRow_, curCol_, curRow_});
    anchorCol_ = curCol_;
    anchorRow_ = curRow_;
    ScrollStateChanged();
    Invalidate(false);
}

bool GridCtrl::InGrid(int col, int row) const {
    return col >= -1 && row >= -1 && col < GetNumberCols() && row < GetNumberRows();
}

// Cells can be stored beyond the counts, and those have nothing on screen to repaint.
void GridCtrl::Changed(int col, int row) {
    if (!providing_ && InGrid(col, row)) RedrawCell(col, row);
}

void GridCtrl::RedrawCell(int col, int row) {
    CRect r;
    if (layout_.CellRect(col, row, &r)) InvalidateRect(&r, false);
}

// Cells.

void GridCtrl::SetCell(int col, int row, const GridCell& cell) {
    // The set bits are copied along with the values, so a property that cell leaves unset falls
    // back to the defaults even if it was set here before.
    Modify(col, row, [&](GridCell& c) { c = cell; });
}

void GridCtrl::DeleteCell(int col, int row) {
    // The row is provided before the erase; if it were still waiting, the owner would fill it
    // later and could bring the cell back.
    Provide(row);
    cells_.Erase(col, row);
    Changed(col, row);
}

void GridCtrl::ClearCells() {
    if (editing_) EndEdit(true);
    cells_.Clear();
    // Back to -1, a value SetRowsOnDemand does not store, so rows are no longer asked for until it
    // is called again.
    onDemandFrom_ = -1;
    waiting_.clear();
    Invalidate(false);
}

// Headings do not look at the column's default, only at their own. The result refers to a member,
// which lets EffectiveCell tell the cases apart by address.
const GridCell& GridCtrl::FallbackFor(int col, int row) const {
    if (col < 0 || row < 0) return headingDefault_;
    auto it = columnDefaults_.find(col);
    return it == columnDefaults_.end() ? gridDefault_ : it->second;
}

GridCell GridCtrl::EffectiveCell(int col, int row) const {
    GridCell out;
    if (const GridCell* own = GetCell(col, row)) out = *own;
    const GridCell& fallback = FallbackFor(col, row);
    out.FillFrom(fallback);
    // Fills what the column's or headings' default leaves unset. A column default with just a back
    // colour still gets its text colour and alignment from the grid's.
    if (&fallback != &gridDefault_) out.FillFrom(gridDefault_);
    return out;
}

// Gives the cell's own text without any default's. The view points into the stored cell, so it
// must not be kept across a change to that cell.
std::u16string_view GridCtrl::CellText(int col, int row) const {
    const GridCell* cell = GetCell(col, row);
    return cell ? std::u16string_view(cell->Text()) : std::u16string_view();
}

void GridCtrl::SetCellText(int col, int row, std::u16string_view text) {
    Modify(col, row, [&](GridCell& c) { c.SetText(text); });
}

void GridCtrl::SetRowTexts(int row, int firstCol, std::span<const std::u16string> texts) {
    if (texts.empty()) return;
    Provide(row);
    GridCells::Row& cells = cells_.RowAt(row);
    auto at = cells.lower_bound(firstCol);
    for (std::size_t k = 0; k < texts.size(); ++k, ++at) {
        // The hint is the first cell at or after the wanted column, which spares a search per
        // text. With cells at 1 and 4 and three texts from column 2, cells 2 and 3 are inserted
        // before 4, and then 4 itself is found and keeps its other properties.
        at = cells.try_emplace(at, firstCol + static_cast<int>(k));
        at->second.SetText(texts[k]);
    }
    Invalidate(false);
}

void GridCtrl::SetCellReadOnly(int col, int row, bool readOnly) {
    Modify(col, row, [&](GridCell& c) { c.SetReadOnly(readOnly); });
    GridReadOnlyChanged(col, row);
}

// Works cell by cell on the rows there are now; headings and rows added later are not touched.
void GridCtrl::SetColumnReadOnly(int col, bool readOnly) {
    for (int row = 0; row < GetNumberRows(); ++row)
        SetCellReadOnly(col, row, readOnly);
}

void GridCtrl::SetCellColors(int col, int row, COLORREF back, COLORREF text) {
    Modify(col, row, [&](GridCell& c) {
        c.SetBackColor(back);
        c.SetTextColor(text);
    });
}

void GridCtrl::SetColumnColors(int col, COLORREF back, COLORREF text) {
    for (int row = 0; row < GetNumberRows(); ++row)
        SetCellColors(col, row, back, text);
}

void GridCtrl::SetCellFont(int col, int row, int fontIndex) {
    Modify(col, row, [&](GridCell& c) { c.SetFont(fontIndex); });
}

void GridCtrl::SetCellType(int col, int row, int type, unsigned style) {
    Modify(col, row, [&](GridCell& c) {
        c.SetType(type);
        c.SetTypeStyle(style);
    });
}

void GridCtrl::SetCellLabelText(int col, int row, std::u16string_view choices) {
    Modify(col, row, [&](GridCell& c) { c.SetLabelText(choices); });
}

void GridCtrl::SetCellAlignment(int col, int row, unsigned alignment) {
    Modify(col, row, [&](GridCell& c) { c.SetAlignment(alignment); });
}

void GridCtrl::SetCellDataType(int col, int row, int dataType) {
    Modify(col, row, [&](GridCell& c) { c.SetDataType(dataType); });
}

// Defaults.

void GridCtrl::SetGridDefault(const GridCell& cell) {
    gridDefault_ = cell;
    Invalidate(false);
}

void GridCtrl::SetHeadingDefault(const GridCell& cell) {
    headingDefault_ = cell;
    Invalidate(false);
}

const GridCell* GridCtrl::GetColumnDefault(int col) const {
    auto it = columnDefaults_.find(col);
    return it == columnDefaults_.end() ? nullptr : &it->second;
}

void GridCtrl::SetColumnDefault(int col, const GridCell& cell) {
    columnDefaults_[col] = cell;
    Invalidate(false);
}

// Fonts.

int GridCtrl::AddFont(std::u16string_view face, int height, int weight) {
    return fonts_.Add(face, height, weight);
}

void GridCtrl::SetDefaultFont(int index) {
    gridDefault_.SetFont(index);
    Invalidate(false);
}

// An index the font list has no font for, such as -1, falls through to the grid's default font and
// then to the stock one.
CFont GridCtrl::CellFont(const GridCell& effective) const {
    if (const CFont* own = fonts_.Get(effective.Font())) return *own;
    if (const CFont* def = fonts_.Get(gridDefault_.Font())) return *def;
    return CFont::Stock(DEFAULT_GUI_FONT);
}

namespace {

int ZoomedHeight(int pointSize, int zoomPercent) {
    // The cast cuts the fraction off: 10 points at 100 percent give 13.33 and so 13, and 12 points
    // at 150 percent give 23.994 and so 23.
    return static_cast<int>(zoomPercent * 1.333 * pointSize / 100);
}

} // namespace

void GridCtrl::SetDefaultFontSize(std::u16string_view face, int pointSize, int zoomPercent) {
    SetDefaultFont(fonts_.Add(face, ZoomedHeight(pointSize, zoomPercent), FW_NORMAL));
}

void GridCtrl::SetCellFont(int col, int row, std::u16string_view face, int pointSize,
                           int zoomPercent, bool bold) {
    int index = fonts_.Add(face, ZoomedHeight(pointSize, zoomPercent), bold ? FW_BOLD : FW_NORMAL);
    Modify(col, row, [&](GridCell& c) {
        c.SetFont(index);
        // This replaces the cell's style flags and does not add to them.
        c.SetTypeStyle(kStyleMultiLine);
    });
}

// Sizes.

void GridCtrl::SetColWidth(int col, int width) {
    layout_.SetColumnWidth(col, width);
    ScrollStateChanged();
    Invalidate(false);
}

void GridCtrl::SetRowHeight(int row, int height) {
    layout_.SetRowHeight(row, height);
    ScrollStateChanged();
    Invalidate(false);
}

void GridCtrl::ShowColumn(int col, bool show) {
    // Hiding is a width of 0 and the old width is not kept, so showing the column measures it
    // afresh.
    SetColWidth(col, show ? MeasureColumn(col).cx : 0);
}

void GridCtrl::ShowRow(int row, bool show) {
    SetRowHeight(row, show ? layout_.DefaultRowHeight() : 0);
}

// The current cell and the selection.

bool GridCtrl::GotoCell(int col, int row) {
    // The move comes first because ClearSelection shrinks the selection to the current cell; a
    // refused move leaves the selection alone.
    if (!MoveCurrent(col, row)) return false;
    ClearSelection();
    return true;
}

// Returns true as well when the cell is already current, in which case it is only scrolled into
// view and GridCellChanged is not called.
bool GridCtrl::MoveCurrent(int col, int row) {
    if (!InGrid(col, row)) return false;
    if (col == curCol_ && row == curRow_) {
        if (layout_.ScrollIntoView(col, row)) ScrollStateChanged(), Invalidate(false);
        return true;
    }
    // Asked before anything changes, so a refusal leaves the edit, the current cell and the scroll
    // position as they were.
    if (!MayMoveToCell(curCol_, curRow_, col, row)) return false;
    if (editing_) EndEdit(false);
    int oldCol = curCol_, oldRow = curRow_;
    // The old cell is marked while the layout still has it at its old place, before any scrolling.
    RedrawCell(oldCol, oldRow);
    curCol_ = col;
    curRow_ = row;
    if (layout_.ScrollIntoView(col, row)) {
        ScrollStateChanged();
        Invalidate(false);
    }
    RedrawCell(col, row);
    // Called last, when the current cell and the scroll position are settled and the owner can
    // read them. The arguments pair old and new column, then old and new row.
    GridCellChanged(oldCol, col, oldRow, row);
    return true;
}

void GridCtrl::SelectRange(int left, int top, int right, int bottom) {
    selection_.clear();
    AddToSelection(left, top, right, bottom);
}

void GridCtrl::AddToSelection(int left, int top, int right, int bottom) {
    // The corners may come in any order: 3, 5 and 1, 2 give left 1, top 2, right 3, bottom 5.
    // Without multiple selection the range is dropped for the current cell alone.
    GridRange r{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
    if (!multiSelect_) {
        selection_.clear();
        r = {curCol_, curRow_, curCol_, curRow_};
    }
    selection_.push_back(r);
    Invalidate(false);
}

void GridCtrl::ClearSelection() {
    GridRange single{curCol_, curRow_, curCol_, curRow_};
    // The size is tested first, so front() is read only when there is exactly one range. More than
    // one selected cell costs a full repaint, a single one elsewhere just its own.
    bool wide = selection_.size() != 1 || selection_.front().left != selection_.front().right ||
                selection_.front().top != selection_.front().bottom;
    if (wide) Invalidate(false);
    if (!wide && selection_.front() != single)
        RedrawCell(selection_.front().left, selection_.front().top);
    selection_.assign(1, single);
    anchorCol_ = curCol_;
    anchorRow_ = curRow_;
}

bool GridCtrl::IsSelected(int col, int row) const {
    for (const GridRange& r : selection_)
        if (r.Contains(col, row)) return true;
    return false;
}

// The bounds may take in cells that are not selected: ranges over columns 0 to 1 and 4 to 5 give 0
// to 5.
GridRange GridCtrl::SelectionBounds() const {
    if (selection_.empty()) return {curCol_, curRow_, curCol_, curRow_};
    GridRange b = selection_.front();
    for (const GridRange& r : selection_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

// Scrolling.

void GridCtrl::SetTopRow(int row) {
    int before = layout_.TopRow();
    layout_.SetTopRow(row);
    // Compares what the layout settled on, not the argument, so a request that moves nothing costs
    // no repaint.
    if (layout_.TopRow() == before) return;
    ScrollStateChanged();
    Invalidate(false);
}

void GridCtrl::SetLeftCol(int col) {
    int before = layout_.LeftColumn();
    layout_.SetLeftColumn(col);
    if (layout_.LeftColumn() == before) return;
    ScrollStateChanged();
    Invalidate(false);
}

GridScrollInfo GridCtrl::ScrollInfo(bool vertical) const {
    if (vertical) return {layout_.TopRow(), layout_.MaxTopRow(), layout_.RowsInView()};
    return {layout_.LeftColumn(), layout_.MaxLeftColumn(), layout_.ColumnsInView()};
}

void GridCtrl::ScrollStateChanged() {
    // The backend's scroll bars follow.
    NotifyChanged(platform::WindowChange::Content);
    // Callers change the layout before this, as the editor is placed by the cell's new rectangle.
    // When the cell no longer has one, the edit ends.
    if (editing_ && editor_) {
        CRect r;
        if (layout_.CellRect(editCol_, editRow_, &r))
            editor_->MoveWindow(r, false);
        else
            EndEdit(false);
    }
}

} // namespace grid
