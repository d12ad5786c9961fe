// Where a grid's cells are: column widths and row heights (0 hides), the headings' sizes, the
// first row and column scrolled into view, and the positions and hits that follow from them.
// Only what is in view is ever walked, so the cost does not grow with the grid.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "platform/core/WinTypes.h"

namespace grid {

// A column or row in view: its number, where it starts and its size in pixels.
struct GridSpan {
    int index = 0;
    int start = 0;
    int size = 0;
};

// The sizes of a grid's columns, rows and headings, and the defaults new ones get, apart from
// where it is scrolled: to be compared and put back as they were.
struct GridSizes {
    std::vector<int> widths;
    std::vector<int> heights;
    int sideWidth = 0;
    int topHeight = 0;
    int defaultWidth = 0;
    int defaultHeight = 0;
    friend bool operator==(const GridSizes&, const GridSizes&) = default;
};

// A heading edge the mouse can drag.
struct GridEdge {
    enum class Kind { None, Column, Row, SideHeading, TopHeading };
    Kind kind = Kind::None;
    int index = 0; // the column or row whose far edge it is
};

class GridLayout {
public:
    GridLayout();

    // New columns and rows get the default sizes; the ones that stay keep theirs.
    void SetColumnCount(int count);
    void SetRowCount(int count);
    int ColumnCount() const { return static_cast<int>(widths_.size()); }
    int RowCount() const { return static_cast<int>(heights_.size()); }
    void SetDefaultColumnWidth(int width) { defaultWidth_ = std::max(0, width); }
    void SetDefaultRowHeight(int height) { defaultHeight_ = std::max(0, height); }
    int DefaultColumnWidth() const { return defaultWidth_; }
    int DefaultRowHeight() const { return defaultHeight_; }

    // Column -1 is the side heading, row -1 the top heading; places outside the grid are 0.
    int ColumnWidth(int col) const;
    int RowHeight(int row) const;
    void SetColumnWidth(int col, int width);
    void SetRowHeight(int row, int height);
    // Row first + i takes the height row order[i] had (a sort moves whole rows).
    void PermuteRows(int first, std::span<const int> order);
    // Every size times ratio, truncated: columns, rows, headings and the defaults new ones
    // get; what is hidden stays hidden.
    void Scale(double ratio);
    GridSizes Sizes() const;
    // Sizes taken from a layout of as many columns and rows; others are left as they are.
    void SetSizes(const GridSizes& sizes);

    // The client area the grid is shown in.
    void SetViewSize(CSize size);
    CSize ViewSize() const { return view_; }

    // Scrolling: the first data column and row in view, kept between 0 and the last place from
    // which the rest still fills the view.
    int LeftColumn() const { return left_; }
    int TopRow() const { return top_; }
    void SetLeftColumn(int col);
    void SetTopRow(int row);
    int MaxLeftColumn() const;
    int MaxTopRow() const;
    // How many data rows or columns are wholly in view from the current position (at least 1).
    int RowsInView() const;
    int ColumnsInView() const;
    // Scrolls so the data cell is wholly in view when it can be; false when nothing moved.
    bool ScrollIntoView(int col, int row);

    // What is in view, headings first when they are shown; hidden ones are left out.
    std::vector<GridSpan> VisibleColumns() const;
    std::vector<GridSpan> VisibleRows() const;
    // The cell's rectangle in client pixels; false when it is not in view.
    bool CellRect(int col, int row, CRect* rect) const;
    // The cell under a client point, headings included; false outside every cell.
    bool HitTest(CPoint p, int* col, int* row) const;
    // The heading edge under a client point, within a few pixels.
    GridEdge EdgeAt(CPoint p) const;

private:
    bool ColumnSpan(int col, GridSpan* span) const;
    bool RowSpan(int row, GridSpan* span) const;
    int DataWidth() const { return view_.cx - ColumnWidth(-1); }
    int DataHeight() const { return view_.cy - RowHeight(-1); }

    std::vector<int> widths_;
    std::vector<int> heights_;
    int sideWidth_ = 40;
    int topHeight_ = 20;
    int defaultWidth_ = 75;
    int defaultHeight_ = 25;
    int left_ = 0;
    int top_ = 0;
    CSize view_;
};

} // namespace grid
