// TGraphSpace: maps world coordinates to the display and to the screen at true size, with zoom,
// grid and what it knows of the display device. Integer arithmetic throughout.
#pragma once

#include "graphics/TMathRect.h"

namespace pxg {

// 0 custom, 1 hundredths of an inch, 2 millimetres, 3 picas, 4 points, 5 display pixels.
using TUnits = int32_t;
// 0 keeps one scale for both axes; any other value lets them scale independently.
using TAspectLock = int32_t;

// The platform's MulDiv: a * b / c in 64 bits, rounded half away from zero; -1 when c is 0 or
// the result does not fit in 32 bits.
int32_t MulDiv(int64_t a, int64_t b, int64_t c);

class TGraphSpace : public PXGObject {
public:
    // With both points given they are the display's resolution and size in millimetres;
    // otherwise the display device is asked.
    TGraphSpace(const TGPoint* resolution, const TGPoint* size, TUnits units, int32_t scale);
    // An empty space: every rectangle (0, 0, 0, 0), no display metrics.
    explicit TGraphSpace(int32_t scale);

    uint16_t isA() const override { return ClassId::TGraphSpace; }
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    virtual TGraphSpace* Copy() const;
    void CopyFrom(const TGraphSpace* other);
    // A new space of the standard world for units on this space's display, owned by the caller.
    TGraphSpace* makestdspace(TUnits units);

    virtual void SetGrid(const TGPoint* grid);
    virtual void SetAspectLock(TAspectLock lock);
    virtual void SetMappingRect(const TMathRect* r);
    virtual void SetWorldRect(const TMathRect* r);
    virtual void SetUnits(TUnits units, int32_t scale);
    virtual void SetZoomLevel(int32_t horizontal, int32_t vertical);
    // Keeps the display rectangle r and derives the zoom.
    virtual void FitToRectangle(const TMathRect* r);
    virtual void MoveMappingRect(const TGPoint* p);
    virtual void Recalculate();
    // first is the vertical extent, second the horizontal one.
    virtual void ResizeMappingRect(int32_t first, int32_t second);
    virtual void UpdateRes(const TGPoint* resolution, const TGPoint* size);
    virtual void UpdateRects();
    virtual void SnapToGrid(TGPoint* p) const;
    virtual int32_t YDir() const;
    virtual int32_t XDir() const;
    virtual bool BelowWorld(int32_t y) const;
    virtual bool AboveWorld(int32_t y) const;
    virtual bool RightOfWorld(int32_t x) const;
    virtual bool LeftOfWorld(int32_t x) const;
    virtual int32_t ConvertHeight(int32_t height, const TGraphSpace* other) const;
    virtual int32_t ConvertWidth(int32_t width, const TGraphSpace* other) const;
    virtual void ConvertPoint(const TGPoint* p, const TGraphSpace* other, TGPoint* result) const;
    // The conversions accept result == p. The display ones recalculate first when flagged.
    virtual void WorldToDisplay(const TGPoint* p, TGPoint* result);
    virtual void DisplayToWorld(const TGPoint* p, TGPoint* result);
    virtual void WorldToScreen(const TGPoint* p, TGPoint* result) const;
    virtual void ScreenToWorld(const TGPoint* p, TGPoint* result) const;
    // A world size in display units.
    virtual void rescale(const TGPoint* size, TGPoint* result);
    virtual void CalcAspectCorr();
    virtual void FixAspect();

    const TMathRect& WorldRect() const { return world_; }
    const TMathRect& MappingRect() const { return mapping_; }
    const TMathRect& DisplayRect() const { return display_; }
    const TMathRect& ScreenRect() const { return screen_; }
    const TMathRect& PageRect() const { return page_; }
    void SetDisplayRect(const TMathRect& r) { display_.CopyFrom(&r); }
    TUnits Units() const { return units_; }
    int32_t UnitScale() const { return scale_; }
    TAspectLock AspectLock() const { return aspectLock_; }
    const TGPoint& Zoom() const { return zoom_; }
    const TGPoint& Grid() const { return grid_; }
    bool NeedsRecalc() const { return recalc_; }
    const TGPoint& DisplayResolution() const { return resolution_; }
    const TGPoint& DisplaySize() const { return size_; }
    int32_t AspectCorrection() const { return aspectCorr_; }

private:
    void raiseDisplaySize();
    TGPoint hundredths() const;
    TGPoint standardWorld(TUnits units) const;
    TGPoint worldToDisplay(int64_t dx, int64_t dy);

    TMathRect world_;
    TMathRect mapping_;
    TMathRect display_;
    TMathRect screen_;
    TMathRect page_;
    TUnits units_ = 0;
    int32_t scale_ = 1;
    TAspectLock aspectLock_ = 1;
    TGPoint zoom_{100, 100};
    TGPoint grid_{0, 0};
    bool recalc_ = false;
    TGPoint resolution_;
    TGPoint size_;
    int32_t aspectCorr_ = 100;
};

// A new space owned by the caller.
TGraphSpace* makegraphspace(const TGPoint* resolution, const TGPoint* size, TUnits units,
                            int32_t scale);

} // namespace pxg
