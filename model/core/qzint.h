// qzint and longarr: vectors of 32-bit ints (index lists, flags, sort orders), stored with
// their own records.
#pragma once

#include <cstdint>

#include "model/core/qzarray.h"

class intobj;
class longobj;

// Owns its intobj elements; classok accepts any object.
class qzint : public qzarray {
public:
    qzint();

    std::uint16_t isA() const override;
    // Record: u16 270, int count, per value u16 268 and the int. read appends.
    void write(analysis* a) override;
    void read(analysis* a) override;

    void add(int value);
    void insert(int value, int position);
    // The value at a valid position (0 for an invalid one).
    int i(int position) const;
    // The element object, null when out of range.
    intobj* io(int position) const;
    // Overwrites the value in place.
    void set(int value, int position);
    // First position holding the value; -1 when none.
    int findnum(int value) const;
    qzint* dup() const;
    // Replaces the values by those of the other vector.
    void copy(const qzint& from);
};

// Owns its longobj elements; classok accepts any object.
class longarr : public qzarray {
public:
    longarr();

    std::uint16_t isA() const override;
    // Record: u16 270, int count, per value u16 401 and the value in 4 bytes (in every file
    // type). read appends.
    void write(analysis* a) override;
    void read(analysis* a) override;

    void add(std::int32_t value);
    void insert(std::int32_t value, int position);
    std::int32_t l(int position) const;
    longobj* lo(int position) const;
    void set(std::int32_t value, int position);
    longarr* dup() const;
};

// A new, empty qzint on the library's heap; null when memory runs out.
qzint* makeqzint();
