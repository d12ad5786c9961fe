// Value objects of the model: the vector elements intobj, doubleobj and longobj, and number.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/QZObject.h"

// Elements of the vectors; never stored as objects of their own.
class intobj : public Obj {
public:
    explicit intobj(std::int32_t v = 0) : val(v) {}
    std::uint16_t isA() const override;
    std::int32_t val;
};

class doubleobj : public Obj {
public:
    explicit doubleobj(double v = 0.0) : val(v) {}
    std::uint16_t isA() const override;
    double val;
};

class longobj : public Obj {
public:
    explicit longobj(std::int32_t v = 0) : val(v) {}
    std::uint16_t isA() const override;
    std::int32_t val;
};

// One assessed value. The group number extends it to one value per respondent; a plain number
// answers its one value for every respondent.
class number : public QZObject {
public:
    explicit number(double v = 0.0) : value(v) {}

    std::uint16_t isA() const override;
    // Record: the class id, then the value (a double). read takes the value only, the reader of
    // the enclosing record having read the id.
    void write(analysis* a) override;
    void read(analysis* a) override;

    virtual double v(int respondent) { return value; }
    virtual double cv() { return value; }
    virtual void set(double x) { value = x; }
    virtual void set(double x, int respondent) { value = x; }
    virtual void setnum(int slot, int code) {}
    // value = a * value + b
    virtual void xform(double a, double b) { value = a * value + b; }
    virtual number* dup();
    // Appends the group mark to a caption; nothing for a plain number.
    virtual void addg(std::u16string& text) {}
    virtual bool isgrp() { return false; }

    double mean() const { return value; }
    double gmean() const { return value; }
    double minval() const { return value; }
    double maxval() const { return value; }
    double stddev() const { return 0.0; }

    double value;
};

// A new number on the library's heap; null when memory runs out.
number* makenumber(double v);
