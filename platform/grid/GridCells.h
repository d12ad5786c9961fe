// The cells of a grid, kept sparsely by row and column: only cells that were set exist, at any
// place, inside the grid's counts or beyond them, headings (-1) included.
#pragma once

#include <map>
#include <span>

#include "platform/grid/GridCell.h"

namespace grid {

class GridCells {
public:
    using Row = std::map<int, GridCell>;

    const GridCell* Find(int col, int row) const;
    GridCell* Find(int col, int row);
    // The cell, made empty when it does not exist.
    GridCell& At(int col, int row);
    // The row's cells, made empty when the row has none.
    Row& RowAt(int row) { return rows_[row]; }
    void Erase(int col, int row);
    void Clear() { rows_.clear(); }

    const std::map<int, Row>& Rows() const { return rows_; }
    // Rows first..first+order.size()-1 take the rows order names, by their old numbers:
    // order[i] is the old number of the row that ends at first + i. Whole rows move, cells
    // beyond the column count included.
    void PermuteRows(int first, std::span<const int> order);

private:
    std::map<int, Row> rows_;
};

} // namespace grid
