/*
 * Keeps lists of 32-bit integers as heap objects, one per value, in an owning container. Values go
 * in through add and insert, which wrap them, and come out through io and lo, which check the
 * element's class before casting; the value accessors, findnum, dup and the records build on
 * these. The record functions must stay in step: write puts a class id before the count, while
 * read starts at the count, so that id has to be consumed before read is called.
 */
#include "model/core/qzint.h"

#include <cassert>
#include <memory>
#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/number.h"

// ---- qzint ----

qzint::qzint() {
    // The elements come from new in add and insert, so the container has to own them to release
    // them.
    SetOwnsElements(true);
}

std::uint16_t qzint::isA() const {
    return cid::qzint;
}

void qzint::write(analysis* a) {
    iostr& s = a->writestream;
    s << cid::qzarray << GetItemsInContainer();
    for (int k = 0; k < GetItemsInContainer(); ++k)
        s << cid::intelem << i(k);
}

void qzint::read(analysis* a) {
    iostr& s = a->readstream;
    std::int32_t n = s.readint();
    // A count of zero or less adds nothing. The marker before each value is read to move the
    // stream on to the value.
    for (std::int32_t k = 0; k < n; ++k) {
        std::uint16_t marker;
        s >> marker;
        add(s.readint());
    }
}

void qzint::add(int value) {
    Add(new intobj(value));
}

void qzint::insert(int value, int position) {
    // A negative position is raised to 0 before the conversion, since -1 as unsigned would become
    // 4294967295.
    AddAt(new intobj(value), static_cast<unsigned>(position < 0 ? 0 : position));
}

intobj* qzint::io(int position) const {
    Obj* o = getobj(position);
    // classok accepts any object, so the class is checked before the cast; an element of another
    // class gives null.
    return o && o->isA() == cid::intobj ? static_cast<intobj*>(o) : nullptr;
}

int qzint::i(int position) const {
    intobj* o = io(position);
    assert(o && "qzint::i needs a valid position");
    return o ? o->val : 0;
}

void qzint::set(int value, int position) {
    // Changes the existing element, so a pointer obtained from io stays valid; an invalid position
    // is ignored.
    if (intobj* o = io(position)) o->val = value;
}

int qzint::findnum(int value) const {
    // Goes through io and not i, so an element of another class is skipped without tripping the
    // assertion in i.
    for (int k = 0; k < GetItemsInContainer(); ++k)
        if (io(k) && io(k)->val == value) return k;
    return -1;
}

qzint* qzint::dup() const {
    auto* copy = new (std::nothrow) qzint();
    if (!copy) return nullptr;
    for (int k = 0; k < GetItemsInContainer(); ++k)
        copy->add(i(k));
    return copy;
}

void qzint::copy(const qzint& from) {
    // Copying onto itself has to stop here, because Flush would empty the source before its values
    // were read.
    if (&from == this) return;
    Flush();
    for (int k = 0; k < from.GetItemsInContainer(); ++k)
        add(from.i(k));
}

qzint* makeqzint() {
    return new (std::nothrow) qzint();
}

// ---- longarr ----

longarr::longarr() {
    SetOwnsElements(true);
}

std::uint16_t longarr::isA() const {
    return cid::longarr;
}

void longarr::write(analysis* a) {
    iostr& s = a->writestream;
    s << cid::qzarray << GetItemsInContainer();
    for (int k = 0; k < GetItemsInContainer(); ++k)
        (s << cid::longelem).writelong(l(k));
}

void longarr::read(analysis* a) {
    iostr& s = a->readstream;
    std::int32_t n = s.readint();
    // Values go through readlong to match writelong in write, while the count uses readint; mixing
    // the two would break the record's layout.
    for (std::int32_t k = 0; k < n; ++k) {
        std::uint16_t marker;
        s >> marker;
        add(s.readlong());
    }
}

void longarr::add(std::int32_t value) {
    Add(new longobj(value));
}

void longarr::insert(std::int32_t value, int position) {
    AddAt(new longobj(value), static_cast<unsigned>(position < 0 ? 0 : position));
}

longobj* longarr::lo(int position) const {
    Obj* o = getobj(position);
    // The class check keeps the cast valid, as in qzint::io.
    return o && o->isA() == cid::longobj ? static_cast<longobj*>(o) : nullptr;
}

std::int32_t longarr::l(int position) const {
    longobj* o = lo(position);
    assert(o && "longarr::l needs a valid position");
    return o ? o->val : 0;
}

void longarr::set(std::int32_t value, int position) {
    if (longobj* o = lo(position)) o->val = value;
}

longarr* longarr::dup() const {
    auto* copy = new (std::nothrow) longarr();
    if (!copy) return nullptr;
    for (int k = 0; k < GetItemsInContainer(); ++k)
        copy->add(l(k));
    return copy;
}
