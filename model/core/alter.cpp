/*
 * Keeps an alternative's levels in line with the measures of its analysis and answers questions
 * about them. A measure's level sits in the alternative's own row at the measure's index; a
 * category's sits in the category's array at the alternative's index, so both indexes have to be
 * current. Values are read through getlev and changed through setlev or setlevel, while add, dup
 * and del follow changes to the measure list. Screening, label repair and budget sums build on
 * these.
 */
#include "model/core/alter.h"

#include <memory>
#include <new>

#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/core/strvect.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"

namespace {

// Built for the file reader, whose record replaces names, IDs and levels: made outside the
// analysis and then given to it, so that reading n objects does not make n placeholder names
// unique against each other.
[[maybe_unused]] const bool registeredalter = registerfactory(cid::alter, [](analysis* a) -> QZObject* {
    alter* x = makealter(0, nullptr);
    if (x) x->owner = a;
    return x;
});

using text = std::unique_ptr<char16_t, decltype(&dllfree)>;

// Takes over a text that must be released with dllfree. A null text gives an empty holder, for
// which dllfree is not called.
text owned(char16_t* t) {
    return text(t, &dllfree);
}

} // namespace

// Delegates first, so that the default name and ID are in place when uniquename adjusts them.
alter::alter(int i, analysis* a) : alter(i, a, unlisted{}) {
    uniquename();
}

alter::alter(int i, analysis* a, unlisted) : namedclass(a), levels(this) {
    index = i;
    setid(base::format(u"%d", i + 1).c_str());
    setname(u"NEW ALTERNATIVE");
    // Without an analysis there are no measures to follow, and the row stays empty until it is
    // read or copied into.
    if (!a) return;
    levels.reserve(a->nummeas());
    for (int k = 0; k < a->nummeas(); ++k)
        levels.addnew(a->m(k));
}

level* alter::newlevel(measure* m, alter* x) {
    if (!m->labelled) return makelevel(m, x);
    int n = m->numlabels();
    return makelabellevel(m, x, n ? m->labels->str(n - 1) : nullptr);
}

alter::~alter() {
    delete results;
}

// Null only when the object itself cannot be allocated; an allocation that fails inside the
// constructor still throws.
alter* makealter(int index, analysis* a) {
    return new (std::nothrow) alter(index, a);
}

std::uint16_t alter::isA() const {
    return cid::alter;
}

void alter::write(analysis* a) {
    namedclass::write(a);
    levels.arrwrite(1, a);
    a->writestream << rowheight << championInd << championCo << altnumber;
}

void alter::read(analysis* a) {
    namedclass::read(a);
    iostr& s = a->readstream;
    std::int32_t type = a->filetype;
    // Types below 12 hold a double between the named record and the levels. It has to be consumed,
    // or the class id below would be read from its bytes.
    if (type < 12) {
        double unused;
        s >> unused;
    }
    levels.Flush();
    std::uint16_t id;
    s >> id;
    levels.arrread(1, a);
    rowheight = -1.0f;
    // Types 27 to 53 store a row height that is read only to move past it and then replaced by the
    // default: a type 30 file gives -1 whatever it holds. From type 54 the stored value stays.
    if (type >= 27) s >> rowheight;
    if (type < 54) rowheight = -1.0f;
    if (type < 36) return;
    // Types 36 to 40 carry a budget array here. It is read into a local owning array, which frees
    // it at the end of the block, so that the stream stands at the texts.
    if (type <= 40) {
        budgetarr old;
        old.SetOwnsElements(true);
        s >> id;
        old.arrread(1, a);
    }
    s >> championInd >> championCo >> altnumber;
}

namedarr* alter::getnamarr() {
    return owner ? &owner->alts : nullptr;
}

void alter::cut(bool) {
    // The clipboard copy has to come first: delalt deletes this object, and no member may be
    // touched after it.
    setcut(true, true);
    if (owner) owner->delalt(this, false);
}

