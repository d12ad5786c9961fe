// The typed arrays' accessors and the model edits they pass on to their elements.
#include <memory>
#include <new>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/typedarrs.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

namespace {

// Appends a dup of every element of one array to another.
template <class To, class From, class Dup> To* dupof(const From& from, Dup dup) {
    // The new array starts with the ownership its constructor sets; the source's setting is not
    // carried over. The callback decides whether elements are cloned or shared, and the caller
    // owns the array returned.
    auto* to = new To();
    for (int i = 0; i < from.GetItemsInContainer(); ++i)
        dup(*to, i);
    return to;
}

} // namespace

// ---- altarr ----

alter* altarr::a(int position) const {
    return item(position);
}
alter* altarr::getcuralt() {
    return curitem();
}

// Tells each alternative about the measure; the array itself does not grow. The same pattern
// recurs below: an overload taking another kind of object passes it to the elements, which must
// not be null.
void altarr::add(measure* m) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        a(i)->add(m);
}

void altarr::del(measure* m) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        a(i)->del(m);
}

void altarr::dup(measure* m, measure* copy) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        a(i)->dup(m, copy);
}

void altarr::del(goal* g) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        a(i)->del(g);
}

// ---- catarr ----

category* catarr::c(int position) const {
    return item(position);
}
category* catarr::getcurcat() {
    return curitem();
}

void catarr::add(alter* x) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        c(i)->add(x);
}

void catarr::del(alter* x) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        c(i)->del(x);
}

// ---- tradearr ----

trade* tradearr::tr(int position) const {
    return item(position);
}
trade* tradearr::getcurtr() {
    return curitem();
}

// A trade that involves the member by either test is removed whole. Null entries fail the test and
// stay.
void tradearr::del(member* m) {
    removewhere([m](Obj* o) {
        auto* t = static_cast<trade*>(o);
        return t && (t->trdmeas(m) || t->trdmemfor(m));
    });
}

tradearr* tradearr::dup() {
    return dupof<tradearr>(*this, [this](tradearr& to, int i) { to.add(tr(i)->dup()); });
}

// ---- goalarr, measarr ----

goal* goalarr::g(int position) const {
    return item(position);
}
goal* goalarr::getcurgoal() {
    return curitem();
}
void goalarr::add(goal* x) {
    Add(x);
}

measure* measarr::m(int position) const {
    return item(position);
}
measure* measarr::getcurmeas() {
    return curitem();
}
void measarr::add(measure* x) {
    Add(x);
}

// Unlike the overload for a measure, this appends nothing: the alternative goes down through each
// measure's category array, whose add hands it to every category.
void measarr::add(alter* x) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        m(i)->categories.add(x);
}

void measarr::del(alter* x) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        m(i)->categories.del(x);
}

// ---- tsetarr ----

tradeset* tsetarr::tset(int position) const {
    return item(position);
}
tradeset* tsetarr::getcurtset() {
    return curitem();
}
void tsetarr::add(tradeset* t) {
    Add(t);
}

namespace {

// The explicit type argument at the calls fixes the type of the method pointer, and with it which
// overload of tradeset's add, del or dup is meant.
template <class Arg> void foreachset(tsetarr& sets, void (tradeset::*op)(Arg*), Arg* x) {
    for (int i = 0; i < sets.GetItemsInContainer(); ++i)
        (sets.tset(i)->*op)(x);
}

} // namespace

void tsetarr::add(measure* m) {
    foreachset<measure>(*this, &tradeset::add, m);
}
void tsetarr::del(measure* m) {
    foreachset<measure>(*this, &tradeset::del, m);
}
void tsetarr::add(goal* g) {
    foreachset<goal>(*this, &tradeset::add, g);
}
void tsetarr::del(goal* g) {
    foreachset<goal>(*this, &tradeset::del, g);
}
void tsetarr::add(alter* x) {
    foreachset<alter>(*this, &tradeset::add, x);
}
void tsetarr::del(alter* x) {
    foreachset<alter>(*this, &tradeset::del, x);
}
void tsetarr::add(category* c) {
    foreachset<category>(*this, &tradeset::add, c);
}
void tsetarr::del(category* c) {
    foreachset<category>(*this, &tradeset::del, c);
}
void tsetarr::dup(category* c) {
    foreachset<category>(*this, &tradeset::dup, c);
}

