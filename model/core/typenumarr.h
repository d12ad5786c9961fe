// typenumarr and cellrefarr: arrays of the reference values typenum and cellref.
#pragma once

#include "model/core/qzarray.h"
#include "model/core/typedarr.h"
#include "model/core/typenum.h"

// Does not own its elements unless its owner switches that on.
class typenumarr : public typedarr<typenum, qzarray> {
public:
    typenum* tn(int position) const { return item(position); }
    typenum* getobj(int position) const { return item(position); }
    typenum* getcurtn() { return curitem(); }
    using qzarray::add;
    void add(typenum* t) { Add(t); }
    // Reads a class id and an int index from the analysis' reading stream and appends a new
    // typenum holding them.
    void savmem(analysis* a);
};

// Does not own its elements unless its owner switches that on.
class cellrefarr : public typedarr<cellref, qzarray> {
public:
    cellref* cr(int position) const { return item(position); }
};
