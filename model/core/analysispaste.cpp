// The analysis' paste operations: a clipboard copy (cutcopies.h) becomes a new object of the
// model again, and every array that holds data for it takes that data back.
#include <memory>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/cutcopies.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

// Pasted objects take the unique number of the object they copy plus this, by which the
// pasted MUFs, terms and tradeoffs find them.
constexpr int kPastedUnique = 10000;

// One level per alternative, each knowing its alternative and owner; the analysis may have
// gained or lost alternatives since the copy was made.
void fitlevels(levarr& levels, namedclass* owner, analysis& a) {
    int n = a.numalts();
    while (levels.GetItemsInContainer() > n)
        levels.erase(levels.GetItemsInContainer() - 1);
    for (int j = levels.GetItemsInContainer(); j < n; ++j)
        levels.add(makelevel(owner, a.a(j)));
    for (int j = 0; j < n; ++j) {
        levels.l(j)->alt = a.a(j);
        levels.l(j)->owner = owner;
    }
}

// The same for an alternative's levels on the measures.
void fitlevels(alter* x, analysis& a) {
    int n = a.nummeas();
    while (x->levels.GetItemsInContainer() > n)
        x->levels.erase(x->levels.GetItemsInContainer() - 1);
    for (int i = x->levels.GetItemsInContainer(); i < n; ++i)
        x->levels.addnew(a.m(i));
    x->levels.claim(a);
}

// Each paste raises the numbers of the copies once, so that a second paste of the same copy
// finds its own objects and not those of the first.
void raiseinside(tradearr& trades) {
    for (int i = 0; i < trades.GetItemsInContainer(); ++i) {
        auto* t = static_cast<cuttrade*>(trades.tr(i));
        if (t->inone) t->uniqueone += kPastedUnique;
        if (t->intwo) t->uniquetwo += kPastedUnique;
    }
}

void clearcut(cutgoal* c) {
    c->wascut = false;
    for (int i = 0; i < c->members.GetItemsInContainer(); ++i) {
        member* m = c->members.mem(i);
        if (m->isA() == cid::cutgoal)
            clearcut(static_cast<cutgoal*>(m));
        else if (m->isA() == cid::cutmeas)
            static_cast<cutmeas*>(m)->wascut = false;
    }
}

// The clipboard's copy of class id `id` pasted under the parent: for this paste its number
// raised, and the parent given for the time of it; then every set recomputed.
template <class Copy, class Made>
Made* pasteunder(analysis& a, goal* parent, std::uint16_t id,
                 Made* (analysis::*paste)(Copy*, bool, bool)) {
    if (!parent || !a.clipboard || a.clipboard->isA() != id) return nullptr;
    auto* c = static_cast<Copy*>(a.clipboard);
    c->unique += kPastedUnique;
    raiseinside(c->cuttrades);
    goal* kept = c->parent;
    c->parent = parent;
    Made* made = (a.*paste)(c, true, true);
    c->parent = kept;
    a.recalctrades();
    a.modified = true;
    return made;
}

} // namespace

measure* analysis::pastemeas(goal* parent) {
    return pasteunder<cutmeas, measure>(*this, parent, cid::cutmeas, &analysis::pastemeas);
}

measure* analysis::pastemeas(cutmeas* c, bool withtrades, bool restore) {
    if (!c) return nullptr;
    measure* m = makemeasure(nummeas(), this, c->parent);
    if (!m) return nullptr;
    m->copymeas(*c, c->preserveid);
    m->index = nummeas();
    m->colwidth = c->colwidth;
    measures.add(m);
    members.add(m);
    if (m->parent) m->parent->members.Add(m);
    alts.paste(c, m);
    tsets.paste(c, m, withtrades, restore);
    for (int i = 0; i < c->numcats(); ++i) {
        category* cc = c->categories.c(i);
        if (cc->isA() != cid::cutcat) continue;
        cc->catmeasure = m;
        pastecat(static_cast<cutcat*>(cc));
        cc->catmeasure = c;
    }
    c->wascut = false;
    wtsstale = true;
    return m;
}

goal* analysis::pastegoal(goal* parent) {
    return pasteunder<cutgoal, goal>(*this, parent, cid::cutgoal, &analysis::pastegoal);
}

