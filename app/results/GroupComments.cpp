/*
 * Counts the group answers of an analysis, or writes their comments into the comments grid.
 * WriteGroupComments hands WalkGroupNumbers a visitor for each group set; the visitor passes every
 * answer to WriteGroupComment and adds up the results. CommentsGridRows runs the same walk in
 * counting mode to size the grid. The writing shares the grid's current row, which only moves down
 * here.
 */
#include "app/results/GroupComments.h"

#include "app/results/GroupRecords.h"
#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/measure.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/tradeset.h"

namespace {

constexpr int kWrite = 1;
constexpr int kDescriptionColumn = 2;
constexpr int kSetColumn = 1;

// Holds count by reference, so the visitor may be used only while the caller's count is alive.
GroupNumberVisitor Counter(int mode, CommentsGrid* grid, int& count) {
    return [mode, grid, &count](number* value, const std::u16string& description) {
        count += WriteGroupComment(value, mode, grid, description);
    };
}

} // namespace

int WriteGroupComment(number* record, int mode, CommentsGrid* grid,
                      const std::u16string& description) {
    auto* answers = dynamic_cast<grpnum*>(record);
    if (!answers || !grid) return 0;
    if (mode == kWrite && answers->grpcomments.size() > 1) {
        int& row = grid->CurrentRow();
        row += 2;
        grid->SetCellText(kDescriptionColumn, row, description);
        // SetCommentCell writes at the grid's current row, which row refers to, so this step must
        // come first: starting from row 10, the description goes to row 12 and the comment to row
        // 13.
        row += 1;
        grid->SetCommentCell(answers->grpcomments);
    }
    return 1;
}

int WriteGroupCommentVector(const nvect& values, int mode, CommentsGrid* grid,
                            const std::u16string& prefix,
                            const std::vector<std::u16string>& names) {
    int count = 0;
    WalkGroupVector(values, prefix, names, Counter(mode, grid, count));
    return count;
}

int WriteGroupCommentMatrix(const ahparray* cells, int mode, CommentsGrid* grid,
                            const std::u16string& prefix,
                            const std::vector<std::u16string>& names) {
    int count = 0;
    WalkGroupMatrix(cells, prefix, names, Counter(mode, grid, count));
    return count;
}

int WriteGroupComments(analysis& a, int mode, CommentsGrid* grid) {
    if (!a.group) return 0;
    int count = 0;
    for (int s = 0; s < a.numtradesets(); ++s) {
        tradeset* set = a.tset(s);
        if (!set || set->grpkind == 0) continue;
        if (mode != kWrite) {
            // The heading of a set counts as two objects, so a set with 4 group answers adds 6
            // here and 18 rows in CommentsGridRows.
            count += 2;
        } else if (grid) {
            int& row = grid->CurrentRow();
            row += 2;
            grid->SetCellText(kSetColumn, row,
                              base::format(u"Group comments for %s", set->longname()));
        }
        WalkGroupNumbers(a, set, false, Counter(mode, grid, count));
    }
    return count;
}

int CommentsGridRows(analysis& a, CommentsGrid& grid) {
    int categories = 0;
    for (int i = 0; i < a.nummeas(); ++i)
        categories += a.m(i)->numcats();
    // Preference sets have caption rows too; leaving them out lost the last rows.
    int objects = a.numgoals() + a.numalts() + a.nummeas() + categories + a.numtradesets() +
                  a.countlevcoms() + WriteGroupComments(a, 0, &grid);
    return objects * 3 + 25;
}
