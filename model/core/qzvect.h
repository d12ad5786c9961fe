// qzvect and qzsort: vectors of doubles (simulation results, lists of values), the second kept
// in ascending order.
#pragma once

#include <cstdint>

#include "model/core/qzarray.h"

class doubleobj;

// Owns its doubleobj elements and accepts only them.
class qzvect : public qzarray {
public:
    qzvect();

    std::uint16_t isA() const override;
    bool classok(Obj* o) override;
    // Record: u16 270, int count, per value u16 269 and the double. read appends.
    void write(analysis* a) override;
    void read(analysis* a) override;

    // Appends; always true.
    virtual bool add(double value);
    void insert(double value, int position);
    // Replaces the element at a position below the count by a new one.
    void set(double value, int position);
    // The value at a valid position (0 for an invalid one).
    double d(int position) const;
    doubleobj* dobj(int position) const;
    // The arithmetic mean; -1e99 for an empty vector.
    double mean() const;
    // The sample standard deviation (divided by n - 1, by 1 below two values); 0 when empty.
    double stddev() const;
    // First position whose value equals x exactly; -1 when none.
    int validx(double x) const;
    qzvect* dup() const;
};

// A qzvect whose add keeps the values in ascending order, equal values after existing ones.
class qzsort : public qzvect {
public:
    bool add(double value) override;
};

// A new, empty qzvect on the library's heap; null when memory runs out.
qzvect* makeqzvect();
