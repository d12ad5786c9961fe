/*
 * Keeps one utility per label of a labelled measure, or else one per alternative, in utils and
 * answers utility queries from it. initsuf fills the entries with a straight-line default, which
 * the constructor replaces with values read off an assessed current SUF. Position alone ties an
 * entry to its label or alternative, so addalt and delalt have to follow changes in the list of
 * alternatives. Labels and alternatives with an entry are answered from utils, while plain levels
 * go through the pieces that calcranges builds from the entries.
 */
#include "model/prefs/directsuf.h"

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

// The reader's object starts without a measure, so utils stays empty until read fills it.
[[maybe_unused]] const bool registereddirectsuf = registerfactory(
    cid::directsuf, [](analysis*) -> QZObject* { return new (std::nothrow) directsuf(nullptr); });

bool haslabels(measure* m) {
    return m && m->labelled;
}

analysis* analysisof(measure* m) {
    return m ? m->owner : nullptr;
}

} // namespace

directsuf::directsuf(measure* m) : suf(m) {
    initsuf();
    analysis* a = analysisof(m);
    suf* current = a ? a->getcursuf(m) : nullptr;
    // The default entries stay unless another, assessed SUF is current for the measure; an SUF
    // that is itself the current one cannot be its own source.
    if (!current || current == this || current->status <= 0) return;
    utils.Flush();
    if (haslabels(m)) {
        for (int i = 0; i < m->numlabels(); ++i)
            utils.add(current->u(m->labels->str(i)));
    } else {
        for (int i = 0; i < a->numalts(); ++i)
            utils.add(current->u(a->a(i)));
    }
}

directsuf::~directsuf() = default;

std::uint16_t directsuf::isA() const {
    return cid::directsuf;
}

void directsuf::write(analysis* a) {
    suf::write(a);
    a->writestream << (meas ? meas->index : -1) << status;
    utils.write(a);
}

void directsuf::read(analysis* a) {
    suf::read(a);
    iostr& s = a->readstream;
    meas = storedmeasure(a);
    status = s.readint();
    utils.Flush();
    std::uint16_t id;
    // The vector's record begins with its class id, which has to be consumed before readstored.
    s >> id;
    utils.readstored(a);
}

const char16_t* directsuf::nameOf() {
    return u"Direct Assessment";
}

// Labels get evenly spaced utilities in list order, so five labels give 1, 0.75, 0.5, 0.25 and 0.
// Alternatives are placed linearly between the lowest and highest level present: levels 10, 20 and
// 30 give 0, 0.5 and 1 when more is better, and 1, 0.5 and 0 when less is.
void directsuf::initsuf() {
    utils.Flush();
    if (haslabels(meas)) {
        int n = meas->numlabels();
        if (n < 2) {
            utils.add(1.0);
        } else {
            for (int i = 1; i <= n; ++i)
                utils.add(static_cast<double>(n - i) / (n - 1));
        }
    } else if (analysis* a = analysisof(meas)) {
        int n = a->numalts();
        std::vector<double> levels(n);
        double lo = 1e99;
        double hi = -1e99;
        for (int i = 0; i < n; ++i) {
            levels[i] = a->a(i)->getlev(meas);
            lo = std::min(lo, levels[i]);
            hi = std::max(hi, levels[i]);
        }
        for (double x : levels) {
            // Equal levels, or a single alternative, would make the divisor zero.
            if (lo == hi)
                utils.add(1.0);
            else
                utils.add(meas->morebetter ? (x - lo) / (hi - lo) : (x - hi) / (lo - hi));
        }
    }
    suf::initsuf();
}

suf* directsuf::dup() {
    auto* d = new directsuf(meas);
    copy(d);
    // The constructor has already put entries into the copy; they go before this object's are
    // duplicated, as each vector owns its numbers.
    d->utils.Flush();
    for (int i = 0; i < utils.GetItemsInContainer(); ++i)
        d->utils.Add(utils.n(i)->dup());
    return d;
}

// Stretches label utilities to run from 0 to 1, so 0.2, 0.5 and 0.8 become 0, 0.5 and 1. Entries
// per alternative are left as entered.
void directsuf::renorm() {
    int n = utils.GetItemsInContainer();
    if (haslabels(meas) && n > 0) {
        double lo = 1e99;
        double hi = -1e99;
        for (int i = 0; i < n; ++i) {
            lo = std::min(lo, utils.d(i));
            hi = std::max(hi, utils.d(i));
        }
        if (lo != hi && !(lo == 0.0 && hi == 1.0)) {
            for (int i = 0; i < n; ++i)
                utils.set((utils.d(i) - lo) / (hi - lo), i);
        }
    }
    suf::renorm();
}

void directsuf::setnum(int n, int op) {
    suf::setnum(n, op);
    utils.setnum(n, op);
}

void directsuf::addalt(alter* a) {
    if (haslabels(meas) || !a) return;
    // Inserting at the alternative's own index shifts the later entries along with their
    // alternatives.
    utils.insert(0.0, a->index);
}

void directsuf::delalt(alter* a) {
    if (haslabels(meas) || !a) return;
    utils.Detach(a->index);
}

void directsuf::pastealt(alter* a, cutalt*) {
    addalt(a);
}

double directsuf::u(const char16_t* label) {
    if (!haslabels(meas) || !meas->labels) return 0.0;
    int i = meas->labels->getidx(label);
    if (i < 0 || i >= utils.GetItemsInContainer()) return 0.0;
    return epschk(utils.d(i));
}

double directsuf::u(alter* a) {
    if (haslabels(meas)) {
        level* l = a->getlevel(meas);
        // Without a level object the numeric level is read off the curve; a group level further
        // down uses its current value in the same way.
        if (!l) return epschk(suf::u(a->getlev(meas)));
        if (l->isA() == cid::labellevel && !l->isgrp())
            return u(static_cast<labellevel*>(l)->label.c_str());
        return epschk(suf::u(l->cv()));
    }
    // An alternative of its own has its entry; a hypothetical one (index -1, as the tradeoffs
    // the weights imply and the measure equivalents build) or one past the entries has the
    // utility of its level on the pieces through the entries, as a tradeoff's levels have.
    if (a->index >= 0 && a->index < utils.GetItemsInContainer()) return epschk(utils.d(a->index));
    return epschk(u(a->getlev(meas)));
}

double directsuf::u(double x) {
    return suf::u(x);
}

// The entered points are taken from the least preferred to the most preferred; each one
// splits the top piece, which runs from the previous point to the most preferred range end.
void directsuf::calcranges() {
    if (status == 0) {
        // The base version is named explicitly because this class's own initsuf would overwrite
        // the entered utilities.
        suf::initsuf();
        return;
    }
    suf::initsuf();
    status = 2;
    if (!meas) return;
    analysis* a = analysisof(meas);
    int count = haslabels(meas) ? meas->numlabels() : (a ? a->numalts() : 0);
    // The smaller count keeps both the level lookup and the entry lookup within bounds when the
    // two differ.
    int n = std::min(count, utils.GetItemsInContainer());
    std::vector<sufpoint> pts;
    pts.reserve(n);
    for (int i = 0; i < n; ++i)
        pts.push_back({meas->rnglev(i), utils.d(i)});
    placeinrange(*this, pts, meas);
}

directsuf* makedirectsuf(measure* m) {
    return new (std::nothrow) directsuf(m);
}
