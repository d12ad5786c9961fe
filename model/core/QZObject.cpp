/*
 * Answers the class id and compares by identity, after matching class ids.
 */
#include "model/core/QZObject.h"

#include "model/core/classids.h"

std::uint16_t QZObject::isA() const {
    return cid::QZObject;
}

bool QZObject::isEqual(const Obj& other) const {
    return other.isA() == isA() && this == &other;
}
