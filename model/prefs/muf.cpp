/*
 * Holds the members, weights and k of a goal's utility function, stores them, and computes them
 * over the goal hierarchy. The member list and the weight list run in parallel: position i in one
 * belongs to position i in the other, so edits have to touch both. calcmuf first refreshes the
 * certainty equivalents, then solvetree works bottom-up and lets each assessed kind derive its
 * weights through solvek. allocate afterwards goes top-down and spreads a share over the members,
 * so it needs finished weights. A weight of -1e99 means not yet known.
 */
#include "model/prefs/muf.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/core/number.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/tradeset.h"

namespace {

// The kinds whose weights are entered rather than derived keep them through calcmuf.
bool keepsweights(std::uint16_t id) {
    return id == cid::smartmuf || id == cid::smartermuf || id == cid::directmuf;
}

// A goal with exactly one member stands for that member in implied tradeoffs.
member* representative(member* m) {
    if (!m || !m->isGoal()) return m;
    auto* g = static_cast<goal*>(m);
    return g->members.GetItemsInContainer() == 1 ? g->members.mem(0) : m;
}

} // namespace

// The tolerance grows with n: for 4 weights it is 16 epsilons, about 3.6e-15.
bool sumsto1(double sum, int n) {
    return std::fabs(sum - 1.0) <= 4.0 * n * std::numeric_limits<double>::epsilon();
}

// prefset is set before the body runs because addmembers consults it through ownmuf. Within this
// constructor the call reaches this class's addmembers, not an override of a derived kind.
muf::muf(goal* g, tradeset* t) : mgoal(g), prefset(t), iact(new interact()) {
    if (g) addmembers(g);
}

muf::~muf() {
    delete iact;
}

std::uint16_t muf::isA() const {
    return cid::muf;
}

void muf::write(analysis* a) {
    iostr& s = a->writestream;
    s << solved << k << oldtype << (mgoal ? mgoal->index : -1);
    members.arrwrite(3, a);
    weights.write(a);
    s << status << iact->isA();
    iact->write(a);
}

void muf::read(analysis* a) {
    iostr& s = a->readstream;
    solved = s.readint();
    s >> k;
    oldtype = s.readint();
    mgoal = a->g(s.readint());
    if (!mgoal) throw qzioerror();
    // The ids in front of the members and of the weights are consumed to keep the stream in step,
    // but their values are not used.
    std::uint16_t id;
    members.Flush();
    s >> id;
    members.arrread(3, a);
    weights.Flush();
    s >> id;
    weights.readstored(a);
    status = s.readint();
    s >> id;
    // The new term stays in the unique_ptr until its record has been read, so an exception frees
    // it and leaves the current term in place.
    std::unique_ptr<QZObject> term(makeobject(id, a));
    auto* read = dynamic_cast<interact*>(term.get());
    if (!read) throw qzioerror();
    read->read(a);
    term.release();
    setiact(read);
}

analysis* muf::owneranalysis() const {
    if (prefset) return prefset->owner;
    return mgoal ? mgoal->owner : nullptr;
}

bool muf::ownmuf(member* m) const {
    return m && m->isGoal() && prefset && prefset->hasmuf(static_cast<goal*>(m));
}

int muf::position(member* m) const {
    return m ? members.Find(m) : -1;
}

double muf::weightof(member* m) const {
    int i = position(m);
    return i < 0 ? -1e99 : weights.d(i);
}

void muf::copydata(muf* src) {
    if (!src || src->status <= 0) return;
    for (int i = 0; i < members.GetItemsInContainer(); ++i) {
        int j = position(src->members.mem(i));
        if (j >= 0) weights.set(src->weights.d(i), j);
    }
}

void muf::movemembers(goal* g, muf* old, double x) {
    std::vector<std::pair<member*, double>> snapshot;
    bool taken = old && old->status >= 1;
    if (taken) {
        for (int i = 0; i < old->members.GetItemsInContainer(); ++i)
            snapshot.emplace_back(old->members.mem(i), old->weights.d(i));
    }
    if (old) old->delmembers(g);
    addmembers(g);
    if (!taken) return;
    for (auto& [m, w] : snapshot) {
        int j = position(m);
        if (j >= 0) weights.set(x == 1.0 ? w : w * x, j);
    }
    if (x == 1.0) renorm();
}

