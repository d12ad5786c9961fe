// MavCUGSpread: the base of every window that shows a table (the data matrix, the preference-set
// matrix, the ranking details, the results matrix ...). It draws nothing itself: it holds one
// grid (MyCug, control id 200) that fills the view, and gives every table the same look, cell
// sizes scaled by a zoom factor, the font and zoom commands, Sort through the sort dialogs,
// Save as Spreadsheet (.xlsx) and Save as Text (.csv), the refusal to print, and the grid's
// events as virtual operations.
//
// A table window derives from it and:
//   - sets in its constructor viewId (its template id), sortKind and the sort keys, rowKind and
//     columnKind, optionsDialogId when it has an options dialog, and title;
//   - fills the grid in FillGrid from the model (called at the initial update and on every
//     update hint but 0, with the view's preference set current unless it is the data matrix);
//     sets dataRows and dataCols there, and, for objects listed in rows or columns, writes
//     their key cells (SetColumnKey / SetRowKey) so FindObjectRow finds them;
//   - overrides the grid events it needs (MayEditCell is false here: no cell can be edited).
// Sort keys: sortKey1/sortDir1 are the measure (column) key and direction, sortKey2/sortDir2
// the alternative (row) ones (sort dialog control ids 111-117 and 120-126).
#pragma once

#include <string>

#include "app/views/CMavQZNView.h"
#include "app/views/MyCug.h"

class goal;

class MavCUGSpread : public CMavQZNView {
public:
    // Kind codes of the hidden key cells.
    static constexpr int kKeyMeasure = -1;
    static constexpr int kKeyAlternative = -2;
    static constexpr int kKeyGoal = -3;

    MavCUGSpread();
    ~MavCUGSpread() override;

    // ---- the tables' virtual operations ----
    virtual void PrepareGrid() {}
    // Multiple selection; default and heading cells wrap their text, left and vertically
    // centred; headings read-only.
    virtual void SetDefaultCellStyle();
    // Every column int(zoom × 150) wide, every row int(zoom × row height) high, then the data
    // columns and the side heading fitted to their contents.
    virtual void SetCellSizes();
    // The same sizes without fitting any column to its texts.
    void SizeCellsUniformly();
    virtual bool ColumnTest(int flag, int column) { return flag != 0 && column != 0; }
    virtual bool ColumnShown(int kind, int column) { return true; }
    virtual std::u16string DupCellText(int row, int column);
    // The column (inColumns) or row whose key cells name the object; -1 when none.
    virtual int FindObjectRow(namedclass* object, bool inColumns);
    // The column or row headed by the member's (or alternative's, category's) name; -1 when none.
    virtual int FindMemberCell(namedclass* object, bool inColumns);
    virtual void FillGrid() {}
    virtual void GridHook() {}
    // Marks the document modified, updates every other view with the hint and refills.
    virtual void NotifyChange(int hint);
    virtual std::u16string GetCellText(int column, int row);
    virtual void RefusePreview();
    virtual void RefusePrint();

    // ---- the grid's events (MyCug passes them on) ----
    virtual bool MayEditCell(int col, int row, int key) { return false; }
    virtual bool GridEditFinished(int col, int row, CWnd* editor, std::u16string_view text,
                                  bool cancelled) {
        return true;
    }
    virtual bool GridEditContinue(int col, int row, int nextCol, int nextRow) { return true; }
    virtual int GridEditStarting(int col, int row, CWnd* editor) { return 0; }
    virtual void GridCellChanged(int oldCol, int newCol, int oldRow, int newRow) {}
    virtual void GridRowSized(int row, int height) {}
    virtual bool GridTopHeadingSized(int height) { return true; }
    virtual bool GridSideHeadingSized(int width) { return true; }
    virtual void GridColumnSized(int col, int width) {}
    virtual void GridLeftClick(int col, int row, bool down, const CRect& rect, CPoint point,
                               bool processed) {}
    virtual void GridRightClick(int col, int row, bool down, const CRect& rect, CPoint point,
                                bool processed) {}
    virtual void GridDoubleClick(int col, int row, const CRect& rect, CPoint point,
                                 bool processed) {}
    virtual bool GridCellTypeNotify(int typeId, int col, int row, int message,
                                    std::u16string_view text) {
        return true;
    }
    virtual void GridReadOnlyChanged(int col, int row) {}
    // A row that waits on demand (grid::GridCtrl::SetRowsOnDemand) is needed: its cells.
    virtual void GridProvideRow(int row) {}

