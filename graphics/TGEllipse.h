// Round shapes: the ellipse inscribed in its bounds, the pie wedge given by two radial points,
// and the wedge's arc alone.
#pragma once

#include "graphics/TShape.h"

namespace pxg {

class TGEllipse : public TShape {
public:
    TGEllipse(int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0,
              TToolConstruct mode = 1, void* model = nullptr);

    uint16_t isA() const override { return ClassId::TGEllipse; }
    TGEllipse* Copy() const override;
    TRegionHandle AsPhysicalRegion(TPXGPort* port) override;
    const char16_t* nameOf() const { return u"TGEllipse"; }

protected:
    void DrawOn(TPXGPort* port) override;
};

// The arc runs counter-clockwise from where the ray from the centre through the start point
// meets the ellipse to where the ray through the end point meets it.
class TPie : public TShape {
public:
    TPie(int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0,
         int32_t startX = 0, int32_t startY = 0, int32_t endX = 0, int32_t endY = 0,
         TToolConstruct mode = 1);

    uint16_t isA() const override { return ClassId::TPie; }
    // The shape's fields, then the start and the end point.
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    TPie* Copy() const override;
    void CopyFrom(const TPie* other);
    void Offset(const TGPoint* delta) override;
    void Scale(int32_t xPercent, int32_t yPercent) override;

    virtual void SetEnd(const TGPoint* p) { end_.CopyFrom(p); }
    virtual void SetStart(const TGPoint* p) { start_.CopyFrom(p); }

    const TGPoint& Start() const { return start_; }
    const TGPoint& End() const { return end_; }

protected:
    void DrawOn(TPXGPort* port) override;

private:
    TGPoint start_;
    TGPoint end_;
};

class TEllipticalArc : public TPie {
public:
    TEllipticalArc(int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0,
                   int32_t startX = 0, int32_t startY = 0, int32_t endX = 0, int32_t endY = 0,
                   TToolConstruct mode = 1);

    uint16_t isA() const override { return ClassId::TEllipticalArc; }
    TEllipticalArc* Copy() const override;
    // An arc is never filled: it keeps the brush it was made with.
    void SetBrush(const TGBrush*) override {}

protected:
    void DrawOn(TPXGPort* port) override;
};

// New shapes owned by the caller.
TGEllipse* makeellipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                       TToolConstruct mode, void* model);
TPie* makepie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t startX,
              int32_t startY, int32_t endX, int32_t endY, TToolConstruct mode);

} // namespace pxg
