/*
 * Turns two kinds of judgement into member weights: swing points, the largest normally 100, and
 * importance ranks, which become rank order centroid weights. Each class keeps its judgements in
 * an array parallel to the inherited members and weights, so a change of membership has to reach
 * both. The judgements are the source: solvek recomputes the weights from them, normalises these
 * and then solves the interaction term. Where weights arrive from another MUF the path is
 * reversed, and pointsfromweights or ranksfromweights derives judgements that fit them.
 */
#include "model/prefs/smartmuf.h"

#include <algorithm>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/core/number.h"
#include "model/core/qzint.h"
#include "model/prefs/interact.h"
#include "model/prefs/representatives.h"
#include "model/prefs/tradeset.h"

namespace {

// The factories run while a record is being read: the object starts without a goal, takes the
// analysis's reading set where there is an analysis, and gets its content from read afterwards. A
// failed allocation gives null.
[[maybe_unused]] const bool registeredsmart =
    registerfactory(cid::smartmuf, [](analysis* a) -> QZObject* {
        return new (std::nothrow) smartmuf(nullptr, a ? a->readingset : nullptr);
    });
[[maybe_unused]] const bool registeredsmarter =
    registerfactory(cid::smartermuf, [](analysis* a) -> QZObject* {
        return new (std::nothrow) smartermuf(nullptr, a ? a->readingset : nullptr);
    });

// Record layout changes by file type.
constexpr std::int32_t kFirstSmartflag = 20;
constexpr std::int32_t kFirstBoolFlag = 26;
constexpr std::int32_t kFirstMinweight = 18;
constexpr std::int32_t kFirstNumberVectors = 20;

// The result has exactly n values whatever the vector holds: a short vector is filled up with
// zeros and surplus values are ignored, so callers can index it by member.
std::vector<double> valuesof(const nvect& v, int n) {
    std::vector<double> out(n, 0.0);
    for (int i = 0; i < n && i < v.GetItemsInContainer(); ++i)
        out[i] = v.d(i);
    return out;
}

// A number vector of the record: an nvect record, or before file type 20 an integer vector
// whose values become numbers.
void readranks(nvect& v, analysis* a) {
    // The class id in front of the vector is read only to move the stream on; the file type alone
    // decides which layout follows.
    std::uint16_t id;
    a->readstream >> id;
    v.Flush();
    if (a->filetype >= kFirstNumberVectors) {
        v.read(a);
        return;
    }
    qzint old;
    old.read(a);
    for (int i = 0; i < old.GetItemsInContainer(); ++i)
        v.add(static_cast<double>(old.i(i)));
}

} // namespace

// ---- smartmuf ----

smartmuf::smartmuf(goal* g, tradeset* t) : muf(g, t) {
    for (int i = 0; i < members.GetItemsInContainer(); ++i) {
        reps.Add(members.mem(i));
        points.add(100.0);
    }
    allowreps = 0;
}

smartmuf::~smartmuf() {
    // Only the recorded numbers are owned here; the representatives in reps belong elsewhere and
    // are left alone.
    delete repids;
}

std::uint16_t smartmuf::isA() const {
    return cid::smartmuf;
}

void smartmuf::write(analysis* a) {
    muf::write(a);
    a->writestream << (smartflag != 0);
    reps.arrwrite(3, a);
    points.write(a);
}

void smartmuf::read(analysis* a) {
    muf::read(a);
    iostr& s = a->readstream;
    // The stored flag has to be consumed at the width its file type used: a bool from 26 on, 16
    // bits from 20 to 25, nothing before. Otherwise the id of the representatives would be read
    // from the wrong place.
    if (a->filetype >= kFirstBoolFlag) {
        bool flag;
        s >> flag;
    } else if (a->filetype >= kFirstSmartflag) {
        std::int16_t flag;
        s >> flag;
    }
    smartflag = 1;
    reps.Flush();
    std::uint16_t id;
    s >> id;
    reps.arrread(3, a);
    points.Flush();
    s >> id;
    points.readstored(a);
}