// Takes two arguments, so it cannot go through foreachset and has its own loop.
void tsetarr::dup(measure* m, measure* copy) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        tset(i)->dup(m, copy);
}

// ---- memberarr ----

memberarr::memberarr() {
    // Entries are references to members that other arrays list too; owning them here would delete
    // a member still in use elsewhere.
    SetOwnsElements(false);
}
member* memberarr::mem(int position) const {
    return item(position);
}
member* memberarr::getcurmem() {
    return curitem();
}
void memberarr::add(member* m) {
    Add(m);
}

// Copies the pointers, not the members, so both arrays refer to the same objects.
memberarr* memberarr::dup() {
    return dupof<memberarr>(*this, [this](memberarr& to, int i) { to.Add(mem(i)); });
}

// Like the other makers here, returns null when the memory for the array cannot be had, so callers
// must check the result.
memberarr* makememberarr() {
    return new (std::nothrow) memberarr();
}
catarr* makecatarr() {
    return new (std::nothrow) catarr();
}
tradearr* maketradearr() {
    return new (std::nothrow) tradearr();
}
altarr* makealtarr() {
    return new (std::nothrow) altarr();
}
tsetarr* maketsetarr() {
    return new (std::nothrow) tsetarr();
}
measarr* makemeasarr() {
    return new (std::nothrow) measarr();
}
goalarr* makegoalarr() {
    return new (std::nothrow) goalarr();
}

// ---- altarrarr ----

void altarrarr::arrread(int, analysis* a) {
    // Replaces the present content. The count comes first in the stream, and a count of zero or
    // less leaves the array empty.
    Flush();
    std::int32_t n = a->readstream.readint();
    for (std::int32_t i = 0; i < n; ++i) {
        auto list = std::make_unique<altarr>();
        // Turned off before the list holds anything, since the alternatives are not this list's to
        // delete. The unique_ptr keeps the list itself from leaking if reading throws.
        list->SetOwnsElements(false);
        list->arrread(3, a);
        Add(list.release());
    }
}

altarrarr* makealtarrarr() {
    return new (std::nothrow) altarrarr();
}

// ---- grouparr, scenarioarr ----

Group* grouparr::g(int position) const {
    return item(position);
}

void grouparr::del(alter* x) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        g(i)->del(x);
}

grouparr* grouparr::dup() {
    return dupof<grouparr>(*this, [this](grouparr& to, int i) { to.add(g(i)->dup()); });
}

Scenario* scenarioarr::s(int position) const {
    return item(position);
}

// The del overloads of this array leave the number of scenarios unchanged; each scenario is told
// what is going and deals with its own references.
void scenarioarr::del(member* m) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        s(i)->del(m);
}

void scenarioarr::del(alter* x) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        s(i)->del(x);
}

void scenarioarr::del(Group* grp) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        s(i)->del(grp);
}

void scenarioarr::del(tradeset* t) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        s(i)->del(t);
}

void scenarioarr::swap(tradeset* a, tradeset* b) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        s(i)->swap(a, b);
}

scenarioarr* scenarioarr::dup() {
    return dupof<scenarioarr>(*this, [this](scenarioarr& to, int i) { to.add(s(i)->dup()); });
}

// ---- levarr ----

levarr::levarr() {
    // Turns on the inserted and erasing calls that keep uncertaincount.
    watching = true;
}

void levarr::inserted(Obj* o) {
    if (o && static_cast<level*>(o)->isprob()) ++uncertaincount;
}

