#include "model/prefs/tradeset.h"

#include <cmath>
#include <memory>
#include <new>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/bisection.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"

namespace {

[[maybe_unused]] const bool registeredtradeset = registerfactory(
    cid::tradeset, [](analysis* a) -> QZObject* { return new (std::nothrow) tradeset(a); });

// Record layout changes by file type.
constexpr std::int32_t kFirstGrpkind = 20;
constexpr std::int32_t kFirstMeasflags = 46;
constexpr std::int32_t kFirstGrplevs = 22;

bool isoverall(member* m) {
    return m && m->isGoal() && (m->index == 0 || m->parent == m);
}

// Reads the u16 array id that starts an array record.
void skipid(analysis* a) {
    std::uint16_t id;
    a->readstream >> id;
}

void copyintlist(qzint& to, const qzint& from) {
    to.Flush();
    for (int i = 0; i < from.GetItemsInContainer(); ++i)
        to.add(from.i(i));
}

void copylevels(levarr& to, levarr& from) {
    to.Flush();
    for (int i = 0; i < from.GetItemsInContainer(); ++i)
        if (level* l = from.l(i)) to.add(l->dup());
}

} // namespace

void tradeset::ownall() {
    sufs.SetOwnsElements(true);
    mufs.SetOwnsElements(true);
    settrades.SetOwnsElements(true);
    grplevs.SetOwnsElements(true);
    ownlevs.SetOwnsElements(true);
}

tradeset::tradeset(analysis* a) : namedclass(a) {
    ownall();
}

tradeset::tradeset(int n, analysis* a) : namedclass(a) {
    ownall();
    setnamestr(u"NEW PREF. SET");
    index = n;
    setidstr(base::format(u"%d", n + 1));
    uniquename();
    if (!a) return;
    for (int i = 0; i < a->numgoals(); ++i)
        mufflags.add(i == 0 ? 1 : 0);
    if (goal* top = a->g(0)) mufs.Add(new addmuf(top, this));
    for (int i = 0; i < a->nummeas(); ++i) {
        measure* m = a->m(i);
        sufs.Add(m->labelled ? static_cast<suf*>(new directsuf(m)) : new suf(m));
        auto* row = new nvect();
        for (int c = 0; c < m->numcats(); ++c)
            row->add(1.0);
        catvals.Add(row);
        measflags.add(0);
    }
}

tradeset::~tradeset() = default;

std::uint16_t tradeset::isA() const {
    return cid::tradeset;
}

namedarr* tradeset::getnamarr() {
    return owner ? &owner->tsets : nullptr;
}

void tradeset::write(analysis* a) {
    namedclass::write(a);
    iostr& s = a->writestream;
    s << nonadd << sufkind << spare << grpkind;
    mufflags.write(a);
    measflags.write(a);
    sufs.arrwrite(1, a);
    settrades.arrwrite(1, a);
    catvals.write(a);
    mufs.arrwrite(1, a);
    grplevs.arrwrite(1, a);
    for (int i = 0; i < grplevs.GetItemsInContainer(); ++i) {
        level* l = grplevs.l(i);
        s << (l && l->alt ? l->alt->index : std::int32_t(-1));
    }
}

void tradeset::read(analysis* a) {
    a->readingset = this;
    namedclass::read(a);
    iostr& s = a->readstream;
    nonadd = s.readint();
    sufkind = s.readint();
    spare = s.readint();
    if (a->filetype >= kFirstGrpkind) s.readint(); // grpkind comes from the class
    mufflags.Flush();
    skipid(a);
    mufflags.read(a);
    measflags.Flush();
    if (a->filetype >= kFirstMeasflags) {
        skipid(a);
        measflags.read(a);
    } else {
        for (int i = 0; i < a->nummeas(); ++i)
            measflags.add(0);
    }
    sufs.Flush();
    skipid(a);
    sufs.arrread(1, a);
    settrades.Flush();
    skipid(a);
    settrades.arrread(1, a);
    catvals.Flush();
    skipid(a);
    catvals.readstored(a);
    mufs.Flush();
    skipid(a);
    mufs.arrread(1, a);
    grplevs.Flush();
    grpalloc = false;
    if (a->filetype < kFirstGrplevs) return;
    skipid(a);
    grplevs.arrread(1, a);
    for (int i = 0; i < grplevs.GetItemsInContainer(); ++i) {
        alter* owneralt = a->a(s.readint());
        if (level* l = grplevs.l(i)) l->alt = owneralt;
    }
}

