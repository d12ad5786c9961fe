// RankingShared: what the ranking windows (plain, stacked, details, dynamic sensitivity) work
// out alike: the alternatives' ranking, the group range over respondents, simulated
// percentiles, the segment shares of a stacked bar, the flag measures and cutoff failures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class alter;
class analysis;
class goal;
class measure;
class member;
class qzvect;
class strvect;
class tradeset;

// Every alternative's utility on a member (current preference set, each computed once) and
// their display order for a sort key and order.
struct AltRanking {
    std::vector<double> utilities; // by alternative position
    std::vector<int> order;        // alternative positions, first shown first
    int key = 0, direction = 0;    // the sort that made the order (0 when not RankAlternatives)
    std::uint64_t mark = 0;        // the kept answer the utilities are (altutilitiesmark), or 0
};
// Value keys (113, 115, 122) rank by the member's utilities; name, ID and nominal keys sort
// as the model's list sort does. Equal keys keep the analysis order.
AltRanking RankAlternatives(analysis& a, member* by, int key, int order);
// Ranks again into a window's last ranking. Sorted alike by value, it stands as it is while
// the utilities would come from the kept answer it has, and nothing is read per alternative:
// false then. Otherwise the utilities are worked out again, and when they come out the same to
// the bit the order is taken over rather than sorted again.
bool RankAgain(AltRanking& r, analysis& a, member* by, int key, int order);
// The same under a given preference set, which need not be one of the analysis's (the
// dynamic sensitivity's working set); null means the current one.
AltRanking RankAlternativesUnder(analysis& a, member* by, tradeset* set, int key, int order);
// Whether the two hold the same numbers to the bit.
bool SameBits(const std::vector<double>& x, const std::vector<double>& y);
// The same for utilities with the marks of the kept answers they are (0 for none): at once when
// both are one kept answer, otherwise number by number.
bool SameUtilities(const std::vector<double>& x, std::uint64_t xMark,
                   const std::vector<double>& y, std::uint64_t yMark);
// Every alternative's utility on the member under the set (null: the current one).
std::vector<double> UtilitiesUnder(analysis& a, member* by, tradeset* set);

// The bar scale: the largest utility, or 1 when that is 0 or below (no division by zero, no
// bars turned around).
double BarScaleTop(const std::vector<double>& utilities);
// The greatest (the least) of the values as a fold from `from` finds it, taking each value
// that is above (below) the answer so far: a value that is no number is passed over, and a
// `from` that is none stays the answer. Four running answers share the values, so that a long
// list takes a quarter of the time; which of two equal zeros comes out is left open.
double Highest(const std::vector<double>& values, double from);
double Lowest(const std::vector<double>& values, double from);
// False when no alternative can fail a cutoff: no measure is labelled or has a cutoff. The
// windows then leave each alternative's check out.
bool AnyScreening(analysis& a);

// The lowest and highest utility of every alternative on the member over the respondents of
// the set (slots 2 and up). The set's current slot and its weights are back as they were
// afterwards. Empty vectors when the set has no respondent slot.
struct GroupRange {
    std::vector<double> low, high;
    bool Empty() const { return low.empty(); }
};
GroupRange SweepGroupRange(analysis& a, tradeset* set, member* by);

// The value at position trunc(n * p) of n sorted simulation results; 0 without results.
double SimulatedPercentile(const qzvect& sorted, double p);

// Member positions in the order a sort key and order give over their names, IDs, values or
// positions in the analysis; equal keys keep the given order.
std::vector<int> MemberOrder(const std::vector<member*>& members, const std::vector<double>& values,
                             int key, int order);

// The members that divide a stacked bar of the goal: its own members, or every measure of
// the analysis under it.
std::vector<member*> SegmentMembers(analysis& a, goal* g, bool ownMembers);

// The segments of a stacked bar: each member's share of the bar and the range its utility is
// measured over. Nominal shares are the overall weights over [0, 1]; effective shares
// stretch each range to the alternatives' utilities beyond 0 and 1.
struct SegmentShares {
    std::vector<member*> members;
    std::vector<std::vector<double>> utilities; // per member, per alternative
    std::uint64_t mark = 0; // the kept answer the utilities are (altutilitiesofmark), or 0
    // Each member's lowest and highest utility, as effective shares take them: found once for
    // the utilities, when first asked for.
    std::vector<double> lowest, highest;
    std::vector<double> share, low, high;
    std::vector<int> weightRank;   // per member its position by decreasing share
    std::vector<int> displayOrder; // member positions in the segment sort
    int toShow = 0;
    bool hasOther = false;

    int Count() const { return static_cast<int>(members.size()); }
    bool IsShown(int i) const { return weightRank[i] < toShow; }
    // Member i's part of alternative x's bar: share times the fraction of its range.
    double Part(int i, int x) const;
    // The parts of the members not shown, together.
    double OtherPart(int x) const;
    int ShownCount() const;
    // Whether Part, OtherPart, IsShown and the display order answer as the other's do, to the
    // bit.
    bool SameParts(const SegmentShares& other) const;
};
// The members' utilities are those under the set (null: the current one).
SegmentShares ComputeSegmentShares(analysis& a, std::vector<member*> members, bool effective,
                                   int toShow, int sortKey, int sortOrder,
                                   tradeset* set = nullptr);
// ComputeSegmentShares into a window's last segments: while the members are the same and their
// utilities would come from the kept answer s has, the utilities stand and nothing is read per
// alternative; the shares and orders are worked out again.
void ComputeSegmentSharesAgain(SegmentShares& s, analysis& a, std::vector<member*> members,
                               bool effective, int toShow, int sortKey, int sortOrder);
// The shares, ranges and orders of the segments, nominal or effective, worked out again from
// the utilities s holds: one set of utilities serves both.
void ShareSegments(SegmentShares& s, bool effective, int toShow, int sortKey, int sortOrder);

// The label measures shown as flags, in the segment sort over their overall weights.
std::vector<measure*> FlagMeasures(analysis& a, int sortKey, int sortOrder);
// The label a flag shows for the alternative (its position from 0), or -1 for none.
int FlagLabel(alter* x, measure* m);
// The colour of a flag measure's label; kNoFlagColour (white) means the label has none.
constexpr int kNoFlagColour = 16777215;
int FlagColour(measure* m, int label);

// Why an alternative fails a measure's screening, or nothing when it passes.
struct CutoffFailure {
    measure* m = nullptr;
    enum Kind { kMissingLabel, kAbove, kBelow } kind = kAbove;
    std::u16string labelText; // the alternative's label text (labelled measures)
    double levelValue = 0;    // the level (label number for labelled measures)
};
std::vector<CutoffFailure> CutoffFailures(analysis& a, alter* x);

// Appends a report line as a 335-character buffer holds it: cut after 334 characters.
void AddTextLine(strvect& lines, std::u16string text);

// A text the model library handed out (stru, strlev ...) as a string, the block released.
std::u16string TakeText(char16_t* block);
