// A table of texts as the writers read it: a size and a way to read each cell, so a table is
// written straight from wherever it lives (a grid, say) without a copy.
#pragma once

#include <functional>
#include <string_view>

namespace workbook {

struct TextTable {
    int rows = 0;
    int columns = 0;
    // The text of a cell, row and column counted from 0; the view must stay valid until the
    // next call.
    std::function<std::u16string_view(int row, int column)> text;
};

} // namespace workbook
