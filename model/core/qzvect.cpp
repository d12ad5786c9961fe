/*
 * Keeps doubles as owned heap objects and computes statistics over them. Values enter through add,
 * insert and set and are read through dobj, which checks the class, and d, which unwraps the
 * number. add is virtual and read calls it, so a qzsort filled from a record sorts the values as
 * they arrive. As in the integer vectors, write puts a class id before the count and read starts
 * at the count.
 */
#include "model/core/qzvect.h"

#include <cassert>
#include <cmath>
#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/number.h"

qzvect::qzvect() {
    SetOwnsElements(true);
}

std::uint16_t qzvect::isA() const {
    return cid::qzvect;
}

bool qzvect::classok(Obj* o) {
    // Compares the exact class id, so an object reporting any other id is refused, as is null.
    return o && o->isA() == cid::doubleobj;
}

void qzvect::write(analysis* a) {
    iostr& s = a->writestream;
    s << cid::qzarray << GetItemsInContainer();
    for (int k = 0; k < GetItemsInContainer(); ++k)
        s << cid::doubleelem << d(k);
}

void qzvect::read(analysis* a) {
    iostr& s = a->readstream;
    std::int32_t n = s.readint();
    for (std::int32_t k = 0; k < n; ++k) {
        std::uint16_t marker;
        double value;
        s >> marker >> value;
        add(value);
    }
}

bool qzvect::add(double value) {
    return Add(new doubleobj(value));
}

void qzvect::insert(double value, int position) {
    AddAt(new doubleobj(value), static_cast<unsigned>(position < 0 ? 0 : position));
}

void qzvect::set(double value, int position) {
    // Checked before the new element is made, so a bad position allocates nothing.
    if (position < 0 || position >= GetItemsInContainer()) return;
    // Puts in a new object, so a pointer obtained earlier from dobj no longer refers to the
    // element at this position.
    qzarray::set(new doubleobj(value), position);
}

doubleobj* qzvect::dobj(int position) const {
    Obj* o = getobj(position);
    return o && o->isA() == cid::doubleobj ? static_cast<doubleobj*>(o) : nullptr;
}

double qzvect::d(int position) const {
    doubleobj* o = dobj(position);
    assert(o && "qzvect::d needs a valid position");
    return o ? o->val : 0.0;
}

double qzvect::mean() const {
    int n = GetItemsInContainer();
    // The marker value for an empty vector also avoids dividing by zero.
    if (n == 0) return -1e99;
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += d(k);
    return sum / n;
}

double qzvect::stddev() const {
    int n = GetItemsInContainer();
    // Returns before mean is called, so its -1e99 marker does not enter the sum.
    if (n == 0) return 0.0;
    double m = mean();
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += (d(k) - m) * (d(k) - m);
    // For 1, 2, 3 the squares sum to 2 and are divided by 2, giving 1. A single value has a sum of
    // 0, divided by 1.
    return std::sqrt(sum / (n < 2 ? 1 : n - 1));
}

// The comparison has no tolerance, and a NaN is not found, since it equals nothing.
int qzvect::validx(double x) const {
    for (int k = 0; k < GetItemsInContainer(); ++k)
        if (d(k) == x) return k;
    return -1;
}

qzvect* qzvect::dup() const {
    // The copy is a plain qzvect even when made from a qzsort: it has the same order, but its add
    // appends.
    auto* copy = new (std::nothrow) qzvect();
    if (!copy) return nullptr;
    for (int k = 0; k < GetItemsInContainer(); ++k)
        copy->add(d(k));
    return copy;
}

bool qzsort::add(double value) {
    int position = GetItemsInContainer();
    // Walks back from the end past larger values, relying on the existing ones being ascending.
    // The strict comparison places an equal value after its equals: adding 3 to 1, 3, 3 gives
    // position 3, adding 2 gives position 1.
    while (position > 0 && value < d(position - 1))
        --position;
    AddAt(new doubleobj(value), static_cast<unsigned>(position));
    return true;
}

qzvect* makeqzvect() {
    return new (std::nothrow) qzvect();
}
