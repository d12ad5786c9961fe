/*
 * Derives a goal's member weights from balance-beam judgements: each member's score in the bound
 * set, raised to 0 where it is negative, becomes its weight. Members, weights and bounds run
 * parallel by position, so a change to the member list has to reach the bound set as well. The
 * flow runs both ways: solvek turns bounds into weights, while boundsfromweights states bounds
 * that score given weights again, for weights that were copied or moved in.
 */
#include "model/prefs/BalanceMUF.h"

#include <algorithm>
#include <memory>
#include <new>
#include <numeric>
#include <vector>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/core/setsort.h"
#include "model/core/sortkeys.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/interact.h"
#include "model/prefs/tradeset.h"

namespace {

[[maybe_unused]] const bool registeredbalancemuf =
    registerfactory(cid::BalanceMUF, [](analysis* a) -> QZObject* {
        return new (std::nothrow) BalanceMUF(a, nullptr, a ? a->readingset : nullptr);
    });

} // namespace

BalanceMUF::BalanceMUF(analysis* a, goal* g, tradeset* t) : muf(g, t), ana(a) {
    tradeset* current = a ? a->curtrades() : nullptr;
    muf* shown = current && g ? g->muffor(current) : nullptr;
    if (shown && shown != this) {
        members.Flush();
        weights.Flush();
        int n = shown->members.GetItemsInContainer();
        for (int i = 0; i < n; ++i) {
            members.Add(shown->members.mem(i));
            // Equal shares hold until solvek replaces them by scores; with four members each gets
            // 0.25.
            weights.add(1.0 / n);
        }
    }
    int n = members.GetItemsInContainer();
    bset = new BoundSet(a, g, n);
    if (current && shown && n > 0) {
        std::unique_ptr<qzint> sorted(
            setsort(a, g, sortlist::mufmembers, IDC_SORT_BENEFIT_COST, IDC_SORT_DESCENDING));
        // A sorted list of another length cannot match the members one to one, so the order 0 to
        // n-1 stays. The last entry matters most, since it is the unit the others are measured
        // against.
        if (sorted && sorted->GetItemsInContainer() == n) {
            bset->order.Flush();
            for (int i = 0; i < n; ++i)
                bset->order.add(sorted->i(i));
        }
    }
    for (int i = 0; i < n; ++i)
        bset->bounds.Add(new Bound(a, members.mem(i)));
}

BalanceMUF::~BalanceMUF() {
    delete bset;
}

std::uint16_t BalanceMUF::isA() const {
    return cid::BalanceMUF;
}

void BalanceMUF::write(analysis* a) {
    muf::write(a);
    bset->write(a);
}

void BalanceMUF::read(analysis* a) {
    muf::read(a);
    ana = a;
    bset->read(a);
}

muf* BalanceMUF::dup() {
    auto* d = new BalanceMUF(ana, mgoal, prefset);
    d->copy(this);
    // The constructor has already built a bound set from the current set's MUF; it gives way to a
    // full copy, so that the judgements, order and scores carry over.
    delete d->bset;
    d->bset = bset->dup();
    return d;
}

muf* BalanceMUF::fresh(goal* g, tradeset* t) {
    return new BalanceMUF(ana, g, t);
}

void BalanceMUF::solvek() {
    if (status == 0) {
        zeroout();
        setdefault();
        return;
    }
    bset->calcScores();
    double sum = 0.0;
    for (int i = 0; i < weights.GetItemsInContainer(); ++i) {
        // A member without a score comes back as -1 and gets weight 0: scores 4, -1 and 1 give
        // weights 4, 0 and 1, with sum 5.
        double w = std::max(bset->getScore(i), 0.0);
        weights.set(w, i);
        sum += w;
    }
    if (sum <= 0)
        setdefault();
    else
        renorm();
    solved = 1;
}

void BalanceMUF::boundsfromweights() {
    int n = std::min(weights.GetItemsInContainer(), bset->bounds.GetItemsInContainer());
    // The unit is the member of the smallest positive weight; it comes last in the order and
    // every other member of positive weight is its multiple.
    std::vector<int> ranked(n);
    std::iota(ranked.begin(), ranked.end(), 0);
    std::stable_sort(ranked.begin(), ranked.end(), [this](int x, int y) {
        bool px = weights.d(x) > 0;
        bool py = weights.d(y) > 0;
        if (px != py) return !px; // members without weight first: they never score
        return weights.d(x) > weights.d(y);
    });
    if (n == 0 || !(weights.d(ranked.back()) > 0)) return;
    int unit = ranked.back();
    double wu = weights.d(unit);
    bset->order.Flush();
    for (int i : ranked)
        bset->order.add(i);
    for (int i = 0; i < n; ++i) {
        Bound* b = bset->bounds.b(i);
        // Cleared before init, because init leaves the score and factor of a fixed bound as they
        // are.
        b->fixed = false;
        b->init();
        // The unit needs no lists, as calcScores gives it 1. A member without weight keeps empty
        // lists and so stays unscored.
        if (i == unit || !(weights.d(i) > 0)) continue;
        b->lower.add(unit);
        // Weights 0.5, 0, 0.375 and 0.125 give the order 1, 0, 2, 3 with member 3 as unit, and
        // factors 4 for member 0 and 3 for member 2.
        b->factor = weights.d(i) / wu;
    }
    bset->calcScores();
}

void BalanceMUF::copydata(muf* src) {
    if (!src || src == this || src->status <= 0) return;
    muf::copydata(src);
    // Must not be 0, or solvek would put the default weights in place of the copied ones.
    status = 2;
    boundsfromweights();
}

const char16_t* BalanceMUF::mufname() {
    return u"Balance beam";
}

void BalanceMUF::addmember(member* m, double w) {
    muf::addmember(m, w);
    if (!bset) return;
    const int at = members.GetItemsInContainer() - 1;
    bset->additem(m, at);
    place(at, w);
}

void BalanceMUF::place(int at, double w) {
    const int u = bset->unit();
    // A weight of 0.75 against a unit of 0.25 becomes the factor 3. Without a weighted unit there
    // is no ratio to state, and the bound is left as it is.
    if (w > 0 && u >= 0 && u < weights.GetItemsInContainer() && weights.d(u) > 0)
        bset->placeagainstunit(at, w / weights.d(u));
}

void BalanceMUF::movemembers(goal* g, muf* old, double x) {
    const int before = members.GetItemsInContainer();
    muf::movemembers(g, old, x);
    if (!bset || !old || old->status < 1) return;
    if (before == 0) {
        boundsfromweights();
        return;
    }
    for (int i = before; i < members.GetItemsInContainer(); ++i)
        place(i, weights.d(i));
}

void BalanceMUF::delmember(member* m) {
    // Looked up before the base class removes the member, since the bound set needs the position
    // it had.
    int at = position(m);
    muf::delmember(m);
    if (at >= 0 && bset) bset->delitem(at);
}

void BalanceMUF::flushall() {
    muf::flushall();
    if (bset) bset->clear();
}

BalanceMUF* makeBalanceMUF(analysis* a, goal* g, tradeset* t) {
    return new (std::nothrow) BalanceMUF(a, g, t);
}
