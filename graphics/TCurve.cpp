/*
 * Renders control points into a second polyline, which is what gets drawn, counted and handed out
 * as physical points. Physicalize calls Render and then stores a copy of the control points; the
 * next Render compares against that copy and skips segments that did not move. The rendered points
 * and the snapshot therefore have to be copied, shifted and dropped together. All arithmetic is in
 * integers scaled by 10000.
 */
#include "graphics/TCurve.h"

#include "graphics/TPXGPort.h"
#include "graphics/pxgiostr.h"

#include <algorithm>

namespace pxg {

namespace {

constexpr int64_t one = 10000;

// Neighbouring segments share an end point, so the first takes 4 control points and later ones 3
// more: 4 give 1 segment, 6 still 1, and 7 give 2.
int32_t segmentCount(int controls) {
    return controls < 4 ? 0 : (controls - 4) / 3 + 1;
}

} // namespace

TCurve::TCurve(TToolConstruct mode) : TPolyline(mode) {}

TCurve::~TCurve() = default;

void TCurve::write(pxgiostr& os) const {
    TPolyshape::write(os);
    os << step_;
}

void TCurve::read(pxgiostr& is) {
    rendered_.reset();
    snapshot_.reset();
    TPolyline::read(is);
    int32_t step = 0;
    is >> step;
    if (is.failed()) return;
    // A damaged step, or a curve that would fill the memory, ends the stream.
    if (step < 1 || step > maxStep) {
        is.setFailed();
        return;
    }
    step_ = step;
    // The rendered size is charged to the stream's budget before Physicalize allocates the points;
    // on refusal the curve stays unrendered with step 1.
    const int64_t points = int64_t{segmentCount(Vertices()->getCount())} * pointsPerSegment();
    if (!is.spend(static_cast<std::size_t>(points))) {
        step_ = 1;
        return;
    }
    Physicalize();
}

void TCurve::CopyFrom(const TCurve* other) {
    if (!other || other == this) return;
    TPolyshape::CopyFrom(other);
    if (!other->rendered_) {
        rendered_.reset();
    } else if (rendered_) {
        rendered_->CopyFrom(other->rendered_.get());
    } else {
        rendered_.reset(other->rendered_->Copy());
    }
    // The snapshot travels with the rendered points, so the copy's next Physicalize can also keep
    // unmoved segments.
    snapshot_.reset(other->snapshot_ ? other->snapshot_->Copy() : nullptr);
}

void TCurve::Offset(const TGPoint* delta) {
    if (!delta) return;
    TPolyshape::Offset(delta);
    // Shifting the rendered points and the snapshot along with the control points avoids a new
    // rendering, and later comparisons still find the segments unmoved.
    if (rendered_) rendered_->Offset(delta);
    if (snapshot_) snapshot_->Offset(delta);
}

const TPhysPoint* TCurve::Physical() {
    return rendered_ ? rendered_->Physical() : nullptr;
}

void TCurve::Physicalize() {
    if (!rendered_) rendered_ = std::make_unique<TPolyline>(1);
    Render();
    rendered_->Physicalize();
    // Taken after Render, which still needs the previous snapshot to see what moved.
    snapshot_.reset(Vertices()->Copy());
}

int TCurve::Count() const {
    return rendered_ ? rendered_->Count() : 0;
}

void TCurve::DrawOn(TPXGPort* port) {
    if (port && rendered_) port->DrawPolyline(rendered_.get());
}

// Counts the passes of Render's loop over t, rounding up, and must stay in step with it. Step 30
// gives dt 333 and (30 + 10000 + 332) / 333 = 31 points, for t = 0 to 9990.
int32_t TCurve::pointsPerSegment() const {
    const int64_t dt = one / std::max(step_, 1);
    return static_cast<int32_t>((step_ + one + dt - 1) / dt);
}

void TCurve::SetStep(int32_t step) {
    step = std::clamp(step, 1, maxStep);
    if (step == step_) return;
    step_ = step;
    rendered_.reset();
    // Without a snapshot no segment counts as unchanged, so points spaced for the old step are not
    // kept.
    snapshot_.reset();
    Physicalize();
}

void TCurve::MatrixCalc(std::array<int64_t, 4>& weights, const std::array<int64_t, 4>& tv,
                        const TBasisMatrix& matrix) const {
    for (std::size_t i = 0; i < 4; ++i) {
        int64_t sum = 0;
        for (std::size_t j = 0; j < 4; ++j)
            sum += tv[j] * matrix[i][j] / one;
        weights[i] = sum;
    }
}

void TCurve::GetPoint(int32_t t, int n, const TBasisMatrix& matrix, TGPoint* result) const {
    const TPointCollection* controls = Vertices();
    if (!result || n < 0 || n + 3 >= controls->getCount()) return;
    // Dividing after each product keeps the powers in the same scale: t = 5000 gives t2 = 2500 and
    // t3 = 1250. With the Bezier basis the weights become 1250, 3750, 3750 and 1250, which add up
    // to 10000.
    const int64_t t2 = int64_t{t} * t / one;
    const int64_t t3 = int64_t{t} * t2 / one;
    std::array<int64_t, 4> weights{};
    MatrixCalc(weights, {t3, t2, t, one}, matrix);
    int64_t x = 0, y = 0;
    for (int i = 0; i < 4; ++i) {
        const TGPoint* c = controls->at(n + i);
        x += weights[static_cast<std::size_t>(i)] * c->x;
        y += weights[static_cast<std::size_t>(i)] * c->y;
    }
    result->SetXY(sat32(x / one), sat32(y / one));
}

TBezier::TBezier(TToolConstruct mode)
    : TCurve(mode), basis_{{{-10000, 30000, -30000, 10000},
                            {30000, -60000, 30000, 0},
                            {-30000, 30000, 0, 0},
                            {10000, 0, 0, 0}}} {
    initStep(30);
}

TBezier* TBezier::Copy() const {
    auto* copy = new TBezier(1);
    copy->CopyFrom(this);
    return copy;
}

bool TBezier::segmentUnchanged(int n) const {
    const TPointCollection* before = Snapshot();
    if (!before || before->getCount() < n + 4) return false;
    for (int k = n; k < n + 4; ++k)
        if (!(*before->at(k) == *Vertices()->at(k))) return false;
    return true;
}

void TBezier::Render() {
    TPolyline* rendered = Rendered();
    if (!rendered) return;
    TPointCollection* points = rendered->Vertices();
    const int controls = Vertices()->getCount();
    const int64_t dt = one / Step();
    const int perSegment = pointsPerSegment();
    int i = 0;
    for (int n = 0; n < controls - 3; n += 3) {
        // Equal control points are not enough: the segment's rendered points must also exist
        // already.
        const bool keep = segmentUnchanged(n) && points->getCount() >= i + perSegment;
        for (int64_t t = 0; t < Step() + one; t += dt, ++i) {
            // A kept segment still runs through the loop so that i advances and the next segment
            // writes to its own slots.
            if (keep) continue;
            TGPoint p;
            GetPoint(static_cast<int32_t>(t), n, Basis(), &p);
            if (i < points->getCount())
                points->at(i)->SetXY(p.x, p.y);
            else
                points->Add(new TGPoint(p));
        }
    }
    // Points beyond the last one written belong to control points that are gone.
    for (int k = points->getCount() - 1; k >= i; --k)
        points->atRemove(k);
    rendered->FindBounds();
}

} // namespace pxg
