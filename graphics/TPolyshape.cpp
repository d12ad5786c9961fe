/*
 * Holds a shape as a list of owned vertices and keeps its bounding rectangle and the list's device
 * points in step with them. An edit normally changes the vertices first, then the bounds, then
 * calls Physicalize. FindBounds measures the whole list, while FixBounds takes in one new point.
 * Polylines and polygons share this and differ mainly in the port call that draws them.
 */
#include "graphics/TPolyshape.h"

#include "graphics/TGraphSpace.h"
#include "graphics/TPXGPort.h"
#include "graphics/TPolymark.h"
#include "graphics/pxgiostr.h"

#include <algorithm>

namespace pxg {

TPolyshape::TPolyshape(TToolConstruct mode)
    : TShape(0, 0, 0, 0, mode), vertices_(std::make_unique<TPointCollection>()) {}

TPolyshape::~TPolyshape() = default;

void TPolyshape::write(pxgiostr& os) const {
    TGraphic::write(os);
    vertices_->write(os);
}

void TPolyshape::read(pxgiostr& is) {
    TGraphic::read(is);
    vertices_->read(is);
    Physicalize();
}

void TPolyshape::CopyFrom(const TPolyshape* other) {
    if (!other || other == this) return;
    TGraphic::CopyFrom(other);
    vertices_->CopyFrom(other->vertices_.get());
}

void TPolyshape::ConvertToDisplay(TGraphSpace* space) {
    if (!space) return;
    TMathRect::ConvertToDisplay(space);
    for (int i = 0; i < vertices_->getCount(); ++i) {
        TGPoint* v = vertices_->at(i);
        space->WorldToDisplay(v, v);
    }
    // The vertices were changed in place, which does not mark the list stale, so the refresh has
    // to be asked for.
    vertices_->Physicalize();
    Physicalize();
}

void TPolyshape::Offset(const TGPoint* delta) {
    if (!delta) return;
    TMathRect::Offset(delta);
    vertices_->Offset(delta);
}

void TPolyshape::Scale(int32_t xPercent, int32_t yPercent) {
    // FindBounds overwrites origin_, so it is saved here. Vertices at x 10 and 20 scaled by 200
    // become 20 and 40; moving the shape back to its old left edge gives 10 and 30, leaving aside
    // what GetBoundsRect adds.
    const TGPoint keep = origin_;
    for (int i = 0; i < vertices_->getCount(); ++i)
        vertices_->at(i)->Scale(xPercent, yPercent);
    vertices_->Physicalize();
    FindBounds();
    PositionAt(&keep);
    Physicalize();
}

void TPolyshape::Mark(TPolymark* marks) const {
    if (!marks) return;
    for (int i = 0; i < vertices_->getCount(); ++i)
        marks->AddMark(vertices_->at(i));
}

TRegionHandle TPolyshape::AsPhysicalRegion(TPXGPort* port) {
    return port ? port->AsPolyRegion(this) : nullptr;
}

const TPhysPoint* TPolyshape::Physical() {
    return vertices_->Physical();
}

void TPolyshape::Physicalize() {
    vertices_->Physicalize();
}

void TPolyshape::FindBounds() {
    const int n = vertices_->getCount();
    // An empty list keeps the last bounds.
    if (n == 0) return;
    const TGPoint* first = vertices_->at(0);
    int32_t left = first->x, top = first->y, right = first->x, bottom = first->y;
    for (int i = 1; i < n; ++i) {
        const TGPoint* v = vertices_->at(i);
        left = std::min(left, v->x);
        top = std::min(top, v->y);
        right = std::max(right, v->x);
        bottom = std::max(bottom, v->y);
    }
    setRaw(left, top, right, bottom);
    TMathRect widened;
    GetBoundsRect(&widened);
    setRaw(widened);
}

void TPolyshape::FixBounds(const TGPoint* p) {
    if (!p) return;
    // Add and AddPoints put p in the list beforehand, so a count of 1 means p is the first vertex
    // and the old bounds must not be merged in.
    if (vertices_->getCount() <= 1) {
        setRaw(p->x, p->y, p->x, p->y);
        return;
    }
    TMathRect b;
    GetBoundsRect(&b);
    setRaw(std::min(b.Left(), p->x), std::min(b.Top(), p->y), std::max(b.Right(), p->x),
           std::max(b.Bottom(), p->y));
}

void TPolyshape::SetVertices(const TPointCollection* vertices) {
    // The copy is complete before the old list goes, so the shape's own list may be passed in.
    auto copy = std::make_unique<TPointCollection>();
    if (vertices) copy->CopyFrom(vertices);
    vertices_ = std::move(copy);
    if (vertices_->getCount() == 0) return;
    FindBounds();
    Physicalize();
}

void TPolyshape::Add(TGPoint* p) {
    if (!p) return;
    vertices_->Add(p);
    FixBounds(p);
    Physicalize();
}

void TPolyshape::AddPoints(std::span<const TPhysPoint> points) {
    if (points.empty()) return;
    vertices_->reserve(static_cast<unsigned int>(vertices_->getCount() + points.size() + 1));
    for (const TPhysPoint& p : points) {
        auto* vertex = new TGPoint(p.x, p.y);
        vertices_->Add(vertex);
        // Done per vertex, since the first-vertex case depends on the count at that moment; the
        // device points wait for one refresh after the loop.
        FixBounds(vertex);
    }
    Physicalize();
}

void TPolyshape::FastAdd(TGPoint* p) {
    // The bounds stay as they were, so the caller runs FindBounds after the last point; the device
    // points are refreshed on demand.
    vertices_->Add(p);
}

void TPolyshape::AtInsert(int index, TGPoint* p) {
    if (!p) return;
    // The list destroys p when it refuses the index, so the position is copied beforehand.
    const TGPoint at = *p;
    vertices_->atInsert(index, p);
    FixBounds(&at);
    Physicalize();
}

void TPolyshape::AtPut(int index, TGPoint* p) {
    if (!p) return;
    const TGPoint* current = vertices_->at(index);
    if (!current || *current == *p) {
        delete p;
        return;
    }
    vertices_->atPut(index, p);
    // The replaced vertex may have lain on the edge, so the bounds may have to shrink, which
    // FixBounds cannot do.
    FindBounds();
    Physicalize();
}

void TPolyshape::AtFree(int index) {
    vertices_->atRemove(index);
    FindBounds();
    Physicalize();
}

void TPolyshape::FreeAll() {
    vertices_->removeAll();
    corner_ = origin_;
    Physicalize();
}

TPolyline::TPolyline(TToolConstruct mode) : TPolyshape(mode) {
    varyPenStyle = true;
}

void TPolyline::read(pxgiostr& is) {
    // Reading the vertices fills the device points.
    TGraphic::read(is);
    Vertices()->read(is);
}

TPolyline* TPolyline::Copy() const {
    auto* copy = new TPolyline(1);
    copy->CopyFrom(this);
    return copy;
}

void TPolyline::UpdateColor(bool patterned) {
    // lineWidth keeps the chosen width while a patterned pen is held at 1, so a later call with
    // patterned false restores it.
    GetPen()->width = patterned && varyPenStyle ? 1 : lineWidth;
    TGraphic::UpdateColor(patterned);
}

void TPolyline::DrawOn(TPXGPort* port) {
    if (port) port->DrawPolyline(this);
}

TPolygon* TPolygon::Copy() const {
    auto* copy = new TPolygon(1);
    copy->CopyFrom(this);
    return copy;
}

void TPolygon::DrawOn(TPXGPort* port) {
    if (port) port->DrawPolygon(this);
}

TPolyline* makepolyline(TToolConstruct mode) {
    return new TPolyline(mode);
}

} // namespace pxg
