// The grid control the table windows show: a window of cells with headings, sizes, fonts,
// colours, a current cell and a selection, editing in place, sorting, best fit and a cell
// clipboard. It tells whoever derives from it what happens through its virtual events; each
// event's default is what a grid on its own does.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/CWnd.h"
#include "platform/grid/GridCell.h"
#include "platform/grid/GridCells.h"
#include "platform/grid/GridFonts.h"
#include "platform/grid/GridLayout.h"

class CDC;
class CMenu;

namespace grid {

class GridCtrl;
class GridTextPainter;
// The keys that end an edit in the grid's editors; whether the key did.
bool EndEditByKey(GridCtrl& grid, int key);

// The commands of the cell context menu.
inline constexpr int kMenuCut = 1000;
inline constexpr int kMenuCopy = 2000;
inline constexpr int kMenuPaste = 3000;

// Messages of a drop list to GridCellTypeNotify: the list opens, a choice was made (its text
// comes with it; false refuses it).
inline constexpr int kDropListStart = 100;
inline constexpr int kDropListSelect = 101;

// Sort flags: bit 2 sorts descending.
inline constexpr unsigned kSortAscending = 0;
inline constexpr unsigned kSortDescending = 2;

// Best-fit flags: the top heading counts as well; the average of the cells' widths rather than
// the widest.
inline constexpr unsigned kFitTopHeading = 1;
inline constexpr unsigned kFitAverage = 2;

// A block of cells, corners included, as columns and rows.
struct GridRange {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int col, int row) const {
        return col >= left && col <= right && row >= top && row <= bottom;
    }
    friend bool operator==(const GridRange&, const GridRange&) = default;
};

// The position of a scroll bar: position, largest position and how many fit on a page.
struct GridScrollInfo {
    int position = 0;
    int maximum = 0;
    int page = 1;
};

class GridCtrl : public CWnd {
public:
    GridCtrl();
    ~GridCtrl() override;

    // A visible child window; the grid's setup runs once it exists.
    bool CreateGrid(unsigned style, const CRect& rect, CWnd* parent, int id);

    // Counts. Cells may be set beyond them (and kept there); only those within are shown.
    void SetNumberCols(int count);
    void SetNumberRows(int count);
    int GetNumberCols() const { return layout_.ColumnCount(); }
    int GetNumberRows() const { return layout_.RowCount(); }

    // Rows on demand: the rows from firstRow to the last are not filled ahead. The first time
    // the grid needs any cell of such a row (to draw, measure, edit, copy, save or sort it) it
    // asks GridProvideRow for the row's cells, so a table of many rows costs the rows looked at
    // only. Rows added later wait on demand too; ClearCells ends it.
    void SetRowsOnDemand(int firstRow);
    bool RowsOnDemand() const { return onDemandFrom_ >= 0; }
    // Whether the row's cells are there: true unless the row still waits on demand.
    bool RowProvided(int row) const;

    // Cells. Column -1 is the side heading, row -1 the top heading, (-1, -1) the corner.
    const GridCell* GetCell(int col, int row) const {
        Provide(row);
        return cells_.Find(col, row);
    }
    void SetCell(int col, int row, const GridCell& cell);
    void DeleteCell(int col, int row);
    // Removes every cell, headings and cells beyond the counts included; defaults stay.
    void ClearCells();
    // What the cell shows: its own properties, the rest from the defaults.
    GridCell EffectiveCell(int col, int row) const;
    // The cell's own text; empty for a cell that does not exist.
    std::u16string_view CellText(int col, int row) const;
    void SetCellText(int col, int row, std::u16string_view text);
    // SetCellText of texts[k] at (firstCol + k, row) for every k, with the row found once and
    // one repaint for all: the way to fill a large grid.
    void SetRowTexts(int row, int firstCol, std::span<const std::u16string> texts);
    bool IsCellReadOnly(int col, int row) const { return EffectiveCell(col, row).ReadOnly(); }
    // Sets the property, then tells GridReadOnlyChanged.
    void SetCellReadOnly(int col, int row, bool readOnly);
    void SetColumnReadOnly(int col, bool readOnly); // rows 0 to the last
    void SetCellColors(int col, int row, COLORREF back, COLORREF text);
    void SetColumnColors(int col, COLORREF back, COLORREF text); // rows 0 to the last
    void SetCellFont(int col, int row, int fontIndex);
    void SetCellType(int col, int row, int type, unsigned style = 0);
    void SetCellLabelText(int col, int row, std::u16string_view choices);
    void SetCellAlignment(int col, int row, unsigned alignment);
    void SetCellDataType(int col, int row, int dataType);

