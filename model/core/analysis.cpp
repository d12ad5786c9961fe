/*
 * Holds an analysis together: its goals, measures, alternatives, preference sets and scenarios sit
 * in lists and are reached by index through thin accessors. initqz empties those lists and builds
 * a minimal model in them; flush does the emptying, for the destructor as well. The current
 * preference set is shared state: setcurtrades switches it, and the default SUF, the respondent
 * index and the order of recalculation follow from it. levelsmoved decides whether changed levels
 * call for computing the sets again.
 */
#include "model/core/analysis.h"

#include <vector>

#include "model/core/ViewPreference.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/mavgrpinput.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

analysis::analysis(bool grp) : analysisbase(grp) {
    readstream = iostr(this);
    writestream = iostr(this);
    measparents.SetOwnsElements(true);
    goalparents.SetOwnsElements(true);
    setgrpinput();
}

analysis::~analysis() {
    // The application's hook is not called here: its part of the object is gone.
    flush();
    brainstorm.flush();
    delgrpinput();
    // Ownership is turned on just before the delete, so that the list takes its elements with it.
    if (viewprefs) viewprefs->SetOwnsElements(true);
    delete viewprefs;
    closereadfp();
}

std::uint16_t analysis::isA() const {
    return cid::analysis;
}

namedclass* analysis::refobj(std::uint16_t classid, std::int32_t index) {
    switch (classid) {
    case cid::measure:
        return m(index);
    case cid::goal:
        return g(index);
    case cid::alter:
        return a(index);
    default:
        return nullptr;
    }
}

// Unlike refobj, an alternative's class id gives null here, since only goals and measures are
// members.
member* analysis::refmember(std::uint16_t classid, std::int32_t index) {
    if (classid == cid::measure) return m(index);
    if (classid == cid::goal) return g(index);
    return nullptr;
}

// ---- hooks ----

void analysis::setcurtrades(int index, bool recalc) {
    // The former set must be collected before the index moves, because curtrades finds it through
    // that index; after setcurind the same call gives the new set. An index without a set still
    // changes both indexes, but nothing is allocated or computed.
    if (tradeset* former = curtrades()) former->collectgrp(true);
    cursetidx = index;
    tsets.setcurind(index);
    tradeset* t = curtrades();
    if (!t) return;
    t->allocgrp();
    t->setcurmem(true);
    if (recalc) t->recalc();
}

int analysis::getdelname() {
    assessstate = -1;
    return 1;
}

// The list is new on each call and passes to the caller; it is empty, not null, where no level is
// a probability.
levarr* analysis::getplevs() {
    auto* found = new levarr();
    auto take = [found](level* l) {
        if (l && l->isprob()) found->add(l);
    };
    // Only a level object can be uncertain: the compact cells are passed over.
    for (int i = 0; i < numalts(); ++i)
        for (int k = 0; a(i)->levels.uncertain() > 0 && k < a(i)->levels.GetItemsInContainer(); ++k)
            take(a(i)->levels.stored(k));
    // Category levels have no count of uncertain ones to skip by, so each is looked at.
    for (int i = 0; i < nummeas(); ++i)
        for (int c = 0; c < m(i)->numcats(); ++c) {
            category* cat = m(i)->categories.c(c);
            for (int k = 0; k < cat->levels.GetItemsInContainer(); ++k)
                take(cat->levels.l(k));
        }
    return found;
}

// Null keeps the present comments; an empty text clears them.
void analysis::setcomments(const char16_t* text) {
    if (text) comments = text;
}

// ---- accessors ----

measure* analysis::m(int i) const {
    return measures.m(i);
}
goal* analysis::g(int i) const {
    return goals.g(i);
}
alter* analysis::a(int i) const {
    return alts.a(i);
}
tradeset* analysis::tset(int i) const {
    return tsets.tset(i);
}
member* analysis::mem(int i) const {
    return members.mem(i);
}
Scenario* analysis::scen(int i) const {
    return scenarios.s(i);
}
measure* analysis::curmeas() {
    return measures.getcurmeas();
}
goal* analysis::curgoal() {
    return goals.getcurgoal();
}
alter* analysis::curalt() {
    return alts.getcuralt();
}
tradeset* analysis::curtrades() {
    return tsets.getcurtset();
}
void analysis::setcurmeas(int i) {
    measures.setcurind(i);
}
void analysis::setcurgoal(int i) {
    goals.setcurind(i);
}
void analysis::setcuralt(int i) {
    alts.setcurind(i);
}
void analysis::setcurmem(int i) {
    members.setcurind(i);
}
void analysis::setcurtset(int i) {
    tsets.setcurind(i);
}
int analysis::nummeas() const {
    return measures.GetItemsInContainer();
}
int analysis::numgoals() const {
    return goals.GetItemsInContainer();
}
int analysis::numalts() const {
    return alts.GetItemsInContainer();
}
int analysis::numtradesets() const {
    return tsets.GetItemsInContainer();
}
int analysis::nummembers() const {
    return members.GetItemsInContainer();
}

// Without a current set the index is 0. The simulation writes its drawn levels at this index.
int analysis::curind() {
    tradeset* t = curtrades();
    return t ? t->curmem : 0;
}

int analysis::numflags() {
    int n = 0;
    for (int i = 0; i < nummeas(); ++i)
        if (m(i)->flagmode != 0) ++n;
    return n;
}

// Each measure counts once besides its categories: measures with 0, 2 and 4 categories give 1 + 3
// + 5 = 9.
int analysis::numMeasAndCats() {
    int n = 0;
    for (int i = 0; i < nummeas(); ++i)
        n += 1 + m(i)->numcats();
    return n;
}