tradeset* tradeset::dupts() {
    auto* t = new tradeset(owner ? owner->numtradesets() : 0, owner);
    t->copyts(this);
    t->uniquename();
    return t;
}

void tradeset::copyts(tradeset* src) {
    if (!src || src == this) return;
    owner = src->owner;
    nonadd = src->nonadd;
    copyintlist(mufflags, src->mufflags);
    copyintlist(measflags, src->measflags);
    sufs.Flush();
    for (int i = 0; i < src->sufs.GetItemsInContainer(); ++i)
        sufs.Add(src->sufs.s(i)->dup());
    mufs.Flush();
    for (int i = 0; i < src->mufs.GetItemsInContainer(); ++i) {
        muf* m = src->mufs.mu(i)->dup();
        m->prefset = this;
        mufs.Add(m);
    }
    settrades.Flush();
    for (int i = 0; i < src->settrades.GetItemsInContainer(); ++i)
        settrades.add(src->settrades.tr(i)->dup());
    catvals.Flush();
    for (int i = 0; i < src->catvals.GetItemsInContainer(); ++i)
        catvals.Add(src->catvals.nv(i)->dup());
    copylevels(grplevs, src->grplevs);
    copylevels(ownlevs, src->ownlevs);
    sufkind = src->sufkind;
    spare = src->spare;
    curmem = src->curmem;
    grpalloc = src->grpalloc;
}

// ---- keeping in step ----

void tradeset::joinmuf(member* m, bool startover) {
    const int at = inmuf(m, true);
    // Taken by a MUF made afresh by an earlier add, the member is where a fresh MUF would
    // list it once the MUF settles, which it does when next looked at.
    if (startover && mufs.extend(at, m)) {
        collecttrades(false);
        return;
    }
    // A MUF that does not owe its weights is settled: looking at it must not make the MUFs
    // that owe theirs settle with every add.
    muf* holder = startover ? mufs.peek(at) : mufs.mu(at);
    if (!holder) return;
    holder->addmember(m, 0.0);
    if (!startover || holder->status != 0) return;
    mufinit(holder);
    // The additive kinds hold nothing but members and weights until assessed.
    const std::uint16_t kind = mufs.peek(at)->isA();
    if (kind == cid::addmuf || kind == cid::ratiomuf) mufs.owe(at);
}

void tradeset::startover(member* m) {
    muf* holder = mufs.mu(inmuf(m, true));
    if (holder && holder->status == 0) mufinit(holder);
}

void tradeset::add(measure* m, bool startover) {
    if (!m) return;
    joinmuf(m, startover);
    catvals.Add(new nvect());
    sufs.Add(defaultsuf(m));
    measflags.add(0);
}

void tradeset::dup(measure* m, measure* copy) {
    if (!m || !copy) return;
    joinmuf(copy);
    suf* s = sufs.s(m->index);
    suf* d = s ? s->dup() : defaultsuf(copy);
    d->meas = copy;
    sufs.Add(d);
    nvect* row = catvals.nv(m->index);
    catvals.Add(row ? row->dup() : new nvect());
    measflags.add(measflags.i(m->index));
}

void tradeset::del(measure* m) {
    if (!m) return;
    collecttrades(false);
    settrades.del(m);
    alloctrades();
    mufs.del(m);
    // The list was collected again before the MUFs lost the measure: a ratio MUF, which keeps
    // its own tradeoffs through the hand-back, lent copies that still name it, and each
    // additive MUF's status counted the weights it had. Collected once more, the list names no
    // deleted measure and the statuses are the ones the MUFs' tradeoffs give.
    collecttrades(false);
    sufs.Detach(m->index);
    measflags.Detach(m->index);
    catvals.Detach(m->index);
    grplevs.del(m);
    ownlevs.del(m);
}

void tradeset::add(goal*) {
    mufflags.add(0);
}

