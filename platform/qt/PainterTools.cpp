/*
 * Turns the core's colours and shapes into Qt's types and draws text through a QPainter. The
 * conversions keep no state. Core rectangles exclude their right and bottom edges, which the
 * outline and arc arithmetic allows for.
 */
#include "platform/qt/PainterTools.h"

#include <cmath>
#include <numbers>

#include "platform/qt/Fonts.h"

namespace platform::qt {

namespace {

// Degrees counter-clockwise from the east of the box's centre towards p.
double AngleOf(const CRect& n, CPoint p) {
    // The last pixel is right - 1, so a box from 0 to 10 centres on 4.5.
    double cx = (n.left + n.right - 1) / 2.0, cy = (n.top + n.bottom - 1) / 2.0;
    return std::atan2(-(p.y - cy), p.x - cx) * 180.0 / std::numbers::pi;
}

} // namespace

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

CRect ToCRect(const QRect& r) {
    return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
}

QRegion ToQRegion(const Region& region) {
    QRegion out;
    for (const CRect& r : region.Rects())
        out += ToQRect(r);
    return out;
}

QPolygon ToPolygon(std::span<const CPoint> points) {
    QPolygon poly;
    poly.reserve(static_cast<qsizetype>(points.size()));
    for (CPoint p : points)
        poly << QPoint(p.x, p.y);
    return poly;
}

QRect Outline(const CRect& n) {
    return QRect(n.left, n.top, n.Width() - 1, n.Height() - 1);
}

ArcAngles AnglesOf(const CRect& box, CPoint start, CPoint end) {
    double a0 = AngleOf(box, start), a1 = AngleOf(box, end);
    double span = a1 - a0;
    // Equal rays give a full turn; from 90 to 0 degrees is -90, so 270, returned as 4320
    // sixteenths.
    if (span <= 0) span += 360;
    return {static_cast<int>(std::lround(a0 * 16)), static_cast<int>(std::lround(span * 16))};
}

QRect PaintText(QPainter& p, CPoint topLeft, std::u16string_view text, const DrawState& s) {
    const DeviceFont& f = FontFor(s.font.Log());
    QString qtext = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    QRect cell(0, 0, f.metrics.horizontalAdvance(qtext), f.tm.tmHeight);
    p.save();
    p.translate(topLeft.x, topLeft.y);
    // Escapement counts tenths of a degree counter-clockwise, but QPainter turns clockwise: 900
    // becomes rotate(-90).
    if (double angle = s.font.Log().lfEscapement / 10.0; angle != 0) p.rotate(-angle);
    if (s.bkMode == OPAQUE) p.fillRect(cell, ToQColor(s.bkColor));
    p.setFont(f.font);
    p.setPen(ToQColor(s.textColor));
    p.drawText(QPoint(0, f.tm.tmAscent), qtext);
    // Must precede restore, which drops the translation and rotation; slanted text yields the
    // upright rectangle around its turned cell.
    QRect covered = p.transform().mapRect(cell);
    p.restore();
    return covered;
}

} // namespace platform::qt
