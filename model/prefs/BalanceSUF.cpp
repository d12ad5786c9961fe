#include "model/prefs/BalanceSUF.h"

#include <memory>
#include <new>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/core/sortkeys.h"
#include "model/prefs/BoundSet.h"

namespace {

[[maybe_unused]] const bool registeredbalancesuf =
    registerfactory(cid::BalanceSUF, [](analysis* a) -> QZObject* {
        return new (std::nothrow) BalanceSUF(nullptr, a);
    });

// Replaces the order by the sorted one when it lists every item once.
void takeorder(BoundSet& set, std::unique_ptr<qzint> sorted) {
    if (!sorted || sorted->GetItemsInContainer() != set.count) return;
    set.order.Flush();
    for (int i = 0; i < sorted->GetItemsInContainer(); ++i)
        set.order.add(sorted->i(i));
}

} // namespace

BalanceSUF::BalanceSUF(measure* m, analysis* a) : suf(m), ana(a) {
    initsuf();
}

BalanceSUF::~BalanceSUF() {
    delete bset;
}

std::uint16_t BalanceSUF::isA() const {
    return cid::BalanceSUF;
}

void BalanceSUF::write(analysis* a) {
    suf::write(a);
    a->writestream << (meas ? meas->index : -1) << status;
    bset->write(a);
}

void BalanceSUF::read(analysis* a) {
    suf::read(a);
    ana = a;
    meas = storedmeasure(a);
    status = a->readstream.readint();
    bset->read(a);
    // The scale is derived from the scores and not stored; without it every utility would
    // come out negated until the next assessment.
    calcranges();
}

const char16_t* BalanceSUF::nameOf() {
    return u"Balance Beam SUF";
}

void BalanceSUF::initsuf() {
    suf::initsuf();
    delete bset;
    int n = ana && meas ? ana->numalts() : 0;
    bset = new BoundSet(ana, meas, n);
    if (n > 0)
        takeorder(*bset, std::unique_ptr<qzint>(setsort(ana, meas, sortlist::alternatives,
                                                        IDC_SORT_VALUE, IDC_SORT_DESCENDING)));
    scale = -1.0;
    bset->bounds.Flush();
    for (int i = 0; i < n; ++i)
        bset->bounds.Add(new Bound(ana, ana->a(i)));
}

suf* BalanceSUF::dup() {
    auto* d = new BalanceSUF(meas, ana);
    copy(d);
    delete d->bset;
    d->bset = bset->dup();
    d->scale = scale;
    return d;
}

// The scale is the largest score of the alternatives there are: as a file read again
// computes it, so that what is shown is what the saved file gives.
void BalanceSUF::addalt(alter* x) {
    bset->addalt(x);
    if (scale > 0) calcranges();
}

void BalanceSUF::delalt(alter* x) {
    bset->delalt(x);
    if (scale > 0) calcranges();
}

void BalanceSUF::pastealt(alter* x, cutalt*) {
    addalt(x);
}

double BalanceSUF::u(const char16_t*) {
    return 0.0;
}

double BalanceSUF::u(alter* x) {
    if (!x) return 0.0;
    // A hypothetical alternative (index -1: the tradeoffs the weights imply, the measure
    // equivalents) has no score: the utility of its level on the pieces, as a tradeoff's
    // levels have.
    if (x->index < 0) return epschk(suf::u(x->getlev(meas)));
    return epschk(bset->getScore(x->index) / scale);
}

double BalanceSUF::u(double x) {
    return suf::u(x);
}

void BalanceSUF::calcranges() {
    scale = bset->maxScore();
    if (scale <= 0) scale = 100.0;
}

BalanceSUF* makeBalanceSUF(measure* m, analysis* a) {
    return new (std::nothrow) BalanceSUF(m, a);
}
