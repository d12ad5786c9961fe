/*
 * Draws rectangles, rounded rectangles and lines by handing each one to a single port call. Draw
 * first asks the port through ShouldDraw, gives it the pen and brush, then calls the virtual
 * DrawOn; FastDraw goes straight to DrawOn. Copies start as fresh objects that CopyFrom fills, and
 * the caller owns them.
 */
#include "graphics/TShape.h"

#include "graphics/TPXGPort.h"
#include "graphics/TPolymark.h"
#include "graphics/pxgiostr.h"

#include <cstdlib>

namespace pxg {

TShape::TShape(int32_t left, int32_t top, int32_t right, int32_t bottom, TToolConstruct)
    : TGraphic(left, top, right, bottom) {}

void TShape::GetBoundsRect(TMathRect* out) const {
    if (!out) return;
    TMathRect::GetBoundsRect(out);
    // Integer division: a pen 3 wide gives 3 / 2 + 1 = 2 units a side, and a pen 1 wide still gets
    // 1.
    const int32_t margin = GetPen()->width / 2 + 1;
    out->Inflate(margin, margin);
}

void TShape::FastDraw(TPXGPort* port) {
    if (port) DrawOn(port);
}

void TShape::Draw(TPXGPort* port) {
    if (!port || !port->ShouldDraw(this)) return;
    port->SetPen(GetPen());
    port->SetBrush(GetBrush());
    DrawOn(port);
}

void TShape::SetRadial(const TGPoint* p) {
    if (!p) return;
    TGPoint c;
    GetCenter(&c);
    // Taken in 64 bits because two int32 coordinates can lie further apart than int32 holds. With
    // centre (10, 10) and p (14, 7), dx is 4 and dy is 3, so the bounds become (6, 7) to (14, 13).
    // The absolute values let p lie on either side of the centre.
    const int32_t dx = sat32(std::llabs(int64_t{p->x} - c.x));
    const int32_t dy = sat32(std::llabs(int64_t{p->y} - c.y));
    const TGPoint origin(sat32(int64_t{c.x} - dx), sat32(int64_t{c.y} - dy));
    const TGPoint corner(sat32(int64_t{c.x} + dx), sat32(int64_t{c.y} + dy));
    SetBounds(&origin, &corner);
}

TRectangle::TRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom,
                       TToolConstruct mode, void* model)
    : TShape(left, top, right, bottom, mode) {
    modelObject = model;
}

TRectangle* TRectangle::Copy() const {
    auto* copy = new TRectangle(0, 0, 0, 0, 1, nullptr);
    copy->CopyFrom(this);
    return copy;
}

void TRectangle::DrawOn(TPXGPort* port) {
    if (port) port->DrawRect(this);
}

TRoundRect* TRoundRect::Copy() const {
    auto* copy = new TRoundRect(0, 0, 0, 0, 1);
    copy->CopyFrom(this);
    return copy;
}

TRegionHandle TRoundRect::AsPhysicalRegion(TPXGPort* port) {
    return port ? port->AsRoundRectRegion(this) : nullptr;
}

void TRoundRect::DrawOn(TPXGPort* port) {
    if (port) port->DrawRoundRect(this);
}

TLine::TLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TToolConstruct mode)
    : TShape(x1, y1, x2, y2, mode) {
    varyPenStyle = true;
}

void TLine::write(pxgiostr& os) const {
    TGraphic::write(os);
    GetPen()->write(os);
}

// Must consume the fields in the order write emits them, so change the two together.
void TLine::read(pxgiostr& is) {
    TGraphic::read(is);
    GetPen()->read(is);
}

TLine* TLine::Copy() const {
    auto* copy = new TLine(origin_.x, origin_.y, corner_.x, corner_.y, 1);
    copy->CopyFrom(this);
    return copy;
}

void TLine::UpdateColor(bool patterned) {
    // Overwrites a width set directly on the pen: a patterned look with varyPenStyle gets 1, any
    // other case gets lineWidth.
    GetPen()->width = patterned && varyPenStyle ? 1 : lineWidth;
    TGraphic::UpdateColor(patterned);
}

void TLine::Mark(TPolymark* marks) const {
    if (!marks) return;
    marks->AddMark(&origin_);
    marks->AddMark(&corner_);
}

void TLine::DrawOn(TPXGPort* port) {
    if (port) port->DrawLine(this);
}

TRectangle* makerect(int32_t left, int32_t top, int32_t right, int32_t bottom, TToolConstruct mode,
                     void* model) {
    return new TRectangle(left, top, right, bottom, mode, model);
}

TRoundRect* makeroundrect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                          TToolConstruct mode) {
    return new TRoundRect(left, top, right, bottom, mode);
}

TLine* makeline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TToolConstruct mode) {
    return new TLine(x1, y1, x2, y2, mode);
}

} // namespace pxg
