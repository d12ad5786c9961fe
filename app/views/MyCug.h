// MyCug: the table control of the program's windows. It is the platform's grid with the
// program's default font, its events passed on to the window that hosts it, editing that the
// window must allow, hints naming the cell, and the two files a table is saved in.
//
// Hosts: a spreadsheet view (MavCUGSpread, found as the parent at setup) hears every event and
// answers those that ask; any other parent that implements MyCugClickHandler (the SMARTER
// weight view) hears the left clicks. Without a spreadsheet view every event is allowed.
#pragma once

#include <optional>
#include <string>

#include "platform/grid/GridCtrl.h"
#include "platform/workbook/Status.h"
#include "platform/workbook/TextTable.h"

class MavCUGSpread;

// A window other than a spreadsheet view that shows a MyCug and wants to know of its left
// clicks (down and up; headings and the corner are column or row -1).
class MyCugClickHandler {
public:
    virtual ~MyCugClickHandler() = default;
    virtual void OnGridLeftClick(int col, int row, bool down, const CRect& rect, CPoint point,
                                 bool processed) = 0;
};

class MyCug : public grid::GridCtrl {
public:
    static constexpr int kControlId = 200;

    // The texts the two files hold: every cell with the headings (top heading first, side
    // heading leftmost), or the data cells alone. Valid while the grid is unchanged.
    workbook::TextTable TableWithHeadings() const;
    workbook::TextTable DataCells() const;
    // Comma-separated UTF-16 text of every cell with the headings, after a byte-order mark,
    // each field followed by ","; fields that hold a comma, a quote or a line break are
    // quoted. Written beside the file and renamed over it. False after "Could not openn file
    // %s"; the old file is intact.
    bool SaveText(const std::u16string& path);
    // A workbook of every cell with the headings (texts), data cells that are numbers as
    // numbers, under the same safe replacement. False after telling the user why; the old file
    // is intact.
    bool SaveXlsx(const std::u16string& path);

    // The font of setup (Arial 20, weight 500), made the grid's default font.
    int GridFontIndex() const { return gridFont_; }

    MavCUGSpread* table = nullptr;
    MyCugClickHandler* weightView = nullptr;

protected:
    void OnSetup() override;
    void GridCellChanged(int oldCol, int newCol, int oldRow, int newRow) override;
    bool MayEditCell(int col, int row, int key) override;
    int GridEditStarting(int col, int row, CWnd* editor) override;
    bool GridEditFinished(int col, int row, CWnd* editor, std::u16string_view text,
                          bool cancelled) override;
    bool GridEditContinue(int col, int row, int nextCol, int nextRow) override;
    bool GridCellTypeNotify(int typeId, int col, int row, int message,
                            std::u16string_view text) override;
    void GridReadOnlyChanged(int col, int row) override;
    void GridProvideRow(int row) override;
    void GridLeftClick(int col, int row, bool down, const CRect& rect, CPoint p,
                       bool processed) override;
    void GridRightClick(int col, int row, bool down, const CRect& rect, CPoint p,
                        bool processed) override;
    void GridDoubleClick(int col, int row, const CRect& rect, CPoint p, bool processed) override;
    void GridColumnSized(int col, int width) override;
    void GridRowSized(int row, int height) override;
    bool GridTopHeadingSized(int height) override;
    bool GridSideHeadingSized(int width) override;
    std::optional<std::u16string> GridHint(int col, int row) override;

private:
    int gridFont_ = -1;
};
