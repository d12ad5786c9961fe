// A drawing device over QPainter on a picture in memory: the back-buffer of a window, or the
// bitmap of a memory device context.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/RasterDevice.h"

class QImage;
class QPainter;

namespace platform::qt {

// Lines, shapes and fills drawn in the copy mode with plain pens and brushes go through QPainter;
// text always does. Raster operations other than the copy mode, hatched and pattern brushes,
// dashed and wide pens and the blits keep the core's pixel-exact rendering, so an exclusive-or
// rubber band drawn twice leaves the pixels as they were. The device may be drawn on at any time,
// inside a paint or not; whoever shows it hears of every change.
class PainterDevice : public RasterDevice {
public:
    explicit PainterDevice(std::shared_ptr<Image> surface);

    // The picture drawn on; pixels are 0x??RRGGBB words whose top byte means nothing.
    const std::shared_ptr<Image>& Surface() const { return surface_; }
    // Gives the device a new picture of the size, keeping what overlaps of the old one and
    // filling the rest.
    void Resize(int width, int height, COLORREF fill);
    // Called with the device rectangle that changed.
    void SetChangeHandler(std::function<void(const CRect&)> handler) {
        changed_ = std::move(handler);
    }
    // Makes the pixels in rect ready to be shown as an opaque picture: the core's pixel
    // operations leave the top byte of a pixel clear, which Qt may read as its alpha.
    void Present(const CRect& rect);

    void Polyline(std::span<const CPoint> points, const DrawState& s) override;
    void Polygon(std::span<const CPoint> points, const DrawState& s) override;
    void Rectangle(const CRect& r, const DrawState& s) override;
    void Ellipse(const CRect& box, const DrawState& s) override;
    void RoundRect(const CRect& box, CSize corner, const DrawState& s) override;
    void Arc(ArcKind kind, const CRect& box, CPoint start, CPoint end, const DrawState& s) override;
    void FillRegion(const Region& r, const CBrush& brush, const DrawState& s) override;
    void InvertRegion(const Region& r, const DrawState& s) override;
    void PatBlt(const CRect& r, std::uint32_t rop, const DrawState& s) override;
    void StretchBlt(const CRect& dst, const Image& src, const CRect& srcRect, std::uint32_t rop,
                    const DrawState& s) override;
    void SetPixel(CPoint p, COLORREF c, const DrawState& s) override;
    void Text(CPoint topLeft, std::u16string_view text, const DrawState& s) override;
    CSize TextExtent(std::u16string_view text, const LOGFONT& font) const override;
    TEXTMETRIC Metrics(const LOGFONT& font) const override;
    bool SelectBitmap(std::shared_ptr<Image> bitmap) override;

private:
    // Runs draw with a painter on the surface, set up for the state's clip; false when there is
    // nothing to draw on.
    bool Paint(const DrawState& s, const std::function<void(QPainter&)>& draw);
    void Changed(const CRect& rect);

    std::shared_ptr<Image> surface_;
    std::function<void(const CRect&)> changed_;
};

// The picture as a Qt image over the same pixels (null for an empty picture); it lives no
// longer than the picture does.
QImage WrapImage(Image& image);

// Whether QPainter draws shapes in this state exactly enough: the copy mode, a solid pen of
// one pixel or none, and a solid brush or none.
bool PainterDraws(const DrawState& s, bool filled);

} // namespace platform::qt
