// CommentsSummary: every comment of the analysis on one grid: the analysis's, the alternatives',
// preference sets', goals', measures' and categories', the levels' and, in a group analysis,
// the respondents'. Two hidden key columns name each object row for a double click.
#pragma once

#include <string>

#include "app/resources/ResourceIds.h"
#include "app/results/GroupComments.h"
#include "app/views/MavCUGSpread.h"

class level;
class namedclass;

class CommentsSummary : public MavCUGSpread, public CommentsGrid {
public:
    static constexpr int kTemplate = IDR_COMMENTS_SUMMARY;
    // The kind code of a preference set's row (the others are the base's key kinds).
    static constexpr int kKeyPrefSet = -6;
    // The hidden key columns: the object's index, its kind code.
    static constexpr int kIndexColumn = -1;
    static constexpr int kKindColumn = -2;

    CommentsSummary();

    void FillGrid() override;
    // A double click on an object's caption row opens its properties without edits.
    void GridDoubleClick(int col, int row, const CRect& rect, CPoint point,
                         bool processed) override;

    // CommentsGrid
    int& CurrentRow() override { return row_; }
    void SetCellText(int column, int row, const std::u16string& text) override;
    void SetCommentCell(const std::u16string& text) override;

private:
    void ApplyGridSettings();
    void Section(const std::u16string& word);
    void ObjectRow(namedclass* object, int index, int kind);
    void ObjectSections();
    void LevelComments();
    void LevelRow(const std::u16string& comments, namedclass* owner, namedclass* alternative);
    // The object a row's keys name, or null.
    namedclass* KeyedObject(int row);

    int row_ = 0;
    bool groupAnalysis_ = false;
};
