/*
 * Fills one grid with the analysis's comments, section by section, in a single walk that moves
 * row_ downwards. Object and level rows pass through Put, which either writes them through
 * WriteRow or queues them in later_; when the grid asks for a queued row, GridProvideRow finds it
 * and sends it through the same WriteRow. The queue holds list positions instead of pointers, so
 * the object is looked up again, with its bounds checked, when the row is written. Caption rows of
 * objects also carry their position and kind as text in key columns, from which a double click
 * finds the object again.
 */
#include "app/results/CommentsSummary.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "base/format.h"
#include "base/parse.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/prefs/tradeset.h"
#include "platform/grid/GridCell.h"

namespace {

constexpr int kColumns = 10;
constexpr int kSectionColumn = 0;
constexpr int kCaptionColumn = 1;
constexpr int kCommentColumn = 2;
constexpr int kRowNumberColumn = 3;
constexpr int kLevelMarkColumn = 4;

// The list that setsort returns is owned and freed here, and its entries are positions in the
// analysis, not ranks. A null list gives an empty vector, so the section shows its title alone.
// The context is the measure whose categories are sorted, and null for the other lists.
std::vector<int> SortedComments(analysis* a, namedclass* context, int list, int key, int order) {
    std::unique_ptr<qzint> positions(setsort(a, context, list, key, order));
    std::vector<int> out;
    for (int k = 0; positions && k < positions->GetItemsInContainer(); ++k)
        out.push_back(positions->i(k));
    return out;
}

} // namespace

// The sort key and direction start from those stored in the analysis. Without an analysis the
// constructor stops before reading them, and FillGrid then leaves the grid as it is.
CommentsSummary::CommentsSummary() {
    viewId = kTemplate;
    // One list sort for every section; the dialog keeps its own caption.
    sortKind = SORT_KIND_ONE_KEY;
    rowKind = 0;
    columnKind = 0;
    if (!analysisShown) return;
    sortKey1 = analysisShown->msortkey;
    sortDir1 = analysisShown->msortorder;
    groupAnalysis_ = analysisShown->group;
    if (groupAnalysis_ && analysisShown->curtrades()) analysisShown->curtrades()->savgrplevs();
}

void CommentsSummary::SetCellText(int column, int row, const std::u16string& text) {
    grid.SetCellText(column, row, text);
}

// Writes at row_, the row that CurrentRow hands out by reference, so whoever fills the grid
// through CommentsGrid must move that row first.
void CommentsSummary::SetCommentCell(const std::u16string& text) {
    WriteCommentCell(row_, text);
}

// Starts from the cell's effective settings so that only text, style and alignment change. The fit
// comes last because it needs the text and the multi-line style already stored in the grid.
void CommentsSummary::WriteCommentCell(int row, const std::u16string& text) {
    grid::GridCell cell = grid.EffectiveCell(kCommentColumn, row);
    cell.SetText(text);
    cell.SetTypeStyle(grid::kStyleMultiLine);
    cell.SetAlignment(grid::kAlignLeft);
    grid.SetCell(kCommentColumn, row, cell);
    grid.FitCell(kCommentColumn, row);
}

void CommentsSummary::ApplyGridSettings() {
    SetDefaultCellStyle();
    grid::GridCell cell = grid.GetGridDefault();
    cell.SetAlignment(grid::kAlignLeft);
    cell.SetReadOnly(true);
    grid.SetGridDefault(cell);
    grid.SetNumberCols(kColumns);
    // The wide column is the comments' own (column 3 holds only level comments' row numbers).
    grid.SetColWidth(kCommentColumn, 500);
    grid.SetColWidth(kIndexColumn, 0);
    grid.SetRowHeight(-1, 0);
    // A refill keeps the font the user may have chosen since.
    if (!refill) SetGridFont(u"Times New Roman", 12);
}

// Moving two rows on leaves a blank row above the title. From row 1 the first title lands in row
// 3, the first object's caption in row 5, its comment in row 6 and the next caption in row 8.
void CommentsSummary::Section(const std::u16string& word) {
    row_ += 2;
    SetCellText(kSectionColumn, row_, base::format(u"Comments for %ss", word));
}

// The caption is placed even when the object has no comment; such an object takes two rows, one
// with a comment three. WriteRow does not read the category field of these rows, hence the -1.
void CommentsSummary::ObjectRow(namedclass* object, int index, int kind) {
    row_ += 2;
    Put({row_, LaterRow::Kind::kCaption, index, kind, -1});
    if (object->comments.empty()) return;
    row_ += 1;
    Put({row_, LaterRow::Kind::kComment, index, kind, -1});
}