// A comment counts only from two characters up, so a single character is treated as none.
int analysis::countlevcoms() {
    int n = 0;
    auto count = [&n](levarr& levels) {
        for (int k = 0; k < levels.GetItemsInContainer(); ++k)
            if (level* l = levels.l(k); l && l->comments.size() > 1) ++n;
    };
    for (int i = 0; i < numalts(); ++i)
        for (int k = 0; k < a(i)->levels.GetItemsInContainer(); ++k)
            if (a(i)->levels.comments(k).size() > 1) ++n;
    for (int i = 0; i < nummeas(); ++i)
        for (int c = 0; c < m(i)->numcats(); ++c)
            count(m(i)->categories.c(c)->levels);
    return n;
}

// A null set stands for the current one; a null measure gives null either way.
suf* analysis::getsuf(tradeset* t, measure* x) {
    if (!t) return getcursuf(x);
    return x ? t->sufs.s(x->index) : nullptr;
}

suf* analysis::getcursuf(measure* x) {
    tradeset* t = curtrades();
    return t && x ? t->sufs.s(x->index) : nullptr;
}

// The first match wins, searching in the order in which setunique hands out the numbers.
namedclass* analysis::getunique(int number) {
    for (int i = 0; i < numgoals(); ++i)
        if (g(i)->unique == number) return g(i);
    for (int i = 0; i < nummeas(); ++i)
        if (m(i)->unique == number) return m(i);
    for (int i = 0; i < nummeas(); ++i)
        for (int c = 0; c < m(i)->numcats(); ++c)
            if (m(i)->categories.c(c)->unique == number) return m(i)->categories.c(c);
    for (int i = 0; i < numalts(); ++i)
        if (a(i)->unique == number) return a(i);
    return nullptr;
}

// ---- life of the analysis ----

void analysis::initqz(bool fresh) {
    flush();
    cursetidx = 0;
    wtsstale = true;
    modified = false;
    appint1 = 0;

    // The top goal is its own parent, so a walk up the tree has to stop where a goal equals its
    // parent, not at null.
    goal* top = makegoal(0, this, nullptr);
    top->parent = top;
    addgoal(top);
    if (fresh) addmeas(makemeasure(0, this, top));

    // The set has to be in the list before setcurtrades looks for it at index 0; otherwise that
    // call would return without computing anything.
    addtradeset(maketradeset(0, this));
    setcurtrades(cursetidx, true);
    setcomments(u"");
    setcurmeas(0);
    setcurgoal(0);
    setcuralt(0);

    if (fresh) {
        addalt(makealter(0, this));
        fullpath = filename = u"UNTITLED.QZN";
    }
    title = u"NEW ANALYSIS";
    appbool1 = false;
    grpread = false;

    // Stays -1, meaning no scenario, unless a fresh analysis gets its first one below.
    curscen = -1;
    if (fresh) {
        scenarios.add(new Scenario(0, this));
        curscen = 0;
    }
}

void analysis::flush() {
    // The hook runs while the lists are still full.
    beforeflush();
    alts.flush();
    tsets.flush();
    members.flush();
    goals.flush();
    measures.flush();
    setclipboard(nullptr);
    groups.flush();
    scenarios.flush();
    curscen = -1;
    // Cleared along with the lists so that it does not outlast the member it pointed to. cursetidx
    // is not reset here; initqz does that itself.
    curmember = nullptr;
}

// Numbers run on across the kinds. With two goals, two measures (the first with three categories)
// and one alternative: goals 0 and 1, first measure 2, its categories 3 to 5, second measure 6,
// alternative 7. They depend on position, so a goal added before the next call shifts every number
// after it.
void analysis::setunique() {
    int n = 0;
    for (int i = 0; i < numgoals(); ++i)
        g(i)->unique = n++;
    for (int i = 0; i < nummeas(); ++i) {
        m(i)->unique = n++;
        for (int c = 0; c < m(i)->numcats(); ++c)
            m(i)->categories.c(c)->unique = n++;
    }
    for (int i = 0; i < numalts(); ++i)
        a(i)->unique = n++;
}

// The current set comes last, so whatever the computations leave in shared state is from that set.
// With no current set, all are computed in the loop.
void analysis::recalctrades() {
    tradeset* current = curtrades();
    for (int i = 0; i < numtradesets(); ++i)
        if (tset(i) != current) tset(i)->recalc();
    if (current) current->recalc();
}

// An AHP SUF's pieces pass through the alternatives' levels, in every set that has one, and the
// weights its tradeoffs give follow its utilities: a level that moved moves them all. Without
// such a SUF a level moves nothing but the utilities the SUFs give it, and nothing is computed.
void analysis::levelsmoved() {
    // One such SUF in any set is enough: recalctrades covers all the sets, so the search ends at
    // the first found. A null entry fails the cast and is passed over.
    for (int i = 0; i < numtradesets(); ++i) {
        tradeset* t = tset(i);
        for (int j = 0; j < t->sufs.GetItemsInContainer(); ++j)
            if (dynamic_cast<mavahpsuf*>(t->sufs.s(j))) return recalctrades();
    }
}

void analysis::setclipboard(QZObject* o) {
    // Setting the object already held must do nothing, or the delete would destroy it and leave
    // the pointer dangling. Any other object becomes the analysis's to delete, and null just
    // empties the clipboard.
    if (o == clipboard) return;
    delete clipboard;
    clipboard = o;
}
