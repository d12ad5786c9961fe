/*
 * Makes the clipboard copies of goals, measures, categories, alternatives and tradeoffs, and moves
 * the pointers of MUFs and interaction terms from one set of members to another. A goal copy first
 * takes the tradeoffs and MUFs of its subtree from the tradeoff sets, then builds its children's
 * copies, and last points its MUF copies at those children. What a copy keeps per set, per
 * alternative or per category is found again by position, so the order in which these lists are
 * filled matters.
 */
#include "model/core/cutcopies.h"

#include <map>
#include <new>
#include <utility>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/number.h"
#include "model/prefs/BalanceMUF.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/smallkiact.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeiact.h"
#include "model/prefs/tradeset.h"

namespace {

int uniqueof(member* m) {
    return m ? m->unique : -1;
}

// Which sides of a tradeoff the copied object stands on.
using sidetest = std::function<std::pair<bool, bool>(trade*)>;

// Copies every tradeoff of the set that involves the copied object, from the last to the
// first; when cutting, they leave the set, whose MUFs then give theirs back.
void taketrades(tradeset* t, tradearr& into, bool iscut, const sidetest& sides, analysis* a) {
    bool detached = false;
    // Runs backwards because an erase moves the later entries down; the ones still to be visited
    // keep their positions.
    for (int i = t->settrades.GetItemsInContainer() - 1; i >= 0; --i) {
        trade* x = t->settrades.tr(i);
        auto [in1, in2] = sides(x);
        if (!in1 && !in2) continue;
        into.Add(new cuttrade(x, t, in1, in2, a));
        if (iscut) {
            t->settrades.erase(i);
            detached = true;
        }
    }
    if (detached) t->alloctrades();
}

// The name and ID of the source, not made unique: the copy stands for the object itself, and
// a paste makes them unique against what the analysis holds then.
void keeptexts(namedclass& copy, const namedclass& src) {
    copy.setnamestr(src.namestr());
    copy.setidstr(src.idstr());
}

// Pairs every member of the subtree with its clipboard copy.
void pairsubtree(goal* g, cutgoal* copy, std::map<member*, member*>& pairs) {
    // Relies on the copy listing its members in the source's order, as cutgoal builds them,
    // because members are paired by position.
    pairs[g] = copy;
    int n = g->members.GetItemsInContainer();
    for (int i = 0; i < n && i < copy->members.GetItemsInContainer(); ++i) {
        member* m = g->members.mem(i);
        member* c = copy->members.mem(i);
        if (m && m->isGoal() && c && c->isA() == cid::cutgoal)
            pairsubtree(static_cast<goal*>(m), static_cast<cutgoal*>(c), pairs);
        else
            pairs[m] = c;
    }
}

// Makes a duplicate of a goal's MUF the clipboard's: its pointers lead into the subtree's
// copies, and the tradeoffs of a tradeoff MUF travel as the goal copy's cut tradeoffs instead.
void intoclipboard(muf* copy, const std::map<member*, member*>& pairs) {
    // Emptied before repoint, which would otherwise repoint these tradeoffs too.
    if (copy->isA() == cid::addmuf) static_cast<addmuf*>(copy)->trades.Flush();
    membermap to = [&pairs](member* m) -> member* {
        auto it = pairs.find(m);
        return it == pairs.end() ? nullptr : it->second;
    };
    // The new term is built from the term the copy still holds, so this must come before setiact
    // replaces it.
    interact* term = repointedterm(copy->iact, to, nullptr);
    bool placed = repoint(copy, to);
    copy->setiact(term);
    // A MUF holding something outside its goal's subtree cannot be restored: the paste gives
    // the goal a fresh MUF of the kind instead.
    if (!placed) copy->flushall();
}

// Maps every entry of the list; an entry the map cannot place becomes the entry at the same
// position of the fallback list (null without one). False when an entry was not placed.
bool repointlist(memberarr& list, const membermap& to, const memberarr* fallback = nullptr) {
    // Reports a miss even where the fallback fills the gap: with B unmapped and the fallback
    // holding A', B', the list A, B becomes A', B' and the answer is still false.
    bool ok = true;
    for (int i = 0; i < list.GetItemsInContainer(); ++i) {
        member* m = to(list.mem(i));
        if (!m) {
            ok = false;
            m = fallback ? fallback->mem(i) : nullptr;
        }
        list.set(static_cast<namedclass*>(m), i);
    }
    return ok;
}

void repointtrade(trade* t, const membermap& to) {
    t->tgoal = dynamic_cast<goal*>(to(t->tgoal));
    t->mufmem1 = to(t->mufmem1);
    t->mufmem2 = to(t->mufmem2);
    t->mem1 = to(t->mem1);
    t->mem2 = to(t->mem2);
}

} // namespace

