/*
 * Keeps matrices as arrays of separately owned row vectors, so rows may differ in length. Access
 * by row and column first fetches the row: a read that finds no row or no such column gives 0, and
 * an edit that finds no row does nothing. Edits pass the column on to the row unchecked.
 */
#include "model/core/doublearray.h"

#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/qzint.h"
#include "model/core/qzvect.h"
#include "model/core/rows.h"

// ---- doublearray ----

doublearray::doublearray() {
    SetOwnsElements(true);
}

std::uint16_t doublearray::isA() const {
    return cid::doublearray;
}

// A null pointer is refused too, since the cast then yields null; a class derived from qzvect
// passes.
bool doublearray::classok(Obj* o) {
    return dynamic_cast<qzvect*>(o) != nullptr;
}

void doublearray::write(analysis* a) {
    a->writestream << isA();
    writerows<qzvect>(*this, a);
}

void doublearray::read(analysis* a) {
    readrows<qzvect>(*this, a);
}

qzvect* doublearray::qzv(int row) const {
    return rowof<qzvect>(*this, row);
}

double doublearray::d(int row, int column) const {
    qzvect* r = qzv(row);
    return r && r->dobj(column) ? r->d(column) : 0.0;
}

void doublearray::add(double value, int row) {
    if (qzvect* r = qzv(row)) r->add(value);
}

void doublearray::insert(double value, int row, int column) {
    if (qzvect* r = qzv(row)) r->insert(value, column);
}

void doublearray::insert(qzvect* r, int position) {
    // A negative position goes to the front: -1 becomes 0, where the bare cast would make it
    // 4294967295.
    AddAt(r, static_cast<unsigned>(position < 0 ? 0 : position));
}

void doublearray::set(double value, int row, int column) {
    if (qzvect* r = qzv(row)) r->set(value, column);
}

void doublearray::del(int row, int column) {
    if (qzvect* r = qzv(row)) r->Detach(column);
}

doublearray* makedoublearray() {
    return new (std::nothrow) doublearray();
}

// ---- intarray ----

intarray::intarray() {
    SetOwnsElements(true);
}

std::uint16_t intarray::isA() const {
    return cid::intarray;
}

qzint* intarray::qzi(int row) const {
    return rowof<qzint>(*this, row);
}

int intarray::i(int row, int column) const {
    qzint* r = qzi(row);
    return r && r->io(column) ? r->i(column) : 0;
}

void intarray::add(int value, int row) {
    if (qzint* r = qzi(row)) r->add(value);
}

void intarray::insert(int value, int row, int column) {
    if (qzint* r = qzi(row)) r->insert(value, column);
}

void intarray::set(int value, int row, int column) {
    if (qzint* r = qzi(row)) r->set(value, column);
}

void intarray::del(int row, int column) {
    if (qzint* r = qzi(row)) r->Detach(column);
}

// ---- intmatrix ----

intmatrix::intmatrix() {
    SetOwnsElements(true);
}

intmatrix::intmatrix(const intmatrix& other) : intmatrix() {
    // A row that qzi gives as null is skipped and later rows move up: if row 1 of three is
    // skipped, old row 2 becomes row 1 of the copy.
    for (int r = 0; r < other.GetItemsInContainer(); ++r)
        if (qzint* row = other.qzi(r)) Add(row->dup());
}

std::uint16_t intmatrix::isA() const {
    return cid::intmatrix;
}

void intmatrix::write(analysis* a) {
    // The record starts with the qzarray number, not with what isA returns, so the two must not be
    // interchanged.
    a->writestream << cid::qzarray;
    writerows<qzint>(*this, a);
}

void intmatrix::read(analysis* a) {
    readrows<qzint>(*this, a);
}

qzint* intmatrix::qzi(int row) const {
    return rowof<qzint>(*this, row);
}

intmatrix* intmatrix::dup() const {
    // Null reports only a failed allocation of the matrix object itself; an exception thrown while
    // the rows are copied reaches the caller.
    return new (std::nothrow) intmatrix(*this);
}