// A goal with its own MUF counts as one member, while any other goal is replaced by what lies
// below it. If the goal holds A and a subgoal without a MUF that holds B and C, the list becomes
// A, B, C.
void muf::addmembers(goal* g) {
    if (!g) return;
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i) {
        member* m = g->members.mem(i);
        if (!m) continue;
        if (!m->isGoal() || ownmuf(m))
            addmember(m, 0.0);
        else
            addmembers(static_cast<goal*>(m));
    }
    // Recursive calls and goals other than the MUF's own stop here, so their members keep weight 0
    // and the existing weights survive. Only a fill from the MUF's own goal resets everything to
    // 1/n.
    if (g != mgoal) return;
    int n = members.GetItemsInContainer();
    weights.Flush();
    for (int i = 0; i < n; ++i)
        weights.add(1.0 / n);
}

void muf::relist() {
    members.Flush();
    listunder(mgoal);
}

void muf::listunder(goal* g) {
    if (!g) return;
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i) {
        member* m = g->members.mem(i);
        if (!m) continue;
        if (!m->isGoal() || ownmuf(m))
            members.Add(m);
        else
            listunder(static_cast<goal*>(m));
    }
}

void muf::delmembers(goal* g) {
    if (!g) return;
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i) {
        member* m = g->members.mem(i);
        if (!m) continue;
        if (!m->isGoal() || ownmuf(m))
            delmember(m);
        else
            delmembers(static_cast<goal*>(m));
    }
}

// Both lists lose the same position, which keeps them parallel. The remaining weights are not
// renormalised, and the term is told even when the member was not listed.
void muf::delmember(member* m) {
    int i = position(m);
    if (i >= 0) {
        weights.Detach(i);
        members.Detach(i);
    }
    iact->delmember(m);
}

void muf::createtrades(tradearr* list) {
    analysis* a = owneranalysis();
    if (!a || !a->impliedtrades || !list || !prefset) return;
    int n = members.GetItemsInContainer();
    int top = -1;
    // The largest positive weight leads, the first one on a tie. Unknown weights are negative and
    // cannot qualify; without a positive weight no tradeoff is made.
    for (int i = 0; i < n; ++i)
        if (weights.d(i) > 0 && (top < 0 || weights.d(i) > weights.d(top))) top = i;
    if (top < 0) return;
    member* lead = representative(members.mem(top));
    for (int i = 0; i < n; ++i) {
        if (i == top) continue;
        member* other = representative(members.mem(i));
        // Two entries can have the same representative, and a tradeoff needs two different
        // members.
        if (other == lead) continue;
        trade* t = prefset->calctrade(lead, other);
        if (!t) continue;
        t->setname(nullptr); // the name of a copy: from the MUF members it located
        list->add(t);
    }
}

int muf::setstat() {
    return status;
}

void muf::addmember(member* m, double w) {
    members.Add(m);
    weights.add(w);
}

void muf::setnum(int n, int op) {
    weights.setnum(n, op);
}

void muf::flushall() {
    members.Flush();
    weights.Flush();
}

bool muf::isNonAdditive() {
    return iact->isA() != cid::interact;
}

void muf::recordunique() {
    iact->recordunique();
}

muf::combining muf::combiner() const {
    if (iact && iact->isA() == cid::multiact) {
        switch (static_cast<const multiact*>(iact)->rule) {
        case multiact::product:
            return combining::product;
        case multiact::unionof:
            return combining::unionof;
        case multiact::minimum:
            return combining::minimum;
        case multiact::maximum:
            return combining::maximum;
        default:
            return combining::unknown;
        }
    }
    // Exact comparison works because 0 and 1e99 are assigned as literals, not approached by
    // calculation.
    if (k == 0.0) return combining::sum;
    return k == 1e99 ? combining::product : combining::multiplicative;
}

void muf::calcmuf(tradeset* t) {
    if (t) t->calcce();
    solvetree(t);
}

void muf::solvetree(tradeset* t) {
    if (solved) return;
    // Weights of the derived kinds are marked unknown, so that a result of an earlier run is not
    // mistaken for a known weight.
    if (!keepsweights(isA())) {
        for (int i = 0; i < weights.GetItemsInContainer(); ++i)
            weights.set(-1e99, i);
    }
    // Goals below are solved before this MUF because its own weights may depend on their results.
    for (int i = 0; i < members.GetItemsInContainer(); ++i) {
        member* m = members.mem(i);
        if (!m || !m->isGoal() || !t || !t->hasmuf(static_cast<goal*>(m))) continue;
        muf* below = static_cast<goal*>(m)->muffor(t);
        if (!below) continue;
        below->solvetree(t);
        // Its calculation is over, so an invalid MUF below can be replaced at once; the
        // weights of this MUF then see the fresh one, as they would have seen it had the
        // replacement been made inside the check.
        if (below->invalid) t->mufinit(below);
    }
    int n = members.GetItemsInContainer();
    if (status != 0) {
        solvek();
        return;
    }
    // Nothing has been assessed, so the members share equally: 4 members get 0.25 each, and k is
    // 0.
    for (int i = 0; i < n; ++i)
        weights.set(1.0 / n, i);
    k = 0.0;
}

