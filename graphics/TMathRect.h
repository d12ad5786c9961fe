// TMathRect: an integer rectangle of an origin and a corner point, kept in the order given.
#pragma once

#include "graphics/TGPoint.h"

namespace pxg {

class TGraphSpace;

// A device rectangle as the platform's drawing calls take it (RECT).
struct TPhysRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

class TMathRect : public PXGObject {
public:
    TMathRect(int32_t left = 0, int32_t top = 0, int32_t right = 0, int32_t bottom = 0)
        : origin_(left, top), corner_(right, bottom) {}
    TMathRect(const TMathRect&) = default;
    TMathRect& operator=(const TMathRect&) = default;

    uint16_t isA() const override { return ClassId::TMathRect; }
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;

    virtual TMathRect* Copy() const { return new TMathRect(*this); }
    void CopyFrom(const TMathRect* other);
    virtual void SetOrigin(const TGPoint* p);
    virtual void SetCorner(const TGPoint* p);
    virtual void SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom);
    virtual void SetBounds(const TGPoint* origin, const TGPoint* corner);
    virtual void SetTop(int32_t v) { origin_.y = v; }
    virtual void SetLeft(int32_t v) { origin_.x = v; }
    virtual void SetBottom(int32_t v) { corner_.y = v; }
    virtual void SetRight(int32_t v) { corner_.x = v; }
    // Left, top, right, bottom from origin and corner, not reordered.
    virtual void AsPhysicalRect(TPhysRect& r) const;
    virtual void CenterAt(const TGPoint* p);
    virtual void ConvertToDisplay(TGraphSpace* space);
    virtual void Normalize();
    virtual void FromPhysicalRect(const TPhysRect& r);
    // The rectangle a graphic occupies: normalised here, widened by shapes.
    virtual void GetBoundsRect(TMathRect* out) const;
    virtual void GetCenter(TGPoint* out) const;
    virtual void Inflate(int32_t dx, int32_t dy);
    // Normalises other in place; out gets the overlap. False (out untouched) when none.
    virtual bool Intersect(TMathRect* other, TMathRect* out) const;
    virtual void Offset(const TGPoint* delta);
    virtual void PositionAt(const TGPoint* p);
    // Origin stays; the extent is scaled by the percentages.
    virtual void Scale(int32_t xPercent, int32_t yPercent);
    // Normalises other in place; out gets the smallest rectangle holding both.
    virtual void Union(TMathRect* other, TMathRect* out) const;
    // Outcode against the raw edges: 1 left, 2 right, 4 above, 8 below.
    virtual int WhatSide(const TGPoint* p) const;
    virtual int32_t Height() const;
    virtual int32_t Width() const;
    virtual int32_t Right() const { return corner_.x; }
    virtual int32_t Left() const { return origin_.x; }
    virtual int32_t Top() const { return origin_.y; }
    virtual int32_t Bottom() const { return corner_.y; }
    // Edges included; a normalised copy is tested.
    virtual bool Contains(const TGPoint* p) const;
    virtual bool ContainedInRect(const TMathRect* other) const;
    virtual bool VisibleInRect(const TMathRect* other) const;

    const TGPoint& Origin() const { return origin_; }
    const TGPoint& Corner() const { return corner_; }
    bool SameBounds(const TMathRect& o) const {
        return origin_ == o.origin_ && corner_ == o.corner_;
    }

protected:
    // Sets the bounds directly, bypassing the setters that some graphics disable.
    void setRaw(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        origin_.SetXY(left, top);
        corner_.SetXY(right, bottom);
    }
    void setRaw(const TMathRect& r) { setRaw(r.origin_.x, r.origin_.y, r.corner_.x, r.corner_.y); }

    TGPoint origin_;
    TGPoint corner_;
};

// Outcode of p against the rectangle (left, top)-(right, bottom) taken as given.
int outcode(const TGPoint& p, int32_t left, int32_t top, int32_t right, int32_t bottom);

// A new rectangle owned by the caller.
TMathRect* makemathrect(int32_t left, int32_t top, int32_t right, int32_t bottom);

} // namespace pxg
