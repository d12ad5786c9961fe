#include "model/prefs/interact.h"

#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"

namespace {

[[maybe_unused]] const bool plainregistered =
    registerfactory(cid::interact, [](analysis*) -> QZObject* { return makeinteract(); });
[[maybe_unused]] const bool ruleregistered =
    registerfactory(cid::multiact, [](analysis*) -> QZObject* { return makemultiact(); });

} // namespace

interact* makeinteract() {
    return new (std::nothrow) interact();
}

multiact* makemultiact() {
    return new (std::nothrow) multiact(multiact::product);
}

std::uint16_t interact::isA() const {
    return cid::interact;
}

void interact::write(analysis* a) {
    a->writestream << status;
}

void interact::read(analysis* a) {
    status = a->readstream.readint();
}

int interact::solvek(muf*) {
    return 0;
}

const char16_t* interact::intername() {
    return u"no interactions";
}

interact* interact::dup(muf*) {
    return new interact();
}

std::uint16_t multiact::isA() const {
    return cid::multiact;
}

void multiact::write(analysis* a) {
    a->writestream << status << rule;
}

void multiact::read(analysis* a) {
    status = a->readstream.readint();
    if (a->filetype > 51) rule = a->readstream.readint();
}

const char16_t* multiact::intername() {
    switch (rule) {
    case product:
        return u"Product of Utilities (AND)";
    case unionof:
        return u"Union of Utilities (OR)";
    case minimum:
        return u"Minimum of Utilities";
    case maximum:
        return u"Maximum of Utilities";
    default:
        return u"Unknown Interaction";
    }
}

interact* multiact::dup(muf*) {
    return new multiact(rule);
}
