/*
 * Turns drawing calls into changes to the 32-bit pixel words of an image held in memory. Shapes
 * first become Regions: outlines are traced into pen coverage, interiors are filled by the brush,
 * and the two are kept apart so that they do not overlap. The painting helpers pass each region
 * through Visible, which cuts it to the image and the clip, and then combine colours with the old
 * pixels by a raster operation. Blits evaluate a three-operand operation per pixel instead.
 * Without a surface, Visible returns an empty region, so the same calls run through and change
 * nothing.
 */
#include "platform/core/RasterDevice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// The raster operations work by complementing whole words, which sets the top byte; this mask
// clears it again so that stored pixels hold colour bits only.
constexpr std::uint32_t kPixelMask = 0x00FFFFFF;
// Has a non-zero top byte, so it can't be mistaken for a colour made by RGB. GetPixel returns it
// for points outside the image.
constexpr COLORREF kInvalidColor = 0xFFFFFFFF;

CRect Normalized(CRect r) {
    r.NormalizeRect();
    return r;
}

// Right and bottom ends are exclusive. Callers that index pixels inside f must pass a region that
// went through Visible, as nothing is checked here.
template <typename F> void ForEachPixel(const Region& r, F&& f) {
    for (const auto& band : r.Bands())
        for (int y = band.top; y < band.bottom; ++y)
            for (const auto& s : band.spans)
                for (int x = s.x1; x < s.x2; ++x)
                    f(x, y);
}

// The pixels of a one-pixel line from p towards q, q itself excluded.
void LinePixels(CPoint p, CPoint q, std::vector<CPoint>& out) {
    // Integer error stepping, with dy kept negative so that one error term serves both axes. From
    // (0,0) to (3,1) dx is 3, dy is -1 and err starts at 2; the pixels are (0,0), (1,0) and (2,1).
    // Leaving q out lets joined segments share a corner without listing it twice, which would
    // upset the dash count.
    int dx = std::abs(q.x - p.x), sx = p.x < q.x ? 1 : -1;
    int dy = -std::abs(q.y - p.y), sy = p.y < q.y ? 1 : -1;
    int err = dx + dy;
    CPoint c = p;
    while (c != q) {
        out.push_back(c);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            c.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            c.y += sy;
        }
    }
}

// Run lengths in pixels, alternating drawn and gap and starting with drawn. Each pattern has an
// even number of entries, so wrapping round keeps even indexes drawn. An empty result means an
// unbroken line.
std::span<const int> DashPattern(int style) {
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dashDot[] = {9, 6, 3, 6};
    static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashDot;
    case PS_DASHDOTDOT:
        return dashDotDot;
    default:
        return {};
    }
}

// A width of 0 counts as one pixel.
int PenWidth(const CPen& pen) {
    return std::max(1, pen.Log().lopnWidth);
}

// Dash styles take effect only on one-pixel pens; TracePen draws wider ones unbroken.
bool IsDashed(const CPen& pen) {
    return PenWidth(pen) == 1 && !DashPattern(pen.Log().lopnStyle).empty();
}

// What a pen covers along a path: the pixels of its dashes and those of the gaps between.
struct PenCover {
    Region on;
    Region off;
};

