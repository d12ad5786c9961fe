// The calculating workbook: input levels in one row, each measure's utility as a formula of
// its level (a range formula, a selector over range formulas or a lookup over labels), each
// goal's utility as the weighted sum of its members', tied together by defined names.
#include <memory>

#include "app/io/QZExcel.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/dllfile.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/workbook/Workbook.h"

namespace {

// These kinds tell apart the defined names that belong to one measure or goal. A formula finds its
// cell only if MakeRangeName is given the same kind that AddNamedRange was given for that cell.
constexpr int kLevelName = 0;
constexpr int kUtilityName = 1;
constexpr int kScalingName = 3;

// Gives a number as text that can be joined into a formula; a negative value brings its own minus
// sign, which PutRangeFormula relies on.
std::u16string Number(double v) {
    return base::fromUtf8(workbook::ShortestNumber(v));
}

std::u16string Row(int r) {
    return base::format(u"%d", r);
}

// A SUF whose utilities belong to the alternatives themselves: no formula of a level gives
// them.
bool PerAlternative(suf* s) {
    return s->isA() == cid::directsuf || s->isA() == cid::ahpaltsuf;
}

} // namespace

void QZExcel::WriteUtilityFunction(const std::u16string& target) {
    StartWorkbook();
    tradeset* set = ana->curtrades();
    if (!set) return;
    // Has to run before the weight calls below, which supply the scaling constants of measures
    // here and of goals in WriteMufRow.
    set->calcws();
    const std::u16string utility = Word(int(vocab::utility));
    PutString(1, 1, base::format(u"%s for %s", utility, std::u16string(set->name())));
    PutString(1, 3, u"Measures");
    PutString(1, 4, u"Scaling constants");
    PutString(1, 5, u"Alternative to evaluate");
    std::unique_ptr<alter> defaults(makealter(ana->numalts(), ana));
    for (int i = 0; i < ana->nummeas(); ++i) {
        measure* m = ana->m(i);
        PutString(i + 2, 3, m->name());
        PutNumber(i + 2, 4, m->weight());
        // AddNamedRange takes the row before the column, the reverse of the Put calls above it.
        AddNamedRange(m, kScalingName, 4, i + 2);
        if (m->labelled) {
            // The text from strlev is released with dllfree after it has been written; a null text
            // becomes an empty cell.
            char16_t* text = defaults->strlev(m);
            PutString(i + 2, 5, text ? text : u"");
            dllfree(text);
        } else {
            PutNumber(i + 2, 5, defaults->getlev(m));
        }
        // The name points at the input cell in row 5. Utility formulas refer to it by name, so
        // typing another level there recalculates the measure and the goals above it.
        AddNamedRange(m, kLevelName, 5, i + 2);
    }
    defaults.reset();
    const int mufCount = set->mufs.GetItemsInContainer();
    // Goal rows come first, two rows apart from row 7, and the SUF blocks start beneath them. With
    // three MUFs the goals use rows 7, 9 and 11, r is 12, and the first SUF block begins in row
    // 13.
    int r = 2 * mufCount + 6;
    for (int i = 0; i < set->sufs.GetItemsInContainer(); ++i)
        if (suf* s = set->sufs.s(i)) r = WriteSufBlock(s, r);
    // The row depends on j and not on the order of the loop, so a null entry just leaves its place
    // empty.
    for (int j = mufCount - 1; j >= 0; --j)
        if (muf* f = set->mufs.mu(j)) WriteMufRow(f, 2 * j + 5);
    SaveWorkbook(target);
}

