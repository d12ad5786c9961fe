/*
 * Turns column and row sizes and a scroll position into pixel places, and points back into cells
 * and edges. The lengths of widths_ and heights_ are the grid's counts, and index -1 stands for a
 * heading, which stays in place while the data scrolls. Changes to the counts, the view or all
 * sizes at once end by setting left_ and top_ again, which clamps them to the new limits. Hit
 * tests walk the same spans that VisibleColumns and VisibleRows give out, so both agree on what is
 * where.
 */
#include "platform/grid/GridLayout.h"

#include <cstdlib>

namespace grid {

namespace {

// How near an edge the mouse must be to take it.
constexpr int kEdgeReach = 3;

// The last first item from which the items to the end fit in avail (sizes by index).
template <typename Size> int LastStart(int count, int avail, Size size) {
    // Adds sizes from the end backwards: with five rows of 25 in 60, the third from the end makes
    // 75, so the answer is row 3. A last item too big for the view is still a valid start; with no
    // items the answer is 0.
    int sum = 0;
    for (int i = count - 1; i >= 0; --i) {
        sum += size(i);
        if (sum > avail) return std::min(i + 1, count - 1);
    }
    return 0;
}

// How many items from first fit wholly in avail, hidden ones not counted; at least 1.
template <typename Size> int CountInView(int first, int count, int avail, Size size) {
    int used = 0, n = 0;
    for (int i = first; i < count; ++i) {
        int s = size(i);
        if (s == 0) continue;
        if (used + s > avail) break;
        used += s;
        ++n;
    }
    // The Page Up and Page Down keys step by this count, so it must not be 0 even when the first
    // item is larger than the view.
    return std::max(n, 1);
}

// The first item moved on until item ends within avail (or is the first).
template <typename Size> int StartShowing(int first, int item, int avail, Size size) {
    if (item < first) return item;
    int end = 0;
    for (int i = first; i <= item; ++i)
        end += size(i);
    // To show item 6 from 2, with sizes of 25 in 60: the run is 125, and dropping 2, 3 and 4
    // leaves 50, so 5 comes first. An item larger than avail becomes the first itself.
    while (first < item && end > avail)
        end -= size(first++);
    return first;
}

std::vector<GridSpan> InView(int heading, int first, int count, int origin, int limit,
                             const std::vector<int>& sizes) {
    std::vector<GridSpan> out;
    if (heading > 0) out.push_back({-1, 0, heading});
    int at = origin;
    // An item counts as in view once it starts before limit, so the last span may reach past it.
    for (int i = std::max(first, 0); i < count && at < limit; ++i) {
        int s = sizes[static_cast<std::size_t>(i)];
        if (s == 0) continue;
        out.push_back({i, at, s});
        at += s;
    }
    return out;
}

// Where item lies when the items from first on follow the heading of size heading; false when
// it is hidden or out of view.
bool SpanOf(int item, int first, int heading, int limit, const std::vector<int>& sizes,
            GridSpan* span) {
    if (item == -1) {
        *span = {-1, 0, heading};
        return heading > 0;
    }
    int count = static_cast<int>(sizes.size());
    if (item < first || item >= count || sizes[static_cast<std::size_t>(item)] == 0) return false;
    int at = heading;
    for (int i = first; i < item && at < limit; ++i)
        at += sizes[static_cast<std::size_t>(i)];
    *span = {item, at, sizes[static_cast<std::size_t>(item)]};
    return at < limit;
}

} // namespace

GridLayout::GridLayout() = default;

void GridLayout::SetColumnCount(int count) {
    // Fewer columns can leave left_ beyond the last useful start, hence the second step.
    widths_.resize(static_cast<std::size_t>(std::max(0, count)), defaultWidth_);
    SetLeftColumn(left_);
}

void GridLayout::SetRowCount(int count) {
    heights_.resize(static_cast<std::size_t>(std::max(0, count)), defaultHeight_);
    SetTopRow(top_);
}

int GridLayout::ColumnWidth(int col) const {
    if (col == -1) return sideWidth_;
    return col >= 0 && col < ColumnCount() ? widths_[static_cast<std::size_t>(col)] : 0;
}

int GridLayout::RowHeight(int row) const {
    if (row == -1) return topHeight_;
    return row >= 0 && row < RowCount() ? heights_[static_cast<std::size_t>(row)] : 0;
}

void GridLayout::SetColumnWidth(int col, int width) {
    width = std::max(0, width);
    if (col == -1) sideWidth_ = width;
    if (col >= 0 && col < ColumnCount()) widths_[static_cast<std::size_t>(col)] = width;
}

void GridLayout::SetRowHeight(int row, int height) {
    height = std::max(0, height);
    if (row == -1) topHeight_ = height;
    if (row >= 0 && row < RowCount()) heights_[static_cast<std::size_t>(row)] = height;
}

void GridLayout::PermuteRows(int first, std::span<const int> order) {
    // All heights are read before one is written, since a row can be both source and target. With
    // first 0, order {2, 0, 1} turns heights 10, 20, 30 into 30, 10, 20. The entries are row
    // numbers in the grid, not offsets from first.
    std::vector<int> moved;
    for (int old : order)
        moved.push_back(RowHeight(old));
    for (std::size_t i = 0; i < moved.size(); ++i)
        SetRowHeight(first + static_cast<int>(i), moved[i]);
}

void GridLayout::Scale(double ratio) {
    // Truncation makes scaling one-way: 25 times 1.5 gives 37, and 37 divided by 1.5 gives 24. To
    // return to earlier sizes exactly, keep Sizes() and hand it to SetSizes.
    auto scaled = [ratio](int& size) { size = std::max(0, static_cast<int>(ratio * size)); };
    for (std::vector<int>* sizes : {&widths_, &heights_})
        for (int& size : *sizes)
            scaled(size);
    for (int* size : {&sideWidth_, &topHeight_, &defaultWidth_, &defaultHeight_})
        scaled(*size);
    SetLeftColumn(left_);
    SetTopRow(top_);
}

GridSizes GridLayout::Sizes() const {
    return {widths_, heights_, sideWidth_, topHeight_, defaultWidth_, defaultHeight_};
}

void GridLayout::SetSizes(const GridSizes& sizes) {
    // Taking vectors of another length would change how many columns or rows the grid has.
    if (sizes.widths.size() != widths_.size() || sizes.heights.size() != heights_.size()) return;
    widths_ = sizes.widths;
    heights_ = sizes.heights;
    sideWidth_ = sizes.sideWidth;
    topHeight_ = sizes.topHeight;
    defaultWidth_ = sizes.defaultWidth;
    defaultHeight_ = sizes.defaultHeight;
    SetLeftColumn(left_);
    SetTopRow(top_);
}

void GridLayout::SetViewSize(CSize size) {
    view_ = size;
    SetLeftColumn(left_);
    SetTopRow(top_);
}

int GridLayout::MaxLeftColumn() const {
    return LastStart(ColumnCount(), DataWidth(), [this](int c) { return ColumnWidth(c); });
}

int GridLayout::MaxTopRow() const {
    return LastStart(RowCount(), DataHeight(), [this](int r) { return RowHeight(r); });
}

void GridLayout::SetLeftColumn(int col) {
    left_ = std::clamp(col, 0, std::max(0, MaxLeftColumn()));
}

void GridLayout::SetTopRow(int row) {
    top_ = std::clamp(row, 0, std::max(0, MaxTopRow()));
}

int GridLayout::RowsInView() const {
    return CountInView(top_, RowCount(), DataHeight(), [this](int r) { return RowHeight(r); });
}

int GridLayout::ColumnsInView() const {
    return CountInView(left_, ColumnCount(), DataWidth(), [this](int c) { return ColumnWidth(c); });
}

// A heading or an index outside the grid leaves its direction alone, so (-1, 12) scrolls only the
// rows.
bool GridLayout::ScrollIntoView(int col, int row) {
    int left = left_, top = top_;
    if (col >= 0 && col < ColumnCount())
        left_ = StartShowing(left_, col, DataWidth(), [this](int c) { return ColumnWidth(c); });
    if (row >= 0 && row < RowCount())
        top_ = StartShowing(top_, row, DataHeight(), [this](int r) { return RowHeight(r); });
    return left != left_ || top != top_;
}

std::vector<GridSpan> GridLayout::VisibleColumns() const {
    // The heading's width goes in twice, as its own size and as the place where the data starts.
    // With a side heading of 40, left_ 2 and widths of 75, the spans start at 0 for the heading,
    // 40 for column 2 and 115 for column 3.
    return InView(sideWidth_, left_, ColumnCount(), sideWidth_, view_.cx, widths_);
}

std::vector<GridSpan> GridLayout::VisibleRows() const {
    return InView(topHeight_, top_, RowCount(), topHeight_, view_.cy, heights_);
}

bool GridLayout::ColumnSpan(int col, GridSpan* span) const {
    return SpanOf(col, left_, sideWidth_, view_.cx, widths_, span);
}

bool GridLayout::RowSpan(int row, GridSpan* span) const {
    return SpanOf(row, top_, topHeight_, view_.cy, heights_, span);
}

bool GridLayout::CellRect(int col, int row, CRect* rect) const {
    GridSpan c, r;
    // rect is written only when both spans are in view, and it may be null for a plain test.
    if (!ColumnSpan(col, &c) || !RowSpan(row, &r)) return false;
    if (rect) *rect = CRect(c.start, r.start, c.start + c.size, r.start + r.size);
    return true;
}

bool GridLayout::HitTest(CPoint p, int* col, int* row) const {
    auto find = [](const std::vector<GridSpan>& spans, int at, int* index) {
        for (const GridSpan& s : spans)
            if (at >= s.start && at < s.start + s.size) {
                *index = s.index;
                return true;
            }
        return false;
    };
    int c = 0, r = 0;
    // Both directions must hit before either result is written, so a miss leaves the caller's
    // values as they were.
    if (!find(VisibleColumns(), p.x, &c) || !find(VisibleRows(), p.y, &r)) return false;
    if (col) *col = c;
    if (row) *row = r;
    return true;
}

GridEdge GridLayout::EdgeAt(CPoint p) const {
    using Kind = GridEdge::Kind;
    bool inTop = p.y >= 0 && p.y < topHeight_ + kEdgeReach;
    bool inSide = p.x >= 0 && p.x < sideWidth_ + kEdgeReach;
    // The headings' own edges go first, so a narrow first column cannot cover them: with a side
    // heading of 40, x 42 takes its edge even if column 0 ends at 44. A heading of size 0 can
    // still be caught, as its edge then lies at 0.
    if (inTop && std::abs(p.x - sideWidth_) <= kEdgeReach) return {Kind::SideHeading, -1};
    if (inSide && std::abs(p.y - topHeight_) <= kEdgeReach) return {Kind::TopHeading, -1};
    if (p.y >= 0 && p.y < topHeight_)
        for (const GridSpan& s : VisibleColumns())
            if (s.index >= 0 && std::abs(p.x - (s.start + s.size)) <= kEdgeReach)
                return {Kind::Column, s.index};
    if (p.x >= 0 && p.x < sideWidth_)
        for (const GridSpan& s : VisibleRows())
            if (s.index >= 0 && std::abs(p.y - (s.start + s.size)) <= kEdgeReach)
                return {Kind::Row, s.index};
    return {};
}

} // namespace grid