// ---- repointing a MUF ----

bool repoint(muf* m, const membermap& to) {
    if (!m) return false;
    if (member* g = to(m->mgoal)) m->mgoal = dynamic_cast<goal*>(g);
    // The members go first, since the reps lists below fall back on the repointed members by
    // position. This call alone decides the result; a miss in the reps, bounds or tradeoffs does
    // not make it false.
    bool ok = repointlist(m->members, to);
    if (auto* s = dynamic_cast<smartmuf*>(m)) {
        repointlist(s->reps, to, &m->members);
    } else if (auto* h = dynamic_cast<ahpmuf*>(m)) {
        repointlist(h->ahpmat->reps, to, &m->members);
    } else if (auto* b = dynamic_cast<BalanceMUF*>(m)) {
        if (b->bset) {
            b->bset->owner = m->mgoal;
            for (int i = 0; i < b->bset->bounds.GetItemsInContainer(); ++i)
                if (Bound* x = b->bset->bounds.b(i)) x->item = to(dynamic_cast<member*>(x->item));
        }
    } else if (auto* r = dynamic_cast<addmuf*>(m)) {
        for (int i = 0; i < r->trades.GetItemsInContainer(); ++i)
            repointtrade(r->trades.tr(i), to);
    }
    return ok;
}

// Gives a new term in every case, which the caller takes over. A term that is missing, of a kind
// not handled here or without a place for its members becomes a plain interact, and then the
// source's status is not carried over.
interact* repointedterm(interact* term, const membermap& to, muf* fitto) {
    interact* made = nullptr;
    if (!term) return new interact();
    if (term->isA() == cid::smallkiact) {
        auto* k = static_cast<smallkiact*>(term);
        if (member* m = to(k->member)) made = new smallkiact(m, k->kval);
    } else if (term->isA() == cid::tradeiact || term->isA() == cid::probiact) {
        auto* t = static_cast<tradeiact*>(term);
        if (t->trd) {
            // The tradeoff is repointed in a duplicate, so that the source term keeps its own
            // ends; the duplicate is deleted whether or not a term came of it.
            trade* copy = t->trd->dup();
            repointtrade(copy, to);
            // A target MUF, when given, must also accept the tradeoff through quickfixup, which
            // runs just when both ends were placed.
            bool fits = copy->mem1 && copy->mem2 && (!fitto || copy->quickfixup(fitto));
            if (fits)
                made = term->isA() == cid::probiact ? new probiact(copy, copy->owner)
                                                    : new tradeiact(copy, copy->owner);
            delete copy;
        }
    } else if (term->isA() == cid::multiact) {
        made = new multiact(static_cast<multiact*>(term)->rule);
    } else if (term->isA() == cid::interact) {
        made = new interact();
    }
    if (!made) return new interact();
    made->status = term->status;
    return made;
}

// ---- cuttrade ----

cuttrade::cuttrade(trade* t, tradeset* from, bool in1, bool in2, analysis* a)
    : trade(a), uniqueone(uniqueof(t->mem1)), uniquetwo(uniqueof(t->mem2)), inone(in1), intwo(in2),
      fromset(from) {
    copynew(*t);
    owner = a;
    // The members may be deleted before the paste: the unique numbers find them again.
    tgoal = nullptr;
    mufmem1 = mufmem2 = mem1 = mem2 = nullptr;
}

cuttrade::~cuttrade() = default;

std::uint16_t cuttrade::isA() const {
    return cid::cuttrade;
}

// ---- cutgoal ----

