// The writers of a group analysis's respondent comments into the comments summary's grid.
// Mode 0 counts the group answers (the grid sizes itself by the count); mode 1 writes each
// answer's comment under its description.
#pragma once

#include <string>
#include <vector>

class ahparray;
class analysis;
class number;
class nvect;

// What the writers need of the comments summary: its running row and its cells.
class CommentsGrid {
public:
    virtual ~CommentsGrid() = default;
    virtual int& CurrentRow() = 0;
    virtual void SetCellText(int column, int row, const std::u16string& text) = 0;
    // The text as a multi-line cell in column 2 of the current row.
    virtual void SetCommentCell(const std::u16string& text) = 0;
};

// 1 for a group number (0 for anything else, or without a grid); in mode 1 a comment of more
// than one character is written two rows down under the description.
int WriteGroupComment(number* record, int mode, CommentsGrid* grid,
                      const std::u16string& description);
int WriteGroupCommentVector(const nvect& values, int mode, CommentsGrid* grid,
                            const std::u16string& prefix, const std::vector<std::u16string>& names);
int WriteGroupCommentMatrix(const ahparray* cells, int mode, CommentsGrid* grid,
                            const std::u16string& prefix, const std::vector<std::u16string>& names);
// Every group set's answers: 0 outside a group analysis.
int WriteGroupComments(analysis& a, int mode, CommentsGrid* grid);

// The rows the comments summary's grid needs: three for every goal, alternative, measure,
// category, preference set, level comment of more than one character and group answer, and
// 25 more.
int CommentsGridRows(analysis& a, CommentsGrid& grid);