void tradeset::del(goal* g) {
    if (!g) return;
    collecttrades(false);
    settrades.del(g);
    if (hasmuf(g)) {
        muf* own = g->muffor(this);
        if (muf* holder = mufs.mu(inmuf(g, true))) {
            holder->movemembers(g, own, 1.0);
            holder->delmember(g);
        }
        if (own) mufs.Remove(own);
    }
    mufs.del(g);
    alloctrades();
    mufflags.Detach(g->index);
}

void tradeset::add(alter* a) {
    sufs.add(a);
}

void tradeset::del(alter* a) {
    sufs.del(a);
    grplevs.del(a);
    ownlevs.del(a);
}

void tradeset::add(category* c) {
    if (c && c->catmeasure) catvals.add(1.0, c->catmeasure->index);
}

void tradeset::dup(category* c) {
    if (!c || !c->catmeasure) return;
    number* v = catvals.n(c->catmeasure->index, c->index);
    catvals.add(v ? v->dup() : new number(1.0), c->catmeasure->index);
}

void tradeset::del(category* c) {
    if (c && c->catmeasure) catvals.del(c->catmeasure->index, c->index);
}

// ---- MUFs ----

bool tradeset::hasmuf(goal* g) const {
    return g && mufflags.i(g->index) != 0;
}

int tradeset::mufindex(goal* g) {
    for (int i = 0; i < mufs.GetItemsInContainer(); ++i)
        if (mufs.peek(i)->mgoal == g) return i;
    return -1;
}

int tradeset::inmuf(member* m, bool flag) {
    if (!m || isoverall(m)) return -1;
    if (flag && m->isGoal() && !hasmuf(static_cast<goal*>(m))) return -1;
    // The parent chain ends at the overall goal, which always has its MUF; the bound guards
    // against a broken chain.
    goal* p = m->parent;
    for (int guard = 0; p && guard < 100000; ++guard) {
        if (hasmuf(p)) return mufindex(p);
        if (isoverall(p)) return -1;
        p = p->parent;
    }
    return -1;
}

void tradeset::addmuffor(goal* g) {
    if (!g || hasmuf(g) || !owner) return;
    muf* combining = g->membersmuf(this);
    collecttrades(false);
    mufflags.set(1, g->index);
    muf* own = combining ? combining->fresh(g, this) : new addmuf(g, this);
    mufs.Add(own);
    if (combining) {
        double sum = 0.0;
        for (int i = 0; i < combining->members.GetItemsInContainer(); ++i)
            if (g->isunder(combining->members.mem(i), false, nullptr))
                sum += combining->weights.d(i);
        own->flushall();
        own->movemembers(g, combining, 1.0);
        own->status = combining->status;
        combining->addmember(g, sum);
    }
    alloctrades();
    // A kind whose status follows its own assessments (an AHP MUF's comparisons) gives the one
    // they hold, not the one taken over: the weights are computed, and the status shown, from
    // the same.
    own->setstat();
    if (combining) combining->setstat();
    owner->wtsstale = true;
    owner->modified = true;
    calcws();
}

void tradeset::delmuffor(goal* g) {
    if (!g || !owner) return;
    if (g->index == 0) {
        owner->qzerror(u"Overall goal must have a MUF");
        return;
    }
    if (!hasmuf(g)) return;
    collecttrades(false);
    muf* own = g->muffor(this);
    muf* holder = mufs.mu(inmuf(g, true));
    mufflags.set(0, g->index);
    if (holder) {
        int at = holder->position(g);
        double x = at >= 0 ? holder->weights.d(at) : 0.0;
        holder->delmember(g);
        holder->movemembers(g, own, x);
    }
    alloctrades();
    if (own) mufs.Remove(own);
    if (holder) holder->setstat();
    owner->wtsstale = true;
    owner->modified = true;
    calcws();
}

void tradeset::mufinit(muf* m) {
    int at = mufs.getindex(m);
    if (at < 0) return;
    muf* fresh = m->fresh(m->mgoal, this);
    fresh->allowreps = m->allowreps;
    mufs.set(fresh, at);
    collecttrades(false);
}

void tradeset::replaceinvalid() {
    for (int i = 0; i < mufs.GetItemsInContainer(); ++i)
        if (mufs.mu(i)->invalid) mufinit(mufs.mu(i));
}

