/*
 * Stores, restores, copies and looks up colours tied to names by position. A static initialiser
 * registers a factory under the class id, so that an object can be made from the id alone and then
 * filled by read, which has to take the fields in the order write puts them.
 */
#include "model/core/ViewPreference.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"

namespace {

[[maybe_unused]] const bool registeredviewpreference = registerfactory(
    cid::ViewPreference, [](analysis*) -> QZObject* { return makeviewpreference(); });

} // namespace

ViewPreference::ViewPreference() = default;

ViewPreference::~ViewPreference() = default;

std::uint16_t ViewPreference::isA() const {
    return cid::ViewPreference;
}

void ViewPreference::write(analysis* a) {
    iostr& s = a->writestream;
    s << prefno << std::int32_t(modified ? 1 : 0) << viewid;
    for (std::uint32_t c : colors)
        s << c;
    itemnames.arrwrite(1, a);
}

void ViewPreference::read(analysis* a) {
    iostr& s = a->readstream;
    prefno = s.readint();
    modified = s.readint() != 0;
    viewid = s.readint();
    for (std::uint32_t& c : colors)
        s >> c;
    itemnames.Flush();
    // The array record starts with its class id, which arrwrite puts there itself but arrread
    // expects to be taken already.
    std::uint16_t arrayid;
    s >> arrayid;
    itemnames.arrread(1, a);
}

ViewPreference* ViewPreference::dup() const {
    auto* copy = new ViewPreference();
    std::copy(std::begin(colors), std::end(colors), copy->colors);
    for (int i = 0; i < itemnames.GetItemsInContainer(); ++i)
        copy->itemnames.add(itemnames.str(i));
    copy->modified = modified;
    copy->viewid = viewid;
    return copy;
}

std::uint32_t ViewPreference::getColor(const char16_t* item) const {
    // The name list has no limit of its own, so a found position can still lie past the last
    // colour.
    int i = itemnames.getidx(item);
    return i >= 0 && i < maxcolors ? colors[i] : 0;
}

ViewPreference* makeviewpreference() {
    return new (std::nothrow) ViewPreference();
}

// ---- viewpreferencearr ----

ViewPreference* viewpreferencearr::vp(int position) const {
    return item(position);
}

viewpreferencearr* viewpreferencearr::dup() {
    auto* copy = new viewpreferencearr();
    // Null entries are skipped, so later copies move down: p, null, q becomes two copies at 0 and
    // 1.
    for (int i = 0; i < GetItemsInContainer(); ++i)
        if (ViewPreference* p = vp(i)) copy->Add(p->dup());
    return copy;
}
