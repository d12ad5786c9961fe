// The group comment writers against a recording grid.
#include "app/results/GroupComments.h"

#include <gtest/gtest.h>

#include <map>

#include "ShellTestSupport.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/tradeset.h"

namespace {

// Stands in for the comments grid and keeps each text under its {column, row} key, so a test can
// compare everything written at once. CurrentRow hands out a reference: the writer moves the row
// itself, and SetCommentCell then files the comment in column 2 of whatever row that is.
struct RecordingGrid : CommentsGrid {
    int& CurrentRow() override { return row; }
    void SetCellText(int column, int r, const std::u16string& text) override {
        cells[{column, r}] = text;
    }
    void SetCommentCell(const std::u16string& text) override { cells[{2, row}] = text; }
    // Starts away from 0 so that rows counted from the current one show up: the title lands on 10
    // + 2 = 12, the first answer's heading on 14 and its comment on 15.
    int row = 10;
    std::map<std::pair<int, int>, std::u16string> cells;
};

class GroupCommentsTest : public shelltest::ShellTest {
protected:
    GroupCommentsTest() {
        Start();
        analysis& a = *theAnalysis;
        price = a.m(0);
        price->setname(u"Price");
        a.a(0)->setname(u"A1");
        shelltest::AddAlternative(a, u"A2");
        a.group = true;
        group = new anongroup(1, 3, &a);
        group->setname(u"Panel");
        a.addtradeset(group);
        // The group is the second of the two preference sets, hence index 1.
        a.setcurtrades(1, true);
        auto* direct = new directsuf(price);
        group->sufs.set(direct, 0);
        // One answer for each alternative: A1 gets a real comment, A2 a single character, which is
        // counted but not written.
        for (int i = 0; i < 2; ++i) {
            auto* answers = new grpnum(0.5, 0, &a);
            answers->setcomments(i == 0 ? u"Too high for us" : u"x");
            direct->utils.set(answers, i);
        }
    }

    measure* price = nullptr;
    tradeset* group = nullptr;
};

// Counting: 2 rows for the group set and one per group answer, commented or not.
TEST_F(GroupCommentsTest, CountsAndWrites) {
    RecordingGrid grid;
    // Mode 0 only counts, 2 + 2 = 4, and must leave both the cells and the current row alone.
    EXPECT_EQ(WriteGroupComments(*theAnalysis, 0, &grid), 4);
    EXPECT_TRUE(grid.cells.empty());
    EXPECT_EQ(grid.row, 10);
    EXPECT_EQ(WriteGroupComments(*theAnalysis, 1, &grid), 2);
    std::map<std::pair<int, int>, std::u16string> expected = {
        {{1, 12}, base::format(u"Group comments for %s", group->longname())},
        {{2, 14}, u"Directly entered Utilitys for Price for A1"},
        {{2, 15}, u"Too high for us"},
    };
    EXPECT_EQ(grid.cells, expected); // a one-character comment is not written
    EXPECT_EQ(grid.row, 15);
}

// Every object's three rows, preference sets included, the group answers and 25.
TEST_F(GroupCommentsTest, TheGridCountsEveryObject) {
    RecordingGrid grid;
    analysis& a = *theAnalysis;
    const int objects = a.numgoals() + a.numalts() + a.nummeas() + a.numtradesets();
    EXPECT_EQ(a.numtradesets(), 2);
    // The 4 is the result of the counting call above, so group rows are tripled along with the
    // objects.
    EXPECT_EQ(CommentsGridRows(a, grid), (objects + 4) * 3 + 25);
    a.group = false;
    EXPECT_EQ(CommentsGridRows(a, grid), objects * 3 + 25);
}

TEST_F(GroupCommentsTest, NothingOutsideAGroupAnalysis) {
    RecordingGrid grid;
    theAnalysis->group = false;
    EXPECT_EQ(WriteGroupComments(*theAnalysis, 0, &grid), 0);
    grpnum answers(1, 0, theAnalysis);
    // Writing mode with a null grid: outside a group analysis the call has to return 0 without
    // writing to it.
    EXPECT_EQ(WriteGroupComment(&answers, 1, nullptr, u"x"), 0);
}

} // namespace