muf* smartmuf::dup() {
    auto* d = new smartmuf(mgoal, prefset);
    d->copy(this);
    // The constructor has already given the copy default points and representatives, so both
    // arrays are emptied first; appending to them would leave two entries per member.
    d->points.Flush();
    for (int i = 0; i < points.GetItemsInContainer(); ++i)
        d->points.Add(points.n(i)->dup());
    d->reps.Flush();
    analysis* a = owneranalysis();
    for (int i = 0; i < d->members.GetItemsInContainer(); ++i) {
        member* own = d->members.mem(i);
        // Recorded numbers, when present, take precedence over reps. Where either way yields no
        // representative the member stands for itself, so the copy's reps never holds a null.
        member* r = repids ? pastedrep(a, *repids, i, own) : reps.mem(i);
        d->reps.Add(r ? r : own);
    }
    return d;
}

muf* smartmuf::fresh(goal* g, tradeset* t) {
    return new smartmuf(g, t);
}

void smartmuf::solvek() {
    // The points are what was assessed, the weights only follow from them: a weight the
    // conversion leaves (a representative without weight, the default weights) must not carry
    // over from the last computation, or every recomputation would move the weights again.
    for (int i = 0; i < weights.GetItemsInContainer(); ++i)
        weights.set(-1e99, i);
    // Without an assessment, or when the points can't be converted, the MUF falls back to the
    // default weights and returns before solved is set.
    if (status == 0 ||
        !weightsfromreps(*this, reps, valuesof(points, members.GetItemsInContainer()))) {
        zeroout();
        setdefault();
        return;
    }
    zeroout();
    renorm();
    iact->solvek(this);
    solved = 1;
}

// Weights 0.5, 0.3 and 0.2 give points 100, 60 and 40. When no weight is positive there is nothing
// to scale by, and the points stay plain copies of the weights.
void smartmuf::pointsfromweights() {
    points.Flush();
    double largest = -1e99;
    for (int i = 0; i < weights.GetItemsInContainer(); ++i) {
        points.Add(weights.n(i)->dup());
        largest = std::max(largest, weights.d(i));
    }
    if (!(largest > 0)) return;
    for (int i = 0; i < points.GetItemsInContainer(); ++i)
        points.set(points.d(i) * 100.0 / largest, i);
}

void smartmuf::copydata(muf* src) {
    if (!src || src == this) return;
    allowreps = src->allowreps;
    smartflag = 1;
    // An unassessed source passes on its allowreps setting but no weights, points or
    // representatives.
    if (src->status < 1) return;
    muf::copydata(src);
    status = 2;
    // The weights taken over are those of the members themselves, so former representatives no
    // longer fit and each member represents itself again. The points come last because they are
    // computed from the copied weights.
    reps.Flush();
    for (int i = 0; i < members.GetItemsInContainer(); ++i)
        reps.Add(members.mem(i));
    pointsfromweights();
}

const char16_t* smartmuf::mufname() {
    return u"Smart method";
}

void smartmuf::movemembers(goal* g, muf* old, double x) {
    bool taken = old && old->status >= 1;
    // The pairs are copied out before muf::movemembers runs, so restoring the representatives
    // afterwards needs nothing from the old MUF. They are matched by member, not by index, as
    // positions may differ between the two.
    std::vector<std::pair<member*, member*>> former; // member, representative
    if (taken && old->isA() == cid::smartmuf) {
        auto* same = static_cast<smartmuf*>(old);
        for (int i = 0; i < same->members.GetItemsInContainer(); ++i)
            former.emplace_back(same->members.mem(i), same->reps.mem(i));
    }
    muf::movemembers(g, old, x);
    if (!taken) return;
    for (auto& [m, r] : former) {
        int j = position(m);
        if (j >= 0 && r) reps.set(r, j);
    }
    pointsfromweights();
}

