#include "model/core/filerepair.h"

#include <cstddef>
#include <unordered_set>
#include <utility>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/iostr.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/nvect.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

namespace {

void require(bool ok) {
    if (!ok) throw qzioerror();
}

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

std::u16string quoted(namedclass* o) {
    return u"\"" + o->namestr() + u"\"";
}

// Removes the element at a position of an owning array without deleting it.
void release(qzarray& arr, int position) {
    bool owns = arr.GetOwnsElements();
    arr.SetOwnsElements(false);
    arr.erase(position);
    arr.SetOwnsElements(owns);
}

// Drops elements from the end of an array down to n; the number dropped.
int trimto(qzarray& arr, int n) {
    int dropped = 0;
    while (arr.GetItemsInContainer() > n) {
        arr.erase(arr.GetItemsInContainer() - 1);
        ++dropped;
    }
    return dropped;
}

int trimto(levelrow& row, int n) {
    int dropped = 0;
    while (row.GetItemsInContainer() > n) {
        row.erase(row.GetItemsInContainer() - 1);
        ++dropped;
    }
    return dropped;
}

// Pads a vector of ints with the value up to n entries or trims it to n; the change in count.
int fitints(qzint& v, int n, int value) {
    int added = 0;
    while (v.GetItemsInContainer() < n) {
        v.add(value);
        ++added;
    }
    return added - trimto(v, n);
}

// "2 missing measure flags added" or "1 surplus measure flag dropped"; empty for no change.
std::u16string countchange(int change, std::u16string_view what) {
    if (change == 0) return {};
    int n = change > 0 ? change : -change;
    std::u16string text =
        base::format(change > 0 ? u"%d missing %s" : u"%d surplus %s", n, std::u16string(what));
    if (n > 1) text += u"s";
    return text + (change > 0 ? u" added" : u" dropped");
}

// The goal whose MUF combines the member in the set: its nearest ancestor with a MUF of its
// own (the overall goal always has one once the flags are fitted).
goal* combininggoal(member* m, tradeset* t) {
    goal* p = m->parent;
    while (!t->hasmuf(p))
        p = p->parent;
    return p;
}

// The members a goal's own MUF combines, in the order muf::addmembers takes them.
void combined(goal* g, tradeset* t, std::vector<member*>& out) {
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i) {
        member* m = g->members.mem(i);
        if (!m->isGoal() || t->hasmuf(static_cast<goal*>(m)))
            out.push_back(m);
        else
            combined(static_cast<goal*>(m), t, out);
    }
}

} // namespace

// ---- hierarchy ----

void filerepair::hierarchy() {
    int ng = a.numgoals();
    int nm = a.nummeas();
    require(ng > 0);
    resolveparents();
    checkacyclic();
    // The members of each goal by its parent references, measures first, each in index order.
    std::vector<std::vector<member*>> children(at(ng));
    for (int i = 0; i < nm; ++i)
        children[at(a.m(i)->parent->index)].push_back(a.m(i));
    for (int i = 1; i < ng; ++i)
        children[at(a.g(i)->parent->index)].push_back(a.g(i));
    std::vector<char> listed(at(ng + nm), 0);
    for (int i = 0; i < ng; ++i)
        rebuildmembers(a.g(i), listed, children);
}

void filerepair::resolveparents() {
    int ng = a.numgoals();
    int nm = a.nummeas();
    // Every measure and goal record left exactly one reference.
    require(a.measparents.GetItemsInContainer() == nm);
    require(a.goalparents.GetItemsInContainer() == ng);
    auto parentat = [this](typenum* ref) {
        require(ref && ref->type == cid::goal);
        goal* g = a.g(ref->index);
        require(g != nullptr);
        return g;
    };
    for (int i = 0; i < nm; ++i)
        a.m(i)->parent = parentat(a.measparents.tn(i));
    a.g(0)->parent = a.g(0);
    for (int i = 1; i < ng; ++i)
        a.g(i)->parent = parentat(a.goalparents.tn(i));
    a.measparents.flush();
    a.goalparents.flush();
}

// Every goal's chain of parents reaches goal 0 within the number of goals.
void filerepair::checkacyclic() {
    int ng = a.numgoals();
    for (int i = 1; i < ng; ++i) {
        goal* g = a.g(i);
        int steps = 0;
        while (g != a.g(0) && steps++ <= ng)
            g = g->parent;
        require(g == a.g(0));
    }
}

