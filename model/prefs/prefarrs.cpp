// The typed arrays of the preference classes: SUFs and their pieces, MUFs, tradeoffs and
// preference sets.
#include "model/core/typedarrs.h"

#include <new>

#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

// ---- tradearr ----

trade* tradearr::tr(int position) const {
    return item(position);
}

trade* tradearr::getcurtr() {
    return curitem();
}

void tradearr::del(member* m) {
    removewhere([m](Obj* o) {
        auto* t = static_cast<trade*>(o);
        return t->trdmeas(m) || t->trdmemfor(m);
    });
}

// Null when the array itself cannot be allocated, so the caller has to test the result.
tradearr* tradearr::dup() {
    auto* copy = new (std::nothrow) tradearr();
    if (!copy) return nullptr;
    for (int i = 0; i < GetItemsInContainer(); ++i)
        copy->add(tr(i)->dup());
    return copy;
}

tradearr* maketradearr() {
    return new (std::nothrow) tradearr();
}

// ---- tsetarr ----

tradeset* tsetarr::tset(int position) const {
    return item(position);
}

tradeset* tsetarr::getcurtset() {
    return curitem();
}

// Puts a preference set into the array, unlike the overloads below, which leave the array alone
// and edit the sets in it. The pointer's type alone picks the overload.
void tsetarr::add(tradeset* t) {
    Add(t);
}

// Every preference set in position order receives the edit.
template <typename F> static void eachset(const tsetarr& sets, F f) {
    // The loop goes by position and reads the count anew on each pass, so f must not add or remove
    // sets: after a removal the next set would be skipped. Null entries are passed over.
    for (int i = 0; i < sets.GetItemsInContainer(); ++i)
        if (tradeset* t = sets.tset(i)) f(t);
}

void tsetarr::add(measure* m) {
    eachset(*this, [m](tradeset* t) { t->add(m); });
}

void tsetarr::del(measure* m) {
    eachset(*this, [m](tradeset* t) { t->del(m); });
}

void tsetarr::add(goal* g) {
    eachset(*this, [g](tradeset* t) { t->add(g); });
}

void tsetarr::del(goal* g) {
    eachset(*this, [g](tradeset* t) { t->del(g); });
}

void tsetarr::add(alter* a) {
    eachset(*this, [a](tradeset* t) { t->add(a); });
}

void tsetarr::del(alter* a) {
    eachset(*this, [a](tradeset* t) { t->del(a); });
}

void tsetarr::add(category* c) {
    eachset(*this, [c](tradeset* t) { t->add(c); });
}

void tsetarr::del(category* c) {
    eachset(*this, [c](tradeset* t) { t->del(c); });
}

// The caller supplies the copy, and every set is handed that same object.
void tsetarr::dup(measure* m, measure* copy) {
    eachset(*this, [m, copy](tradeset* t) { t->dup(m, copy); });
}

void tsetarr::dup(category* c) {
    eachset(*this, [c](tradeset* t) { t->dup(c); });
}

tsetarr* maketsetarr() {
    return new (std::nothrow) tsetarr();
}

// ---- sufarr ----

suf* sufarr::s(int position) const {
    return item(position);
}

suf* sufarr::getcursuf() {
    return curitem();
}

// The array's length does not change: each SUF takes in the alternative itself. Entries are used
// without a null test, so none may be null.
void sufarr::add(alter* a) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        s(i)->addalt(a);
}

void sufarr::del(alter* a) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        s(i)->delalt(a);
}

void sufarr::paste(alter* a, cutalt* c) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        s(i)->pastealt(a, c);
}

void sufarr::set(suf* x, int position) {
    // A position equal to the count is refused too, so this replaces but never appends; a refused
    // x is not stored and stays with the caller.
    if (position < 0 || position >= GetItemsInContainer()) return;
    // Removing closes the gap and AddAt reopens it, so the other entries end where they were: with
    // A, B, C, setting X at 1 gives A, C and then A, X, C.
    RemoveEntry(position);
    AddAt(x, static_cast<unsigned>(position));
}

sufarr* sufarr::dup() {
    auto* copy = new (std::nothrow) sufarr();
    if (!copy) return nullptr;
    for (int i = 0; i < GetItemsInContainer(); ++i)
        copy->Add(s(i)->dup());
    return copy;
}

// ---- mufarr ----

muf* mufarr::mu(int position) const {
    return item(position);
}

muf* mufarr::getcurmuf() {
    return curitem();
}

// No MUF leaves the array here; each one drops the member from itself.
void mufarr::del(member* m) {
    for (int i = 0; i < GetItemsInContainer(); ++i)
        mu(i)->delmember(m);
}

void mufarr::set(muf* x, int position) {
    if (position < 0 || position >= GetItemsInContainer()) return;
    RemoveEntry(position);
    AddAt(x, static_cast<unsigned>(position));
}

int mufarr::getindex(muf* m) {
    // The qualified name reaches the base lookup; without it the function would call itself
    // without end.
    return qzarray::getindex(m);
}

void mufarr::Remove(muf* m) {
    int position = getindex(m);
    if (position >= 0) remove(position);
}

mufarr* mufarr::dup(tradeset* t) {
    auto* copy = new (std::nothrow) mufarr();
    if (!copy) return nullptr;
    for (int i = 0; i < GetItemsInContainer(); ++i) {
        muf* m = mu(i)->dup();
        // The copy has to point to its new preference set: shareof, for one, finds a sub-goal's
        // MUF through prefset and would look in the wrong set.
        m->prefset = t;
        copy->Add(m);
    }
    return copy;
}

// ---- sufrngarr ----

sufrng* sufrngarr::sr(int position) const {
    return item(position);
}

sufrng* sufrngarr::getcursufrng() {
    return curitem();
}

void sufrngarr::add(sufrng* r) {
    Add(r);
}
