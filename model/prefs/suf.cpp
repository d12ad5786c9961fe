#include "model/prefs/suf.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"

namespace {

[[maybe_unused]] const bool registeredsuf = registerfactory(
    cid::suf, [](analysis*) -> QZObject* { return new (std::nothrow) suf(nullptr); });
[[maybe_unused]] const bool registeredrng = registerfactory(
    cid::sufrng, [](analysis*) -> QZObject* { return new (std::nothrow) sufrng(0, 1, 0, 1); });

// Below this file type the midpoints are stored as plain doubles.
constexpr std::int32_t kFirstNumberMidpoints = 20;
// Bound of the curve fit's passes; each pass moves the midpoint level towards the middle.
constexpr int kMaxFitPasses = 1000;

// The normalised curve (1 - e^(-k s)) / (1 - e^(-k)) passes through (t, m) where this is 0.
double fitfunction(double k, double t, double m) {
    return std::exp(-k * t) - m * std::exp(-k) - (1.0 - m);
}

// One pass of the search for k: the root of the fit function on the side where the function
// changes sign, by bisection. Returns the residual v at the search's upper end.
double fitpass(double t, double m, double& k) {
    double lo = 1e-11;
    double hi = 40.0;
    double flo = fitfunction(lo, t, m);
    double v = fitfunction(hi, t, m);
    double sign = flo * v > 0 ? -1.0 : 1.0;
    k = sign * (hi + lo) / 2;
    lo *= sign;
    hi *= sign;
    for (int step = 0; step < 100 && std::fabs(v) > 1e-8; ++step) {
        double w = fitfunction(k, t, m);
        if (v * w > 0) {
            hi = k;
            v = w;
            k = (lo + k) / 2;
        } else {
            lo = k;
            k = (hi + k) / 2;
        }
    }
    return v;
}

// The level range of a measure, most and least preferred ends; 0 to 1, more is better,
// without one.
double leastpreferred(measure* m) {
    if (!m) return 0.0;
    return m->morebetter ? m->rangelow : m->rangehigh;
}

double mostpreferred(measure* m) {
    if (!m) return 1.0;
    return m->morebetter ? m->rangehigh : m->rangelow;
}

} // namespace

// The measure a stored SUF names; a reference to none makes the record malformed.
measure* storedmeasure(analysis* a) {
    measure* m = a->m(a->readstream.readint());
    if (!m) throw qzioerror();
    return m;
}

// ---- sufrng ----

sufrng::sufrng(double x1, double x2, double u1, double u2)
    : midlev(new number(0.0)), midu(new number(0.0)) {
    initrng(x1, x2, u1, u2);
}

sufrng::~sufrng() {
    delete midlev;
    delete midu;
}

std::uint16_t sufrng::isA() const {
    return cid::sufrng;
}

void sufrng::write(analysis* an) {
    iostr& s = an->writestream;
    s << xhi << xlo;
    midlev->write(an);
    midu->write(an);
    s << a << b << c;
}

void sufrng::read(analysis* an) {
    iostr& s = an->readstream;
    s >> xhi >> xlo;
    if (an->filetype >= kFirstNumberMidpoints) {
        std::unique_ptr<number> lev(s.readnum());
        std::unique_ptr<number> ut(s.readnum());
        delete midlev;
        midlev = lev.release();
        delete midu;
        midu = ut.release();
    } else {
        double lev, ut;
        s >> lev >> ut;
        midlev->set(lev);
        midu->set(ut);
    }
    s >> a >> b >> c;
    double mu = midu->v(0);
    if (mu > 1.0 || mu < 0.0) midu->set(u(midlev->v(0)));
}

void sufrng::initrng(double x1, double x2, double u1, double u2) {
    b = x1 == x2 ? 0.0 : (u2 - u1) / (x2 - x1);
    a = epschk(u2 - x2 * b);
    c = 0.0;
    xlo = std::min(x1, x2);
    xhi = std::max(x1, x2);
    delete midlev;
    delete midu;
    midlev = new number((x1 + x2) / 2);
    midu = new number((u1 + u2) / 2);
}