// The goal's list keeps, in its order, the members whose parent the goal is, each once; the
// members whose parent it is and that it does not list follow. A placeholder that names no
// member is refused.
void filerepair::rebuildmembers(goal* g, std::vector<char>& listed,
                                const std::vector<std::vector<member*>>& children) {
    memberarr& list = g->members;
    std::vector<member*> kept;
    bool changed = false;
    auto slot = [this](member* m) {
        return m->isGoal() ? at(m->index) : at(a.numgoals() + m->index);
    };
    for (int k = 0; k < list.GetItemsInContainer(); ++k) {
        auto* placeholder = static_cast<namedclass*>(list.getobj(k));
        member* m = a.refmember(placeholder->isA(), placeholder->index);
        require(m != nullptr);
        if (m == a.g(0) || m->parent != g || listed[slot(m)]) {
            changed = true;
            continue;
        }
        listed[slot(m)] = 1;
        kept.push_back(m);
    }
    for (member* m : children[at(g->index)]) {
        if (listed[slot(m)]) continue;
        listed[slot(m)] = 1;
        kept.push_back(m);
        changed = true;
    }
    list.Flush(); // deletes the placeholders, which the list owns while they stand in it
    list.SetOwnsElements(false);
    for (member* m : kept)
        list.Add(m);
    if (changed) note(u"Goal " + quoted(g) + u": members rebuilt from their parents");
}

// ---- levels ----

void filerepair::levels() {
    for (int j = 0; j < a.numalts(); ++j)
        fitlevels(a.a(j));
    for (int i = 0; i < a.nummeas(); ++i)
        fitcategorylevels(a.m(i));
}

// Surplus levels at the end are dropped; missing ones are made as for a new alternative.
void filerepair::fitlevels(alter* x) {
    int nm = a.nummeas();
    trimto(x->levels, nm);
    int added = 0;
    while (x->levels.GetItemsInContainer() < nm) {
        x->levels.addnew(a.m(x->levels.GetItemsInContainer()));
        ++added;
    }
    x->levels.claim(a);
    if (added > 0) note(u"Alternative " + quoted(x) + u": " + countchange(added, u"level"));
}

void filerepair::fitcategorylevels(measure* m) {
    int na = a.numalts();
    catarr& cats = m->categories;
    for (int c = 0; c < cats.GetItemsInContainer(); ++c) {
        category* cat = cats.c(c);
        cat->index = c;
        cat->catmeasure = m;
        trimto(cat->levels, na);
        int added = 0;
        while (cat->levels.GetItemsInContainer() < na) {
            cat->levels.add(makelevel(cat, a.a(cat->levels.GetItemsInContainer())));
            ++added;
        }
        for (int j = 0; j < na; ++j) {
            cat->levels.l(j)->owner = cat;
            cat->levels.l(j)->alt = a.a(j);
        }
        if (added > 0)
            note(u"Category " + quoted(cat) + u" of measure " + quoted(m) + u": " +
                 countchange(added, u"level"));
    }
}

// ---- preference sets ----

void filerepair::set(tradeset* t) {
    if (t->sufkind < 0 || t->sufkind > 5) t->sufkind = 0;
    // A group level names its alternative by index.
    for (int k = 0; k < t->grplevs.GetItemsInContainer(); ++k)
        require(t->grplevs.l(k)->alt != nullptr);
    fitflags(t);
    fitsufs(t);
    fitcatvals(t);
    fitmufs(t);
}

// A flag the set does not store is 1 when the set holds a MUF of the goal, so that no stored
// MUF is dropped for a lost flag.
void filerepair::fitflags(tradeset* t) {
    std::u16string where = u"Preference set " + quoted(t) + u": ";
    std::vector<char> hasmuf(at(a.numgoals()), 0);
    for (int k = 0; k < t->mufs.GetItemsInContainer(); ++k)
        hasmuf[at(t->mufs.mu(k)->mgoal->index)] = 1;
    int flags = -trimto(t->mufflags, a.numgoals());
    while (t->mufflags.GetItemsInContainer() < a.numgoals()) {
        t->mufflags.add(hasmuf[at(t->mufflags.GetItemsInContainer())]);
        ++flags;
    }
    if (flags != 0) note(where + countchange(flags, u"MUF flag"));
    if (t->mufflags.i(0) == 0) {
        t->mufflags.set(1, 0);
        note(where + u"the overall goal's MUF flag set");
    }
    int kinds = fitints(t->measflags, a.nummeas(), 0);
    if (kinds != 0) note(where + countchange(kinds, u"measure flag"));
}

