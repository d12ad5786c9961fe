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

namespace {

[[maybe_unused]] const bool registered = registerfactory(
    cid::directsuf, [](analysis*) -> QZObject* { return new (std::nothrow) directsuf(nullptr); });

bool haslabels(measure* m) {
    return m && m->labelled;
}

analysis* analysisof(measure* m) {
    return m ? m->owner : nullptr;
}

// One entered point of calcranges: its level, its utility and whether it is still open.
struct point {
    double level;
    double utility;
    bool open = true;
};

// The least preferred open point (see calcranges); -1 when none is open. A point on the
// chosen level with a smaller utility replaces the choice and closes it.
int leastpreferredpoint(std::vector<point>& pts, bool morebetter) {
    double c = morebetter ? 1e99 : -1e99;
    int d = -1;
    for (int j = 0; j < static_cast<int>(pts.size()); ++j) {
        point& p = pts[j];
        if (!p.open) continue;
        double e = p.level;
        if (morebetter ? e > c : e < c) continue;
        if (e == c && d >= 0) {
            if (p.utility < pts[d].utility) {
                pts[d].open = false;
                d = j;
            }
            continue;
        }
        d = j;
        c = e;
    }
    return d;
}

} // namespace

directsuf::directsuf(measure* m) : suf(m) {
    initsuf();
    analysis* a = analysisof(m);
    suf* current = a ? a->getcursuf(m) : nullptr;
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
    s >> id;
    utils.readstored(a);
}

const char16_t* directsuf::nameOf() {
    return u"Direct Assessment";
}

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
    d->utils.Flush();
    for (int i = 0; i < utils.GetItemsInContainer(); ++i)
        d->utils.Add(utils.n(i)->dup());
    return d;
}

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
        if (!l) return epschk(suf::u(a->getlev(meas)));
        if (l->isA() == cid::labellevel && !l->isgrp())
            return u(static_cast<labellevel*>(l)->label.c_str());
        return epschk(suf::u(l->cv()));
    }
    if (a->index < 0) return -1.0;
    if (a->index < utils.GetItemsInContainer()) return epschk(utils.d(a->index));
    return epschk(u(a->getlev(meas)));
}

double directsuf::u(double x) {
    return suf::u(x);
}

// The entered points are taken from the least preferred to the most preferred; each one
// splits the top piece, which runs from the previous point to the most preferred range end.
void directsuf::calcranges() {
    if (status == 0) {
        suf::initsuf();
        return;
    }
    suf::initsuf();
    status = 2;
    if (!meas) return;
    analysis* a = analysisof(meas);
    int count = haslabels(meas) ? meas->numlabels() : (a ? a->numalts() : 0);
    int n = std::min(count, utils.GetItemsInContainer());
    std::vector<point> pts;
    pts.reserve(n);
    double lo = 1e99;
    double hi = -1e99;
    for (int i = 0; i < n; ++i) {
        pts.push_back({meas->rnglev(i), utils.d(i)});
        lo = std::min(lo, pts.back().level);
        hi = std::max(hi, pts.back().level);
    }
    double rlo = std::min(meas->rangelow, meas->rangehigh);
    double rhi = std::max(meas->rangelow, meas->rangehigh);
    if (n > 0 && (lo < rlo || hi > rhi)) return;

    bool more = meas->morebetter;
    for (int pass = 0; pass < n; ++pass) {
        int d = leastpreferredpoint(pts, more);
        if (d < 0) break;
        pts[d].open = false;
        double c = pts[d].level;
        double g = pts[d].utility;
        sufrng* p = ranges.sr(0);
        double e = more ? p->xlo : p->xhi;
        double f = more ? p->xhi : p->xlo;
        double ue = p->u(e);
        double uf = p->u(f);
        if (c == e) {
            p->initrng(c, f, g, uf);
        } else if (c == f) {
            p->initrng(e, c, ue, g);
        } else {
            ranges.AddAt(new sufrng(c, f, g, uf), 0);
            p->initrng(e, c, ue, g);
        }
    }
}

directsuf* makedirectsuf(measure* m) {
    return new (std::nothrow) directsuf(m);
}
