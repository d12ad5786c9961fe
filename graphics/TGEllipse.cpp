/*
 * Implements the ellipse, pie wedge and arc as shapes that leave rendering to the port: each
 * DrawOn passes the shape to the port method for its kind. The wedge adds two radial points to the
 * inherited bounds, and these have to be moved, scaled, copied and streamed along with them. The
 * arc inherits that handling and differs mainly in the port call it makes.
 */
#include "graphics/TGEllipse.h"

#include "graphics/TPXGPort.h"
#include "graphics/pxgiostr.h"

namespace pxg {

TGEllipse::TGEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, TToolConstruct mode,
                     void* model)
    : TShape(left, top, right, bottom, mode) {
    // Set in the body because modelObject belongs to a base class, which a member initialiser here
    // cannot name.
    modelObject = model;
}

TGEllipse* TGEllipse::Copy() const {
    auto* copy = new TGEllipse(0, 0, 0, 0, 1, nullptr);
    copy->CopyFrom(this);
    return copy;
}

// Without a port the result is null, so callers must be ready for a null handle.
TRegionHandle TGEllipse::AsPhysicalRegion(TPXGPort* port) {
    return port ? port->AsEllipticalRegion(this) : nullptr;
}

void TGEllipse::DrawOn(TPXGPort* port) {
    if (port) port->DrawEllipse(this);
}

TPie::TPie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t startX, int32_t startY,
           int32_t endX, int32_t endY, TToolConstruct mode)
    : TShape(left, top, right, bottom, mode), start_(startX, startY), end_(endX, endY) {}

void TPie::write(pxgiostr& os) const {
    TGraphic::write(os);
    start_.write(os);
    end_.write(os);
}

// The order must match write: the inherited fields, then start, then end.
void TPie::read(pxgiostr& is) {
    TGraphic::read(is);
    start_.read(is);
    end_.read(is);
}

TPie* TPie::Copy() const {
    auto* copy = new TPie(0, 0, 0, 0, 0, 0, 0, 0, 1);
    copy->CopyFrom(this);
    return copy;
}

// The points go through the virtual setters, so a subclass that overrides SetStart or SetEnd also
// sees copied values.
void TPie::CopyFrom(const TPie* other) {
    if (!other || other == this) return;
    TGraphic::CopyFrom(other);
    SetStart(&other->start_);
    SetEnd(&other->end_);
}

// The points are absolute positions, not offsets from the bounds. Moving the bounds alone would
// shift the centre the rays start from and so change the wedge's angles.
void TPie::Offset(const TGPoint* delta) {
    if (!delta) return;
    TMathRect::Offset(delta);
    start_.Add(delta);
    end_.Add(delta);
}

void TPie::Scale(int32_t xPercent, int32_t yPercent) {
    // The bounds keep their origin; the radial points scale about (0, 0).
    const TGPoint start = start_, end = end_;
    TMathRect::Scale(xPercent, yPercent);
    // Putting the saved points back first means each percentage is applied to them exactly once,
    // whatever the base call did.
    start_ = start;
    end_ = end;
    start_.Scale(xPercent, yPercent);
    end_.Scale(xPercent, yPercent);
}

void TPie::DrawOn(TPXGPort* port) {
    if (port) port->DrawPie(this);
}

// The mode argument is ignored; the base is given 1 in every case.
TEllipticalArc::TEllipticalArc(int32_t left, int32_t top, int32_t right, int32_t bottom,
                               int32_t startX, int32_t startY, int32_t endX, int32_t endY,
                               TToolConstruct)
    : TPie(left, top, right, bottom, startX, startY, endX, endY, 1) {}

// Overridden so that the duplicate is an arc too and draws through DrawArc; TPie's Copy would
// yield a wedge.
TEllipticalArc* TEllipticalArc::Copy() const {
    auto* copy = new TEllipticalArc;
    copy->CopyFrom(this);
    return copy;
}

void TEllipticalArc::DrawOn(TPXGPort* port) {
    if (port) port->DrawArc(this);
}

TGEllipse* makeellipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                       TToolConstruct mode, void* model) {
    return new TGEllipse(left, top, right, bottom, mode, model);
}

TPie* makepie(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t startX,
              int32_t startY, int32_t endX, int32_t endY, TToolConstruct mode) {
    return new TPie(left, top, right, bottom, startX, startY, endX, endY, mode);
}

} // namespace pxg
