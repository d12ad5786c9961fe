/*
 * Computes ratio-scale scores from judgements that weigh one item against sums of others. The
 * scores, the bounds and the order share one numbering of the items, and the bounds' lists refer
 * to it too, so an item that joins or leaves makes all of them shift together. Scoring walks the
 * order from its last item, the unit, to its first; each bound reads the scores found so far and
 * returns its own, which means a bound can use just the items that stand after it in the order.
 * When an item leaves, bounds are restated where needed to keep the proportions.
 */
#include "model/prefs/BoundSet.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/namedclass.h"

namespace {

[[maybe_unused]] const bool registeredbound =
    registerfactory(cid::Bound, [](analysis*) -> QZObject* { return new (std::nothrow) Bound(); });
[[maybe_unused]] const bool registeredset = registerfactory(
    cid::BoundSet, [](analysis* a) -> QZObject* { return new (std::nothrow) BoundSet(a); });

// A reference to a stored item: its class id and index (260 and -1 for none).
void writeref(analysis* a, namedclass* x) {
    a->writestream << (x ? x->isA() : cid::alter) << (x ? x->index : std::int32_t(-1));
}

namedclass* readref(analysis* a) {
    std::uint16_t id;
    a->readstream >> id;
    std::int32_t index = a->readstream.readint();
    // A negative index means no object, so the class id that was read with it is ignored.
    return index < 0 ? nullptr : a->refobj(id, index);
}

// A vector record whose leading array id is set aside: the vector is emptied and read.
template <class V> void readvector(V& v, analysis* a) {
    std::uint16_t id;
    a->readstream >> id;
    v.Flush();
    v.read(a);
}

void copyints(qzint& to, const qzint& from) {
    to.Flush();
    for (int i = 0; i < from.GetItemsInContainer(); ++i)
        to.add(from.i(i));
}

void copydoubles(qzvect& to, const qzvect& from) {
    to.Flush();
    for (int i = 0; i < from.GetItemsInContainer(); ++i)
        to.add(from.d(i));
}

// Moves every index from the position on up by one.
void shiftlist(qzint& list, int position) {
    for (int j = 0; j < list.GetItemsInContainer(); ++j)
        if (list.i(j) >= position) list.set(list.i(j) + 1, j);
}

// Drops every occurrence of the index and moves the higher ones down by one.
void removefromlist(qzint& list, int position) {
    // Runs backwards so that detaching an entry does not move the ones still to be visited. With
    // position 3, the list 1, 3, 4 becomes 1, 3.
    for (int j = list.GetItemsInContainer() - 1; j >= 0; --j) {
        int v = list.i(j);
        if (v == position)
            list.Detach(j);
        else if (v > position)
            list.set(v - 1, j);
    }
}

} // namespace

// ---- boundarr ----

Bound* boundarr::b(int position) const {
    return item(position);
}

boundarr* boundarr::dup() {
    auto* to = new boundarr();
    for (int i = 0; i < GetItemsInContainer(); ++i)
        to->Add(b(i) ? b(i)->dup() : nullptr);
    return to;
}

// ---- Bound ----

std::uint16_t Bound::isA() const {
    return cid::Bound;
}

void Bound::write(analysis* a) {
    writeref(a, item);
    lower.write(a);
    upper.write(a);
    a->writestream << pos << score << factor << fixed << lbound << ubound;
}

void Bound::read(analysis* a) {
    ana = a;
    item = readref(a);
    readvector(lower, a);
    readvector(upper, a);
    iostr& s = a->readstream;
    s >> pos >> score >> factor >> fixed >> lbound >> ubound;
}

Bound* Bound::dup() {
    // The copy has lists of its own but points to the same item, which neither bound owns.
    auto* d = new Bound(ana, item);
    copyints(d->lower, lower);
    copyints(d->upper, upper);
    d->pos = pos;
    d->score = score;
    d->factor = factor;
    d->lbound = lbound;
    d->ubound = ubound;
    d->fixed = fixed;
    return d;
}

void Bound::init() {
    lower.Flush();
    upper.Flush();
    // A fixed score is the user's own statement and survives; with empty lists calcScore then
    // returns it unchanged.
    if (fixed) return;
    score = -1.0;
    factor = -1.0;
    lbound = -1.0;
    ubound = -1.0;
}

