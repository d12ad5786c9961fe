#include "model/prefs/adjtrade.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/qzutil.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace {

constexpr const char16_t* kNotInSet = u"Adjustment tradeoff not in current set";
constexpr const char16_t* kUnable = u"Unable to adjust tradeoff.  Retaining existing tradeoff";
constexpr const char16_t* kCouldNot = u"Couldn't adjust tradeoff";
// The direction probe doubles its step at most this often: from 1e-7 of the range it then
// spans far more than the range.
constexpr int kMaxProbeDoublings = 60;
constexpr int kMaxBisections = 1000;

// The MUF of the goal in the set as one that stores tradeoffs; null for any other kind.
addmuf* trademuf(goal* g, tradeset* set) {
    muf* m = g ? g->muffor(set) : nullptr;
    if (!m || (m->isA() != cid::addmuf && m->isA() != cid::ratiomuf)) return nullptr;
    return static_cast<addmuf*>(m);
}

// A MUF whose weights do not come from tradeoffs becomes an additive one when the
// user agrees. Returns the goal's tradeoff MUF, or null when declined.
addmuf* tradeoffmuf(analysis* a, tradeset* set, goal* g) {
    if (addmuf* m = trademuf(g, set)) return m;
    muf* old = g->muffor(set);
    std::u16string question =
        base::format(u"%s weights must be computed with tradeoffs.  Convert?", g->name());
    if (a->message(question.c_str()) != 6) return nullptr;
    set->mufs.set(new addmuf(g, set), set->mufs.getindex(old));
    a->wtsstale = true;
    set->calcws();
    return trademuf(g, set);
}

// The search for the levels of the stored tradeoff s (of the goal's MUF) under which the
// judgment's two alternatives are equally good.
class adjustment {
public:
    adjustment(analysis* a, tradeset* set, goal* g, trade* s) : a(a), set(set), g(g), s(s) {}

    enum class outcome { done, unbracketed, unconverged, reset };

    outcome run(trade* j) {
        muf* m = g->muffor(set);
        mine = m;
        saved.reset(m->dup());
        keep[0] = s->levA1;
        keep[1] = s->levA2;
        keep[2] = s->levB1;
        keep[3] = s->levB2;
        first.reset(set->hypoalt());
        second.reset(set->hypoalt());
        first->setlev(j->mem1, j->levA1);
        first->setlev(j->mem2, j->levA2);
        second->setlev(j->mem1, j->levB1);
        second->setlev(j->mem2, j->levB2);
        goal* top = a->g(0);
        d0 = top->u(first.get(), nullptr, nullptr) - top->u(second.get(), nullptr, nullptr);
        if (std::fabs(d0) < 1e-6) return outcome::done;
        choose();
        if (!bracket()) return broken ? outcome::reset : outcome::unbracketed;
        return bisect();
    }

    // Puts back the tradeoff's levels as they were when the search began.
    void restorelevels() {
        s->levA1 = keep[0];
        s->levA2 = keep[1];
        s->levB1 = keep[2];
        s->levB2 = keep[3];
    }

    // Puts back the MUF as it was when the search began, after the set replaced it.
    void restoremuf() {
        muf* current = g->muffor(set);
        int at = current ? set->mufs.getindex(current) : -1;
        if (at < 0) return;
        set->mufs.set(saved.release(), at);
    }

private:
    // The difference of the overall utilities after the weights are recomputed. A level
    // that implies a negative weight makes the set replace the MUF, tradeoffs and all: the
    // search then stops and the caller puts the MUF back.
    double del() {
        if (broken) return d;
        d = newdel(first.get(), second.get(), a);
        broken = g->muffor(set) != mine || static_cast<addmuf*>(mine)->trades.Find(s) < 0;
        return d;
    }

    void load() { s->updmeas(); }

    // The side whose levels differ less in utility, then the alternative whose utility lies
    // nearer 0.5.
    void choose() {
        a->curside1 =
            std::fabs(s->u('A', 2) - s->u('B', 2)) > std::fabs(s->u('A', 1) - s->u('B', 1));
        load();
        a->curaltA = std::fabs(0.5 - a->curuA) <= std::fabs(0.5 - a->curuB);
        load();
    }

    // True when a move of the selected level changes the sign of the difference; far then
    // holds where it went. After the probe's own try, three more move a level to an end of
    // the utility scale: the other side in the other direction, then the other alternative,
    // then the first side again in the direction reversed once more. Each try starts from the
    // difference the one before left.
    bool bracket() {
        if (probe() && farend()) return true;
        for (int attempt = 0; attempt < 3 && !broken; ++attempt) {
            d0 = d;
            if (attempt != 1) {
                a->curside1 = !a->curside1;
                raise = !raise;
            } else {
                a->curaltA = !a->curaltA;
            }
            load();
            far = raise ? 1.0 : 0.0;
            s->inschg(far);
            if (chgsign(del(), d0) && !broken) return true;
        }
        return false;
    }

