// Where the toolbar's buttons break into rows: filled one after the other, and rows left over
// given the last groups so that none stands empty and the front stays put.
#include "platform/qt/RowBreaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::qt::FilledRows;
using platform::qt::RowItem;
using platform::qt::RowStarts;

// A bar written as text: a digit is a button that many units long, "|" a separator 2 long.
std::vector<RowItem> Bar(const std::string& text) {
    std::vector<RowItem> items;
    for (char c : text)
        items.push_back(c == '|' ? RowItem{2, true} : RowItem{c - '0', false});
    return items;
}

struct FilledCase {
    const char* bar;
    int length;
    int rows;
};

TEST(RowBreaks, FilledRowsTakeEveryButtonThatFitsBeforeTheNextRow) {
    const FilledCase cases[] = {
        // One row.
        {"5555", 23, 1}, // four of 5 with three spacings of 1
        {"5555", 0, 1},  // no length yet: one row
        {"", 10, 1},
        {"|", 10, 1},
        // Wrapping.
        {"5555", 22, 2},
        {"5555", 5, 4},
        {"9", 5, 1}, // a button longer than the row still takes one
        // A separator at a break takes no room: "55|" would be 14, "55" is 11.
        {"55|55", 11, 2},
        {"55|5", 20, 1},
        {"55|5", 19, 2},
        // Separators before the first button take no room either.
        {"||55", 11, 1},
    };
    for (const FilledCase& c : cases)
        EXPECT_EQ(FilledRows(Bar(c.bar), 1, c.length), c.rows) << c.bar << " in " << c.length;
}

struct StartsCase {
    const char* bar;
    int length;
    int rows;
    std::vector<std::size_t> starts;
};

TEST(RowBreaks, RowsLeftOverTakeTheLastGroupsAndTheFrontStays) {
    const StartsCase cases[] = {
        // As many rows as filling them takes: as they fill.
        {"55|55", 11, 2, {0, 3}},
        {"5555", 11, 2, {0, 2}},
        {"|55|", 0, 1, {1}},
        // A row left over takes the last group; the front stays where it was.
        {"55|5|55", 0, 2, {0, 5}},
        {"55|5|55", 100, 2, {0, 5}},
        // Two left over: the lowest row that has two groups gives its last each time.
        {"55|5|55", 0, 3, {0, 3, 5}},
        // Filled as "55|5" and "55|5": the second row gives its last group, the first stays.
        {"55|5|55|5", 20, 3, {0, 5, 8}},
        // No row has two groups: the last button goes down.
        {"5555", 0, 2, {0, 3}},
        {"5555", 0, 4, {0, 1, 2, 3}},
        // Fewer buttons than rows: one row each; none without a button.
        {"55", 0, 4, {0, 1}},
        {"|", 0, 2, {}},
    };
    for (const StartsCase& c : cases)
        EXPECT_EQ(RowStarts(Bar(c.bar), 1, c.length, c.rows), c.starts)
            << c.bar << " in " << c.length << ", " << c.rows << " rows";
}

} // namespace
