// CommentsSummary: every comment of the analysis on one grid: the analysis's, the alternatives',
// preference sets', goals', measures' and categories', the levels' and, in a group analysis,
// the respondents'. Two hidden key columns name each object row for a double click.
#pragma once

#include <string>
#include <vector>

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

    // The rows a window of the grid's height shows from the top, and at least kRowsAtOnce, are
    // written at once; the objects' and the levels' rows below them when the grid asks for
    // them (to draw, measure, copy, save or sort them).
    void FillGrid() override;
    void GridProvideRow(int row) override;
    // A double click on an object's caption row opens its properties without edits.
    void GridDoubleClick(int col, int row, const CRect& rect, CPoint point,
                         bool processed) override;

    // CommentsGrid
    int& CurrentRow() override { return row_; }
    void SetCellText(int column, int row, const std::u16string& text) override;
    void SetCommentCell(const std::u16string& text) override;

    static constexpr int kRowsAtOnce = 256;

private:
    // An object's or a level's row left for later: what it shows, named by positions in the
    // analysis, so that a row asked for before the refill of a changed analysis shows nothing
    // rather than an object no longer there.
    struct LaterRow {
        enum class Kind : char { kCaption, kComment, kLevelCaption, kLevelComment };
        int row;
        Kind kind;
        int index;    // an object's index (its key), a level's alternative
        int code;     // an object's kind code (its key), a level's measure
        int category; // a level's category, or -1 for its measure
    };

    void ApplyGridSettings();
    void Section(const std::u16string& word);
    void ObjectRow(namedclass* object, int index, int kind);
    void ObjectSections();
    void LevelComments();
    void LevelRow(const std::u16string& comments, int alternative, int meas, int category);
    // Writes the row, or keeps it for later when it lies below the rows written at once.
    void Put(const LaterRow& row);
    void WriteRow(const LaterRow& row);
    void WriteCaption(namedclass* object, int row, int index, int kind);
    void WriteLevelCaption(namedclass* owner, namedclass* alternative, int row);
    void WriteLevelComment(const std::u16string& comments, int row);
    void WriteCommentCell(int row, const std::u16string& text);
    // The object keys name, or null.
    namedclass* KeyedObject(int index, int kind);
    namedclass* KeyedObject(int row);
    // The level's owner, a measure or one of its categories, or null.
    namedclass* LevelOwner(int meas, int category);

    int row_ = 0;
    bool groupAnalysis_ = false;
    int atOnce_ = 0;
    std::vector<LaterRow> later_; // by row
    int alternatives_ = -1, measures_ = -1; // the analysis's counts at the fill
};