// The index and kind are stored as decimal text for KeyedObject to parse. The comment row below
// gets no keys, so a double click there opens nothing.
void CommentsSummary::WriteCaption(namedclass* object, int row, int index, int kind) {
    SetCellText(kCaptionColumn, row, base::format(u"%s:", object->longname()));
    SetCellText(kIndexColumn, row, base::format(u"%d", index));
    SetCellText(kKindColumn, row, base::format(u"%d", kind));
}

// The sections share one sort key and direction. Each measure is followed at once by its own
// categories, sorted among themselves, before the next measure starts.
void CommentsSummary::ObjectSections() {
    analysis* a = analysisShown;
    const int key = sortKey1, order = sortDir1;
    Section(a->word(vocab::alternative));
    for (int i : SortedComments(a, nullptr, sortlist::alternatives, key, order))
        ObjectRow(a->a(i), i, kKeyAlternative);
    Section(a->word(vocab::prefset));
    for (int i : SortedComments(a, nullptr, sortlist::prefsets, key, order))
        ObjectRow(a->tset(i), i, kKeyPrefSet);
    Section(a->word(vocab::goal));
    for (int i : SortedComments(a, nullptr, sortlist::goals, key, order))
        ObjectRow(a->g(i), i, kKeyGoal);
    Section(a->word(vocab::measure));
    for (int i : SortedComments(a, nullptr, sortlist::measures, key, order)) {
        measure* m = a->m(i);
        ObjectRow(m, i, kKeyMeasure);
        // A category row keys its measure's index as its kind, which no double click opens.
        for (int k : SortedComments(a, m, sortlist::categories, key, order))
            ObjectRow(m->categories.c(k), k, i);
    }
}

// The text is needed here only to decide whether the level gets rows. It is not kept: WriteRow
// fetches it again from the alternative when the comment row is written.
void CommentsSummary::LevelRow(const std::u16string& comments, int alternative, int meas,
                               int category) {
    // A one-character comment is taken for a stray key and left out (and not counted).
    if (comments.size() < 2) return;
    row_ += 2;
    Put({row_, LaterRow::Kind::kLevelCaption, alternative, meas, category});
    row_ += 1;
    Put({row_, LaterRow::Kind::kLevelComment, alternative, meas, category});
}

void CommentsSummary::WriteLevelCaption(namedclass* owner, namedclass* alternative, int row) {
    // Copied one at a time: the long name is made through the buffer the name is handed in.
    const std::u16string where = owner->longname();
    const std::u16string who = alternative->name();
    SetCellText(kCaptionColumn, row, base::format(u"%s for %s:", where, who));
}

// Unlike WriteCommentCell this sets plain text, with no multi-line style and no fitting of the
// row.
void CommentsSummary::WriteLevelComment(const std::u16string& comments, int row) {
    SetCellText(kCommentColumn, row, comments);
    SetCellText(kRowNumberColumn, row, base::format(u"%d", row));
    SetCellText(kLevelMarkColumn, row, u"-9");
}

// With atOnce_ at 256, rows 0 to 255 are written now and row 256 is the first to be queued. As
// row_ only grows during a fill, later_ ends up sorted by row without duplicates, which the binary
// search in GridProvideRow relies on.
void CommentsSummary::Put(const LaterRow& row) {
    if (row.row >= atOnce_)
        later_.push_back(row);
    else
        WriteRow(row);
}

void CommentsSummary::WriteRow(const LaterRow& r) {
    analysis* a = analysisShown;
    using Kind = LaterRow::Kind;
    // The sign of code tells the two cases apart: zero or more is a measure's index, with index
    // naming one of its categories, while a negative code is a kind for KeyedObject. A new kind
    // code must therefore be negative.
    if (r.kind == Kind::kCaption || r.kind == Kind::kComment) {
        // A category's row keys its measure's index as its kind.
        namedclass* object = r.code >= 0 ? LevelOwner(r.code, r.index) : KeyedObject(r.index, r.code);
        if (!object) return;
        if (r.kind == Kind::kCaption)
            WriteCaption(object, r.row, r.index, r.code);
        else
            WriteCommentCell(r.row, object->comments);
        return;
    }
    // For level rows index is the alternative and code the measure. LevelOwner checks the measure
    // and category, so only the alternative is left to check here.
    namedclass* owner = LevelOwner(r.code, r.category);
    if (!owner || r.index < 0 || r.index >= a->numalts()) return;
    alter* x = a->a(r.index);
    if (r.kind == Kind::kLevelCaption)
        WriteLevelCaption(owner, x, r.row);
    else
        WriteLevelComment(x->levelcomments(owner), r.row);
}

void CommentsSummary::GridProvideRow(int row) {
    analysis* a = analysisShown;
    // A row asked for before the refill of a changed analysis stays empty.
    if (!a || a->numalts() != alternatives_ || a->nummeas() != measures_) return;
    // The search gives the first queued row at or after the one asked for, so equality must be
    // tested too. With rows 256, 257 and 259 queued, asking for the blank row 258 lands on 259 and
    // writes nothing.
    const auto at = std::lower_bound(later_.begin(), later_.end(), row,
                                     [](const LaterRow& r, int n) { return r.row < n; });
    if (at != later_.end() && at->row == row) WriteRow(*at);
}