// Thin pens are traced pixel by pixel, wide ones are built as a union of shapes. The off region is
// filled only for dashed thin pens, and a null pen or an empty path covers nothing.
PenCover TracePen(std::span<const CPoint> pts, bool closed, const CPen& pen) {
    PenCover cover;
    if (pts.empty() || pen.Log().lopnStyle == PS_NULL) return cover;
    // A closed path has one extra segment from the last point back to the first. An open path of a
    // single point has none, so a thin pen leaves nothing there while a wide one still leaves a
    // disc.
    std::size_t segments = closed ? pts.size() : pts.size() - 1;
    int width = PenWidth(pen);
    if (width == 1) {
        std::vector<CPoint> pixels;
        for (std::size_t i = 0; i < segments; ++i)
            LinePixels(pts[i], pts[(i + 1) % pts.size()], pixels);
        auto pattern = DashPattern(pen.Log().lopnStyle);
        if (pattern.empty()) {
            cover.on = Region::FromPixels(std::move(pixels));
            return cover;
        }
        std::vector<CPoint> on, off;
        // The dash position runs on through the corners, because pixels holds all segments in path
        // order. With PS_DOT, seven pixels come out as three on, three off and one on.
        std::size_t run = 0;
        int left = pattern[0];
        for (CPoint p : pixels) {
            (run % 2 == 0 ? on : off).push_back(p);
            if (--left == 0) {
                run = (run + 1) % pattern.size();
                left = pattern[run];
            }
        }
        cover.on = Region::FromPixels(std::move(on));
        cover.off = Region::FromPixels(std::move(off));
        return cover;
    }
    // Wide pens: every segment as a band of the pen's width, with round ends and joints.
    double half = width / 2.0;
    // The box is exactly width pixels across, whether odd or even: width 3 covers c.x - 1 to c.x +
    // 1, width 4 covers c.x - 2 to c.x + 1.
    auto disc = [&](CPoint c) {
        int l = c.x - width / 2, t = c.y - width / 2;
        return Region::FromEllipse({l, t, l + width, t + width});
    };
    // An open path has one point more than segments, hence the <=; for a closed path the second
    // test stops the index at the last point.
    for (std::size_t i = 0; i <= segments && i < pts.size(); ++i)
        cover.on = Region::Combine(cover.on, disc(pts[i]), RGN_OR);
    for (std::size_t i = 0; i < segments; ++i) {
        CPoint p = pts[i], q = pts[(i + 1) % pts.size()];
        double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
        // Repeated points have no direction and would divide by zero; the disc already covers
        // them.
        if (len == 0) continue;
        // The offset is perpendicular to the segment and half the width long. From (0,0) to (10,0)
        // with width 4 it is (0,2), giving a quad between y = -2 and y = 2.
        int nx = static_cast<int>(std::lround(-dy / len * half));
        int ny = static_cast<int>(std::lround(dx / len * half));
        CPoint quad[] = {
            {p.x + nx, p.y + ny}, {q.x + nx, q.y + ny}, {q.x - nx, q.y - ny}, {p.x - nx, p.y - ny}};
        cover.on = Region::Combine(cover.on, Region::FromPolygon(quad, WINDING), RGN_OR);
    }
    return cover;
}

// Expects x and y already reduced to 0..7, the cell that repeats. Any hatch not listed gets both
// diagonals.
bool HatchBit(int hatch, int x, int y) {
    bool h = y == 0, v = x == 0, f = x == y, b = (x + y) == 7;
    switch (hatch) {
    case HS_HORIZONTAL:
        return h;
    case HS_VERTICAL:
        return v;
    case HS_FDIAGONAL:
        return f;
    case HS_BDIAGONAL:
        return b;
    case HS_CROSS:
        return h || v;
    default:
        return f || b;
    }
}

// The % operator keeps the sign of a, so pixels left of or above the brush origin need the
// correction: for a = -3 and m = 8 the result is 5.
int PositiveMod(int a, int m) {
    return ((a % m) + m) % m;
}

// The high four bits of the index give the results for a set pattern bit, the low four those for a
// clear one; when they are equal the pattern has no influence. SRCCOPY (0xCC) doesn't use it,
// PATCOPY (0xF0) does.
bool RopUsesPattern(std::uint32_t rop) {
    unsigned idx = (rop >> 16) & 0xFF;
    return (idx >> 4) != (idx & 0xF);
}

} // namespace

// The operation code less one is a truth table of four bits, one for each combination of pen and
// destination bits. R2_COPYPEN is 13, so t is 12: the two terms with p set remain and the result
// is p. Codes out of range are clamped to R2_BLACK or R2_WHITE.
std::uint32_t ApplyRop2(int rop2, std::uint32_t p, std::uint32_t d) {
    unsigned t = static_cast<unsigned>(std::clamp(rop2, R2_BLACK, R2_WHITE) - 1);
    std::uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r & kPixelMask;
}

// Bits 16 to 23 of rop are a truth table: bit i is the result where pattern, source and
// destination have the bits of i, from high to low. SRCCOPY has 0xCC, so bits 2, 3, 6 and 7 are
// set, which are just the cases with a source bit of 1.
std::uint32_t ApplyRop3(std::uint32_t rop, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    unsigned idx = (rop >> 16) & 0xFF;
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((idx >> i) & 1)) continue;
        std::uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= term;
    }
    return r & kPixelMask;
}