cutgoal::cutgoal(goal* g, bool iscut, bool keepid, analysis* a)
    : goal(g->index, a, g->parent), preserveid(keepid) {
    copygoal(*g, keepid);
    keeptexts(*this, *g);
    members.SetOwnsElements(true);
    mufcopies.SetOwnsElements(true);
    cuttrades.SetOwnsElements(true);
    auto sides = [g](trade* t) {
        // The goal itself counts as well as what lies under it. A tradeoff from inside the subtree
        // to outside it gives true for one side and false for the other, and is still taken.
        auto in = [g](member* m) { return m && (m == g || g->isunder(m, false, nullptr)); };
        return std::make_pair(in(t->mem1), in(t->mem2));
    };
    // The whole subtree's tradeoffs are taken here, before the members' copies are made, so
    // that a cut detaches each of them once, into this copy.
    for (int s = 0; a && s < a->numtradesets(); ++s) {
        tradeset* t = a->tset(s);
        t->collecttrades(false);
        muf* own = t->hasmuf(g) ? g->muffor(t) : nullptr;
        // One flag goes in per set, but a copy just where the flag is 1; mufcopy turns a set index
        // into a copy's position. The MUF is duplicated before taketrades, which on a cut takes
        // tradeoffs out of the set.
        ownmufs.add(own ? 1 : 0);
        if (own) mufcopies.Add(own->dup());
        taketrades(t, cuttrades, iscut, sides, a);
    }
    for (int i = 0; i < g->members.GetItemsInContainer(); ++i) {
        member* m = g->members.mem(i);
        member* c = m->isGoal()
                        ? static_cast<member*>(new cutgoal(static_cast<goal*>(m), iscut, keepid, a))
                        : new cutmeas(static_cast<measure*>(m), iscut, keepid, a);
        c->parent = this;
        members.Add(c);
    }
    // Pairing needs the children's copies, so the MUFs are repointed last. Nested goal copies have
    // already done this for their own MUFs, with pairs of their own.
    std::map<member*, member*> pairs;
    pairsubtree(g, this, pairs);
    for (int i = 0; i < mufcopies.GetItemsInContainer(); ++i)
        intoclipboard(mufcopies.mu(i), pairs);
}

cutgoal::~cutgoal() = default;

std::uint16_t cutgoal::isA() const {
    return cid::cutgoal;
}

void cutgoal::setwascut() {
    wascut = true;
    for (int i = 0; i < members.GetItemsInContainer(); ++i)
        members.mem(i)->setwascut();
}

void cutgoal::setpreserveID(bool keep) {
    preserveid = keep;
    for (int i = 0; i < members.GetItemsInContainer(); ++i) {
        member* m = members.mem(i);
        if (m->isA() == cid::cutgoal)
            static_cast<cutgoal*>(m)->setpreserveID(keep);
        else if (m->isA() == cid::cutmeas)
            static_cast<cutmeas*>(m)->preserveid = keep;
    }
}

// Counts the flags before the set to find its copy: with flags 1, 0, 1, set 2 has one copy ahead
// of it and gets the copy at position 1, while set 1 gives null. The copy still belongs to this
// object.
muf* cutgoal::mufcopy(int setindex) {
    if (setindex < 0 || setindex >= ownmufs.GetItemsInContainer() || ownmufs.i(setindex) == 0)
        return nullptr;
    int at = 0;
    for (int i = 0; i < setindex; ++i)
        at += ownmufs.i(i) != 0 ? 1 : 0;
    return mufcopies.mu(at);
}

// ---- cutmeas ----

cutmeas::cutmeas(measure* m, bool iscut, bool keepid, analysis* a)
    : measure(m->index, a, m->parent), preserveid(keepid) {
    copymeas(*m, keepid);
    keeptexts(*this, *m);
    sufcopies.SetOwnsElements(true);
    levcopies.SetOwnsElements(true);
    cuttrades.SetOwnsElements(true);
    auto sides = [m](trade* t) {
        bool in = t->trdmeas(m) != 0;
        return std::make_pair(in && t->mem1 == m, in && t->mem2 == m);
    };
    for (int s = 0; a && s < a->numtradesets(); ++s) {
        tradeset* t = a->tset(s);
        suf* own = t->sufs.s(m->index);
        // A set without a SUF for the measure gives a default one, so entry s belongs to set s
        // without the flags a goal copy needs for its MUFs.
        suf* copy = own ? own->dup() : t->defaultsuf(this);
        pointsuf(copy, this);
        sufcopies.Add(copy);
        portkinds.add(m->index < t->measflags.GetItemsInContainer() ? t->measflags.i(m->index) : 0);
        t->collecttrades(false);
        taketrades(t, cuttrades, iscut, sides, a);
    }
    for (int j = 0; a && j < a->numalts(); ++j) {
        level* copy = a->a(j)->levels.dupat(m->index);
        // A plain level fills a gap, so that entry j still stands for alternative j. The link to
        // the alternative is cleared below, as a clipboard level belongs to none in the model.
        if (!copy) copy = makelevel(this, nullptr);
        copy->owner = this;
        copy->alt = nullptr;
        levcopies.add(copy);
    }
    // Drops what copymeas may have put here, so that the list holds just the clipboard copies made
    // below.
    categories.Flush();
    for (int i = 0; i < m->numcats(); ++i) {
        auto* c = new cutcat(m->categories.c(i));
        c->catmeasure = this;
        categories.Add(c);
    }
}

cutmeas::~cutmeas() = default;

std::uint16_t cutmeas::isA() const {
    return cid::cutmeas;
}

