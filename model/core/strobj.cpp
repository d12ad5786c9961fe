/*
 * Keeps 16-bit texts as array elements and moves them through the analysis' streams. Each text is
 * written behind its class id and length, and the array writer puts its own id and count before
 * those records. Lookups go through sto, which gives null for anything but a strobj, so that so
 * falls back to an empty text and getstrindex skips the element.
 */
#include "model/core/strobj.h"

#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"

namespace {
[[maybe_unused]] const bool registeredstrobj = registerfactory(
    cid::strobj, [](analysis*) -> QZObject* { return new (std::nothrow) strobj(u""); });
} // namespace

// ---- strobj ----

strobj::strobj(const char16_t* text) : str(text ? text : u"") {}

std::uint16_t strobj::isA() const {
    return cid::strobj;
}

void strobj::write(analysis* a) {
    // Stored lengths agree only when the text is within the stream's limit.
    std::u16string_view t(str);
    if (t.size() > static_cast<std::size_t>(iostr::maxstrlen)) t = t.substr(0, iostr::maxstrlen);
    a->writestream << isA() << static_cast<std::int32_t>(t.size()) << t;
}

void strobj::read(analysis* a) {
    iostr& s = a->readstream;
    std::int32_t length = s.readint();
    std::u16string text = s.readstring();
    // Checked before str is replaced, so a refused record leaves the old text: length 3 with five
    // characters throws, length 5 with three passes.
    if (length < 0 || text.size() > static_cast<std::size_t>(length)) throw qzioerror();
    str = std::move(text);
}

// ---- strobjarr ----

bool strobjarr::classok(Obj* o) {
    return o && o->isA() == cid::strobj;
}

void strobjarr::arrwrite(int mode, analysis* a) {
    a->writestream << isA() << GetItemsInContainer();
    if (mode != 1) return;
    // Written for null elements, so that the number of records matches the count already in the
    // stream.
    strobj empty;
    for (int k = 0; k < GetItemsInContainer(); ++k)
        (sto(k) ? sto(k) : &empty)->write(a);
}

void strobjarr::arrread(int mode, analysis* a) {
    readelements(mode, a, true);
}

int strobjarr::getindex(strobj* s) {
    return qzarray::getindex(s);
}

strobj* strobjarr::sto(int position) const {
    Obj* o = getobj(position);
    return o && o->isA() == cid::strobj ? static_cast<strobj*>(o) : nullptr;
}

const char16_t* strobjarr::so(int position) const {
    strobj* s = sto(position);
    return s ? s->text() : u"";
}

strobj* strobjarr::getcurso() {
    return sto(getcurind());
}

int strobjarr::getstrindex(const char16_t* text) const {
    if (!text) return -1;
    std::u16string_view t(text);
    for (int k = 0; k < GetItemsInContainer(); ++k)
        if (sto(k) && sto(k)->str == t) return k;
    return -1;
}

strobj* makestrobj(const char16_t* text) {
    return new (std::nothrow) strobj(text);
}
