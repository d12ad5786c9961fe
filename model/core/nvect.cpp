/*
 * Keeps vectors and matrices of numbers and moves them to and from the analysis file. narray holds
 * nvect rows and hands work on single numbers down to them, so the rules for missing elements sit
 * mostly in nvect. Looking up a missing row or number gives null or -1, and setting a value there
 * does nothing. readstored picks the record layout from the file type and turns older records of
 * doubles into plain numbers.
 */
#include "model/core/nvect.h"

#include <memory>
#include <new>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/doublearray.h"
#include "model/core/number.h"
#include "model/core/qzvect.h"
#include "model/core/rows.h"

namespace {
// Files from this type on store the matrix format version.
constexpr std::int32_t kFirstVersionedType = 24;
// Files before this type store plain doubles where later ones store numbers.
constexpr std::int32_t kFirstNumberType = 20;
} // namespace

// ---- nvect ----

nvect::nvect() {
    // The vector deletes the numbers handed to it, so a caller must not keep or delete them
    // itself.
    SetOwnsElements(true);
}

std::uint16_t nvect::isA() const {
    return cid::nvect;
}

// The cast also accepts classes derived from number, such as group numbers, and refuses null.
bool nvect::classok(Obj* o) {
    return dynamic_cast<number*>(o) != nullptr;
}

void nvect::write(analysis* a) {
    a->writestream << isA() << GetItemsInContainer();
    for (int k = 0; k < GetItemsInContainer(); ++k) {
        if (number* x = n(k))
            x->write(a);
        else
            number().write(a); // keeps the record readable
    }
}

// Elements are added after those already held, so the vector must be empty for an exact reload. A
// count of 0 or less adds nothing.
void nvect::read(analysis* a) {
    std::int32_t count = a->readstream.readint();
    for (std::int32_t k = 0; k < count; ++k)
        Add(a->readstream.readnum());
}

void nvect::readstored(analysis* a) {
    if (a->filetype >= kFirstNumberType) {
        read(a);
        return;
    }
    // The old record is read into a temporary vector of doubles, and each value then becomes a new
    // plain number.
    qzvect values;
    values.read(a);
    for (int k = 0; k < values.GetItemsInContainer(); ++k)
        add(values.d(k));
}

void nvect::setnum(int slot, int code) {
    for (int k = 0; k < GetItemsInContainer(); ++k) {
        number* x = n(k);
        if (!x) continue;
        if (code != 0) {
            x->setnum(slot, code);
        } else if (x->isA() == cid::grpnum) {
            // The group number goes whether or not the vector owns its numbers.
            std::unique_ptr<number> old(x);
            // With ownership on, set would delete the old number and the unique_ptr would delete
            // it a second time. Ownership is therefore off during the swap, and the old number
            // lives until its value for respondent 0 has been taken.
            bool own = GetOwnsElements();
            SetOwnsElements(false);
            set(new number(old->v(0)), k);
            // Puts back the setting found, since a vector that does not own its numbers must stay
            // that way.
            SetOwnsElements(own);
        }
    }
}

double nvect::d(int position, int respondent) const {
    number* x = n(position);
    return x ? x->v(respondent) : -1.0;
}

void nvect::set(double value, int position) {
    if (number* x = n(position)) x->set(value);
}

void nvect::set(double value, int position, int respondent) {
    if (number* x = n(position)) x->set(value, respondent);
}

void nvect::set(number* x, int position) {
    if (position < 0 || position >= GetItemsInContainer()) return;
    qzarray::set(x, position);
}

void nvect::add(double value) {
    Add(new number(value));
}

void nvect::insert(double value, int position) {
    insert(new number(value), position);
}

void nvect::insert(number* x, int position) {
    // A negative position means the front. Cast directly, -1 would become the largest unsigned
    // value instead of 0.
    AddAt(x, static_cast<unsigned>(position < 0 ? 0 : position));
}

bool nvect::isgrp(int position) const {
    number* x = n(position);
    return x && x->isA() == cid::grpnum;
}

// The old contents go first, so a null source leaves the vector empty.
void nvect::copy(qzvect* values) {
    flush();
    if (!values) return;
    for (int k = 0; k < values->GetItemsInContainer(); ++k)
        add(values->d(k));
}

