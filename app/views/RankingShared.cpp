/*
 * Turns utilities into rankings, bar scales and segment shares, and finds flagged labels and
 * failed cutoffs. Utilities keep the model's order of alternatives; an order is a separate list of
 * positions into them, so sorting moves no values. Rankings and shares keep a mark obtained with
 * their utilities: while a nonzero mark still matches the model's, the utilities are reused. For
 * segments the utilities are gathered first, and ShareSegments then derives ranges, shares and
 * orders from them, so a new weight or sort alone needs no new utilities.
 */
#include "app/views/RankingShared.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "app/resources/ResourceIds.h"
#include "app/views/RespondentSweep.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/altutilities.h"
#include "model/prefs/tradeset.h"

namespace {

bool IsValueKey(int key) {
    return key == IDC_SORT_VALUE || key == IDC_SORT_BENEFIT_COST || key == IDC_SORT_ROWS_VALUE;
}

// Copies the order out of the model's container, which the caller still owns; a null order gives
// an empty list.
std::vector<int> Positions(const qzint* order) {
    std::vector<int> out;
    if (!order) return out;
    out.reserve(order->GetItemsInContainer());
    for (int k = 0; k < order->GetItemsInContainer(); ++k)
        out.push_back(order->i(k));
    return out;
}

} // namespace

// Takes over the block: the text is copied before dllfree releases it, so the caller must not use
// or free the pointer afterwards. Null gives an empty text.
std::u16string TakeText(char16_t* block) {
    std::u16string out = block ? block : u"";
    dllfree(block);
    return out;
}

void AddTextLine(strvect& lines, std::u16string text) {
    constexpr std::size_t kLineLimit = 334;
    if (text.size() > kLineLimit) text.resize(kLineLimit);
    lines.add(text.c_str());
}

// Compares bits, not numbers: a NaN equals the same NaN, so unchanged results holding one still
// count as the same, while 0.0 and -0.0 differ. Empty vectors are settled first because their
// data() may be null.
bool SameBits(const std::vector<double>& x, const std::vector<double>& y) {
    return x.size() == y.size() &&
           (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0);
}

// Equal nonzero marks settle it without reading the values. A mark of 0 proves nothing, so the
// values are compared then, as they are when the marks differ.
bool SameUtilities(const std::vector<double>& x, std::uint64_t xMark,
                   const std::vector<double>& y, std::uint64_t yMark) {
    return (xMark != 0 && xMark == yMark) || SameBits(x, y);
}

namespace {

// The display order of the utilities for the sort: value keys by the utilities, the others as
// the model's list sort has them.
std::vector<int> OrderFor(analysis& a, const std::vector<double>& utilities, int key, int order) {
    if (IsValueKey(key)) return rankorder(utilities, order);
    std::unique_ptr<qzint> sorted(setsort(&a, nullptr, sortlist::alternatives, key, order));
    return Positions(sorted.get());
}

} // namespace

AltRanking RankAlternatives(analysis& a, member* by, int key, int order) {
    AltRanking r;
    RankAgain(r, a, by, key, order);
    return r;
}

// Brings r up to date and returns false only if a value sort with the same key and direction finds
// its mark still current; r is then untouched. Other keys are sorted anew each time, since
// utilities alone do not decide their order. A null member means the goal a.g(0).
bool RankAgain(AltRanking& r, analysis& a, member* by, int key, int order) {
    if (!by) by = a.g(0);
    const bool sameSort = IsValueKey(key) && r.key == key && r.direction == order;
    if (sameSort && r.mark != 0 && r.mark == altutilitiesmark(&a, by)) return false;
    std::uint64_t mark = 0;
    std::vector<double> utilities = altutilities(&a, by, &mark);
    // Must come before the move below, which replaces the old utilities. Bit-equal utilities under
    // the same value sort keep the order already held, even though the mark has changed.
    if (!sameSort || !SameBits(r.utilities, utilities))
        r.order = OrderFor(a, utilities, key, order);
    r.utilities = std::move(utilities);
    r.mark = mark;
    r.key = key;
    r.direction = order;
    return true;
}

// A null set gives the utilities of the analysis as it stands; otherwise each alternative is
// computed under the given set, in index order, without a mark.
std::vector<double> UtilitiesUnder(analysis& a, member* by, tradeset* set) {
    if (!by) by = a.g(0);
    if (!set) return altutilities(&a, by);
    std::vector<double> u;
    u.reserve(static_cast<std::size_t>(a.numalts()));
    for (int x = 0; x < a.numalts(); ++x)
        u.push_back(by->u(a.a(x), set, nullptr));
    return u;
}

