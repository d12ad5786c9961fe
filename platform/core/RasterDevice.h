// A drawing device over an image in memory, without a toolkit: the headless screen, memory
// device contexts and the pixels of the recording device. It draws no glyphs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/DrawDevice.h"

namespace platform {

// The results of the binary (pen) and ternary (blit) raster operations on pixel words.
std::uint32_t ApplyRop2(int rop2, std::uint32_t pen, std::uint32_t dest);
std::uint32_t ApplyRop3(std::uint32_t rop, std::uint32_t pattern, std::uint32_t source,
                        std::uint32_t dest);

// Fixed text metrics, the same on every machine: a cell |lfHeight| pixels high (16 for 0),
// four fifths of it above the baseline, and every character lfWidth pixels wide, or half the
// height when lfWidth is 0.
TEXTMETRIC FixedTextMetrics(const LOGFONT& font);
CSize FixedTextExtent(std::u16string_view text, const LOGFONT& font);

// Points along an ellipse arc, counter-clockwise on the screen from the ray towards start to
// the ray towards end (a whole turn when they coincide).
std::vector<CPoint> ArcPoints(const CRect& box, CPoint start, CPoint end);

class RasterDevice : public DrawDevice {
public:
    RasterDevice(); // no pixels: every primitive is accepted and changes nothing
    RasterDevice(int width, int height, COLORREF fill = RGB(255, 255, 255));
    explicit RasterDevice(std::shared_ptr<Image> surface);

    const Image* Pixels() const { return surface_.get(); }
    void SetCaps(const DeviceCaps& caps) { caps_ = caps; }
    // The drawing area of a device without pixels (a window recorded only).
    void SetBounds(const CRect& bounds) { bounds_ = bounds; }

    DeviceCaps Caps() const override;
    CRect Bounds() const override;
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
    COLORREF GetPixel(CPoint p) const override;
    void Text(CPoint topLeft, std::u16string_view text, const DrawState& s) override;
    CSize TextExtent(std::u16string_view text, const LOGFONT& font) const override;
    TEXTMETRIC Metrics(const LOGFONT& font) const override;
    std::optional<Image> Snapshot(const CRect& r) const override;
    bool SelectBitmap(std::shared_ptr<Image> bitmap) override;

private:
    Region Visible(const Region& r, const DrawState& s) const;
    // Fills a closed shape's region: the brush inside, the pen on a frame of the pen's width,
    // each pixel touched once so exclusive-or modes stay reversible.
    void FillAndFrame(const Region& shape, std::span<const CPoint> outline, const DrawState& s);
    void Stroke(std::span<const CPoint> points, bool closed, const DrawState& s);
    void PaintBrush(const Region& area, const CBrush& brush, int rop2, const DrawState& s);
    void PaintColor(const Region& area, COLORREF c, int rop2, const DrawState& s);
    // The pattern word a blit uses at (x, y); nothing when it needs one the brush lacks.
    std::optional<std::uint32_t> PatternWord(std::uint32_t rop, int x, int y,
                                             const DrawState& s) const;
    std::optional<std::uint32_t> BrushPixel(const CBrush& brush, int x, int y,
                                            const DrawState& s) const;

    std::shared_ptr<Image> surface_;
    DeviceCaps caps_;
    std::optional<CRect> bounds_;
};

} // namespace platform
