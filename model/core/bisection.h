// bisect and findroot: the search for the utility argument at which a computed utility meets its
// target, to the last digits a double holds.
#pragma once

#include <cfloat>
#include <cmath>

// A point of the search and its gap (computed utility minus target).
struct bisected {
    double x;
    double gap;
};

// Enough halvings to take any interval the searches use (within a few thousand of 0) down to
// two neighbouring doubles, or to 0 itself from a width of 1.
constexpr int kMaxHalvings = 1100;

// Halves [lo, hi] at its midpoint: a positive gap(mid) moves hi there, any other moves lo. The
// search ends at a gap of exactly 0, when the midpoint no longer lies strictly between the two
// ends (they are neighbouring doubles), or after maxsteps midpoints, and answers the point with
// the smallest gap in magnitude, best or a later midpoint at least as good. A gap that is not
// monotone, is flat, jumps over 0 or never reaches it (no level has the target utility) ends the
// search all the same. gap is called once per midpoint and may leave state behind: the caller
// sets its state to the answer afterwards.
template <class Gap>
bisected bisect(double lo, double hi, bisected best, Gap gap, int maxsteps = kMaxHalvings) {
    for (int step = 0; step < maxsteps; ++step) {
        double mid = (lo + hi) / 2;
        if (!(mid > lo && mid < hi)) break;
        double g = gap(mid);
        if (!std::isnan(g) && !(std::fabs(g) > std::fabs(best.gap))) best = {mid, g};
        if (g == 0.0) break;
        if (g > 0)
            hi = mid;
        else
            lo = mid;
    }
    return best;
}

// The same search for ends whose gaps are known: when they lie on either side of 0 it takes
// secant and inverse quadratic steps where they shrink the bracket faster than halving, and
// halves it where they do not (Brent's method), so that a gap near a straight line (a utility
// through an additive MUF) is met in a few steps rather than fifty; the last few units in the
// last place are halved down to neighbouring doubles. It ends at a gap of 0 or there, or after
// maxsteps gaps, and answers the point with the smaller gap of the two ends left. Ends that do
// not bracket 0, or a gap that is not a number, leave the search to bisect.
template <class Gap>
bisected findroot(bisected lo, bisected hi, Gap gap, int maxsteps = kMaxHalvings) {
    bisected first = std::fabs(hi.gap) < std::fabs(lo.gap) ? hi : lo;
    if (lo.gap == 0.0 || hi.gap == 0.0) return first;
    if (!(lo.gap < 0 && hi.gap > 0)) return bisect(lo.x, hi.x, first, gap, maxsteps);
    // b the best point so far, c the other end of the bracket, a the point before b.
    double a = lo.x, fa = lo.gap, b = hi.x, fb = hi.gap;
    double c = a, fc = fa, d = b - a, e = d;
    int step = 0;
    for (; step < maxsteps; ++step) {
        if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        // The smallest step that still moves b.
        double tol = 2 * DBL_EPSILON * std::fabs(b) + DBL_MIN;
        double m = (c - b) / 2;
        if (std::fabs(m) <= tol || fb == 0.0) break;
        if (std::fabs(e) < tol || std::fabs(fa) <= std::fabs(fb)) {
            d = e = m;
        } else {
            double s = fb / fa, p, q;
            if (a == c) {
                p = 2 * m * s;
                q = 1 - s;
            } else {
                double qa = fa / fc, r = fb / fc;
                p = s * (2 * m * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p < std::fmin(3 * m * q - std::fabs(tol * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = e = m;
            }
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : (m > 0 ? tol : -tol);
        fb = gap(b);
        if (std::isnan(fb)) {
            bisected known = std::fabs(fa) <= std::fabs(fc) ? bisected{a, fa} : bisected{c, fc};
            return bisect(std::fmin(a, c), std::fmax(a, c), known, gap, maxsteps - step - 1);
        }
    }
    bisected best = std::fabs(fc) < std::fabs(fb) ? bisected{c, fc} : bisected{b, fb};
    if (best.gap == 0.0) return best;
    // The bracket between b and c, a few units in the last place wide, halved down to
    // neighbouring doubles, whichever way the gap runs over it.
    double low = std::fmin(b, c), high = std::fmax(b, c);
    double flow = low == b ? fb : fc;
    for (; step < maxsteps; ++step) {
        double mid = (low + high) / 2;
        if (!(mid > low && mid < high)) break;
        double g = gap(mid);
        if (std::isnan(g)) break;
        if (!(std::fabs(g) > std::fabs(best.gap))) best = {mid, g};
        if (g == 0.0) break;
        if ((g > 0) == (flow > 0)) {
            low = mid;
            flow = g;
        } else {
            high = mid;
        }
    }
    return best;
}
