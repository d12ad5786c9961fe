// The tables the workbook kind writes: the matrix of levels, the utilities table and the data
// tables of structure, weights, probabilities, utility functions, group assessments and the
// stored portfolio.
#include <algorithm>
#include <memory>

#include "app/io/QZExcel.h"
#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/dllfile.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/lprob.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/grpNumInfo.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/muf.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Progress.h"

namespace {

// Cutoffs at or beyond this magnitude count as unset. WriteStructureRows prints "none" for an
// upper cutoff not below 1e99 and for a lower cutoff not above -1e99.
constexpr double kNoCutoff = 1e99;
// A direct SUF's pairs fill a row up to this column, then go on in column E of the next.
constexpr int kExcelTablesLastPairColumn = 100;

// A null set gives an empty name, so the weights and utility function sheets can still write their
// heading when no preference set is current.
std::u16string SetName(tradeset* set) {
    return set ? std::u16string(set->name()) : std::u16string();
}

std::u16string Plural(const std::u16string& word) {
    return word + u"s";
}

} // namespace

// ---- the matrix of levels and the utilities table ----

void QZExcel::WriteRecords(bool levels, const std::u16string& target) {
    // Both layouts share this entry point, and the flag picks one. Put calls take the column first
    // and then the row, both counted from 1. Neither layout starts or saves a workbook here,
    // unlike the data table writers further down.
    if (!levels) {
        WriteUtilitiesTable(target);
        return;
    }
    PutString(1, 1, base::format(u"Number of %s = ", Plural(Word(int(vocab::alternative)))));
    PutInt(2, 1, static_cast<int>(table.records.size()));
    PutString(1, 2, base::format(u"Number of %s and Categories = ",
                                 Plural(Word(int(vocab::measure)))));
    PutInt(2, 2, static_cast<int>(table.columnNames.size()));
    PutTitleAndNote(3);
    // Names start in column 2 because column 1 holds the record names. A non-empty lastUpdates
    // entry replaces the plain column name, and the size test lets that list be shorter than
    // columnNames, or empty.
    for (std::size_t j = 0; j < table.columnNames.size(); ++j) {
        const std::u16string& name =
            j < table.lastUpdates.size() && !table.lastUpdates[j].empty() ? table.lastUpdates[j]
                                                                          : table.columnNames[j];
        PutString(static_cast<int>(j) + 2, 5, name);
    }
    int row = 6;
    for (const io::ExportTable::Record& record : table.records) {
        // Cancelling is checked before each record, so a stop leaves whole rows behind and not a
        // half-filled one. The counts in rows 1 and 2 are already written by then and still give
        // the full totals.
        if (progress && progress->Cancelled()) return;
        PutString(1, row, record.name);
        for (std::size_t j = 0; j < record.cells.size(); ++j) {
            const io::ExportTable::Cell& cell = record.cells[j];
            // A cell holds either an index into table.texts or a number. Index 0 is a valid text,
            // so only a negative index means that the number counts.
            if (cell.text >= 0)
                PutString(static_cast<int>(j) + 2, row, table.texts[std::size_t(cell.text)]);
            else
                PutNumber(static_cast<int>(j) + 2, row, cell.number);
        }
        ++row;
        if (progress) progress->Step();
    }
}

// The title takes row 1, which pushes everything one row lower than in the matrix of levels:
// column names stand in row 6 and records start in row 7. Cells are written as numbers without
// looking at their text index, so the records must carry utilities in the number field.
void QZExcel::WriteUtilitiesTable(const std::u16string&) {
    PutString(1, 1, table.title);
    PutString(1, 2, base::format(u"Number of %s = ", Plural(Word(int(vocab::alternative)))));
    PutInt(2, 2, static_cast<int>(table.records.size()));
    PutString(1, 3, base::format(u"Number of %s and %s = ", Plural(Word(int(vocab::measure))),
                                 Plural(Word(int(vocab::goal)))));
    PutInt(2, 3, static_cast<int>(table.columnNames.size()));
    PutTitleAndNote(4);
    for (std::size_t j = 0; j < table.columnNames.size(); ++j)
        PutString(static_cast<int>(j) + 2, 6, table.columnNames[j]);
    int row = 7;
    for (const io::ExportTable::Record& record : table.records) {
        if (progress && progress->Cancelled()) return;
        PutString(1, row, record.name);
        for (std::size_t j = 0; j < record.cells.size(); ++j)
            PutNumber(static_cast<int>(j) + 2, row, record.cells[j].number);
        ++row;
        if (progress) progress->Step();
    }
}

