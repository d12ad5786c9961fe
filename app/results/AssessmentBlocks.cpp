/*
 * Writes how each utility function of an analysis was assessed, as report blocks for single
 * measures and for goals. WriteSufBlock and WriteMufBlock look at the function's class id and pass
 * it to the writer for that kind; goal blocks end with the interaction text. Output goes through a
 * ReportWriter that is either in text mode, with cells at indents, or in picture mode, with labels
 * placed by coordinates. In picture mode out.y is the shared position: a writer that places its
 * own labels starts from it and must leave it below what it drew.
 */
#include "app/results/AssessmentBlocks.h"

#include <algorithm>
#include <memory>

#include "app/results/ReportWriter.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/views/CMavQZNView.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/BalanceMUF.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/smallkiact.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeiact.h"
#include "model/prefs/tradeset.h"

namespace {

constexpr int kAssessmentBlocksTextHeight = 20;
constexpr int kColumnGap = 30;

std::u16string BlockWord(const BlockContext& c, vocab w) {
    return c.a->word(w);
}

// A missing member and missing units both give an empty text, so callers can format the result
// without a test.
std::u16string BlockUnits(member* m) {
    const char16_t* units = m ? m->getunits() : nullptr;
    return units ? units : u"";
}

// Picture columns: each starts 30 right of the widest label of the one before.
class Columns {
public:
    Columns(CMavQZNView& view, int x) : view_(view), x_(x) {}
    void Add(int y, std::u16string_view text, namedclass* model = nullptr) {
        labels_.Add(view_.AddTextLabel(x_, y, kAssessmentBlocksTextHeight, text, model));
    }
    void Next() {
        // The start never moves left, even when the column is empty. A column at 150 whose widest
        // label ends at 240 puts the next one at 270.
        x_ = std::max(x_, labels_.CalcCorners(view_.space.get(), view_.port.get())) + kColumnGap;
    }
    int X() const { return x_; }
    // The next column at x, whatever the widths before.
    void MoveTo(int x) {
        // The returned edge is not used here; the call still lets the labels added so far get
        // their corners.
        labels_.CalcCorners(view_.space.get(), view_.port.get());
        x_ = x;
    }

private:
    CMavQZNView& view_;
    int x_;
    labelarr labels_;
};

// The sorted positions of a list.
std::vector<int> Sorted(const BlockContext& c, namedclass* context, int list) {
    // The order is allocated by setsort and freed here. A null result gives an empty list.
    std::unique_ptr<qzint> order(setsort(c.a, context, list, c.sortKey, c.sortOrder));
    std::vector<int> out;
    for (int k = 0; order && k < order->GetItemsInContainer(); ++k)
        out.push_back(order->i(k));
    return out;
}

ReportItems LabelItems(measure* m) {
    ReportItems items;
    for (int i = 0; m && m->labels && i < m->labels->GetItemsInContainer(); ++i) {
        items.names.push_back(m->labels->str(i));
        // Labels have no model object, but a null is stored for each so that names and objects
        // stay the same length and can be read with one index.
        items.objects.push_back(nullptr);
    }
    return items;
}

// Unsorted, position k in the result is alternative k of the analysis. WriteBounds depends on
// that, because its bounds refer to alternatives by position.
ReportItems AlternativeItems(const BlockContext& c, bool sorted) {
    ReportItems items;
    std::vector<int> order;
    if (sorted) {
        order = Sorted(c, nullptr, sortlist::alternatives);
    } else {
        for (int i = 0; i < c.a->numalts(); ++i)
            order.push_back(i);
    }
    for (int i : order) {
        alter* x = c.a->a(i);
        items.names.push_back(x->name());
        items.objects.push_back(x);
    }
    return items;
}

// ---- range table ----

void WriteRangeTable(ReportWriter& out, suf* f, const BlockContext& c) {
    measure* m = f->meas;
    out.Line(base::format(u"%s: A continuous single-measure utility function with the following "
                          u"ranges:",
                          m->name()),
             1, m);
    const int indents[6] = {4, 6, 8, 10, 12, 14};
    const char16_t* first[6] = {u"least", u"least", u"most", u"most", u"mid-", u"mid-"};
    const char16_t* second[6] = {u"preferred", u"preferred",  u"preferred",
                                 u"preferred", u"preference", u"preference"};
    // The column headings take three lines. This loop writes the upper two, and the cells after it
    // write the third, where level and utility alternate.
    for (const char16_t* const* row : {first, second}) {
        for (int k = 0; k < 5; ++k)
            out.Cell(row[k], indents[k]);
        out.Row(row[5], indents[5]);
    }
    std::u16string level = BlockWord(c, vocab::level), utility = BlockWord(c, vocab::utility);
    out.Cell(u"range", 2);
    for (int k = 0; k < 5; ++k)
        out.Cell(k % 2 == 0 ? level : utility, indents[k]);
    out.Row(utility, indents[5]);
    out.Advance(15);
    for (int i = 0; i < f->ranges.GetItemsInContainer(); ++i) {
        sufrng* r = f->ranges.sr(i);
        bool up = r->incr();
        // Preference decides the order, not size: for a decreasing range from 10 to 50 the least
        // preferred level is 50 and the most preferred 10.
        double least = up ? r->xlo : r->xhi, most = up ? r->xhi : r->xlo;
        out.Cell(base::format(u"%d", i), 2);
        out.Cell(G(least), 4);
        out.Cell(UtilityText(r->u(least), c.a), 6);
        out.Cell(G(most), 8);
        out.Cell(UtilityText(r->u(most), c.a), 10);
        // A range without a midpoint level or utility prints 0 for it.
        out.Cell(G(r->midlev ? r->midlev->cv() : 0.0), 12);
        out.Row(UtilityText(r->midu ? r->midu->cv() : 0.0, c.a), 14);
    }
    out.Advance(25);
}

// ---- two-column tables (direct utilities, direct weights, SMART, SMARTER) ----

struct TwoColumns {
    int x = 100;          // the first column's x in the picture
    int firstRowGap = 50; // picture: first row this far below the header
    std::u16string header1, header2;
    std::vector<std::u16string> names, values;
    std::vector<namedclass*> objects;
    bool valuesTied = false; // the values' labels tied to the row's object too
};

// Picture: two label columns; text: a header row (indents 2 and 7) and a row per item.
void WriteTwoColumns(ReportWriter& out, const TwoColumns& t) {
    if (out.Text()) {
        out.Cell(t.header1, 2);
        out.Row(t.header2, 7);
        // Names, values and objects are read with the same index, so whoever fills a TwoColumns
        // must append to all three for each row.
        for (std::size_t k = 0; k < t.names.size(); ++k) {
            out.Cell(t.names[k], 2, t.objects[k]);
            out.Row(t.values[k], 7);
        }
        return;
    }
    Columns columns(out.view, t.x);
    const int top = out.y;
    columns.Add(top, t.header1);
    for (std::size_t k = 0; k < t.names.size(); ++k)
        columns.Add(top + t.firstRowGap + 25 * int(k), t.names[k], t.objects[k]);
    columns.Next();
    columns.Add(top, t.header2);
    for (std::size_t k = 0; k < t.values.size(); ++k)
        columns.Add(top + t.firstRowGap + 25 * int(k), t.values[k],
                    t.valuesTied ? t.objects[k] : nullptr);
    // Leaves y one row step below the last row. With top 100, a gap of 50 and three rows at 150,
    // 175 and 200, y becomes 225.
    out.y = top + t.firstRowGap + 25 * int(t.names.size());
}

void WriteDirectTable(ReportWriter& out, directsuf* f, const BlockContext& c) {
    measure* m = f->meas;
    out.Line(base::format(u"%s: %s assessed directly:", m->name(), BlockWord(c, vocab::utility)), 1,
             m);
    bool labels = m->labelled;
    // Labels keep the order in which the measure defines them; only alternatives follow the
    // report's sort order.
    ReportItems items = labels ? LabelItems(m) : AlternativeItems(c, true);
    TwoColumns t;
    t.header1 = labels ? u"Label" : BlockWord(c, vocab::alternative);
    t.header2 = BlockWord(c, vocab::utility);
    for (std::size_t k = 0; k < items.names.size(); ++k) {
        // The utilities are stored by label position or by alternative index. After sorting, the
        // row number k no longer matches an alternative, so its own index has to be used.
        int index = labels ? int(k) : static_cast<alter*>(items.objects[k])->index;
        // A utility list shorter than the items yields 0 for the rest instead of a read past its
        // end.
        double v = index < f->utils.GetItemsInContainer() ? f->utils.d(index) : 0.0;
        t.names.push_back(items.names[k]);
        t.objects.push_back(items.objects[k]);
        t.values.push_back(out.Text() ? G(v) : UtilityText(v, c.a));
    }
    WriteTwoColumns(out, t);
    out.Advance(25);
}

// The members of the MUF, sorted, with their positions in the MUF.
std::vector<std::pair<member*, int>> SortedMembers(muf* f, goal* g, const BlockContext& c) {
    std::vector<std::pair<member*, int>> out;
    for (int i : Sorted(c, g, sortlist::mufmembers)) {
        // A sorted position that does not exist in this MUF is skipped, since the order is worked
        // out for the goal and the MUF may have fewer members.
        member* m = i < f->members.GetItemsInContainer() ? f->members.mem(i) : nullptr;
        if (m) out.push_back({m, i});
    }
    // A MUF that is not the goal's current one: its own order.
    if (out.empty())
        for (int i = 0; i < f->members.GetItemsInContainer(); ++i)
            out.push_back({f->members.mem(i), i});
    return out;
}

// Returns 0 for a position beyond the end, so a member without a stored weight, point or rank
// still gets a row.
double Entry(const nvect& v, int i) {
    return i < v.GetItemsInContainer() ? v.d(i) : 0.0;
}

// ---- matrices ----

struct Matrix {
    // Both callers that hand a matrix to a writer run calclmax on it first, before its consistency
    // ratio is printed.
    ahparray* cells = nullptr;
    ReportItems items;   // empty names for the plain matrix
    std::vector<int> at; // the matrix position of each shown item
};

// The picture's value at row r, column c: the stored ratio above the diagonal and its
// reciprocal below; a stored 0 shows as 1e+99 wherever it is reciprocated.
std::u16string Cell(const Matrix& mx, int r, int c) {
    // Rows and columns are display positions; "at" turns them into positions in the stored matrix,
    // so sorting the items never moves the stored ratios.
    return G(mx.cells->ratio(mx.at[r], mx.at[c]));
}

void WriteNamedMatrix(ReportWriter& out, const Matrix& mx) {
    const int n = static_cast<int>(mx.at.size());
    if (out.Text()) {
        // Rows and columns as the picture shows them.
        for (int j = 0; j < n; ++j)
            out.Cell(mx.items.names[j], 5 + 3 * j);
        out.Row(u" ", 5 + 3 * n);
        for (int r = 0; r < n; ++r) {
            out.Cell(mx.items.names[r], 2, mx.items.objects[r]);
            for (int j = 0; j < n; ++j)
                out.Cell(Cell(mx, r, j), 5 + 3 * j);
            out.Row(u" ", 5 + 3 * n);
        }
        out.Line(base::format(u"Consistency Ratio = %g", mx.cells->cr), 2);
        return;
    }
    // The row names form the first picture column, and each item then adds a column with its name
    // on top and its ratios below. For y = 100 and three items the header is at 125, the rows at
    // 150, 175 and 200, and the ratio line at 250.
    const int header = out.y + 25;
    Columns columns(out.view, 150);
    for (int r = 0; r < n; ++r)
        columns.Add(header + 25 * (r + 1), mx.items.names[r], mx.items.objects[r]);
    for (int j = 0; j < n; ++j) {
        // Called before each matrix column because the row names already occupy the first one.
        columns.Next();
        columns.Add(header, mx.items.names[j], mx.items.objects[j]);
        for (int r = 0; r < n; ++r)
            columns.Add(header + 25 * (r + 1), Cell(mx, r, j));
    }
    out.y = header + 25 * n + 50;
    out.Line(base::format(u"Consistency Ratio = %g", mx.cells->cr), 2);
    out.Advance(25);
}

void WritePlainMatrix(ReportWriter& out, const Matrix& mx) {
    const int n = static_cast<int>(mx.at.size());
    if (out.Text()) {
        out.Line(u" ", 5);
        for (int r = 0; r < n; ++r) {
            for (int j = 0; j < n; ++j)
                out.Cell(Cell(mx, r, j), 5 + 3 * j);
            out.Row(u"  ", 5 + 3 * n);
        }
        out.Line(base::format(u"Consistency Ratio = %g", mx.cells->cr), 2);
        return;
    }
    const int top = out.y + 25;
    Columns columns(out.view, 200);
    for (int j = 0; j < n; ++j) {
        // There are no row names here, so the first matrix column stays at the starting x and only
        // later ones move on.
        if (j > 0) columns.Next();
        for (int r = 0; r < n; ++r)
            columns.Add(top + 25 * r, Cell(mx, r, j));
    }
    // The maximum keeps an empty matrix from moving the line for the ratio upwards.
    out.y = top + 25 * std::max(n - 1, 0) + 50;
    out.Line(base::format(u"Consistency Ratio = %g", mx.cells->cr), 2);
    out.Advance(10);
}

// The source of the items depends on the kind. An ahpsuf has its own list of alternatives, whose
// order is the matrix order. An ahpaltsuf covers the alternatives of the analysis, shown sorted
// and located by their index. The remaining kind goes by the measure's labels.
Matrix SufMatrix(mavahpsuf* f, const BlockContext& c) {
    Matrix mx;
    mx.cells = f->ahpmat;
    const std::uint16_t kind = f->isA();
    if (kind == cid::ahpsuf) {
        auto* own = static_cast<ahpsuf*>(f);
        for (int i = 0; i < own->alts.GetItemsInContainer(); ++i) {
            mx.items.names.push_back(own->alts.a(i)->name());
            mx.items.objects.push_back(own->alts.a(i));
            mx.at.push_back(i);
        }
    } else if (kind == cid::ahpaltsuf) {
        mx.items = AlternativeItems(c, true);
        for (namedclass* x : mx.items.objects)
            mx.at.push_back(static_cast<alter*>(x)->index);
    } else {
        mx.items = LabelItems(f->meas);
        for (std::size_t k = 0; k < mx.items.names.size(); ++k)
            mx.at.push_back(static_cast<int>(k));
    }
    // Items beyond the matrix (a damaged file) are left out rather than read past it.
    const int size = mx.cells ? mx.cells->items() : 0;
    // Runs from the back so that erasing an entry does not shift those still to be checked. The
    // decrement sits inside the test because k is unsigned and would wrap around below 0. The
    // three vectors must lose the same entry to stay parallel.
    for (std::size_t k = mx.at.size(); k-- > 0;) {
        if (mx.at[k] < size) continue;
        mx.at.erase(mx.at.begin() + k);
        mx.items.names.erase(mx.items.names.begin() + k);
        mx.items.objects.erase(mx.items.objects.begin() + k);
    }
    return mx;
}

void WriteSufMatrix(ReportWriter& out, mavahpsuf* f, const BlockContext& c) {
    measure* m = f->meas;
    const std::uint16_t kind = f->isA();
    const char16_t* format = u"%s: a %s function assessed using AHP:";
    if (kind == cid::ahpsuf) format = u"%s: a %s function assessed using an AHP SUF:";
    // The adjusted wording can apply only to the alternative and label kinds; an ahpsuf keeps its
    // own sentence.
    if (kind != cid::ahpsuf && f->ahpmat && f->ahpmat->adjust)
        format = u"%s: a %s function assessed using adjusted AHP:";
    out.Line(base::format(format, m->name(), BlockWord(c, vocab::utility)), 1, m);
    // A function without a matrix still gets its heading line, but nothing below it.
    if (!f->ahpmat) return;
    f->ahpmat->calclmax();
    WriteNamedMatrix(out, SufMatrix(f, c));
}

// ---- balance beam ----

std::u16string SumText(const qzint& list, double sum, const ReportItems& items) {
    // A sum that is not above 0, or is not a number, counts as no bound, and no terms are listed.
    // Otherwise the list's positions are turned into names: 1.5 with positions 0 and 2 of the
    // items A, B and C reads "1.5 = A + C".
    if (!(sum > 0)) return u"Unkown";
    std::u16string text = base::format(u"%g = ", sum);
    for (int k = 0; k < list.GetItemsInContainer(); ++k) {
        int i = list.i(k);
        if (k > 0) text += u" + ";
        if (i >= 0 && i < static_cast<int>(items.names.size())) text += items.names[i];
    }
    return text;
}

// The items must be in the order the bounds' position lists refer to, which is why both callers
// pass them unsorted. The heading is written even when there is no set.
void WriteBounds(ReportWriter& out, BoundSet* set, const ReportItems& items) {
    out.Line(u"Name, Score, Ratio, Lower Bound, Upper Bound", 2);
    out.Advance(25);
    if (!set) return;
    for (int i = 0; i < set->bounds.GetItemsInContainer(); ++i) {
        Bound* b = set->bounds.b(i);
        if (!b) continue;
        std::u16string name = b->item ? std::u16string(b->item->name()) : std::u16string();
        // A negative score marks an item whose score is not known, and a factor of 0 or less marks
        // one without a ratio.
        std::u16string score = b->score < 0 ? u"Unknown" : G(b->score);
        std::u16string ratio = b->factor > 0 ? G(b->factor) : u"None";
        out.Line(base::format(u"%s: %s, %s, %s, %s", name, score, ratio,
                              SumText(b->lower, b->lbound, items),
                              SumText(b->upper, b->ubound, items)),
                 2, b->item);
    }
}

// Keeps the MUF's own order, as WriteBounds looks members up by position. A null function gives no
// items.
ReportItems MemberItems(muf* f) {
    ReportItems items;
    for (int i = 0; f && i < f->members.GetItemsInContainer(); ++i) {
        items.names.push_back(f->members.mem(i)->name());
        items.objects.push_back(f->members.mem(i));
    }
    return items;
}

// ---- tradeoffs ----

void WriteTradeoffRows(ReportWriter& out, trade* t) {
    // Also used for the tradeoff of an interaction, where the tradeoff itself may be null.
    if (!t || !t->mem1 || !t->mem2) {
        out.Line(u"tradeoff not assessed yet", 2);
    } else {
        // Each member is paired with its own levels at A and B, so a printed row reads across: the
        // first member's levels in A and B, then the second's.
        const std::pair<member*, std::pair<double, double>> sides[2] = {
            {t->mem1, {t->levA1, t->levB1}}, {t->mem2, {t->levA2, t->levB2}}};
        for (const auto& [m, levels] : sides) {
            out.Cell(base::format(u"%s (%s)", m->name(), BlockUnits(m)), 2, m);
            out.Cell(G(levels.first), 8);
            out.Row(G(levels.second), 10);
        }
    }
    out.Advance(25);
}

void WriteTradeoffs(ReportWriter& out, addmuf* f, goal* g, const BlockContext& c) {
    out.Line(base::format(u"%s: a %s function based on these tradeoffs:", g->name(),
                          BlockWord(c, vocab::utility)),
             1, g);
    const int count = f->trades.GetItemsInContainer();
    if (out.Text()) {
        out.Cell(u"A", 8);
        out.Row(u"B", 10);
        for (int i = 0; i < count; ++i)
            WriteTradeoffRows(out, f->trades.tr(i));
        return;
    }
    // The picture leaves out tradeoffs without both members, whereas the text gives each of them a
    // "not assessed" line.
    const int top = out.y;
    Columns columns(out.view, 100);
    std::vector<trade*> shown;
    for (int i = 0; i < count; ++i) {
        trade* t = f->trades.tr(i);
        if (!t || !t->mem1 || !t->mem2) continue;
        // The row comes from the number already shown, not from i, so a skipped tradeoff leaves no
        // gap. The first pair starts at top + 50 and the second at top + 125.
        int row = top + 50 + 75 * static_cast<int>(shown.size());
        columns.Add(row, base::format(u"%s (%s)", t->mem1->name(), BlockUnits(t->mem1)), t->mem1);
        columns.Add(row + 25, base::format(u"%s (%s)", t->mem2->name(), BlockUnits(t->mem2)),
                    t->mem2);
        shown.push_back(t);
    }
    columns.Next();
    columns.Add(top, u"A");
    // The A and B columns walk the collected list, so their levels stay beside the names written
    // above.
    for (std::size_t k = 0; k < shown.size(); ++k) {
        columns.Add(top + 50 + 75 * int(k), G(shown[k]->levA1));
        columns.Add(top + 75 + 75 * int(k), G(shown[k]->levA2));
    }
    // B stands a fixed 100 to the right of A, however wide the levels in A are.
    columns.MoveTo(columns.X() + 100);
    columns.Add(top, u"B");
    for (std::size_t k = 0; k < shown.size(); ++k) {
        columns.Add(top + 50 + 75 * int(k), G(shown[k]->levB1));
        columns.Add(top + 75 + 75 * int(k), G(shown[k]->levB2));
    }
    out.y = top + 50 + 75 * static_cast<int>(shown.size());
}

// ---- the other MUF kinds ----

void WriteDirectWeights(ReportWriter& out, directmuf* f, goal* g, const BlockContext& c) {
    std::u16string weight = BlockWord(c, vocab::weight);
    out.Line(base::format(u"%s: a %s function with directly entered %ss:", g->name(),
                          BlockWord(c, vocab::utility), weight),
             1, g);
    TwoColumns t;
    t.x = 125;
    t.firstRowGap = 30;
    t.header1 = u"Member";
    t.header2 = weight;
    // The pair's second value is the member's position in the MUF, which is where its weight is
    // stored. The row number would pick the wrong weight once the members are sorted.
    for (auto [m, i] : SortedMembers(f, g, c)) {
        t.names.push_back(m->longname());
        t.objects.push_back(m);
        t.values.push_back(G(Entry(f->weights, i)));
    }
    WriteTwoColumns(out, t);
    // Takes 15 back: WriteTwoColumns ends 25 below its last row, which leaves 10.
    out.Advance(10 - 25);
}

// Reads the ratios from the tradeoff list that addmuf provides: levA1 holds the ratio between
// mufmem1 and mufmem2. A side without a member is printed as an empty name.
void WriteRatios(ReportWriter& out, addmuf* f, goal* g, const BlockContext& c) {
    std::u16string weight = BlockWord(c, vocab::weight);
    out.Line(base::format(u"%s: a %s function assessed using %s Ratios:", g->name(),
                          BlockWord(c, vocab::utility), weight),
             1, g);
    out.Cell(u"Members", 2);
    out.Row(base::format(u"%s Ratio", weight), 7);
    for (int i = 0; i < f->trades.GetItemsInContainer(); ++i) {
        trade* t = f->trades.tr(i);
        if (!t) continue;
        std::u16string left = t->mufmem1 ? std::u16string(t->mufmem1->longname()) : u"";
        std::u16string right = t->mufmem2 ? std::u16string(t->mufmem2->longname()) : u"";
        out.Cell(base::format(u"%s : %s", left, right), 2);
        out.Row(G(t->levA1), 12);
    }
}

void WriteSmart(ReportWriter& out, smartmuf* f, goal* g, const BlockContext& c) {
    out.Line(base::format(u"%s: a %s function assessed with the SMART method:", g->name(),
                          BlockWord(c, vocab::utility)),
             1, g);
    TwoColumns t;
    t.header1 = u"Member";
    t.header2 = u"Swing Weight";
    // The weights, and not only the names, are tied to their members in the picture.
    t.valuesTied = true;
    for (auto [m, i] : SortedMembers(f, g, c)) {
        t.names.push_back(m->longname());
        t.objects.push_back(m);
        t.values.push_back(G(Entry(f->points, i)));
    }
    WriteTwoColumns(out, t);
}

void WriteSmarter(ReportWriter& out, smartermuf* f, goal* g, const BlockContext& c) {
    out.Line(base::format(u"%s: a %s function assessed with the SMARTER method:", g->name(),
                          BlockWord(c, vocab::utility)),
             1, g);
    TwoColumns t;
    t.header1 = u"Member";
    t.header2 = base::format(u"%s Order", BlockWord(c, vocab::importance));
    for (auto [m, i] : SortedMembers(f, g, c)) {
        t.names.push_back(m->longname());
        t.objects.push_back(m);
        // Ranks are kept in a vector of real numbers and cut to whole numbers for printing.
        t.values.push_back(base::format(u"%d", static_cast<int>(Entry(f->ranks, i))));
    }
    // The minimum weight is added as an extra row after the members. It has no object, but a null
    // must be stored to keep the three lists equally long.
    t.names.push_back(base::format(u"Minimum %s", BlockWord(c, vocab::weight)));
    t.objects.push_back(nullptr);
    t.values.push_back(G(f->minweight));
    WriteTwoColumns(out, t);
    out.Line(u" ", 0);
}

void WriteAhpMuf(ReportWriter& out, ahpmuf* f, goal* g, const BlockContext& c) {
    out.Line(base::format(u"%s: a %s function assessed using AHP:", g->name(),
                          BlockWord(c, vocab::utility)),
             1, g);
    ahparray* cells = f->ahpmat;
    // Only these two array classes can be written. With another class, or without a matrix, the
    // block consists of the heading alone.
    if (!cells || (cells->isA() != cid::ahpreparray && cells->isA() != cid::ahparray)) return;
    cells->calclmax();
    Matrix mx;
    mx.cells = cells;
    // An ahpreparray is shown with member names and in sorted order. A plain ahparray is shown by
    // position only, without names.
    const bool named = cells->isA() == cid::ahpreparray;
    if (named) {
        for (auto [m, i] : SortedMembers(f, g, c)) {
            // A member whose position lies outside the matrix is left out, since a ratio for it
            // would be read past the end.
            if (i >= cells->items()) continue;
            mx.items.names.push_back(m->name());
            mx.items.objects.push_back(m);
            mx.at.push_back(i);
        }
        WriteNamedMatrix(out, mx);
        return;
    }
    for (int i = 0; i < cells->items(); ++i)
        mx.at.push_back(i);
    WritePlainMatrix(out, mx);
}

} // namespace