// One SUF per measure in measure order. Of several SUFs of a measure the one at the measure's
// own position is kept, else the first; a measure without one gets the SUF the set gives a new
// measure.
void filerepair::fitsufs(tradeset* t) {
    int nm = a.nummeas();
    int n = t->sufs.GetItemsInContainer();
    std::u16string where = u"Preference set " + quoted(t) + u": ";
    std::vector<suf*> bymeasure(at(nm), nullptr);
    for (int k = 0; k < n; ++k)
        if (t->sufs.s(k)->meas->index == k) bymeasure[at(k)] = t->sufs.s(k);
    bool ordered = n == nm;
    for (int k = 0; k < n; ++k) {
        suf* s = t->sufs.s(k);
        suf*& kept = bymeasure[at(s->meas->index)];
        if (s->meas->index != k) ordered = false;
        if (!kept)
            kept = s;
        else if (kept != s)
            note(where + u"second SUF of measure " + quoted(s->meas) + u" dropped");
    }
    if (ordered) return;
    // The kept SUFs have to move when they are not in measure order among themselves.
    bool misplaced = false;
    int last = -1;
    for (int k = 0; k < n; ++k) {
        suf* s = t->sufs.s(k);
        if (bymeasure[at(s->meas->index)] != s) continue;
        misplaced = misplaced || s->meas->index < last;
        last = s->meas->index;
    }
    // Takes the kept SUFs out, deleting the others, and puts them back in order.
    for (int k = n - 1; k >= 0; --k) {
        suf* s = t->sufs.s(k);
        if (bymeasure[at(s->meas->index)] == s)
            release(t->sufs, k);
        else
            t->sufs.erase(k);
    }
    for (int i = 0; i < nm; ++i) {
        suf* s = bymeasure[at(i)];
        if (!s) {
            s = t->defaultsuf(a.m(i));
            note(where + u"SUF made for measure " + quoted(a.m(i)));
        }
        t->sufs.Add(s);
    }
    if (misplaced) note(where + u"SUFs put in measure order");
}

// One row of category values per measure and one value per category; a missing value is 1,
// as for a new category.
void filerepair::fitcatvals(tradeset* t) {
    int nm = a.nummeas();
    std::u16string where = u"Preference set " + quoted(t) + u": ";
    int rows = -trimto(t->catvals, nm);
    while (t->catvals.GetItemsInContainer() < nm) {
        t->catvals.Add(new nvect());
        ++rows;
    }
    if (rows != 0) note(where + countchange(rows, u"category value row"));
    for (int i = 0; i < nm; ++i) {
        nvect* row = t->catvals.nv(i);
        int n = a.m(i)->numcats();
        int change = -trimto(*row, n);
        while (row->GetItemsInContainer() < n) {
            row->add(1.0);
            ++change;
        }
        if (change != 0)
            note(where + countchange(change, u"category value") + u" on measure " + quoted(a.m(i)));
    }
}

void filerepair::fitmufs(tradeset* t) {
    // A MUF of a goal the set does not flag is not the set's.
    for (int k = t->mufs.GetItemsInContainer() - 1; k >= 0; --k)
        if (!t->hasmuf(t->mufs.mu(k)->mgoal)) t->mufs.erase(k);
    onemufpergoal(t);
    for (int k = 0; k < t->mufs.GetItemsInContainer(); ++k) {
        muf* m = t->mufs.mu(k);
        std::u16string where =
            u"Preference set " + quoted(t) + u", MUF of goal " + quoted(m->mgoal) + u": ";
        fitweights(m, where);
        fitmembers(t, m, where);
    }
}