// ---- structure ----

void QZExcel::WriteStructure(const std::u16string& target) {
    StartWorkbook();
    PutString(1, 1, u"Corvane Structure");
    PutTitleAndNote(2);
    const char16_t* heads[] = {u"Type",           u"Name",           u"ID",
                               u"Comments",       u"Parent",         u"Units",
                               u"Most Preferred", u"Least Preferred", u"Upper Cutoff",
                               u"Lower Cutoff",   u"Labels"};
    // The bound must match the length of heads, and the order of heads must match the column
    // offsets used in WriteStructureRows.
    for (int c = 0; c < 11; ++c)
        PutString(c + 1, 5, heads[c]);
    // The walk starts at the top goal in the first row under the headings. Its returned row is not
    // needed because nothing follows the tree.
    WriteStructureRows(ana->g(0), 1, 6);
    SaveWorkbook(target);
}

// Writes a goal and everything below it, depth first, and returns the last row used. The column
// stays the same at each depth, so the hierarchy shows only in the Parent column. With a goal in
// row 6 that has one measure with two categories, the measure takes row 7, the categories rows 8
// and 9, and 9 is returned.
int QZExcel::WriteStructureRows(member* m, int c, int r) {
    auto named = [&](int row, const char16_t* type, namedclass* x, namedclass* parent) {
        PutString(c, row, type);
        PutString(c + 1, row, x->name());
        PutString(c + 2, row, x->id());
        PutString(c + 3, row, x->comments);
        PutString(c + 4, row, parent ? parent->name() : u"");
    };
    // The cast is unchecked, so the caller must pass a goal. The recursion below tests isA first
    // for this reason.
    goal* g = static_cast<goal*>(m);
    // A goal without a parent is given as its own parent, so the Parent cell of the top goal holds
    // its own name and not a blank.
    named(r, u"Goal", g, g->parent ? static_cast<namedclass*>(g->parent) : g);
    PutString(c + 5, r, g->getunits());
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i) {
        member* x = g->members.mem(i);
        if (x->isA() == cid::goal) {
            // The subgoal starts on the next free row and hands back its last one, so the
            // following sibling continues below the whole subtree.
            r = WriteStructureRows(x, c, r + 1);
            continue;
        }
        auto* me = static_cast<measure*>(x);
        named(++r, u"Measure", me, me->parent);
        PutString(c + 5, r, me->getunits());
        PutNumber(c + 6, r, me->measpref(true));
        PutNumber(c + 7, r, me->measpref(false));
        if (me->uppercut < kNoCutoff)
            PutNumber(c + 8, r, me->uppercut);
        else
            PutString(c + 8, r, u"none");
        if (me->lowercut > -kNoCutoff)
            PutNumber(c + 9, r, me->lowercut);
        else
            PutString(c + 9, r, u"none");
        // The count is 0 when the measure is not labelled or has no label list, which also keeps
        // the loop below from touching a null list. The count stands under the Labels heading in
        // column 11, and the labels themselves run on from column 12.
        int labels = me->labelled && me->labels ? me->labels->GetItemsInContainer() : 0;
        PutInt(c + 10, r, labels);
        for (int k = 0; k < labels; ++k)
            PutString(c + 11 + k, r, me->labels->str(k));
        // Categories follow their measure directly and fill only the columns up to Units; the
        // preference, cutoff and label columns stay blank for them.
        for (int k = 0; k < me->numcats(); ++k) {
            category* cat = me->categories.c(k);
            named(++r, u"Category", cat, me);
            PutString(c + 5, r, cat->getunits());
        }
    }
    return r;
}

// ---- weights ----

