/*
 * Places copies of one marker on points and can draw them at a constant screen size under zoom.
 * AddMark gives each copy the set's pen and brush and hands it to the picture, so a later
 * SetMarker affects new marks but not those already placed. Drawing picks either the plain picture
 * path or drawUnscaled, which moves each mark for a moment into an unzoomed space.
 */
#include "graphics/TPolymark.h"

#include "graphics/TPXGDevice.h"
#include "graphics/TPXGPort.h"
#include "graphics/pxgiostr.h"

#include <algorithm>

namespace pxg {

namespace {

constexpr int32_t markNotXorMode = 8;

// A zoom of 0 or less (a space fitted to an empty rectangle) counts as no zoom.
int64_t safeZoom(int32_t zoom) {
    return zoom > 0 ? zoom : 100;
}

} // namespace

TPolymark::TPolymark(TToolConstruct mode) : TPicture(mode) {
    GetPen()->mode = markNotXorMode;
    const TGColor black(pcBlack);
    GetBrush()->SetColor(&black);
    makestdmark();
}

TPolymark::~TPolymark() = default;

void TPolymark::write(pxgiostr& os) const {
    TPicture::write(os);
    marker_->write(os);
    os << scaleMarks;
}

void TPolymark::read(pxgiostr& is) {
    TPicture::read(is);
    if (is.failed()) return;
    // The stream holds no class id for the marker, so its fields go into the marker already held,
    // which must be of the kind that was written.
    marker_->read(is);
    is >> scaleMarks;
}

TPolymark* TPolymark::Copy() const {
    auto* copy = new TPolymark(0);
    copy->CopyFrom(this);
    return copy;
}

void TPolymark::CopyFrom(const TPolymark* other) {
    if (!other || other == this) return;
    TPicture::CopyFrom(other);
    SetMarker(other->marker_.get());
    scaleMarks = other->scaleMarks;
}

void TPolymark::GetBoundsRect(TMathRect* out) const {
    if (!out) return;
    TMathRect::GetBoundsRect(out);
    const int32_t s = std::max(marker_->Width(), marker_->Height());
    const int32_t margin = s / 2 + 1;
    out->Inflate(margin, margin);
}

bool TPolymark::drawsUnscaled(TPXGPort* port) const {
    const TGPoint& zoom = port->GetSpace()->Zoom();
    return scaleMarks == 0 && !(zoom.x == 100 && zoom.y == 100);
}

void TPolymark::Draw(TPXGPort* port) {
    if (!port) return;
    if (drawsUnscaled(port))
        DrawUnscaled(port);
    else
        TPicture::Draw(port);
}

void TPolymark::FastDraw(TPXGPort* port) {
    if (!port) return;
    if (drawsUnscaled(port))
        FastDrawUnscaled(port);
    else
        TPicture::FastDraw(port);
}

void TPolymark::DrawUnscaled(TPXGPort* port) {
    drawUnscaled(port, false);
}

void TPolymark::FastDrawUnscaled(TPXGPort* port) {
    drawUnscaled(port, true);
}

void TPolymark::drawUnscaled(TPXGPort* port, bool fast) {
    if (!port) return;
    const std::unique_ptr<TGraphSpace> zoomed(port->GetSpace()->Copy());
    const std::unique_ptr<TGraphSpace> unzoomed(port->GetSpace()->Copy());
    unzoomed->SetZoomLevel(100, 100);
    port->SetSpace(unzoomed.get());
    if (fast) lendAttributes(port);
    for (int i = 0; i < Count(); ++i) {
        TGraphic* mark = At(i);
        TGPoint centre, place;
        mark->GetCenter(&centre);
        // The centre is taken to its zoomed place on the display, then back to the world point
        // that shows there unzoomed. With no scrolling, 50 at zoom 200 shows at 100 and becomes
        // world 100.
        zoomed->WorldToDisplay(&centre, &place);
        unzoomed->DisplayToWorld(&place, &place);
        mark->CenterAt(&place);
        if (!fast) lendAttributes(port);
        mark->Draw(port);
        // The saved centre is put back rather than converted back, so rounding cannot make marks
        // drift from one draw to the next.
        mark->CenterAt(&centre);
    }
    port->SetSpace(zoomed.get());
}

void TPolymark::AddMark(const TGPoint* p) {
    if (!p) return;
    TGraphic* mark = marker_->Copy();
    mark->CenterAt(p);
    mark->SetPen(GetPen());
    mark->SetBrush(GetBrush());
    Add(mark);
}

void TPolymark::makestdmark() {
    TPXGDevice& device = PXGDevice();
    const int32_t w = device.GetSystemMetric(TSysMetric::CXHScroll) / 2;
    const int32_t h = device.GetSystemMetric(TSysMetric::CYHScroll) / 2;
    marker_ = std::make_unique<TRectangle>(0, 0, w, h, 1, nullptr);
}

void TPolymark::GetUpdateRect(TPXGPort* port, TMathRect* out) const {
    if (!port || !out) return;
    const TGPoint& zoom = port->GetSpace()->Zoom();
    const int64_t p = GetPen()->width;
    const int64_t w = (marker_->Width() + p) / 2 + 1, h = (marker_->Height() + p) / 2 + 1;
    // In world units a mark of constant screen size grows as the zoom falls. A marker 8 wide with
    // a pen of 1 gives w = 9 / 2 + 1 = 5; zoom 50 then gives 10 - 5 + 1 = 6, and zoom 200 gives 2
    // - 5 + 1 = -2, which shrinks the rectangle.
    const int64_t dx = w * 100 / safeZoom(zoom.x) - w + 1;
    const int64_t dy = h * 100 / safeZoom(zoom.y) - h + 1;
    out->SetBounds(origin_.x, origin_.y, corner_.x, corner_.y);
    out->Inflate(sat32(dx), sat32(dy));
}

void TPolymark::SetMarker(const TGraphic* marker) {
    if (!marker) {
        makestdmark();
        return;
    }
    // Passing in the held marker changes nothing; otherwise the copy is made before the old marker
    // is freed.
    if (marker != marker_.get()) marker_.reset(marker->Copy());
}

TPolymark* makepolymark(TToolConstruct mode) {
    return new TPolymark(mode);
}

} // namespace pxg
