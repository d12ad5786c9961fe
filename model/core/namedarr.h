// namedarr: an array of named objects, looked up by name, ID or long name, whose owning form
// keeps every object's index equal to its position.
#pragma once

#include "model/core/qzarray.h"

class namedclass;
class qzint;

class namedarr : public qzarray {
public:
    // Owns its elements.
    namedarr();

    // Accepts any named object.
    bool classok(Obj* o) override;

    // The element, or null when the position is out of range.
    namedclass* nc(int position) const;

    // First position whose displayed name (name) equals the text; failing that, first position
    // whose full name (getname) does; -1 when none. Comparisons are exact and case-sensitive.
    int getstrindex(const char16_t* text);
    // First position whose long name equals the text; -1 when none.
    int getlongindex(const char16_t* text);

    using qzarray::add;
    // Appends; in an owning array the object's index becomes its position. Then the object's
    // index is made current (ignored when out of range).
    void add(namedclass* o);
    // Removes the object (deleting it when owning), keeps the current element current, and
    // sets every remaining element's index to its position.
    void delnamed(namedclass* o);
    using qzarray::set;
    // Replaces the element at a position below the count, without any class test or
    // renumbering (the old element is deleted when owning).
    void set(namedclass* o, int position);
    // Flush, then setcurind(0) (which leaves the stored index of the emptied array alone).
    void flush();

    // The positions in display order, as a new qzint the caller owns. Keys: 111/120 displayed
    // name, 112/121 ID, 113/115/122 rank value, 114/123 index; order 116/125 ascending, any
    // other descending. Equal keys keep their array order.
    qzint* setsort(analysis* a, int key, int order);
};

// A new, empty named array on the library's heap; null when memory runs out.
namedarr* makenamedarr();
