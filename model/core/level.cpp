/*
 * Holds an alternative's certain level and its labelled form, and reads, writes, copies and edits
 * them. The pointer value leads either to ownvalue, inside the level, or to a heap number the
 * level owns; setplain and replacevalue keep the two apart, and the other edits go through them or
 * through the number itself. A label level adds a text, which setstrlev turns into a position
 * number and labelfromvalue picks again from the number.
 */
#include "model/core/level.h"

#include <cmath>
#include <new>
#include <typeinfo>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"

namespace {

[[maybe_unused]] const bool levelregistered =
    registerfactory(cid::level, [](analysis*) -> QZObject* { return new (std::nothrow) level(); });
[[maybe_unused]] const bool labelregistered = registerfactory(
    cid::labellevel, [](analysis*) -> QZObject* { return new (std::nothrow) labellevel(); });

analysis* analysisof(namedclass* owner) {
    return owner ? owner->owner : nullptr;
}

} // namespace

level::level() : value(&ownvalue) {}

level::level(namedclass* o, alter* x) : value(&ownvalue), owner(o), alt(x) {
    auto* m = dynamic_cast<measure*>(o);
    ownvalue.value = m ? m->measpref(0) : 0.0;
}

level::level(const level& other)
    : QZObject(other), value(&ownvalue), kind(other.kind), owner(other.owner), alt(other.alt),
      entered(other.entered), comments(other.comments) {
    // value already points to the new level's own number, since copying the pointer would tie two
    // levels to one number; dupvalue now fills or replaces it.
    other.dupvalue(this);
}

level::~level() {
    if (value != &ownvalue) delete value;
}

void level::setplain(double x) {
    replacevalue(&ownvalue);
    ownvalue.value = x;
}

void level::replacevalue(number* n) {
    // readnum hands back the very number it was given when it could read into it; without this
    // test that number would be freed and then kept.
    if (n == value) return;
    if (value != &ownvalue) delete value;
    value = n;
}

// A plain number is copied into the target's own value; any other kind is duplicated.
void level::dupvalue(level* out) const {
    if (!value)
        out->setplain(0.0);
    else if (value == &ownvalue || typeid(*value) == typeid(number))
        out->setplain(value->value);
    else
        out->replacevalue(value->dup());
}

level* makelevel(namedclass* owner, alter* x) {
    return new (std::nothrow) level(owner, x);
}

std::uint16_t level::isA() const {
    return cid::level;
}

void level::write(analysis* a) {
    iostr& s = a->writestream;
    value->write(a);
    s << entered << comments << kind;
    if (owner)
        s << owner->isA() << owner->index;
    else
        s << cid::measure << std::int32_t(-1);
}

void level::read(analysis* a) {
    iostr& s = a->readstream;
    // Older files hold less: below type 21 the value is a bare double, below 24 there are no
    // comments, below 32 no entered flag. A type 25 file thus gives number, comments, kind, owner.
    if (a->filetype < 21) {
        double v;
        s >> v;
        value->set(v);
    } else {
        replacevalue(s.readnum(value));
    }
    entered = false;
    if (a->filetype >= 32) s >> entered;
    if (a->filetype >= 24) s >> comments;
    kind = s.readint();
    std::uint16_t id;
    s >> id;
    std::int32_t index = s.readint();
    owner = nullptr;
    if (index >= 0 && id == cid::measure)
        owner = a->m(index);
    else if (index >= 0 && id == cid::goal)
        owner = a->g(index);
    // The record does not name the alternative; levelrow::claim sets it afterwards.
    alt = nullptr;
}

level* level::dup() {
    return new level(*this);
}

// The target keeps its own kind and class; dup is the way to copy those too.
void level::dup1(level* out) {
    dupvalue(out);
    out->comments = comments;
    out->alt = alt;
    out->owner = owner;
    out->entered = entered;
}

bool level::isgrp() {
    return value && value->isA() == cid::grpnum;
}