    // ---- helpers for the tables ----
    // The cell's text read as a number (0 when it holds none).
    int ReadCellInt(int row, int column) const;
    double ReadCellDouble(int row, int column) const;
    // The object of the array named by the column's top heading (or the row's side heading):
    // by name, else by long name; null when none.
    namedclass* FindHeadingObject(int index, bool inColumns, namedarr* array);
    // Key cells: the object's number and kind code below the data rows of a column (rows
    // dataRows + 2 and + 3), or right of the data columns of a row.
    void SetColumnKey(int column, int number, int kind);
    void SetRowKey(int row, int number, int kind);
    // A font of the face at the point size times the zoom factor becomes the grid's font.
    void SetGridFont(std::u16string_view face, int pointSize);
    // Replaces every font of the grid by this one and sets the text colour.
    void ApplyFont(const LOGFONT& font, COLORREF color);
    void SetGridTextColor(COLORREF color);
    // Scales the font, the headings and the cell sizes by zoomFactor / previous; a column or
    // row whose texts then need more room gets it.
    void ApplyZoom(float previous);
    // The rows of the given height a window of the grid's height shows from the top: a table
    // that keeps its later rows on demand writes these at once.
    int RowsInWindow(int height);
    // The kind code the key cells give an object, 0 for an object of no listed kind.
    static int KeyKind(namedclass* object);

    void ListShownObjects(ShownObjects& shown) override;

    // ---- framework ----
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    void Rebuild() override;

    // ---- members: the grid, then the layout and settings every fill of it works from ----
    MyCug grid;
    int dataRows = 0;
    int dataCols = 0;
    int firstDataRow = 1;
    COLORREF fontColor = RGB(0, 0, 0);
    goal* goalShown = nullptr; // the overall goal unless a subclass chose one before its update
    float zoomFactor = 1.0f;
    int gridFontIndex = -1;
    float rowHeight = 25.0f;
    bool closeAtCreate = false;
    bool refill = false;

protected:
    const CommandMap& GetCommandMap() const override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnDestroy() override;
    void OnSize(int type, int cx, int cy) override;
    void OnSetFocus(CWnd* oldWnd) override;
    void OnKillFocus(CWnd* newWnd) override;
    bool OnEraseBkgnd(CDC* dc) override { return true; }

    // Refills the grid under the view's preference set (the data matrix fills under the
    // current one) and repaints.
    void Refill(bool underOwnSet);

    // Commands.
    void OnChangeFont();
    void OnZoomCommand();
    void OnZoomInCommand();
    void OnZoomOutCommand();
    void OnSaveAsSpreadsheet();
    void OnSaveAsTextCommand();
    void OnSortCommand();
    void OnCopyCells();
    void OnPrintRefused() { RefusePrint(); }
    void OnPreviewRefused() { RefusePreview(); }
    void OnUpdateSortAlways(CCmdUI* ui);
    void OnUpdateEnabled(CCmdUI* ui);

private:
    // The file the user chooses in the save dialog with the filter and extension; empty when
    // cancelled.
    std::u16string ChooseOutputFile(std::u16string_view filter, std::u16string_view extension);

    // What a zoom step changes: the factor, the font the grid draws in and every size.
    struct ZoomState {
        float factor = 1.0f;
        LOGFONT font;
        grid::GridSizes sizes;
        friend bool operator==(const ZoomState&, const ZoomState&) = default;
    };
    ZoomState ZoomNow() const;
    // Zoom In (in) or Out by 1.2, or the last step taken back: in and out again gives the font
    // and every size back as they were, where scaling twice would truncate them.
    void StepZoom(bool in);
    void PutZoomBack(const ZoomState& state);
    ZoomSteps<ZoomState> gridZoomSteps_;
};