double sufrng::invu(double y) {
    // A flat piece (b = 0, straight or curved) has every level or none at utility y.
    if (b == 0.0) {
        if (y == a) return 0.0;
        return y > a ? 1e99 : -1e99;
    }
    // A level of 0 comes out as -0 where the piece falls (0 / -b) or at the curve's z = 1
    // (-log 1): it is shown as 0.
    auto level = [](double x) { return x == 0.0 ? 0.0 : x; };
    if (c == 0.0) return level((y - a) / b);
    double z = (y - a) / b;
    if (z < 0) return b < 0 ? -1e99 : 1e99;
    if (z == 0) return c > 0 ? 1e99 : -1e99; // the curve's asymptote
    return level(-std::log(z) / c);
}

void sufrng::calcsuf() {
    double t = rangepct(midlev->v(0), xlo, xhi);
    double ul = u(xlo);
    double uh = u(xhi);
    // A piece that is straight already is the line through its own ends: fitted again, it
    // would only move in its last digits, and a set's respondents shown in turn, a save or
    // a window left as it was would change the analysis.
    auto straight = [&] {
        if (c == 0.0) return;
        b = xhi == xlo ? 0.0 : (uh - ul) / (xhi - xlo);
        a = ul - b * xlo;
        c = 0.0;
    };
    if (std::fabs(uh - ul) < 1e-6) return straight();
    double m = (midu->v(0) - ul) / (uh - ul);
    // A curve through the midpoint exists only for a midpoint utility strictly between the
    // end utilities; anything else keeps the piece straight.
    if (std::fabs(t - m) < 1e-6 || !(m > 0.0 && m < 1.0)) return straight();

    double k = 0.0;
    double v = 99999.0;
    for (int pass = 0; pass < kMaxFitPasses && std::fabs(v) > 1e-7; ++pass) {
        v = fitpass(t, m, k);
        if (std::fabs(v) > 1e-8) t = (99 * t + 0.5) / 100;
    }
    if (std::fabs(v) > 1e-7) return straight();

    c = xhi == xlo ? 0.0 : k / (xhi - xlo);
    double d = std::exp(-c * xhi) - std::exp(-c * xlo);
    if (d == 0.0 || !std::isfinite(d)) return straight();
    b = (uh - ul) / d;
    a = ul - b * std::exp(-c * xlo);
}

void sufrng::xform(double p, double q) {
    double ul = u(xlo);
    double uh = u(xhi);
    number* keptlev = midlev;
    number* keptu = midu;
    midlev = nullptr;
    midu = nullptr;
    initrng(p * xlo + q, p * xhi + q, ul, uh);
    delete midlev;
    delete midu;
    midlev = keptlev;
    midu = keptu;
    midlev->xform(p, q);
    calcsuf();
}

bool sufrng::incr() {
    return u(xhi) - u(xlo) > 0;
}

void sufrng::setnum(int n, int op) {
    if (op != 0) {
        midlev->setnum(n, op);
        midu->setnum(n, op);
        calcsuf();
        return;
    }
    for (number** slot : {&midlev, &midu}) {
        if ((*slot)->isgrp()) {
            number* plain = new number((*slot)->v(0));
            delete *slot;
            *slot = plain;
        }
    }
}

bool sufrng::grpl() {
    return midlev->isA() == cid::grpnum;
}

bool sufrng::grpu() {
    return midu->isA() == cid::grpnum;
}

sufrng* sufrng::dup() {
    auto* r = new sufrng(xlo, xhi, 0, 1);
    r->xhi = xhi;
    r->xlo = xlo;
    r->a = a;
    r->b = b;
    r->c = c;
    delete r->midlev;
    delete r->midu;
    r->midlev = midlev->dup();
    r->midu = midu->dup();
    return r;
}

// ---- suf ----

