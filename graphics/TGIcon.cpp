/*
 * Places an icon graphic and tracks which icon resource it shows, leaving the painting to the
 * port. Construction takes one corner from the caller and adds the device's icon metrics to get
 * the other. Drawing first asks the port whether the graphic is due, and only then hands the icon
 * over.
 */
#include "graphics/TGIcon.h"

#include "graphics/TPXGDevice.h"
#include "graphics/TPXGPort.h"

namespace pxg {

namespace {

TGPoint iconSize() {
    TPXGDevice& device = PXGDevice();
    return TGPoint(device.GetSystemMetric(TSysMetric::CXIcon),
                   device.GetSystemMetric(TSysMetric::CYIcon));
}

} // namespace

// The sum is formed in 64 bits and clamped, so an x near 2147483647 puts the corner at the limit
// instead of wrapping to a negative value.
TGIcon::TGIcon(int32_t x, int32_t y, uint16_t id)
    : TGraphic(x, y, sat32(int64_t{x} + iconSize().x), sat32(int64_t{y} + iconSize().y)),
      resource_(TResourceId::fromId(id)) {}

TGIcon::TGIcon(int32_t x, int32_t y, const char16_t* name)
    : TGraphic(x, y, sat32(int64_t{x} + iconSize().x), sat32(int64_t{y} + iconSize().y)) {
    SetResourceId(name);
}

TGIcon* TGIcon::Copy() const {
    auto* copy = new TGIcon(0, 0, static_cast<const char16_t*>(nullptr));
    copy->CopyFrom(this);
    return copy;
}

void TGIcon::CopyFrom(const TGIcon* other) {
    if (!other || other == this) return;
    TGraphic::CopyFrom(other);
    // The identifier and its flag must be copied together, because the flag describes how this
    // identifier was set.
    resource_ = other->resource_;
    ownsName_ = other->ownsName_;
}

void TGIcon::SetOrigin(const TGPoint* p) {
    if (p) PositionAt(p);
}

void TGIcon::Draw(TPXGPort* port) {
    if (port && port->ShouldDraw(this)) port->DrawGIcon(this);
}

void TGIcon::SetResourceId(uint16_t id) {
    resource_ = TResourceId::fromId(id);
    ownsName_ = false;
}

void TGIcon::SetResourceId(const char16_t* name) {
    resource_ = name ? TResourceId::fromName(name) : TResourceId();
    ownsName_ = true;
}

} // namespace pxg