void Bound::purge(int i) {
    lower.Detach(lower.findnum(i));
    upper.Detach(upper.findnum(i));
}

void Bound::shiftfrom(int position) {
    shiftlist(lower, position);
    shiftlist(upper, position);
}

void Bound::removeindex(int position) {
    removefromlist(lower, position);
    removefromlist(upper, position);
}

double Bound::sumof(const qzint& list, qzvect* scores) {
    double sum = 0.0;
    // An empty list sums to 0, while a single unscored entry makes the whole sum -1. With scores
    // -1, 2, 1 the list 1, 2 gives 3 and the list 0, 2 gives -1.
    for (int j = 0; j < list.GetItemsInContainer(); ++j) {
        int k = list.i(j);
        if (k < 0 || k >= scores->GetItemsInContainer() || scores->d(k) < 0) return -1.0;
        sum += scores->d(k);
    }
    return sum;
}

void Bound::rescaleall(double r, qzvect* scores, int self, boundarr* bounds) {
    ubound *= r;
    lbound *= r;
    // The mark -1 is left alone, because a multiplied -1 would no longer be recognised as
    // unscored.
    for (int j = 0; j < scores->GetItemsInContainer(); ++j)
        if (scores->d(j) != -1.0) scores->set(scores->d(j) * r, j);
    for (int j = 0; bounds && j < bounds->GetItemsInContainer(); ++j) {
        Bound* other = bounds->b(j);
        // The calling bound's score is the one the others are brought into line with, so it must
        // not be scaled itself.
        if (j == self || !other) continue;
        for (double* v : {&other->score, &other->lbound, &other->ubound})
            if (*v != -1.0) *v *= r;
    }
}

double Bound::calcScore(qzvect* scores, int self, boundarr* bounds) {
    lbound = sumof(lower, scores);
    ubound = sumof(upper, scores);
    // Nothing usable on the lower side. A positive score set beforehand is returned, which is how
    // the unit gets its 1; a fixed bound keeps its score as well.
    if (lbound <= 0) return !fixed && !(score > 0) ? -1.0 : score;
    double v;
    // A factor takes precedence over pos. A lower sum of 2 with factor 1.5 gives 3; without a
    // factor, an upper sum of 6 and pos 0.25 give 2 + 4 * 0.25, also 3.
    if (factor > 0) {
        v = lbound * factor;
    } else if (ubound <= 0) {
        return fixed ? score : -1.0;
    } else {
        v = lbound + (ubound - lbound) * pos;
    }
    if (!fixed) {
        score = v;
    } else if (v != 0.0) {
        // If the lists give 4 and the fixed score is 8, r is 2: doubling the known scores makes
        // the lists give 8 too, and the ratios among those scores stay as they were.
        double r = score / v;
        if (r != 1.0) rescaleall(r, scores, self, bounds);
    }
    return score;
}

// ---- BoundSet ----

BoundSet::BoundSet(analysis* a, namedclass* o, int n) : ana(a), owner(o), count(n) {
    bounds.SetOwnsElements(true);
    // Gives the vectors their n entries of -1. The bounds start empty, and the caller must add one
    // for each item in index order.
    resetvectors();
    for (int i = 0; i < n; ++i)
        order.add(i);
}

std::uint16_t BoundSet::isA() const {
    return cid::BoundSet;
}

void BoundSet::resetvectors() {
    scores.Flush();
    bvec1.Flush();
    bvec2.Flush();
    for (int i = 0; i < count; ++i) {
        scores.add(-1.0);
        bvec1.add(-1.0);
        bvec2.add(-1.0);
    }
}

void BoundSet::write(analysis* a) {
    writeref(a, owner);
    a->writestream << count;
    bvec1.write(a);
    bvec2.write(a);
    scores.write(a);
    order.write(a);
    bounds.arrwrite(1, a);
}

void BoundSet::read(analysis* a) {
    ana = a;
    owner = readref(a);
    count = a->readstream.readint();
    readvector(bvec1, a);
    readvector(bvec2, a);
    readvector(scores, a);
    readvector(order, a);
    // The array id written ahead of the bounds is taken off the stream here, as readvector does
    // for the vectors; arrread starts after it.
    std::uint16_t id;
    a->readstream >> id;
    bounds.Flush();
    bounds.arrread(1, a);
}

