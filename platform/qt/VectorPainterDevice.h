// A drawing device over a QPainter on any paint device, in vectors: the pages of a printer or a
// PDF file, the print preview, and pictures of recorded drawings.
#pragma once

#include "platform/core/DrawDevice.h"

class QPaintDevice;
class QPainter;

namespace platform::qt {

// Every primitive becomes the QPainter shape, text or picture it stands for, with the pen's
// width and style, the brush's colour, hatch or pattern and the clip region. A page on paper has
// no pixels to combine with, so the drawing modes draw as the copy mode does (except R2_NOP,
// which draws nothing), inversion is left out, and nothing can be read back.
class VectorPainterDevice : public DrawDevice {
public:
    explicit VectorPainterDevice(const DeviceCaps& caps) : caps_(caps) {}
    // Texts are measured as target lays them out (a printer's fonts are not the screen's:
    // hinted screen advances are narrower than the printed glyphs), while it lives.
    VectorPainterDevice(const DeviceCaps& caps, const QPaintDevice& target)
        : caps_(caps), target_(&target) {}

    // The painter of the page being drawn, with the render hints its owner wants; null between
    // pages, when drawing does nothing.
    void SetPainter(QPainter* painter) { painter_ = painter; }

    DeviceCaps Caps() const override { return caps_; }
    CRect Bounds() const override { return CRect(0, 0, caps_.horzRes, caps_.vertRes); }
    void Polyline(std::span<const CPoint> points, const DrawState& s) override;
    void Polygon(std::span<const CPoint> points, const DrawState& s) override;
    void Rectangle(const CRect& r, const DrawState& s) override;
    void Ellipse(const CRect& box, const DrawState& s) override;
    void RoundRect(const CRect& box, CSize corner, const DrawState& s) override;
    void Arc(ArcKind kind, const CRect& box, CPoint start, CPoint end, const DrawState& s) override;
    void FillRegion(const Region& r, const CBrush& brush, const DrawState& s) override;
    void InvertRegion(const Region& r, const DrawState& s) override {}
    void PatBlt(const CRect& r, std::uint32_t rop, const DrawState& s) override;
    void StretchBlt(const CRect& dst, const Image& src, const CRect& srcRect, std::uint32_t rop,
                    const DrawState& s) override;
    void SetPixel(CPoint p, COLORREF c, const DrawState& s) override;
    COLORREF GetPixel(CPoint p) const override { return RGB(255, 255, 255); }
    void Text(CPoint topLeft, std::u16string_view text, const DrawState& s) override;
    CSize TextExtent(std::u16string_view text, const LOGFONT& font) const override;
    TEXTMETRIC Metrics(const LOGFONT& font) const override;
    std::optional<Image> Snapshot(const CRect& r) const override { return std::nullopt; }

private:
    // The painter set up for the state's clip and, for shapes, its pen and brush; null when
    // there is nothing to draw on or the mode draws nothing.
    QPainter* Begin(const DrawState& s, bool shape);

    DeviceCaps caps_;
    const QPaintDevice* target_ = nullptr;
    QPainter* painter_ = nullptr;
};

} // namespace platform::qt
