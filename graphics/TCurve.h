// Curves: a polyline whose vertices are control points, rendered into a second, fine polyline;
// TBezier renders cubic Bezier segments in fixed point (10000 stands for 1).
#pragma once

#include "graphics/TPolyshape.h"

#include <array>
#include <memory>

namespace pxg {

using TBasisMatrix = std::array<std::array<int32_t, 4>, 4>;

class TCurve : public TPolyline {
public:
    // The step is kept within 1 to maxStep: beyond it a segment's interval would be 0.
    static constexpr int32_t maxStep = 10000;

    explicit TCurve(TToolConstruct mode = 1);
    ~TCurve() override;

    uint16_t isA() const override { return ClassId::TCurve; }
    // The polyline's fields, then the step.
    void write(pxgiostr& os) const override;
    void read(pxgiostr& is) override;
    void CopyFrom(const TCurve* other);
    void Offset(const TGPoint* delta) override;
    // The rendered points.
    const TPhysPoint* Physical() override;
    // Renders the curve again (only the segments whose control points moved).
    void Physicalize() override;
    int Count() const override;

    // The point at t (0 to 10000) of the segment starting at control point n.
    virtual void GetPoint(int32_t t, int n, const TBasisMatrix& matrix, TGPoint* result) const;
    // A changed step renders the whole curve anew.
    virtual void SetStep(int32_t step);
    virtual void Render() = 0;
    // weights[i] = sum over j of tv[j] * matrix[i][j] / 10000, each product divided apart.
    virtual void MatrixCalc(std::array<int64_t, 4>& weights, const std::array<int64_t, 4>& tv,
                            const TBasisMatrix& matrix) const;

    int32_t Step() const { return step_; }
    TPolyline* Rendered() const { return rendered_.get(); }
    const TPointCollection* Snapshot() const { return snapshot_.get(); }

protected:
    void DrawOn(TPXGPort* port) override;
    // Sets the step of a new curve without rendering it.
    void initStep(int32_t step) { step_ = step; }
    // How many points one segment renders into.
    int32_t pointsPerSegment() const;

private:
    int32_t step_ = 1;
    std::unique_ptr<TPolyline> rendered_;
    std::unique_ptr<TPointCollection> snapshot_;
};

class TBezier : public TCurve {
public:
    explicit TBezier(TToolConstruct mode = 1);

    uint16_t isA() const override { return ClassId::TBezier; }
    TBezier* Copy() const override;
    void Render() override;

    const TBasisMatrix& Basis() const { return basis_; }

private:
    bool segmentUnchanged(int n) const;

    TBasisMatrix basis_;
};

} // namespace pxg