// Must run while the level is still alive, as isprob is called on it. The two hooks balance only
// if isprob answers the same on leaving as on entry; a level that changed its answer in between
// would leave the count off by one.
void levarr::erasing(Obj* o) {
    if (o && static_cast<level*>(o)->isprob()) --uncertaincount;
}

level* levarr::l(int position) const {
    return item(position);
}
level* levarr::getobj(int position) const {
    return item(position);
}
level* levarr::getcurlev() {
    return curitem();
}
void levarr::add(level* x) {
    Add(x);
}

// Replaces by taking the entry out and putting the new one in its place: a, b, c with x set at 1
// passes through a, c to a, x, c. A position out of range is ignored, and x then stays with the
// caller.
void levarr::set(level* x, int position) {
    if (position < 0 || position >= GetItemsInContainer()) return;
    RemoveEntry(position);
    AddAt(x, static_cast<unsigned>(position));
}

// Compares addresses only, so the measure itself is not read. Every level that belongs to it goes,
// and null entries stay.
void levarr::del(measure* m) {
    removewhere([m](Obj* o) { return o && static_cast<level*>(o)->owner == m; });
}

void levarr::del(alter* x) {
    removewhere([x](Obj* o) { return o && static_cast<level*>(o)->alt == x; });
}

levarr* levarr::dup() {
    // Null entries are copied as null, so positions in the copy match those in the source.
    return dupof<levarr>(*this,
                         [this](levarr& to, int i) { to.Add(l(i) ? l(i)->dup() : nullptr); });
}

// ---- sufarr, mufarr, sufrngarr ----

suf* sufarr::s(int position) const {
    return item(position);
}
suf* sufarr::getcursuf() {
    return curitem();
}

void sufarr::add(alter* x) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        s(i)->addalt(x);
}

void sufarr::del(alter* x) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        s(i)->delalt(x);
}

void sufarr::set(suf* x, int position) {
    if (position < 0 || position >= GetItemsInContainer()) return;
    RemoveEntry(position);
    AddAt(x, static_cast<unsigned>(position));
}

sufarr* sufarr::dup() {
    return dupof<sufarr>(*this, [this](sufarr& to, int i) { to.Add(s(i)->dup()); });
}

mufarr::mufarr() {
    // erasing must hear of the owing MUF leaving.
    watching = true;
}

muf* mufarr::mu(int position) const {
    // Members and weights of an owed MUF are provisional until settled, so this accessor settles
    // before handing one out.
    settle();
    return item(position);
}
// Leaves debts unpaid. The MUF returned may still have placeholder weights or members out of
// order, so use mu where those matter.
muf* mufarr::peek(int position) const {
    return item(position);
}
muf* mufarr::getcurmuf() {
    settle();
    return curitem();
}

void mufarr::del(member* m) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        mu(i)->delmember(m);
}

void mufarr::arrwrite(int mode, analysis* a) {
    // Settling first keeps provisional weights out of the file.
    settle();
    qzarray::arrwrite(mode, a);
}

namespace {

// Whether a fresh MUF of the goal would list the member last: the member is the last of its
// parent, the parent the last of its own, and so on up to the goal.
bool lastunder(const goal* top, const member* m) {
    // The bound guards against a broken parent chain, as the set's inmuf does.
    for (int guard = 0; m && m != top && guard < 100000; ++guard) {
        const goal* p = m->parent;
        // A missing parent, or the overall goal being its own parent, ends the climb without
        // having met the goal.
        if (!p || p == m) return false;
        const int n = p->members.GetItemsInContainer();
        // Say a goal lists A and B, and B lists C and D. D passes at both steps; C fails at the
        // first, and A fails because B follows it.
        if (n == 0 || p->members.mem(n - 1) != m) return false;
        m = p;
    }
    return m == top;
}

} // namespace

// The pointer returned points into owing and is good only until that vector next changes.
mufarr::debt* mufarr::debtof(const muf* m) const {
    if (!m) return nullptr;
    for (debt& d : owing)
        if (d.owed == m) return &d;
    return nullptr;
}

