// TGPoint: an integer point in world (or display) coordinates.
#pragma once

#include "graphics/PXGObject.h"

#include <cstdint>

namespace pxg {

// A device point as the platform's drawing calls take it (POINT).
struct TPhysPoint {
    int32_t x;
    int32_t y;
};

class TGPoint : public Obj {
public:
    TGPoint(int32_t x = 0, int32_t y = 0) : x(x), y(y) {}

    uint16_t isA() const override { return ClassId::TGPoint; }
    // Value equality: true for this point or any point with the same coordinates.
    bool isEqual(const Obj* other) const override;

    virtual void SetXY(int32_t newX, int32_t newY) {
        x = newX;
        y = newY;
    }
    virtual TGPoint* Copy() const { return new TGPoint(x, y); }
    void CopyFrom(const TGPoint* other) {
        if (other) SetXY(other->x, other->y);
    }
    virtual void AsPhysicalPoint(TPhysPoint& p) const { p = {x, y}; }
    virtual void FromPhysicalPoint(const TPhysPoint& p) { SetXY(p.x, p.y); }
    virtual int32_t MinX(const TGPoint* other) const;
    virtual int32_t MinY(const TGPoint* other) const;
    virtual int32_t MaxX(const TGPoint* other) const;
    virtual int32_t MaxY(const TGPoint* other) const;
    virtual void Add(const TGPoint* other);
    // out = other - this; nothing for a null other.
    virtual void OffsetFrom(const TGPoint* other, TGPoint* out) const;
    // Percentages, truncating toward zero.
    virtual void Scale(int32_t xPercent, int32_t yPercent);
    virtual void write(pxgiostr& os) const;
    virtual void read(pxgiostr& is);

    bool operator==(const TGPoint& o) const { return x == o.x && y == o.y; }

    int32_t x;
    int32_t y;
};

// A new point owned by the caller.
TGPoint* makepoint(int32_t x, int32_t y);

// Coordinates from outside (a pasted picture) may be anything; arithmetic on them saturates
// at the 32-bit limits instead of overflowing.
inline int32_t sat32(int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// Scales v by percent/100 with the truncation of 32-bit integer arithmetic, without overflow.
int32_t scalePercent(int32_t v, int32_t percent);

} // namespace pxg
