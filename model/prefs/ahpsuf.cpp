/*
 * Builds single-measure utilities from a matrix of pairwise comparisons. Matrix items stand for
 * labels or alternatives by position alone, so whatever adds or removes one must keep the matrix
 * in step with the list it mirrors. After such a change refit computes the priorities and then
 * calls the kind's calcranges, which lays the piecewise SUF through (level, priority) points.
 * Utilities come from the pieces or, for labels and the analysis' own alternatives, straight from
 * the priorities. Records are read in the order they are written, with fields depending on the
 * file type.
 */
#include "model/prefs/ahpsuf.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/sufpoints.h"

namespace {

// The reading factories pass no measure, so the object starts with an empty matrix.
QZObject* buildahpsuf(analysis*) {
    return new (std::nothrow) ahpsuf(nullptr);
}
QZObject* buildahplabsuf(analysis*) {
    return new (std::nothrow) ahplabsuf(nullptr);
}

[[maybe_unused]] const bool registeredahp = registerfactory(cid::ahpsuf, buildahpsuf);
[[maybe_unused]] const bool registeredalt = registerfactory(
    cid::ahpaltsuf, [](analysis*) -> QZObject* { return new (std::nothrow) ahpaltsuf(nullptr); });
[[maybe_unused]] const bool registeredlab = registerfactory(cid::ahplabsuf, buildahplabsuf);
// Older files store the label SUF under another id.
[[maybe_unused]] const bool registeredoldlab = registerfactory(cid::oldahplabsuf, buildahplabsuf);

// Record layout changes by file type.
constexpr std::int32_t kFirstAdjust = 9;
// Records from this type on hold ci, cr and lmax ahead of what follows; in older ones these fields
// are absent and must not be read.
constexpr std::int32_t kFirstSufFigures = 17;
constexpr std::int32_t kFirstIntWidth = 26;

bool islabelled(measure* m) {
    return m && m->labelled;
}

analysis* ownerof(measure* m) {
    return m ? m->owner : nullptr;
}

// The analysis' alternatives as a non-owning list.
void analysisalts(altarr& into, measure* m) {
    // The list passed in must already be set not to own its elements, as the alternatives stay the
    // analysis' property.
    into.Flush();
    if (analysis* a = ownerof(m))
        for (int i = 0; i < a->numalts(); ++i)
            into.Add(a->a(i));
}

// Reads the stored alternatives of an ahpsuf record: each is built from its whole record, then
// replaced by the analysis' alternative with the same index. A record naming no alternative of
// the analysis is malformed.
void readaltrefs(altarr& into, analysis* a) {
    iostr& s = a->readstream;
    std::uint16_t arrayid;
    s >> arrayid;
    std::int32_t n = s.readint();
    for (std::int32_t i = 0; i < n; ++i) {
        // The copy is needed only for its index and is freed at the end of each round. A null or
        // differently typed object fails the cast and ends in the error below.
        std::unique_ptr<QZObject> copy(s.readobj(1));
        auto* read = dynamic_cast<alter*>(copy.get());
        alter* own = read ? a->a(read->index) : nullptr;
        if (!own) {
            a->qzerror(u"Read wrong object type into array");
            throw qzioerror();
        }
        into.Add(own);
    }
}

// The level of an alternative on the measure, for the SUF's points.
double levelof(alter* x, measure* m) {
    return x ? x->getlev(m) : 0.0;
}

} // namespace

// ---- mavahpsuf ----

mavahpsuf::mavahpsuf(measure* m) : suf(m), ahpmat(new ahparray(0, ahparray::plain)) {
    newmatrix(itemcount());
}

mavahpsuf::~mavahpsuf() {
    delete ahpmat;
}

int mavahpsuf::itemcount() const {
    if (islabelled(meas)) return meas->numlabels();
    analysis* a = ownerof(meas);
    return a ? a->numalts() : 0;
}

void mavahpsuf::newmatrix(int n) {
    // The mode is taken before the old matrix is deleted. Pointers to the former matrix or its
    // rows are invalid after this call.
    int mode = ahpmat ? ahpmat->adjust : ahparray::plain;
    delete ahpmat;
    ahpmat = new ahparray(n, mode);
}

