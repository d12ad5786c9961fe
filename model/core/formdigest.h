// The digest of an analysis's form (analysis::currentform), and the comparison of the form the
// analysis has now with one digested before, without keeping either form.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/hash128.h"
#include "model/core/formparts.h"

class analysis;

// A place in the form: a part of it (a formparts part), and for an array part one element of
// it or, with element -1, its head; -1 for no place.
struct formplace {
    std::int32_t part = -1;
    std::int32_t element = -1;
    bool known() const { return part >= 0 && part < formparts::count; }
};

// The form is kept as the length and a 128-bit hash of each place: every part written whole,
// every array's head and every element of it, which is a few bytes an alternative. The form
// streams through the hash as it is written; nothing holds it.
//
// A place looked at alone proves the forms differ when its bytes differ from the digested ones
// at the same place (or one form has the place and the other not). That holds because the file
// is read back place by place: the bytes before a place say where it starts (the counts before
// the arrays say how many elements there are, and every element's record says where it ends,
// or the file could not be read back), so two equal forms have equal bytes at every place.
class formdigest {
public:
    // Holds no form.
    formdigest() = default;
    // The analysis's form as it stands (currentform), with the view preferences handed over
    // as formparts takes them.
    explicit formdigest(analysis& a, formparts::viewprefsource handover = {});

    bool empty() const { return chunks.empty(); }
    // The bytes of the form digested.
    std::uint64_t formsize() const;
    // The memory the digest holds.
    std::size_t heldbytes() const { return sizeof *this + chunks.capacity() * sizeof(chunk); }

    // Whether the analysis's form as it stands is the one digested (equal bytes, as far as
    // 128-bit hashes of equal lengths tell). Where it is not, difference becomes a place where
    // the forms differ; a place given there is looked at first, and while the forms still
    // differ there nothing else is written. Otherwise the parts written whole and the arrays'
    // heads are compared first, then the elements, the arrays of fewer first, and the
    // comparison stops at the first difference.
    bool matches(analysis& a, formplace& difference, formparts::viewprefsource handover = {}) const;

    struct chunk {
        base::hash128value hash;
        std::uint64_t length = 0;
        bool operator==(const chunk&) const = default;
    };

private:
    // The digested chunk of the place; null when the form had no such place.
    const chunk* at(formplace place) const;

    std::vector<chunk> chunks; // in the order of the form
    // Where each part's chunks start, the head of an array part first; the end after them.
    std::array<std::uint32_t, formparts::count + 1> first{};
};
