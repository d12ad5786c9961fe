// The preference set's working tradeoff list: links between members, ordering, and the chain
// walk of the tradeoff summary.
#include <utility>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/doublearray.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/prefs/muf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace {

// The chain work fields grow as the walk needs them: a slot beyond a vector's end is 0.
void put(qzint* v, int position, int value) {
    // A negative position is ignored, matching `get`, which answers 0 for one.
    if (position < 0) return;
    // Padding with zeros first gives the slot a place to be set: writing position 3 of an empty
    // vector adds four zeros, then sets the last.
    while (v->GetItemsInContainer() <= position)
        v->add(0);
    v->set(value, position);
}

// Reading never grows the vector, so asking about an unvisited measure leaves the work fields as
// they were.
int get(const qzint* v, int position) {
    return position >= 0 && position < v->GetItemsInContainer() ? v->i(position) : 0;
}

void put(intarray* m, int row, int column, int value) {
    if (row < 0) return;
    while (m->GetItemsInContainer() <= row)
        m->Add(new qzint());
    put(m->qzi(row), column, value);
}

// The measure that stands for a tradeoff side: the member itself, or the first measure in
// measure order under the goal; null when the goal has none.
measure* sidemeasure(member* m, analysis* a) {
    if (!m) return nullptr;
    if (m->isMeas()) return static_cast<measure*>(m);
    // Taking the first match in measure order gives a goal the same measure every time, so two
    // tradeoffs on that goal meet at one point of the chain.
    for (int i = 0; i < a->nummeas(); ++i)
        if (m->isunder(a->m(i), false, nullptr)) return a->m(i);
    return nullptr;
}

bool marked(member* m) {
    return m && m->marked;
}

void mark(member* m) {
    if (m) m->marked = true;
}

} // namespace

alter* tradeset::hypoalt() {
    auto* x = new alter(-1, owner);
    for (int i = 0; owner && i < owner->nummeas(); ++i) {
        measure* m = owner->m(i);
        level* l = x->getlevel(m);
        // Anything but a plain level is replaced first, so that `setlev` below works on a plain
        // one.
        if (!l || l->isA() != cid::level) x->setlevel(m, makelevel(m, x));
        muf* holder = m->mufin(this);
        // Without a MUF goal the measure's parent supplies the assumed utility, and without either
        // the level is the one with utility 1.
        goal* g = holder && holder->mgoal ? holder->mgoal : m->parent;
        x->setlev(m, m->invu(g ? g->otherutility : 1.0, this));
    }
    return x;
}

// ---- links ----

int tradeset::linkmeas(member* p, member* q, trade* x) {
    if (p == q) return 1;
    if (!owner) return 0;
    qzint visited;
    // The loop runs one past the member count to make the extra slot for members outside the list.
    for (int i = 0; i <= owner->nummembers(); ++i)
        visited.add(0);
    return linkmeas1(p, q, x, &visited);
}

int tradeset::linkmeas1(member* p, member* q, trade* x, qzint* visited) {
    if (!p || !q || !owner) return 0;
    int outside = owner->nummembers();
    auto slot = [&](member* m) {
        int at = owner->members.Find(m);
        return at < 0 ? outside : at;
    };
    auto seen = [&](member* m) { return visited->i(slot(m)) != 0; };
    auto visit = [&](member* m) { visited->set(1, slot(m)); };
    // Called as the recursion unwinds. With tradeoffs A-B and B-C, linking A to C appends B-C
    // first and then A-B.
    auto found = [&](trade* t) {
        if (owner->linktrades) owner->linktrades->Add(t);
        return 1;
    };

    // A link through the hierarchy ends the search without adding a tradeoff to the list.
    if (p->isunder(q, false, this)) {
        visit(p);
        return 1;
    }
    if (q->isunder(p, false, this)) {
        visit(q);
        return 1;
    }
    // Direct tradeoffs are tried before any detour, so a longer chain is not reported when one
    // tradeoff joins the two.
    for (int i = 0; i < settrades.GetItemsInContainer(); ++i) {
        trade* t = settrades.tr(i);
        if (t != x && t->trdmeas(p) && t->trdmeas(q)) return found(t);
    }
    // Marking before the recursion keeps a ring of tradeoffs from sending the walk round forever.
    visit(p);
    for (int i = 0; i < settrades.GetItemsInContainer(); ++i) {
        trade* t = settrades.tr(i);
        if (t == x || !t->trdmeas(p)) continue;
        member* c = t->othertrd(p);
        if (!c || seen(c)) continue;
        visit(c);
        if (linkmeas1(c, q, x, visited)) return found(t);
        // A traded goal with its own MUF also opens the way down to that MUF's members and up to
        // the goal whose MUF holds it.
        if (!c->isGoal() || !hasmuf(static_cast<goal*>(c))) continue;
        muf* own = static_cast<goal*>(c)->muffor(this);
        for (int k = 0; own && k < own->members.GetItemsInContainer(); ++k) {
            member* m = own->members.mem(k);
            if (!m || seen(m)) continue;
            visit(m);
            if (linkmeas1(m, q, x, visited)) return found(t);
        }
        muf* holder = c->mufin(this);
        goal* g = holder ? holder->mgoal : nullptr;
        // The overall goal is left out because every member lies under it, so stepping to it would
        // link anything with anything.
        if (g && g != owner->g(0) && !seen(g)) {
            visit(g);
            if (linkmeas1(g, q, x, visited)) return found(t);
        }
    }
    return 0;
}

