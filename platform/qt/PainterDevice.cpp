/*
 * GDI-style drawing calls are carried out on a 32-bit picture in memory. Each shape call asks
 * PainterDraws whether QPainter can render the state and otherwise falls back to RasterDevice;
 * either way the touched rectangle is then reported through the change handler. Both routes write
 * the same pixels, because the base class and surface_ share one Image, and SelectBitmap has to
 * replace both together. A QPainter lives only for one call, so the two routes can alternate
 * freely. Present is run on an area before it is shown.
 */
#include "platform/qt/PainterDevice.h"

#include <algorithm>
#include <cstdlib>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtGui/QRegion>

#include "platform/qt/Fonts.h"
#include "platform/qt/PainterTools.h"

namespace platform::qt {

namespace {

CRect Normalized(CRect r) {
    r.NormalizeRect();
    return r;
}

bool SolidPen(const CPen& pen) {
    const LOGPEN& lp = pen.Log();
    // A null pen passes whatever its width, as it draws nothing. Widths 0 and 1 both mean a line
    // of one pixel.
    return lp.lopnStyle == PS_NULL || (lp.lopnStyle == PS_SOLID && lp.lopnWidth <= 1);
}

bool PlainBrush(const CBrush& brush) {
    int style = brush.Log().lbStyle;
    return style == BS_SOLID || style == BS_NULL;
}

void SetUp(QPainter& p, const DrawState& s) {
    if (s.pen.Log().lopnStyle == PS_NULL) {
        p.setPen(Qt::NoPen);
    } else {
        QPen pen(ToQColor(s.pen.Log().lopnColor));
        // Width 0 on a cosmetic pen is one device pixel under any transform.
        pen.setWidth(0);
        pen.setCosmetic(true);
        // A flat cap leaves out a line's last pixel, as GDI does.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
    }
    if (s.brush.Log().lbStyle == BS_SOLID)
        p.setBrush(ToQColor(s.brush.Log().lbColor));
    else
        p.setBrush(Qt::NoBrush);
}

CRect PointBounds(std::span<const CPoint> points) {
    QRect r = ToPolygon(points).boundingRect();
    // QRect's right and bottom are the last pixels inside, CRect's lie one past them. Points (2,3)
    // and (10,8) give the CRect 2, 3, 11, 9.
    return CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}

} // namespace

bool PainterDraws(const DrawState& s, bool filled) {
    // The brush counts only for filled shapes, so a hatched brush does not keep a polyline from
    // QPainter.
    return s.rop2 == R2_COPYPEN && SolidPen(s.pen) && (!filled || PlainBrush(s.brush));
}

// The base is initialised first and gets a copy of the pointer; only then is the parameter moved
// into surface_. Both hold the same picture.
PainterDevice::PainterDevice(std::shared_ptr<Image> surface)
    : RasterDevice(surface), surface_(std::move(surface)) {}

QImage WrapImage(Image& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    // No pixels are copied, so painting on the QImage writes straight into the picture. Rows are
    // packed at four bytes a pixel, and RGB32 ignores the top byte.
    return QImage(reinterpret_cast<uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_RGB32);
}

void PainterDevice::Resize(int width, int height, COLORREF fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // An unchanged size keeps the picture and reports no change.
    if (surface_ && surface_->width == width && surface_->height == height) return;
    auto next = std::make_shared<Image>(width, height, fill);
    if (surface_) {
        // The overlap is anchored at the top left. Going from 100 by 50 to 80 by 60 copies 80
        // pixels of each of 50 rows, and the last 10 rows keep the fill colour.
        int w = std::min(width, surface_->width), h = std::min(height, surface_->height);
        // Rows are copied one by one because the old and new pictures differ in row length.
        for (int y = 0; y < h; ++y)
            std::copy_n(surface_->pixels.begin() + static_cast<std::ptrdiff_t>(y) * surface_->width,
                        w, next->pixels.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    // Going through SelectBitmap gives the base class the new picture as well and reports its
    // whole area as changed.
    SelectBitmap(std::move(next));
}

void PainterDevice::Present(const CRect& rect) {
    if (!surface_) return;
    CRect r;
    // Clipping to the picture keeps the loops inside the pixel array; an empty overlap ends the
    // call.
    if (!r.IntersectRect(Normalized(rect), CRect(0, 0, surface_->width, surface_->height))) return;
    for (int y = r.top; y < r.bottom; ++y) {
        std::uint32_t* row =
            surface_->pixels.data() + static_cast<std::ptrdiff_t>(y) * surface_->width;
        // Only the top byte is set, 0x00123456 becoming 0xFF123456, so repeating this on the same
        // pixels is harmless.
        for (int x = r.left; x < r.right; ++x)
            row[x] |= 0xFF000000u;
    }
}

bool PainterDevice::Paint(const DrawState& s, const std::function<void(QPainter&)>& draw) {
    if (!surface_) return false;
    QImage image = WrapImage(*surface_);
    if (image.isNull()) return false;
    // The painter is declared after the image, so it is destroyed first and has finished before
    // the pixels are used again.
    QPainter p(&image);
    // Smoothed edges would blend colours into neighbouring pixels, unlike the core's rendering.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (s.clip) p.setClipRegion(ToQRegion(*s.clip));
    draw(p);
    return true;
}

void PainterDevice::Changed(const CRect& rect) {
    CRect r = Normalized(rect);
    // One pixel is added on each side, so 10, 10, 20, 20 is reported as 9, 9, 21, 21. The result
    // may reach outside the picture, and the handler has to allow for that.
    r.InflateRect(1, 1);
    if (changed_) changed_(r);
}

void PainterDevice::Polyline(std::span<const CPoint> points, const DrawState& s) {
    if (points.size() < 2) return;
    if (!PainterDraws(s, false)) {
        // A null pen passes PainterDraws, so the next test leaves it with nothing to draw.
        RasterDevice::Polyline(points, s);
    } else if (s.pen.Log().lopnStyle != PS_NULL) {
        Paint(s, [&](QPainter& p) {
            SetUp(p, s);
            p.drawPolyline(ToPolygon(points));
        });
    }
    Changed(PointBounds(points));
}

void PainterDevice::Polygon(std::span<const CPoint> points, const DrawState& s) {
    if (points.size() < 2) return;
    if (!PainterDraws(s, true)) {
        RasterDevice::Polygon(points, s);
    } else {
        Paint(s, [&](QPainter& p) {
            SetUp(p, s);
            // The mode matters where an outline crosses itself: winding fills the middle of a
            // five-pointed star, odd-even leaves it open.
            p.drawPolygon(ToPolygon(points),
                          s.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        });
    }
    Changed(PointBounds(points));
}

void PainterDevice::Rectangle(const CRect& r, const DrawState& s) {
    CRect n = Normalized(r);
    if (n.IsRectEmpty()) return;
    if (!PainterDraws(s, true)) {
        RasterDevice::Rectangle(r, s);
    } else {
        Paint(s, [&](QPainter& p) {
            SetUp(p, s);
            // Without a pen there is no outline to draw, so the rectangle is filled directly, or
            // left alone when the brush is null too.
            if (s.pen.Log().lopnStyle == PS_NULL) {
                if (s.brush.Log().lbStyle == BS_SOLID)
                    p.fillRect(ToQRect(n), ToQColor(s.brush.Log().lbColor));
            } else {
                p.drawRect(Outline(n));
            }
        });
    }
    Changed(n);
}

void PainterDevice::Ellipse(const CRect& box, const DrawState& s) {
    CRect n = Normalized(box);
    if (n.IsRectEmpty()) return;
    if (!PainterDraws(s, true)) {
        RasterDevice::Ellipse(box, s);
    } else {
        Paint(s, [&](QPainter& p) {
            SetUp(p, s);
            p.drawEllipse(Outline(n));
        });
    }
    Changed(n);
}

void PainterDevice::RoundRect(const CRect& box, CSize corner, const DrawState& s) {
    CRect n = Normalized(box);
    if (n.IsRectEmpty()) return;
    if (!PainterDraws(s, true)) {
        RasterDevice::RoundRect(box, corner, s);
    } else {
        Paint(s, [&](QPainter& p) {
            SetUp(p, s);
            // GDI gives the full width and height of the corner ellipse, Qt wants radii: a corner
            // of 10 by 6 becomes 5 and 3. Negative sizes count by their magnitude.
            p.drawRoundedRect(Outline(n), std::abs(corner.cx) / 2.0, std::abs(corner.cy) / 2.0);
        });
    }
    Changed(n);
}

void PainterDevice::Arc(ArcKind kind, const CRect& box, CPoint start, CPoint end,
                        const DrawState& s) {
    CRect n = Normalized(box);
    if (n.IsRectEmpty()) return;
    // Pies and chords are filled; an open arc is not, so its brush is ignored in the choice.
    if (!PainterDraws(s, kind != ArcKind::Arc)) {
        RasterDevice::Arc(kind, box, start, end, s);
        Changed(n);
        return;
    }
    // The angles are taken from the normalized box, the same one that is drawn. Qt's arc calls
    // count in sixteenths of a degree, so a quarter turn is 1440.
    const ArcAngles angles = AnglesOf(n, start, end);
    Paint(s, [&](QPainter& p) {
        SetUp(p, s);
        switch (kind) {
        case ArcKind::Arc:
            p.drawArc(Outline(n), angles.from, angles.length);
            break;
        case ArcKind::Pie:
            p.drawPie(Outline(n), angles.from, angles.length);
            break;
        case ArcKind::Chord:
            p.drawChord(Outline(n), angles.from, angles.length);
            break;
        }
    });
    Changed(n);
}

void PainterDevice::FillRegion(const Region& r, const CBrush& brush, const DrawState& s) {
    // The brush passed in decides here, not the one in the state, and the pen plays no part
    // because a region fill has no outline.
    if (s.rop2 == R2_COPYPEN && brush.Log().lbStyle == BS_SOLID) {
        Paint(s, [&](QPainter& p) {
            QColor color = ToQColor(brush.Log().lbColor);
            for (const CRect& rect : r.Rects())
                p.fillRect(ToQRect(rect), color);
        });
    } else {
        RasterDevice::FillRegion(r, brush, s);
    }
    Changed(r.Bounds());
}

void PainterDevice::InvertRegion(const Region& r, const DrawState& s) {
    // Inverting depends on the pixels already there, so it stays with the core, whose result a
    // second call undoes.
    RasterDevice::InvertRegion(r, s);
    Changed(r.Bounds());
}

void PainterDevice::PatBlt(const CRect& r, std::uint32_t rop, const DrawState& s) {
    RasterDevice::PatBlt(r, rop, s);
    // The rectangle may have its edges reversed; Changed puts them in order before reporting.
    Changed(r);
}

void PainterDevice::StretchBlt(const CRect& dst, const Image& src, const CRect& srcRect,
                               std::uint32_t rop, const DrawState& s) {
    RasterDevice::StretchBlt(dst, src, srcRect, rop, s);
    Changed(dst);
}

void PainterDevice::SetPixel(CPoint p, COLORREF c, const DrawState& s) {
    RasterDevice::SetPixel(p, c, s);
    Changed(CRect(p.x, p.y, p.x + 1, p.y + 1));
}

void PainterDevice::Text(CPoint topLeft, std::u16string_view text, const DrawState& s) {
    if (text.empty()) return;
    QRect changed;
    Paint(s, [&](QPainter& p) {
        // Paint turned smoothing off for shapes; this hint turns it on for glyphs alone.
        p.setRenderHint(QPainter::TextAntialiasing, true);
        changed = PaintText(p, topLeft, text, s);
    });
    // Glyphs can overhang their cells, so two pixels are added here on top of the one Changed
    // adds.
    Changed(ToCRect(changed.adjusted(-2, -2, 2, 2)));
}

CSize PainterDevice::TextExtent(std::u16string_view text, const LOGFONT& font) const {
    // Measuring uses only the font and the text, so it works on a device without a picture.
    return TextCell(text, font);
}

TEXTMETRIC PainterDevice::Metrics(const LOGFONT& font) const {
    return FontFor(font).tm;
}

bool PainterDevice::SelectBitmap(std::shared_ptr<Image> bitmap) {
    // The pointer is copied here before the next line moves it to the base class. A null picture
    // is accepted: nothing is reported, and Paint then draws nothing.
    surface_ = bitmap;
    RasterDevice::SelectBitmap(std::move(bitmap));
    if (surface_) Changed(CRect(0, 0, surface_->width, surface_->height));
    return true;
}

} // namespace platform::qt