// Entries right of the diagonal default to 1, those left of it to -1. Inserting at 1 into two
// items, row 0 gets a 1 in column 1, the old row 1 gets a -1 there and becomes row 2, and the new
// row is -1, 1/3, 1. The matrix is made square first so that the column lands at the same place in
// each row, and a position past the end appends.
void mavahpsuf::insertitem(int position) {
    ahpmat->fitsquare();
    int n = ahpmat->items() + 1;
    position = std::clamp(position, 0, n - 1);
    for (int r = 0; r < n - 1; ++r)
        if (nvect* row = ahpmat->nv(r)) row->insert(r < position ? 1.0 : -1.0, position);
    auto* row = new nvect();
    for (int j = 0; j < n; ++j)
        row->add(j < position ? -1.0 : j == position ? 1.0 / n : 1.0);
    ahpmat->insert(row, position);
}

void mavahpsuf::setnum(int n, int op) {
    suf::setnum(n, op);
    ahpmat->setnum(n, op);
}

void mavahpsuf::calcsuf() {
    ahpmat->calcahp(false);
}

void mavahpsuf::refit() {
    // The order matters: calcranges reads the priorities that calcsuf has just computed.
    calcsuf();
    calcranges();
}

int mavahpsuf::setstat() {
    status = ahpmat->setstat();
    return status;
}

double mavahpsuf::priorityutility(int i) const {
    if (i < 0 || i >= ahpmat->items()) return 0.0;
    return epschk(ahpmat->priority(i));
}

void mavahpsuf::calcrngs(altarr& alternatives, bool rescale) {
    // The qualified call resets the pieces only. The initsuf of the derived kinds would also
    // replace the matrix and lose the comparisons.
    suf::initsuf();
    setstat();
    if (status == 0 || islabelled(meas) || !meas) return;
    // Items and alternatives are paired by position, so a surplus on either side is ignored.
    int n = std::min(alternatives.GetItemsInContainer(), ahpmat->items());
    std::vector<sufpoint> pts;
    pts.reserve(n);
    for (int i = 0; i < n; ++i)
        pts.push_back({levelof(alternatives.a(i), meas), ahpmat->priority(i)});
    if (!placeinrange(*this, pts, meas) || !rescale || pts.empty()) return;
    auto [lo, hi] = std::minmax_element(pts.begin(), pts.end(),
                                        [](auto& x, auto& y) { return x.level < y.level; });
    // The extreme levels must equal the range ends exactly. On a range of 0 to 100, levels 0, 40,
    // 100 are rescaled, while 10, 40, 100 keep the bare priorities.
    if (lo->level == meas->rangelow && hi->level == meas->rangehigh) renorm();
}

void mavahpsuf::initdefault() {
    // Derived initsuf methods call this one, so an unqualified call would recurse without end.
    suf::initsuf();
    newmatrix(itemcount());
    status = 0;
}

void mavahpsuf::copycomparisons(mavahpsuf* d) {
    copy(d);
    // The copy's constructor made a default matrix, which is freed before the duplicate takes its
    // place.
    delete d->ahpmat;
    d->ahpmat = ahpmat->dupcells();
    ahpmat->calcahp(false);
}

void mavahpsuf::writeadjusted(analysis* a) {
    suf::write(a);
    a->writestream << ahpmat->adjust << ahpmat->ci << ahpmat->cr << ahpmat->lmax;
    ahpmat->write(a);
}

void mavahpsuf::readadjusted(analysis* a) {
    suf::read(a);
    iostr& s = a->readstream;
    std::int32_t type = a->filetype;
    // The layout depends on the type: 8 has neither adjust nor figures, 12 has an integer adjust
    // only, 47 has a one-flag adjust and the figures. Without a stored adjust the matrix keeps the
    // mode it was constructed with.
    if (type >= kFirstAdjust) {
        if (type == 47 || type == 48) {
            bool b;
            s >> b;
            ahpmat->adjust = b ? 1 : 0;
        } else {
            ahpmat->adjust = s.readint();
        }
    }
    if (type >= kFirstSufFigures) s >> ahpmat->ci >> ahpmat->cr >> ahpmat->lmax;
    ahpmat->read(a);
    calcranges();
}