// With k 0 the weights are used as they stand. Otherwise they need not sum to 1 and are divided by
// their sum: 0.5 and 0.3 with x 1 give 0.625 and 0.375. If the sum is 0, dividing by 1 avoids a
// division by zero.
void muf::allocate(double x, tradeset* t) {
    double s = 1.0;
    if (k != 0.0) {
        s = 0.0;
        for (int i = 0; i < weights.GetItemsInContainer(); ++i)
            s += weights.d(i);
        if (s == 0.0) s = 1.0;
    }
    for (int i = 0; i < members.GetItemsInContainer(); ++i) {
        member* m = members.mem(i);
        if (!m) continue;
        m->overallweight = weights.d(i) * x / s;
        if (!m->isGoal() || !t || !t->hasmuf(static_cast<goal*>(m))) continue;
        if (muf* below = static_cast<goal*>(m)->muffor(t)) below->allocate(m->overallweight, t);
    }
}

void muf::computek() {
    int n = weights.GetItemsInContainer();
    std::vector<double> w(n);
    double s = 0.0;
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        w[i] = weights.d(i);
        s += w[i];
        largest = std::max(largest, w[i]);
    }
    // Scaling constants may not exceed 1, so the largest becomes 1 and the ratios stay: 2 and 1
    // turn into 1 and 0.5.
    if (largest > 1) {
        for (double& wi : w)
            wi /= largest;
        s /= largest;
    }
    // Weights that add up to almost nothing select the plain product. With all of them 0, h below
    // is 1 in every pass, so the search never returns a value and k stays 1e99.
    if (std::fabs(s) < 1e-4) {
        k = 1e99;
        for (double& wi : w)
            wi = 0.0;
    }
    // A sum within 0.01 of 1 is treated as additive and normalised: 0.6 and 0.395 become about
    // 0.603 and 0.397.
    if (std::fabs(s - 1) < 0.01) {
        k = 0.0;
        s = 0.0;
        for (double wi : w)
            s += wi;
        if (!sumsto1(s, n))
            for (double& wi : w)
                wi /= s;
    }
    for (int i = 0; i < n; ++i)
        weights.set(w[i], i);

    // A sum below 1 calls for a positive k, a larger sum for one between -1 and 0. Zero itself
    // solves the equation trivially, so the search starts away from it, which also keeps the
    // division by e valid.
    double lo = s < 1 ? 0.0 : -1.0;
    double hi = s < 1 ? 2.0 : 0.0;
    double e = s < 1 ? 1.0 : -0.5;
    for (int iter = 0; iter < 1000; ++iter) {
        double g = 1.0;
        for (double wi : w)
            g *= 1 + e * wi;
        // h is positive below the root and negative above it. For 0.4 and 0.4 the first e of 1
        // gives h 0.04, so the search moves up, towards k 1.25; 0.6 and 0.6 lead to about -0.556.
        double h = 1 - (g - 1) / e;
        if (std::fabs(h) < 1e-6) {
            k = std::fabs(e) < 1e-4 ? 0.0 : e;
            return;
        }
        if (h < 0) {
            hi = e;
        } else {
            lo = e;
            // A positive root has no fixed upper limit (0.1 and 0.1 need k 80), so the upper end
            // doubles whenever the lower end moves. In the negative range hi never exceeds 0 and
            // stays put.
            if (hi > 1) hi *= 2;
        }
        e = (lo + hi) / 2;
    }
}

void muf::renorm() {
    const int n = weights.GetItemsInContainer();
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += weights.d(i);
    // The result is additive in every case, even when a zero sum leaves the weights untouched.
    k = 0.0;
    if (s == 0.0 || sumsto1(s, n)) return;
    for (int i = 0; i < n; ++i)
        weights.set(weights.d(i) / s, i);
}

void muf::multrenorm() {
    double p = 1.0;
    for (int i = 0; i < weights.GetItemsInContainer(); ++i)
        p *= 1 + weights.d(i);
    p -= 1;
    if (std::fabs(p) <= 0.001) p = 0.0;
    k = p;
    if (p == 0.0) {
        renorm();
    } else {
        for (int i = 0; i < weights.GetItemsInContainer(); ++i)
            weights.set(weights.d(i) / p, i);
    }
    checkneg();
}