void pointsuf(suf* s, measure* m) {
    if (!s) return;
    s->meas = m;
    // A BalanceSUF's bound set has an owner of its own, which must follow the measure.
    if (s->isA() == cid::BalanceSUF)
        if (BoundSet* b = static_cast<BalanceSUF*>(s)->bset) b->owner = m;
}

// ---- cutcat ----

cutcat::cutcat(category* c) : category(*c, false) {
    unique = c->unique;
    for (int i = 0; i < levels.GetItemsInContainer(); ++i) {
        levels.l(i)->alt = nullptr;
        levels.l(i)->owner = nullptr;
    }
    analysis* a = c->owner;
    measure* m = c->catmeasure;
    for (int s = 0; a && m && s < a->numtradesets(); ++s) {
        // Multipliers go by set position; 1 stands in where the set has no number for the
        // category.
        number* x = a->tset(s)->catvals.n(m->index, c->index);
        multipliers.add(x ? x->cv() : 1.0);
    }
}

cutcat::~cutcat() = default;

std::uint16_t cutcat::isA() const {
    return cid::cutcat;
}

// ---- cutalt ----

cutalt::cutalt(alter* x, analysis* a) : alter(x->index, a) {
    catlevels.SetOwnsElements(true);
    copyalt(x);
    keeptexts(*this, *x);
    // The levels form one flat list, measure by measure and category by category within a measure.
    // getcatnum counts in the same order, so the two must change together.
    for (int i = 0; a && i < a->nummeas(); ++i) {
        measure* m = a->m(i);
        for (int k = 0; k < m->numcats(); ++k) {
            category* c = m->categories.c(k);
            level* l = x->getlevel(c);
            level* copy = l ? l->dup() : makelevel(c, nullptr);
            copy->owner = c;
            copy->alt = nullptr;
            catlevels.add(copy);
        }
    }
}

cutalt::cutalt(analysis* a) : alter(a ? a->numalts() + 1 : 1, a) {
    catlevels.SetOwnsElements(true);
    // Same order as in the copying constructor, so that getcatnum serves both.
    for (int i = 0; a && i < a->nummeas(); ++i) {
        measure* m = a->m(i);
        for (int k = 0; k < m->numcats(); ++k)
            catlevels.add(makelevel(m->categories.c(k), nullptr));
    }
}

cutalt::~cutalt() = default;

cutalt* makecutalt(analysis* a) {
    return new (std::nothrow) cutalt(a);
}

std::uint16_t cutalt::isA() const {
    return cid::cutalt;
}

// Counts categories up to c: with 2, 0 and 3 categories in the measures, the second of the third
// measure is at 2 + 0 + 1 = 3. The count uses the analysis as it stands now, so it fits catlevels
// while the categories are those the constructor walked. Null, an unknown category or no analysis
// gives -1.
int cutalt::getcatnum(category* c) {
    int at = 0;
    for (int i = 0; c && owner && i < owner->nummeas(); ++i) {
        measure* m = owner->m(i);
        for (int k = 0; k < m->numcats(); ++k, ++at)
            if (m->categories.c(k) == c) return at;
    }
    return -1;
}

double cutalt::getlev(namedclass* x) {
    // The id must be exactly that of category: a cutcat answers another one and goes to alter.
    if (!x || x->isA() != cid::category) return alter::getlev(x);
    level* l = catlevels.l(getcatnum(static_cast<category*>(x)));
    return l ? l->cv() : 0.0;
}

void cutalt::setlev(namedclass* x, double v) {
    if (!x || x->isA() != cid::category) {
        alter::setlev(x, v);
        return;
    }
    level* l = catlevels.l(getcatnum(static_cast<category*>(x)));
    // Without an analysis there is no current index to set the value at, and the call does
    // nothing.
    if (!l || !owner) return;
    l->value->set(v, owner->curind());
    l->entered = true;
}

// ---- the sources' clipboard copies ----

QZObject* goal::newcut(bool iscut, bool keepid) {
    auto* copy = new cutgoal(this, iscut, keepid, owner);
    // Only a cut brings the tradeoffs it took back: a copy left them in the model.
    if (iscut) copy->setwascut();
    copy->setpreserveID(keepid);
    return copy;
}

QZObject* measure::newcut(bool iscut, bool keepid) {
    auto* copy = new cutmeas(this, iscut, keepid, owner);
    if (iscut) copy->setwascut();
    return copy;
}

// Both flags are ignored: making the copy takes nothing out of the model, so a cut and a copy give
// the same result.
QZObject* category::newcut(bool, bool) {
    return new cutcat(this);
}

QZObject* alter::newcut(bool, bool) {
    return new cutalt(this, owner);
}