suf::suf(measure* m) : meas(m) {
    ranges.SetOwnsElements(true);
    ranges.add(new sufrng(leastpreferred(m), mostpreferred(m), 0.0, 1.0));
}

suf::~suf() = default;

std::uint16_t suf::isA() const {
    return cid::suf;
}

void suf::write(analysis* a) {
    iostr& s = a->writestream;
    s << (meas ? meas->index : -1) << status << cid::qzarray << ranges.GetItemsInContainer();
    for (int i = 0; i < ranges.GetItemsInContainer(); ++i) {
        s << cid::sufrng;
        ranges.sr(i)->write(a);
    }
}

void suf::read(analysis* a) {
    iostr& s = a->readstream;
    meas = storedmeasure(a);
    status = s.readint();
    std::uint16_t arrayid;
    s >> arrayid;
    std::int32_t n = s.readint();
    ranges.Flush();
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint16_t id;
        s >> id;
        auto r = std::make_unique<sufrng>(0, 1, 0, 1);
        r->read(a);
        ranges.add(r.release());
    }
}

const char16_t* suf::nameOf() {
    return u"SUF";
}

void suf::initsuf() {
    ranges.Flush();
    ranges.add(new sufrng(leastpreferred(meas), mostpreferred(meas), 0.0, 1.0));
    status = 0;
}

void suf::copy(suf* target) {
    if (!target || target == this) return;
    target->status = status;
    target->ranges.Flush();
    for (int i = 0; i < ranges.GetItemsInContainer(); ++i)
        target->ranges.add(ranges.sr(i)->dup());
}

suf* suf::dup() {
    auto* s = new suf(meas);
    copy(s);
    return s;
}

sufrng* suf::rangein(double x) {
    int n = ranges.GetItemsInContainer();
    if (n == 0) return nullptr;
    bool more = !meas || meas->morebetter;
    double low = meas ? meas->rangelow : 0.0;
    double high = meas ? meas->rangehigh : 1.0;
    auto piece = [this](int i) { return static_cast<sufrng*>(ranges.getobj(i)); };
    int i = pieceindex(
        x, n, low, high, more, [&](int j) { return piece(j)->xlo; },
        [&](int j) { return piece(j)->xhi; });
    return i < 0 ? nullptr : piece(i);
}

void suf::renorm() {
    double hi = -1e99;
    double lo = 1e99;
    for (int i = 0; i < ranges.GetItemsInContainer(); ++i) {
        sufrng* r = ranges.sr(i);
        for (double ut : {r->u(r->xlo), r->u(r->xhi)}) {
            hi = std::max(hi, ut);
            lo = std::min(lo, ut);
        }
    }
    if (lo < 1e-10 && std::fabs(hi - 1) < 1e-10) return;
    if (lo == hi) {
        if (meas && meas->owner)
            meas->owner->qzerror(u"Problem renormalizing SUF.  Reinitializing.");
        initsuf();
        return;
    }
    double g = 1 / (hi - lo);
    double h = -lo * g;
    for (int i = 0; i < ranges.GetItemsInContainer(); ++i) {
        sufrng* r = ranges.sr(i);
        double lev = r->midlev->v(0);
        double ut = r->midu->v(0);
        r->initrng(r->xlo, r->xhi, r->u(r->xlo) * g + h, r->u(r->xhi) * g + h);
        r->midlev->set(lev);
        r->midu->set(ut * g + h);
        r->calcsuf();
    }
}

int suf::setstat() {
    return status;
}

void suf::xform(double p, double q) {
    for (int i = 0; i < ranges.GetItemsInContainer(); ++i)
        ranges.sr(i)->xform(p, q);
}

bool suf::monotonic() {
    int n = ranges.GetItemsInContainer();
    if (n <= 1) return true;
    bool first = ranges.sr(0)->incr();
    for (int i = 1; i < n; ++i)
        if (ranges.sr(i)->incr() != first) return false;
    return true;
}