double alter::getlev(namedclass* x) {
    if (!x) return -1e99;
    switch (x->isA()) {
    case cid::measure: {
        auto* m = static_cast<measure*>(x);
        int i = m->index;
        if (i < 0 || i >= levels.GetItemsInContainer()) return 1.0;
        // The plain test comes before the label lookup, so a plain level answers its number
        // directly, even on a labelled measure. Most of the work below is for levels that hold
        // more than a number.
        if (levels.plain(i)) return levels.numbers()[i];
        std::uint16_t id = levels.classid(i);
        if (id == 0) return 1.0;
        // Positions count from 1 here: the first label gives 1.0, the third 3.0.
        if (m->labelled && id == cid::labellevel)
            return m->labels ? m->labels->getidx(levels.label(i)->c_str()) + 1.0 : 0.0;
        return levels.value(i);
    }
    case cid::goal:
        return static_cast<goal*>(x)->u(this, nullptr, nullptr);
    case cid::category: {
        level* l = static_cast<category*>(x)->levels.l(index);
        return l ? l->cv() : 0.0;
    }
    default:
        return -1e99;
    }
}

void alter::prefetchlevels() const {
    // The numbers lie together, eight to a cache line.
    int n = levels.GetItemsInContainer();
    for (int i = 0; i < n; i += 8)
        __builtin_prefetch(levels.numbers() + i);
}

level* alter::getlevel(namedclass* x) {
    if (!x) return nullptr;
    if (x->isA() == cid::measure) return levels.l(x->index);
    if (x->isA() == cid::category) return static_cast<category*>(x)->levels.l(index);
    return nullptr;
}

namespace {

// Static, because levelcomments returns a reference that has to stay valid after the call.
const std::u16string& nocomment() {
    static const std::u16string none;
    return none;
}

bool ismeasure(namedclass* x) {
    return x && x->isA() == cid::measure;
}

} // namespace

std::uint16_t alter::levelclass(namedclass* x) {
    if (ismeasure(x)) return levels.classid(x->index);
    level* l = getlevel(x);
    return l ? l->isA() : 0;
}

double alter::levelvalue(namedclass* x) {
    if (ismeasure(x)) return levels.value(x->index);
    level* l = getlevel(x);
    return l ? l->cv() : 0.0;
}

bool alter::levelentered(namedclass* x) {
    if (ismeasure(x)) return levels.entered(x->index);
    level* l = getlevel(x);
    return l && l->entered;
}

const std::u16string& alter::levelcomments(namedclass* x) {
    if (ismeasure(x)) return levels.comments(x->index);
    level* l = getlevel(x);
    return l ? l->comments : nocomment();
}

void alter::setlevel(namedclass* x, level* l) {
    if (!x || !l) return;
    if (x->isA() == cid::measure && x->index >= 0 &&
        x->index < levels.GetItemsInContainer()) {
        levels.set(l, x->index);
        return;
    }
    // A measure whose index lies outside the row fails this test too and ends at the delete below.
    if (x->isA() == cid::category) {
        levarr& arr = static_cast<category*>(x)->levels;
        if (index >= 0 && index < arr.GetItemsInContainer()) {
            arr.set(l, index);
            return;
        }
    }
    delete l; // ownership passed, and there is no slot to hold it
}

char16_t* alter::strlev(namedclass* x) {
    if (x && x->isA() == cid::measure) return levels.strlev(x->index);
    level* l = getlevel(x);
    return l ? l->strlev() : nullptr;
}

void alter::setlev(namedclass* x, double v) {
    // The owner is needed for the list of measures and for curind, so an alternative outside an
    // analysis is left unchanged.
    if (!x || !owner) return;
    if (x->isA() == cid::goal) {
        auto* g = static_cast<goal*>(x);
        for (int i = 0; i < owner->nummeas(); ++i) {
            measure* m = owner->m(i);
            // Each measure below the goal gets its own level for the utility v through its inverse
            // utility function, so one v can give different levels. The call comes back here and
            // takes the measure branch.
            if (g->isunder(m, false, nullptr)) setlev(m, m->invu(v, nullptr));
        }
        return;
    }
    if (x->isA() == cid::measure) {
        levels.setvalue(x->index, v, owner->curind());
        return;
    }
    level* l = getlevel(x);
    if (!l) return;
    // The level object is changed directly, so it has to be marked as entered here.
    l->value->set(v, owner->curind());
    l->entered = true;
}