void QZExcel::WriteWeights(const std::u16string& target) {
    StartWorkbook();
    tradeset* set = ana->curtrades();
    PutString(1, 1, u"Corvane Weights");
    PutTitleAndNote(2);
    PutString(1, 4, u"Preference Set:");
    PutString(2, 4, SetName(set));
    PutString(1, 6, u"Goal/Measure Name");
    PutString(2, 6, u"Num Members");
    PutString(3, 6, u"Member Name");
    PutString(4, 6, u"Weight/Multiplier");
    // Without a current preference set the workbook is still saved, holding the headings alone.
    if (set) {
        // Must come before the walk, which reads the weights from the set's MUFs and does not
        // calculate them itself.
        set->calcws();
        WriteGoalWeights(ana->g(0), 6, set);
    }
    SaveWorkbook(target);
}

// Here a is the last row already used, and the return value is the new last row. A goal that has
// no MUF in this set returns a unchanged, so it takes no rows and its subgoals are not visited.
// With a = 6 and two members, the goal's name goes in row 7, the members in rows 8 and 9, and the
// first nested block starts in row 10.
int QZExcel::WriteGoalWeights(goal* g, int a, tradeset* set) {
    if (!set->hasmuf(g)) return a;
    muf* f = g->muffor(set);
    if (!f) return a;
    const int n = f->members.GetItemsInContainer();
    PutString(1, a + 1, g->name());
    PutInt(2, a + 1, n);
    int r = a + 1;
    for (int i = 0; i < n; ++i) {
        // The increment happens here and the weight on the next line reuses r, so the two calls
        // must keep this order to share a row.
        PutString(3, ++r, f->members.mem(i)->name());
        PutNumber(4, r, f->weights.d(i));
    }
    // A second pass over the same members keeps each goal's list of weights in one piece. Nested
    // blocks for subgoals and for measures with categories come after it, in member order.
    for (int i = 0; i < n; ++i) {
        member* x = f->members.mem(i);
        if (x->isA() == cid::goal) {
            r = WriteGoalWeights(static_cast<goal*>(x), r, set);
            continue;
        }
        auto* m = static_cast<measure*>(x);
        // A measure without categories needs no block of its own, since its weight already stands
        // in the list of its goal.
        if (m->numcats() == 0) continue;
        PutString(1, ++r, m->name());
        PutInt(2, r, m->numcats());
        for (int k = 0; k < m->numcats(); ++k) {
            PutString(3, ++r, m->categories.c(k)->name());
            // Category multipliers are looked up by the measure's index in the analysis, not by
            // its position in the MUF.
            PutNumber(4, r, set->catvals.nv(m->index)->d(k));
        }
    }
    return r;
}

// ---- probabilities ----

namespace {

// One line of the explanatory headings. The texts fill neighbouring columns from a start column
// that the writer chooses: 4 for probabilities and 2 for utility functions.
struct LegendRow {
    int row;
    std::vector<const char16_t*> texts;
};

// Rows 5 to 11 lie between the caption in row 4 and the real column headings in row 12. The order
// of the texts mirrors the order in which WriteProbabilities writes the values, so the two must
// change together.
const LegendRow kProbabilityLegend[] = {
    {5, {u"Normal", u"Mean", u"Std.Dev"}},
    {6, {u"Uniform", u"Upper", u"Lower"}},
    {7, {u"Discrete", u"Num", u"P1", u"L1", u"etc."}},
    {8, {u"PLC", u"Num", u"P1", u"L1", u"etc."}},
    {9, {u"3 Point", u"Min", u"Mid", u"Max"}},
    {10, {u"Triangle", u"Min", u"Mid", u"Max"}},
    {11, {u"Label", u"P1", u"P2", u"etc."}},
};

} // namespace