// ---- ordering ----

void tradeset::swaptrade(trade* a, trade* b) {
    if (!a || !b || a == b) return;
    // The contents move through a full copy while the objects stay put, so a pointer into the list
    // afterwards sees the other tradeoff's data.
    trade held(*a);
    *a = *b;
    *b = held;
}

void tradeset::sorttrades() {
    int n = settrades.GetItemsInContainer();
    if (n == 0 || !owner) return;
    // Each pass that swaps moves its first swap to a later position, so n passes suffice.
    bool swapped = true;
    for (int pass = 0; swapped && pass <= n; ++pass) {
        swapped = false;
        // The marks live on the members themselves and are left over from earlier passes, so each
        // pass clears them before it seeds from the first tradeoff.
        for (int i = 0; i < owner->nummeas(); ++i)
            owner->m(i)->marked = false;
        for (int i = 0; i < owner->numgoals(); ++i)
            owner->g(i)->marked = false;
        mark(settrades.tr(0)->mufmem1);
        mark(settrades.tr(0)->mufmem2);
        for (int i = 1; i < n; ++i) {
            trade* t = settrades.tr(i);
            if (marked(t->mufmem1)) {
                mark(t->mufmem2);
                continue;
            }
            if (marked(t->mufmem2)) {
                mark(t->mufmem1);
                continue;
            }
            muf* m = t->tgoal ? t->tgoal->muffor(this) : nullptr;
            bool started = false;
            for (int k = 0; m && k < m->members.GetItemsInContainer(); ++k)
                started = started || marked(m->members.mem(k));
            // No member of this MUF is marked yet, so the tradeoff starts its MUF's chain and may
            // stay where it is.
            if (!started) {
                mark(t->mufmem1);
                mark(t->mufmem2);
                continue;
            }
            // The MUF has a chain that this tradeoff does not touch, so a later one that does is
            // brought forward. A-B, C-D, B-C becomes A-B, B-C, C-D; the next pass marks all four
            // members and swaps nothing.
            for (int j = i + 1; j < n; ++j) {
                trade* later = settrades.tr(j);
                if (marked(later->mufmem1) || marked(later->mufmem2)) {
                    swaptrade(t, later);
                    swapped = true;
                    break;
                }
            }
        }
    }
}

int tradeset::makefirst(trade* t) {
    if (!t) return -1;
    trade* first = nullptr;
    for (int i = 0; i < settrades.GetItemsInContainer() && !first; ++i)
        if (settrades.tr(i)->tgoal == t->tgoal) first = settrades.tr(i);
    // When t is not in the list but a tradeoff with its goal is, the exchange still happens and t
    // receives the listed one's former contents.
    if (first && first != t) swaptrade(t, first);
    sorttrades();
    return settrades.Find(first ? first : t);
}

// ---- the chain walk ----

void tradeset::cntchn(measure* s) {
    analysis* a = owner;
    if (!s || !a || !a->chainvisited || !a->chainmatrix || !a->chaincount || !a->chainparent ||
        !a->chainheight)
        return;
    // Marked on entry, so a ring of tradeoffs cannot lead back to this measure.
    put(a->chainvisited, s->index, 1);
    ++a->chaindepth;
    if (a->chaindepth > a->chainmaxdepth) a->chainmaxdepth = a->chaindepth;
    for (int i = 0; i < settrades.GetItemsInContainer(); ++i) {
        trade* t = settrades.tr(i);
        measure* side1 = sidemeasure(t->mem1, a);
        measure* side2 = sidemeasure(t->mem2, a);
        // Turns the tradeoff round so that side1 is the measure being walked; tradeoffs not
        // touching it are skipped next.
        if (side2 == s) std::swap(side1, side2);
        if (side1 != s || !side2 || get(a->chainvisited, side2->index)) continue;
        cntchn(side2);
        // The recursive call has restored the depth, so this is the depth of s, and side2 is filed
        // in the row of the measure it was reached from.
        int depth = a->chaindepth;
        int column = get(a->chaincount, depth);
        put(a->chainmatrix, depth, column, side2->index);
        put(a->chaincount, depth, column + 1);
        put(a->chainparent, side2->index, s->index);
        // Height counts the steps to the farthest end. From A with A-B and B-C, C keeps 0, B gets
        // 1 and A gets 2.
        int above = get(a->chainheight, side2->index) + 1;
        if (get(a->chainheight, s->index) < above) put(a->chainheight, s->index, above);
    }
    // Undoes the increment on entry; the callers' row numbers depend on it.
    --a->chaindepth;
}