TEXTMETRIC FixedTextMetrics(const LOGFONT& font) {
    TEXTMETRIC tm;
    tm.tmHeight = font.lfHeight == 0 ? 16 : std::abs(font.lfHeight);
    // Rounded to the nearest pixel; the descent takes the rest, so the two always add up to the
    // height. A height of 16 gives 13 and 3, with characters 8 wide.
    tm.tmAscent = (tm.tmHeight * 4 + 2) / 5;
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmAveCharWidth = font.lfWidth > 0 ? font.lfWidth : std::max(1, (tm.tmHeight + 1) / 2);
    tm.tmMaxCharWidth = tm.tmAveCharWidth;
    tm.tmWeight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight;
    tm.tmItalic = font.lfItalic;
    tm.tmPitchAndFamily = font.lfPitchAndFamily;
    tm.tmCharSet = font.lfCharSet;
    return tm;
}

// Counts UTF-16 units, so a surrogate pair takes two cells. Empty text has no width but keeps the
// line height.
CSize FixedTextExtent(std::u16string_view text, const LOGFONT& font) {
    TEXTMETRIC tm = FixedTextMetrics(font);
    return {static_cast<int>(text.size()) * tm.tmAveCharWidth, tm.tmHeight};
}

std::vector<CPoint> ArcPoints(const CRect& box, CPoint start, CPoint end) {
    CRect n = Normalized(box);
    // The right and bottom edges are exclusive, so the centre and radii are measured between the
    // outermost pixels: a box from 0 to 11 has its centre at 5 and a radius of 5.
    double cx = (n.left + n.right - 1) / 2.0, cy = (n.top + n.bottom - 1) / 2.0;
    double a = std::max(0.0, (n.Width() - 1) / 2.0), b = std::max(0.0, (n.Height() - 1) / 2.0);
    // Screen y grows downwards; negating it makes growing angles run counter-clockwise as seen.
    double t0 = std::atan2(-(start.y - cy), start.x - cx);
    double t1 = std::atan2(-(end.y - cy), end.x - cx);
    // Keeps the end after the start, which also turns equal angles into a whole turn.
    if (t1 <= t0) t1 += 2 * std::numbers::pi;
    // About one point for every two pixels of arc, judged by the larger radius. A whole circle of
    // radius 50 needs 158 steps.
    int steps = std::clamp(static_cast<int>(std::ceil((t1 - t0) * std::max(a, b) / 2)), 4, 2000);
    std::vector<CPoint> pts;
    for (int i = 0; i <= steps; ++i) {
        double t = t0 + (t1 - t0) * i / steps;
        CPoint p(static_cast<int>(std::lround(cx + a * std::cos(t))),
                 static_cast<int>(std::lround(cy - b * std::sin(t))));
        // Rounding can put neighbouring steps on the same pixel; only consecutive repeats are
        // dropped, so a whole turn may still end on its first point.
        if (pts.empty() || pts.back() != p) pts.push_back(p);
    }
    return pts;
}

RasterDevice::RasterDevice() = default;

RasterDevice::RasterDevice(int width, int height, COLORREF fill)
    : surface_(std::make_shared<Image>(width, height, fill)) {}

// The image stays shared with the caller, who sees the drawing in it directly.
RasterDevice::RasterDevice(std::shared_ptr<Image> surface) : surface_(std::move(surface)) {}

DeviceCaps RasterDevice::Caps() const {
    return caps_;
}

// A real image decides its own bounds; bounds set by hand come next, and the resolution in the
// caps is the last resort.
CRect RasterDevice::Bounds() const {
    if (surface_) return {0, 0, surface_->width, surface_->height};
    if (bounds_) return *bounds_;
    return {0, 0, caps_.horzRes, caps_.vertRes};
}

// The painting code indexes the pixel array without further checks and relies on this: the result
// is empty without a surface and never reaches outside the image. Any new code that writes pixels
// directly must go through it too.
Region RasterDevice::Visible(const Region& r, const DrawState& s) const {
    if (!surface_) return {};
    Region v =
        Region::Combine(r, Region::FromRect({0, 0, surface_->width, surface_->height}), RGN_AND);
    if (s.clip) v = Region::Combine(v, *s.clip, RGN_AND);
    return v;
}

