/*
 * Evaluates one inner node of the goals hierarchy and edits its place in it. A utility request
 * folds the utilities of the members that the goal's own MUF combines; a goal the set gives no MUF
 * falls back on a weighted average of its direct members. A MUF may therefore hold members from
 * several levels down, and the upward walks over parent links find which entry stands for a given
 * member. Parent links and member lists record the same tree twice, so an edit has to change both,
 * and the MUFs of every set with them.
 */
#include "model/core/goal.h"

#include <algorithm>
#include <new>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/prefs/muf.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/tradeset.h"

namespace {

// Built for the file reader, whose record replaces names, IDs and levels: made outside the
// analysis and then given to it, so that reading n objects does not make n placeholder names
// unique against each other.
[[maybe_unused]] const bool registeredgoal = registerfactory(cid::goal, [](analysis* a) -> QZObject* {
    goal* g = makegoal(0, nullptr, nullptr);
    if (!g) return nullptr;
    g->owner = a;
    // Read placeholders stand in the member list until the file reader replaces them.
    g->members.SetOwnsElements(true);
    return g;
});

// Null only when there is neither a set nor an analysis to ask for the current one.
tradeset* setor(tradeset* t, analysis* a) {
    return t ? t : (a ? a->curtrades() : nullptr);
}

// Whether the set gives the goal a MUF of its own.
bool hasown(goal* g, tradeset* t) {
    // Flags are looked up by goal index, so a goal's index has to match its position in the set's
    // flags.
    return t && g && t->mufflags.i(g->index) != 0;
}

// Folds utility(i), the utility of the MUF's member at position i, over its members in order.
// The way of combining is settled first, so that each loop does one thing: this runs for
// every goal of every alternative.
template <class Utility> double combine(const muf* mf, Utility utility) {
    int n = mf->members.GetItemsInContainer();
    const nvect& w = mf->weights;
    double acc;
    using combining = muf::combining;
    // With no members the fold returns its starting value: 0 for sum and union, 1 for product,
    // 1e99 for minimum and -1e99 for maximum.
    switch (mf->combiner()) {
    case combining::sum:
        acc = 0.0;
        for (int i = 0; i < n; ++i)
            acc += w.d(i) * utility(i);
        return acc;
    case combining::product:
        acc = 1.0;
        for (int i = 0; i < n; ++i)
            acc *= utility(i);
        return acc;
    case combining::multiplicative: {
        double k = mf->k;
        acc = 1.0;
        for (int i = 0; i < n; ++i)
            acc *= 1.0 + k * w.d(i) * utility(i);
        // Undoes the scaling by k, which must not be zero here. With k 1.25 and two weights of
        // 0.4, utilities 1 and 1 give (1.5 * 1.5 - 1) / 1.25 = 1, and utilities 1 and 0 give 0.5 /
        // 1.25 = 0.4.
        return (acc - 1.0) / k;
    }
    case combining::unionof:
        acc = 1.0;
        for (int i = 0; i < n; ++i)
            acc *= 1.0 - utility(i);
        // Utilities 0.5 and 0.5 give 1 - 0.25 = 0.75; a single member at 1 brings the result to 1
        // whatever the others are.
        return 1.0 - acc;
    case combining::minimum:
        acc = 1e99;
        for (int i = 0; i < n; ++i)
            acc = std::min(acc, utility(i));
        return acc;
    case combining::maximum:
        acc = -1e99;
        for (int i = 0; i < n; ++i)
            acc = std::max(acc, utility(i));
        return acc;
    default:
        // The members are still asked, as they are for every other rule.
        for (int i = 0; i < n; ++i)
            utility(i);
        return -1.0;
    }
}

} // namespace

goal::goal(int i, analysis* a, goal* p) : member(a, p) {
    index = i;
    IDFromGoal();
    setname(i == 0 ? u"OVERALL" : u"NEW GOAL");
    uniquename();
    if (a) setunits(a->word(vocab::utility).c_str());
}

goal::~goal() = default;

goal* makegoal(int index, analysis* a, goal* parent) {
    return new (std::nothrow) goal(index, a, parent);
}

std::uint16_t goal::isA() const {
    return cid::goal;
}

void goal::write(analysis* a) {
    member::write(a);
    a->writestream << otherutility;
    members.arrwrite(3, a);
}

// Must take the fields in the order write puts them. The parent stays a pending reference here,
// because the goal it names may not have been read yet.
void goal::read(analysis* a) {
    member::read(a);
    a->goalparents.savmem(a);
    iostr& s = a->readstream;
    s >> otherutility;
    members.Flush();
    std::uint16_t arrayid;
    // Read only to move the stream past the array's class id; the value is not used.
    s >> arrayid;
    members.arrread(2, a);
}

int goal::getstatus() {
    muf* m = muffor(nullptr);
    return m ? m->status : -1;
}

void goal::cut(bool keepid) {
    // The clipboard copy has to come first, since destroy takes the subtree apart.
    setcut(true, keepid);
    destroy();
}

