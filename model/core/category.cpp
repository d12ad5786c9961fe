/*
 * Builds, copies, stores and edits a category whose levels run in the order of the analysis'
 * alternatives and belong to it. The constructors, add and read fill the level array, and the
 * level duplicates of a copy are handed over to that copy. The links to the measure and the
 * analysis may be null, as when the file reader's factory makes a bare category and sets the
 * analysis afterwards.
 */
#include "model/core/category.h"

#include <algorithm>
#include <new>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/prefs/tradeset.h"

namespace {

// Built for the file reader, whose record replaces names, IDs and levels: made outside the
// analysis and then given to it, so that reading n objects does not make n placeholder names
// unique against each other.
[[maybe_unused]] const bool registeredcategory =
    registerfactory(cid::category, [](analysis* a) -> QZObject* {
        category* c = makecategory(nullptr, nullptr);
        if (c) c->owner = a;
        return c;
    });

} // namespace

category::category(measure* m, analysis* a)
    : namedclass(a), catmeasure(m), units(u"NEW CAT UNITS") {
    levels.SetOwnsElements(true);
    setname(u"NEW CATEGORY");
    if (m) {
        std::u16string id = m->idstr() + u".1";
        setid(id.c_str());
        uniquename();
    } else {
        setid(u"1");
    }
    // Level i goes with alternative i; without an analysis the array stays empty.
    for (int i = 0; a && i < a->numalts(); ++i)
        levels.add(makelevel(this, a->a(i)));
}

category::category(const category& src, bool unique)
    : namedclass(src.owner), catmeasure(src.catmeasure), units(src.units) {
    levels.SetOwnsElements(true);
    index = src.index;
    setnamestr(src.namestr());
    setidstr(src.idstr());
    if (unique) uniquename();
    comments = src.comments;
    for (int i = 0; i < src.levels.GetItemsInContainer(); ++i) {
        level* l = src.levels.l(i)->dup();
        l->owner = this;
        levels.add(l);
    }
}

category::~category() = default;

category* makecategory(measure* m, analysis* a) {
    return new (std::nothrow) category(m, a);
}

category* copycategory(category* src, bool unique) {
    return src ? new (std::nothrow) category(*src, unique) : nullptr;
}

std::uint16_t category::isA() const {
    return cid::category;
}

void category::write(analysis* a) {
    namedclass::write(a);
    a->writestream << units;
    levels.arrwrite(1, a);
    a->writestream << colwidth;
}

void category::read(analysis* a) {
    namedclass::read(a);
    iostr& s = a->readstream;
    if (a->filetype >= 10) s >> units;
    levels.Flush();
    std::uint16_t id;
    s >> id;
    levels.arrread(1, a);
    if (a->filetype >= 27) s >> colwidth;
    // A width in files of type 27 to 53 is read to keep the stream in step and then discarded:
    // type 30 ends at -1, while type 54 keeps what it stored.
    if (a->filetype < 54) colwidth = -1.0f;
}

namedarr* category::getnamarr() {
    return catmeasure ? &catmeasure->categories : nullptr;
}

void category::cut(bool keepid) {
    setcut(true, keepid);
    // The measure is taken into a local first, because delcat may destroy this object; after that
    // call no member may be touched.
    measure* m = catmeasure;
    if (owner) owner->delcat(this, false);
    if (m) m->calccats();
}

void category::setunits(const char16_t* text) {
    if (!text || !*text) return;
    units = std::u16string_view(text).substr(0, maxname);
}

const char16_t* category::getunits() {
    return intobuffer(units, 0);
}

double category::curmult() {
    // The multiplier sits in the set's table under the measure's index and then the category's.
    // Without an analysis, a current set, a measure or a number the answer is 1, which leaves a
    // product unchanged.
    tradeset* t = owner ? owner->curtrades() : nullptr;
    number* x = t && catmeasure ? t->catvals.n(catmeasure->index, index) : nullptr;
    return x ? x->cv() : 1.0;
}

void category::add(alter* x) {
    levels.add(makelevel(this, x));
}

void category::del(alter* x) {
    levels.del(x);
}