// An empty result means that the brush leaves this pixel alone, as in the gaps of a hatch with a
// transparent background. Hatches and patterns are anchored at brushOrg, not at the shape, so
// adjoining areas line up.
std::optional<std::uint32_t> RasterDevice::BrushPixel(const CBrush& brush, int x, int y,
                                                      const DrawState& s) const {
    const LOGBRUSH& lb = brush.Log();
    switch (lb.lbStyle) {
    case BS_SOLID:
        return ColorToPixel(lb.lbColor);
    case BS_HATCHED: {
        if (HatchBit(lb.lbHatch, PositiveMod(x - s.brushOrg.x, 8),
                     PositiveMod(y - s.brushOrg.y, 8)))
            return ColorToPixel(lb.lbColor);
        if (s.bkMode == OPAQUE) return ColorToPixel(s.bkColor);
        return std::nullopt;
    }
    case BS_PATTERN: {
        const auto& img = brush.Pattern();
        if (!img || img->width <= 0 || img->height <= 0) return std::nullopt;
        COLORREF c = img->At(PositiveMod(x - s.brushOrg.x, img->width),
                             PositiveMod(y - s.brushOrg.y, img->height));
        // A monochrome pattern carries no colours of its own: black takes the text colour,
        // anything else the background colour.
        if (img->monochrome) c = c == RGB(0, 0, 0) ? s.textColor : s.bkColor;
        return ColorToPixel(c);
    }
    default:
        return std::nullopt;
    }
}

void RasterDevice::PaintBrush(const Region& area, const CBrush& brush, int rop2,
                              const DrawState& s) {
    if (brush.Log().lbStyle == BS_NULL) return;
    if (brush.Log().lbStyle == BS_SOLID) {
        PaintColor(area, brush.Log().lbColor, rop2, s);
        return;
    }
    ForEachPixel(Visible(area, s), [&](int x, int y) {
        if (auto p = BrushPixel(brush, x, y, s)) {
            auto& d = surface_->pixels[static_cast<std::size_t>(y) * surface_->width + x];
            d = ApplyRop2(rop2, *p, d);
        }
    });
}

void RasterDevice::PaintColor(const Region& area, COLORREF c, int rop2, const DrawState& s) {
    std::uint32_t p = ColorToPixel(c);
    // Filling with a plain colour, the commonest drawing there is, writes whole spans at once.
    if (rop2 == R2_COPYPEN) {
        // Going through ApplyRop2 masks the word just as the slower path below does; the
        // destination of 0 has no effect on this operation.
        const std::uint32_t fill = ApplyRop2(R2_COPYPEN, p, 0);
        const Region visible = Visible(area, s);
        for (const auto& band : visible.Bands())
            for (int y = band.top; y < band.bottom; ++y) {
                std::uint32_t* row =
                    surface_->pixels.data() + static_cast<std::size_t>(y) * surface_->width;
                for (const auto& span : band.spans)
                    std::fill(row + span.x1, row + span.x2, fill);
            }
        return;
    }
    ForEachPixel(Visible(area, s), [&](int x, int y) {
        auto& d = surface_->pixels[static_cast<std::size_t>(y) * surface_->width + x];
        d = ApplyRop2(rop2, p, d);
    });
}

// The gaps of a dashed line are painted only in opaque mode, with the background colour and the
// same raster operation.
void RasterDevice::Stroke(std::span<const CPoint> points, bool closed, const DrawState& s) {
    PenCover cover = TracePen(points, closed, s.pen);
    PaintColor(cover.on, s.pen.Log().lopnColor, s.rop2, s);
    if (s.bkMode == OPAQUE) PaintColor(cover.off, s.bkColor, s.rop2, s);
}

void RasterDevice::FillAndFrame(const Region& shape, std::span<const CPoint> outline,
                                const DrawState& s) {
    const CPen& pen = s.pen;
    // With no pen the brush reaches the edge of the shape.
    if (pen.Log().lopnStyle == PS_NULL) {
        PaintBrush(shape, s.brush, s.rop2, s);
        return;
    }
    PenCover cover;
    if (IsDashed(pen)) {
        cover = TracePen(outline, true, pen);
    } else {
        int w = PenWidth(pen);
        // An unbroken pen lies wholly inside the shape, as what erosion by its width takes away.
        // Only dashed pens follow the outline points.
        cover.on = Region::Combine(shape, shape.Eroded(w, w), RGN_DIFF);
    }
    // The gaps are kept from the brush as well, so in transparent mode they show what was there
    // before.
    Region pen_area = Region::Combine(cover.on, cover.off, RGN_OR);
    PaintBrush(Region::Combine(shape, pen_area, RGN_DIFF), s.brush, s.rop2, s);
    PaintColor(cover.on, pen.Log().lopnColor, s.rop2, s);
    if (s.bkMode == OPAQUE) PaintColor(cover.off, s.bkColor, s.rop2, s);
}

void RasterDevice::Polyline(std::span<const CPoint> points, const DrawState& s) {
    if (points.size() >= 2) Stroke(points, false, s);
}