void suf::setnum(int n, int op) {
    for (int i = 0; i < ranges.GetItemsInContainer(); ++i)
        ranges.sr(i)->setnum(n, op);
}

void suf::addalt(alter*) {}
void suf::delalt(alter*) {}
void suf::pastealt(alter*, cutalt*) {}

double suf::u(const char16_t*) {
    return 0.0;
}

double suf::u(alter* a) {
    return u(a->getlev(meas));
}

// A SUF without a piece for a level inside its measure's range repairs itself once.
sufrng* suf::repairedrange(double x) {
    if (sufrng* r = rangein(x)) return r;
    if (meas && meas->owner) meas->owner->qzerror(u"SUF range not found - reinitializing");
    initsuf();
    return rangein(x);
}

double suf::u(double x) {
    sufrng* r = repairedrange(x);
    return r ? r->u(x) : 0.0; // a piece's utility has been through epschk
}

void suf::calcranges() {}

// The piece whose utilities hold y; beyond every piece's utilities, the end piece at the range
// end whose utility lies nearer y, whose level then lies beyond that end, where the same piece
// gives its utility.
int suf::inversepiece(double y) {
    int n = ranges.GetItemsInContainer();
    if (y >= 1) return 0;
    if (y <= 0) return n - 1;
    for (int i = 0; i < n; ++i) {
        sufrng* p = ranges.sr(i);
        double u1 = u(p->xlo);
        double u2 = u(p->xhi);
        if (std::min(u1, u2) <= y && y <= std::max(u1, u2)) return i;
    }
    double best = u(mostpreferred(meas));
    double worst = u(leastpreferred(meas));
    return std::fabs(y - best) <= std::fabs(y - worst) ? 0 : n - 1;
}

double suf::invu(double y) {
    int n = ranges.GetItemsInContainer();
    if (n == 0) {
        // A record without pieces: repaired as u repairs it.
        repairedrange(leastpreferred(meas));
        n = ranges.GetItemsInContainer();
        if (n == 0) return 0.0;
    }
    int i = inversepiece(y);
    sufrng* r = ranges.sr(i);
    // Every level of a flat piece has its utility, which the piece alone answers with level 0,
    // wherever the piece lies: its end towards the most preferred end of the range instead, or
    // towards the least preferred one for the last piece, so that the best and the worst level
    // are the range's ends.
    if (r->b == 0.0 && r->u(r->xlo) == y) {
        bool high = meas ? meas->morebetter : true;
        if (i == n - 1 && n > 1) high = !high;
        return high ? r->xhi : r->xlo;
    }
    return r->invu(y);
}

void suf::calcsuf() {}

suf* makesuf(measure* m) {
    return new (std::nothrow) suf(m);
}

sufrng* makesufrng(double x1, double x2, double u1, double u2) {
    return new (std::nothrow) sufrng(x1, x2, u1, u2);
}

double portcombine(suf* s, int kind, const double* values, int n) {
    if (!s) return 0.0;
    double v;
    switch (kind) {
    case 0:
        v = 0.0;
        for (int i = 0; i < n; ++i)
            v += values[i];
        return epschk(v);
    case 6:
        v = 1.0;
        for (int i = 0; i < n; ++i)
            v *= values[i];
        break;
    case 7:
        v = 1e99;
        for (int i = 0; i < n; ++i)
            v = std::min(v, values[i]);
        break;
    case 8:
        v = -1e99;
        for (int i = 0; i < n; ++i)
            v = std::max(v, values[i]);
        break;
    case 9:
        v = 0.0;
        for (int i = 0; i < n; ++i)
            v += values[i];
        break;
    case 10:
        v = 1.0;
        for (int i = 0; i < n; ++i)
            v *= 1.0 - values[i];
        v = 1.0 - v;
        break;
    case 11:
        if (n == 0) return 0.0;
        v = 0.0;
        for (int i = 0; i < n; ++i)
            v += values[i];
        v /= n;
        break;
    default:
        return 0.0;
    }
    return epschk(s->u(v));
}
