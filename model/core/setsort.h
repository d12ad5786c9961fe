// setsort: the display orders of the analysis' lists (measures, alternatives, goals, categories,
// members, preference sets, MUF members, portfolio groups).
#pragma once

#include <string>
#include <vector>

class analysis;
class member;
class namedclass;
class qzint;
class qzvect;

// List kinds.
namespace sortlist {
constexpr int measures = -1;
constexpr int alternatives = -2;
constexpr int goals = -3;
constexpr int categories = -4; // of the context measure
constexpr int members = -5;    // of the context goal, or all members
constexpr int prefsets = -6;
constexpr int mufmembers = -7; // of the context goal's own MUF in the current set
constexpr int groups = -10;
} // namespace sortlist

// The list's positions in sorted order, as a new qzint the caller owns. Keys (sortkeys.h):
// IDC_SORT_NAME/IDC_SORT_ROWS_NAME name, IDC_SORT_ID/IDC_SORT_ROWS_ID ID (first 255 characters,
// by character code), IDC_SORT_VALUE/IDC_SORT_BENEFIT_COST/IDC_SORT_ROWS_VALUE value,
// IDC_SORT_NOMINAL/IDC_SORT_ROWS_NOMINAL index. Order IDC_SORT_ASCENDING or
// IDC_SORT_ROWS_ASCENDING ascending, anything else descending. Equal keys keep list order in both
// directions. Values come from the list kind (utility, weight, multiplier) or, when given,
// from element j of values. The context is a measure for categories, a goal for members
// and MUF members, optionally a member for alternatives.
qzint* setsort(analysis* a, namedclass* context, int list, int key, int order,
               qzvect* values = nullptr);

// The call a ranking window makes for its bars and their order: every alternative's utility on
// the member (null: the overall goal) under the current preference set, each worked out once
// (altutilities), into utilities by alternative position; and, as a new qzint the caller owns,
// the alternatives' positions in the order setsort (a, by, sortlist::alternatives,
// IDC_SORT_VALUE, order) gives: by utility, ascending for order IDC_SORT_ASCENDING or
// IDC_SORT_ROWS_ASCENDING and descending otherwise, equal utilities in list order in both
// directions, a utility that is not a number as the lowest.
qzint* rankalts(analysis* a, member* by, int order, std::vector<double>& utilities);
// rankalts with the positions as a vector: no element objects for a long list.
std::vector<int> rankorder(analysis* a, member* by, int order, std::vector<double>& utilities);
// The positions in that order of utilities worked out before.
std::vector<int> rankorder(const std::vector<double>& utilities, int order);

// The positions of the keys in sorted order, as a new qzint the caller owns: ascending or
// descending, equal keys keeping list order in both directions; a value that is not a number
// sorts as the lowest. Every display order of the library is made by these.
qzint* sortedpositions(const std::vector<double>& keys, bool ascending);
qzint* sortedpositions(const std::vector<std::u16string>& keys, bool ascending);
// The part of a name or ID that a sort compares: its first 255 characters.
std::u16string sorttext(const char16_t* text);