BoundSet* BoundSet::dup() {
    // Built with 0 items so that the constructor adds nothing to the order; the count and contents
    // follow.
    auto* d = new BoundSet(ana, owner, 0);
    d->count = count;
    copydoubles(d->scores, scores);
    copydoubles(d->bvec1, bvec1);
    copydoubles(d->bvec2, bvec2);
    copyints(d->order, order);
    for (int i = 0; i < bounds.GetItemsInContainer(); ++i)
        d->bounds.Add(bounds.b(i) ? bounds.b(i)->dup() : nullptr);
    return d;
}

void BoundSet::calcScores() {
    resetvectors();
    int n = std::min<int>(count, order.GetItemsInContainer());
    if (n <= 0) return; // no item: nothing to score
    Bound* unit = bounds.b(order.i(n - 1));
    // The unit sets the scale. If it is fixed, its own score does so instead of 1.
    if (unit && !unit->fixed) unit->score = 1.0;
    // With order 2, 0, 1 item 1 scores 1. Item 0 at twice the unit scores 2. Item 2, halfway
    // between item 0 and the sum of items 0 and 1, lies between 2 and 3 and scores 2.5.
    for (int i = n - 1; i >= 0; --i) {
        int c = order.i(i);
        Bound* b = bounds.b(c);
        if (!b || c < 0 || c >= scores.GetItemsInContainer()) continue;
        // Clears the score of the last run. calcScore would otherwise return it again once the
        // item's lists no longer give a sum.
        if (i != n - 1 && !b->fixed) b->score = -1.0;
        scores.set(b->calcScore(&scores, c, &bounds), c);
    }
}

double BoundSet::maxScore() {
    double best = -1e99;
    for (int i = 0; i < scores.GetItemsInContainer(); ++i)
        best = std::max(best, scores.d(i));
    return best;
}

double BoundSet::getScore(int i) {
    return i < 0 || i >= scores.GetItemsInContainer() ? -1.0 : scores.d(i);
}

double BoundSet::getUBound(int i) {
    Bound* b = bounds.b(i);
    return b ? b->ubound : -1.0;
}

double BoundSet::getLBound(int i) {
    Bound* b = bounds.b(i);
    return b ? b->lbound : -1.0;
}

void BoundSet::additem(namedclass* item, int position) {
    if (position < 0 || position > scores.GetItemsInContainer())
        position = scores.GetItemsInContainer();
    // The old indices shift before the new one goes in, or it would be shifted too. Inserting at 1
    // turns the order 2, 0, 1 into 3, 0, 2 and finally 1, 3, 0, 2.
    shiftlist(order, position);
    for (int j = 0; j < bounds.GetItemsInContainer(); ++j)
        if (Bound* b = bounds.b(j)) b->shiftfrom(position);
    scores.insert(-1.0, position);
    bvec1.insert(-1.0, position);
    bvec2.insert(-1.0, position);
    bounds.AddAt(new Bound(ana, item),
                 static_cast<unsigned>(std::min(position, bounds.GetItemsInContainer())));
    // Last in the order it would be the unit, and every score measured against the old unit
    // would be lost to an item nobody has placed yet.
    order.insert(position, 0);
    count = scores.GetItemsInContainer();
}

void BoundSet::delitem(int position) {
    if (position < 0) return;
    std::vector<double> kept;
    std::vector<bool> weighedit;
    // Scores and references are collected before anything is detached, while the lists still use
    // the old numbering. If the item was neither the unit nor on a list, no other score depends on
    // it and no repair is needed.
    bool listed = unit() == position;
    for (int j = 0; j < scores.GetItemsInContainer(); ++j) {
        if (j == position) continue;
        kept.push_back(scores.d(j));
        Bound* b = bounds.b(j);
        weighedit.push_back(b &&
                            (b->lower.findnum(position) >= 0 || b->upper.findnum(position) >= 0));
        listed = listed || weighedit.back();
    }
    scores.Detach(position);
    bvec1.Detach(position);
    bvec2.Detach(position);
    bounds.Detach(position);
    removefromlist(order, position);
    for (int j = 0; j < bounds.GetItemsInContainer(); ++j)
        if (Bound* b = bounds.b(j)) b->removeindex(position);
    count = scores.GetItemsInContainer();
    if (listed) keepscores(kept, weighedit);
}