AltRanking RankAlternativesUnder(analysis& a, member* by, tradeset* set, int key, int order) {
    if (!set) return RankAlternatives(a, by, key, order);
    AltRanking r;
    r.utilities = UtilitiesUnder(a, by, set);
    // The utilities go along to setsort so that the order can follow this set and not the one the
    // analysis is using.
    qzvect values;
    for (double u : r.utilities)
        values.add(u);
    std::unique_ptr<qzint> sorted(
        setsort(&a, nullptr, sortlist::alternatives, key, order, &values));
    r.order = Positions(sorted.get());
    return r;
}

// The result is above zero, so bars can be divided by it: {0.3, 0.7} gives 0.7, while {-0.2, 0} or
// no utilities at all give 1.
double BarScaleTop(const std::vector<double>& utilities) {
    const double top = Highest(utilities, -1e99);
    return top <= 0 ? 1.0 : top;
}

namespace {

// The fold of Highest and Lowest: replaces(a, b) when b takes a's place.
template <class Replaces>
double FoldInFours(const std::vector<double>& values, double from, Replaces replaces) {
    // Four running answers each take every fourth value, the leftovers go to the first, and the
    // four are merged at the end. With six values, whole is 4, so values 4 and 5 are folded into
    // answers[0]. A NaN among the values never replaces an answer, because its comparisons are
    // false.
    double answers[4] = {from, from, from, from};
    const std::size_t n = values.size(), whole = n - n % 4;
    for (std::size_t i = 0; i < whole; i += 4)
        for (std::size_t k = 0; k < 4; ++k)
            answers[k] = replaces(answers[k], values[i + k]) ? values[i + k] : answers[k];
    for (std::size_t i = whole; i < n; ++i)
        answers[0] = replaces(answers[0], values[i]) ? values[i] : answers[0];
    for (std::size_t k = 1; k < 4; ++k)
        answers[0] = replaces(answers[0], answers[k]) ? answers[k] : answers[0];
    return answers[0];
}

} // namespace

double Highest(const std::vector<double>& values, double from) {
    return FoldInFours(values, from, [](double a, double b) { return a < b; });
}

double Lowest(const std::vector<double>& values, double from) {
    return FoldInFours(values, from, [](double a, double b) { return b < a; });
}

// A labelled measure counts even without a cutoff, since CutoffFailures can report its label as
// missing.
bool AnyScreening(analysis& a) {
    for (int i = 0; i < a.nummeas(); ++i)
        if (a.m(i)->labelled || a.m(i)->hascut()) return true;
    return false;
}

// Finds each alternative's lowest and highest utility over slots 2 and up. With no such slot, or a
// null set or member, both lists stay empty, so callers must check before indexing.
GroupRange SweepGroupRange(analysis& a, tradeset* set, member* by) {
    GroupRange range;
    if (!set || !by || set->grpsize() <= 2) return range;
    const int n = a.numalts();
    range.low.assign(n, 1e99);
    range.high.assign(n, -1e99);
    RespondentSweep sweep(a, *set);
    for (int slot = 2; slot < set->grpsize(); ++slot) {
        sweep.Show(slot);
        // Read after Show, because altutilities is given no set and works from what the analysis
        // currently holds.
        std::vector<double> u = altutilities(&a, by);
        for (int x = 0; x < n; ++x) {
            range.low[x] = std::min(range.low[x], u[x]);
            range.high[x] = std::max(range.high[x], u[x]);
        }
    }
    return range;
}

// Expects values in ascending order. With 200 values, p = 0.25 reads position 50; p = 1 would give
// 200 and is clamped to 199, the last. No values give 0.
double SimulatedPercentile(const qzvect& sorted, double p) {
    const int n = sorted.GetItemsInContainer();
    if (n == 0) return 0.0;
    const int at = std::clamp(static_cast<int>(std::trunc(n * p)), 0, n - 1);
    return sorted.d(at);
}

