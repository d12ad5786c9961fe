// Analyses weighted by each method the program offers and analyses whose SUFs are all of one
// kind, made from the examples for the tests that edit them: every MUF of every preference set
// changed to the method as the weights pane changes it (its weights kept, assessed), and the
// overall goal's MUF then answered in the method's own way, so that its weights no longer
// follow from the tradeoffs it was made from; or every measure's SUF, in every set, replaced by
// one of the kind, assessed so that it gives the utilities the set gave before.
#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

#include "app/assess/MUFSheet.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/BalanceMUF.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace methodfiles {

struct Method {
    const char* name;
    int classId; // the MUF class; 0 for the tradeoffs the examples hold
};

inline const std::vector<Method>& Methods() {
    static const std::vector<Method> methods = {
        {"Tradeoffs", 0},
        {"Ratios", cid::ratiomuf},
        {"Smart", cid::smartmuf},
        {"Smarter", cid::smartermuf},
        {"Direct", cid::directmuf},
        {"Ahp", cid::ahpmuf},
        {"Balance", cid::BalanceMUF},
    };
    return methods;
}

// States the scores as bounds: the order from the largest score down, the smallest scored item
// the unit, the one above it a multiple of it, the next between that one and the sum of the
// two, and the rest multiples of the one above the unit; items without a score get no bound.
inline void StateScores(BoundSet& set, const std::vector<double>& scores) {
    const int n = std::min<int>(static_cast<int>(scores.size()), set.bounds.GetItemsInContainer());
    std::vector<int> ranked(static_cast<std::size_t>(n));
    std::iota(ranked.begin(), ranked.end(), 0);
    auto score = [&](int i) { return scores[static_cast<std::size_t>(i)]; };
    std::stable_sort(ranked.begin(), ranked.end(), [&](int x, int y) {
        if ((score(x) > 0) != (score(y) > 0)) return score(y) > 0;
        return score(x) > score(y);
    });
    set.order.Flush();
    for (int i : ranked)
        set.order.add(i);
    for (int i = 0; i < n; ++i) {
        set.bounds.b(i)->fixed = false;
        set.bounds.b(i)->init();
    }
    std::vector<int> scored;
    for (int i : ranked)
        if (score(i) > 0) scored.push_back(i);
    if (scored.size() < 2) return;
    const int unit = scored.back(), next = scored[scored.size() - 2];
    set.bounds.b(next)->lower.add(unit);
    set.bounds.b(next)->factor = score(next) / score(unit);
    for (std::size_t k = 0; k + 2 < scored.size(); ++k) {
        Bound* b = set.bounds.b(scored[k]);
        const double s = score(scored[k]);
        b->lower.add(next);
        if (k + 3 == scored.size() && s <= score(next) + score(unit) && s > score(next)) {
            b->upper.add(next);
            b->upper.add(unit);
            b->pos = (s - score(next)) / score(unit);
        } else {
            b->factor = s / score(next);
        }
    }
    set.calcScores();
}

// The overall goal's MUF answered in its method's own way: SMART swings with every goal member
// represented by a measure below it, SMARTER ranks with a tie and a minimum weight, direct
// weights falling from n to 1, and balance-beam scores that lean the weights by the member's
// place. The other kinds keep the weights they were given.
inline void AnswerOverall(analysis& a, muf* m) {
    const int n = m->members.GetItemsInContainer();
    if (auto* smart = dynamic_cast<smartmuf*>(m)) {
        smart->allowreps = 1;
        for (int i = 0; i < n; ++i) {
            smart->points.set(100.0 - 60.0 * i / n, i);
            member* x = m->members.mem(i);
            for (int j = 0; x && x->isA() == cid::goal && j < a.nummeas(); ++j)
                if (a.m(j)->parent == x) {
                    smart->reps.set(static_cast<namedclass*>(a.m(j)), i);
                    break;
                }
        }
    } else if (auto* smarter = dynamic_cast<smartermuf*>(m)) {
        for (int i = 0; i < n; ++i)
            smarter->ranks.set(1 + i / 2 * 2, i);
        smarter->minweight = 0.03;
    } else if (auto* direct = dynamic_cast<directmuf*>(m)) {
        for (int i = 0; i < n; ++i)
            direct->weights.set(static_cast<double>(n - i), i);
    } else if (auto* beam = dynamic_cast<BalanceMUF*>(m)) {
        std::vector<double> scores;
        for (int i = 0; i < n; ++i)
            scores.push_back(m->weights.d(i) * (1.0 + 0.15 * i));
        StateScores(*beam->bset, scores);
    }
}

