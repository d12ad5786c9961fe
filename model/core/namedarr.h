// namedarr: an array of named objects, looked up by name, ID or long name, whose owning form
// keeps every object's index equal to its position.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/core/qzarray.h"

class namedclass;
class qzint;

class namedarr : public qzarray {
public:
    // From this many elements on, holds answers from an index of the elements' texts.
    static constexpr int indexfrom = 32;

    // Owns its elements.
    namedarr();
    ~namedarr() override;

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
    // Sets every element's index to its position, as references in records and files take it.
    void renumber();
    using qzarray::set;
    // Replaces the element at a position below the count, without any class test or
    // renumbering (the old element is deleted when owning).
    void set(namedclass* o, int position);
    // Flush, then setcurind(0) (which leaves the stored index of the emptied array alone).
    void flush();

    // Whether an element other than self has the text as its name (isname) or ID; exact and
    // case-sensitive. A large array answers from an index of its elements' names and IDs,
    // made on first use and kept in step with every element that enters or leaves the array
    // and with every write of an element's name or ID (reported through renamed).
    bool holds(std::u16string_view text, const namedclass* self, bool isname);
    // The element's name or ID has changed; nothing when the array keeps no index of it.
    void renamed(const namedclass* o);
    // The lowest k from first on for which no element other than self has the prefix
    // followed by k (numbertext) as its name (isname) or ID. The prefix must not end in a
    // digit. A large array remembers, per prefix, how far the numbers were found taken and
    // starts there the next time, so that naming many objects in a row after one text costs
    // time that grows with their number, not with its square.
    std::uint64_t lowestfree(const std::u16string& prefix, std::uint64_t first,
                             const namedclass* self, bool isname);

    // The positions in display order, as a new qzint the caller owns. Keys: 111/120 displayed
    // name, 112/121 ID, 113/115/122 rank value, 114/123 index; order 116/125 ascending, any
    // other descending. Equal keys keep their array order.
    qzint* setsort(analysis* a, int key, int order);

protected:
    void inserted(Obj* o) override;
    void erasing(Obj* o) override;

private:
    class nameindex;
    std::unique_ptr<nameindex> index;
};

// n written in decimal without leading zeros.
std::u16string numbertext(std::uint64_t n);
// n when the text is the prefix followed by n written without leading zeros (at most 18
// digits).
std::optional<std::uint64_t> numberafter(std::u16string_view text, std::u16string_view prefix);

// A new, empty named array on the library's heap; null when memory runs out.
namedarr* makenamedarr();
