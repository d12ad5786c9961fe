// A device for tests and metafiles: every primitive is kept as a call that can be read back as
// text and played onto another device; with a size it also draws into pixels.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/RasterDevice.h"

namespace platform {

struct DrawCall {
    enum class Op {
        Polyline,
        Polygon,
        Rectangle,
        Ellipse,
        RoundRect,
        Arc,
        Pie,
        Chord,
        FillRegion,
        InvertRegion,
        PatBlt,
        StretchBlt,
        SetPixel,
        Text
    };
    Op op = Op::Polyline;
    std::vector<CPoint> points; // polylines, polygons, arc start and end, pixel, text origin
    CRect rect;                 // shapes, blit destination
    CRect srcRect;              // blit source
    CSize size;                 // round-rectangle corner
    std::uint32_t rop = 0;      // blits
    COLORREF color = 0;         // pixels
    std::u16string text;
    std::shared_ptr<const Region> region;
    std::shared_ptr<const Image> image;
    std::shared_ptr<const CBrush> brush; // region fills
    DrawState state;

    // The call and its geometry, e.g. "Rectangle 10,10,50,50".
    std::string ToString() const;
    // The call followed by the pen, brush, font, colours, modes and clip it was made with.
    std::string Describe() const;
    // The device pixels the call may touch, within its clip; text is measured by measure, or
    // with the fixed metrics without one.
    CRect Bounds(const DrawDevice* measure = nullptr) const;
};

// A recorded drawing that can be replayed, as an enhanced metafile is. Its calls are in the
// device units of the reference device it was recorded for.
struct Metafile {
    std::u16string description;
    std::vector<DrawCall> calls;
    DeviceCaps reference;       // the reference device: its resolution and size
    std::optional<CRect> frame; // the picture's frame in hundredths of a millimetre, if given

    // Plays the calls onto target, moved by offset (geometry and clip alike).
    void Play(DrawDevice& target, CPoint offset = {}) const;
    // The device pixels the calls may touch (empty for a metafile without any).
    CRect Bounds(const DrawDevice* measure = nullptr) const;
};

class RecordingDevice : public RasterDevice {
public:
    RecordingDevice() = default; // records only
    RecordingDevice(int width, int height, COLORREF fill = RGB(255, 255, 255))
        : RasterDevice(width, height, fill) {}

    const std::vector<DrawCall>& Calls() const { return calls_; }
    std::vector<std::string> Lines() const;     // ToString of every call
    std::vector<std::string> Described() const; // Describe of every call
    void Clear() { calls_.clear(); }
    Metafile ToMetafile(std::u16string description = {}) const;
    // The same, taking the calls with it: the device is left empty.
    Metafile TakeMetafile(std::u16string description = {});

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

private:
    DrawCall& Add(DrawCall::Op op, const DrawState& s);
    std::vector<DrawCall> calls_;
};

} // namespace platform