// Unlike FillAndFrame, the pen here is centred on the outline, so a wide one also covers pixels
// outside the shape. A null pen covers nothing and leaves the whole shape to the brush.
void RasterDevice::Polygon(std::span<const CPoint> points, const DrawState& s) {
    if (points.size() < 2) return;
    Region shape = Region::FromPolygon(points, s.polyFillMode);
    PenCover cover = TracePen(points, true, s.pen);
    Region pen_area = Region::Combine(cover.on, cover.off, RGN_OR);
    PaintBrush(Region::Combine(shape, pen_area, RGN_DIFF), s.brush, s.rop2, s);
    PaintColor(cover.on, s.pen.Log().lopnColor, s.rop2, s);
    if (s.bkMode == OPAQUE) PaintColor(cover.off, s.bkColor, s.rop2, s);
}

void RasterDevice::Rectangle(const CRect& r, const DrawState& s) {
    CRect n = Normalized(r);
    // The corners are the last pixels inside the rectangle: for 0 to 10 they lie at 0 and 9.
    CPoint outline[] = {
        {n.left, n.top}, {n.right - 1, n.top}, {n.right - 1, n.bottom - 1}, {n.left, n.bottom - 1}};
    FillAndFrame(Region::FromRect(n), outline, s);
}

void RasterDevice::Ellipse(const CRect& box, const DrawState& s) {
    CRect n = Normalized(box);
    // Using one point for both start and end makes ArcPoints go all the way round.
    CPoint east(n.right, (n.top + n.bottom) / 2);
    FillAndFrame(Region::FromEllipse(n), ArcPoints(n, east, east), s);
}

void RasterDevice::RoundRect(const CRect& box, CSize corner, const DrawState& s) {
    CRect n = Normalized(box);
    CPoint outline[] = {
        {n.left, n.top}, {n.right - 1, n.top}, {n.right - 1, n.bottom - 1}, {n.left, n.bottom - 1}};
    FillAndFrame(Region::FromRoundRect(n, corner.cx, corner.cy), outline, s);
}

void RasterDevice::Arc(ArcKind kind, const CRect& box, CPoint start, CPoint end,
                       const DrawState& s) {
    std::vector<CPoint> pts = ArcPoints(box, start, end);
    if (kind == ArcKind::Arc) {
        // This device's own line: a recording device must not take the arc for a second call.
        RasterDevice::Polyline(pts, s);
        return;
    }
    if (kind == ArcKind::Pie) {
        // Starting at the centre makes the closing segments the two radii. Other kinds are closed
        // by a straight line from the end of the arc to its start.
        CRect n = Normalized(box);
        pts.insert(pts.begin(), CPoint((n.left + n.right - 1) / 2, (n.top + n.bottom - 1) / 2));
    }
    FillAndFrame(Region::FromPolygon(pts, ALTERNATE), pts, s);
}

void RasterDevice::FillRegion(const Region& r, const CBrush& brush, const DrawState& s) {
    PaintBrush(r, brush, s.rop2, s);
}

void RasterDevice::InvertRegion(const Region& r, const DrawState& s) {
    ForEachPixel(Visible(r, s), [&](int x, int y) {
        auto& d = surface_->pixels[static_cast<std::size_t>(y) * surface_->width + x];
        // Inverting the same region twice restores it.
        d = ~d & kPixelMask;
    });
}

std::optional<std::uint32_t> RasterDevice::PatternWord(std::uint32_t rop, int x, int y,
                                                       const DrawState& s) const {
    // An operation that ignores the pattern gets 0 in its place, so a null brush doesn't stop a
    // plain copy.
    if (!RopUsesPattern(rop)) return 0u;
    return BrushPixel(s.brush, x, y, s);
}

void RasterDevice::PatBlt(const CRect& r, std::uint32_t rop, const DrawState& s) {
    // Erasing a window's background copies a plain brush over it: whole spans at once.
    if (rop == PATCOPY && s.brush.Log().lbStyle == BS_SOLID) {
        PaintColor(Region::FromRect(Normalized(r)), s.brush.Log().lbColor, R2_COPYPEN, s);
        return;
    }
    // The operation is rop alone; s.rop2 plays no part in blits. Pixels for which the brush has
    // nothing to give are skipped.
    ForEachPixel(Visible(Region::FromRect(Normalized(r)), s), [&](int x, int y) {
        auto p = PatternWord(rop, x, y, s);
        if (!p) return;
        auto& d = surface_->pixels[static_cast<std::size_t>(y) * surface_->width + x];
        d = ApplyRop3(rop, *p, 0, d);
    });
}

