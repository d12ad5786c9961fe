// The preference set's part of a paste: SUFs, flags, MUFs and tradeoffs of a clipboard copy
// taken back, and the set-up of a set read from an old file.
#include <utility>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/cutcopies.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace {

member* memberwith(analysis* a, int unique) {
    return a && unique >= 0 ? dynamic_cast<member*>(a->getunique(unique)) : nullptr;
}

// A clipboard copy stands for the object pasted from it, which carries its unique number.
membermap pastedfrom(analysis* a) {
    return [a](member* m) -> member* {
        if (!m) return nullptr;
        if (m->isA() != cid::cutgoal && m->isA() != cid::cutmeas) return m;
        member* found = memberwith(a, m->unique);
        return found && found->isA() != cid::cutgoal && found->isA() != cid::cutmeas ? found
                                                                                     : nullptr;
    };
}

// Every goal copy of the subtree with the goal pasted from it.
void goalsof(cutgoal* c, goal* g, analysis* a, std::vector<std::pair<cutgoal*, goal*>>& out) {
    out.emplace_back(c, g);
    for (int i = 0; i < c->members.GetItemsInContainer(); ++i) {
        member* m = c->members.mem(i);
        if (m->isA() != cid::cutgoal) continue;
        auto* pasted = dynamic_cast<goal*>(memberwith(a, m->unique));
        if (pasted) goalsof(static_cast<cutgoal*>(m), pasted, a, out);
    }
}

} // namespace

// A saved tradeoff of this set comes back between the objects that now carry its numbers:
// every one after a cut, only those within the copy otherwise.
void tradeset::pastetrades(tradearr& saved, bool wascut, bool measureform) {
    for (int i = 0; i < saved.GetItemsInContainer(); ++i) {
        auto* c = dynamic_cast<cuttrade*>(saved.tr(i));
        if (!c || c->fromset != this) continue;
        if (!wascut && !(c->inone && c->intwo)) continue;
        member* p = memberwith(owner, c->uniqueone);
        member* q = memberwith(owner, c->uniquetwo);
        if (!p || !q || p == q) continue;
        auto* t = new trade(owner);
        t->copynew(*c);
        t->mem1 = p;
        t->mem2 = q;
        if (measureform) {
            t->mufmem1 = p;
            t->mufmem2 = q;
        }
        settrades.add(t);
        // The set hands its tradeoffs out to the tradeoff MUFs only; a ratio MUF keeps its
        // own ratios, so the ratio goes back to it here.
        t->fixupgoals(this);
        muf* own = hasmuf(t->tgoal) ? t->tgoal->muffor(this) : nullptr;
        if (own && own->isA() == cid::ratiomuf) static_cast<addmuf*>(own)->trades.add(t->dup());
    }
}

void tradeset::paste(cutmeas* c, measure* m, bool withtrades, bool restore) {
    if (!c || !m) return;
    suf* saved = c->sufcopies.s(index);
    suf* s = saved ? saved->dup() : defaultsuf(m);
    pointsuf(s, m);
    sufs.Add(s);
    measflags.add(index < c->portkinds.GetItemsInContainer() ? c->portkinds.i(index) : 0);
    catvals.Add(new nvect());
    if (restore) joinmuf(m);
    if (!withtrades) return;
    collecttrades(false);
    pastetrades(c->cuttrades, c->wascut, true);
    alloctrades();
}

void tradeset::paste(cutgoal* c, goal* g, bool withtrades, bool restore) {
    if (!c || !g || !owner) return;
    std::vector<std::pair<cutgoal*, goal*>> pasted;
    goalsof(c, g, owner, pasted);
    // Every flag first: a MUF's members depend on which goals below have MUFs of their own.
    for (auto [copy, made] : pasted) {
        while (mufflags.GetItemsInContainer() <= made->index)
            mufflags.add(0);
        mufflags.set(copy->mufcopy(index) ? 1 : 0, made->index);
    }
    for (auto [copy, made] : pasted) {
        if (muf* saved = copy->mufcopy(index)) {
            saved->mgoal = made;
            pastemuf(saved);
        }
    }
    if (restore) {
        if (hasmuf(g))
            joinmuf(g);
        else if (muf* holder = g->membersmuf(this))
            holder->addmembers(g);
    }
    if (!withtrades) return;
    collecttrades(false);
    pastetrades(c->cuttrades, c->wascut, false);
    alloctrades();
}

void tradeset::paste(alter* a, cutalt* c) {
    sufs.paste(a, c);
}

void tradeset::paste(cutcat* c) {
    if (!c || !c->catmeasure) return;
    double v = index < c->multipliers.GetItemsInContainer() ? c->multipliers.d(index) : 1.0;
    catvals.add(v, c->catmeasure->index);
}

void tradeset::pastemuf(muf* m) {
    if (!m || !m->mgoal) return;
    goal* g = m->mgoal;
    // The duplicate is built for this set and the pasted goal; its pointers still lead into
    // the clipboard until they are mapped to the pasted objects.
    m->prefset = this;
    muf* made = m->dup();
    membermap to = pastedfrom(owner);
    bool placed = repoint(made, to) && made->members.GetItemsInContainer() > 0;
    made->setiact(repointedterm(m->iact, to, made));
    if (!placed) {
        delete made;
        made = m->fresh(g, this);
    }
    made->mgoal = g;
    made->prefset = this;
    made->solved = 0;
    mufs.Add(made);
}

void tradeset::setup() {
    if (!owner) return;
    for (int i = 0; i < settrades.GetItemsInContainer(); ++i) {
        trade* t = settrades.tr(i);
        muf* holder = mufs.mu(inmuf(t->mufmem1, true));
        t->tgoal = holder ? holder->mgoal : nullptr;
    }
    for (int k = 0; k < mufs.GetItemsInContainer(); ++k) {
        muf* m = mufs.mu(k);
        m->members.Flush();
        m->members.SetOwnsElements(false);
        m->weights.Flush();
        for (int i = 0; i < owner->nummembers(); ++i) {
            member* x = owner->mem(i);
            if (inmuf(x, true) == k) m->addmember(x, 0.0);
        }
    }
}

// ---- the set array's part ----

void tsetarr::paste(cutmeas* c, measure* m, bool withtrades, bool restore) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        tset(i)->paste(c, m, withtrades, restore);
}

void tsetarr::paste(cutgoal* c, goal* g, bool withtrades, bool restore) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        tset(i)->paste(c, g, withtrades, restore);
}

void tsetarr::paste(alter* a, cutalt* c) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        tset(i)->paste(a, c);
}

void tsetarr::paste(cutcat* c) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        tset(i)->paste(c);
}

void sufarr::paste(alter* a, cutalt* c) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        s(i)->pastealt(a, c);
}
