/*
 * Derives a MUF's weights from pairwise comparisons of its members. The matrix holds one item per
 * member in the order of the list, so methods that add or remove members change both sides
 * together. solvek leads from comparisons to weights: priorities, then the correction for
 * representatives, then renorm and the interaction solve. copydata goes the other way and fills
 * the matrix from weights, and movemembers mixes both, keeping old judgements where the source was
 * of this kind.
 */
#include "model/prefs/ahpmuf.h"

#include <memory>
#include <new>
#include <vector>

#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/makeobject.h"
#include "model/core/number.h"
#include "model/prefs/interact.h"
#include "model/prefs/representatives.h"
#include "model/prefs/tradeset.h"

namespace {

[[maybe_unused]] const bool registeredahpmuf = registerfactory(cid::ahpmuf, [](analysis* a) -> QZObject* {
    return new (std::nothrow) ahpmuf(nullptr, a ? a->readingset : nullptr);
});

// A missing cell becomes the default entry: (2, 0) gives -1 and (0, 2) gives 1. Either way the
// result is a new number, so two matrices do not share a cell.
number* duplicate(const ahparray& m, int row, int column) {
    number* x = m.n(row, column);
    return x ? x->dup() : new number(row > column ? -1.0 : 1.0);
}

// Carries the judgement on one pair of items from the old matrix (positions k < l) to the new
// one (positions p, q): the comparison and its mark, the comparison inverted when the pair's
// order has turned.
void carrypair(const ahparray& old, int k, int l, ahparray& now, int p, int q) {
    if (p < q) {
        now.set(duplicate(old, k, l), p, q);
        now.set(duplicate(old, l, k), q, p);
    } else {
        // The comparison sits above the diagonal and its mark below. When k = 0, l = 1 move to p =
        // 2, q = 1, cell (1, 2) takes the ratio of 1 to 0 and cell (2, 1) the old mark.
        now.set(new number(old.ratio(l, k)), q, p);
        now.set(duplicate(old, l, k), p, q);
    }
}

} // namespace

ahpmuf::ahpmuf(goal* g, tradeset* t)
    : muf(g, t), ahpmat(new ahpreparray(&members, members.GetItemsInContainer())) {
    allowreps = 0;
}

ahpmuf::~ahpmuf() {
    delete ahpmat;
}

std::uint16_t ahpmuf::isA() const {
    return cid::ahpmuf;
}

void ahpmuf::write(analysis* a) {
    muf::write(a);
    ahpmat->write(a);
}

void ahpmuf::read(analysis* a) {
    muf::read(a);
    ahpmat->read(a);
    ahpmat->adjust = ahparray::plain;
}

muf* ahpmuf::dup() {
    auto* d = new ahpmuf(mgoal, prefset);
    d->copy(this);
    ahpreparray& to = *d->ahpmat;
    // The constructor has already made default items; they go first, or the copied rows would be
    // added behind them.
    to.flushall();
    to.adjust = ahparray::plain;
    to.ci = ahpmat->ci;
    to.cr = ahpmat->cr;
    to.lmax = ahpmat->lmax;
    if (qzint* ids = ahpmat->repids) {
        analysis* a = owneranalysis();
        int n = ids->GetItemsInContainer();
        for (int i = 0; i < n; ++i) {
            to.reps.Add(pastedrep(a, *ids, i, d->members.mem(i)));
            auto* row = new nvect();
            // Going cell by cell gives a full n by n matrix even where the source has gaps, which
            // duplicate fills with defaults.
            for (int j = 0; j < n; ++j)
                row->Add(duplicate(*ahpmat, i, j));
            to.Add(row);
        }
        return d;
    }
    for (int i = 0; i < ahpmat->reps.GetItemsInContainer(); ++i)
        to.reps.Add(ahpmat->reps.mem(i));
    for (int r = 0; r < ahpmat->items(); ++r)
        to.Add(ahpmat->nv(r)->dup());
    return d;
}

muf* ahpmuf::fresh(goal* g, tradeset* t) {
    return new ahpmuf(g, t);
}

void ahpmuf::solvek() {
    int n = members.GetItemsInContainer();
    if (status == 0 || n <= 1) {
        zeroout();
        setdefault();
        return;
    }
    ahpmat->calcahp(false);
    // Starting from zeros keeps p as long as the member list even when the matrix has fewer items.
    std::vector<double> p(n, 0.0);
    for (int i = 0; i < n && i < ahpmat->items(); ++i)
        p[i] = ahpmat->priority(i);
    if (!weightsfromreps(*this, ahpmat->reps, p)) {
        zeroout();
        setdefault();
    }
    zeroout();
    renorm();
    iact->solvek(this);
    solved = 1;
}

