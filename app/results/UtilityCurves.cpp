/*
 * Draws lines of equal utility of two members into a view's picture. Measure probes the four
 * corners of the members' ranges and scales the results into wx, wy and K; it has to succeed
 * first, because the tracers divide by both weights. Monotonic traces a whole curve and PiecePair
 * the part inside one pair of SUF pieces; both step t from 0 to 100 along one utility, solve U = v
 * for the other and turn the levels into drawing positions. Draw then joins the points and uses
 * their t to choose where labels and markers go.
 */
#include "app/results/UtilityCurves.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/shell/UiFunctions.h"
#include "app/views/CMavQZNView.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TGColor.h"
#include "graphics/TGPen.h"
#include "graphics/TGPoint.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"

// The values follow the field order of CurveVariant. bottom (400) is greater than top (75), so the
// vertical span is negative and a higher level is drawn higher up: fraction 1 gives 400 - 325 =
// 75.
const CurveVariant kScatterCurves{150,  600, 400, 75, true, true, -1, u"Can't draw utility curves",
                                  u"problem drawing utility curves", 4, false};
const CurveVariant kPairCurves{200,   650, 400, 75, false, false, 0, u"",
                               u"pairwise utility function not defined", 1, true};

namespace {

// The floor for differences and denominators in Measure and Monotonic; PiecePair uses it as the
// limit below which a denominator counts as zero.
constexpr double kTiny = 1e-10;
constexpr COLORREF kUtilityCurvesGrey = RGB(193, 193, 193);
// A drawing position further out than this is no place on any page: the point is left out
// rather than converted.
constexpr double kFarthest = 1e6;

// The range test has to come before the cast, since converting a NaN or an oversized double to int
// is undefined. Truncation is toward zero: span -325 at fraction 0.5 gives -162, so a start of 400
// yields 238.
std::optional<int> Offset(int start, int span, double fraction) {
    const double d = span * fraction;
    if (!std::isfinite(d) || std::abs(d) > kFarthest) return std::nullopt;
    return start + static_cast<int>(std::trunc(d));
}

// The slack keeps a piece's end points, which rounding in the inverse may push just outside. It
// grows with the range, 5e-6 for a width of 5000, and is at least 1e-9. A NaN fails the
// comparisons and counts as outside.
bool Inside(double value, double low, double high) {
    const double slack = 1e-9 * std::max(1.0, std::abs(high - low));
    return value >= low - slack && value <= high + slack;
}

} // namespace

UtilityCurves::UtilityCurves(const CurveVariant& variant, analysis& a, member* x, member* y)
    : variant_(variant), a_(a), x_(x), y_(y) {}

// Overwrites both levels on each call, so one probe can serve all four corners in turn.
double UtilityCurves::ProbeUtility(alter* probe, double xPref, double yPref) const {
    probe->setlev(x_, xPref);
    probe->setlev(y_, yPref);
    return a_.g(0)->u(probe, nullptr, nullptr);
}

