#include "model/prefs/groupsets.h"

#include <algorithm>
#include <new>

#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"

namespace {

[[maybe_unused]] const bool namedregistered = registerfactory(
    cid::namedgroup, [](analysis* a) -> QZObject* { return new (std::nothrow) namedgroup(a); });
[[maybe_unused]] const bool anonregistered = registerfactory(
    cid::anongroup, [](analysis* a) -> QZObject* { return new (std::nothrow) anongroup(a); });

constexpr std::int32_t kNamedKind = 1;
constexpr std::int32_t kAnonKind = 2;
constexpr std::int32_t kNoDevice = -1;

void skipsetid(analysis* a) {
    std::uint16_t id;
    a->readstream >> id;
}

void nodevices(qzint& devmap, int n) {
    devmap.Flush();
    for (int i = 0; i < n; ++i)
        devmap.add(kNoDevice);
}

// A group's answers carry no interaction judgements: every MUF starts over with the plain term.
void plaininteractions(tradeset* t) {
    for (int i = 0; i < t->mufs.GetItemsInContainer(); ++i)
        t->mufs.mu(i)->setiact(new interact());
}

// Shows "PS: <set>-<respondent>" in the status bar. The text is built whole, however long the
// names are.
void showstatus(tradeset* t) {
    if (!t->owner) return;
    std::u16string text = base::format(u"PS: %s", t->namestr());
    t->addcurname(text);
    t->owner->updstatbar(text.c_str());
}

// A plain set with the group set's name, number and contents, which it replaces; the group
// numbers inside are plain already, since each was converted as it was read. A plain set shows
// the consensus, so its respondent is slot 0.
tradeset* plaincopy(tradeset* group) {
    auto* plain = new tradeset(group->owner);
    static_cast<namedclass&>(*plain) = *group;
    plain->copyts(group);
    plain->curmem = 0;
    if (group->owner && group->owner->readingset == group) group->owner->readingset = plain;
    return plain;
}

} // namespace

// ---- anonymous group ----

anongroup::anongroup(analysis* a) : tradeset(a) {
    grpkind = kAnonKind;
}

anongroup::anongroup(int n, int respondents, analysis* a) : tradeset(n, a) {
    grpkind = kAnonKind;
    nslots = respondents + 2;
    curmem = 0;
    setnum(0, respcode::select);
    nodevices(devmap, nslots);
}

anongroup::anongroup(tradeset* s, int respondents, analysis* a) : tradeset(s ? s->index : 0, a) {
    copyts(s);
    curmem = 0;
    nslots = respondents + 2;
    nodevices(devmap, nslots);
    grpkind = kAnonKind;
    plaininteractions(this);
    setnum(0, respcode::select);
    if (a) a->chkreset(this, 8);
}

anongroup::~anongroup() = default;

std::uint16_t anongroup::isA() const {
    return cid::anongroup;
}

void anongroup::write(analysis* a) {
    tradeset::write(a);
    a->writestream << curmem << nslots;
    devmap.write(a);
}

void anongroup::read(analysis* a) {
    tradeset::read(a);
    iostr& s = a->readstream;
    // A damaged file must not select a slot outside the group, leave fewer than the two
    // summary slots, or claim more respondents than a group may have: every number and
    // window of the set is sized by this count.
    curmem = s.readint();
    nslots = std::clamp(s.readint(), 2, kMostSlots);
    curmem = std::clamp(curmem, 0, nslots - 1);
    devmap.Flush();
    skipsetid(a);
    devmap.read(a);
}

QZObject* anongroup::fixupgrp(bool group) {
    if (group) return this;
    tradeset* plain = plaincopy(this);
    delete this;
    return plain;
}

tradeset* anongroup::dupts() {
    auto* t = new anongroup(owner ? owner->numtradesets() : 0, 2, owner);
    t->copyats(this);
    t->uniquename();
    return t;
}

void anongroup::copyats(anongroup* src) {
    if (!src || src == this) return;
    copyts(src);
    nslots = src->nslots;
    devmap.copy(src->devmap);
}

void anongroup::setnum(int slot, int code) {
    tradeset::setnum(slot, code);
    curmem = slot;
}

void anongroup::setcurmem(bool show) {
    setnum(curmem, respcode::select);
    if (show) showstatus(this);
}

void anongroup::addcurname(std::u16string& text) {
    text += base::format(u"-%s", curmem == 0 ? u"Consensus" : u"Average");
}

// ---- named group ----

namedgroup::namedgroup(analysis* a) : tradeset(a) {
    grpkind = kNamedKind;
}

namedgroup::namedgroup(int n, analysis* a) : tradeset(n, a) {
    respnames.add(u"Consensus");
    respnames.add(u"Average");
    nodevices(devmap, 2);
    grpkind = kNamedKind;
    curmem = 0;
    setnum(0, respcode::select);
}

namedgroup::namedgroup(tradeset* s) : tradeset(s ? s->index : 0, s ? s->owner : nullptr) {
    copyts(s);
    respnames.add(u"Consensus");
    respnames.add(u"Average");
    nodevices(devmap, 2);
    grpkind = kNamedKind;
    curmem = 0;
    // The device list is per device, not per name: it is taken over whole.
    if (auto* named = dynamic_cast<namedgroup*>(s)) {
        for (int i = 2; i < named->respnames.GetItemsInContainer(); ++i)
            respnames.add(named->respnames.str(i));
        devmap.copy(named->devmap);
    } else if (auto* anon = dynamic_cast<anongroup*>(s)) {
        for (int i = 2; i < anon->nslots; ++i)
            respnames.add(base::format(u"name %d", i - 1).c_str());
        devmap.copy(anon->devmap);
    }
    plaininteractions(this);
    setnum(0, respcode::select);
    if (owner) owner->chkreset(this, 8);
}

namedgroup::~namedgroup() = default;

std::uint16_t namedgroup::isA() const {
    return cid::namedgroup;
}

void namedgroup::write(analysis* a) {
    tradeset::write(a);
    a->writestream << curmem;
    respnames.write(a);
    devmap.write(a);
}

void namedgroup::read(analysis* a) {
    tradeset::read(a);
    curmem = std::max(0, a->readstream.readint());
    respnames.Flush();
    skipsetid(a);
    respnames.read(a);
    devmap.Flush();
    skipsetid(a);
    devmap.read(a);
}

QZObject* namedgroup::fixupgrp(bool group) {
    if (group) return this;
    tradeset* plain = plaincopy(this);
    delete this;
    return plain;
}

tradeset* namedgroup::dupts() {
    auto* t = new namedgroup(owner ? owner->numtradesets() : 0, owner);
    t->copynts(this);
    t->uniquename();
    return t;
}

void namedgroup::copynts(namedgroup* src) {
    if (!src || src == this) return;
    copyts(src);
    devmap.copy(src->devmap);
    respnames.Flush();
    for (int i = 0; i < src->respnames.GetItemsInContainer(); ++i)
        respnames.add(src->respnames.str(i));
}

void namedgroup::setnum(int slot, int code) {
    tradeset::setnum(slot, code);
    curmem = slot;
}

void namedgroup::setcurmem(bool show) {
    if (curmem < 0 || curmem >= respnames.GetItemsInContainer()) curmem = 0;
    setnum(curmem, respcode::select);
    if (show) showstatus(this);
}

void namedgroup::addcurname(std::u16string& text) {
    text += base::format(u"-%s", respnames.str(curmem));
}