bool goal::deletable() {
    if (!owner) return false;
    if (owner->numgoals() <= 1) {
        owner->qzerror(u"Can't delete last goal");
        return false;
    }
    if (owner->g(0) == this) {
        owner->qzerror(u"Can't delete overall goal");
        return false;
    }
    int under = numunder();
    // A goal with no measures below passes even in a model without measures. With 5 measures in
    // the model, a goal over all 5 is refused and one over 4 is not.
    if (under > 0 && under >= owner->nummeas()) {
        owner->qzerror(u"Can't delete last measure");
        return false;
    }
    return true;
}

bool goal::destroy() {
    if (!deletable()) return false;
    while (members.GetItemsInContainer() > 0) {
        member* m = members.mem(0);
        // Each member is expected to leave the list as it is destroyed. If the same one is still
        // first, the loop would never end, so it gives up.
        if (!m || !m->destroy() || members.mem(0) == m) return false;
    }
    return owner->delgoal(this, false);
}

// A goal's level is already a utility, so the conversion and its inverse change nothing.
double goal::u(double x, tradeset*) {
    return x;
}

double goal::invu(double y, tradeset*) {
    return y;
}

double goal::measpref(int kind) {
    if (kind == 1) return 1.0;
    if (kind == 2) return 0.5;
    return 0.0;
}

double goal::u(namedclass* item, tradeset* t, Scenario* s) {
    // A null set means the current one all the way down: resolve it once. The calls below
    // pass the resolved set, so only the outermost call fetches the alternative's levels.
    std::uint16_t kind = item ? item->isA() : 0;
    if (!t && kind == cid::alter) static_cast<alter*>(item)->prefetchlevels();
    tradeset* set = setor(t, owner);
    if (kind == cid::portfolio) return portu(static_cast<portfolio*>(item), set, s);
    muf* mf = muffor(set);
    if (!mf) return pu(item, set, s);
    return combine(mf, [&](int i) {
        // The element read directly: this runs for every member of every alternative.
        auto* m = static_cast<member*>(mf->members.getobj(i));
        return m ? m->u(item, set, s) : 0.0;
    });
}

double goal::pu(namedclass* item, tradeset* t, Scenario* s) {
    double sum = 0.0;
    double weights = 0.0;
    for (int i = 0; i < members.GetItemsInContainer(); ++i) {
        member* m = members.mem(i);
        sum += m->pu(item, t, s) * m->overallweight;
        weights += m->overallweight;
    }
    // Weights 2 and 1 with utilities 0.6 and 0.9 give 2.1 / 3 = 0.7. An empty goal, or one whose
    // weights add up to zero, gives 1.
    return weights == 0.0 ? 1.0 : sum / weights;
}

double goal::portu(portfolio* p, tradeset* t, Scenario* s) {
    // Settled once for the whole portfolio. The result is a sum, not an average, so it can exceed
    // 1.
    bool own = muffor(t) != nullptr;
    double sum = 0.0;
    for (int j = 0; p && j < p->flags.GetItemsInContainer(); ++j) {
        if (p->flags.i(j) <= 0) continue;
        double factor;
        alter* x = candidatealt(p->getitem(j, s), &factor);
        if (x) sum += (own ? u(x, t, s) : pu(x, t, s)) * factor;
    }
    return sum;
}

// The goal's utility when m alone is varied and stands at x, every other member being held at
// otherutility. Under a sum with weights 0.3 and 0.7, a varied member at 0.5 and otherutility 1
// give 0.15 + 0.7 = 0.85. Without an own MUF the question passes straight down to the member
// standing for m.
double goal::grpu(member* m, double x, tradeset* t) {
    if (m == this) return x;
    member* c = whereunder(m, m, true, t);
    if (!c) return otherutility;
    muf* mf = muffor(setor(t, owner));
    if (!mf) return c->grpu(m, x, t);
    return combine(
        mf, [&](int i) { return mf->members.mem(i) == c ? c->grpu(m, x, t) : otherutility; });
}

bool goal::isunder(member* m, bool grouped, tradeset* t) {
    return whereunder(m, m, grouped, t) != nullptr;
}

goal* goal::dup(bool keepid) {
    goal* copy = makegoal(owner ? owner->numgoals() : 0, owner, parent);
    if (!copy) return nullptr;
    copy->copygoal(*this, keepid);
    // Set again after the copy, so that the index ends as the one after the last goal whatever
    // copymember did to it.
    copy->index = owner ? owner->numgoals() : 0;
    return copy;
}

void goal::copygoal(const goal& src, bool keepid) {
    copymember(src, keepid);
    if (!keepid) IDFromGoal();
    otherutility = src.otherutility;
    members.Flush();
}

muf* goal::muffor(tradeset* t) {
    t = setor(t, owner);
    // The flag is tested first to spare unflagged goals the search through the MUFs.
    if (!hasown(this, t)) return nullptr;
    for (int i = 0; i < t->mufs.GetItemsInContainer(); ++i) {
        auto* m = static_cast<muf*>(t->mufs.getobj(i)); // read directly: asked per alternative
        if (m && m->mgoal == this) return m;
    }
    return nullptr;
}