// Returns positions into members. The values are read only for a value key and must then be at
// least as many as the members. A direction other than the two ascending ones sorts descending.
std::vector<int> MemberOrder(const std::vector<member*>& members, const std::vector<double>& values,
                             int key, int order) {
    const bool ascending = order == IDC_SORT_ASCENDING || order == IDC_SORT_ROWS_ASCENDING;
    const std::size_t n = members.size();
    std::unique_ptr<qzint> sorted;
    if (key == IDC_SORT_NAME || key == IDC_SORT_ROWS_NAME || key == IDC_SORT_ID ||
        key == IDC_SORT_ROWS_ID) {
        std::vector<std::u16string> texts(n);
        const bool byName = key == IDC_SORT_NAME || key == IDC_SORT_ROWS_NAME;
        for (std::size_t i = 0; i < n; ++i)
            texts[i] = sorttext(byName ? members[i]->name() : members[i]->id());
        sorted.reset(sortedpositions(texts, ascending));
    } else {
        std::vector<double> keys(n);
        // A key that is neither value nor nominal sorts by the position itself, which keeps the
        // given order, or reverses it when descending.
        for (std::size_t i = 0; i < n; ++i)
            keys[i] = IsValueKey(key) ? values[i]
                      : key == IDC_SORT_NOMINAL || key == IDC_SORT_ROWS_NOMINAL
                          ? members[i]->index
                          : static_cast<double>(i);
        sorted.reset(sortedpositions(keys, ascending));
    }
    return Positions(sorted.get());
}

// Gives either the goal's direct members, which need not be measures, or the analysis's measures
// that lie under it, in index order. A null goal gives none.
std::vector<member*> SegmentMembers(analysis& a, goal* g, bool ownMembers) {
    std::vector<member*> out;
    if (!g) return out;
    if (ownMembers) {
        for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
            out.push_back(static_cast<member*>(g->members.nc(i)));
        return out;
    }
    for (int i = 0; i < a.nummeas(); ++i)
        if (g->isunder(a.m(i), false, nullptr)) out.push_back(a.m(i));
    return out;
}

double SegmentShares::Part(int i, int x) const {
    return share[i] * rangepct(utilities[i][x], low[i], high[i]);
}

double SegmentShares::OtherPart(int x) const {
    double sum = 0;
    for (int i = 0; i < Count(); ++i)
        if (!IsShown(i)) sum += Part(i, x);
    return sum;
}

int SegmentShares::ShownCount() const {
    return std::min(Count(), toShow);
}

// The mark vouches for the utilities only, so shares, ranges and orders are compared before it may
// end the check early.
bool SegmentShares::SameParts(const SegmentShares& other) const {
    if (Count() != other.Count() || toShow != other.toShow || hasOther != other.hasOther ||
        weightRank != other.weightRank || displayOrder != other.displayOrder ||
        !SameBits(share, other.share) || !SameBits(low, other.low) ||
        !SameBits(high, other.high) || utilities.size() != other.utilities.size())
        return false;
    if (mark != 0 && mark == other.mark) return true;
    for (std::size_t i = 0; i < utilities.size(); ++i)
        if (!SameBits(utilities[i], other.utilities[i])) return false;
    return true;
}

SegmentShares ComputeSegmentShares(analysis& a, std::vector<member*> members, bool effective,
                                   int toShow, int sortKey, int sortOrder, tradeset* set) {
    SegmentShares s;
    s.members = std::move(members);
    if (!set) {
        s.utilities = altutilitiesof(&a, s.members, &s.mark);
    } else {
        for (member* m : s.members)
            s.utilities.push_back(UtilitiesUnder(a, m, set));
    }
    ShareSegments(s, effective, toShow, sortKey, sortOrder);
    return s;
}

// The shares are worked out again even when the mark matches, because weights, range mode or sort
// may have changed while the utilities did not.
void ComputeSegmentSharesAgain(SegmentShares& s, analysis& a, std::vector<member*> members,
                               bool effective, int toShow, int sortKey, int sortOrder) {
    if (s.mark != 0 && s.members == members && s.mark == altutilitiesofmark(&a, members))
        ShareSegments(s, effective, toShow, sortKey, sortOrder);
    else
        s = ComputeSegmentShares(a, std::move(members), effective, toShow, sortKey, sortOrder);
}

namespace {

// From the first utility, as min_element and max_element find them: a first that is no number
// stays the answer, and either zero may come out.
void FindExtremes(SegmentShares& s) {
    s.lowest.clear();
    s.highest.clear();
    for (const std::vector<double>& u : s.utilities) {
        const double first = u.empty() ? 0.0 : u.front();
        s.lowest.push_back(Lowest(u, first));
        s.highest.push_back(Highest(u, first));
    }
}

} // namespace

