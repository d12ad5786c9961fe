/*
 * Gives the value classes their class ids, and number its record, copy and factory. write puts the
 * id before the value; the registered factory makes a number holding 0 for that id, and read then
 * fills in the value alone.
 */
#include "model/core/number.h"

#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"

namespace {
[[maybe_unused]] const bool registerednumber = registerfactory(
    cid::number, [](analysis*) -> QZObject* { return new (std::nothrow) number(0.0); });
} // namespace

std::uint16_t intobj::isA() const {
    return cid::intobj;
}
std::uint16_t doubleobj::isA() const {
    return cid::doubleobj;
}
std::uint16_t longobj::isA() const {
    return cid::longobj;
}

std::uint16_t number::isA() const {
    return cid::number;
}

void number::write(analysis* a) {
    a->writestream << isA() << value;
}

void number::read(analysis* a) {
    a->readstream >> value;
}

number* number::dup() {
    return new (std::nothrow) number(value);
}

number* makenumber(double v) {
    return new (std::nothrow) number(v);
}