    // Nudges the selected level, doubling the nudge until the difference moves, and
    // decides from the move whether to raise it. False when it never moves.
    bool probe() {
        member* cm = a->curmember;
        double c = 1e-7 * (cm && cm->isMeas() ? cm->rangehigh - cm->rangelow : 1.0);
        bool down = a->curu > 0.5;
        d = d0;
        for (int i = 0; i < kMaxProbeDoublings && d == d0 && !broken; ++i) {
            s->inschg(down ? a->curu - c : a->curu + c);
            del();
            c *= 2;
        }
        raise = down ? std::fabs(d) > std::fabs(d0) : std::fabs(d) <= std::fabs(d0);
        return d != d0 && !broken;
    }

    // The selected level to the far end on the chosen side of the other level.
    bool farend() {
        double h = a->curu;
        double other = a->curaltA ? a->curuB : a->curuA;
        if (raise)
            far = h > other ? 1.0 : other - 1e-7;
        else
            far = h < other ? 0.0 : other + 1e-7;
        s->inschg(far);
        return chgsign(del(), d0) && !broken;
    }

    // Bisection between the cursor's start utility and the far end, on until the difference
    // is 0 or the two ends are neighbouring doubles: the judgment then holds to the last
    // digit rather than to the 1e-8 that decides whether the adjustment succeeded. The level
    // of the smallest difference is the one kept.
    outcome bisect() {
        double start = a->curstartu;
        double best = start;
        double bestd = std::numeric_limits<double>::infinity();
        double last = start;
        for (int iter = 1; iter <= kMaxBisections; ++iter) {
            load();
            double mid = (start + far) / 2;
            if (!(mid > std::min(start, far) && mid < std::max(start, far))) break;
            s->inschg(mid);
            del();
            last = mid;
            if (broken) return outcome::reset;
            if (!(std::fabs(d) > std::fabs(bestd))) {
                best = mid;
                bestd = d;
            }
            if (d == 0.0) break;
            if (chgsign(d, d0))
                far = mid;
            else
                start = mid;
        }
        if (!(std::fabs(bestd) < 1e-8)) return outcome::unconverged;
        if (best != last) {
            load();
            s->inschg(best);
            del();
            if (broken) return outcome::reset;
        }
        return outcome::done;
    }

    analysis* a;
    tradeset* set;
    goal* g;
    trade* s;
    muf* mine = nullptr;
    std::unique_ptr<muf> saved; // the MUF as the search found it
    double keep[4] = {};
    std::unique_ptr<alter> first;
    std::unique_ptr<alter> second;
    double d0 = 0.0;
    double d = 0.0;
    double far = 0.0;
    bool raise = false;
    bool broken = false;
};

// The judgment trades the same two members: its levels replace the tradeoff's.
bool samepair(trade* j, trade* s) {
    if (j->mem1 == s->mem1 && j->mem2 == s->mem2) {
        s->levA1 = j->levA1;
        s->levA2 = j->levA2;
        s->levB1 = j->levB1;
        s->levB2 = j->levB2;
        return true;
    }
    if (j->mem1 == s->mem2 && j->mem2 == s->mem1) {
        s->levA1 = j->levA2;
        s->levA2 = j->levA1;
        s->levB1 = j->levB2;
        s->levB2 = j->levB1;
        return true;
    }
    return false;
}

void recompute(analysis* a, tradeset* set) {
    a->wtsstale = true;
    set->calcws();
}

} // namespace

trade* adjtrade(trade* j, trade* t) {
    analysis* a = t ? t->owner : nullptr;
    tradeset* set = a ? a->curtrades() : nullptr;
    if (!j || !set) return nullptr;
    goal* g = t->tgoal;
    if (set->settrades.Find(t) < 0 || !g || !g->muffor(set)) {
        a->qzerror(kNotInSet);
        return nullptr;
    }
    if (!tradeoffmuf(a, set, g)) return nullptr;

    // The list goes back to the MUFs, which deletes t; its copy finds the stored one.
    std::unique_ptr<trade> copy(t->dup());
    set->alloctrades();
    addmuf* m = trademuf(g, set);
    trade* s = m ? findtrd(&m->trades, copy.get()) : nullptr;
    if (!s) {
        a->qzerror(kNotInSet);
        return nullptr;
    }

    if (samepair(j, s)) {
        recompute(a, set);
    } else {
        adjustment adjust(a, set, g, s);
        adjustment::outcome result = adjust.run(j);
        if (result != adjustment::outcome::done) {
            // A failed search leaves the tradeoff and the weights as they were.
            bool unconverged = result == adjustment::outcome::unconverged;
            if (!unconverged) a->qzerror(kUnable);
            if (result == adjustment::outcome::reset)
                adjust.restoremuf();
            else
                adjust.restorelevels();
            recompute(a, set);
            set->collecttrades(true);
            if (unconverged) a->qzerror(kCouldNot);
            return nullptr;
        }
    }
    set->collecttrades(true);
    return findtrd(&set->settrades, s);
}