// ---- ahpsuf ----

ahpsuf::ahpsuf(measure* m) : mavahpsuf(m) {
    // Set before initsuf fills the list, since the alternatives belong to the analysis and must
    // outlive this SUF.
    alts.SetOwnsElements(false);
    initsuf();
}

ahpsuf::~ahpsuf() = default;

std::uint16_t ahpsuf::isA() const {
    return cid::ahpsuf;
}

void ahpsuf::write(analysis* a) {
    suf::write(a);
    a->writestream << ahpmat->ci << ahpmat->cr << ahpmat->lmax;
    alts.arrwrite(1, a);
    ahpmat->write(a);
}

void ahpsuf::read(analysis* a) {
    suf::read(a);
    if (a->filetype >= kFirstSufFigures) {
        // The three stored figures are read only to reach the alternatives behind them.
        double skipped;
        a->readstream >> skipped >> skipped >> skipped;
    }
    alts.Flush();
    readaltrefs(alts, a);
    ahpmat->read(a);
}

const char16_t* ahpsuf::nameOf() {
    return u"AHP SUF";
}

void ahpsuf::initsuf() {
    suf::initsuf();
    analysisalts(alts, meas);
    // Sized from the list just filled, so that item i is alts' element i from the start.
    newmatrix(alts.GetItemsInContainer());
    status = 0;
}

suf* ahpsuf::dup() {
    auto* d = new ahpsuf(meas);
    copy(d);
    // The constructor listed the analysis' present alternatives; they give way to the ones
    // compared here, in the same order as the copied matrix.
    d->alts.Flush();
    for (int i = 0; i < alts.GetItemsInContainer(); ++i)
        d->alts.Add(alts.a(i));
    delete d->ahpmat;
    d->ahpmat = ahpmat->dupcells();
    d->ahpmat->calcahp(false);
    return d;
}

void ahpsuf::addalt(alter* x) {
    if (!x) return;
    alts.Add(x);
    // List and matrix both grow at the end, which keeps their positions matched.
    ahpmat->fitsquare();
    ahpmat->addrow();
    refit();
}

void ahpsuf::delalt(alter* x) {
    int at = alts.Find(x);
    if (at < 0) return;
    // Row and list entry leave from the same position before refit pairs the two again. Detach
    // takes the alternative out of the list without deleting it.
    ahpmat->delrow(at);
    alts.Detach(at);
    refit();
}

void ahpsuf::pastealt(alter* x, cutalt*) {
    addalt(x);
}

void ahpsuf::calcranges() {
    calcrngs(alts, true);
}

// ---- ahpaltsuf ----

ahpaltsuf::ahpaltsuf(measure* m) : mavahpsuf(m) {}

ahpaltsuf::ahpaltsuf(ahplabsuf& from) : mavahpsuf(from.meas) {
    delete ahpmat;
    ahpmat = from.ahpmat->dupcells();
    // The priorities have to exist before calcranges lays the pieces through them.
    ahpmat->calcahp(false);
    calcranges();
}

std::uint16_t ahpaltsuf::isA() const {
    return cid::ahpaltsuf;
}

void ahpaltsuf::write(analysis* a) {
    writeadjusted(a);
}

void ahpaltsuf::read(analysis* a) {
    readadjusted(a);
}

const char16_t* ahpaltsuf::nameOf() {
    switch (ahpmat->adjust) {
    case ahparray::adjusted:
        return u"Adjusted AHP";
    case ahparray::ideal:
        return u"Ideal AHP";
    default:
        return u"Analytic Hierarchy Process";
    }
}

void ahpaltsuf::initsuf() {
    initdefault();
}

suf* ahpaltsuf::dup() {
    auto* d = new ahpaltsuf(meas);
    copycomparisons(d);
    return d;
}

void ahpaltsuf::addalt(alter* x) {
    if (!x) return;
    // Here item i is the analysis' alternative with index i, so a newcomer is inserted at its
    // index, not appended.
    insertitem(x->index);
    refit();
}

