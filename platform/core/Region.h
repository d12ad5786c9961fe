// Pixel regions with half-open edges: rectangles, ellipses, polygons, their combinations and tests.
#pragma once

#include <span>
#include <vector>

#include "platform/core/WinTypes.h"

namespace platform {

// A set of whole pixels, kept as horizontal bands of disjoint spans. A pixel (x, y) is the unit
// square whose centre is (x + 0.5, y + 0.5); a shape holds the pixels whose centres it covers, so
// a rectangle (l, t, r, b) holds l <= x < r and t <= y < b and adjacent shapes never share a pixel.
// Bands and spans are kept merged, so equal pixel sets compare equal.
class Region {
public:
    struct Span {
        int x1 = 0; // first pixel
        int x2 = 0; // one past the last pixel
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Band {
        int top = 0;
        int bottom = 0;
        std::vector<Span> spans;
        friend bool operator==(const Band&, const Band&) = default;
    };

    Region() = default;
    static Region FromRect(const CRect& r);
    static Region FromEllipse(const CRect& box);
    // fillMode is ALTERNATE (even-odd) or WINDING (non-zero).
    static Region FromPolygon(std::span<const CPoint> points, int fillMode);
    static Region FromRoundRect(const CRect& box, int ellipseWidth, int ellipseHeight);
    static Region FromPixels(std::vector<CPoint> pixels);
    // op is RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY (a copy of a).
    static Region Combine(const Region& a, const Region& b, int op);

    bool IsEmpty() const { return bands_.empty(); }
    bool Contains(CPoint p) const;
    bool Intersects(const CRect& r) const;
    CRect Bounds() const;
    // NULLREGION, SIMPLEREGION (one rectangle) or COMPLEXREGION.
    int Kind() const;
    void Offset(int dx, int dy);
    // The pixels that stay when every pixel within w columns or h rows of the outside is
    // removed; a region minus its erosion is its frame of width w and height h.
    Region Eroded(int w, int h) const;
    // Rectangles that tile the region, top to bottom and left to right.
    std::vector<CRect> Rects() const;
    const std::vector<Band>& Bands() const { return bands_; }
    long long PixelCount() const;

    friend bool operator==(const Region&, const Region&) = default;

private:
    friend class RowBuilder;
    std::vector<Band> bands_;
};

} // namespace platform