void ahpmuf::copydata(muf* src) {
    if (!src || src == this) return;
    allowreps = src->allowreps;
    // A source without assessments passes on allowreps alone; weights and comparisons here stay as
    // they were.
    if (src->status <= 0) return;
    muf::copydata(src);
    // Reads this MUF's own weights, so the base copy has to come first.
    ahpmat->fillfromks(&weights);
    // Every comparison the weights give is assessed: complete, unless there is no pair to
    // compare, when the defaults stand as the pane shows them.
    setstat();
}

const char16_t* ahpmuf::mufname() {
    return u"Analytic Hierarchy Process";
}

void ahpmuf::movemembers(goal* g, muf* old, double x) {
    bool taken = old && old->status >= 1;
    std::vector<member*> formermembers;
    std::vector<member*> formerreps;
    std::unique_ptr<ahparray> formercells;
    // The former order, representatives and cells are saved before the base move, so the steps
    // after it do not depend on what the move leaves in old. The class id check is what makes the
    // cast valid.
    if (taken && old->isA() == cid::ahpmuf) {
        auto* same = static_cast<ahpmuf*>(old);
        for (int i = 0; i < same->members.GetItemsInContainer(); ++i) {
            formermembers.push_back(same->members.mem(i));
            formerreps.push_back(same->ahpmat->reps.mem(i));
        }
        formercells.reset(same->ahpmat->dupcells());
    }
    // Members from this position on are the ones that came. With 2 here before and 2 arriving, the
    // loop below compares pairs (0, 2), (1, 2), (0, 3) and (1, 3); pair (2, 3) is left to
    // carrypair.
    const int before = members.GetItemsInContainer();
    muf::movemembers(g, old, x);
    // The rows made for the members that came hold the weights they had while they were
    // being added, not those they came with: against every member that was here they are
    // compared again as the weights they came with say, so that the priorities keep them.
    for (int j = before; taken && j < members.GetItemsInContainer(); ++j)
        for (int i = 0; i < before; ++i)
            ahpmat->comparebyweights(i, j, weights.d(i), weights.d(j));
    if (!formercells) {
        if (taken) ahpmat->calcahp(false);
        return;
    }
    int n = static_cast<int>(formermembers.size());
    std::vector<int> now(n);
    for (int k = 0; k < n; ++k) {
        // A former member that is not in the list now has a negative position, and its
        // representative and pairs are skipped.
        now[k] = position(formermembers[k]);
        if (now[k] >= 0 && formerreps[k]) ahpmat->reps.set(formerreps[k], now[k]);
    }
    int items = formercells->items();
    for (int k = 0; k < n && k < items; ++k)
        for (int l = k + 1; l < n && l < items; ++l)
            if (now[k] >= 0 && now[l] >= 0) carrypair(*formercells, k, l, *ahpmat, now[k], now[l]);
    ahpmat->calcahp(false);
}

void ahpmuf::delmember(member* m) {
    int i = position(m);
    // The position is looked up while m is still listed, since the base call below removes it. A
    // negative one means m is no member here but may still represent one.
    if (i >= 0) {
        ahpmat->delmember(i);
    } else {
        repsgiveway(ahpmat->reps, m);
    }
    muf::delmember(m);
}

int ahpmuf::setstat() {
    status = ahpmat->setstat();
    return status;
}

void ahpmuf::addmember(member* m, double w) {
    if (!m || position(m) >= 0) return;
    int n = members.GetItemsInContainer();
    // The base call comes first because the matrix reads the new weight from weights. With 3
    // members present, a weight of 0 becomes 1/4.
    muf::addmember(m, w == 0.0 ? 1.0 / (n + 1) : w);
    ahpmat->addmember(m, &weights);
}

void ahpmuf::setnum(int n, int op) {
    muf::setnum(n, op);
    ahpmat->setnum(n, op);
}

void ahpmuf::flushall() {
    muf::flushall();
    ahpmat->flushall();
}

void ahpmuf::recordunique() {
    ahpmat->recordunique();
    muf::recordunique();
}

ahpmuf* makeahpmuf(goal* g, tradeset* t) {
    return new (std::nothrow) ahpmuf(g, t);
}