// Every MUF of every set changed to the method, the overall goal's answered (see above).
inline void Reweigh(analysis& a, int classId) {
    if (classId == 0) return;
    for (int s = 0; s < a.numtradesets(); ++s) {
        tradeset* t = a.tset(s);
        for (int i = 0; i < t->mufs.GetItemsInContainer(); ++i) {
            muf* made = ReplaceMufByKind(t->mufs.mu(i), classId, &a);
            made->status = 2;
            if (i == 0) AnswerOverall(a, made);
            made->setstat();
        }
    }
    a.wtsstale = true;
    a.recalctrades();
}

// ---- SUFs of one kind ----

struct SufKind {
    const char* name;
    int classId;
    int adjust = 0; // the AHP scale of the alternatives' and the labels' kinds
};

inline const std::vector<SufKind>& SufKinds() {
    static const std::vector<SufKind> kinds = {
        {"Piecewise", cid::suf},         {"Direct", cid::directsuf},
        {"AhpLevels", cid::ahpsuf},      {"AhpAlternatives", cid::ahpaltsuf, 0},
        {"AhpIdeal", cid::ahpaltsuf, 2}, {"AhpLabels", cid::ahplabsuf, 1},
        {"Balance", cid::BalanceSUF},
    };
    return kinds;
}

// A SUF of the kind for the measure, assessed so that it gives the utilities of the
// alternatives, or of the labels, that it is given (raised a little, so that none is 0);
// null when the kind does not fit the measure (labels and alternatives).
inline suf* SufOfKind(analysis& a, measure* m, const SufKind& kind, const std::vector<double>& u) {
    nvect weights;
    for (double x : u)
        weights.add(0.05 + x);
    if (kind.classId == cid::ahplabsuf) {
        if (!m->labelled) return nullptr;
        auto* s = makeahplabsuf(m);
        s->setadjust(kind.adjust);
        s->ahpmat->fillfromks(&weights);
        s->setstat();
        s->calcsuf();
        s->calcranges();
        return s;
    }
    if (m->labelled) return nullptr;
    switch (kind.classId) {
    case cid::directsuf: {
        auto* s = makedirectsuf(m);
        for (int j = 0; j < static_cast<int>(u.size()); ++j)
            s->utils.set(u[static_cast<std::size_t>(j)], j);
        s->status = 2;
        s->calcranges();
        return s;
    }
    case cid::ahpsuf:
    case cid::ahpaltsuf: {
        mavahpsuf* s =
            kind.classId == cid::ahpsuf ? static_cast<mavahpsuf*>(makeahpsuf(m)) : makeahpaltsuf(m);
        if (auto* alts = dynamic_cast<ahpaltsuf*>(s)) alts->setadjust(kind.adjust);
        s->ahpmat->fillfromks(&weights);
        s->setstat();
        s->calcsuf();
        s->calcranges();
        return s;
    }
    case cid::BalanceSUF: {
        auto* s = makeBalanceSUF(m, &a);
        std::vector<double> scores;
        for (int j = 0; j < weights.GetItemsInContainer(); ++j)
            scores.push_back(weights.d(j));
        StateScores(*s->bset, scores);
        s->status = 2;
        s->calcranges();
        return s;
    }
    }
    return nullptr;
}

// Every measure's SUF in every set of the kind where the kind fits the measure.
inline void Resuf(analysis& a, const SufKind& kind) {
    if (kind.classId == cid::suf) return;
    for (int s = 0; s < a.numtradesets(); ++s) {
        tradeset* t = a.tset(s);
        for (int i = 0; i < a.nummeas(); ++i) {
            measure* m = a.m(i);
            std::vector<double> u;
            if (m->labelled)
                for (int l = 0; l < m->numlabels(); ++l)
                    u.push_back(m->u(m->labels->str(l), t));
            else
                for (int j = 0; j < a.numalts(); ++j)
                    u.push_back(m->u(a.a(j), t, nullptr));
            if (suf* made = SufOfKind(a, m, kind, u)) t->sufs.set(made, i);
        }
    }
    a.wtsstale = true;
    a.recalctrades();
}

} // namespace methodfiles