int BoundSet::unit() const {
    const int n = order.GetItemsInContainer();
    return n > 0 ? order.i(n - 1) : -1;
}

bool BoundSet::placeagainstunit(int item, double ratio) {
    Bound* b = bounds.b(item);
    const int u = unit();
    if (!b || u < 0 || u == item || !(ratio > 0)) return false;
    // Position and fixed mark stay as they are, and the new factor shows in the scores at the next
    // calcScores.
    b->lower.Flush();
    b->upper.Flush();
    b->lower.add(u);
    b->factor = ratio;
    return true;
}

std::vector<double> BoundSet::scoresgiven() {
    std::unique_ptr<BoundSet> copy(dup());
    copy->calcScores();
    std::vector<double> out;
    for (int i = 0; i < copy->scores.GetItemsInContainer(); ++i)
        out.push_back(copy->scores.d(i));
    return out;
}

void BoundSet::makeunit(int item) {
    order.Detach(order.findnum(item));
    order.add(item);
    // The unit scores 1 whatever its lists say: they would only name items above it.
    if (Bound* b = bounds.b(item); b && !b->fixed) b->init();
}

void BoundSet::keepscores(const std::vector<double>& kept, const std::vector<bool>& weighedit) {
    const int n = static_cast<int>(kept.size());
    // The kept scores already use the new numbering, so they must match the order and the bounds
    // entry for entry.
    if (n == 0 || order.GetItemsInContainer() != n || bounds.GetItemsInContainer() != n) return;
    // Say items 0, 1, 2 scored 6, 2, 1, the first two as multiples of item 2, and item 2 leaves.
    // Item 1 is now the unit with kept score 2, item 0 has lost its only reference and is placed
    // at 6 / 2, and the scores become 3 and 1, in the old proportion.
    int u = unit();
    if (!(kept[u] > 0)) {
        // The item that came to stand last scored nothing: the last one that scored takes its
        // place as the unit.
        u = -1;
        for (int p = n - 1; p >= 0 && u < 0; --p)
            if (kept[order.i(p)] > 0) u = order.i(p);
        if (u < 0) return; // nothing scored, nothing to keep
        makeunit(u);
    }
    auto agrees = [&](const std::vector<double>& got) {
        if (static_cast<int>(got.size()) != n || !(got[u] > 0)) return false;
        for (int i = 0; i < n; ++i) {
            if ((kept[i] > 0) != (got[i] > 0)) return false;
            // Compares ratios to the unit by cross-multiplying, as the two sets of scores may
            // differ in scale: kept 6, 2 and got 3, 1 agree, since 3 * 2 equals 6 * 1. The
            // tolerance is relative and covers rounding.
            if (kept[i] > 0 &&
                std::abs(got[i] * kept[u] - kept[i] * got[u]) > 1e-13 * kept[i] * got[u])
                return false;
        }
        return true;
    };
    // The bounds that weighed the leaving item first; when the scores still move, all of them.
    for (bool all : {false, true}) {
        // Tested before each round, so that judgements are not rewritten when the proportions
        // already hold.
        if (agrees(scoresgiven())) return;
        for (int i = 0; i < n; ++i) {
            Bound* b = bounds.b(i);
            if (i == u || !b || (!all && !weighedit[static_cast<std::size_t>(i)])) continue;
            if (kept[i] > 0)
                placeagainstunit(i, kept[i] / kept[u]);
            else
                b->init();
        }
    }
}

void BoundSet::clear() {
    // Set first, because resetvectors fills the vectors to this count.
    count = 0;
    resetvectors();
    order.Flush();
    bounds.Flush();
}

void BoundSet::addalt(alter* x) {
    // The alternative's index must already be the place it is to take; delalt in turn needs the
    // index it still holds.
    if (x) additem(x, x->index);
}

void BoundSet::delalt(alter* x) {
    if (x) delitem(x->index);
}

void BoundSet::pastealt(alter* x, cutalt*) {
    addalt(x);
}

void BoundSet::purge(int i) {
    // The item keeps its place in the order. If it is the unit it still scores 1; otherwise,
    // unless fixed, it is left unscored.
    if (Bound* b = bounds.b(i)) b->init();
    for (int j = 0; j < bounds.GetItemsInContainer(); ++j)
        if (Bound* b = bounds.b(j); b && j != i) b->purge(i);
    calcScores();
}
