#include "model/prefs/Group.h"

#include <new>

#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/prefs/Scenario.h"

namespace {

[[maybe_unused]] const bool registered = registerfactory(
    cid::Group, [](analysis* a) -> QZObject* { return new (std::nothrow) Group(0, a); });

} // namespace

Group::Group(int n, analysis* a) : namedclass(a) {
    alts.SetOwnsElements(false);
    index = n;
    setname(u"New Group");
    setid(base::format(u"%d", n).c_str());
}

Group::~Group() = default;

std::uint16_t Group::isA() const {
    return cid::Group;
}

void Group::write(analysis* a) {
    namedclass::write(a);
    alts.arrwrite(3, a);
    a->writestream << std::int32_t(hidden ? 1 : 0);
}

void Group::read(analysis* a) {
    namedclass::read(a);
    alts.Flush();
    std::uint16_t id;
    a->readstream >> id;
    alts.arrread(3, a);
    hidden = a->filetype >= 48 && a->readstream.readint() != 0;
}

Group* Group::dup() {
    auto* copy = new Group(index, owner);
    copy->copynamed(*this, true);
    for (int i = 0; i < alts.GetItemsInContainer(); ++i)
        copy->alts.Add(alts.a(i));
    copy->hidden = hidden;
    return copy;
}

void Group::copy(Group* other) {
    copynamed(*other, true);
    alts.Flush();
    for (int i = 0; i < other->alts.GetItemsInContainer(); ++i)
        alts.Add(other->alts.a(i));
}

void Group::del(alter* x) {
    alts.Remove(x);
}

alter* Group::a(int i) {
    return alts.a(i);
}

bool Group::inGroup(namedclass* item) {
    auto* x = dynamic_cast<alter*>(item);
    return x && alts.Find(x) >= 0;
}

double Group::u(member* m) {
    if (!m && owner) {
        Scenario* s = owner->scen(owner->curscen);
        m = s && s->benefitMember ? s->benefitMember : owner->g(0);
    }
    double sum = 0.0;
    for (int i = 0; m && i < alts.GetItemsInContainer(); ++i)
        if (alter* x = alts.a(i); x && x->groupflag) sum += m->u(x, nullptr, nullptr);
    return sum;
}

double Group::lev(member* m) {
    double sum = 0.0;
    for (int i = 0; m && i < alts.GetItemsInContainer(); ++i)
        if (alter* x = alts.a(i); x && x->groupflag) sum += x->getlev(m);
    return sum;
}