void QZExcel::WriteProbabilities(const std::u16string& target) {
    StartWorkbook();
    PutString(1, 1, u"Corvane Probabilities");
    PutTitleAndNote(2);
    PutString(1, 4, u"Column headings by distribution type");
    PutString(4, 4, u"Distribution Type");
    for (const LegendRow& legend : kProbabilityLegend)
        for (std::size_t i = 0; i < legend.texts.size(); ++i)
            PutString(4 + static_cast<int>(i), legend.row, legend.texts[i]);
    const char16_t* heads[] = {u"Alternative", u"Measure", u"Category", u"Type", u"Values"};
    for (int c = 0; c < 5; ++c)
        PutString(c + 1, 12, heads[c]);
    // The caller owns the array that getplevs returns, and the unique_ptr releases it. A null
    // result leaves the loop empty and gives a sheet with headings only.
    std::unique_ptr<levarr> levels(ana->getplevs());
    int r = 13;
    // The row advances with the index, so each level takes exactly one row, even when its kind
    // matches no case below and its type and values stay blank.
    for (int i = 0; levels && i < levels->GetItemsInContainer(); ++i, ++r) {
        level* l = levels->l(i);
        PutString(1, r, l->alt ? l->alt->name() : u"");
        // A category level shows its measure in column 2 and the category in column 3. With
        // another kind of owner, the owner's name goes in the measure column and column 3 stays
        // blank.
        if (l->owner && l->owner->isA() == cid::category) {
            auto* cat = static_cast<category*>(l->owner);
            PutString(2, r, cat->catmeasure ? cat->catmeasure->name() : u"");
            PutString(3, r, cat->name());
        } else if (l->owner) {
            PutString(2, r, l->owner->name());
        }
        switch (l->isA()) {
        case cid::norm: {
            auto* x = static_cast<norm*>(l);
            PutString(4, r, u"Normal");
            PutNumber(5, r, x->mean);
            PutNumber(6, r, x->stddev);
            break;
        }
        case cid::unif: {
            auto* x = static_cast<unif*>(l);
            PutString(4, r, u"Uniform");
            // The upper bound comes first, as the legend row for Uniform has it, while the 3 Point
            // and Triangle rows run from low to high.
            PutNumber(5, r, x->high);
            PutNumber(6, r, x->low);
            break;
        }
        case cid::disc:
        case cid::plc: {
            // The two kinds share one layout of count and pairs but not one meaning: the P columns
            // hold plain probabilities for Discrete and cumulative ones for PLC.
            bool discrete = l->isA() == cid::disc;
            int n = discrete ? static_cast<disc*>(l)->count : static_cast<plc*>(l)->count;
            // Bounds the count before it is used to index the arrays. A negative count becomes 0
            // and writes no pairs, and the clamped value is also the one shown in column 5.
            n = std::clamp(n, 0, disc::capacity);
            const double* p = discrete ? static_cast<disc*>(l)->probs : static_cast<plc*>(l)->cumprobs;
            const double* v = discrete ? static_cast<disc*>(l)->values : static_cast<plc*>(l)->values;
            PutString(4, r, discrete ? u"Discrete" : u"PLC");
            PutInt(5, r, n);
            // Each pair takes two columns, probability first: k = 0 fills columns 6 and 7, k = 1
            // fills 8 and 9.
            for (int k = 0; k < n; ++k) {
                PutNumber(6 + 2 * k, r, p[k]);
                PutNumber(7 + 2 * k, r, v[k]);
            }
            break;
        }
        case cid::threept: {
            auto* x = static_cast<threept*>(l);
            PutString(4, r, u"3 Point");
            PutNumber(5, r, x->low);
            PutNumber(6, r, x->mid);
            PutNumber(7, r, x->high);
            break;
        }
        case cid::Triangle: {
            auto* x = static_cast<Triangle*>(l);
            PutString(4, r, u"Triangle");
            PutNumber(5, r, x->low);
            PutNumber(6, r, x->mode);
            PutNumber(7, r, x->high);
            break;
        }
        case cid::lprob: {
            auto* x = static_cast<lprob*>(l);
            PutString(4, r, u"Label");
            // No count is written here. The probabilities start directly in column 5, and the
            // position of each one tells which label it belongs to.
            for (int k = 0; k < x->probs.GetItemsInContainer(); ++k)
                PutNumber(5 + k, r, x->probs.d(k));
            break;
        }
        default:
            break;
        }
    }
    SaveWorkbook(target);
}

// ---- utility functions ----