// Takes the last row used and returns the new one. The measure's utility always ends up in column
// B of row a + 1 under its defined name, whichever form the formula takes, so the goal sums need
// not know the kind of SUF.
int QZExcel::WriteSufBlock(suf* s, int a) {
    measure* m = s->meas;
    const int v = a + 1;
    PutString(1, v, base::format(u"%s for %s", Word(int(vocab::utility)), std::u16string(m->name())));
    AddNamedRange(m, kUtilityName, v, 2);
    const std::u16string level = MakeRangeName(m, kLevelName);
    if (m->labelled && m->labels) {
        const int n = m->labels->GetItemsInContainer();
        // Labels stand in the measure's order, not sorted: an exact match over exactly the
        // label rows.
        std::u16string first = Row(a + 2), last = Row(a + n + 1);
        // With a = 12 and three labels, the table fills C14:D16. A level equal to the second label
        // makes MATCH return 2, and INDEX then picks D15.
        PutFormula(2, v, u"INDEX(D" + first + u":D" + last + u",MATCH(" + level + u",C" + first +
                             u":C" + last + u",0))");
        PutString(2, a + 2, u"Lookup table for " + std::u16string(m->name()));
        for (int i = 0; i < n; ++i) {
            const char16_t* label = m->labels->str(i);
            PutString(3, a + 2 + i, label);
            // A label's level is its position from 1: its utility is the one an alternative
            // with that label gets.
            PutNumber(4, a + 2 + i, du(m->u(double(i + 1), nullptr), ana, false));
        }
        return a + n + 2;
    }
    const int n = s->ranges.GetItemsInContainer();
    // Labelled measures with a label list have returned by now, so a direct SUF over labels still
    // gets its lookup table. What remains here has no formula of a level, and NA() carries on into
    // each goal sum that uses it.
    if (n == 0 || PerAlternative(s)) {
        PutFormula(2, v, u"NA()");
        return v;
    }
    if (n == 1) {
        PutRangeFormula(s->ranges.sr(0), v, 2, m);
        return v;
    }
    PutFormula(2, v, RangeSelector(s, 0, v));
    PutString(2, a + 3, u"SUF ranges for " + std::u16string(m->name()));
    for (int i = 0; i < n; ++i) {
        // Row a + 3 + i must hold the range that RangeSelector tests at depth i. Both reverse the
        // stored order when less is better, and a change to one needs the same change in the
        // other.
        int k = m->morebetter ? i : n - i - 1;
        PutRangeFormula(s->ranges.sr(k), a + 3 + i, 3, m);
    }
    return a + n + 3;
}

// Builds the utility of one range on the analysis scale from its coefficients a, b and c: a +
// b*exp(-c*level), or a + b*level when c is 0. On a scale of 0 to 100 with a = 0.25, b = 0.5 and c
// = 0 the text is 25+50*level, with the defined name in place of level.
void QZExcel::PutRangeFormula(sufrng* range, int row, int column, measure* m) {
    const double lo = ana->uscalelow, span = ana->uscalehigh - ana->uscalelow;
    std::u16string t = Number(lo + span * range->a);
    // A negative b already prints its minus sign, so a plus is added only for the other values: b
    // = -0.5 gives 25-50*level.
    if (range->b >= 0) t += u"+";
    const std::u16string level = MakeRangeName(m, kLevelName);
    if (range->c != 0)
        t += Number(span * range->b) + u"*exp(" + Number(-range->c) + u"*" + level + u")";
    else
        t += Number(span * range->b) + u"*" + level;
    PutFormula(column, row, t);
}

std::u16string QZExcel::RangeSelector(suf* s, int d, int v) {
    measure* m = s->meas;
    const int b = s->ranges.GetItemsInContainer();
    // The last range takes no test and catches all levels that failed the earlier ones. This is
    // also what ends the recursion, so the SUF must have at least one range.
    if (b == d + 1) return u"C" + Row(v + d + 2);
    // Tests run in the order of the range rows, and the first range whose lower end lies below the
    // level wins, so the order must go from high levels to low. With three ranges and v = 13 the
    // result picks C15, then C16, and otherwise C17. A level equal to xlo falls through to the
    // next range.
    sufrng* range = s->ranges.sr(m->morebetter ? d : b - d - 1);
    return u"If(" + MakeRangeName(m, kLevelName) + u">" + Number(range->xlo) + u",C" +
           Row(v + d + 2) + u"," + RangeSelector(s, d + 1, v) + u")";
}

// The goal's utility goes in row a + 2, so the caller's 2 * j + 5 lands on rows 7, 9, 11 and so
// on. A MUF without a goal writes nothing there.
int QZExcel::WriteMufRow(muf* f, int a) {
    const int w = a + 2;
    goal* g = f->mgoal;
    if (!g) return w;
    PutString(1, w, base::format(u"%s for %s", Word(int(vocab::utility)), std::u16string(g->name())));
    AddNamedRange(g, kUtilityName, w, 2);
    std::u16string sum;
    for (int i = 0; i < f->members.GetItemsInContainer(); ++i) {
        member* x = f->members.mem(i);
        if (!sum.empty()) sum += u"+";
        // Both factors are names, so a term has the same form for a measure and a subgoal, and
        // changing a scaling constant in the sheet changes the result.
        sum += u"(" + MakeRangeName(x, kScalingName) + u"*" + MakeRangeName(x, kUtilityName) + u")";
    }
    PutFormula(2, w, sum.empty() ? u"0" : sum);
    // Each goal but the top one gets its scaling constant in column D of its own row, named for
    // the sum that has the goal as a member.
    if (g != ana->g(0)) {
        PutString(3, w, u"Scaling constant");
        PutNumber(4, w, g->weight());
        AddNamedRange(g, kScalingName, w, 4);
    }
    return w;
}