suf* tradeset::defaultsuf(measure* m) {
    if (m && m->labelled) {
        if (sufkind != 2 && sufkind != 3) return new directsuf(m);
        auto* s = new ahplabsuf(m);
        s->setadjust(sufkind == 2 ? ahparray::plain : ahparray::adjusted);
        return s;
    }
    switch (sufkind) {
    case 0:
        return new suf(m);
    case 1:
        return new ahpsuf(m);
    case 2:
    case 3: {
        auto* s = new ahpaltsuf(m);
        s->setadjust(sufkind == 2 ? ahparray::plain : ahparray::adjusted);
        return s;
    }
    case 4:
        return new directsuf(m);
    case 5:
        return new BalanceSUF(m, owner);
    default:
        // A kind the library does not know: the plain SUF, so that every measure keeps one.
        return new suf(m);
    }
}

// ---- weights ----

void tradeset::calcws() {
    if (!owner || !owner->wtsstale) return;
    replaceinvalid();
    for (int i = 0; i < sufs.GetItemsInContainer(); ++i)
        sufs.s(i)->calcsuf();
    for (int i = 0; i < mufs.GetItemsInContainer(); ++i)
        mufs.mu(i)->solved = 0;
    if (muf* top = mufs.mu(0)) top->calcmuf(this);
    replaceinvalid();
    if (muf* top = mufs.mu(0)) top->allocate(1.0, this);
    goal* overall = owner->g(0);
    if (overall) overall->overallweight = 1.0;
    for (int i = 1; i < owner->numgoals(); ++i) {
        goal* g = owner->g(i);
        if (!hasmuf(g)) g->pweights();
    }
    nonadd = 0;
    for (int i = 0; i < mufs.GetItemsInContainer(); ++i) {
        muf* m = mufs.mu(i);
        if (std::fabs(m->k) > 1e-10 || m->iact->isA() != cid::interact) nonadd = 1;
    }
    owner->wtsstale = false;
}

void tradeset::recalc() {
    if (busy || !owner) return;
    busy = true;
    tradeset* former = owner->curtrades();
    bool wascurrent = former == this;
    if (!wascurrent) owner->setcurtrades(index, true);
    // The categories' sums read their levels' certainty equivalents: bring those up to date
    // first.
    calccatce();
    for (int i = 0; i < owner->nummeas(); ++i)
        owner->m(i)->calccats();
    // The pieces of an AHP SUF pass through the alternatives' levels, which the categories'
    // sums may just have moved.
    for (int i = 0; i < sufs.GetItemsInContainer(); ++i)
        if (auto* ahp = dynamic_cast<mavahpsuf*>(sufs.s(i))) ahp->refit();
    owner->wtsstale = true;
    calcws();
    collecttrades(false);
    owner->chkreset(this, 14);
    calcce();
    if (!wascurrent && former) owner->setcurtrades(former->index, false);
    busy = false;
}

namespace {

// Only the uncertain kinds have a certainty equivalent to compute; an array without any is
// passed over without visiting its levels.
void calcce(levarr& levels, tradeset* t) {
    if (levels.uncertain() == 0) return;
    for (int j = 0; j < levels.GetItemsInContainer(); ++j)
        if (level* l = levels.l(j); l && l->isprob()) l->calcce(t);
}

// Only level objects can be uncertain; the compact cells are passed over.
void calcce(levelrow& levels, tradeset* t) {
    if (levels.uncertain() == 0) return;
    for (int j = 0; j < levels.GetItemsInContainer(); ++j)
        if (level* l = levels.stored(j); l && l->isprob()) l->calcce(t);
}

} // namespace

void tradeset::calcce() {
    if (!owner) return;
    calccatce();
    for (int i = 0; i < owner->numalts(); ++i)
        ::calcce(owner->a(i)->levels, this);
}

void tradeset::calccatce() {
    if (!owner) return;
    for (int i = 0; i < owner->nummeas(); ++i) {
        measure* m = owner->m(i);
        for (int k = 0; k < m->numcats(); ++k)
            ::calcce(m->categories.c(k)->levels, this);
    }
}

// ---- the tradeoff list ----

void tradeset::collecttrades(bool implied) {
    if (owner) owner->impliedtrades = implied;
    settrades.Flush();
    // Without implied tradeoffs no MUF reads its weights.
    for (int i = 0; i < mufs.GetItemsInContainer(); ++i)
        (implied ? mufs.mu(i) : mufs.peek(i))->createtrades(&settrades);
}