double level::cehard(tradeset* t) {
    if (owner && owner->isA() == cid::category) return invp(0.5);
    if (!owner || owner->isA() != cid::measure || !owner->owner) return 0.0;
    auto* m = static_cast<measure*>(owner);
    analysis* a = owner->owner;
    tradeset* former = a->curtrades();
    bool switched = t && (!former || t->index != former->index);
    if (switched) a->setcurtrades(t->index, false);
    // A certain level's invp gives the same value at all 99 points, so here the mean is the
    // utility of that value and ce its inverse.
    double sum = 0.0;
    for (int i = 1; i <= 99; ++i)
        sum += m->u(invp(i * 0.01), nullptr);
    double ce = m->invu(sum / 99, nullptr);
    if (switched && former) a->setcurtrades(former->index, false);
    return ce;
}

double level::invp(double) {
    return cv();
}

char16_t* level::strlev() {
    return strvalue(cv());
}

char16_t* level::strvalue(double v) {
    // -3e-12 prints as 0, and 1234567 as 1.23457e+06, since %g keeps six significant digits.
    std::u16string text = base::format(u"%g", std::fabs(v) < zerotolerance ? 0.0 : v);
    return dupstr(text.substr(0, 255).c_str());
}

void level::xform(double a, double b) {
    if (value) value->xform(a, b);
}

void level::setnum(int slot, int code) {
    if (code != 0) {
        value->setnum(slot, code);
        return;
    }
    // v(0) is taken before setplain frees the group number it comes from.
    setplain(value->v(0));
}

void level::setlev(number* n) {
    if (!n) return;
    // The exact class counts: an object of a class derived from number is kept itself, since its
    // value field alone would not carry the rest.
    if (typeid(*n) != typeid(number)) {
        replacevalue(n);
        return;
    }
    setplain(n->value);
    delete n;
}

void level::setlev(double x) {
    // Through the virtual form, so that a label level takes the label for the value.
    setlev(new number(x));
}

double level::probRange(bool high) {
    return invp(high ? 1.0 : 0.0);
}

void level::setcomments(const char16_t* text) {
    if (text) comments = text;
}

void level::setcut() {
    analysis* a = analysisof(owner);
    if (!a) return;
    level* copy = dup();
    copy->owner = nullptr;
    copy->alt = nullptr;
    a->setclipboard(copy);
}

labellevel::labellevel() {
    kind = 8;
}

labellevel::labellevel(namedclass* o, alter* x, const char16_t* text) : level(o, x) {
    kind = 8;
    if (text) label = text;
    // The base constructor put in the measure's least preferred level, which is no label position,
    // so it is overwritten.
    value->set(0.0);
}

labellevel::~labellevel() = default;

labellevel* makelabellevel(namedclass* owner, alter* x, const char16_t* text) {
    return new (std::nothrow) labellevel(owner, x, text);
}

std::uint16_t labellevel::isA() const {
    return cid::labellevel;
}

void labellevel::write(analysis* a) {
    level::write(a);
    a->writestream << label;
}

void labellevel::read(analysis* a) {
    level::read(a);
    a->readstream >> label;
}

level* labellevel::dup() {
    return new labellevel(*this);
}

char16_t* labellevel::strlev() {
    return dupstr(label.c_str());
}

void labellevel::setstrlev(const char16_t* text) {
    label.clear();
    if (text) label = std::u16string_view(text).substr(0, namedclass::maxname);
    auto* m = dynamic_cast<measure*>(owner);
    int position = m && m->labels && text ? m->labels->getidx(text) : -1;
    // The third label has index 2 and is stored as 3; a text not in the list gives -1 and is
    // stored as 0.
    value->set(position + 1.0);
    entered = true;
}

void labellevel::labelfromvalue() {
    auto* m = dynamic_cast<measure*>(owner);
    int n = m ? m->numlabels() : 0;
    if (n == 0) {
        label.clear();
        return;
    }
    double v = value->v(0) + 0.5;
    // Adding 0.5 and cutting rounds: with three labels 1.4 becomes 1.9 and picks 1, 2.5 becomes
    // 3.0 and picks 3, and 9 is held at 3. The negated test sends NaN to 1 as well, so the cast
    // sees just values from 2 to n, which an int can hold.
    int r = !(v >= 2.0) ? 1 : v > n ? n : static_cast<int>(v);
    label = m->labels->str(r - 1);
}

void labellevel::setlev(number* n) {
    if (!n) return;
    level::setlev(n);
    labelfromvalue();
}

void labellevel::setnum(int slot, int code) {
    level::setnum(slot, code);
    // After code 0 the value is plain, and the label is left as it stands.
    if (isgrp()) labelfromvalue();
}