// The first MUF of a goal is its MUF (the one muffor finds). A flagged goal without one gets a
// fresh additive MUF when the MUF that combines it holds it (and the overall goal always),
// else the flag goes: the MUF above then holds the goal's members, as the file stored them.
// The overall goal's MUF comes first.
void filerepair::onemufpergoal(tradeset* t) {
    std::u16string where = u"Preference set " + quoted(t) + u": ";
    std::vector<muf*> bygoal(at(a.numgoals()), nullptr);
    for (int k = 0; k < t->mufs.GetItemsInContainer();) {
        muf* m = t->mufs.mu(k);
        m->prefset = t;
        muf*& held = bygoal[at(m->mgoal->index)];
        if (held) {
            note(where + u"second MUF of goal " + quoted(m->mgoal) + u" dropped");
            t->mufs.erase(k);
            continue;
        }
        held = m;
        ++k;
    }
    for (goal* g : topdown()) {
        if (!t->hasmuf(g) || bygoal[at(g->index)]) continue;
        muf* above = g == a.g(0) ? nullptr : bygoal[at(combininggoal(g, t)->index)];
        if (g != a.g(0) && !(above && above->position(g) >= 0)) {
            t->mufflags.set(0, g->index);
            note(where + u"MUF flag of goal " + quoted(g) + u" cleared: the goal has no MUF");
            continue;
        }
        // A new MUF takes its members from the hierarchy under the set's flags.
        bygoal[at(g->index)] = new addmuf(g, t);
        t->mufs.AddAt(bygoal[at(g->index)], g == a.g(0) ? 0 : t->mufs.size());
        note(where + u"MUF made for goal " + quoted(g));
    }
    muf* overall = bygoal[0];
    if (t->mufs.mu(0) == overall) return;
    release(t->mufs, t->mufs.getindex(overall));
    t->mufs.AddAt(overall, 0);
    note(where + u"the overall goal's MUF put first");
}

// The goals, every one after its parent.
std::vector<goal*> filerepair::topdown() {
    std::vector<goal*> order{a.g(0)};
    for (std::size_t k = 0; k < order.size(); ++k)
        for (int i = 0; i < order[k]->members.GetItemsInContainer(); ++i)
            if (member* m = order[k]->members.mem(i); m->isGoal())
                order.push_back(static_cast<goal*>(m));
    return order;
}

// One weight per member: a missing weight is 0, as for a member that joins the MUF.
void filerepair::fitweights(muf* m, const std::u16string& where) {
    int n = m->members.GetItemsInContainer();
    int change = -trimto(m->weights, n);
    while (m->weights.GetItemsInContainer() < n) {
        m->weights.add(0.0);
        ++change;
    }
    if (change != 0) note(where + countchange(change, u"weight"));
}

// The MUF holds each member it combines once: a repeat is dropped (the first keeps its place
// and data), a member another MUF combines is dropped, a missing one joins with weight 0.
// Each kind keeps its own per-member data in step through addmember and delmember.
void filerepair::fitmembers(tradeset* t, muf* m, const std::u16string& where) {
    std::vector<member*> wanted;
    combined(m->mgoal, t, wanted);
    // A repeat is removed at its own position: a stand-in takes its place there, so the kind
    // drops that position's data and the interaction term keeps the member.
    std::vector<int> repeats;
    std::unordered_set<member*> seen;
    for (int k = 0; k < m->members.GetItemsInContainer(); ++k)
        if (!seen.insert(m->members.mem(k)).second) repeats.push_back(k);
    measure standin(-1, nullptr, nullptr);
    for (auto k = repeats.rbegin(); k != repeats.rend(); ++k) {
        member* x = m->members.mem(*k);
        m->members.set(&standin, *k);
        m->delmember(&standin);
        note(where + u"repeated member " + quoted(x) + u" dropped");
    }
    for (int k = m->members.GetItemsInContainer() - 1; k >= 0; --k) {
        member* x = m->members.mem(k);
        if (x != a.g(0) && combininggoal(x, t) == m->mgoal &&
            (!x->isGoal() || t->hasmuf(static_cast<goal*>(x))))
            continue;
        m->delmember(x);
        note(where + u"member " + quoted(x) + u" dropped");
    }
    for (member* x : wanted) {
        if (m->position(x) >= 0) continue;
        m->addmember(x, 0.0);
        note(where + u"member " + quoted(x) + u" added with weight 0");
    }
}

// ---- the analysis' member list ----

void filerepair::members() {
    int ng = a.numgoals();
    int nm = a.nummeas();
    std::vector<char> listed(at(ng + nm), 0);
    std::vector<member*> kept;
    bool changed = false;
    for (int k = 0; k < a.members.GetItemsInContainer(); ++k) {
        member* m = a.members.mem(k);
        std::size_t slot = m->isGoal() ? at(m->index) : at(ng + m->index);
        if (listed[slot]) {
            changed = true;
            continue;
        }
        listed[slot] = 1;
        kept.push_back(m);
    }
    for (int i = 0; i < ng + nm; ++i) {
        if (listed[at(i)]) continue;
        kept.push_back(i < ng ? static_cast<member*>(a.g(i)) : a.m(i - ng));
        changed = true;
    }
    if (!changed) return;
    a.members.Flush();
    for (member* m : kept)
        a.members.Add(m);
    note(u"The list of goals and measures was rebuilt");
}