// A negative category stands for the measure itself. Both indices are checked against the present
// counts, because a queued row can be written long after the fill.
namedclass* CommentsSummary::LevelOwner(int meas, int category) {
    analysis* a = analysisShown;
    if (meas < 0 || meas >= a->nummeas()) return nullptr;
    measure* m = a->m(meas);
    if (category < 0) return m;
    return category < m->numcats() ? m->categories.c(category) : nullptr;
}

// Levels follow the analysis's own order, by alternative, then measure, then the measure's
// categories, and ignore the chosen sort.
void CommentsSummary::LevelComments() {
    analysis* a = analysisShown;
    Section(a->word(vocab::level));
    for (int i = 0; i < a->numalts(); ++i) {
        alter* x = a->a(i);
        for (int j = 0; j < a->nummeas(); ++j) {
            measure* m = a->m(j);
            LevelRow(x->levelcomments(m), i, j, -1);
            for (int k = 0; k < m->numcats(); ++k)
                LevelRow(x->levelcomments(m->categories.c(k)), i, j, k);
        }
    }
}

void CommentsSummary::FillGrid() {
    analysis* a = analysisShown;
    if (!a) return;
    title = base::format(u"Corvane Comments for %s", a->title);
    grid.ClearCells();
    ApplyGridSettings();
    // Counted with the preference sets, whose rows would otherwise push the last ones out.
    grid.SetNumberRows(CommentsGridRows(*a, *this));
    // Worked out after ApplyGridSettings, since the default row height decides how many rows fit.
    // A window of 40 rows still gets 256 written at once, one of 300 rows gets 300.
    atOnce_ = std::max(kRowsAtOnce, RowsInWindow(grid.GetDefRowHeight()));
    // The queue must be emptied and the counts taken before the first Put: entries of an earlier
    // fill would break the row order, and GridProvideRow compares these counts before it writes.
    later_.clear();
    alternatives_ = a->numalts();
    measures_ = a->nummeas();
    row_ = 0;
    SetCellText(kSectionColumn, 0, base::format(u"Comment for entire %s analysis", a->title));
    SetCellText(kCommentColumn, 1, a->comments);
    row_ = 1;
    ObjectSections();
    LevelComments();
    // Group comments are written through the CommentsGrid methods, which bypass Put, so they are
    // in the grid at once however far down they lie.
    if (groupAnalysis_) {
        row_ += 2;
        SetCellText(kSectionColumn, row_, u"Comments for groups");
        WriteGroupComments(*a, 1, this);
    }
    // Section titles and group answers below them stay written; the rows between wait too.
    if (!later_.empty()) grid.SetRowsOnDemand(atOnce_);
    // The grid draws no text past its cell: the titles and captions get the width they need
    // (over a sample of the rows that wait).
    for (int column : {kSectionColumn, kCaptionColumn})
        grid.SetColWidth(column, std::max(50, static_cast<int>(grid.MeasureColumn(column).cx)));
    dataRows = grid.GetNumberRows();
    dataCols = kColumns;
    grid.RedrawAll();
}

// Rows without keys, such as titles, comments and level rows, have empty key cells and give null.
namedclass* CommentsSummary::KeyedObject(int row) {
    const std::u16string_view index = grid.CellText(kIndexColumn, row);
    const std::u16string_view kind = grid.CellText(kKindColumn, row);
    if (index.empty() || kind.empty() || !analysisShown) return nullptr;
    return KeyedObject(static_cast<int>(base::parseInteger(index)),
                       static_cast<int>(base::parseInteger(kind)));
}

// A category row's kind is its measure's index, which matches no case and ends in the default.
namedclass* CommentsSummary::KeyedObject(int i, int kind) {
    analysis* a = analysisShown;
    auto within = [i](int count) { return i >= 0 && i < count; };
    switch (kind) {
    case kKeyPrefSet:
        return within(a->numtradesets()) ? a->tset(i) : nullptr;
    case kKeyGoal:
        return within(a->numgoals()) ? a->g(i) : nullptr;
    case kKeyAlternative:
        return within(a->numalts()) ? a->a(i) : nullptr;
    case kKeyMeasure:
        return within(a->nummeas()) ? a->m(i) : nullptr;
    default:
        return nullptr;
    }
}

// A negative row is taken as row 0, which holds the analysis's title and no keys, so nothing
// opens.
void CommentsSummary::GridDoubleClick(int, int row, const CRect&, CPoint, bool) {
    if (namedclass* object = KeyedObject(std::max(row, 0)); object && theMainFrame)
        theMainFrame->EditObjectProperties(object, false);
    grid.RedrawAll();
}