namespace {

// Rows 7 to 13 sit between the caption in row 6 and the measure headings in row 14. The type names
// start in column 2, the column in which WriteSufRows puts the type.
const LegendRow kSufLegend[] = {
    {7, {u"Linear", u"Least preferred level", u"Most preferred level"}},
    {8, {u"SUF", u"Num ranges"}},
    {9,
     {u"SUF Range", u"Least preferred level", u"Least preferred utility", u"Most preferred level",
      u"Most preferred utility", u"Mid-preference level", u"Mid-preference utility"}},
    {10, {u"Direct", u"For Alternativs?", u"Number of levels", u"Label/Alternative 1", u"Utility 1",
          u"etc."}},
    {11, {u"AHP", u"Adjusted", u"For Alternatives", u"AHP SUF", u"Num Elements"}},
    {12, {u"AHP Matrix", u"", u"Element 1", u"Element 2", u"etc."}},
    {13, {u"", u"Element 1", u"Ratio 11", u"Ratio 12", u"etc."}},
};

} // namespace

void QZExcel::WriteUtilityFunctions(const std::u16string& target) {
    StartWorkbook();
    PutString(1, 1, u"Corvane Utility Functions");
    PutTitleAndNote(2);
    PutString(1, 4, u"Preference Set:");
    PutString(2, 4, SetName(ana->curtrades()));
    PutString(3, 4, u"Maximum Utility:");
    // The ends of the utility scale are written so that a reader can place the utilities in the
    // rows below, which are passed through du before being shown.
    PutNumber(4, 4, ana->uscalehigh);
    PutString(5, 4, u"Minimum Utility:");
    PutNumber(6, 4, ana->uscalelow);
    PutString(1, 6, u"Column headings by SUF type:");
    PutString(2, 6, u"SUF Type");
    for (const LegendRow& legend : kSufLegend)
        for (std::size_t i = 0; i < legend.texts.size(); ++i)
            PutString(2 + static_cast<int>(i), legend.row, legend.texts[i]);
    PutString(1, 14, u"Measure name");
    PutString(2, 14, u"Type");
    // Pointers are copied so that the sort changes only the order of the output and leaves the
    // analysis itself untouched.
    std::vector<measure*> measures;
    for (int i = 0; i < ana->nummeas(); ++i)
        measures.push_back(ana->m(i));
    // Names compare by character code, so "Z" comes before "a". Measures with equal names keep
    // their order in the analysis because the sort is stable.
    std::stable_sort(measures.begin(), measures.end(), [](measure* a, measure* b) {
        return std::u16string_view(a->name()) < std::u16string_view(b->name());
    });
    int r = 14;
    for (measure* m : measures) {
        // The name is written before the SUF is looked up, so a measure without one still gets a
        // row.
        PutString(1, ++r, m->name());
        if (suf* s = ana->getcursuf(m)) WriteSufRows(s, r);
    }
    SaveWorkbook(target);
}

