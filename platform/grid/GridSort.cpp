// Sorting a grid's rows: the comparison of two cells and the stable reordering of whole rows.
#include <algorithm>
#include <numeric>

#include "base/parse.h"
#include "base/text.h"
#include "platform/grid/GridCtrl.h"

namespace grid {

namespace {

int Sign(double d) {
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

// A cell without text sorts after one with text; otherwise the texts' code units decide.
int CompareTexts(const GridCell& a, const GridCell& b) {
    bool noA = a.Text().empty(), noB = b.Text().empty();
    if (noA || noB) return noA == noB ? 0 : noA ? 1 : -1;
    return Sign(base::u16cmp(a.Text(), b.Text()));
}

bool IsNumberType(int type) {
    return type == kDataNumber || type == kDataBool || type == kDataCurrency;
}

} // namespace

int GridCtrl::GridSortCompare(const GridCell* a, const GridCell* b, unsigned flags) const {
    if (!a && !b) return 0;
    if (!a) return 1;
    if (!b) return -1;
    if (flags & kSortDescending) std::swap(a, b);
    if (IsNumberType(a->DataType()))
        return Sign(base::parseDouble(a->Text()) - base::parseDouble(b->Text()));
    return CompareTexts(*a, *b);
}

void GridCtrl::SortRows(std::span<const int> cols, unsigned flags, int firstRow, int lastRow) {
    if (editing_) EndEdit(false);
    int first = std::max(firstRow, 0);
    int last = lastRow < 0 ? GetNumberRows() - 1 : std::min(lastRow, GetNumberRows() - 1);
    if (first >= last || cols.empty()) return;
    int n = last - first + 1;
    // Whole rows move: every row in the range is filled first.
    ProvideRows(first, last);
    // The keys, looked up once: a missing cell stays missing.
    std::vector<std::vector<std::optional<GridCell>>> keys(cols.size());
    for (std::size_t k = 0; k < cols.size(); ++k)
        for (int r = first; r <= last; ++r)
            keys[k].push_back(cells_.Find(cols[k], r)
                                  ? std::optional<GridCell>(EffectiveCell(cols[k], r))
                                  : std::nullopt);
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (const auto& key : keys) {
            const auto& ka = key[static_cast<std::size_t>(a)];
            const auto& kb = key[static_cast<std::size_t>(b)];
            int c = GridSortCompare(ka ? &*ka : nullptr, kb ? &*kb : nullptr, flags);
            if (c != 0) return c < 0;
        }
        return false;
    });
    for (int& i : order)
        i += first;
    cells_.PermuteRows(first, order);
    layout_.PermuteRows(first, order);
    Invalidate(false);
}

} // namespace grid