void smartmuf::addmember(member* m, double w) {
    // The points of a member with a representative below it measure the representative's
    // swing, not the member's: the new member's points are set against a member that stands
    // for itself where there is one.
    auto own = [this](int j) {
        return j >= reps.GetItemsInContainer() || reps.mem(j) == members.mem(j);
    };
    // The reference is the member with the most points among those that stand for themselves; one
    // with a representative is used only if there is no other. Equal points let the later member
    // win.
    int top = -1;
    for (int j = 0; j < points.GetItemsInContainer(); ++j)
        if (top < 0 || (own(j) && !own(top)) ||
            (own(j) == own(top) && points.d(j) >= points.d(top)))
            top = j;
    double a = top >= 0 ? points.d(top) : 0.0;
    double wt = top >= 0 ? weights.d(top) : 0.0;
    muf::addmember(m, w);
    reps.Add(m);
    // With a reference of weight 0.4 and 100 points, a new weight of 0.2 gives 50 points. A new
    // weight of 0.8 gives 200, so all points are then halved: the reference drops to 50 and the
    // new member has 100. Without a positive reference weight the new member gets 0 points.
    double c = top >= 0 && wt > 0 ? w / wt * a : 0.0;
    points.add(c);
    if (c > 100)
        for (int j = 0; j < points.GetItemsInContainer(); ++j)
            points.set(points.d(j) * 100.0 / c, j);
}

void smartmuf::delmember(member* m) {
    // The position is looked up before the base class removes the member, and points and reps lose
    // the same index to stay parallel. An object that isn't a member may still be a
    // representative, which the other branch handles.
    int i = position(m);
    if (i >= 0) {
        points.Detach(i);
        reps.Detach(i);
    } else {
        repsgiveway(reps, m);
    }
    muf::delmember(m);
}

void smartmuf::setnum(int n, int op) {
    muf::setnum(n, op);
    points.setnum(n, op);
}

void smartmuf::flushall() {
    muf::flushall();
    reps.Flush();
    points.Flush();
}

void smartmuf::recordunique() {
    // Recording again replaces the earlier numbers. From here on a non-null repids makes dup look
    // for pasted representatives instead of using reps.
    delete repids;
    repids = uniquesof(reps);
    muf::recordunique();
}

// ---- smartermuf ----

