// The spreadsheet view base: its grid, layout, key cells, fonts, zoom and updates.
#include "app/views/MavCUGSpread.h"

#include <algorithm>
#include <cmath>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "base/parse.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/namedarr.h"
#include "platform/core/CDC.h"
#include "platform/core/CFrameWnd.h"

using grid::GridCell;

// The sort keys are copied from the shown analysis, so a later sort in this window changes the
// window's own copies and leaves the analysis as it is. A derived constructor runs after this one
// and can replace these keys and the row and column kinds.
MavCUGSpread::MavCUGSpread() {
    if (theMainFrame) theMainFrame->lastSpreadView = this;
    graphicOutput = false;
    textOutput = true;
    if (analysisShown) {
        sortKey1 = analysisShown->msortkey;
        sortDir1 = analysisShown->msortorder;
        sortKey2 = analysisShown->asortkey;
        sortDir2 = analysisShown->asortorder;
    }
    rowKind = cid::alter;
    columnKind = cid::measure;
}

// The pointer is cleared only while it still names this view: closing one table must not drop
// another that took focus later, and leaving it set would keep a pointer to a destroyed view.
MavCUGSpread::~MavCUGSpread() {
    if (theMainFrame && theMainFrame->lastSpreadView == this) theMainFrame->lastSpreadView = nullptr;
}

// The grid starts with an empty rectangle and gets its real size from OnSize. Returning -1 makes
// the creation of the window fail.
int MavCUGSpread::OnCreate(CREATESTRUCT* cs) {
    if (CMavQZNView::OnCreate(cs) != 0) return -1;
    grid.CreateGrid(WS_BORDER | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, MyCug::kControlId);
    return 0;
}

void MavCUGSpread::OnDestroy() {
    CMavQZNView::OnDestroy();
    // The main frame's menu and toolbar follow the window that is active now.
    if (theMainFrame) theMainFrame->PostMessage(WM_COMMAND, ID_UPDATE_TOOLBAR);
}

// A size message can come before OnCreate has made the grid's window, hence the test of its
// handle.
void MavCUGSpread::OnSize(int type, int cx, int cy) {
    CMavQZNView::OnSize(type, cx, cy);
    if (grid.GetSafeHwnd()) grid.MoveWindow(0, 0, cx, cy);
}

void MavCUGSpread::OnSetFocus(CWnd* oldWnd) {
    CMavQZNView::OnSetFocus(oldWnd);
    if (theMainFrame) theMainFrame->lastSpreadView = this;
    // The keys belong to the table.
    if (grid.GetSafeHwnd()) grid.SetFocus();
}

void MavCUGSpread::OnKillFocus(CWnd* newWnd) {
    CMavQZNView::OnKillFocus(newWnd);
    // Focus given to the view's own grid keeps the view the active table.
    if (theMainFrame && newWnd == &grid) theMainFrame->lastSpreadView = this;
}

void MavCUGSpread::OnInitialUpdate() {
    // Taken now, not when the view was made: opening a file makes the view before the file is
    // read, which replaces every goal.
    if (!goalShown && analysisShown) goalShown = analysisShown->g(0);
    // The goal is chosen before this call and closeAtCreate is tested after it. The close is
    // posted, so the frame ends only after this update has returned, and such a table is never
    // filled here. For the others the title is set last, so a FillGrid that changes it is still
    // heeded.
    CMavQZNView::OnInitialUpdate();
    if (closeAtCreate) {
        GetParentFrame()->PostMessage(WM_CLOSE);
        return;
    }
    refill = false;
    FillGrid();
    if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(title);
}

void MavCUGSpread::OnDraw(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(client, RGB(255, 255, 255));
}

// ---- refilling ----

void MavCUGSpread::ListShownObjects(ShownObjects& shown) {
    CMavQZNView::ListShownObjects(shown);
    // A table of a deleted goal shows the whole hierarchy instead.
    shown.Refer(goalShown, analysisShown ? analysisShown->g(0) : nullptr);
}

// The refill flag is raised before FillGrid, so an override can tell a later fill from the first
// one, which runs with it false. The scope ends with its block, so the view's preference set is
// current during the fill but no longer during the repaint.
void MavCUGSpread::Refill(bool underOwnSet) {
    if (IsClosingForLoss()) return;
    refill = true;
    if (underOwnSet) {
        ViewPrefSetScope scope(*this);
        FillGrid();
    } else {
        FillGrid();
    }
    Invalidate(true);
    grid.RedrawAll();
}

// Hint 0 leaves the cells as they are. The call goes straight to CScrollView, past CMavQZNView,
// and is skipped when this view sent the update itself.
void MavCUGSpread::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (hint != 0) Refill(GetViewKind() != kDataMatrix);
    if (sender != this) CScrollView::OnUpdate(sender, hint, hintObject);
}

void MavCUGSpread::Rebuild() {
    Refill(GetViewKind() != kDataMatrix);
}

