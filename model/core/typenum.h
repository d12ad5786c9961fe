// typenum and cellref: small reference values, an object by class and position, and a cell of
// a square matrix.
#pragma once

#include <cstdint>

#include "model/core/QZObject.h"
#include "model/core/classids.h"

// A stored object by class id and position in the analysis' array of that class. Stores no
// record of its own; the file reader collects typenums to resolve parent references.
class typenum : public QZObject {
public:
    typenum() = default;
    typenum(std::uint16_t t, int i) : type(t), index(i) {}
    typenum(const typenum&) = default;
    typenum& operator=(const typenum&) = default;

    std::uint16_t isA() const override { return cid::typenum; }
    virtual const char* nameOf() const { return "typenum"; }

    std::uint16_t type = cid::goal;
    std::int32_t index = 0;
};

// A cell of a square matrix; answers QZObject's class id and stores nothing.
class cellref : public QZObject {
public:
    cellref(std::int32_t r, std::int32_t c) : row(r), column(c) {}
    cellref(const cellref&) = default;
    cellref& operator=(const cellref&) = default;

    std::int32_t row;
    std::int32_t column;
};
