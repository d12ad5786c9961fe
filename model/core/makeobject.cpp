/*
 * Keeps a table of object factories indexed by class id, filled by registration calls and read
 * through findfactory; makeobject adds an error report to buildobject's result.
 */
#include "model/core/makeobject.h"

#include <array>

#include "model/core/analysis.h"
#include "model/core/classids.h"

namespace {

// Zero-initialised before any registering initialiser runs.
std::array<objectfactory, cid::last + 1> factories{};

} // namespace

bool registerfactory(std::uint16_t id, objectfactory make) {
    if (!factorybuilds(id)) return false;
    factories[id] = make;
    return true;
}

objectfactory findfactory(std::uint16_t id) {
    // Ids past the table's end give null instead of an out-of-range read.
    return id <= cid::last ? factories[id] : nullptr;
}

QZObject* buildobject(std::uint16_t id, analysis* a) {
    objectfactory make = findfactory(id);
    return make ? make(a) : nullptr;
}

QZObject* makeobject(std::uint16_t id, analysis* a) {
    QZObject* o = buildobject(id, a);
    if (!o && a) a->qzerror(u"couldn't match class when reading");
    return o;
}