// On failure w keeps the stored overall weights, as the measured ones are written only at the end.
// Without a preference set or a probe it returns false with no message.
bool UtilityCurves::Measure(CurveWeights& w) {
    w.wx = x_->overallweight;
    w.wy = y_->overallweight;
    tradeset* set = a_.curtrades();
    if (!set) return false;
    if (variant_.refuseNestedOrUnweighted &&
        (x_->isunder(y_, false, nullptr) || y_->isunder(x_, false, nullptr) || w.wx == 0 ||
         w.wy == 0)) {
        ShowError(variant_.refusedText);
        return false;
    }
    std::unique_ptr<alter> probe(set->hypoalt());
    if (!probe) return false;
    probe->index = variant_.probeIndex;
    const double xBest = x_->measpref(1), xWorst = x_->measpref(0);
    const double yBest = y_->measpref(1), yWorst = y_->measpref(0);
    const double bb = ProbeUtility(probe.get(), xBest, yBest);
    const double wb = ProbeUtility(probe.get(), xWorst, yBest);
    const double ww = ProbeUtility(probe.get(), xWorst, yWorst);
    const double bw = ProbeUtility(probe.get(), xBest, yWorst);
    probe.reset();
    double m = bb - ww;
    // Written as a negated comparison so that a negative or NaN difference is floored as well.
    if (variant_.floorDifference && !(m > kTiny)) m = kTiny;
    const double wx = m == 0 ? 0 : (bw - ww) / m;
    const double wy = m == 0 ? 0 : (wb - ww) / m;
    // A zero weight would make the division for K below fail, and later those by wx and wy in the
    // tracers.
    if (wx == 0 || wy == 0 || !std::isfinite(wx) || !std::isfinite(wy)) {
        ShowError(variant_.failedText);
        return false;
    }
    w.wx = wx;
    w.wy = wy;
    // Follows from U(1, 1) = wx + wy + K wx wy = 1. With ww = 0.2, bb = 0.8, bw = 0.5 and wb =
    // 0.38, m is 0.6, wx 0.5, wy 0.3 and K = 0.2 / 0.15 = 1.33.
    w.K = (1 - wx - wy) / (wx * wy);
    return true;
}

// Spaces the curves evenly and leaves out the ends 0 and 1: n = 3 gives 0.25, 0.5 and 0.75. A
// single curve without a chosen utility lies at 0.5.
double UtilityCurves::CurveUtility(int i, int n, double chosen) {
    if (n == 1 && chosen > -1e99) return chosen;
    return (i + 1.0) / (n + 1.0);
}

bool UtilityCurves::BothMonotonic() const {
    tradeset* set = a_.curtrades();
    return x_->monotonic(set) && y_->monotonic(set);
}

// A measure without a SUF has 0 pieces, so the loops in AddCurves add nothing for it.
int UtilityCurves::Pieces(member* m) const {
    auto* meas = dynamic_cast<measure*>(m);
    if (!meas) return 1;
    suf* f = a_.getsuf(nullptr, meas);
    return f ? f->ranges.GetItemsInContainer() : 0;
}

CurvePoint UtilityCurves::Place(int t, double ux, double uy, double xLevel,
                                double yLevel) const {
    return PlaceAt(t, ux, uy, xLevel, yLevel, x_->measpct(xLevel), y_->measpct(yLevel));
}

CurvePoint UtilityCurves::PlaceAt(int t, double ux, double uy, double xLevel, double yLevel,
                                  double xPct, double yPct) const {
    // t doubles as the validity mark: the callers drop a point whose t is negative, so its zero
    // coordinates are not drawn.
    CurvePoint p{t, ux, uy, xLevel, yLevel, 0, 0};
    const auto X = Offset(variant_.left, variant_.right - variant_.left, xPct);
    const auto Y = Offset(variant_.bottom, variant_.top - variant_.bottom, yPct);
    p.t = X && Y ? t : -1; // -1: no drawable position
    p.X = X.value_or(0);
    p.Y = Y.value_or(0);
    return p;
}

