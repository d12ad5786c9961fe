// Where a bar's buttons break into rows: how many rows they need when each row is filled before
// the next, and where the rows begin when the bar keeps more rows than that. Lengths only, so
// that the rules are tried without a window.
#pragma once

#include <cstddef>
#include <vector>

namespace platform::qt {

// An item of the bar, in its order: its length along the bar, and whether it is the separator
// between two groups of buttons. A separator shows only between two buttons of one row.
struct RowItem {
    int extent = 0;
    bool separator = false;
};

// The rows the items take within the length when each row takes every button that fits before
// the next begins; at least one. A length of 0 or less holds every item in one row.
int FilledRows(const std::vector<RowItem>& items, int spacing, int length);

// The place of the button each of the rows begins with. The rows are filled as FilledRows fills
// them, so that the buttons at the front stand where they stand in any set that shares them;
// rows left over take the last group of the lowest row that has more than one, each in turn (a
// button, when no row has two groups). Every row holds a button: there are fewer rows only when
// there are fewer buttons, and none when there is no button.
std::vector<std::size_t> RowStarts(const std::vector<RowItem>& items, int spacing, int length,
                                   int rows);

} // namespace platform::qt
