// typedarr: the common base of the arrays that admit only one model class.
#pragma once

class Obj;

// T is the element class, Base the array it extends (qzarray or namedarr). The class test is
// a run-time type test, so subclasses of T (level and SUF kinds, clipboard copies) pass.
// The members are instantiated where they are used, so T need only be complete there: a typed
// array is constructed, and its out-of-line operations are defined, where T is complete.
template <class T, class Base> class typedarr : public Base {
public:
    bool classok(Obj* o) override { return dynamic_cast<T*>(o) != nullptr; }

protected:
    // The element at a position, null when out of range.
    T* item(int position) const { return static_cast<T*>(this->getobj(position)); }
    // The current element, null for an empty array.
    T* curitem() { return static_cast<T*>(this->getcur()); }
};