    // Defaults: the grid's (every cell), the headings' and a column's (its data cells).
    const GridCell& GetGridDefault() const { return gridDefault_; }
    void SetGridDefault(const GridCell& cell);
    const GridCell& GetHeadingDefault() const { return headingDefault_; }
    void SetHeadingDefault(const GridCell& cell);
    const GridCell* GetColumnDefault(int col) const;
    void SetColumnDefault(int col, const GridCell& cell);

    // Fonts: cells name them by index; the default font is the grid default cell's.
    GridFonts& Fonts() { return fonts_; }
    const GridFonts& Fonts() const { return fonts_; }
    int AddFont(std::u16string_view face, int height, int weight);
    void SetDefaultFont(int index);
    // The font a cell is drawn in: its own, the default, or a plain fallback.
    CFont CellFont(const GridCell& effective) const;
    // A font of height int(zoom × 1.333 × size / 100) for the default cell, or for one cell
    // (bold or not, text wrapping).
    void SetDefaultFontSize(std::u16string_view face, int pointSize, int zoomPercent);
    void SetCellFont(int col, int row, std::u16string_view face, int pointSize, int zoomPercent,
                     bool bold);

    // Sizes in pixels; column -1 is the side heading, row -1 the top heading; 0 hides.
    int GetColWidth(int col) const { return layout_.ColumnWidth(col); }
    int GetRowHeight(int row) const { return layout_.RowHeight(row); }
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);
    void SetDefColWidth(int width) { layout_.SetDefaultColumnWidth(width); }
    void SetDefRowHeight(int height) { layout_.SetDefaultRowHeight(height); }
    int GetDefRowHeight() const { return layout_.DefaultRowHeight(); }
    // Showing a column fits its width to its contents; showing a row gives it the default
    // row height.
    void ShowColumn(int col, bool show);
    void ShowRow(int row, bool show);
    // 0: the mouse cannot resize; 1: heading edges can be dragged.
    void SetUserSizingMode(int mode) { sizingMode_ = mode; }
    int GetUserSizingMode() const { return sizingMode_; }

    // Measuring through the window's device context.
    CSize CellBestSize(CDC& dc, int col, int row) const;
    // The largest best size of the column's cells, rows -1 to the last, at least (20, 5).
    CSize MeasureColumn(int col);
    // Widens the column and heightens the row when the cell's best size is larger.
    void FitCell(int col, int row);
    // The room the cell's text takes at its column's width: a multi-line text's wrapped lines,
    // and the width of its longest line or word; an eliding cell asks for no width.
    CSize CellTextNeeds(CDC& dc, int col, int row) const;
    // Widens the shown columns and heightens the shown rows of the block (-1 for the headings)
    // whose cells' texts need more room than they have; rows that wait on demand are not
    // looked at.
    void FitToText(int firstCol, int lastCol, int firstRow, int lastRow);
    // Every size times ratio (the headings', the hidden stay hidden), then every column and
    // row widened and heightened to what the texts of the rows there need: a zoom scales the
    // fonts first and the sizes through this, for a font ratio times as high seldom takes
    // exactly ratio times the room.
    void Rescale(double ratio);
    // Every size as it was when taken (a zoom taken back puts back what the zoom scaled).
    GridSizes Sizes() const { return layout_.Sizes(); }
    void SetSizes(const GridSizes& sizes);
    // Fits the widths of columns first to last (-1 for the side heading) to their cells in
    // the first sampleRows rows (0: all).
    void BestFit(int firstCol, int lastCol, int sampleRows = 0, unsigned flags = kFitTopHeading);

    // The current cell, which may be a heading cell. False when the move was refused or the
    // cell is outside the grid.
    bool GotoCell(int col, int row);
    int GetCurrentCol() const { return curCol_; }
    int GetCurrentRow() const { return curRow_; }

    // Selection: blocks of cells. With multiple selection off it is the current cell alone.
    void EnableMultiSelect(bool enable) { multiSelect_ = enable; }
    bool MultiSelectEnabled() const { return multiSelect_; }
    void SelectRange(int left, int top, int right, int bottom);
    void AddToSelection(int left, int top, int right, int bottom);
    void ClearSelection(); // back to the current cell alone
    bool IsSelected(int col, int row) const;
    const std::vector<GridRange>& Selection() const { return selection_; }
    GridRange SelectionBounds() const;

    // Editing in place. StartEdit moves the current cell there (a refusal cancels), asks
    // MayEditCell, skips read-only cells, then tells GridEditStarting and shows an editor:
    // a line edit, or a drop list for a drop-list cell. A key above 0 is typed into it.
    bool StartEdit(int col, int row, int key = 0);
    bool StartEditWithKey(int key) { return StartEdit(curCol_, curRow_, key); }
    bool IsEditing() const { return editing_; }
    // Ends the edit: its text goes to the cell unless cancelled (GridEditFinished can refuse).
    // Whether the text was taken.
    bool EndEdit(bool cancel = false);
    CWnd* Editor() const;
    // The font of the cell being edited, for the editor to show its text in.
    CFont EditorFont() const { return CellFont(EffectiveCell(editCol_, editRow_)); }
    // Changes a cell as an edit would, without an editor: read-only cells and those
    // MayEditCell refuses are left alone, and GridEditFinished may refuse the text. Whether
    // the cell took it.
    bool EditCellText(int col, int row, std::u16string_view text);

    // The cell clipboard: the selected data cells as text, columns split by tabs and rows
    // ended by line breaks. Cut and paste change each cell through EditCellText.
    bool CopySelected();
    bool CutSelected();
    bool Paste();

    // Sorting: rows first to last (-1: the last row) by the columns' cells compared with
    // GridSortCompare, stable; whole rows move, keys beyond the column count included.
    void SortRows(std::span<const int> cols, unsigned flags, int firstRow = 0, int lastRow = -1);
    void SortRows(int col, unsigned flags, int firstRow = 0, int lastRow = -1) {
        SortRows(std::span<const int>(&col, 1), flags, firstRow, lastRow);
    }

    // Hints (tooltips) for cells, when enabled: GridHint's text for the cell under a point.
    void EnableHints(bool enable) { hints_ = enable; }
    std::optional<std::u16string> HintAt(CPoint client);

    // Geometry, scrolling and drawing.
    bool GetCellRect(int col, int row, CRect* rect) const { return layout_.CellRect(col, row, rect); }
    bool CellFromPoint(CPoint client, int* col, int* row) const {
        return layout_.HitTest(client, col, row);
    }
    GridEdge EdgeAt(CPoint client) const;
    int GetTopRow() const { return layout_.TopRow(); }
    int GetLeftCol() const { return layout_.LeftColumn(); }
    void SetTopRow(int row);
    void SetLeftCol(int col);
    GridScrollInfo ScrollInfo(bool vertical) const;
    // Draws the cells in view that meet clip (client pixels): headings, backgrounds, texts,
    // drop buttons, grid lines, the selection and the current cell.
    void Paint(CDC& dc, const CRect& clip) const;
    void RedrawAll() { Invalidate(false); }
    void RedrawCell(int col, int row);

    // The grid's background, where there are no cells.
    void SetBackgroundColor(COLORREF c) { background_ = c; }