// Solves wx ux + wy uy + p ux uy = v. The upper limit of each utility is where the other is 0, the
// lower one where the other is 1, both held within 0 to 1. With wx = 0.5, wy = 0.3, p = 0.2 and v
// = 0.5, ux runs from 0.2 / 0.7 = 0.286 to 1 and uy from 0 to 1.
std::vector<CurvePoint> UtilityCurves::Monotonic(const CurveWeights& w, double v) const {
    tradeset* set = a_.curtrades();
    const double p = w.K * w.wx * w.wy;
    const double A = std::max(kTiny, p + w.wx), B = std::max(kTiny, p + w.wy);
    const double uxHi = std::min(1.0, v / w.wx), uyHi = std::min(1.0, v / w.wy);
    const double uxLo = std::max(0.0, (v - w.wy) / A), uyLo = std::max(0.0, (v - w.wx) / B);
    // Steps along the utility with the wider span, so that a steep curve still gets closely spaced
    // points.
    const bool alongX = uxHi - uxLo > uyHi - uyLo;
    std::vector<CurvePoint> points;
    for (int t = 0; t <= 100; t += 2) {
        double ux, uy;
        if (alongX) {
            ux = uxLo + t * (uxHi - uxLo) / 100;
            uy = (v - w.wx * ux) / std::max(kTiny, p * ux + w.wy);
        } else {
            // Runs downward so that t = 0 is the end with low ux and high uy, as it is when
            // stepping along x.
            uy = uyHi + t * (uyLo - uyHi) / 100;
            ux = (v - w.wy * uy) / std::max(kTiny, p * uy + w.wx);
        }
        const CurvePoint point = Place(t, ux, uy, x_->invu(ux, set), y_->invu(uy, set));
        if (point.t >= 0) points.push_back(point);
    }
    return points;
}

sufrng* UtilityCurves::Piece(member* m, int piece) const {
    auto* meas = dynamic_cast<measure*>(m);
    suf* f = meas ? a_.getsuf(nullptr, meas) : nullptr;
    return f ? f->ranges.sr(piece) : nullptr;
}

// Without a piece the whole range 0 to 1 is taken. A falling piece has its highest utility at xlo,
// so the ends are swapped to keep uHi the upper one.
UtilityCurves::PieceBounds UtilityCurves::Bounds(sufrng* r) {
    if (!r) return {1, 0, 0, 1};
    const bool up = r->incr();
    return {up ? r->u(r->xhi) : r->u(r->xlo), up ? r->u(r->xlo) : r->u(r->xhi),
            std::min(r->xlo, r->xhi), std::max(r->xlo, r->xhi)};
}

double UtilityCurves::Level(member* m, sufrng* r, double u) {
    return r ? r->invu(u) : m->invu(u, nullptr);
}

std::vector<CurvePoint> UtilityCurves::PiecePair(const CurveWeights& w, int a, int b,
                                                 double v) const {
    std::vector<CurvePoint> points;
    PiecePair(w, a, b, v, points);
    return points;
}

void UtilityCurves::PiecePair(const CurveWeights& w, int a, int b, double v,
                              std::vector<CurvePoint>& points) const {
    // Clearing keeps the capacity, so a vector reused from pair to pair seldom allocates again.
    points.clear();
    // The pieces are found once for the whole trace.
    sufrng* const rx = Piece(x_, a);
    sufrng* const ry = Piece(y_, b);
    const PieceBounds bx = Bounds(rx), by = Bounds(ry);
    const double p = w.K * w.wx * w.wy;
    // Compares v with U at the pair's upper and lower corners. With wx = 0.5, wy = 0.3, p = 0.2
    // and both pieces covering 0.5 to 1, the lower corner is 0.45, so a curve of 0.4 is skipped.
    if (v > w.wx * bx.uHi + w.wy * by.uHi + p * bx.uHi * by.uHi ||
        v < w.wx * bx.uLo + w.wy * by.uLo + p * bx.uLo * by.uLo)
        return;
    const double uxHi = std::min(bx.uHi, v / w.wx), uyHi = std::min(by.uHi, v / w.wy);
    // The limits take the other utility as 0 or 1, not as the ends of its piece, so the steps can
    // run beyond that piece; the Inside tests below drop those points.
    const double uxLo = std::max(bx.uLo, (v - w.wy) / (p + w.wx));
    const double uyLo = std::max(by.uLo, (v - w.wx) / (p + w.wy));
    const bool alongX = uxHi - uxLo > uyHi - uyLo;
    points.reserve(static_cast<std::size_t>(100 / variant_.pieceStep + 1));
    for (int t = 0; t <= 100; t += variant_.pieceStep) {
        double ux, uy, denominator;
        if (alongX) {
            ux = uxLo + t * (uxHi - uxLo) / 100;
            denominator = w.wy + p * ux;
            uy = (v - w.wx * ux) / denominator;
        } else {
            uy = uyHi + t * (uyLo - uyHi) / 100;
            denominator = w.wx + p * uy;
            ux = (v - w.wy * uy) / denominator;
        }
        // Near a zero denominator the other utility runs off to infinity: no point there.
        if (std::abs(denominator) < kTiny || !std::isfinite(ux) || !std::isfinite(uy)) continue;
        const double xLevel = Level(x_, rx, ux), yLevel = Level(y_, ry, uy);
        if (!Inside(xLevel, bx.levelLow, bx.levelHigh) || !Inside(yLevel, by.levelLow, by.levelHigh))
            continue;
        const double px = x_->measpct(xLevel), py = y_->measpct(yLevel);
        // Drops points beyond the frame. A NaN fraction gets past these comparisons, but PlaceAt
        // then marks it with t = -1.
        if (px < 0 || px > 1 || py < 0 || py > 1) continue;
        const CurvePoint point = PlaceAt(t, ux, uy, xLevel, yLevel, px, py);
        if (point.t >= 0) points.push_back(point);
    }
}