namespace {

// Ranks normalised to competition ranking: gaps close, ties keep one value (1, 3, 3, 5 give
// 1, 2, 2, 4).
void competitionranks(std::vector<double>& r) {
    int n = static_cast<int>(r.size());
    for (int i = 0; i < n; ++i) {
        double ri = r[i];
        if (ri == 0) continue;
        int below = 0;
        for (int j = 0; j < n; ++j)
            if (j != i && r[j] > 0 && r[j] < ri) ++below;
        // Moving every rank from ri upwards by the same amount keeps order and ties. Ranks 2, 2, 3
        // first shift by -1 to 1, 1, 2; the last then has two ranks below it and moves to 3. ri is
        // a copy because r[i] itself is shifted in the loop.
        double shift = 1 + below - ri;
        for (double& rk : r)
            if (rk >= ri) rk += shift;
    }
}

// The members in rank order with their positions: the smallest positive rank first (member
// order among equals), members without a positive rank last with position 0; a tie takes the
// position of the first of its group.
std::vector<int> rankpositions(const std::vector<double>& r, std::vector<int>& listed) {
    int n = static_cast<int>(r.size());
    std::vector<int> q(n, 0);
    std::vector<bool> taken(n, false);
    int previous = -1;
    for (int place = 1; place <= n; ++place) {
        int pick = -1;
        for (int j = 0; j < n; ++j)
            if (!taken[j] && r[j] > 0 && (pick < 0 || r[j] < r[pick])) pick = j;
        if (pick < 0)
            for (int j = 0; j < n; ++j)
                if (!taken[j] && (pick < 0 || r[j] < r[pick])) pick = j;
        taken[pick] = true;
        int pos = 0;
        // A tie is recognised by comparing the rank with the position last given, so ranks have to
        // agree with positions. For 1, 2, 2, 4 the third pick has rank 2, equal to the previous
        // position, and takes 2 although its place is 3.
        if (r[pick] > 0) pos = r[pick] == previous ? previous : place;
        q[pick] = pos;
        previous = pos;
        listed.push_back(pos);
    }
    return q;
}

// The centroid values v_1 ... v_p of the listed positions (the first p positive), summing to 1.
std::vector<double> centroid(const std::vector<int>& listed, int p) {
    std::vector<double> v(p + 1, 0.0);
    // A step k counts only where a new position starts, so tied members get equal values.
    // Positions 1, 2, 3 give 11/6, 5/6 and 1/3, normalised to 0.611, 0.278 and 0.111; positions 1,
    // 1, 3 give 0.417, 0.417 and 0.167. Index 0 stays unused because positions count from 1.
    for (int k = 2; k <= p; ++k)
        if (listed[k - 1] != listed[k - 2])
            for (int j = 1; j <= k - 1; ++j)
                v[j] += 1.0 / (k - 1);
    double sum = 0.0;
    for (int j = 1; j <= p; ++j) {
        v[j] += 1.0 / p;
        sum += v[j];
    }
    if (sum > 0)
        for (int j = 1; j <= p; ++j)
            v[j] /= sum;
    return v;
}

// Positive ranks renumbered 1, 2, ... by increasing value, equal values sharing a number.
void denseranks(nvect& ranks) {
    // All values are collected before any is changed, so each lookup finds its rank. Ranks 1, 3,
    // 3, 5 become 1, 2, 2, 3; zeros stay as they are.
    std::set<double> values;
    for (int i = 0; i < ranks.GetItemsInContainer(); ++i)
        if (ranks.d(i) > 0) values.insert(ranks.d(i));
    for (int i = 0; i < ranks.GetItemsInContainer(); ++i) {
        double r = ranks.d(i);
        if (r > 0)
            ranks.set(static_cast<double>(std::distance(values.begin(), values.find(r)) + 1), i);
    }
}

} // namespace

smartermuf::smartermuf(goal* g, tradeset* t) : muf(g, t) {
    for (int i = 0; i < members.GetItemsInContainer(); ++i)
        ranks.add(i + 1.0);
    allowreps = 0;
}

std::uint16_t smartermuf::isA() const {
    return cid::smartermuf;
}

void smartermuf::write(analysis* a) {
    muf::write(a);
    a->writestream << minweight;
    ranks.write(a);
}

void smartermuf::read(analysis* a) {
    muf::read(a);
    minweight = 0.0;
    if (a->filetype >= kFirstMinweight) a->readstream >> minweight;
    readranks(ranks, a);
}

muf* smartermuf::dup() {
    auto* d = new smartermuf(mgoal, prefset);
    d->copy(this);
    d->ranks.Flush();
    for (int i = 0; i < ranks.GetItemsInContainer(); ++i)
        d->ranks.Add(ranks.n(i)->dup());
    d->minweight = minweight;
    return d;
}

muf* smartermuf::fresh(goal* g, tradeset* t) {
    return new smartermuf(g, t);
}

void smartermuf::solvek() {
    int n = members.GetItemsInContainer();
    if (status == 0 || n == 0) {
        zeroout();
        setdefault();
        return;
    }
    // The ranks are passed as a copy, so normalising them for the computation leaves the stored
    // ranks untouched and solving again gives the same weights.
    std::vector<double> w = smarterweights(valuesof(ranks, n), minweight);
    for (int i = 0; i < n; ++i)
        weights.set(w[i], i);
    zeroout();
    renorm();
    iact->solvek(this);
    solved = 1;
}

