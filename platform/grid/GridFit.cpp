// Measuring cells through the window's device context, and fitting columns and rows to them.
#include <algorithm>
#include <vector>

#include "platform/core/CDC.h"
#include "platform/grid/GridCtrl.h"
#include "platform/grid/GridLook.h"

namespace grid {

namespace {

// The floor for measured columns: BestFit uses just the width, MeasureColumn both, so a column of
// empty cells still comes out at least 20 wide.
constexpr CSize kLeastColumnSize(20, 5);
// With rows on demand, how many of them a column's width is measured over.
constexpr int kMeasuredSample = 128;

// The widest line and the height of all lines.
CSize TextSize(CDC& dc, std::u16string_view text, int lineHeight, bool multiLine) {
    if (!multiLine) return CSize(dc.GetTextExtent(text).cx, lineHeight);
    CSize size(0, 0);
    while (true) {
        std::size_t end = text.find_first_of(u"\r\n");
        size.cx = std::max(size.cx, dc.GetTextExtent(text.substr(0, end)).cx);
        size.cy += lineHeight;
        if (end == std::u16string_view::npos) break;
        // A CR LF pair is one break, so two lines joined by it at a line height of 16 come to 32;
        // a break at the very end adds an empty line.
        if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
        text.remove_prefix(end + 1);
    }
    return size;
}

} // namespace

// The room a cell wants without word wrapping: text, margins on both sides and, for a drop list,
// its button. The font stays selected in dc, so each measurement has to select its own first.
CSize GridCtrl::CellBestSize(CDC& dc, int col, int row) const {
    GridCell cell = EffectiveCell(col, row);
    dc.SelectObject(CellFont(cell));
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    bool multi = cell.Type() == kCellNormal && (cell.TypeStyle() & kStyleMultiLine);
    CSize text = TextSize(dc, cell.Text(), tm.tmHeight, multi);
    int button = cell.Type() == kCellDropList ? look::kDropButtonWidth : 0;
    return CSize(text.cx + 2 * look::kMarginX + button, text.cy + 2 * look::kMarginY);
}

// Unlike CellBestSize, this wraps multi-line text at the column's present width, so the height it
// gives goes stale when that width changes. Empty cells need nothing, and a cell with the ellipsis
// style reports width 0, which never widens a column.
CSize GridCtrl::CellTextNeeds(CDC& dc, int col, int row) const {
    GridCell cell = EffectiveCell(col, row);
    if (cell.Text().empty()) return CSize(0, 0);
    dc.SelectObject(CellFont(cell));
    const int button = cell.Type() == kCellDropList ? look::kDropButtonWidth : 0;
    const bool multi = cell.Type() == kCellNormal && (cell.TypeStyle() & kStyleMultiLine);
    const bool shrinks = cell.Type() == kCellNormal && (cell.TypeStyle() & kStyleEllipsis);
    // Wrapped at the room the column gives: a word longer than that stands out of it.
    CRect text(0, 0, std::max(1, GetColWidth(col) - 2 * look::kMarginX - button), 0);
    dc.DrawText(cell.Text(), &text,
                DT_CALCRECT | DT_NOPREFIX | (multi ? DT_WORDBREAK : DT_SINGLELINE));
    const int width = shrinks ? 0 : text.Width() + 2 * look::kMarginX + button;
    return CSize(width, text.Height() + 2 * look::kMarginY);
}

// Sizes only grow here, and hidden columns and rows stay hidden. Changes go straight to layout_,
// so the scroll state and the repaint are dealt with once, at the end.
void GridCtrl::FitToText(int firstCol, int lastCol, int firstRow, int lastRow) {
    CClientDC dc(this);
    lastCol = std::min(lastCol, GetNumberCols() - 1);
    std::vector<int> rows;
    for (int row = std::max(firstRow, -1); row <= std::min(lastRow, GetNumberRows() - 1); ++row)
        if (GetRowHeight(row) > 0 && RowProvided(row)) rows.push_back(row);
    // Widths first: how high a wrapped text stands depends on them.
    for (int col = std::max(firstCol, -1); col <= lastCol; ++col)
        for (int row : rows)
            if (GetColWidth(col) > 0) {
                const int width = CellTextNeeds(dc, col, row).cx;
                if (width > GetColWidth(col)) layout_.SetColumnWidth(col, width);
            }
    for (int row : rows)
        for (int col = std::max(firstCol, -1); col <= lastCol; ++col)
            if (GetColWidth(col) > 0) {
                const int height = CellTextNeeds(dc, col, row).cy;
                if (height > GetRowHeight(row)) layout_.SetRowHeight(row, height);
            }
    ScrollStateChanged();
    Invalidate(false);
}

// Scaled sizes are truncated and may fall short of their text, so a fit over the whole grid
// follows, headings (-1) included.
void GridCtrl::Rescale(double ratio) {
    layout_.Scale(ratio);
    FitToText(-1, GetNumberCols() - 1, -1, GetNumberRows() - 1);
}

void GridCtrl::SetSizes(const GridSizes& sizes) {
    layout_.SetSizes(sizes);
    ScrollStateChanged();
    Invalidate(false);
}

// Picks from first up to, not including, end: each row before onDemandFrom_, then at most
// kMeasuredSample of the rest. With first 0, end 1000 and onDemandFrom_ 100, 900 rows wait and 128
// are taken: 100, 107, 114 and so on to 992.
std::vector<int> GridCtrl::MeasuredRows(int first, int end) const {
    std::vector<int> rows;
    const int waitFrom = RowsOnDemand() ? std::max(onDemandFrom_, first) : end;
    for (int row = first; row < std::min(waitFrom, end); ++row)
        rows.push_back(row);
    const int waiting = end - waitFrom;
    if (waiting <= 0) return rows;
    // An even sample, the first row of them included: measuring every row would fill them all.
    const int taken = std::min(waiting, kMeasuredSample);
    // The product is taken in 64 bits: 127 times 20 million no longer fits an int.
    for (int k = 0; k < taken; ++k)
        rows.push_back(waitFrom + static_cast<int>(static_cast<long long>(k) * waiting / taken));
    return rows;
}

CSize GridCtrl::MeasureColumn(int col) {
    CClientDC dc(this);
    CSize best = kLeastColumnSize;
    for (int row : MeasuredRows(-1, GetNumberRows())) {
        CSize s = CellBestSize(dc, col, row);
        best.cx = std::max(best.cx, s.cx);
        best.cy = std::max(best.cy, s.cy);
    }
    return best;
}

// Grows the column and the row to the cell and never shrinks them.
void GridCtrl::FitCell(int col, int row) {
    CClientDC dc(this);
    CSize s = CellBestSize(dc, col, row);
    if (s.cx > GetColWidth(col)) SetColWidth(col, s.cx);
    if (s.cy > GetRowHeight(row)) SetRowHeight(row, s.cy);
}

// Unlike FitToText, this can also narrow a column. A sampleRows of 0 or less means all rows;
// otherwise only the first that many are looked at.
void GridCtrl::BestFit(int firstCol, int lastCol, int sampleRows, unsigned flags) {
    CClientDC dc(this);
    int rows = sampleRows > 0 ? std::min(sampleRows, GetNumberRows()) : GetNumberRows();
    int firstRow = (flags & kFitTopHeading) ? -1 : 0;
    for (int col = std::max(firstCol, -1); col <= std::min(lastCol, GetNumberCols() - 1); ++col) {
        int widest = kLeastColumnSize.cx;
        long long sum = 0;
        int counted = 0;
        for (int row : MeasuredRows(firstRow, rows)) {
            // A hidden row shows nothing to fit.
            if (row >= 0 && GetRowHeight(row) == 0) continue;
            int w = CellBestSize(dc, col, row).cx;
            widest = std::max(widest, w);
            // Empty cells stay out of the average: widths 40 and 60 beside an empty cell give 50,
            // where the widest would be 60. If every cell is empty, counted stays 0 and the widest
            // is used.
            if (!CellText(col, row).empty()) sum += w, ++counted;
        }
        int width = (flags & kFitAverage) && counted > 0
                        ? std::max(kLeastColumnSize.cx, static_cast<int>(sum / counted))
                        : widest;
        layout_.SetColumnWidth(col, width);
    }
    ScrollStateChanged();
    Invalidate(false);
}

} // namespace grid
