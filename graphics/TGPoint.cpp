/*
 * Does the arithmetic, comparison and storage of integer points. Sums and differences are widened
 * to 64 bits and clamped, and results are written through SetXY. A null argument leaves the point,
 * or the value returned, as it was.
 */
#include "graphics/TGPoint.h"

#include "graphics/pxgiostr.h"

#include <algorithm>

namespace pxg {

int32_t scalePercent(int32_t v, int32_t percent) {
    // The 64-bit product lets 50000000 at 100 percent come back unchanged. Division drops the
    // fraction, so -7 at 50 percent gives -3.
    return static_cast<int32_t>(static_cast<int64_t>(v) * percent / 100);
}

bool TGPoint::isEqual(const Obj* other) const {
    if (other == this) return true;
    // The cast yields null for a null argument or another kind of object, and both then compare
    // unequal.
    const auto* p = dynamic_cast<const TGPoint*>(other);
    return p && p->x == x && p->y == y;
}

int32_t TGPoint::MinX(const TGPoint* other) const {
    return other ? std::min(x, other->x) : x;
}
int32_t TGPoint::MinY(const TGPoint* other) const {
    return other ? std::min(y, other->y) : y;
}
int32_t TGPoint::MaxX(const TGPoint* other) const {
    return other ? std::max(x, other->x) : x;
}
int32_t TGPoint::MaxY(const TGPoint* other) const {
    return other ? std::max(y, other->y) : y;
}

void TGPoint::Add(const TGPoint* other) {
    if (other) SetXY(sat32(int64_t{x} + other->x), sat32(int64_t{y} + other->y));
}

// From (10, 10) to (25, 5) the result is (15, -5). Both differences are computed before the write,
// so out may be either point.
void TGPoint::OffsetFrom(const TGPoint* other, TGPoint* out) const {
    if (other && out) out->SetXY(sat32(int64_t{other->x} - x), sat32(int64_t{other->y} - y));
}

void TGPoint::Scale(int32_t xPercent, int32_t yPercent) {
    SetXY(scalePercent(x, xPercent), scalePercent(y, yPercent));
}

void TGPoint::write(pxgiostr& os) const {
    os << x << y;
}

void TGPoint::read(pxgiostr& is) {
    is >> x >> y;
}

TGPoint* makepoint(int32_t x, int32_t y) {
    return new TGPoint(x, y);
}

} // namespace pxg
