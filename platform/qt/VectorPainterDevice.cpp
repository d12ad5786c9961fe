/*
 * Turns GDI-style drawing calls into QPainter calls, so that the output stays in shapes and text
 * where the painter's device allows it. Each drawing method first rejects empty input or takes its
 * painter from Begin, which returns null when nothing is to be drawn and otherwise applies the
 * clip and, for outlined shapes, the pen and brush of the DrawState. The helpers above the methods
 * translate pens, brushes and pictures, giving monochrome bitmaps the state's text and background
 * colours. Measuring goes through the fonts alone and needs no painter, so it also works between
 * pages.
 */
#include "platform/qt/VectorPainterDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include "platform/qt/Fonts.h"
#include "platform/qt/PainterTools.h"
#include "platform/qt/QtImages.h"

namespace platform::qt {

namespace {

// Styles not listed, PS_SOLID among them, draw as a solid line.
Qt::PenStyle PenStyleOf(int style) {
    switch (style) {
    case PS_DASH:
        return Qt::DashLine;
    case PS_DOT:
        return Qt::DotLine;
    case PS_DASHDOT:
        return Qt::DashDotLine;
    case PS_DASHDOTDOT:
        return Qt::DashDotDotLine;
    case PS_NULL:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

Qt::BrushStyle HatchOf(int hatch) {
    switch (hatch) {
    case HS_HORIZONTAL:
        return Qt::HorPattern;
    case HS_VERTICAL:
        return Qt::VerPattern;
    case HS_FDIAGONAL:
        return Qt::FDiagPattern;
    case HS_BDIAGONAL:
        return Qt::BDiagPattern;
    case HS_CROSS:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

QPen PenOf(const CPen& pen) {
    const LOGPEN& lp = pen.Log();
    if (lp.lopnStyle == PS_NULL) return QPen(Qt::NoPen);
    // Width 0 is one device pixel, as GDI draws it on any device.
    QPen out(ToQColor(lp.lopnColor), std::max(0, lp.lopnWidth), PenStyleOf(lp.lopnStyle));
    // A cosmetic pen ignores the painter's scale: widths 0 and 1 stay one device pixel wide on a
    // fine printer, while a width of 3 grows with the page's transform.
    out.setCosmetic(lp.lopnWidth <= 1);
    // Qt's default square cap would carry each line half a pen width past its end points.
    out.setCapStyle(Qt::FlatCap);
    out.setJoinStyle(Qt::MiterJoin);
    return out;
}

// A pattern brush paints its bitmap's black in the text colour and its white in the background
// colour, as GDI does with a monochrome pattern.
QBrush BrushOf(const CBrush& brush, const DrawState& s) {
    const LOGBRUSH& lb = brush.Log();
    switch (lb.lbStyle) {
    case BS_NULL:
        return QBrush(Qt::NoBrush);
    case BS_HATCHED:
        return QBrush(ToQColor(lb.lbColor), HatchOf(lb.lbHatch));
    case BS_PATTERN: {
        if (!brush.Pattern()) return QBrush(Qt::NoBrush);
        // Recoloured on a copy, because the brush keeps its black and white for the next call,
        // which may come with other colours.
        Image tile = *brush.Pattern();
        if (tile.monochrome)
            for (int y = 0; y < tile.height; ++y)
                for (int x = 0; x < tile.width; ++x)
                    tile.Set(x, y, tile.At(x, y) == RGB(0, 0, 0) ? s.textColor : s.bkColor);
        return QBrush(ToQImage(tile));
    }
    default:
        return QBrush(ToQColor(lb.lbColor));
    }
}

CRect NormalizedRect(CRect r) {
    r.NormalizeRect();
    return r;
}

// The part src of the picture, the right way round for a destination that may be mirrored.
QImage SourceOf(const Image& image, const CRect& src, const CRect& dst, const DrawState& s) {
    // Reads from the normalized rectangle, so the pixels are first gathered unmirrored; the
    // direction of both rectangles is settled by the flips below.
    CRect n = NormalizedRect(src);
    Image part(n.Width(), n.Height());
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) {
            COLORREF c = image.At(n.left + x, n.top + y);
            if (image.monochrome) c = c == RGB(0, 0, 0) ? s.textColor : s.bkColor;
            part.Set(x, y, c);
        }
    // Mirrored only when one of the two runs backwards. A source from 10 to 0 drawn to 0 to 20 is
    // flipped; drawn to 20 to 0, the two reversals cancel out.
    bool flipX = (src.right < src.left) != (dst.right < dst.left);
    bool flipY = (src.bottom < src.top) != (dst.bottom < dst.top);
    QImage out = ToQImage(part);
    return flipX || flipY ? out.mirrored(flipX, flipY) : out;
}

} // namespace

// Callers must test the result for null. With shape false the painter's pen and brush are left as
// they were, so such callers pass their colours or brush with the call itself.
QPainter* VectorPainterDevice::Begin(const DrawState& s, bool shape) {
    if (!painter_ || s.rop2 == R2_NOP) return nullptr;
    QPainter& p = *painter_;
    // The painter lives on between calls, so a state without a clip has to switch off the one an
    // earlier call set.
    if (s.clip)
        p.setClipRegion(ToQRegion(*s.clip));
    else
        p.setClipping(false);
    if (shape) {
        p.setPen(PenOf(s.pen));
        p.setBrush(BrushOf(s.brush, s));
        // In opaque mode Qt fills the gaps of dashed lines and hatched brushes with the background
        // colour; in transparent mode what lies beneath shows through.
        p.setBackgroundMode(s.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        p.setBackground(ToQColor(s.bkColor));
    }
    return &p;
}

void VectorPainterDevice::Polyline(std::span<const CPoint> points, const DrawState& s) {
    if (points.size() < 2) return;
    if (QPainter* p = Begin(s, true)) p->drawPolyline(ToPolygon(points));
}

void VectorPainterDevice::Polygon(std::span<const CPoint> points, const DrawState& s) {
    if (points.size() < 2) return;
    if (QPainter* p = Begin(s, true))
        p->drawPolygon(ToPolygon(points),
                       s.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void VectorPainterDevice::Rectangle(const CRect& r, const DrawState& s) {
    // Corners may come in any order: (10, 10, 0, 0) becomes (0, 0, 10, 10) and is drawn.
    // Normalizing has to precede the empty test, which would take the reversed rectangle for an
    // empty one.
    CRect n = NormalizedRect(r);
    if (n.IsRectEmpty()) return;
    if (QPainter* p = Begin(s, true)) p->drawRect(Outline(n));
}

void VectorPainterDevice::Ellipse(const CRect& box, const DrawState& s) {
    CRect n = NormalizedRect(box);
    if (n.IsRectEmpty()) return;
    if (QPainter* p = Begin(s, true)) p->drawEllipse(Outline(n));
}

void VectorPainterDevice::RoundRect(const CRect& box, CSize corner, const DrawState& s) {
    CRect n = NormalizedRect(box);
    if (n.IsRectEmpty()) return;
    // The corner is the full width and height of the rounding ellipse, while Qt wants radii: a
    // corner of 10 by 6 gives 5 and 3. The sign is dropped.
    if (QPainter* p = Begin(s, true))
        p->drawRoundedRect(Outline(n), std::abs(corner.cx) / 2.0, std::abs(corner.cy) / 2.0);
}

void VectorPainterDevice::Arc(ArcKind kind, const CRect& box, CPoint start, CPoint end,
                              const DrawState& s) {
    CRect n = NormalizedRect(box);
    QPainter* p = n.IsRectEmpty() ? nullptr : Begin(s, true);
    if (!p) return;
    // The start and end points only give directions from the box; drawArc, drawPie and drawChord
    // take the result as a start angle and a span in sixteenths of a degree.
    auto [from, length] = AnglesOf(n, start, end);
    switch (kind) {
    case ArcKind::Arc:
        p->drawArc(Outline(n), from, length);
        break;
    case ArcKind::Pie:
        p->drawPie(Outline(n), from, length);
        break;
    case ArcKind::Chord:
        p->drawChord(Outline(n), from, length);
        break;
    }
}

void VectorPainterDevice::FillRegion(const Region& r, const CBrush& brush, const DrawState& s) {
    QPainter* p = Begin(s, false);
    // The brush is the one passed in, not the state's; the state still supplies the clip and the
    // colours of a monochrome pattern.
    if (!p || brush.Log().lbStyle == BS_NULL) return;
    QBrush fill = BrushOf(brush, s);
    for (const CRect& rect : r.Rects())
        p->fillRect(ToQRect(rect), fill);
}

// Of the blits without a source, the ones that paint: the brush, white and black.
void VectorPainterDevice::PatBlt(const CRect& r, std::uint32_t rop, const DrawState& s) {
    QPainter* p = Begin(s, false);
    if (!p) return;
    QRect area = ToQRect(NormalizedRect(r));
    // Any other code matches no branch and leaves the page as it is.
    if (rop == PATCOPY)
        p->fillRect(area, BrushOf(s.brush, s));
    else if (rop == WHITENESS)
        p->fillRect(area, Qt::white);
    else if (rop == BLACKNESS)
        p->fillRect(area, Qt::black);
}

void VectorPainterDevice::StretchBlt(const CRect& dst, const Image& src, const CRect& srcRect,
                                     std::uint32_t rop, const DrawState& s) {
    CRect target = NormalizedRect(dst);
    QPainter* p =
        target.IsRectEmpty() || NormalizedRect(srcRect).IsRectEmpty() ? nullptr : Begin(s, false);
    if (!p) return;
    // SourceOf gets dst as given, since target has already lost the order of its edges, and with
    // it the mirroring. The operation code is not read: the picture is copied whatever it says.
    p->drawImage(ToQRect(target), SourceOf(src, srcRect, dst, s));
}

void VectorPainterDevice::SetPixel(CPoint pt, COLORREF c, const DrawState& s) {
    // A rectangle of one unit rather than a point, so that the pixel scales with the page's
    // transform.
    if (QPainter* p = Begin(s, false)) p->fillRect(QRect(pt.x, pt.y, 1, 1), ToQColor(c));
}

void VectorPainterDevice::Text(CPoint topLeft, std::u16string_view text, const DrawState& s) {
    if (QPainter* p = text.empty() ? nullptr : Begin(s, false)) PaintText(*p, topLeft, text, s);
}

CSize VectorPainterDevice::TextExtent(std::u16string_view text, const LOGFONT& font) const {
    // Without a target device to lay the text out on, the measure comes from TextCell.
    if (!target_) return TextCell(text, font);
    const DeviceFont& f = FontFor(font);
    const QFontMetricsF metrics(f.font, target_);
    // The length is passed along because a string view need not end in a zero.
    const QString qtext = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    // Rounded up: a text measured a fraction short would pass the edge it was fitted to.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(qtext))), f.tm.tmHeight};
}

// TextExtent takes its height from this same record when it has a target, so line heights agree
// with the metrics reported here.
TEXTMETRIC VectorPainterDevice::Metrics(const LOGFONT& font) const {
    return FontFor(font).tm;
}

} // namespace platform::qt
