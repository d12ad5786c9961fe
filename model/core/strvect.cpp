/*
 * Builds owning lists of texts on strobjarr, with a sorted variant and a matrix whose rows are
 * such lists. Texts enter as copies in new strobj objects. Access by position gives an empty text
 * where there is no element, and write and dup rely on that to turn null elements into empty
 * texts.
 */
#include "model/core/strvect.h"

#include <memory>
#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/qzutil.h"

// ---- strvect ----

strvect::strvect() {
    SetOwnsElements(true);
}

strvect::~strvect() = default;

std::uint16_t strvect::isA() const {
    return cid::strvect;
}

void strvect::write(analysis* a) {
    iostr& s = a->writestream;
    s << cid::qzarray << GetItemsInContainer();
    for (int k = 0; k < GetItemsInContainer(); ++k)
        s << str(k);
}

void strvect::read(analysis* a) {
    iostr& s = a->readstream;
    std::int32_t n = s.readint();
    for (std::int32_t k = 0; k < n; ++k)
        Add(new strobj(s.readstring().c_str()));
}

void strvect::add(const char16_t* text) {
    Add(new strobj(text));
}

void strvect::set(const char16_t* text, int position) {
    if (position < 0 || position >= GetItemsInContainer()) return;
    auto fresh = std::make_unique<strobj>(text);
    bool owns = GetOwnsElements();
    strobj* old = sto(position);
    // Ownership is off during the base set so that the old object survives, as its text may still
    // be held outside; replaced then takes it over.
    SetOwnsElements(false);
    qzarray::set(fresh.release(), position);
    SetOwnsElements(owns);
    if (owns && old) replaced.emplace_back(old);
}

char16_t* strvect::dupstr(int position) const {
    strobj* s = sto(position);
    return s ? ::dupstr(s->text()) : nullptr;
}

strvect* strvect::dup() const {
    auto* copy = new (std::nothrow) strvect();
    if (!copy) return nullptr;
    for (int k = 0; k < GetItemsInContainer(); ++k)
        copy->add(str(k));
    return copy;
}

strvect* makestrvect() {
    return new (std::nothrow) strvect();
}

// ---- strsort ----

void strsort::add(const char16_t* text) {
    if (!text) return;
    auto* s = new strobj(text);
    int position = GetItemsInContainer();
    // Searches from the end and stops at the first text not greater than the new one: adding b to
    // a, b, c passes c and lands at position 2, after the equal b. Null elements are passed too.
    while (position > 0) {
        strobj* before = sto(position - 1);
        if (before && !(*s < before)) break;
        --position;
    }
    AddAt(s, static_cast<unsigned>(position));
}

// ---- strarr ----

strarr::strarr() {
    SetOwnsElements(true);
}

std::uint16_t strarr::isA() const {
    return cid::strarr;
}

bool strarr::classok(Obj* o) {
    return dynamic_cast<strvect*>(o) != nullptr;
}

strvect* strarr::sv(int row) const {
    return dynamic_cast<strvect*>(getobj(row));
}

const char16_t* strarr::str(int row, int position) const {
    strvect* r = sv(row);
    return r ? r->str(position) : u"";
}