// On entry r is the row that already holds the measure's name, and on return it is the last row
// used. The caller increments it before the next measure, so each case must leave it on a written
// row and not on the next free one.
void QZExcel::WriteSufRows(suf* s, int& r) {
    measure* m = s->meas;
    auto shown = [&](double u) { return du(u, ana, false); };
    const bool labels = m->labelled && m->labels;
    switch (s->isA()) {
    case cid::suf: {
        const int n = s->ranges.GetItemsInContainer();
        PutString(2, r, u"SUF");
        PutInt(3, r, n);
        for (int k = 0; k < n; ++k) {
            sufrng* x = s->ranges.sr(k);
            // Direction is judged for each range from the utilities at its two ends, with a tie
            // counting as rising. A range from level 0 to 10 with utilities 1 and 0 is falling, so
            // 10 is written as the least preferred level and 0 as the most preferred.
            bool rising = x->u(x->xhi) >= x->u(x->xlo);
            double least = rising ? x->xlo : x->xhi, most = rising ? x->xhi : x->xlo;
            double mid = x->midlev ? x->midlev->cv() : 0.0;
            PutInt(2, ++r, k + 1);
            PutNumber(3, r, least);
            PutNumber(4, r, shown(x->u(least)));
            PutNumber(5, r, most);
            PutNumber(6, r, shown(x->u(most)));
            PutNumber(7, r, mid);
            PutNumber(8, r, shown(x->u(mid)));
        }
        break;
    }
    case cid::directsuf: {
        auto* d = static_cast<directsuf*>(s);
        // Labels carry the utilities when the measure has them; otherwise there is one utility for
        // each alternative. The same test picks the count, the Yes or No in column 3 and the names
        // below.
        const int n = labels ? m->labels->GetItemsInContainer() : ana->numalts();
        PutString(2, r, u"Direct");
        PutString(3, r, labels ? u"No" : u"Yes");
        PutInt(4, r, n);
        int c = 5;
        for (int i = 0; i < n; ++i) {
            // Pairs start in odd columns from 5, so the last one in a row fills columns 99 and
            // 100. That makes 48 pairs; the 49th starts again in column 5 of the next row. Since r
            // is a reference, the caller carries on below the extra rows.
            if (c > kExcelTablesLastPairColumn) {
                c = 5;
                ++r;
            }
            PutString(c, r, labels ? m->labels->str(i) : ana->a(i)->name());
            // The list of utilities may be shorter than the list of names; positions past its end
            // are written as a stored utility of 0.
            PutNumber(c + 1, r, shown(i < d->utils.GetItemsInContainer() ? d->utils.d(i) : 0.0));
            c += 2;
        }
        break;
    }
    case cid::ahpsuf:
    case cid::ahpaltsuf:
    case cid::ahplabsuf: {
        auto* h = static_cast<mavahpsuf*>(s);
        // Three AHP kinds share the matrix layout and differ in what is compared: cid::ahpsuf has
        // its own list of alternatives, cid::ahpaltsuf uses those of the whole analysis, and
        // cid::ahplabsuf uses the measure's labels. The row and column names must follow the order
        // of the ratio matrix, since ratio is asked by position.
        const bool plain = s->isA() == cid::ahpsuf;
        const bool alternatives = s->isA() != cid::ahplabsuf;
        std::vector<std::u16string> elements;
        if (plain)
            for (int i = 0; i < static_cast<ahpsuf*>(s)->alts.GetItemsInContainer(); ++i)
                elements.emplace_back(static_cast<ahpsuf*>(s)->alts.a(i)->name());
        else if (alternatives)
            for (int i = 0; i < ana->numalts(); ++i)
                elements.emplace_back(ana->a(i)->name());
        else
            for (int i = 0; labels && i < m->labels->GetItemsInContainer(); ++i)
                elements.emplace_back(m->labels->str(i));
        const int n = static_cast<int>(elements.size());
        PutString(2, r, u"AHP");
        // The adjust setting is read only for the two other kinds; the plain kind is reported as
        // No without looking at it.
        PutString(3, r, !plain && h->ahpmat->adjust == ahparray::adjusted ? u"Yes" : u"No");
        PutString(4, r, alternatives ? u"Yes" : u"No");
        PutString(5, r, plain ? u"Yes" : u"No");
        PutInt(6, r, n);
        // The matrix follows the summary row. With three elements and the summary in row 15, the
        // element names go across row 16 and the ratios fill rows 17 to 19.
        ++r;
        for (int j = 0; j < n; ++j)
            PutString(3 + j, r, elements[std::size_t(j)]);
        for (int i = 0; i < n; ++i) {
            PutString(2, ++r, elements[std::size_t(i)]);
            // The diagonal is written as 1 directly, since an element compared with itself has
            // that ratio, and the matrix is asked only for pairs of different elements.
            for (int j = 0; j < n; ++j)
                PutNumber(3 + j, r, i == j ? 1.0 : h->ahpmat->ratio(i, j));
        }
        break;
    }
    default:
        break;
    }
}

// ---- group assessments ----