void RasterDevice::StretchBlt(const CRect& dst, const Image& src, const CRect& srcRect,
                              std::uint32_t rop, const DrawState& s) {
    if (dst.Width() == 0 || dst.Height() == 0 || srcRect.Width() == 0 || srcRect.Height() == 0)
        return;
    ForEachPixel(Visible(Region::FromRect(Normalized(dst)), s), [&](int x, int y) {
        // Samples the source at the centre of each target pixel. The original dst is used rather
        // than the normalized one, so negative widths or heights mirror the image. Stretching 2
        // pixels to 4, x = 1 gives 0.75 and reads source column 0, while x = 2 gives 1.25 and
        // reads column 1.
        double tx = (x - dst.left + 0.5) / dst.Width();
        double ty = (y - dst.top + 0.5) / dst.Height();
        int sx = static_cast<int>(std::floor(srcRect.left + tx * srcRect.Width()));
        int sy = static_cast<int>(std::floor(srcRect.top + ty * srcRect.Height()));
        COLORREF sc = src.At(sx, sy);
        if (src.monochrome) sc = sc == RGB(0, 0, 0) ? s.textColor : s.bkColor;
        auto p = PatternWord(rop, x, y, s);
        if (!p) return;
        auto& d = surface_->pixels[static_cast<std::size_t>(y) * surface_->width + x];
        d = ApplyRop3(rop, *p, ColorToPixel(sc), d);
    });
}

void RasterDevice::SetPixel(CPoint p, COLORREF c, const DrawState& s) {
    // This path doesn't use Visible, so it makes the same surface and clip checks itself. The
    // colour is stored as it is, whatever s.rop2 says.
    if (!surface_ || !surface_->Contains(p.x, p.y)) return;
    if (s.clip && !s.clip->Contains(p)) return;
    surface_->Set(p.x, p.y, c);
}

// Reading ignores the clip, since no DrawState is passed.
COLORREF RasterDevice::GetPixel(CPoint p) const {
    if (!surface_ || !surface_->Contains(p.x, p.y)) return kInvalidColor;
    return surface_->At(p.x, p.y);
}

// Only the opaque background behind the text is painted; in transparent mode nothing changes. The
// cell is measured through the virtual TextExtent, so a derived device's own measure decides its
// size.
void RasterDevice::Text(CPoint topLeft, std::u16string_view text, const DrawState& s) {
    if (s.bkMode != OPAQUE || text.empty()) return;
    CSize ext = TextExtent(text, s.font.Log());
    // lfEscapement counts tenths of a degree, counter-clockwise. At 900 the corner (cx, 0) turns
    // to (0, -cx), so the text runs upwards from topLeft.
    double angle = s.font.Log().lfEscapement / 10.0 * std::numbers::pi / 180.0;
    double c = std::cos(angle), sn = std::sin(angle);
    auto turn = [&](double dx, double dy) {
        return CPoint(topLeft.x + static_cast<int>(std::lround(dx * c + dy * sn)),
                      topLeft.y + static_cast<int>(std::lround(-dx * sn + dy * c)));
    };
    CPoint cell[] = {turn(0, 0), turn(ext.cx, 0), turn(ext.cx, ext.cy), turn(0, ext.cy)};
    PaintColor(Region::FromPolygon(cell, ALTERNATE), s.bkColor, R2_COPYPEN, s);
}

CSize RasterDevice::TextExtent(std::u16string_view text, const LOGFONT& font) const {
    return FixedTextExtent(text, font);
}

TEXTMETRIC RasterDevice::Metrics(const LOGFONT& font) const {
    return FixedTextMetrics(font);
}

// Returns a copy that later drawing doesn't alter, or nothing when there is no surface.
std::optional<Image> RasterDevice::Snapshot(const CRect& r) const {
    if (!surface_) return std::nullopt;
    CRect n = Normalized(r);
    Image out(n.Width(), n.Height());
    out.monochrome = surface_->monochrome;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.Set(x, y, surface_->At(n.left + x, n.top + y));
    return out;
}

// Replaces the surface and gives up this device's share of the old one. A null bitmap is accepted
// too and leaves the device without pixels.
bool RasterDevice::SelectBitmap(std::shared_ptr<Image> bitmap) {
    surface_ = std::move(bitmap);
    return true;
}

} // namespace platform
