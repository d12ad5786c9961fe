// altutilities: every alternative's utility on a member, worked out once per alternative.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class analysis;
class measure;
class member;
class tradeset;
class utilitylayout;

// Every alternative's utility on the member under the current preference set, in alternative
// order: for each alternative what the member's u (alternative, no set, no scenario) answers;
// 0 for every alternative without a member. The ranking windows and the sorts by utility ask
// for it (rankalts, setsort).
//
// When every MUF on the way down sums its members' utilities (k = 0, no rule-based interaction
// term), a goal without a MUF of its own averaging its members by their overall weights, the
// levels are read once into arrays per measure, block by block of alternatives,
// and every plain SUF is evaluated from its pieces, with the weights laid out per goal: the
// same operations in the same order as the member's u, without a virtual call per level.
// Everything else takes the member's own path: other SUF kinds (per measure), a level that no
// piece covers (that measure from that alternative on, so that the SUF repairs itself as it
// would), alternatives of a derived class (per alternative), non-additive MUFs and a missing
// preference set (the whole member).
//
// The layout is built afresh by every call and holds everything the utilities depend on but
// the levels. When a call worked from it and the compact plain numbers of plain alternatives
// alone, its utilities are kept (a bounded number, by the thread) and given again while the
// layout is the same to the bit, the analysis lists the same alternatives and no alternative's
// levels changed (levelrow::generation): a window built again over an unchanged analysis reads
// no level. Any other path works everything out at every call.
//
// Every kept answer has a mark of its own, never 0 and never given to another answer: mark,
// when given, receives the mark of the answer given (0 when it was worked out and not kept).
std::vector<double> altutilities(analysis* a, member* by, std::uint64_t* mark = nullptr);
// The mark of the kept answer altutilities would give now, or 0 when it would work the
// utilities out; nothing per alternative is read. While a window's last build had the mark it
// has now, the utilities are that build's, to the bit, and it may keep what it made of them.
std::uint64_t altutilitiesmark(analysis* a, member* by);

// altutilities of each member, to the bit, worked out in one pass over the alternatives: each
// alternative's levels are read once for all the members. It holds when the members belong to
// the analysis and every member's tree is laid out whole (plain SUFs, summing MUFs), every
// alternative is of the plain class and every level lies on a piece; otherwise each member
// takes altutilities, before anything was worked out. The members' utilities together are
// kept as altutilities keeps one member's, as one entry: a window of many members built
// again over an unchanged analysis reads no level.
std::vector<std::vector<double>> altutilitiesof(analysis* a, const std::vector<member*>& members,
                                                std::uint64_t* mark = nullptr);
// altutilitiesmark for altutilitiesof.
std::uint64_t altutilitiesofmark(analysis* a, const std::vector<member*>& members);

// A member's utilities for many sets of levels at once, given measure by measure: the layout of
// altutilities for the simulation's runs. For each set the same operations in the same order
// as the member's u (set t, no scenario) over an alternative holding those levels.
class runutilities {
public:
    // Laid out for the member under the set; usable is false when some part of the tree takes
    // its own path (a MUF that does not sum, a goal without a MUF, a SUF of another kind).
    runutilities(analysis* a, tradeset* t, member* by);
    ~runutilities();
    runutilities(const runutilities&) = delete;
    runutilities& operator=(const runutilities&) = delete;

    bool usable() const { return plan != nullptr; }
    // How many sets one call takes at most.
    static int block();
    // The measures whose levels the member reads, one per column.
    int columns() const;
    measure* columnmeasure(int k) const;
    // Where the next call reads column k's levels, one per set.
    double* levels(int k);
    // The member's utility for each of the n sets (n at most block()); false, with nothing to
    // use, when some level lies inside its measure's range where no piece of the SUF is (the
    // member's own path reports and repairs the SUF there).
    bool evaluate(int n, double* out);

private:
    std::unique_ptr<utilitylayout> plan;
};