void QZExcel::WriteGroupInfo(const std::u16string& target) {
    tradeset* set = ana->curtrades();
    // Tested before StartWorkbook, so a set that is not a group ends with the message alone and no
    // workbook is begun.
    if (!set || set->grpkind == 0) {
        ShowError(u"The current preference set is not a group preference set: there are no "
                  u"group assessments to export.");
        return;
    }
    StartWorkbook();
    PutString(1, 1, u"Corvane Group Assessments");
    PutTitleAndNote(2);
    const int size = set->grpsize();
    PutString(1, 5, u"Group Preference Set:");
    PutString(2, 5, set->name());
    PutString(3, 5, u"Group Type:");
    PutString(4, 5, set->grpTyp());
    PutString(5, 5, u"Number of Members:");
    // A size above 1 counts two leading entries, Consensus and Average, that are not members. A
    // size of 5 is therefore shown as 3 members.
    PutInt(6, 5, size > 1 ? size - 2 : size);
    int r = 6;
    // Only this kind of group has a list of names. For the others the pointer stays null and the
    // column headings are made up from the position.
    auto* named = set->isA() == cid::namedgroup ? static_cast<namedgroup*>(set) : nullptr;
    if (named) {
        PutString(1, 6, u"Member Names:");
        // Entries 0 and 1 belong to the consensus and the average, so members begin at 2. The
        // index doubles as the column, which places the first member right beside the caption in
        // column 1.
        for (int i = 2; i < named->respnames.GetItemsInContainer(); ++i)
            PutString(i, 6, named->respnames.str(i));
        r = 7;
    }
    grpinfolist records;
    set->collectAllGrp(records);
    for (std::size_t k = 0; k < records.size(); ++k) {
        // Headings are written along with the first record, so an empty list leaves only the group
        // details. Without member names the caption falls in row 7, the headings in row 8 and the
        // first record in row 9.
        if (k == 0) {
            PutString(1, ++r, u"Measure Levels");
            PutString(2, ++r, u"Measure Name");
            PutString(3, r, u"Alternative Name");
            PutString(4, r, u"Units");
            for (int j = 0; j < size; ++j) {
                // Stored names win; otherwise positions 0 and 1 are the two summary columns and
                // position 2 becomes "Member 1".
                std::u16string head = named ? std::u16string(named->respnames.str(j))
                                      : j == 0 ? u"Consensus"
                                      : j == 1 ? u"Average"
                                               : base::format(u"Member %d", j - 1);
                PutString(5 + j, r, head);
            }
        }
        std::unique_ptr<strvect> texts = records[k]->rowtexts();
        ++r;
        // SetInferred takes the row before the column, the reverse of the Put calls. Texts start
        // in column 2, under Measure Name, and a null list leaves the row blank.
        for (int i = 0; texts && i < texts->GetItemsInContainer(); ++i)
            sheet->SetInferred(r, 2 + i, texts->str(i));
    }
    SaveWorkbook(target);
}

// ---- the stored portfolio ----

void QZExcel::WritePortfolioInfo(const std::u16string& target) {
    // A negative curscen means that no scenario is current. That case and a scenario without a
    // stored portfolio both end in the same message, before any workbook is started.
    Scenario* scenario = ana->curscen >= 0 ? ana->scen(ana->curscen) : nullptr;
    ::portfolio* stored = scenario ? scenario->portfolio : nullptr;
    if (!stored) {
        ShowError(u"No portfolio has been found for the current scenario: find one before "
                  u"exporting it.");
        return;
    }
    StartWorkbook();
    PutString(1, 1, u"Corvane Portfolio");
    PutTitleAndNote(2);
    PutString(1, 4, u"Scenario:");
    PutString(2, 4, scenario->name());
    PutString(1, 6, u"Budget");
    PutString(2, 6, u"Amount");
    PutString(3, 6, u"Active");
    int r = 6;
    for (int i = 0; i < scenario->getNumBudgets(); ++i) {
        scenarioBudget* b = scenario->getBudget(i);
        PutString(1, ++r, b->member ? b->member->name() : u"");
        PutNumber(2, r, b->amount);
        PutString(3, r, b->active ? u"Yes" : u"No");
    }
    // Leaves one blank row between the tables: with three budgets in rows 7 to 9, the
    // alternatives' headings go in row 11.
    r += 2;
    PutString(1, r, Word(int(vocab::alternative)));
    PutString(2, r, u"Selected");
    for (int i = 0; i < ana->numalts(); ++i) {
        alter* x = ana->a(i);
        PutString(1, ++r, x->name());
        // Inclusion is asked for this scenario and written as a number, unlike the Active column
        // above, which uses Yes and No.
        PutInt(2, r, stored->isIncluded(x, scenario));
    }
    SaveWorkbook(target);
}
