/*
 * Carries a change of a measure's range, units or labels through the rest of an analysis. The
 * range and unit edits store the new scale in the measure and then walk the preference sets by
 * index, adjusting the measure's SUF and tradeoffs in place. ConversionStaysFinite changes nothing
 * and has to run before ConvertMeasureUnits to be of use, since the conversion makes no such test
 * itself. The label functions turn box text into a list and back; storing the list is left to the
 * caller.
 */
#include "app/views/MeasureEdits.h"

#include <cmath>
#include <set>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace editing {

namespace {

// Several pieces count as curved whatever their c; a single piece counts when its c is not 0. A
// null or empty SUF does not count.
bool Curved(suf* f) {
    if (!f) return false;
    int pieces = f->ranges.GetItemsInContainer();
    sufrng* first = pieces > 0 ? f->ranges.sr(0) : nullptr;
    return pieces > 1 || (first && first->c != 0.0);
}

// A cutoff at or beyond this size means no cutoff: 1e99 for the upper one, -1e99 for the lower. It
// is tested before the arithmetic, so that an absent cutoff is not scaled into an ordinary number.
constexpr double kNone = 1e99;

double Mapped(double x, const UnitConversion& c) { return c.multiplier * x + c.addend; }

} // namespace

RangeChange SetMeasureRange(analysis& a, measure& m, double most, double least) {
    RangeChange result;
    // Most 0 and least 100 give low 0, high 100 and morebetter false; equal levels count as more
    // is better.
    bool morebetter = most >= least;
    double low = std::min(most, least);
    double high = std::max(most, least);
    // The comparisons need the measure's old values, so they come before the assignments.
    result.directionChanged = morebetter != m.morebetter;
    result.changed = low != m.rangelow || high != m.rangehigh || result.directionChanged;
    m.rangelow = low;
    m.rangehigh = high;
    m.morebetter = morebetter;
    if (!result.changed) return result;
    for (int i = 0; i < a.numtradesets(); ++i) {
        tradeset* t = a.tset(i);
        suf* f = t->sufs.s(m.index);
        if (!f) continue;
        // The shape has to be read before initsuf resets it.
        result.curvedSuf = result.curvedSuf || Curved(f);
        f->initsuf();
        result.sets.push_back(t);
    }
    if (result.directionChanged)
        for (int i = 0; i < a.numtradesets(); ++i)
            RemoveMeasureTradeoffs(*a.tset(i), m);
    return result;
}

void RemoveMeasureTradeoffs(tradeset& t, measure& m) {
    t.collecttrades(false);
    // Runs from the end, so that erasing an entry does not shift those still to be visited.
    for (int i = t.settrades.GetItemsInContainer() - 1; i >= 0; --i) {
        trade* x = t.settrades.tr(i);
        if (x && x->trdmeas(&m)) t.settrades.erase(i);
    }
    t.alloctrades();
}

bool ConversionStaysFinite(analysis& a, measure& m, const UnitConversion& c) {
    auto finite = [&](double x) { return std::isfinite(Mapped(x, c)); };
    if (!finite(m.rangelow) || !finite(m.rangehigh)) return false;
    if (m.uppercut < kNone && !finite(m.uppercut)) return false;
    if (m.lowercut > -kNone && !finite(m.lowercut)) return false;
    for (int i = 0; i < a.numalts(); ++i) {
        // A level kept compactly is certain: its range is its value.
        const levelrow& row = a.a(i)->levels;
        if (level* l = row.stored(m.index)) {
            if (!finite(l->cv()) || !finite(l->probRange(true)) || !finite(l->probRange(false)))
                return false;
        } else if (row.classid(m.index) != 0 && !finite(row.value(m.index))) {
            return false;
        }
    }
    return true;
}

void ConvertMeasureUnits(analysis& a, measure& m, const UnitConversion& c) {
    // All four results are worked out before any is stored, because a negative multiplier builds
    // each cutoff from the other. With multiplier -2 and addend 0, a range of 1 to 5 maps to -2
    // and -10 and is stored as -10 to -2; an upper cutoff of 4 becomes a lower cutoff of -8.
    double low = Mapped(m.rangelow, c);
    double high = Mapped(m.rangehigh, c);
    double upper = m.uppercut < kNone ? Mapped(m.uppercut, c) : kNone;
    double lower = m.lowercut > -kNone ? Mapped(m.lowercut, c) : -kNone;
    if (c.multiplier < 0) {
        // The order of the scale turns over: the ends and the cutoffs change sides.
        std::swap(low, high);
        m.morebetter = !m.morebetter;
        // An absent cutoff changes sign as it changes sides, from -kNone to kNone or back.
        m.uppercut = lower > -kNone ? lower : kNone;
        m.lowercut = upper < kNone ? upper : -kNone;
    } else {
        m.uppercut = upper;
        m.lowercut = lower;
    }
    m.rangelow = low;
    m.rangehigh = high;
    for (int i = 0; i < a.numalts(); ++i)
        a.a(i)->levels.xform(m.index, c.multiplier, c.addend);
    for (int i = 0; i < a.numtradesets(); ++i) {
        tradeset* t = a.tset(i);
        if (suf* f = t->sufs.s(m.index)) f->xform(c.multiplier, c.addend);
        t->collecttrades(false);
        for (int k = 0; k < t->settrades.GetItemsInContainer(); ++k)
            t->settrades.tr(k)->xform(&m, c.multiplier, c.addend);
        t->alloctrades();
    }
    // Comes after the loops, so that the recalculation finds levels, SUFs and tradeoffs all in the
    // new units.
    a.wtsstale = true;
    a.recalctrades();
    if (tradeset* t = a.curtrades()) t->calcws();
}

LabelList ReadLabelList(analysis& a, measure& m, std::u16string_view box) {
    LabelList result;
    result.labels = std::make_unique<strvect>();
    std::set<std::u16string> seen;
    std::size_t start = 0;
    // The last line sets start to size + 1, which ends the loop; text ending in a line break gives
    // one more, empty line, which is skipped.
    while (start <= box.size()) {
        std::size_t end = box.find(u'\n', start);
        if (end == std::u16string_view::npos) end = box.size();
        std::u16string line(box.substr(start, end - start));
        while (!line.empty() && (line.back() == u' ' || line.back() == u'\t' || line.back() == u'\r'))
            line.pop_back();
        start = end + 1;
        if (line.empty()) continue;
        // Compared after trimming, so "A" and "A " are the same label, while leading blanks and
        // case still tell labels apart. The labels read so far stay in the result, so a caller
        // must look at the refusal first.
        if (!seen.insert(line).second) {
            result.refusal = base::format(u"The label \"%s\" is listed twice. Labels kept.", line);
            return result;
        }
        result.labels->add(line.c_str());
    }
    if (result.labels->GetItemsInContainer() == 0 && a.numalts() > 0)
        result.refusal = base::format(
            u"A %s with labels needs at least one label. Labels kept.", a.word(vocab::measure));
    return result;
}

std::u16string JoinLabels(const measure& m) {
    std::u16string text;
    if (!m.labels) return text;
    for (int i = 0; i < m.labels->GetItemsInContainer(); ++i) {
        if (i) text += u"\r\n";
        text += m.labels->str(i);
    }
    return text;
}

bool HasLabelProbabilities(analysis& a, measure& m) {
    for (int i = 0; i < a.numalts(); ++i)
        if (a.a(i)->levelclass(&m) == cid::lprob) return true;
    return false;
}

} // namespace editing
