// The group answers behind a group preference set's assessments, walked in one order with the
// words that describe each: the assessment summary and the comments summary both list them.
#pragma once

#include <functional>
#include <string>
#include <vector>

class analysis;
class number;
class tradeset;

// Called for every number of the set's group records with its description; a number that is
// not a group number is passed too, the caller decides.
using GroupNumberVisitor = std::function<void(number* value, const std::u16string& description)>;

class ahparray;
class nvect;

// Each entry j as "<head> <name j>".
void WalkGroupVector(const nvect& values, const std::u16string& head,
                     const std::vector<std::u16string>& names, const GroupNumberVisitor& visit);
// Each cell (i, j) as "<head> <name i> vs. <name j>".
void WalkGroupMatrix(const ahparray* cells, const std::u16string& head,
                     const std::vector<std::u16string>& names, const GroupNumberVisitor& visit);

// The saved group levels, the SUFs' answers (ranges, AHP ratios, direct utilities), the MUFs'
// answers (direct, swing weights, SMARTER ranks, AHP ratios) and the group tradeoffs, in that
// order. rangeHighFirst names a SUF piece by its upper end first.
void WalkGroupNumbers(analysis& a, tradeset* set, bool rangeHighFirst,
                      const GroupNumberVisitor& visit);
