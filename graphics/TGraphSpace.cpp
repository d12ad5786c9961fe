/*
 * Converts coordinates between a logical world, the visible part of it (the mapping), a zoomed
 * display and the physical screen. Changes to units, world, mapping or aspect lock mark the
 * display as stale, and the next conversion to or from display coordinates recalculates it.
 * Conversions between world and screen use the page and screen rectangles instead, so they ignore
 * zoom and need no recalculation. Resolution and physical size feed the standard worlds and the
 * aspect correction. Most scaling works in tenths and rounds at the end.
 */
#include "graphics/TGraphSpace.h"

#include "graphics/TPXGDevice.h"
#include "graphics/pxgiostr.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

namespace pxg {

namespace {

constexpr int32_t minWidthMm = 208;
constexpr int32_t minHeightMm = 156;

int32_t clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A value carried at ten times its size, rounded half away from zero.
int32_t R(int64_t v) {
    // 14 gives 1, 15 gives 2 and -15 gives -2.
    return clamp32(v >= 0 ? (v + 5) / 10 : (v - 5) / 10);
}

// a * b / c truncated, 0 when c is 0.
int64_t scaled(int64_t a, int64_t b, int64_t c) {
    return c == 0 ? 0 : a * b / c;
}

// Rounds to the nearest multiple of g by moving half a step away from zero and cutting off the
// remainder. With g 10, 14 becomes 19 and then 10, while 15 becomes 20 and -15 becomes -20. A zero
// step turns snapping off for that axis.
int32_t snap(int32_t v, int32_t g) {
    if (g == 0) return v;
    const int64_t moved = v + (v < 0 ? -1 : 1) * static_cast<int64_t>(g / 2);
    return clamp32(moved - moved % g);
}

} // namespace

// Products of two 64-bit values need the compiler's 128-bit integers.
__extension__ using int128 = __int128;

// Computes a * b / c rounded half away from zero, so 7 * 1 / 2 gives 4 and -7 * 1 / 2 gives -4. It
// returns -1 when c is zero or the quotient does not fit 32 bits, which a caller cannot tell from
// a true -1.
int32_t MulDiv(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return -1;
    const int128 num = static_cast<int128>(a) * b;
    int128 q = num / c;
    const int128 rem = num % c;
    const int128 absRem = rem < 0 ? -rem : rem;
    const int128 absC = c < 0 ? -static_cast<int128>(c) : c;
    // The remainder is compared by size alone, and the sign of the exact quotient then decides
    // which way to step.
    if (2 * absRem >= absC) q += ((num < 0) != (c < 0)) ? -1 : 1;
    if (q < std::numeric_limits<int32_t>::min() || q > std::numeric_limits<int32_t>::max())
        return -1;
    return static_cast<int32_t>(q);
}

TGraphSpace::TGraphSpace(const TGPoint* resolution, const TGPoint* size, TUnits units,
                         int32_t scale)
    : scale_(scale) {
    if (resolution && size) {
        resolution_ = *resolution;
        size_ = *size;
    } else {
        PXGDevice().GetDisplayMetrics(resolution_, size_);
    }
    if (units != 0) {
        // The temporary space is built from this object's metrics, and the call also sets this
        // object's aspect correction, which is why that value is not copied below. The scale stays
        // as the caller gave it. Afterwards display and zoom already agree, so no recalculation is
        // pending.
        const std::unique_ptr<TGraphSpace> std(makestdspace(units));
        world_ = std->world_;
        mapping_ = std->mapping_;
        display_ = std->display_;
        screen_ = std->screen_;
        page_ = std->page_;
        units_ = std->units_;
        aspectLock_ = std->aspectLock_;
        zoom_ = std->zoom_;
        grid_ = std->grid_;
    }
    recalc_ = false;
}

// Builds no standard space, which lets makestdspace create its result without calling itself again
// through the other constructor.
TGraphSpace::TGraphSpace(int32_t scale) : scale_(scale) {}

void TGraphSpace::write(pxgiostr& os) const {
    os << units_ << scale_;
    world_.write(os);
    mapping_.write(os);
    os << aspectLock_;
    zoom_.write(os);
    grid_.write(os);
}

void TGraphSpace::read(pxgiostr& is) {
    is >> units_ >> scale_;
    world_.read(is);
    mapping_.read(is);
    is >> aspectLock_;
    zoom_.read(is);
    grid_.read(is);
    // Page and screen are not in the stream, so the display is rebuilt from the mapping and zoom
    // just read and the page and screen this space already has.
    display_.SetBounds(0, 0, 0, 0);
    Recalculate();
}

TGraphSpace* TGraphSpace::Copy() const {
    // CopyFrom leaves resolution, size, page, screen and aspect correction alone. The constructor
    // therefore gets the metrics and, for nonzero units, derives the rest from them.
    auto* copy = new TGraphSpace(&resolution_, &size_, units_, scale_);
    copy->CopyFrom(this);
    return copy;
}

void TGraphSpace::CopyFrom(const TGraphSpace* other) {
    if (!other || other == this) return;
    world_.CopyFrom(&other->world_);
    mapping_.CopyFrom(&other->mapping_);
    display_.CopyFrom(&other->display_);
    zoom_.CopyFrom(&other->zoom_);
    grid_.CopyFrom(&other->grid_);
    aspectLock_ = other->aspectLock_;
    units_ = other->units_;
    scale_ = other->scale_;
    recalc_ = other->recalc_;
}

void TGraphSpace::raiseDisplaySize() {
    size_.SetXY(std::max(size_.x, minWidthMm), std::max(size_.y, minHeightMm));
}

TGPoint TGraphSpace::hundredths() const {
    // An inch is 25.4 mm, so a 254 mm side gives 1000 hundredths.
    return TGPoint(clamp32(int64_t{size_.x} * 1000 / 254), clamp32(int64_t{size_.y} * 1000 / 254));
}

// Gives the full extent of the display in the chosen units. A side of 254 mm is 1000 in units 1,
// 254 in units 2, 60 in units 3 and 720 in units 4; other values use the pixel resolution.
TGPoint TGraphSpace::standardWorld(TUnits units) const {
    const TGPoint h = hundredths();
    switch (units) {
    case 1:
        return h;
    case 2:
        return size_;
    case 3:
        return TGPoint(clamp32(int64_t{h.x} * 72 / 1200), clamp32(int64_t{h.y} * 72 / 1200));
    case 4:
        return TGPoint(clamp32(int64_t{h.x} * 72 / 100), clamp32(int64_t{h.y} * 72 / 100));
    default:
        return resolution_;
    }
}

// Returns a new space that the caller owns, with the whole world mapped onto the whole screen. It
// also alters this object, raising its physical size to the minimum and updating its aspect
// correction.
TGraphSpace* TGraphSpace::makestdspace(TUnits units) {
    static constexpr int32_t standardScale[] = {0, 100, 10, 1, 1, 1};
    const TMathRect pixels(0, 0, resolution_.x, resolution_.y);
    raiseDisplaySize();
    auto* s = new TGraphSpace(1);
    if (units >= 1 && units <= 5) {
        s->SetUnits(units, standardScale[units]);
        const TGPoint extent = standardWorld(units);
        // SetUnits has just filled the new space from its own metrics, so world, page, screen and
        // mapping are set again from this object's.
        const TMathRect world(0, 0, extent.x, extent.y);
        s->SetWorldRect(&world);
    }
    CalcAspectCorr();
    s->page_ = s->world_;
    s->screen_ = pixels;
    const TMathRect world = s->world_;
    s->SetMappingRect(&world);
    s->SetAspectLock(1);
    s->FitToRectangle(&pixels);
    return s;
}

void TGraphSpace::SetGrid(const TGPoint* grid) {
    if (!grid) {
        grid_.SetXY(0, 0);
        return;
    }
    // The absolute value is taken in 64 bits because the lowest 32-bit integer has no positive
    // counterpart; it ends up as 2147483647.
    grid_.SetXY(clamp32(std::llabs(grid->x)), clamp32(std::llabs(grid->y)));
}

void TGraphSpace::SetAspectLock(TAspectLock lock) {
    if (lock != aspectLock_) recalc_ = true;
    aspectLock_ = lock;
}

void TGraphSpace::SetMappingRect(const TMathRect* r) {
    if (!r) return;
    mapping_.CopyFrom(r);
    recalc_ = true;
}

void TGraphSpace::SetWorldRect(const TMathRect* r) {
    if (!r) return;
    world_.CopyFrom(r);
    recalc_ = true;
}

void TGraphSpace::SetUnits(TUnits units, int32_t scale) {
    units_ = units;
    scale_ = scale;
    // UpdateRects reads units_, so the new value has to be stored before this call.
    UpdateRects();
    recalc_ = true;
}

// Sizes the display from the mapping's unzoomed screen size, corrects its aspect, then applies the
// percentages. With aspectLock_ 0 the vertical level is ignored and the horizontal one serves both
// axes; any other value lets them differ.
void TGraphSpace::SetZoomLevel(int32_t horizontal, int32_t vertical) {
    TGPoint p(mapping_.Width(), mapping_.Height());
    zoom_.SetXY(horizontal, aspectLock_ ? vertical : horizontal);
    WorldToScreen(&p, &p);
    display_.SetBounds(0, 0, p.x, p.y);
    FixAspect();
    // The added 50 rounds to the nearest pixel: 640 at 33 percent is 21170 / 100, or 211.
    if (zoom_.x != 100)
        display_.SetRight(clamp32((int64_t{zoom_.x} * display_.Right() + 50) / 100));
    if (zoom_.y != 100)
        display_.SetBottom(clamp32((int64_t{zoom_.y} * display_.Bottom() + 50) / 100));
    recalc_ = false;
}

void TGraphSpace::Recalculate() {
    SetZoomLevel(zoom_.x, zoom_.y);
}

// Works the opposite way from SetZoomLevel: the rectangle is given and the zoom follows from it. A
// mapping that takes 800 pixels unzoomed and is fitted into 400 gets zoom 50. A zero unzoomed size
// gives zoom 0.
void TGraphSpace::FitToRectangle(const TMathRect* r) {
    if (!r) return;
    display_.CopyFrom(r);
    FixAspect();
    TGPoint p(mapping_.Width(), mapping_.Height());
    WorldToScreen(&p, &p);
    zoom_.SetXY(clamp32(scaled(display_.Width(), 100, p.x)),
                clamp32(scaled(display_.Height(), 100, p.y)));
}

// Acts only when aspectLock_ is 0. The longer side is recomputed from the shorter one and the
// mapping's proportions, then one side is adjusted for pixel shape. A 200 by 100 display with a
// 400 by 300 mapping becomes 133 by 100; a correction of 110 then makes the height 110. The left
// and top edges stay in place.
void TGraphSpace::FixAspect() {
    if (aspectLock_ != 0) return;
    int64_t h = display_.Height(), w = display_.Width();
    if (h > w)
        h = (int64_t{MulDiv(mapping_.Height(), 10 * w, mapping_.Width())} + 5) / 10;
    else
        w = (int64_t{MulDiv(mapping_.Width(), 10 * h, mapping_.Height())} + 5) / 10;
    if (h > w)
        w = (int64_t{MulDiv(w, 1000, aspectCorr_)} + 5) / 10;
    else
        h = (int64_t{aspectCorr_} * h + 50) / 100;
    display_.SetRight(clamp32(display_.Left() + w));
    display_.SetBottom(clamp32(display_.Top() + h));
}

// The result is the width of a pixel as a percentage of its height. With 2000 by 1000 hundredths
// of an inch and 1000 by 600 pixels, MulDiv gives 1200 and the correction is 120. Square pixels
// give 100.
void TGraphSpace::CalcAspectCorr() {
    raiseDisplaySize();
    const TGPoint h = hundredths();
    aspectCorr_ = clamp32(
        (int64_t{MulDiv(int64_t{h.x} * 1000, resolution_.y, int64_t{h.y} * resolution_.x)} + 5) /
        10);
}

// Limits the new origin to the world's edges, without testing the far side of the mapping. In a
// world from 0 to 1000, moving an origin of 200 to 1300 cuts the shift from 1100 to 800. The
// display's size depends on the mapping's size, not its origin, so no recalculation is requested.
void TGraphSpace::MoveMappingRect(const TGPoint* p) {
    if (!p) return;
    const TGPoint& mo = mapping_.Origin();
    TGPoint d(p->x - mo.x, p->y - mo.y);
    const int32_t nx = mo.x + d.x;
    if (LeftOfWorld(nx))
        d.x = world_.Origin().x - mo.x;
    else if (RightOfWorld(nx))
        d.x = world_.Corner().x - mo.x;
    const int32_t ny = mo.y + d.y;
    if (AboveWorld(ny))
        d.y = world_.Origin().y - mo.y;
    else if (BelowWorld(ny))
        d.y = world_.Corner().y - mo.y;
    mapping_.Offset(&d);
}

// The height comes first and the width second. From origin (100, 50), values 30 and 40 put the
// corner at (140, 80) when both axes ascend; a descending axis subtracts instead.
void TGraphSpace::ResizeMappingRect(int32_t first, int32_t second) {
    const TGPoint& mo = mapping_.Origin();
    mapping_.SetRight(clamp32(mo.x + int64_t{XDir()} * second));
    mapping_.SetBottom(clamp32(mo.y + int64_t{YDir()} * first));
    recalc_ = true;
}

void TGraphSpace::UpdateRes(const TGPoint* resolution, const TGPoint* size) {
    if (resolution) resolution_ = *resolution;
    if (size) size_ = *size;
    raiseDisplaySize();
    UpdateRects();
}

// Resets mapping and page to the whole world and the screen to the full resolution. For units
// outside 1 to 5 the world keeps its present rectangle.
void TGraphSpace::UpdateRects() {
    const TMathRect pixels(0, 0, resolution_.x, resolution_.y);
    if (units_ >= 1 && units_ <= 5) {
        const TGPoint extent = standardWorld(units_);
        const TMathRect world(0, 0, extent.x, extent.y);
        SetWorldRect(&world);
    }
    CalcAspectCorr();
    page_ = world_;
    screen_ = pixels;
    const TMathRect world = world_;
    SetMappingRect(&world);
    SetAspectLock(1);
    // Fitting overwrites the zoom, so the user's level is saved and put back. SetMappingRect has
    // left recalc_ set, and the next display conversion applies that level.
    const TGPoint savedZoom = zoom_;
    FitToRectangle(&pixels);
    zoom_ = savedZoom;
}

void TGraphSpace::SnapToGrid(TGPoint* p) const {
    if (p) p->SetXY(snap(p->x, grid_.x), snap(p->y, grid_.y));
}

// A world may run from high to low values. Equal edges count as descending.
int32_t TGraphSpace::XDir() const {
    return world_.Origin().x < world_.Corner().x ? 1 : -1;
}

int32_t TGraphSpace::YDir() const {
    return world_.Origin().y < world_.Corner().y ? 1 : -1;
}

// The edge tests follow the axis direction: in a world running from 100 to 0, 120 lies left of it
// and -5 lies right.
bool TGraphSpace::LeftOfWorld(int32_t x) const {
    return XDir() > 0 ? x < world_.Origin().x : x > world_.Origin().x;
}

bool TGraphSpace::RightOfWorld(int32_t x) const {
    return XDir() > 0 ? x > world_.Corner().x : x < world_.Corner().x;
}

bool TGraphSpace::AboveWorld(int32_t y) const {
    return YDir() > 0 ? y < world_.Origin().y : y > world_.Origin().y;
}

bool TGraphSpace::BelowWorld(int32_t y) const {
    return YDir() > 0 ? y > world_.Corner().y : y < world_.Corner().y;
}

// Compares the two world widths only, so mapping and zoom play no part. A width of 50 in a world
// of 1000 becomes 127 tenths in a world of 254, and the result is 13.
int32_t TGraphSpace::ConvertWidth(int32_t width, const TGraphSpace* other) const {
    if (!other || world_.Width() == 0) return 0;
    return clamp32((int64_t{width} * other->world_.Width() * 10 / world_.Width() + 5) / 10);
}

int32_t TGraphSpace::ConvertHeight(int32_t height, const TGraphSpace* other) const {
    if (!other || world_.Height() == 0) return 0;
    return clamp32((int64_t{height} * other->world_.Height() * 10 / world_.Height() + 5) / 10);
}

// The point passes through whole screen pixels held in result, so detail finer than a pixel is
// lost.
void TGraphSpace::ConvertPoint(const TGPoint* p, const TGraphSpace* other, TGPoint* result) const {
    if (!p || !other || !result) return;
    WorldToScreen(p, result);
    other->ScreenToWorld(result, result);
}

// Takes distances, not positions, and first brings a stale display up to date. With a display of
// 640 and a mapping of 1000, a distance of 33 gives 211 tenths and then 21 pixels.
TGPoint TGraphSpace::worldToDisplay(int64_t dx, int64_t dy) {
    if (recalc_) Recalculate();
    const int64_t x = scaled(int64_t{display_.Width()} * dx, 10, mapping_.Width());
    const int64_t y = scaled(int64_t{display_.Height()} * dy, 10, mapping_.Height());
    return TGPoint(clamp32(int64_t{XDir()} * R(x)), clamp32(int64_t{YDir()} * R(y)));
}

void TGraphSpace::WorldToDisplay(const TGPoint* p, TGPoint* result) {
    if (!p || !result) return;
    const TGPoint& mo = mapping_.Origin();
    *result = worldToDisplay(int64_t{p->x} - mo.x, int64_t{p->y} - mo.y);
}

// Converts a size, so unlike WorldToDisplay it does not subtract the mapping's origin.
void TGraphSpace::rescale(const TGPoint* size, TGPoint* result) {
    if (!size || !result) return;
    *result = worldToDisplay(size->x, size->y);
}

// With a mapping 1000 wide from origin 200 on a display of 640, 320 gives 5000 tenths, then 500,
// and finally 700. A display side of zero yields the mapping's origin on that axis.
void TGraphSpace::DisplayToWorld(const TGPoint* p, TGPoint* result) {
    if (!p || !result) return;
    if (recalc_) Recalculate();
    const int64_t x = scaled(int64_t{p->x} * mapping_.Width(), 10, display_.Width());
    const int64_t y = scaled(int64_t{p->y} * mapping_.Height(), 10, display_.Height());
    const TGPoint& mo = mapping_.Origin();
    result->SetXY(clamp32(int64_t{XDir()} * R(x) + mo.x), clamp32(int64_t{YDir()} * R(y) + mo.y));
}

// The value in tenths must fit 32 bits. If it does not, or the page side is zero, MulDiv returns
// -1 and R turns that into 0. Both coordinates are read before the write, so p and result may be
// the same point, as SetZoomLevel relies on.
void TGraphSpace::WorldToScreen(const TGPoint* p, TGPoint* result) const {
    if (!p || !result) return;
    result->SetXY(R(MulDiv(int64_t{screen_.Width()} * p->x, 10, page_.Width())),
                  R(MulDiv(int64_t{screen_.Height()} * p->y, 10, page_.Height())));
}

void TGraphSpace::ScreenToWorld(const TGPoint* p, TGPoint* result) const {
    if (!p || !result) return;
    result->SetXY(R(MulDiv(int64_t{page_.Width()} * p->x, 10, screen_.Width())),
                  R(MulDiv(int64_t{page_.Height()} * p->y, 10, screen_.Height())));
}

TGraphSpace* makegraphspace(const TGPoint* resolution, const TGPoint* size, TUnits units,
                            int32_t scale) {
    return new TGraphSpace(resolution, size, units, scale);
}

} // namespace pxg