// The other views are told first, with this view named as the sender, and then this table fills
// itself. Unlike Refill, it opens no scope, so FillGrid works under whatever preference set is
// current.
void MavCUGSpread::NotifyChange(int hint) {
    if (theMainFrame) theMainFrame->AnalysisChanged(hint, this);
    refill = true;
    FillGrid();
    Invalidate(true);
    grid.RedrawAll();
}

// ---- layout ----

void MavCUGSpread::SetDefaultCellStyle() {
    grid.EnableMultiSelect(true);
    GridCell cell = grid.GetGridDefault();
    cell.SetTypeStyle(grid::kStyleMultiLine);
    cell.SetAlignment(grid::kAlignLeft | grid::kAlignVCenter);
    grid.SetGridDefault(cell);
    GridCell heading = grid.GetHeadingDefault();
    heading.SetTypeStyle(grid::kStyleMultiLine);
    heading.SetAlignment(grid::kAlignLeft | grid::kAlignVCenter);
    heading.SetReadOnly(true);
    grid.SetHeadingDefault(heading);
}

// The added row covers one cut off at the bottom: a client height of 310 with rows of 25 gives 12
// + 1 = 13. The lower bound of 1 keeps a zero height from dividing by zero.
int MavCUGSpread::RowsInWindow(int height) {
    CRect client;
    if (grid.GetSafeHwnd()) grid.GetClientRect(&client);
    return client.Height() / std::max(1, height) + 1;
}

// Index -1 is the heading, so both loops size it even when there are no data cells. Fractions are
// cut off: at zoom 1.5 and row height 25, columns are 225 wide and rows 37 high, not 37.5.
void MavCUGSpread::SizeCellsUniformly() {
    const int width = static_cast<int>(zoomFactor * 150);
    const int height = static_cast<int>(zoomFactor * rowHeight);
    for (int c = -1; c < dataCols; ++c)
        grid.SetColWidth(c, width);
    for (int r = -1; r < dataRows; ++r)
        grid.SetRowHeight(r, height);
}

void MavCUGSpread::SetCellSizes() {
    // The uniform sizes are the starting point, then widths are fitted, then heights. Heights must
    // come last because the wrapping of a text, and so its number of lines, depends on the
    // column's width.
    SizeCellsUniformly();
    if (dataCols > 0) grid.BestFit(0, dataCols - 1, 0, grid::kFitTopHeading);
    grid.BestFit(-1, -1, 0, grid::kFitTopHeading);
    // Headings of several lines (the corner's statistics, a wrapped name) take their lines.
    grid.FitToText(-1, dataCols - 1, -1, -1);
    grid.FitToText(-1, -1, 0, dataRows - 1);
}

// ---- cells and key cells ----

std::u16string MavCUGSpread::DupCellText(int row, int column) {
    // The row comes first here but the column comes first in GetCellText and in the grid's own
    // calls, so the arguments change places.
    return std::u16string(grid.CellText(column, row));
}

std::u16string MavCUGSpread::GetCellText(int column, int row) {
    return std::u16string(grid.CellText(column, row));
}

int MavCUGSpread::ReadCellInt(int row, int column) const {
    return static_cast<int>(base::parseInteger(grid.CellText(column, row)));
}

double MavCUGSpread::ReadCellDouble(int row, int column) const {
    return base::parseDouble(grid.CellText(column, row));
}

// The place of the keys depends on dataRows: with 10 data rows they go to rows 12 and 13. Set
// dataRows before writing keys and leave it alone afterwards, or FindObjectRow looks in the wrong
// cells.
void MavCUGSpread::SetColumnKey(int column, int number, int kind) {
    grid.SetCellText(column, dataRows + 2, base::format(u"%d", number));
    grid.SetCellText(column, dataRows + 3, base::format(u"%d", kind));
}

void MavCUGSpread::SetRowKey(int row, int number, int kind) {
    grid.SetCellText(dataCols + 2, row, base::format(u"%d", number));
    grid.SetCellText(dataCols + 3, row, base::format(u"%d", kind));
}

int MavCUGSpread::KeyKind(namedclass* object) {
    if (!object) return 0;
    // A category is told apart by its measure's index, because its own index is not enough across
    // measures. Category 2 of measure 7 has the keys 2 and 7, while measure 7 itself has 7 and -1.
    switch (object->isA()) {
    case cid::category: {
        measure* m = static_cast<category*>(object)->catmeasure;
        return m ? m->index : 0;
    }
    case cid::measure:
        return kKeyMeasure;
    case cid::goal:
        return kKeyGoal;
    case cid::alter:
        return kKeyAlternative;
    }
    return 0;
}