void ahpaltsuf::delalt(alter* x) {
    if (!x) return;
    // Relies on x still carrying the index its item has in the matrix.
    ahpmat->delrow(x->index);
    refit();
}

void ahpaltsuf::pastealt(alter* x, cutalt*) {
    addalt(x);
}

double ahpaltsuf::u(const char16_t*) {
    return 0.0;
}

double ahpaltsuf::u(alter* x) {
    if (!x) return 0.0;
    analysis* a = ownerof(meas);
    int i = x->index;
    // The index alone is not enough: an alternative outside the analysis may carry index 2 as
    // well, and it must get the utility of its own level from the pieces, not the priority of item
    // 2.
    if (a && a->a(i) == x && i < ahpmat->items()) return priorityutility(i);
    return epschk(suf::u(x->getlev(meas)));
}

double ahpaltsuf::u(double x) {
    return suf::u(x);
}

void ahpaltsuf::calcranges() {
    altarr all;
    // Without this the local list would delete the analysis' alternatives on leaving the method.
    all.SetOwnsElements(false);
    analysisalts(all, meas);
    // No rescaling, so the pieces run through the same priorities that u gives for the
    // alternatives.
    calcrngs(all, false);
}

// ---- ahplabsuf ----

ahplabsuf::ahplabsuf(measure* m) : mavahpsuf(m) {}

std::uint16_t ahplabsuf::isA() const {
    return cid::ahplabsuf;
}

void ahplabsuf::write(analysis* a) {
    writeadjusted(a);
}

void ahplabsuf::read(analysis* a) {
    readadjusted(a);
}

QZObject* ahplabsuf::fixupgrp(bool) {
    if (!meas || meas->labelled) return this;
    // The new SUF duplicates the cells before this one is deleted. The caller must go on with the
    // returned pointer, as this object may be gone.
    auto* converted = new ahpaltsuf(*this);
    delete this;
    return converted;
}

const char16_t* ahplabsuf::nameOf() {
    switch (ahpmat->adjust) {
    case ahparray::plain:
        return u"Analytic Hierarchy Process";
    case ahparray::adjusted:
        return u"Adjusted AHP";
    case ahparray::ideal:
        return u"Ideal AHP";
    default:
        return u"";
    }
}

void ahplabsuf::initsuf() {
    initdefault();
}

suf* ahplabsuf::dup() {
    auto* d = new ahplabsuf(meas);
    copycomparisons(d);
    return d;
}

double ahplabsuf::u(const char16_t* label) {
    if (!meas || !meas->labels || !label) return 0.0;
    return priorityutility(meas->labels->getidx(label));
}

double ahplabsuf::u(alter* x) {
    // An alternative without a level object still answers through its numeric level; only a null
    // alternative gives 0.
    level* l = x ? x->getlevel(meas) : nullptr;
    if (!l) return x ? epschk(suf::u(x->getlev(meas))) : 0.0;
    if (l->isA() == cid::labellevel) return u(static_cast<labellevel*>(l)->label.c_str());
    return epschk(suf::u(l->cv()));
}

double ahplabsuf::u(double x) {
    return suf::u(x);
}

void ahplabsuf::calcranges() {
    // Qualified for the same reason as in calcrngs: this class' initsuf would discard the
    // comparisons.
    suf::initsuf();
    setstat();
    if (status == 0 || !meas) return;
    int n = ahpmat->items();
    std::vector<sufpoint> pts;
    pts.reserve(n);
    // Labels lie at levels counted from 1, so the third label, item 2, gives a point at level 3.
    for (int i = 0; i < n; ++i)
        pts.push_back({i + 1.0, ahpmat->priority(i)});
    placeinrange(*this, pts, meas);
}

// The makers return null when there is no memory for the object itself, so callers have to check.
ahpsuf* makeahpsuf(measure* m) {
    return new (std::nothrow) ahpsuf(m);
}

ahpaltsuf* makeahpaltsuf(measure* m) {
    return new (std::nothrow) ahpaltsuf(m);
}

ahplabsuf* makeahplabsuf(measure* m) {
    return new (std::nothrow) ahplabsuf(m);
}