// Each MUF has at most one debt. A second call changes nothing, so a reorder already noted is
// kept.
void mufarr::owe(int position) {
    muf* m = item(position);
    if (m && !debtof(m)) owing.push_back({m, false});
}

// False means the MUF at this position is not owed and nothing was added, so the caller has to add
// the member another way. The member must already be in its parent's list, because lastunder looks
// for it there.
bool mufarr::extend(int position, member* m) {
    debt* d = m ? debtof(item(position)) : nullptr;
    if (!d) return false;
    // The weight of 0 is a placeholder that settling overwrites.
    d->owed->addmember(m, 0.0);
    // Where the member is not the last of the goal's subtree, the settling lists them all
    // again: each add stays cheap, and the order is put right once.
    if (!d->reorder && !lastunder(d->owed->mgoal, m)) d->reorder = true;
    return true;
}

void mufarr::settleowing() const {
    std::vector<debt> due;
    // The debts are moved out before any work, so a call that comes back through mu finds nothing
    // owed, and the loop does not walk a vector that is being changed.
    due.swap(owing);
    for (const debt& d : due) {
        muf* m = d.owed;
        if (d.reorder) m->relist();
        const int n = m->members.GetItemsInContainer();
        // Checked after any relisting. Each member needs a weight at its own position, so
        // differing counts mean the two lists can no longer be matched up.
        if (m->weights.GetItemsInContainer() != n) {
            // Members came or went by a way the adds did not tell: made afresh outright.
            m->flushall();
            m->addmembers(m->mgoal);
            continue;
        }
        // A settled MUF starts with equal weights: four members get 0.25 each. With no members the
        // loop does not run, so there is no division by zero.
        for (int i = 0; i < n; ++i)
            m->weights.set(1.0 / n, i);
    }
}

// Without this, a later settling would follow a pointer to a MUF no longer in the array. The
// address alone is compared, and one match is enough because owe keeps debts unique.
void mufarr::erasing(Obj* o) {
    for (auto it = owing.begin(); it != owing.end(); ++it)
        if (it->owed == o) {
            owing.erase(it);
            return;
        }
}

void mufarr::set(muf* x, int position) {
    if (position < 0 || position >= GetItemsInContainer()) return;
    RemoveEntry(position);
    AddAt(x, static_cast<unsigned>(position));
}

int mufarr::getindex(muf* x) {
    return qzarray::getindex(x);
}

// A MUF that is not in the array is ignored.
void mufarr::Remove(muf* x) {
    int position = getindex(x);
    if (position >= 0) remove(position);
}

mufarr* mufarr::dup(tradeset* t) {
    return dupof<mufarr>(*this, [this, t](mufarr& to, int i) {
        // Reading through mu settles the source first, so the copies take final weights and the
        // new array starts without debts. Each copy is then tied to the set passed in.
        muf* copy = mu(i)->dup();
        copy->prefset = t;
        to.Add(copy);
    });
}

sufrng* sufrngarr::sr(int position) const {
    return item(position);
}
sufrng* sufrngarr::getcursufrng() {
    return curitem();
}
void sufrngarr::add(sufrng* r) {
    Add(r);
}

// ---- budgets ----

budget* budgetarr::b(int position) const {
    return item(position);
}

scenarioBudget* scenariobudgetarr::sb(int position) const {
    return item(position);
}

// The first budget for the member is returned, or null if there is none; null entries are passed
// over.
scenarioBudget* scenariobudgetarr::sb(member* m) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (sb(i) && sb(i)->member == m) return sb(i);
    return nullptr;
}

// Removes every budget of the member, not just the first one that the lookup above would find.
void scenariobudgetarr::del(member* m) {
    removewhere([m](Obj* o) { return o && static_cast<scenarioBudget*>(o)->member == m; });
}

scenariobudgetarr* scenariobudgetarr::dup() {
    return dupof<scenariobudgetarr>(*this,
                                    [this](scenariobudgetarr& to, int i) { to.Add(sb(i)->dup()); });
}