int MavCUGSpread::FindObjectRow(namedclass* object, bool inColumns) {
    const int kind = KeyKind(object);
    // Kind 0 is refused at once, since an empty key cell also reads as 0 and could match an object
    // whose index is 0.
    if (!object || kind == 0) return -1;
    if (inColumns) {
        for (int c = 1; c <= dataCols; ++c)
            if (ReadCellInt(dataRows + 2, c) == object->index &&
                ReadCellInt(dataRows + 3, c) == kind)
                return c;
        return -1;
    }
    for (int r = firstDataRow; r <= dataRows; ++r)
        if (ReadCellInt(r, dataCols + 2) == object->index && ReadCellInt(r, dataCols + 3) == kind)
            return r;
    return -1;
}

int MavCUGSpread::FindMemberCell(namedclass* object, bool inColumns) {
    if (!object) return -1;
    const std::u16string name = object->name();
    if (!inColumns) {
        for (int r = firstDataRow; r <= dataRows; ++r)
            if (grid.CellText(0, r) == name) return r;
        return -1;
    }
    const bool isCategory = object->isA() == cid::category;
    measure* owner = isCategory ? static_cast<category*>(object)->catmeasure : nullptr;
    // Categories of different measures can share a name, so the owner's column is found first, and
    // only the columns right after it count. With the owner in column 4 and three categories,
    // columns 5 to 7 are accepted; an owner without a column gives -1.
    const int ownerColumn = owner ? FindMemberCell(owner, true) : -1;
    for (int c = 1; c <= dataCols; ++c) {
        if (grid.CellText(c, 0) != name) continue;
        if (!isCategory) return c;
        if (ownerColumn > 0 && ownerColumn < c && c <= ownerColumn + owner->numcats()) return c;
    }
    return -1;
}

namedclass* MavCUGSpread::FindHeadingObject(int index, bool inColumns, namedarr* array) {
    if (!array) return nullptr;
    // The text comes from the grid's real headings at index -1, whereas FindMemberCell reads names
    // from row 0 or column 0.
    const std::u16string text(inColumns ? grid.CellText(index, -1) : grid.CellText(-1, index));
    namedclass* found = array->nc(array->getstrindex(text.c_str()));
    return found ? found : array->nc(array->getlongindex(text.c_str()));
}

// ---- fonts and zoom ----

void MavCUGSpread::SetGridFont(std::u16string_view face, int pointSize) {
    // The fraction is cut off: 10 points at zoom 1.5 give 19.995, so a height of 19.
    const int height = static_cast<int>(pointSize * zoomFactor * 1.333);
    gridFontIndex = grid.AddFont(face, height, FW_NORMAL);
    grid.SetDefaultFont(gridFontIndex);
    GridCell cell = grid.GetGridDefault();
    cell.SetTypeStyle(grid::kStyleMultiLine);
    grid.SetGridDefault(cell);
}

void MavCUGSpread::ApplyFont(const LOGFONT& font, COLORREF color) {
    // Clearing the list makes the old font index useless, so a new one is stored and made the
    // default right away. Pass a copy of a listed font, as ApplyZoom does, because the list is
    // emptied before the font is read.
    grid.Fonts().Clear();
    gridFontIndex = grid.Fonts().Add(font);
    grid.SetDefaultFont(gridFontIndex);
    SetGridTextColor(color);
}

void MavCUGSpread::SetGridTextColor(COLORREF color) {
    GridCell heading = grid.GetHeadingDefault();
    heading.SetTextColor(color);
    grid.SetHeadingDefault(heading);
    // The loop covers all the grid's columns, not just dataCols. A column without a default of its
    // own starts from a fresh cell, and one that has a default keeps its other settings.
    for (int c = 0; c < grid.GetNumberCols(); ++c) {
        const GridCell* existing = grid.GetColumnDefault(c);
        GridCell column = existing ? *existing : GridCell();
        column.SetTextColor(color);
        grid.SetColumnDefault(c, column);
    }
    fontColor = color;
}

// The caller sets zoomFactor first and passes the old value. A previous factor of 0 or less counts
// as no change, with ratio 1.
void MavCUGSpread::ApplyZoom(float previous) {
    const double ratio = previous > 0 ? zoomFactor / previous : 1.0;
    const CFont* current = grid.Fonts().Get(gridFontIndex);
    LOGFONT font = current ? current->Log() : LOGFONT{};
    if (!current) font.lfFaceName = u"Arial";
    const int h = font.lfHeight;
    // The size is scaled without its sign, which is put back below because Windows reads negative
    // and positive font heights differently. A height of -13 at ratio 1.2 becomes -15, and a
    // height of 0 counts as 20. At the limits of 4 and 100 the font stops while the cells go on
    // scaling.
    const int scaled = std::clamp(static_cast<int>(ratio * std::abs(h != 0 ? h : 20)), 4, 100);
    font.lfHeight = h < 0 ? -scaled : scaled;
    ApplyFont(font, fontColor);
    // The last column and row too: they hold data like the others.
    grid.Rescale(ratio);
    grid.RedrawAll();
}
