// The device side of a device context: primitives in device pixels that a backend or a test
// device carries out. The device context does the mapping, the text layout and the bookkeeping.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/core/GdiObjects.h"

namespace platform {

// Everything a primitive needs besides its geometry, already in device units: the pen width and
// the font height are in pixels, the clip region and the brush origin in device coordinates.
struct DrawState {
    CPen pen = CPen::Stock(BLACK_PEN);
    CBrush brush = CBrush::Stock(WHITE_BRUSH);
    CFont font = CFont::Stock(SYSTEM_FONT);
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    CPoint brushOrg;
    std::shared_ptr<const Region> clip; // null: the whole device
};

// What GetDeviceCaps reports. The defaults describe the headless screen: 1024 x 768 pixels at
// 96 pixels per inch.
struct DeviceCaps {
    int technology = DT_RASDISPLAY;
    int horzRes = 1024;
    int vertRes = 768;
    int horzSizeMm = 271;
    int vertSizeMm = 203;
    int logPixelsX = 96;
    int logPixelsY = 96;
    int bitsPixel = 32;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
};

enum class ArcKind { Arc, Pie, Chord };

class DrawDevice {
public:
    virtual ~DrawDevice() = default;

    virtual DeviceCaps Caps() const = 0;
    // The area that can be drawn on, in device pixels: what an empty clip region means.
    virtual CRect Bounds() const = 0;
    // Open line through the points with the pen; like LineTo, the last point is not drawn.
    virtual void Polyline(std::span<const CPoint> points, const DrawState& s) = 0;
    // Closed shapes are filled with the brush and outlined with the pen, in the drawing mode.
    virtual void Polygon(std::span<const CPoint> points, const DrawState& s) = 0;
    virtual void Rectangle(const CRect& r, const DrawState& s) = 0;
    virtual void Ellipse(const CRect& box, const DrawState& s) = 0;
    virtual void RoundRect(const CRect& box, CSize corner, const DrawState& s) = 0;
    // The arc runs counter-clockwise from the ray towards start to the ray towards end.
    virtual void Arc(ArcKind kind, const CRect& box, CPoint start, CPoint end,
                     const DrawState& s) = 0;
    virtual void FillRegion(const Region& r, const CBrush& brush, const DrawState& s) = 0;
    virtual void InvertRegion(const Region& r, const DrawState& s) = 0;
    // Raster operations with the brush as pattern (no source).
    virtual void PatBlt(const CRect& r, std::uint32_t rop, const DrawState& s) = 0;
    // Copies src's srcRect onto dst, stretching, with a ternary raster operation.
    virtual void StretchBlt(const CRect& dst, const Image& src, const CRect& srcRect,
                            std::uint32_t rop, const DrawState& s) = 0;
    virtual void SetPixel(CPoint p, COLORREF c, const DrawState& s) = 0;
    virtual COLORREF GetPixel(CPoint p) const = 0;
    // Text whose unrotated cell starts at topLeft; the font's escapement turns it about that
    // point. In OPAQUE mode the cell is first filled with the background colour.
    virtual void Text(CPoint topLeft, std::u16string_view text, const DrawState& s) = 0;
    virtual CSize TextExtent(std::u16string_view text, const LOGFONT& font) const = 0;
    virtual TEXTMETRIC Metrics(const LOGFONT& font) const = 0;
    // The device's pixels in r, for blits from this device; nothing when they cannot be read.
    virtual std::optional<Image> Snapshot(const CRect& r) const = 0;
    // Memory devices draw on the selected bitmap; others refuse.
    virtual bool SelectBitmap(std::shared_ptr<Image> bitmap) { return false; }
};

} // namespace platform
