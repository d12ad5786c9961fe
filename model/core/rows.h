// Row helpers shared by the matrix classes (narray, doublearray, intmatrix); internal.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/analysis.h"
#include "model/core/qzarray.h"

// The row as the given vector class; null when out of range or of another class.
template <class Row> Row* rowof(const qzarray& m, int row) {
    return dynamic_cast<Row*>(m.getobj(row));
}

// Reads the rows of a matrix record: a row count, then per row its class id (set aside) and
// its record. Appends to the matrix.
template <class Row> void readrows(qzarray& m, analysis* a) {
    iostr& s = a->readstream;
    std::int32_t rows = s.readint();
    for (std::int32_t r = 0; r < rows; ++r) {
        std::uint16_t id;
        s >> id;
        auto row = std::make_unique<Row>();
        row->read(a);
        m.Add(row.release());
    }
}

// Writes the rows of a matrix record: the row count, then each row's record.
template <class Row> void writerows(qzarray& m, analysis* a) {
    a->writestream << m.GetItemsInContainer();
    for (int r = 0; r < m.GetItemsInContainer(); ++r) {
        if (Row* row = rowof<Row>(m, r))
            row->write(a);
        else
            Row().write(a); // keeps the record readable
    }
}