void alter::copyalt(alter* src) {
    copynamed(*src, true);
    levels.Flush();
    // src is changed as well: levels beyond the measures of this alternative's analysis are erased
    // from its end. With 5 measures and 7 levels in src, the last two go from src before the copy.
    // Without an owner nothing is trimmed.
    int keep = owner ? owner->nummeas() : src->levels.GetItemsInContainer();
    while (src->levels.GetItemsInContainer() > keep)
        src->levels.erase(src->levels.GetItemsInContainer() - 1);
    levels.reserve(src->levels.GetItemsInContainer());
    for (int i = 0; i < src->levels.GetItemsInContainer(); ++i)
        levels.addcopy(src->levels, i);
    setChampionInd(src->championInd.c_str());
    setChampionCo(src->championCo.c_str());
    altnumber = src->altnumber;
}

void alter::add(measure* m) {
    levels.addplain(m);
}

void alter::dup(measure* src, measure* m) {
    // Either branch appends exactly one level, which keeps the row as long as the measure list. A
    // missing source level gives the new measure a plain one.
    if (levels.classid(src->index) == 0)
        levels.addplain(m);
    else
        levels.addcopy(levels, src->index, m);
}

void alter::del(measure* m) {
    levels.del(m);
}

bool alter::checkcut() {
    for (int i = 0; owner && i < owner->nummeas(); ++i) {
        measure* m = owner->m(i);
        if (m->labelled) {
            // A level without text is tested as an empty label. A labelled measure that passes
            // still goes on to the cutoff test.
            text t = owned(strlev(m));
            if (m->badlabel(t ? t.get() : u"")) return true;
        }
        // Without a cutoff no level fails: the level (a pass over every alternative's
        // levels in a ranking) is not read at all.
        if (m->hascut() && m->overcut(getlev(m))) return true;
    }
    return false;
}

void alter::chkLabel(measure* m) {
    if (!m || !m->labelled) return;
    text t = owned(strlev(m));
    // A label that is still in the list stays untouched; only an unknown one is replaced.
    if (!m->badlabel(t ? t.get() : u"")) return;
    text worst = owned(m->strpref(0));
    levels.setlabel(m->index, m, worst.get());
}

bool alter::findprobs(member* x) {
    if (auto* m = dynamic_cast<measure*>(x)) {
        // A measure with categories can be uncertain through any of their levels, so those are
        // searched before its own.
        for (int k = 0; k < m->numcats(); ++k) {
            level* l = getlevel(m->categories.c(k));
            if (l && l->isprob()) return true;
        }
        // A null from stored counts as certain.
        level* l = levels.stored(m->index);
        return l && l->isprob();
    }
    if (auto* g = dynamic_cast<goal*>(x)) {
        // Goes down through nested goals and stops at the first uncertain level.
        for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
            if (findprobs(g->members.mem(i))) return true;
    }
    return false;
}

void alter::setChampionInd(const char16_t* t) {
    if (t) championInd = t;
}

void alter::setChampionCo(const char16_t* t) {
    if (t) championCo = t;
}

double alter::totalBudget(Scenario* s) {
    double sum = 0.0;
    // A null scenario sums to 0. Each budget adds its measure's level, so 120 and 80 give 200, and
    // a measure named by two budgets counts twice.
    for (int i = 0; s && i < s->getNumBudgets(); ++i)
        // Budgets of files before type 41 have no measure and cost nothing.
        if (scenarioBudget* b = s->getBudget(i); b && b->member) sum += getlev(b->member);
    return sum;
}

bool alter::inAGroup(analysis* a) {
    // A null analysis has no groups, so the answer is false.
    for (int i = 0; a && i < a->groups.GetItemsInContainer(); ++i)
        if (a->groups.g(i)->inGroup(this)) return true;
    return false;
}