void tradeset::alloctrades() {
    for (int i = 0; i < mufs.GetItemsInContainer(); ++i)
        if (mufs.mu(i)->isA() == cid::addmuf) static_cast<addmuf*>(mufs.mu(i))->trades.Flush();
    for (int i = 0; i < settrades.GetItemsInContainer(); ++i) {
        trade* t = settrades.tr(i);
        t->fixupgoals(this);
        if (!hasmuf(t->tgoal)) continue;
        muf* own = t->tgoal->muffor(this);
        if (own && own->isA() == cid::addmuf) static_cast<addmuf*>(own)->trades.add(t->dup());
    }
    for (int i = 0; i < mufs.GetItemsInContainer(); ++i) {
        muf* m = mufs.mu(i);
        m->chktrds();
        if (m->isA() == cid::addmuf) m->setstat();
    }
    collecttrades(false);
}

trade* tradeset::calctrade(member* p, member* q) {
    if (!p || !q || !owner || !owner->g(0)) return nullptr;
    goal* top = owner->g(0);
    std::unique_ptr<alter> a(hypoalt());
    std::unique_ptr<alter> b(hypoalt());
    a->setlev(p, p->measpref(0));
    b->setlev(p, p->measpref(1));
    a->setlev(q, q->measpref(1));
    b->setlev(q, q->measpref(0));
    double ub = top->u(b.get(), this, nullptr);
    double ua = top->u(a.get(), this, nullptr);
    bool bpreferred = ub > ua;
    // The less preferred alternative's member moves up from its worst level until the two are
    // equally good. The tradeoff's levels fix the weights a tradeoff MUF computes from it: a
    // search that stopped short would move them, so it goes to the last digit.
    alter* moving = bpreferred ? a.get() : b.get();
    member* mover = bpreferred ? p : q;
    double fixed = bpreferred ? ub : ua;
    auto gap = [&](double y) {
        moving->setlev(mover, mover->invu(y, this));
        return top->u(moving, this, nullptr) - fixed;
    };
    double x = 0.0;
    if (ua != ub) {
        bisected worst{0.0, (bpreferred ? ua : ub) - fixed};
        bisected best{1.0, gap(1.0)};
        x = findroot(worst, best, gap).x;
    }
    if (x != 0.0)
        gap(x);
    else
        moving->setlev(mover, mover->measpref(0)); // where it started
    auto* t = new trade(owner);
    if (p->isMeas()) {
        t->levA1 = a->getlev(p);
        t->levB1 = b->getlev(p);
    } else {
        t->levA1 = bpreferred ? x : 0.0;
        t->levB1 = 1.0;
    }
    if (q->isMeas()) {
        t->levA2 = a->getlev(q);
        t->levB2 = b->getlev(q);
    } else {
        t->levA2 = 1.0;
        t->levB2 = bpreferred ? 0.0 : x;
    }
    t->mem1 = p;
    t->mem2 = q;
    t->fixupgoals(this);
    return t;
}

trade* tradeset::findtrade(member* p, member* q) {
    for (int i = 0; i < settrades.GetItemsInContainer(); ++i) {
        trade* t = settrades.tr(i);
        if (t->trdmeas(p) && t->trdmeas(q)) return t;
    }
    return nullptr;
}

measure* tradeset::trdmeas(goal* g) {
    // A goal among the MUF's members has a MUF of its own, so the descent ends at a measure
    // or a MUF without members; the bound guards against a hierarchy with a cycle.
    for (int depth = 0; g && depth < 100000; ++depth) {
        muf* own = g->muffor(this);
        if (!own) return nullptr;
        goal* firstgoal = nullptr;
        for (int i = 0; i < own->members.GetItemsInContainer(); ++i) {
            member* m = own->members.mem(i);
            if (m && m->isMeas()) return static_cast<measure*>(m);
            if (m && m->isGoal() && !firstgoal) firstgoal = static_cast<goal*>(m);
        }
        g = firstgoal;
    }
    return nullptr;
}

tradeset* maketradeset(int n, analysis* a) {
    return new (std::nothrow) tradeset(n, a);
}
