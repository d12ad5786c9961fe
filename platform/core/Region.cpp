/*
 * Stores a set of pixels as bands of rows, each with a list of half-open x spans, and builds,
 * combines and queries such sets. Shapes are turned into spans, cleaned up by Normalize and passed
 * to RowBuilder, which joins equal neighbouring rows. The queries depend on what this yields:
 * bands in ascending y without overlap, no band without spans, and spans that are sorted and
 * apart. Combine cuts two regions at their band edges and merges them piece by piece.
 */
#include "platform/core/Region.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GdiConst.h"

namespace platform {

// Collects the spans of consecutive rows and merges equal neighbours into bands.
class RowBuilder {
public:
    void AddRow(int y, std::vector<Region::Span> spans) { AddBand(y, y + 1, std::move(spans)); }
    void AddBand(int top, int bottom, std::vector<Region::Span> spans) {
        // Skipping empty rows keeps each stored band with at least one span, which Bounds needs
        // for its front() and back().
        if (spans.empty() || bottom <= top) return;
        auto& bands = region_.bands_;
        // Only the last band is compared, so rows have to arrive in ascending y. Rows 3 and 4 with
        // equal spans become one band from 3 to 5.
        if (!bands.empty() && bands.back().bottom == top && bands.back().spans == spans) {
            bands.back().bottom = bottom;
            return;
        }
        bands.push_back({top, bottom, std::move(spans)});
    }
    // Moves the region out, so it is to be called once, after the last row.
    Region Take() { return std::move(region_); }

private:
    Region region_;
};

namespace {

// Sorts spans and merges those that overlap or touch.
std::vector<Region::Span> Normalize(std::vector<Region::Span> spans) {
    // Empty and reversed spans are dropped here, so callers may pass them without checking.
    std::erase_if(spans, [](const Region::Span& s) { return s.x2 <= s.x1; });
    std::sort(spans.begin(), spans.end(),
              [](const Region::Span& a, const Region::Span& b) { return a.x1 < b.x1; });
    std::vector<Region::Span> out;
    for (const auto& s : spans) {
        // Touching counts as overlapping: 2..5 and 5..8 become 2..8. The max matters for a span
        // inside the previous one: 3..5 after 2..9 must not shorten it.
        if (!out.empty() && s.x1 <= out.back().x2) {
            out.back().x2 = std::max(out.back().x2, s.x2);
        } else {
            out.push_back(s);
        }
    }
    return out;
}

// The pixels whose centres lie in [xl, xr).
Region::Span CentreSpan(double xl, double xr) {
    // Pixel x has its centre at x + 0.5. For 2.5 to 4.5 this gives 2..4: the centre on the left
    // edge is in, the one on the right edge is out, so shapes that share an edge do not overlap.
    return {static_cast<int>(std::ceil(xl - 0.5)), static_cast<int>(std::ceil(xr - 0.5))};
}

// Decides for one stretch whether it belongs to the result, given whether it lies in a and in b.
// Outside both the answer is false for each op.
bool Apply(int op, bool a, bool b) {
    switch (op) {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    case RGN_DIFF:
        return a && !b;
    default:
        return a;
    }
}

std::vector<Region::Span> CombineSpans(const std::vector<Region::Span>& a,
                                       const std::vector<Region::Span>& b, int op) {
    // Sweep over the span edges of both rows; each side's spans are sorted and disjoint.
    std::vector<std::pair<int, int>> edges; // x, which side toggles (0 = a, 1 = b)
    for (const auto& s : a)
        edges.insert(edges.end(), {{s.x1, 0}, {s.x2, 0}});
    for (const auto& s : b)
        edges.insert(edges.end(), {{s.x1, 1}, {s.x2, 1}});
    std::sort(edges.begin(), edges.end());
    std::vector<Region::Span> out;
    bool in[2] = {false, false};
    for (std::size_t i = 0; i < edges.size();) {
        int x = edges[i].first;
        // Toggles all edges at this x before testing, so edges that coincide leave no empty span
        // between them.
        while (i < edges.size() && edges[i].first == x) {
            in[edges[i].second] = !in[edges[i].second];
            ++i;
        }
        // The state holds up to the next edge. With a = 0..10, b = 4..6 and RGN_DIFF this gives
        // 0..4 and 6..10.
        if (i < edges.size() && Apply(op, in[0], in[1])) out.push_back({x, edges[i].first});
    }
    // Joins pieces cut at an inner edge: the same spans with RGN_OR come out as 0..4, 4..6 and
    // 6..10, and become 0..10.
    return Normalize(std::move(out));
}

const std::vector<Region::Span>* SpansAt(const std::vector<Region::Band>& bands, int y) {
    // Finds the first band that starts below y; only the one before it can hold y. Null means that
    // y lies above, below or in a gap between bands. The pointer refers into bands and lasts as
    // long as they are unchanged.
    auto it = std::upper_bound(bands.begin(), bands.end(), y,
                               [](int v, const Region::Band& band) { return v < band.top; });
    if (it == bands.begin()) return nullptr;
    --it;
    return y < it->bottom ? &it->spans : nullptr;
}

} // namespace

Region Region::FromRect(const CRect& r) {
    CRect n = r;
    // Accepts swapped corners; a rectangle without width or height gives an empty region.
    n.NormalizeRect();
    RowBuilder rows;
    rows.AddBand(n.top, n.bottom, Normalize({{n.left, n.right}}));
    return rows.Take();
}

Region Region::FromEllipse(const CRect& box) {
    CRect n = box;
    n.NormalizeRect();
    double a = n.Width() / 2.0, b = n.Height() / 2.0;
    double cx = (n.left + n.right) / 2.0, cy = (n.top + n.bottom) / 2.0;
    RowBuilder rows;
    if (a <= 0 || b <= 0) return rows.Take();
    for (int y = n.top; y < n.bottom; ++y) {
        // Each row is measured at its vertical centre, relative to the half height. For the box
        // 0,0,4,4 row 0 has dy = -0.75 and dx about 1.32, which gives the span 1..3; row 1 gives
        // 0..4.
        double dy = (y + 0.5 - cy) / b;
        if (std::abs(dy) >= 1) continue;
        double dx = a * std::sqrt(1 - dy * dy);
        rows.AddRow(y, Normalize({CentreSpan(cx - dx, cx + dx)}));
    }
    return rows.Take();
}

Region Region::FromPolygon(std::span<const CPoint> pts, int fillMode) {
    RowBuilder rows;
    // Fewer than three points enclose no area.
    if (pts.size() < 3) return rows.Take();
    int minY = pts[0].y, maxY = pts[0].y;
    for (const auto& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    for (int y = minY; y < maxY; ++y) {
        // Vertices have whole coordinates, so a line through the row centre never hits one, and no
        // crossing is counted twice.
        double yc = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            // The index wraps round, so the last point is joined to the first and the caller need
            // not close the polygon.
            CPoint p = pts[i], q = pts[(i + 1) % pts.size()];
            if (p.y == q.y) continue;
            int lo = std::min(p.y, q.y), hi = std::max(p.y, q.y);
            if (yc < lo || yc >= hi) continue;
            double x = p.x + (yc - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y);
            crossings.push_back({x, q.y > p.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        std::vector<Span> spans;
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            // WINDING adds up edge directions; other modes just count crossings and fill where the
            // count is odd. For a square inside another of the same direction the sums are 1, 2,
            // 1, which fills it, while the counts 1, 2, 3 leave a hole.
            winding += fillMode == WINDING ? crossings[i].dir : 1;
            bool in = fillMode == WINDING ? winding != 0 : (winding % 2) != 0;
            if (in) spans.push_back(CentreSpan(crossings[i].x, crossings[i + 1].x));
        }
        rows.AddRow(y, Normalize(std::move(spans)));
    }
    return rows.Take();
}

Region Region::FromRoundRect(const CRect& box, int ew, int eh) {
    CRect n = box;
    n.NormalizeRect();
    // ew and eh are the full width and height of the corner ellipse, whatever their sign, limited
    // to the box and then halved to radii.
    double rx = std::min(std::abs(ew), n.Width()) / 2.0;
    double ry = std::min(std::abs(eh), n.Height()) / 2.0;
    if (rx <= 0 || ry <= 0) return FromRect(n);
    RowBuilder rows;
    for (int y = n.top; y < n.bottom; ++y) {
        double yc = y + 0.5;
        double d = 0;
        // d is how far the row centre lies into a corner, from 0 at the straight side to nearly 1
        // at the edge. With both radii 10, the top row has d = 0.95 and an inset of about 6.88, so
        // its first pixel is 7 from the left.
        if (yc < n.top + ry) d = (n.top + ry - yc) / ry;
        if (yc > n.bottom - ry) d = (yc - (n.bottom - ry)) / ry;
        double inset = d > 0 ? rx - rx * std::sqrt(std::max(0.0, 1 - d * d)) : 0;
        rows.AddRow(y, Normalize({CentreSpan(n.left + inset, n.right - inset)}));
    }
    return rows.Take();
}

Region Region::FromPixels(std::vector<CPoint> pixels) {
    // Sorting by row first brings the pixels of a row together and gives RowBuilder its ascending
    // order. Duplicate pixels overlap and are merged by Normalize.
    std::sort(pixels.begin(), pixels.end(),
              [](CPoint a, CPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    RowBuilder rows;
    for (std::size_t i = 0; i < pixels.size();) {
        int y = pixels[i].y;
        std::vector<Span> spans;
        for (; i < pixels.size() && pixels[i].y == y; ++i)
            spans.push_back({pixels[i].x, pixels[i].x + 1});
        rows.AddRow(y, Normalize(std::move(spans)));
    }
    return rows.Take();
}

Region Region::Combine(const Region& a, const Region& b, int op) {
    if (op == RGN_COPY) return a;
    std::vector<int> ys;
    for (const auto& band : a.bands_)
        ys.insert(ys.end(), {band.top, band.bottom});
    for (const auto& band : b.bands_)
        ys.insert(ys.end(), {band.top, band.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    static const std::vector<Span> none;
    RowBuilder rows;
    // Between two neighbouring edges neither region changes, so looking at the first row is
    // enough. Rows 0..10 and 5..15 are handled as 0..5, 5..10 and 10..15, and RowBuilder joins the
    // results that turn out equal.
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const auto* sa = SpansAt(a.bands_, ys[i]);
        const auto* sb = SpansAt(b.bands_, ys[i]);
        rows.AddBand(ys[i], ys[i + 1], CombineSpans(sa ? *sa : none, sb ? *sb : none, op));
    }
    return rows.Take();
}

bool Region::Contains(CPoint p) const {
    const auto* spans = SpansAt(bands_, p.y);
    if (!spans) return false;
    for (const auto& s : *spans)
        if (p.x >= s.x1 && p.x < s.x2) return true;
    return false;
}

bool Region::Intersects(const CRect& r) const {
    return !Combine(*this, FromRect(r), RGN_AND).IsEmpty();
}

CRect Region::Bounds() const {
    if (bands_.empty()) return {};
    // The first and last band settle top and bottom, but left and right can come from a band in
    // between, hence the loop.
    CRect box(bands_.front().spans.front().x1, bands_.front().top, bands_.front().spans.back().x2,
              bands_.back().bottom);
    for (const auto& band : bands_) {
        box.left = std::min(box.left, band.spans.front().x1);
        box.right = std::max(box.right, band.spans.back().x2);
    }
    return box;
}

int Region::Kind() const {
    if (bands_.empty()) return NULLREGION;
    // A plain rectangle is recognised by its single band and span, which works because equal
    // neighbouring rows have been joined.
    return bands_.size() == 1 && bands_[0].spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The whole region moves by the same amount, so order and gaps stay as they were and nothing needs
// normalizing again.
void Region::Offset(int dx, int dy) {
    for (auto& band : bands_) {
        band.top += dy;
        band.bottom += dy;
        for (auto& s : band.spans) {
            s.x1 += dx;
            s.x2 += dx;
        }
    }
}

Region Region::Eroded(int w, int h) const {
    RowBuilder rows;
    for (const auto& band : bands_) {
        std::vector<Span> spans;
        // A span no wider than 2 * w comes out empty or reversed, and Normalize drops it.
        for (const auto& s : band.spans)
            spans.push_back({s.x1 + w, s.x2 - w});
        rows.AddBand(band.top, band.bottom, Normalize(std::move(spans)));
    }
    Region across = rows.Take();
    Region result = across;
    // A pixel stays only if the h rows above and below it are covered too. Each distance is
    // tested, since checking h alone would miss a thinner gap. A 10 x 10 square at 0,0 with w = 2
    // and h = 1 keeps 2..8 across and rows 1..9.
    for (int k = 1; k <= h; ++k) {
        Region up = across, down = across;
        up.Offset(0, -k);
        down.Offset(0, k);
        result = Combine(Combine(result, up, RGN_AND), down, RGN_AND);
    }
    return result;
}

// The rectangles come from top to bottom and from left to right within a band, and do not overlap.
std::vector<CRect> Region::Rects() const {
    std::vector<CRect> out;
    for (const auto& band : bands_)
        for (const auto& s : band.spans)
            out.emplace_back(s.x1, band.top, s.x2, band.bottom);
    return out;
}

long long Region::PixelCount() const {
    long long n = 0;
    for (const auto& band : bands_)
        for (const auto& s : band.spans)
            n += static_cast<long long>(s.x2 - s.x1) * (band.bottom - band.top);
    return n;
}

} // namespace platform
