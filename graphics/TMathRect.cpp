/*
 * A rectangle is held as two raw points that may be in either order, and operations that need
 * ordered edges work on a normalised copy or call Normalize first. Moves such as CenterAt,
 * PositionAt and Scale come down to one Offset of both points, which keeps the extent. Containment
 * and visibility both rest on outcode, whose bits tell on which sides of a rectangle a point lies.
 * Sums and differences are formed in 64 bits before sat32 brings them back to 32.
 */
#include "graphics/TMathRect.h"

#include "graphics/TGraphSpace.h"
#include "graphics/pxgiostr.h"

#include <algorithm>
#include <cstdlib>

namespace pxg {

namespace {

int32_t absDiff(int32_t a, int32_t b) {
    // Widening first matters for far-apart edges: 2000000000 and -2000000000 differ by 4000000000,
    // more than an int32_t holds.
    return sat32(std::llabs(static_cast<int64_t>(a) - b));
}

// Builds a plain TMathRect from the stored points, so the argument stays as it is and overridden
// edge getters play no part.
TMathRect normalised(const TMathRect& r) {
    TMathRect n(r.Origin().x, r.Origin().y, r.Corner().x, r.Corner().y);
    n.Normalize();
    return n;
}

} // namespace

// Edges count as inside. Against (0, 0)-(10, 10), the point (12, -3) gives 2 + 4 = 6 and (10, 10)
// gives 0.
int outcode(const TGPoint& p, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int code = 0;
    if (p.x < left)
        code |= 1;
    else if (p.x > right)
        code |= 2;
    if (p.y < top)
        code |= 4;
    else if (p.y > bottom)
        code |= 8;
    return code;
}

void TMathRect::write(pxgiostr& os) const {
    origin_.write(os);
    corner_.write(os);
}

void TMathRect::read(pxgiostr& is) {
    origin_.read(is);
    corner_.read(is);
}

void TMathRect::CopyFrom(const TMathRect* other) {
    if (other) setRaw(*other);
}

void TMathRect::SetOrigin(const TGPoint* p) {
    if (p) origin_.SetXY(p->x, p->y);
}

void TMathRect::SetCorner(const TGPoint* p) {
    if (p) corner_.SetXY(p->x, p->y);
}

void TMathRect::SetBounds(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    setRaw(left, top, right, bottom);
}

// Either point may be null, which leaves that end of the rectangle unchanged.
void TMathRect::SetBounds(const TGPoint* origin, const TGPoint* corner) {
    SetOrigin(origin);
    SetCorner(corner);
}

void TMathRect::AsPhysicalRect(TPhysRect& r) const {
    r = {origin_.x, origin_.y, corner_.x, corner_.y};
}

void TMathRect::CenterAt(const TGPoint* p) {
    if (!p) return;
    TGPoint c;
    GetCenter(&c);
    const TGPoint delta(sat32(int64_t{p->x} - c.x), sat32(int64_t{p->y} - c.y));
    Offset(&delta);
}

void TMathRect::ConvertToDisplay(TGraphSpace* space) {
    if (!space) return;
    // Source and target are the same point, so the conversion has to work in place. The result is
    // not normalised, and a flipped axis can leave the corner above or left of the origin.
    space->WorldToDisplay(&origin_, &origin_);
    space->WorldToDisplay(&corner_, &corner_);
}

void TMathRect::Normalize() {
    const int32_t l = std::min(origin_.x, corner_.x), r = std::max(origin_.x, corner_.x);
    const int32_t t = std::min(origin_.y, corner_.y), b = std::max(origin_.y, corner_.y);
    setRaw(l, t, r, b);
}

void TMathRect::FromPhysicalRect(const TPhysRect& r) {
    setRaw(r.left, r.top, r.right, r.bottom);
}

void TMathRect::GetBoundsRect(TMathRect* out) const {
    if (!out) return;
    out->setRaw(*this);
    out->Normalize();
}

void TMathRect::GetCenter(TGPoint* out) const {
    if (!out) return;
    TMathRect b;
    GetBoundsRect(&b);
    // Halving truncates: a left edge of 0 and a width of 5 give a centre x of 2.
    out->SetXY(sat32(int64_t{b.Left()} + b.Width() / 2), sat32(int64_t{b.Top()} + b.Height() / 2));
}

void TMathRect::Inflate(int32_t dx, int32_t dy) {
    // Ordering the points first makes a positive amount grow the rectangle whichever way it was
    // stored. A negative amount can cross the edges, as (0, 0)-(4, 4) inflated by -3 becomes (3,
    // 3)-(1, 1), and that is left so.
    Normalize();
    setRaw(sat32(int64_t{origin_.x} - dx), sat32(int64_t{origin_.y} - dy),
           sat32(int64_t{corner_.x} + dx), sat32(int64_t{corner_.y} + dy));
}

bool TMathRect::Intersect(TMathRect* other, TMathRect* out) const {
    if (!other) return false;
    const TMathRect self = normalised(*this);
    // This test precedes Normalize, so other is not reordered when there is no overlap. Rectangles
    // that merely touch pass and give an overlap of zero width or height.
    if (!other->VisibleInRect(&self)) return false;
    other->Normalize();
    if (out)
        out->setRaw(std::max(self.Left(), other->Left()), std::max(self.Top(), other->Top()),
                    std::min(self.Right(), other->Right()),
                    std::min(self.Bottom(), other->Bottom()));
    return true;
}

void TMathRect::Offset(const TGPoint* delta) {
    if (!delta) return;
    origin_.Add(delta);
    corner_.Add(delta);
}

void TMathRect::PositionAt(const TGPoint* p) {
    if (!p) return;
    const TGPoint delta(sat32(int64_t{p->x} - origin_.x), sat32(int64_t{p->y} - origin_.y));
    Offset(&delta);
}

void TMathRect::Scale(int32_t xPercent, int32_t yPercent) {
    // Scaling works from (0, 0) and moves the origin too, so the old origin is saved and restored.
    // At 200 percent, (10, 10)-(30, 20) becomes (20, 20)-(60, 40), then (10, 10)-(50, 30).
    const TGPoint keep = origin_;
    origin_.Scale(xPercent, yPercent);
    corner_.Scale(xPercent, yPercent);
    PositionAt(&keep);
}

void TMathRect::Union(TMathRect* other, TMathRect* out) const {
    if (!other || !out) return;
    other->Normalize();
    const TMathRect self = normalised(*this);
    // Merely a shortcut: if this rectangle is stored reversed the test fails, and the minimum and
    // maximum below give the same result.
    if (other->ContainedInRect(this)) {
        out->setRaw(self);
        return;
    }
    out->setRaw(std::min(self.Left(), other->Left()), std::min(self.Top(), other->Top()),
                std::max(self.Right(), other->Right()), std::max(self.Bottom(), other->Bottom()));
}

int TMathRect::WhatSide(const TGPoint* p) const {
    return p ? outcode(*p, Left(), Top(), Right(), Bottom()) : 0;
}

int32_t TMathRect::Height() const {
    return absDiff(origin_.y, corner_.y);
}

int32_t TMathRect::Width() const {
    return absDiff(origin_.x, corner_.x);
}

bool TMathRect::Contains(const TGPoint* p) const {
    if (!p) return false;
    const TMathRect n = normalised(*this);
    return outcode(*p, n.origin_.x, n.origin_.y, n.corner_.x, n.corner_.y) == 0;
}

// The edges of other are taken as stored, so a reversed rectangle contains nothing: with left 10
// and right 0, x = 5 yields 1 and x = 10 yields 2. Normalise other before asking.
bool TMathRect::ContainedInRect(const TMathRect* other) const {
    if (!other) return false;
    return other->WhatSide(&corner_) == 0 && other->WhatSide(&origin_) == 0;
}

bool TMathRect::VisibleInRect(const TMathRect* other) const {
    if (!other) return false;
    TMathRect bounds;
    GetBoundsRect(&bounds);
    const TMathRect n = normalised(*other);
    const int a = n.WhatSide(&bounds.corner_), b = n.WhatSide(&bounds.origin_);
    // A shared bit means both ends lie beyond the same edge. A box wider than the other has codes
    // 1 and 2, which share none, so it is visible.
    return (a & b) == 0;
}

TMathRect* makemathrect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return new TMathRect(left, top, right, bottom);
}

} // namespace pxg