std::vector<double> smarterweights(const std::vector<double>& numbers, double minweight) {
    std::vector<double> r = numbers;
    const int n = static_cast<int>(r.size());
    // Negative numbers become 0 first, because competitionranks passes over exact zeros only.
    for (double& x : r)
        if (x < 0) x = 0;
    competitionranks(r);
    std::vector<int> listed;
    std::vector<int> q = rankpositions(r, listed);
    int p = static_cast<int>(std::count_if(r.begin(), r.end(), [](double x) { return x > 0; }));
    std::vector<double> v = centroid(listed, p);
    std::vector<double> w(n, 0.0);
    // With three distinct ranks and minweight 0.1 the centroid values are scaled by 0.7 and raised
    // by 0.1: 0.528, 0.294 and 0.178, again summing to 1. The scale is non-negative only while
    // minweight is at most 1/p.
    for (int i = 0; i < n; ++i)
        w[i] = q[i] > 0 ? v[q[i]] * (1 - p * minweight) + minweight : 0.0;
    return w;
}

void smartermuf::ranksfromweights() {
    int n = weights.GetItemsInContainer();
    ranks.Flush();
    for (int i = 0; i < n; ++i)
        ranks.add(0.0);
    std::vector<bool> taken(n, false);
    double previousweight = 0.0;
    int previousrank = 0;
    for (int place = 1; place <= n; ++place) {
        int pick = -1;
        for (int j = 0; j < n; ++j)
            if (!taken[j] && (pick < 0 || weights.d(j) > weights.d(pick))) pick = j;
        taken[pick] = true;
        // A member without weight has no importance: ranked last it would take a weight.
        if (!(weights.d(pick) > 0)) continue;
        // Weights 0.4, 0.2, 0.4, 0 give ranks 1, 3, 1, 0: the second 0.4 shares rank 1, and 0.2
        // takes its place, 3. Only exactly equal weights tie.
        int rank = place > 1 && weights.d(pick) == previousweight ? previousrank : place;
        ranks.set(static_cast<double>(rank), pick);
        previousweight = weights.d(pick);
        previousrank = rank;
    }
}

void smartermuf::copydata(muf* src) {
    if (!src || src == this || src->status <= 0) return;
    muf::copydata(src);
    status = 2;
    ranksfromweights();
}

const char16_t* smartermuf::mufname() {
    return u"Smarter method";
}

void smartermuf::movemembers(goal* g, muf* old, double x) {
    bool taken = old && old->status >= 1;
    muf::movemembers(g, old, x);
    if (taken) ranksfromweights();
}

void smartermuf::addmember(member* m, double w) {
    double rank = 0.0;
    if (w != 0.0) {
        // This has to run while weights and ranks still describe the old members. With weights
        // 0.5, 0.3, 0.2 ranked 1, 2, 3, a new weight of 0.3 gets rank 2 and the others become 1,
        // 3, 4: the new member goes ahead of an equal one.
        int above = 0;
        for (int j = 0; j < weights.GetItemsInContainer(); ++j) {
            if (weights.d(j) > w)
                ++above;
            else if (ranks.d(j) > 0)
                // Members without importance (rank 0) stay without it.
                ranks.set(ranks.d(j) + 1, j);
        }
        rank = above + 1.0;
    }
    muf::addmember(m, w);
    ranks.add(rank);
    // The given weight only decides the rank; the weights themselves are computed afresh from the
    // ranks.
    solvek();
}

void smartermuf::delmember(member* m) {
    // Deleting the second of ranks 1, 2, 3 leaves 1, 3, renumbered to 1, 2. solvek waits until the
    // base class has removed the member, so that ranks and members match again.
    int i = position(m);
    if (i >= 0) {
        ranks.Detach(i);
        denseranks(ranks);
    }
    muf::delmember(m);
    if (i >= 0) solvek();
}

void smartermuf::setnum(int n, int op) {
    muf::setnum(n, op);
    ranks.setnum(n, op);
}

void smartermuf::flushall() {
    muf::flushall();
    ranks.Flush();
}

smartmuf* makesmartmuf(goal* g, tradeset* t) {
    return new (std::nothrow) smartmuf(g, t);
}

smartermuf* makesmartermuf(goal* g, tradeset* t) {
    return new (std::nothrow) smartermuf(g, t);
}