void muf::checkneg() {
    bool bad = k < -1;
    // A weight still marked -1e99 counts as negative here.
    for (int i = 0; i < weights.GetItemsInContainer() && !bad; ++i)
        bad = weights.d(i) < 0 || weights.d(i) > 1;
    if (!bad) return;
    // The set replaces the MUF once the calculation running now is over; deleting it here
    // would pull it from under its caller.
    invalid = true;
    if (analysis* a = owneranalysis()) {
        a->qzerror(u"Negative weight computed, resetting MUF");
        a->wtsstale = true;
    }
}

int muf::wadj(double x) {
    for (int i = 0; i < weights.GetItemsInContainer(); ++i)
        weights.set(weights.d(i) * x, i);
    // The scaled weights may come out above 1, in which case computek scales them down again.
    computek();
    return 1;
}

// A single marker left in place would swamp any sum of the weights.
void muf::zeroout() {
    for (int i = 0; i < weights.GetItemsInContainer(); ++i)
        if (weights.d(i) == -1e99) weights.set(0.0, i);
}

// Members whose own MUF is assessed get weight 1 and the others keep theirs; if there is none, all
// get 1. renorm then turns these into shares, so without an assessed one each of 5 members ends at
// 0.2.
void muf::setdefault() {
    bool any = false;
    for (int i = 0; i < members.GetItemsInContainer(); ++i) {
        member* m = members.mem(i);
        if (!ownmuf(m)) continue;
        muf* own = static_cast<goal*>(m)->muffor(prefset);
        if (own && own->status > 0) {
            weights.set(1.0, i);
            any = true;
        }
    }
    if (!any) {
        for (int i = 0; i < weights.GetItemsInContainer(); ++i)
            weights.set(1.0, i);
    }
    renorm();
}

// Mode 1 finds the first tradeoff that links a known weight to an unknown one; any other mode
// finds one with both unknown. Only an addmuf has tradeoffs to search.
trade* muf::loctrade(int mode) {
    auto* own = dynamic_cast<addmuf*>(this);
    if (!own) return nullptr;
    for (int i = 0; i < own->trades.GetItemsInContainer(); ++i) {
        trade* t = own->trades.tr(i);
        int p = position(t->mufmem1);
        int q = position(t->mufmem2);
        if (p < 0 || q < 0) continue;
        bool unknown1 = weights.d(p) == -1e99;
        bool unknown2 = weights.d(q) == -1e99;
        if (mode == 1 ? unknown1 != unknown2 : unknown1 && unknown2) return t;
    }
    return nullptr;
}

// Spreads known weights along the tradeoffs, so at least one must be known beforehand. Members
// that no chain of tradeoffs connects to a known weight stay at -1e99.
void muf::findrest() {
    // Each pass fixes one missing weight; the bound only guards against a tradeoff list
    // that changes under the loop.
    for (int pass = 0; pass <= members.GetItemsInContainer(); ++pass) {
        trade* t = loctrade(1);
        if (!t) return;
        int a = position(t->mufmem1);
        int b = position(t->mufmem2);
        // r is the first member's weight over the second's. With r 2, a second weight of 0.2 gives
        // the first 0.4, and a first of 0.4 gives the second 0.2. An r of 0 yields 1e99 in place
        // of a division by zero.
        double r = t->calcratio(this);
        if (weights.d(a) == -1e99)
            weights.set(weights.d(b) * r, a);
        else
            weights.set(r == 0.0 ? 1e99 : weights.d(a) / r, b);
    }
}

void muf::copy(muf* src) {
    // Copying onto itself has to stop here, since flushall would empty the source.
    if (!src || src == this) return;
    mgoal = src->mgoal;
    prefset = src->prefset;
    flushall();
    interact* term = src->iact->dup(this);
    term->status = src->iact->status;
    setiact(term);
    for (int i = 0; i < src->members.GetItemsInContainer(); ++i) {
        members.Add(src->members.mem(i));
        number* w = src->weights.n(i);
        // Each weight is duplicated because the list owns its numbers, whereas the members are
        // shared pointers.
        weights.Add(w ? w->dup() : new number(0.0));
    }
    status = src->status;
    allowreps = src->allowreps;
    solved = src->solved;
    k = src->k;
    oldtype = src->oldtype;
    oldtrd = src->oldtrd;
}

// The copy is not attached; this MUF keeps its current term until setiact is given another.
interact* muf::pasteiact() {
    interact* term = iact->dup(this);
    term->status = iact->status;
    return term;
}

void muf::setiact(interact* t) {
    // Ignoring null keeps the term present for the methods that use it unchecked, and ignoring the
    // current term avoids deleting the object that is to be kept.
    if (!t || t == iact) return;
    delete iact;
    iact = t;
}