// Needs s.members and s.utilities filled in the same order; the shares, ranges and orders are
// rebuilt from them.
void ShareSegments(SegmentShares& s, bool effective, int toShow, int sortKey, int sortOrder) {
    const int n = s.Count();
    s.toShow = std::max(0, toShow);
    s.hasOther = s.toShow < n;
    s.share.clear();
    s.high.clear();
    s.low.clear();
    std::vector<double> raw(n);
    double total = 0;
    // The extremes are kept between calls and judged by their count alone, so code that replaces
    // the utilities must also clear s.lowest. ComputeSegmentShares does so by starting from a new
    // object.
    if (effective && s.lowest.size() != s.utilities.size()) FindExtremes(s);
    for (int i = 0; i < n; ++i) {
        double high = 1, low = 0;
        // A first utility that is no number leaves the range 0 to 1.
        if (effective && !s.utilities[i].empty()) {
            // The constant has to be the first argument: std::max and std::min return the first
            // when the comparison with a NaN is false.
            high = std::max(1.0, s.highest[i]);
            low = std::min(0.0, s.lowest[i]);
        }
        s.high.push_back(high);
        s.low.push_back(low);
        // A wider range earns a larger share. Weights 0.6 and 0.4 with ranges -0.5 to 1 and 0 to 1
        // give 0.9 and 0.4, so the shares are about 0.69 and 0.31.
        raw[i] = (high - low) * s.members[i]->overallweight;
        total += raw[i];
    }
    // A total near zero, as when the weights are all 0, gives shares of 0 instead of a division by
    // it.
    for (int i = 0; i < n; ++i)
        s.share.push_back(total < 1e-10 ? 0.0 : raw[i] / total);
    std::vector<int> byWeight =
        MemberOrder(s.members, s.share, IDC_SORT_VALUE, IDC_SORT_DESCENDING);
    // Turns the order around, from rank to member into member to rank: byWeight {2, 0, 1} gives
    // weightRank {1, 2, 0}.
    s.weightRank.assign(n, 0);
    for (int k = 0; k < n; ++k)
        s.weightRank[byWeight[k]] = k;
    s.displayOrder = MemberOrder(s.members, s.share, sortKey, sortOrder);
}

std::vector<measure*> FlagMeasures(analysis& a, int sortKey, int sortOrder) {
    std::vector<member*> flags;
    std::vector<double> weights;
    for (int i = 0; i < a.nummeas(); ++i) {
        measure* m = a.m(i);
        if (m->labelled && m->labels && m->flagmode == 1) {
            flags.push_back(m);
            weights.push_back(m->overallweight);
        }
    }
    std::vector<measure*> out;
    // The positions index flags, which holds nothing but measures, so the cast back is valid.
    for (int k : MemberOrder(flags, weights, sortKey, sortOrder))
        out.push_back(static_cast<measure*>(flags[k]));
    return out;
}

// Levels number labels from 1, positions from 0: a level of 2.7 is cut to 2 and gives label 1.
// Levels below 1 or past the last label give -1, which FlagColour answers with kNoFlagColour.
int FlagLabel(alter* x, measure* m) {
    const int number = static_cast<int>(x->getlev(m));
    if (number <= 0) return -1;
    const int label = number - 1;
    return label < m->numlabels() ? label : -1;
}

int FlagColour(measure* m, int label) {
    if (label < 0 || label >= m->flagcolors.GetItemsInContainer()) return kNoFlagColour;
    return m->flagcolors.i(label);
}

// Reports at most one failure per measure, in index order. A level equal to a cutoff passes. The
// label text is kept for a labelled measure even when a cutoff is the reason reported.
std::vector<CutoffFailure> CutoffFailures(analysis& a, alter* x) {
    std::vector<CutoffFailure> out;
    for (int i = 0; i < a.nummeas(); ++i) {
        measure* m = a.m(i);
        CutoffFailure f;
        f.m = m;
        f.levelValue = x->getlev(m);
        bool failed = false;
        if (m->labelled) {
            f.labelText = TakeText(x->strlev(m));
            if (m->badlabel(f.labelText.c_str())) {
                f.kind = CutoffFailure::kMissingLabel;
                failed = true;
            }
        }
        // The last reason that applies is the one reported.
        if (f.levelValue > m->uppercut) {
            f.kind = CutoffFailure::kAbove;
            failed = true;
        }
        if (m->lowercut > f.levelValue) {
            f.kind = CutoffFailure::kBelow;
            failed = true;
        }
        if (failed) out.push_back(f);
    }
    return out;
}