// No points means nothing is added to the picture. Labels and markers are added while the points
// are walked, the line itself last.
void UtilityCurves::Draw(CMavQZNView& view, const std::vector<CurvePoint>& points, double v,
                         int i, int n, bool piecePair, bool labelCurves) const {
    if (points.empty()) return;
    pxg::TPolyline* line = pxg::makepolyline(0);
    const bool coloured = variant_.pairLook && n > 1;
    if (variant_.pairLook) {
        line->lineWidth = 2;
        line->GetPen()->width = 2;
    }
    if (coloured) line->SetColorNum(i, 4, 2, view.monochrome, n);
    // The label step has to be a t that the trace visits: a piece step of 4 reaches 48 but not 50.
    // If the point at that step was dropped, the curve gets no label.
    const int labelStep = piecePair ? 48 : 50;
    std::vector<pxg::TPhysPoint> vertices;
    vertices.reserve(points.size());
    for (const CurvePoint& p : points) {
        if (p.t == labelStep && (variant_.pairLook ? n < 16 : labelCurves)) {
            const std::u16string text = UtilityText(v, &a_);
            // A single pair curve has its marker's coordinates written at the usual label
            // position, so the utility moves to the left.
            const bool aside = variant_.pairLook && n == 1;
            pxg::TLabel* label = view.AddTextLabel(aside ? p.X - 50 : p.X + 1,
                                                   aside ? p.Y : p.Y - 15, 15, text);
            if (coloured) label->SetColorNum(i, 4, 2, view.monochrome, n);
            if (!variant_.pairLook) view.SetLineColor(label, kUtilityCurvesGrey);
        }
        // A monotonic curve is marked at every tenth t, up to 11 times; a piece pair only at its
        // ends and near the middle.
        const bool marked = piecePair ? (p.t == 0 || p.t == 48 || p.t == 100) : p.t % 10 == 0;
        if (variant_.pairLook && n == 1 && marked) {
            pxg::TRectangle* square = pxg::makerect(p.X - 5, p.Y - 5, p.X + 5, p.Y + 5, 0, nullptr);
            square->SetColorNum(0, 2, 2, view.monochrome, 0);
            view.picture->Add(square);
            view.AddTextLabel(p.X + 1, p.Y - 15, 15,
                              base::format(u"(%g,%g)", p.xLevel, p.yLevel));
        }
        // A point on the previous one adds nothing to the line but its weight.
        if (vertices.empty() || p.X != vertices.back().x || p.Y != vertices.back().y)
            vertices.push_back({p.X, p.Y});
    }
    line->AddPoints(vertices);
    if (!variant_.pairLook) view.SetLineColor(line, kUtilityCurvesGrey);
    view.picture->Add(line);
}
