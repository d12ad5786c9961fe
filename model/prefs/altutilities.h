// altutilities: every alternative's utility on a member, worked out once per alternative.
#pragma once

#include <vector>

class analysis;
class member;

// Every alternative's utility on the member under the current preference set, in alternative
// order: for each alternative what the member's u (alternative, no set, no scenario) answers;
// 0 for every alternative without a member. The ranking windows and the sorts by utility ask
// for it (rankalts, setsort).
//
// When every MUF on the way down sums its members' utilities (k = 0, no rule-based interaction
// term), the levels are read once into arrays per measure, block by block of alternatives,
// and every plain SUF is evaluated from its pieces, with the weights laid out per goal: the
// same operations in the same order as the member's u, without a virtual call per level.
// Everything else takes the member's own path: other SUF kinds (per measure), a level that no
// piece covers (that measure from that alternative on, so that the SUF repairs itself as it
// would), alternatives of a derived class (per alternative), non-additive MUFs, goals without
// a MUF of their own and a missing preference set (the whole member). Nothing is cached: the
// layout is built afresh by every call, so no edit of the model can make it stale.
std::vector<double> altutilities(analysis* a, member* by);