// Each number copies itself through the virtual dup. Positions without a number are skipped, so
// the copy can be shorter than the original.
nvect* nvect::dup() const {
    auto* copy = new (std::nothrow) nvect();
    if (!copy) return nullptr;
    for (int k = 0; k < GetItemsInContainer(); ++k)
        if (number* x = n(k)) copy->Add(x->dup());
    return copy;
}

nvect* makenvect() {
    return new (std::nothrow) nvect();
}

// ---- narray ----

narray::narray() {
    SetOwnsElements(true);
}

std::uint16_t narray::isA() const {
    return cid::narray;
}

bool narray::classok(Obj* o) {
    return dynamic_cast<nvect*>(o) != nullptr;
}

void narray::write(analysis* a) {
    a->writestream << isA() << std::int32_t(1);
    writerows<nvect>(*this, a);
}

void narray::read(analysis* a) {
    // The version is read only to step past it; its value is not looked at.
    if (a->filetype >= kFirstVersionedType) a->readstream.readint();
    readrows<nvect>(*this, a);
}

void narray::readstored(analysis* a) {
    if (a->filetype >= kFirstNumberType) {
        read(a);
        return;
    }
    doublearray values;
    values.read(a);
    for (int r = 0; r < values.GetItemsInContainer(); ++r) {
        // The unique_ptr holds the row until it is complete, so an exception on the way frees it.
        // A missing source row still gives an empty row, which keeps the row numbers the same.
        auto row = std::make_unique<nvect>();
        if (qzvect* v = values.qzv(r))
            for (int k = 0; k < v->GetItemsInContainer(); ++k)
                row->add(v->d(k));
        Add(row.release());
    }
}

void narray::setnum(int slot, int code) {
    for (int r = 0; r < GetItemsInContainer(); ++r)
        if (nvect* row = nv(r)) row->setnum(slot, code);
}

nvect* narray::nv(int row) const {
    return rowof<nvect>(*this, row);
}

number* narray::n(int row, int column) const {
    nvect* r = nv(row);
    return r ? r->n(column) : nullptr;
}

double narray::cd(int row, int column) const {
    nvect* r = nv(row);
    return r ? r->d(column) : -1.0;
}

double narray::d(int row, int column, int respondent) const {
    nvect* r = nv(row);
    return r ? r->d(column, respondent) : -1.0;
}

void narray::set(double value, int row, int column, int respondent) {
    if (nvect* r = nv(row)) r->set(value, column, respondent);
}

void narray::set(number* x, int row, int column) {
    if (nvect* r = nv(row)) r->set(x, column);
}

void narray::add(double value, int row) {
    if (nvect* r = nv(row)) r->add(value);
}

void narray::add(number* x, int row) {
    if (nvect* r = nv(row)) r->Add(x);
}

void narray::insert(double value, int row, int column) {
    if (nvect* r = nv(row)) r->insert(value, column);
}

void narray::insert(number* x, int row, int column) {
    if (nvect* r = nv(row)) r->insert(x, column);
}

void narray::insert(nvect* r, int position) {
    AddAt(r, static_cast<unsigned>(position < 0 ? 0 : position));
}

void narray::del(int row, int column) {
    if (nvect* r = nv(row)) r->Detach(column);
}

bool narray::isgrp(int row, int column) const {
    nvect* r = nv(row);
    return r && r->isgrp(column);
}

// Rows and numbers are erased from the end, so the positions that stay do not shift. With n = -1,
// a matrix of 4 rows of 6 becomes 4 by 4; with n = 5, 3 rows of 2 stay as they are. Other negative
// values change nothing.
void narray::squareit(int n) {
    if (n == -1) n = GetItemsInContainer();
    if (n < 0) return;
    while (GetItemsInContainer() > n)
        erase(GetItemsInContainer() - 1);
    for (int r = 0; r < GetItemsInContainer(); ++r) {
        nvect* row = nv(r);
        while (row && row->GetItemsInContainer() > n)
            row->erase(row->GetItemsInContainer() - 1);
    }
}

void narray::copy(doublearray* values) {
    flush();
    if (!values) return;
    for (int r = 0; r < values->GetItemsInContainer(); ++r) {
        auto* row = new nvect();
        // A null source row leaves the new row empty, so the rows still match by number.
        row->copy(values->qzv(r));
        Add(row);
    }
}

narray* narray::dup() const {
    auto* copy = new (std::nothrow) narray();
    if (!copy) return nullptr;
    for (int r = 0; r < GetItemsInContainer(); ++r)
        if (nvect* row = nv(r)) copy->Add(row->dup());
    return copy;
}
