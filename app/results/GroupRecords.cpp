/*
 * Walks the group answers of one preference set and calls a visitor with each number and a text
 * that says what it answers. WalkGroupNumbers runs four helpers in a fixed order, for levels,
 * SUFs, MUFs and tradeoffs. The SUF and MUF helpers choose by the class id where the numbers lie,
 * build the head of the text and a list of names, and mostly leave the loop to WalkGroupVector or
 * WalkGroupMatrix. Names are matched to numbers by index alone, so each list must stand in the
 * order of its numbers.
 */
#include "app/results/GroupRecords.h"

#include <vector>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/grptrade.h"
#include "model/prefs/muf.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

using Names = std::vector<std::u16string>;

// Gives the measure's own labels when it is labelled and has them, else the names of all
// alternatives in analysis order. A null measure also gets the alternatives.
Names LabelsOrAlternatives(analysis& a, measure* m) {
    Names names;
    if (m && m->labelled && m->labels) {
        for (int i = 0; i < m->labels->GetItemsInContainer(); ++i)
            names.push_back(m->labels->str(i));
        return names;
    }
    for (int i = 0; i < a.numalts(); ++i)
        names.push_back(a.a(i)->name());
    return names;
}

Names MemberNames(muf* f) {
    Names names;
    for (int i = 0; i < f->members.GetItemsInContainer(); ++i)
        names.push_back(f->members.mem(i)->name());
    return names;
}

// An index outside the list gives an empty name, so a vector or matrix larger than its name list
// is still walked to its end, with descriptions that lack the name.
std::u16string NameAt(const Names& names, int i) {
    return i >= 0 && i < static_cast<int>(names.size()) ? names[i] : std::u16string();
}

} // namespace

void WalkGroupVector(const nvect& v, const std::u16string& head, const Names& names,
                     const GroupNumberVisitor& visit);
void WalkGroupMatrix(const ahparray* cells, const std::u16string& head, const Names& names,
                     const GroupNumberVisitor& visit);