muf* goal::membersmuf(tradeset* t) {
    t = setor(t, owner);
    goal* top = owner ? owner->g(0) : nullptr;
    for (goal* g = this; g; g = g->parent) {
        if (muf* m = g->muffor(t)) return m;
        // The climb ends at the overall goal or at a goal that is its own parent, which would
        // otherwise loop forever.
        if (g == top || g->parent == g) break;
    }
    return nullptr;
}

member* goal::whereunder(member* m, member* cand, bool grouped, tradeset* t) {
    return grouped ? wherebg(m, cand, setor(t, owner)) : whereund(m);
}

member* goal::whereund(member* m) {
    goal* top = owner ? owner->g(0) : nullptr;
    // The guard bounds the climb by the number of goals, so a cycle of parents ends in null
    // instead of looping. The climb starts at m's parent, so a goal does not count as under
    // itself.
    for (int guard = owner ? owner->numgoals() + 1 : 1; m && guard >= 0; --guard) {
        goal* p = m->parent;
        if (!p) return nullptr;
        if (p == top) return this == top ? m : nullptr;
        if (p == this) return m;
        m = p;
    }
    return nullptr;
}

// Climbs from m, keeping in c the last goal passed that has its own MUF; callers start c as m
// itself. For measure X in goal A under the overall goal, the overall goal gets A when A has its
// own MUF, and X when it has none, because X then stands directly in the overall goal's MUF.
member* goal::wherebg(member* m, member* c, tradeset* t) {
    t = setor(t, owner);
    goal* top = owner ? owner->g(0) : nullptr;
    for (int guard = owner ? owner->numgoals() + 1 : 1; m && guard >= 0; --guard) {
        goal* p = m->parent;
        if (!p) return nullptr;
        auto* mg = dynamic_cast<goal*>(m);
        if (p == top) {
            if (this != top) return nullptr;
            return mg && hasown(mg, t) ? m : c;
        }
        if (p == this) return !mg || hasown(mg, t) ? m : c;
        if (hasown(p, t)) c = p;
        m = p;
    }
    return nullptr;
}

int goal::numunder() {
    int n = 0;
    for (int i = 0; i < members.GetItemsInContainer(); ++i) {
        member* m = members.mem(i);
        if (auto* g = dynamic_cast<goal*>(m))
            n += g->numunder();
        else if (m)
            ++n;
    }
    return n;
}

int goal::numlevs() {
    int deepest = 0;
    for (int i = 0; i < members.GetItemsInContainer(); ++i) {
        auto* g = dynamic_cast<goal*>(members.mem(i));
        deepest = std::max(deepest, g ? g->numlevs() : 1);
    }
    // An empty goal counts 1, a goal over measures only 2, and a goal above that one 3.
    return 1 + deepest;
}

void goal::pweights() {
    tradeset* t = setor(nullptr, owner);
    double sum = 0.0;
    for (int i = 0; i < members.GetItemsInContainer(); ++i) {
        member* m = members.mem(i);
        auto* g = dynamic_cast<goal*>(m);
        // Member goals without their own MUF are summed first, so their weight is current when
        // added below; a goal with its own MUF keeps the weight it has.
        if (g && !hasown(g, t)) g->pweights();
        sum += m->overallweight;
    }
    overallweight = sum;
}

void goal::del(measure* m) {
    members.Remove(m);
}

void goal::del(goal* g) {
    if (!g || members.Find(g) < 0) return;
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i) {
        member* m = g->members.mem(i);
        m->parent = g->parent;
        members.Add(m);
    }
    // Emptied before g is dropped, so that g no longer lists members that now belong here.
    g->members.Flush();
    members.Remove(g);
}

bool goal::movemem(member* m) {
    if (!m || !owner) return false;
    if (m->parent == this) return true;
    // Looks for m among this goal and its ancestors; finding it there means the move would close a
    // cycle.
    for (goal* g = this;; g = g->parent) {
        if (g == m) {
            owner->qzerror(u"Can't move a goal under itself or one of its members");
            return false;
        }
        if (!g || g->parent == g) break;
    }
    auto* mg = dynamic_cast<goal*>(m);
    // The old entries must go while the parent links still show the old place, since membersmuf
    // climbs them. A goal without its own MUF is represented by its members in an ancestor's MUF,
    // so those are taken out too.
    for (int i = 0; i < owner->numtradesets(); ++i) {
        tradeset* t = owner->tset(i);
        t->collecttrades(false);
        if (muf* h = m->mufin(t)) h->delmember(m);
        if (mg && !hasown(mg, t))
            if (muf* c = mg->membersmuf(t)) c->delmembers(mg);
    }
    if (m->parent) m->parent->members.Remove(m);
    owner->wtsstale = true;
    members.Add(m);
    m->parent = this;
    // Runs after the relinking, so membersmuf gives the MUF of the new place. A member added with
    // weight 0 adds nothing under the sum or multiplicative rule until it is given a weight.
    for (int i = 0; i < owner->numtradesets(); ++i) {
        tradeset* t = owner->tset(i);
        if (muf* c = membersmuf(t)) {
            if (!mg || hasown(mg, t))
                c->addmember(m, 0.0);
            else
                c->addmembers(mg);
        }
        t->alloctrades();
    }
    return true;
}