// The class id decides which cast is made, so a case may name only ids whose class really is, or
// derives from, the type it casts to. An id without a case writes nothing.
void WriteSufBlock(ReportWriter& out, suf* f, const BlockContext& c) {
    if (!f || !f->meas) return;
    switch (f->isA()) {
    case cid::suf:
        WriteRangeTable(out, f, c);
        break;
    case cid::directsuf:
        WriteDirectTable(out, static_cast<directsuf*>(f), c);
        break;
    case cid::ahpsuf:
    case cid::ahpaltsuf:
    case cid::ahplabsuf:
        WriteSufMatrix(out, static_cast<mavahpsuf*>(f), c);
        break;
    case cid::BalanceSUF: {
        auto* beam = static_cast<BalanceSUF*>(f);
        out.Line(base::format(u"%s: a %s function assessed using balance beam:", f->meas->name(),
                              BlockWord(c, vocab::utility)),
                 1, f->meas);
        // The alternatives are passed unsorted because the bounds name them by their position in
        // the analysis.
        WriteBounds(out, beam->bset, AlternativeItems(c, false));
        out.Advance(25);
        break;
    }
    default:
        break;
    }
}

void WriteMufBlock(ReportWriter& out, muf* f, goal* g, const BlockContext& c) {
    if (!f || !g) return;
    switch (f->isA()) {
    case cid::addmuf:
        WriteTradeoffs(out, static_cast<addmuf*>(f), g, c);
        break;
    case cid::directmuf:
        WriteDirectWeights(out, static_cast<directmuf*>(f), g, c);
        break;
    // The ratio kind is handled through addmuf, whose tradeoff list is all that WriteRatios needs.
    case cid::ratiomuf:
        WriteRatios(out, static_cast<addmuf*>(f), g, c);
        break;
    case cid::smartmuf:
        WriteSmart(out, static_cast<smartmuf*>(f), g, c);
        break;
    case cid::smartermuf:
        WriteSmarter(out, static_cast<smartermuf*>(f), g, c);
        break;
    case cid::ahpmuf:
        WriteAhpMuf(out, static_cast<ahpmuf*>(f), g, c);
        break;
    case cid::BalanceMUF: {
        out.Line(base::format(u"%s: a %s function assessed using balance beam:", g->name(),
                              BlockWord(c, vocab::utility)),
                 1, g);
        WriteBounds(out, static_cast<BalanceMUF*>(f)->bset, MemberItems(f));
        break;
    }
    default:
        // Returns instead of breaking, so a function of another kind gets no interaction text
        // without a heading above it.
        return;
    }
    // Shared end of the handled kinds: the interaction text follows the weights, then a gap before
    // the next block.
    WriteInteraction(out, f);
    out.Advance(25);
}

