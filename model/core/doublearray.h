// doublearray, intarray and intmatrix: matrices stored as vectors of qzvect or qzint rows.
#pragma once

#include <cstdint>

#include "model/core/qzarray.h"

class qzint;
class qzvect;

// Rows of doubles; owns them and accepts only qzvect rows.
class doublearray : public qzarray {
public:
    doublearray();

    std::uint16_t isA() const override;
    bool classok(Obj* o) override;
    // Record: u16 309, int row count, per row its qzvect record. read appends rows.
    void write(analysis* a) override;
    void read(analysis* a) override;

    qzvect* qzv(int row) const;
    // The value at a valid row and column (0 otherwise).
    double d(int row, int column) const;
    void add(double value, int row);
    void insert(double value, int row, int column);
    void insert(qzvect* r, int position);
    void set(double value, int row, int column);
    // Removes one value of a row.
    void del(int row, int column);
};

// Rows of ints; owns them, accepts any object, and is never stored.
class intarray : public qzarray {
public:
    intarray();

    std::uint16_t isA() const override;

    qzint* qzi(int row) const;
    // The value at a valid row and column (0 otherwise).
    int i(int row, int column) const;
    void add(int value, int row);
    void insert(int value, int row, int column);
    void set(int value, int row, int column);
    void del(int row, int column);
};

// Rows of ints with a record of its own; owns them and accepts any object.
class intmatrix : public qzarray {
public:
    intmatrix();
    // A copy of every row.
    intmatrix(const intmatrix& other);

    std::uint16_t isA() const override;
    // Record: u16 270, int row count, per row its qzint record. read appends rows.
    void write(analysis* a) override;
    void read(analysis* a) override;

    qzint* qzi(int row) const;
    intmatrix* dup() const;
};

// A new, empty doublearray on the library's heap; null when memory runs out.
doublearray* makedoublearray();