namespace {

constexpr auto Vector = WalkGroupVector;
constexpr auto WalkMatrix = WalkGroupMatrix;

void Levels(analysis& a, tradeset* set, const GroupNumberVisitor& visit) {
    std::u16string word = a.word(vocab::level);
    for (int i = 0; i < set->grplevs.GetItemsInContainer(); ++i) {
        level* l = set->grplevs.l(i);
        // The description needs the owner's long name, so a level without an owner is left out;
        // one without an alternative is still visited, with an empty name in its place.
        if (!l || !l->owner) continue;
        visit(l->value, base::format(u"%s %s for %s:", l->owner->longname(), word,
                                     l->alt ? l->alt->name() : u""));
    }
}

// Visits the answers of each SUF that has a measure. highFirst changes only the wording of a
// range, not the order of the visits: a piece from 10 to 50 reads "range from 10 to 50", or "range
// from 50 to 10" when it is set.
void Sufs(analysis& a, tradeset* set, bool highFirst, const GroupNumberVisitor& visit) {
    for (int i = 0; i < set->sufs.GetItemsInContainer(); ++i) {
        suf* f = set->sufs.s(i);
        if (!f || !f->meas) continue;
        measure* m = f->meas;
        switch (f->isA()) {
        case cid::suf:
            for (int k = 0; k < f->ranges.GetItemsInContainer(); ++k) {
                sufrng* r = f->ranges.sr(k);
                std::u16string head = base::format(u"SUF for %s", m->name());
                std::u16string range = highFirst
                                           ? base::format(u", range from %g to %g", r->xhi, r->xlo)
                                           : base::format(u", range from %g to %g", r->xlo, r->xhi);
                // Each range gives two visits, the level first and then its utility, so a SUF of 3
                // ranges makes 6 calls.
                visit(r->midlev, base::format(u"%s%s, mid-%s", head, range, a.word(vocab::level)));
                visit(r->midu, base::format(u"%s%s, mid-%s", head, range, a.word(vocab::utility)));
            }
            break;
        // This kind carries its own list of alternatives, and the matrix follows that list, so the
        // names come from it and not from the whole analysis.
        case cid::ahpsuf: {
            Names names;
            auto* own = static_cast<ahpsuf*>(f);
            for (int k = 0; k < own->alts.GetItemsInContainer(); ++k)
                names.push_back(own->alts.a(k)->name());
            WalkMatrix(own->ahpmat, base::format(u"%s AHP ratio for ", m->name()), names, visit);
            break;
        }
        case cid::ahpaltsuf:
        case cid::ahplabsuf:
            WalkMatrix(static_cast<mavahpsuf*>(f)->ahpmat,
                       base::format(u"%s AHP ratio for ", m->name()), LabelsOrAlternatives(a, m),
                       visit);
            break;
        case cid::directsuf:
            // The head ends without a space because WalkGroupVector puts one before each name.
            Vector(
                static_cast<directsuf*>(f)->utils,
                base::format(u"Directly entered %ss for %s for", a.word(vocab::utility), m->name()),
                LabelsOrAlternatives(a, m), visit);
            break;
        default:
            break;
        }
    }
}

// Visits the answers of each MUF, with the members' names as labels. The class id must be tested
// before the cast, since points, ranks and ahpmat belong to the derived classes; a direct MUF's
// weights are read from muf itself. A MUF without a goal is still walked, with an empty goal name.
void Mufs(tradeset* set, const GroupNumberVisitor& visit) {
    for (int i = 0; i < set->mufs.GetItemsInContainer(); ++i) {
        muf* f = set->mufs.mu(i);
        if (!f) continue;
        std::u16string goalName = f->mgoal ? std::u16string(f->mgoal->name()) : u"";
        switch (f->isA()) {
        case cid::directmuf:
            Vector(f->weights, base::format(u"Small k for %s for", goalName), MemberNames(f),
                   visit);
            break;
        case cid::smartmuf:
            Vector(static_cast<smartmuf*>(f)->points,
                   base::format(u"Swing weight for %s for", goalName), MemberNames(f), visit);
            break;
        case cid::smartermuf:
            Vector(static_cast<smartermuf*>(f)->ranks,
                   base::format(u"SMARTER rank order for %s for", goalName), MemberNames(f), visit);
            break;
        case cid::ahpmuf:
            WalkMatrix(static_cast<ahpmuf*>(f)->ahpmat,
                       base::format(u"%s AHP ratio for ", goalName), MemberNames(f), visit);
            break;
        default:
            break;
        }
    }
}

// Visits the response of each group tradeoff; entries of another class are skipped. The replace
// code tells which member and which alternative the answer belongs to: replaceA2 gives mem2 in 'A'
// against mem1, while replaceB1 gives mem1 in 'B' against mem2. A code that is none of the three
// tested reads as mem1 in 'A'.
void Tradeoffs(analysis& a, tradeset* set, const GroupNumberVisitor& visit) {
    for (int i = 0; i < set->settrades.GetItemsInContainer(); ++i) {
        auto* t = dynamic_cast<grptrade*>(set->settrades.tr(i));
        if (!t) continue;
        int code = t->getreplace();
        bool secondFirst = code == grptrade::replaceA2 || code == grptrade::replaceB2;
        bool inB = code == grptrade::replaceB1 || code == grptrade::replaceB2;
        member* first = secondFirst ? t->mem2 : t->mem1;
        member* second = secondFirst ? t->mem1 : t->mem2;
        visit(t->responses,
              base::format(u"Group %s for %s for %s '%s' in tradeoff vs. %s", a.word(vocab::level),
                           first ? first->name() : u"", a.word(vocab::alternative),
                           inB ? u"B" : u"A", second ? second->name() : u""));
    }
}

} // namespace

void WalkGroupVector(const nvect& v, const std::u16string& head, const Names& names,
                     const GroupNumberVisitor& visit) {
    for (int j = 0; j < v.GetItemsInContainer(); ++j)
        visit(v.n(j), base::format(u"%s %s", head, NameAt(names, j)));
}

// Visits the full square row by row, the diagonal and both halves included, so 3 items make 9
// calls. The visitor has to pass over cells that hold no answer of its kind.
void WalkGroupMatrix(const ahparray* cells, const std::u16string& head, const Names& names,
                     const GroupNumberVisitor& visit) {
    if (!cells) return;
    for (int i = 0; i < cells->items(); ++i) {
        std::u16string row = base::format(u"%s %s %s", head, NameAt(names, i), u"vs.");
        for (int j = 0; j < cells->items(); ++j)
            visit(cells->n(i, j), base::format(u"%s %s", row, NameAt(names, j)));
    }
}

void WalkGroupNumbers(analysis& a, tradeset* set, bool rangeHighFirst,
                      const GroupNumberVisitor& visit) {
    // A set whose grpkind is 0 holds no group answers to list, so nothing is visited.
    if (!set || set->grpkind == 0) return;
    Levels(a, set, visit);
    Sufs(a, set, rangeHighFirst, visit);
    Mufs(set, visit);
    Tradeoffs(a, set, visit);
}
