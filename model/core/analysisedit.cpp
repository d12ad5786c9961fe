// The analysis' add, copy and delete operations, which keep every array in step.
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/tradeset.h"

namespace {

// Weights change whenever the model under the preference sets does; while deletions are
// batched the caller recomputes them once at the end.
void staleweights(analysis* a) {
    if (a->numtradesets() == 0) return;
    a->wtsstale = true;
    if (a->batchdeletes) return;
    if (tradeset* t = a->curtrades()) t->calcws();
}

// Takes a goal or measure out of everything that refers to it, then out of its own array
// (which deletes it and renumbers the others).
template <class M, class Arr> void removemember(analysis* a, M* x, Arr& own) {
    a->tsets.del(x);
    a->alts.del(x);
    if (x->parent) x->parent->del(x);
    a->members.Remove(x);
    a->scenarios.del(static_cast<member*>(x));
    if (a->curmember == x) a->curmember = nullptr;
    own.delnamed(x);
    staleweights(a);
    a->modified = true;
}

} // namespace

bool analysis::addmeas(measure* x) {
    x->index = nummeas();
    measures.add(x);
    members.add(x);
    if (x->parent) x->parent->members.Add(x);
    alts.add(x);
    tsets.add(x);
    wtsstale = true;
    return true;
}

std::vector<measure*> analysis::addnewmeasures(goal* parent, int count) {
    std::vector<measure*> made;
    if (!parent || count <= 0) return made;
    // The texts makemeasure's own walks would give each new measure in turn.
    std::vector<std::u16string> names =
        namedclass::uniquetexts(members, u"NEW MEASURE", true, count);
    std::vector<std::u16string> ids =
        namedclass::uniquetexts(members, parent->idstr() + u".1", false, count);
    const bool counted = names.size() == static_cast<std::size_t>(count) &&
                         ids.size() == static_cast<std::size_t>(count);
    for (int k = 0; k < count; ++k) {
        measure* m = makemeasure(nummeas(), counted ? nullptr : this, parent);
        if (!m) break;
        if (counted) {
            m->owner = this;
            m->setnamestr(names[static_cast<std::size_t>(k)]);
            m->setidstr(ids[static_cast<std::size_t>(k)]);
        }
        m->index = nummeas();
        measures.add(m);
        members.add(m);
        parent->members.Add(m);
        alts.add(m);
        for (int i = 0; i < numtradesets(); ++i)
            tset(i)->add(m, false);
        made.push_back(m);
    }
    if (!made.empty())
        for (int i = 0; i < numtradesets(); ++i)
            tset(i)->startover(made.back());
    wtsstale = true;
    return made;
}

bool analysis::addgoal(goal* x) {
    x->index = numgoals();
    goals.add(x);
    members.add(x);
    if (x->index != 0 && x->parent) x->parent->members.Add(x);
    tsets.add(x);
    wtsstale = true;
    return true;
}

bool analysis::addalt(alter* x, alter* copyof) {
    x->index = numalts();
    alts.add(x);
    measures.add(x);
    tsets.add(x);
    // Its level on a measure with categories is their sum from the start, as every other
    // alternative's is, not the default the measure gave it: the windows show it at once. A
    // copy has its source's category levels, of which its source's level is the sum.
    for (int i = 0; i < nummeas(); ++i) {
        measure* y = m(i);
        for (int k = 0; copyof && k < y->numcats(); ++k) {
            category* c = y->categories.c(k);
            level* from = copyof->getlevel(c);
            if (!from) continue;
            level* copy = from->dup();
            copy->owner = c;
            copy->alt = x;
            x->setlevel(c, copy);
        }
        y->calccats(x);
    }
    return true;
}

bool analysis::addcat(category* c) {
    measure* x = c->catmeasure;
    if (!x) return false;
    c->index = x->numcats();
    x->addcat(c);
    tsets.add(c);
    x->calccats();
    return true;
}

bool analysis::addtset(tradeset* t) {
    t->index = numtradesets();
    tsets.add(t);
    return true;
}

bool analysis::addtradeset(tradeset* t) {
    return addtset(t);
}

measure* analysis::dupmeas(measure* x) {
    measure* copy = x->dup(false);
    if (!copy) return nullptr;
    measures.add(copy);
    members.add(copy);
    if (copy->parent) copy->parent->members.Add(copy);
    alts.dup(x, copy);
    tsets.dup(x, copy);
    wtsstale = true;
    return copy;
}

bool analysis::dupcat(category* c) {
    measure* x = c->catmeasure;
    category* copy = x ? copycategory(c, true) : nullptr;
    if (!copy) return false;
    x->categories.add(copy);
    tsets.dup(c);
    x->calccats();
    return true;
}

bool analysis::delmeas(measure* x, bool) {
    if (nummeas() <= 1) {
        qzerror(u"Can't delete last measure");
        return false;
    }
    removemember(this, x, measures);
    return true;
}

bool analysis::delgoal(goal* x, bool) {
    if (numgoals() <= 1) {
        qzerror(u"Can't delete last goal");
        return false;
    }
    if (x == g(0)) {
        qzerror(u"Can't delete overall goal");
        return false;
    }
    removemember(this, x, goals);
    return true;
}

bool analysis::delalt(alter* x, bool flag) {
    if (flag && numalts() <= 1) {
        qzerror(u"Can't delete last alternative");
        return false;
    }
    measures.del(x);
    tsets.del(x);
    groups.del(x);
    scenarios.del(x);
    alts.delnamed(x);
    staleweights(this);
    modified = true;
    return true;
}

bool analysis::delcat(category* c, bool) {
    measure* x = c->catmeasure;
    tsets.del(c);
    if (x) {
        x->categories.delnamed(c);
        x->calccats();
    }
    modified = true;
    return true;
}

bool analysis::deltset(tradeset* t, bool) {
    if (numtradesets() <= 1) {
        qzerror(u"Can't delete last preference set");
        return false;
    }
    // The group levels of a current set go with it: the alternatives get their own back.
    if (t == curtrades()) t->collectgrp(true);
    // Scenarios on the set move to a remaining one, chosen while the set is still listed.
    scenarios.del(t);
    tsets.delnamed(t);
    cursetidx = tsets.getcurind();
    wtsstale = true;
    modified = true;
    return true;
}
