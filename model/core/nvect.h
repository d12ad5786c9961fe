// nvect and narray: a vector and a matrix of numbers (weights, category multipliers, AHP
// comparison matrices); group numbers hold one value per respondent.
#pragma once

#include <cstdint>

#include "model/core/number.h"
#include "model/core/qzarray.h"

class doublearray;
class qzvect;

// Owns its numbers (plain or group) and accepts only numbers.
class nvect : public qzarray {
public:
    nvect();

    std::uint16_t isA() const override;
    bool classok(Obj* o) override;
    // Record: u16 320, int count, per element the number's record. read appends, turning
    // group numbers into plain ones in a single-user analysis.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // read for the file type: files before type 20 store a double vector (qzvect) record
    // instead, whose values are appended as plain numbers. The class id has been read.
    void readstored(analysis* a);
    // A respondent-slot edit passed to every number; code 0 turns every group number into a
    // plain number holding the value of respondent 0.
    virtual void setnum(int slot, int code);

    number* n(int position) const { return static_cast<number*>(getobj(position)); }
    // The number's value, or -1 when the position holds no number. Inline: MUF weights are
    // read through it for every member of every alternative.
    double d(int position) const {
        number* x = n(position);
        return x ? x->cv() : -1.0;
    }
    // The number's value for a respondent, or -1 when the position holds no number.
    double d(int position, int respondent) const;
    void set(double value, int position);
    void set(double value, int position, int respondent);
    // Replaces the number at a position below the count (the old one is deleted).
    void set(number* x, int position);
    void add(double value);
    void insert(double value, int position);
    void insert(number* x, int position);
    // True when the element is a group number.
    bool isgrp(int position) const;
    // Empties the vector and appends a new number for each value.
    void copy(qzvect* values);
    nvect* dup() const;
};

// A matrix whose rows are nvects; owns them.
class narray : public qzarray {
public:
    narray();

    std::uint16_t isA() const override;
    bool classok(Obj* o) override;
    // Record: u16 class id, int 1 (format version), int row count, per row its nvect record.
    // read appends rows; the format version is stored from file type 24 on.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // read for the file type: files before type 20 store a matrix of doubles (doublearray)
    // record instead, whose rows are appended as rows of plain numbers. The class id has been
    // read.
    void readstored(analysis* a);
    virtual void setnum(int slot, int code);

    nvect* nv(int row) const;
    number* n(int row, int column) const;
    // The number's value (-1 when there is none).
    double cd(int row, int column) const;
    double d(int row, int column, int respondent) const;
    void set(double value, int row, int column, int respondent);
    void set(number* x, int row, int column);
    void add(double value, int row);
    void add(number* x, int row);
    void insert(double value, int row, int column);
    void insert(number* x, int row, int column);
    // Inserts a row.
    void insert(nvect* r, int position);
    // Removes (and deletes) one number of a row.
    void del(int row, int column);
    bool isgrp(int row, int column) const;
    // Cuts the matrix to n rows of n numbers (n = -1: the row count); never adds.
    void squareit(int n);
    // Empties the matrix and appends a row of new numbers for each row of values.
    void copy(doublearray* values);
    narray* dup() const;
};

// A new, empty nvect on the library's heap; null when memory runs out.
nvect* makenvect();
