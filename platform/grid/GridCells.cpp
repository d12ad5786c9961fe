/*
 * Finds, creates, erases and reorders cells in a map of rows, each itself a map by column.
 */
#include "platform/grid/GridCells.h"

#include <vector>

namespace grid {

const GridCell* GridCells::Find(int col, int row) const {
    auto r = rows_.find(row);
    if (r == rows_.end()) return nullptr;
    auto c = r->second.find(col);
    return c == r->second.end() ? nullptr : &c->second;
}

GridCell* GridCells::Find(int col, int row) {
    return const_cast<GridCell*>(static_cast<const GridCells*>(this)->Find(col, row));
}

GridCell& GridCells::At(int col, int row) {
    return rows_[row][col];
}

void GridCells::Erase(int col, int row) {
    auto r = rows_.find(row);
    if (r == rows_.end()) return;
    r->second.erase(col);
    // A row goes with its last cell, so Rows() does not list it as an empty one.
    if (r->second.empty()) rows_.erase(r);
}

void GridCells::PermuteRows(int first, std::span<const int> order) {
    // The rows are all taken out before one is put back, as a target may also be a source: first 4
    // with order {5, 4} swaps rows 4 and 5.
    std::vector<Row> moved(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto r = rows_.find(order[i]);
        if (r != rows_.end()) moved[i] = std::move(r->second);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        int row = first + static_cast<int>(i);
        if (moved[i].empty())
            rows_.erase(row);
        else
            rows_[row] = std::move(moved[i]);
    }
}

} // namespace grid