protected:
    // Events. Defaults: a grid on its own.
    virtual void OnSetup() {}
    // Rows on demand: the row's cells, set through the ordinary cell operations.
    virtual void GridProvideRow(int row) {}
    virtual bool MayMoveToCell(int oldCol, int oldRow, int newCol, int newRow) { return true; }
    virtual void GridCellChanged(int oldCol, int newCol, int oldRow, int newRow) {}
    virtual bool MayEditCell(int col, int row, int key) { return true; }
    // Before the editor shows (null when there is none); its result is not used.
    virtual int GridEditStarting(int col, int row, CWnd* editor) { return 0; }
    // False refuses the text: the cell keeps what it had.
    virtual bool GridEditFinished(int col, int row, CWnd* editor, std::u16string_view text,
                                  bool cancelled) {
        return true;
    }
    // After a finished edit left by Tab, Enter or an arrow: false keeps the current cell.
    virtual bool GridEditContinue(int col, int row, int nextCol, int nextRow) { return true; }
    virtual bool GridCellTypeNotify(int typeId, int col, int row, int message,
                                    std::u16string_view text) {
        return true;
    }
    virtual void GridReadOnlyChanged(int col, int row) {}
    // Clicks, on cells and headings alike (the corner is (-1, -1)); down is false on release.
    virtual void GridLeftClick(int col, int row, bool down, const CRect& rect, CPoint p,
                               bool processed) {}
    virtual void GridRightClick(int col, int row, bool down, const CRect& rect, CPoint p,
                                bool processed) {}
    virtual void GridDoubleClick(int col, int row, const CRect& rect, CPoint p, bool processed) {}
    virtual void GridColumnSized(int col, int width) {}
    virtual void GridRowSized(int row, int height) {}
    virtual bool GridTopHeadingSized(int height) { return true; }
    virtual bool GridSideHeadingSized(int width) { return true; }
    virtual std::optional<std::u16string> GridHint(int col, int row) { return std::nullopt; }
    // Cells compared for sorting, null where there is none; the default compares by the
    // first cell's data type: numbers as numbers, the rest as texts.
    virtual int GridSortCompare(const GridCell* a, const GridCell* b, unsigned flags) const;
    // The cell context menu, in the cell area only: false shows none. The default menu is
    // Cut, Copy and Paste.
    virtual bool GridMenuStart(int col, int row, CMenu& menu) { return true; }
    virtual void GridMenuCommand(int col, int row, int command);

    // Window handlers.
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(int type, int cx, int cy) override;
    void OnPaint() override;
    bool OnEraseBkgnd(CDC*) override { return true; }
    void OnKeyDown(int key, int repeat, unsigned flags) override;
    void OnChar(int ch, int repeat, unsigned flags) override;
    void OnLButtonDown(unsigned flags, CPoint p) override;
    void OnLButtonUp(unsigned flags, CPoint p) override;
    void OnLButtonDblClk(unsigned flags, CPoint p) override;
    void OnRButtonDown(unsigned flags, CPoint p) override;
    void OnRButtonUp(unsigned flags, CPoint p) override;
    void OnMouseMove(unsigned flags, CPoint p) override;
    bool OnMouseWheel(unsigned flags, short delta, CPoint p) override;
    void OnHScroll(int code, int pos, CWnd* bar) override;
    void OnVScroll(int code, int pos, CWnd* bar) override;
    void OnContextMenu(CWnd* wnd, CPoint p) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    friend bool EndEditByKey(GridCtrl& grid, int key);

    struct Resize {
        GridEdge edge;
        int startPos = 0;
        int startSize = 0;
    };

    const GridCell& FallbackFor(int col, int row) const;
    // Asks for the row's cells when it waits on demand; the cells are a cache of the owner's
    // data, so a reader that is const may fill them.
    void Provide(int row) const {
        if (onDemandFrom_ >= 0 && row >= onDemandFrom_) ProvideWaiting(row);
    }
    void ProvideWaiting(int row) const;
    void ProvideRows(int first, int last) const;
    // The rows a column is measured over, from first on: every row, or with rows on demand
    // those before them and an even sample of them.
    std::vector<int> MeasuredRows(int first, int end) const;
    template <typename F> void Modify(int col, int row, F&& change) {
        Provide(row);
        change(cells_.At(col, row));
        Changed(col, row);
    }
    bool InGrid(int col, int row) const;
    // Moves the current cell and tells GridCellChanged, leaving the selection alone.
    bool MoveCurrent(int col, int row);
    void Changed(int col, int row);
    void CountsChanged();
    void ScrollStateChanged();
    // Keys.
    bool MoveBy(int dCol, int dRow, bool extend);
    bool MoveTo(int col, int row, bool extend);
    int StepColumn(int col, int step, bool wrap) const;
    int StepRow(int row, int step) const;
    void KeyTab(bool back);
    // The edit in place.
    bool MakeEditor(const GridCell& cell, int key, const CRect& rect);
    void FinishAndMove(int dCol, int dRow, bool wrap);
    void DropListChosen();
    bool StoreEdited(int col, int row, CWnd* editor, std::u16string_view text);
    // Mouse.
    void ClickDown(int col, int row, unsigned flags, CPoint p);
    void DragResize(CPoint p);
    void EndResize();
    CRect RectOf(int col, int row) const;
    // Painting.
    void PaintCell(CDC& dc, GridTextPainter& text, const GridSpan& col,
                   const GridSpan& row) const;
    void PaintLines(CDC& dc, const std::vector<GridSpan>& cols,
                    const std::vector<GridSpan>& rows) const;
    void PaintCurrent(CDC& dc) const;

    GridCells cells_;
    // Rows on demand: the first row that may wait (-1: none does) and, by row, whether it does.
    int onDemandFrom_ = -1;
    mutable std::vector<bool> waiting_;
    bool providing_ = false;
    GridLayout layout_;
    GridFonts fonts_;
    GridCell gridDefault_;
    GridCell headingDefault_;
    std::map<int, GridCell> columnDefaults_;
    int curCol_ = 0;
    int curRow_ = 0;
    std::vector<GridRange> selection_;
    int anchorCol_ = 0;
    int anchorRow_ = 0;
    bool multiSelect_ = false;
    bool selecting_ = false;
    bool hints_ = false;
    int sizingMode_ = 1;
    std::optional<Resize> resize_;
    COLORREF background_ = RGB(255, 255, 255);
    // The edit in place.
    bool editing_ = false;
    bool ending_ = false;
    int editCol_ = 0;
    int editRow_ = 0;
    std::unique_ptr<CWnd> editor_;
    // The last editor, kept until the next edit: it may end the edit from its own handler.
    std::unique_ptr<CWnd> retired_;
};

} // namespace grid