namespace {

// The goal and its subtree as model objects, in the copy's order; every set gives each new
// goal a MUF flag (0) and each new measure its SUF, measure flag and category values.
goal* placesubtree(analysis& a, cutgoal* c) {
    goal* g = c->dup(c->preserveid);
    if (!g) return nullptr;
    a.goals.add(g);
    a.members.add(g);
    if (g->parent) g->parent->members.Add(g);
    a.tsets.add(g);
    for (int i = 0; i < c->members.GetItemsInContainer(); ++i) {
        member* m = c->members.mem(i);
        m->unique += kPastedUnique;
        m->parent = g;
        if (m->isA() == cid::cutgoal)
            placesubtree(a, static_cast<cutgoal*>(m));
        else if (m->isA() == cid::cutmeas)
            a.pastemeas(static_cast<cutmeas*>(m), false, false);
    }
    return g;
}

} // namespace

goal* analysis::pastegoal(cutgoal* c, bool withtrades, bool restore) {
    if (!c) return nullptr;
    goal* g = placesubtree(*this, c);
    if (!g) return nullptr;
    // The sets restore the subtree's MUFs once every object they refer to exists.
    tsets.paste(c, g, withtrades, restore);
    clearcut(c);
    wtsstale = true;
    return g;
}

alter* analysis::pastealt() {
    if (!clipboard || clipboard->isA() != cid::cutalt) return nullptr;
    auto* c = static_cast<cutalt*>(clipboard);
    alter* x = makealter(numalts(), this);
    if (!x) return nullptr;
    x->copyalt(c);
    x->index = numalts();
    fitlevels(x, *this);
    alts.add(x);
    measures.paste(x, c);
    tsets.paste(x, c);
    for (int i = 0; i < nummeas(); ++i)
        m(i)->calccats();
    wtsstale = true;
    modified = true;
    return x;
}

category* analysis::pastecat(measure* x) {
    if (!x) return nullptr;
    if (x->labelled) {
        qzerror(u"Measures with labels can't have categories");
        return nullptr;
    }
    if (!clipboard || clipboard->isA() != cid::cutcat) return nullptr;
    auto* c = static_cast<cutcat*>(clipboard);
    c->catmeasure = x;
    return pastecat(c);
}

category* analysis::pastecat(cutcat* c) {
    measure* x = c ? c->catmeasure : nullptr;
    if (!x) return nullptr;
    category* made = copycategory(c, true);
    if (!made) return nullptr;
    made->catmeasure = x;
    x->categories.add(made);
    fitlevels(made->levels, made, *this);
    tsets.paste(c);
    modified = true;
    x->calccats();
    return made;
}

namespace {

// The clipboard's level as one for the target: null, after the report, when the kinds do not
// match (a label kind only on a labelled measure).
level* pastedlevel(analysis& a, alter* x, namedclass* target) {
    auto* l = dynamic_cast<level*>(a.clipboard);
    if (!l || !target) return nullptr;
    bool labelkind = l->isA() == cid::labellevel || l->isA() == cid::lprob;
    bool labelled = target->isA() == cid::measure && static_cast<measure*>(target)->labelled;
    if (labelkind && !labelled) {
        a.qzerror(u"Can't paste a label level here");
        return nullptr;
    }
    if (labelled && !labelkind) {
        a.qzerror(u"Can't paste a numeric level here");
        return nullptr;
    }
    return l;
}

} // namespace

void analysis::pastelevel(levarr* arr, int position, alter* x, namedclass* target) {
    level* l = arr ? pastedlevel(*this, x, target) : nullptr;
    if (!l || position < 0 || position >= arr->GetItemsInContainer()) return;
    level* copy = l->dup();
    copy->alt = x;
    copy->owner = target;
    arr->set(copy, position);
}

void analysis::pastelevel(levelrow* row, int position, alter* x, namedclass* target) {
    level* l = row ? pastedlevel(*this, x, target) : nullptr;
    if (!l || position < 0 || position >= row->GetItemsInContainer()) return;
    level* copy = l->dup();
    copy->alt = x;
    copy->owner = target;
    row->set(copy, position);
}

// ---- the arrays' and objects' parts of a paste ----

void alter::paste(cutmeas* cm, measure* m) {
    if (level* saved = cm ? cm->levcopies.l(index) : nullptr)
        levels.addcopy(saved, m);
    else
        levels.addnew(m);
}

void category::paste(alter* x, cutalt* c) {
    level* last = nullptr;
    for (int i = 0; c && i < c->catlevels.GetItemsInContainer(); ++i)
        if (level* l = c->catlevels.l(i); l && l->owner == this) last = l;
    level* l = last ? last->dup() : makelevel(this, x);
    l->alt = x;
    l->owner = this;
    levels.add(l);
}

void altarr::paste(cutmeas* c, measure* m) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        a(i)->paste(c, m);
}

void catarr::paste(alter* x, cutalt* c) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        this->c(i)->paste(x, c);
}

void measarr::paste(alter* x, cutalt* c) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        m(i)->categories.paste(x, c);
}
