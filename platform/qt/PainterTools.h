// The core's colours, rectangles, regions, points and shape boxes in Qt's terms, as the widgets
// and the devices that draw with QPainter take them.
#pragma once

#include <span>

#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtGui/QRegion>

#include "platform/core/DrawDevice.h"
#include "platform/core/Region.h"

namespace platform::qt {

QColor ToQColor(COLORREF c);
QRect ToQRect(const CRect& r);
CRect ToCRect(const QRect& r);
QRegion ToQRegion(const Region& region);
QPolygon ToPolygon(std::span<const CPoint> points);
// The outline rectangle QPainter strokes on the pixels l .. r - 1 and t .. b - 1 of a box.
QRect Outline(const CRect& box);
// An arc of the box from the ray towards start to the ray towards end, counter-clockwise, as
// QPainter takes it: start angle and span in sixteenths of a degree.
struct ArcAngles {
    int from = 0;
    int length = 0;
};
ArcAngles AnglesOf(const CRect& box, CPoint start, CPoint end);

// Draws text whose unrotated cell starts at topLeft, turned by the font's escapement, on the
// background colour in the opaque mode; the painter's state is left as it was. Returns the
// area the cell covers on the device.
QRect PaintText(QPainter& p, CPoint topLeft, std::u16string_view text, const DrawState& s);

} // namespace platform::qt
