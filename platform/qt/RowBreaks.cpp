#include "platform/qt/RowBreaks.h"

#include <algorithm>

namespace platform::qt {

namespace {

// The place of the button each row begins with when every row is filled before the next.
std::vector<std::size_t> FilledStarts(const std::vector<RowItem>& items, int spacing, int length) {
    std::vector<std::size_t> starts;
    long long row = -1;    // the row up to its last button; -1 while there is none
    long long waiting = 0; // separators after that button, shown if another follows in the row
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RowItem& item = items[i];
        if (item.separator) {
            if (row >= 0) waiting += item.extent + spacing;
            continue;
        }
        const long long grown = row + waiting + spacing + item.extent;
        waiting = 0;
        if (row < 0 || (length > 0 && grown > length)) {
            starts.push_back(i);
            row = item.extent;
        } else {
            row = grown;
        }
    }
    return starts;
}

// Where the row of the items from first to before end can give its end away: the last button
// in it that begins a group (or, without groups, its last button) other than its first; 0 when
// there is none.
std::size_t LastBreak(const std::vector<RowItem>& items, std::size_t first, std::size_t end,
                      bool groups) {
    for (std::size_t i = end; i-- > first + 1;)
        if (!items[i].separator && (!groups || items[i - 1].separator)) return i;
    return 0;
}

// The last group (or button) of the lowest row that can give one away goes to a row of its own
// just below; false when no row can.
bool SplitLowest(const std::vector<RowItem>& items, std::vector<std::size_t>& starts, bool groups) {
    for (std::size_t row = starts.size(); row-- > 0;) {
        const std::size_t end = row + 1 < starts.size() ? starts[row + 1] : items.size();
        if (const std::size_t at = LastBreak(items, starts[row], end, groups)) {
            starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(row + 1), at);
            return true;
        }
    }
    return false;
}

} // namespace

int FilledRows(const std::vector<RowItem>& items, int spacing, int length) {
    return std::max(1, static_cast<int>(FilledStarts(items, spacing, length).size()));
}

std::vector<std::size_t> RowStarts(const std::vector<RowItem>& items, int spacing, int length,
                                   int rows) {
    std::vector<std::size_t> starts = FilledStarts(items, spacing, length);
    while (!starts.empty() && static_cast<int>(starts.size()) < rows)
        if (!SplitLowest(items, starts, true) && !SplitLowest(items, starts, false)) break;
    return starts;
}

} // namespace platform::qt
