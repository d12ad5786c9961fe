/*
 * Cuts a SUF's single straight piece at given points into a chain of straight pieces. placeinrange
 * checks the levels and passes the points to placepoints, which takes one open point per pass from
 * leastpreferredpoint. The rising order of preference matters, because only piece 0, the top one,
 * is split. The open flags are used up on the way, so a point list serves for one call.
 */
#include "model/prefs/sufpoints.h"

#include <algorithm>

#include "model/core/measure.h"
#include "model/prefs/suf.h"

namespace {

// The least preferred open point; -1 when none is open. A point on the chosen level with a
// smaller utility replaces the choice and closes it.
int leastpreferredpoint(std::vector<sufpoint>& pts, bool morebetter) {
    double c = morebetter ? 1e99 : -1e99;
    int d = -1;
    for (int j = 0; j < static_cast<int>(pts.size()); ++j) {
        sufpoint& p = pts[j];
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

void placepoints(suf& s, std::vector<sufpoint>& pts, bool morebetter) {
    for (std::size_t pass = 0; pass < pts.size(); ++pass) {
        int d = leastpreferredpoint(pts, morebetter);
        if (d < 0) break;
        pts[d].open = false;
        double c = pts[d].level;
        double g = pts[d].utility;
        sufrng* p = s.ranges.sr(0);
        if (!p) return;
        // Both end utilities are read before initrng overwrites the piece. With more better on 0
        // to 10, the point (4, 0.7) shortens this piece to 0 to 4 and puts 4 to 10 at index 0.
        double e = morebetter ? p->xlo : p->xhi;
        double f = morebetter ? p->xhi : p->xlo;
        double ue = p->u(e);
        double uf = p->u(f);
        if (c == e) {
            p->initrng(c, f, g, uf);
        } else if (c == f) {
            p->initrng(e, c, ue, g);
        } else {
            s.ranges.AddAt(new sufrng(c, f, g, uf), 0);
            p->initrng(e, c, ue, g);
        }
    }
}

bool placeinrange(suf& s, std::vector<sufpoint>& pts, measure* m) {
    if (!m) return false;
    double rlo = std::min(m->rangelow, m->rangehigh);
    double rhi = std::max(m->rangelow, m->rangehigh);
    for (const sufpoint& p : pts)
        if (p.level < rlo || p.level > rhi) return false;
    placepoints(s, pts, m->morebetter);
    return true;
}