// Checks the function and its term for null itself, so it can also be called on its own. The exact
// class of the term selects the sentence, and the plain base class stands for no interaction.
void WriteInteraction(ReportWriter& out, muf* f) {
    interact* term = f ? f->iact : nullptr;
    if (!term) return;
    switch (term->isA()) {
    case cid::interact:
        out.Line(u"No interactions assessed", 2);
        break;
    case cid::multiact:
        out.Line(base::format(u"Interactions assessed with %s", term->intername()), 2);
        out.Advance(25);
        break;
    case cid::smallkiact: {
        auto* k = static_cast<smallkiact*>(term);
        out.Line(u"Interactions assessed with a directly entered small k:", 2);
        out.Line(base::format(u"small k entered for %s: %g",
                              k->member ? k->member->longname() : u"", k->kval),
                 3, k->member);
        out.Advance(25);
        break;
    }
    case cid::tradeiact:
        out.Line(u"Interactions assessed with a second tradeoff:", 2);
        WriteTradeoffRows(out, static_cast<tradeiact*>(term)->trd);
        out.Advance(25);
        break;
    case cid::probiact: {
        auto* q = static_cast<probiact*>(term);
        trade* t = q->trd;
        if (q->status == 0 || !t) {
            out.Line(u"Interactions not yet assessed with probability question", 2);
            break;
        }
        out.Line(u"Interactions assessed with probability question involving", 2);
        out.Line(base::format(u"%s and %s -- answered %g",
                              t->mufmem1 ? t->mufmem1->longname() : u"",
                              t->mufmem2 ? t->mufmem2->longname() : u"", t->levA1),
                 2);
        break;
    }
    default:
        break;
    }
}
