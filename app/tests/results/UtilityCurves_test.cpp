// Lines of equal utility of two members: the measured weights, every traced point checked
// against the analysis's own overall utility, piece pairs kept inside their pieces, and the
// failures that leave a picture without curves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/resources/ResultsDialogIds.h"
#include "app/results/GraphPair.h"
#include "app/results/QZScatter.h"
#include "app/results/UtilityCurves.h"
#include "app/tests/results/RankingTestSupport.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TPolyshape.h"
#include "model/prefs/suf.h"
#include "platform/core/CListBox.h"

namespace {

using namespace ranktest;

class Curves : public RankingHarness {
protected:
    void SetUp() override {
        Start();
        OpenExample("car-purchase.qzn");
        safety = static_cast<measure*>(MemberNamed(a(), u"Safety"));
        boot = static_cast<measure*>(MemberNamed(a(), u"Boot space"));
    }
    analysis& a() { return *theAnalysis; }

    // The overall utility with x and y at the levels and every other measure where the probe
    // puts it, brought to the two members' own 0..1 scale: an evaluation apart from the curves.
    double Normalised(member* x, member* y, double xLevel, double yLevel) {
        std::unique_ptr<alter> probe(a().curtrades()->hypoalt());
        auto at = [&](double lx, double ly) {
            probe->setlev(x, lx);
            probe->setlev(y, ly);
            return a().g(0)->u(probe.get(), nullptr, nullptr);
        };
        const double worst = at(x->measpref(0), y->measpref(0));
        const double best = at(x->measpref(1), y->measpref(1));
        return (at(xLevel, yLevel) - worst) / (best - worst);
    }
    // Safety's SUF as two pieces that rise to 3 stars and fall after: not monotonic.
    void PeakedSafety() {
        suf* f = a().getsuf(nullptr, safety);
        f->ranges.Flush();
        f->ranges.add(makesufrng(5, 3, 0.2, 1.0));
        f->ranges.add(makesufrng(3, 1, 1.0, 0.0));
        a().wtsstale = true;
        a().curtrades()->calcws();
    }
    // A measure's SUF that gives every level utility 0.
    void Flat(measure* m) {
        suf* f = a().getsuf(nullptr, m);
        f->ranges.Flush();
        f->ranges.add(makesufrng(m->rangehigh, m->rangelow, 0, 0));
    }
    measure* safety = nullptr;
    measure* boot = nullptr;
};

TEST_F(Curves, CurveUtilities) {
    EXPECT_EQ(UtilityCurves::CurveUtility(0, 3, -1e99), 0.25);
    EXPECT_EQ(UtilityCurves::CurveUtility(1, 3, -1e99), 0.5);
    EXPECT_EQ(UtilityCurves::CurveUtility(2, 3, -1e99), 0.75);
    EXPECT_EQ(UtilityCurves::CurveUtility(0, 1, -1e99), 0.5);
    EXPECT_EQ(UtilityCurves::CurveUtility(0, 1, 0.3), 0.3);
    EXPECT_DOUBLE_EQ(UtilityCurves::CurveUtility(0, 4, 0.3), 0.2);
    EXPECT_DOUBLE_EQ(UtilityCurves::CurveUtility(3, 4, 0.3), 0.8);
}

// Every monotonic point has the curve's utility by the analysis's own computation; with the
// additive preferences here K is 0 and the curves are straight in utility terms.
TEST_F(Curves, MonotonicPointsLieOnTheirUtility) {
    UtilityCurves curves(kScatterCurves, a(), safety, boot);
    CurveWeights w;
    ASSERT_TRUE(curves.Measure(w));
    ASSERT_TRUE(curves.BothMonotonic());
    EXPECT_NEAR(w.K, 0, 1e-9);
    for (int i = 0; i < 3; ++i) {
        const double v = UtilityCurves::CurveUtility(i, 3, -1e99);
        const auto points = curves.Monotonic(w, v);
        ASSERT_EQ(points.size(), 51u);
        for (const CurvePoint& p : points) {
            EXPECT_NEAR(Normalised(safety, boot, p.xLevel, p.yLevel), v, 1e-9) << p.t;
            EXPECT_NEAR(w.wx * p.ux + w.wy * p.uy, v, 1e-9);
        }
    }
}

// A goal against a measure: the goal's levels are its utilities.
TEST_F(Curves, AGoalCurveUsesUtilitiesAsLevels) {
    member* costs = MemberNamed(a(), u"Costs");
    UtilityCurves curves(kScatterCurves, a(), costs, safety);
    CurveWeights w;
    ASSERT_TRUE(curves.Measure(w));
    for (const CurvePoint& p : curves.Monotonic(w, 0.5)) {
        EXPECT_DOUBLE_EQ(p.xLevel, p.ux);
        EXPECT_NEAR(Normalised(costs, safety, p.xLevel, p.yLevel), 0.5, 1e-9);
    }
}

// Piece pairs: every point inside its pieces and on its utility.
TEST_F(Curves, PiecePairPointsStayInTheirPieces) {
    PeakedSafety();
    UtilityCurves curves(kPairCurves, a(), safety, boot);
    CurveWeights w;
    ASSERT_TRUE(curves.Measure(w));
    ASSERT_FALSE(curves.BothMonotonic());
    suf* f = a().getsuf(nullptr, safety);
    int traced = 0;
    for (double v : {0.2, 0.4, 0.6}) {
        for (int piece = 0; piece < curves.Pieces(safety); ++piece) {
            const sufrng* r = f->ranges.sr(piece);
            for (const CurvePoint& p : curves.PiecePair(w, piece, 0, v)) {
                ++traced;
                EXPECT_GE(p.xLevel, std::min(r->xlo, r->xhi) - 1e-9);
                EXPECT_LE(p.xLevel, std::max(r->xlo, r->xhi) + 1e-9);
                EXPECT_NEAR(w.U(p.ux, p.uy), v, 1e-9);
                EXPECT_NEAR(Normalised(safety, boot, p.xLevel, p.yLevel), v, 1e-9);
            }
        }
    }
    EXPECT_GT(traced, 100);
}

// Where w_y + P u_x passes through 0 the other utility would be infinite: no such point.
TEST_F(Curves, AZeroDenominatorLeavesThePointOut) {
    PeakedSafety();
    UtilityCurves curves(kPairCurves, a(), safety, boot);
    const CurveWeights w{0.5, 0.5, -4}; // P = -1: w_y + P u_x is 0 at u_x = 0.5
    for (int piece = 0; piece < 2; ++piece)
        for (const CurvePoint& p : curves.PiecePair(w, piece, 0, 0.25)) {
            EXPECT_TRUE(std::isfinite(p.ux) && std::isfinite(p.uy));
            EXPECT_GE(std::abs(w.wy + w.K * w.wx * w.wy * p.ux), 1e-10);
        }
}

// Each failure shows its text and the picture carries no curve.
TEST_F(Curves, FailuresLeavePicturesWithoutCurves) {
    auto polylines = [](CMavQZNView& v) {
        int n = 0;
        for (int i = 0; i < v.picture->Count(); ++i)
            if (dynamic_cast<pxg::TPolyline*>(v.picture->At(i))) ++n;
        return n;
    };
    {
        // Nested members.
        UtilityCurves curves(kScatterCurves, a(), MemberNamed(a(), u"Costs"),
                             MemberNamed(a(), u"Price"));
        CurveWeights w;
        user.ExpectMessageBox(u"Can't draw utility curves", IDOK);
        EXPECT_FALSE(curves.Measure(w));
        EXPECT_TRUE(user.Done());
    }
    // A measured weight of 0 in a scatter window with four lines asked for.
    Flat(safety);
    user.RunDialog(IDD_SCATTER_OPTIONS, [](CDialog& d) {
        for (auto [list, name] : {std::pair{IDC_SCATTER_HORIZONTAL, u"Safety"},
                                  std::pair{IDC_SCATTER_VERTICAL, u"Boot space"}}) {
            auto* box = d.GetDlgItemAs<CListBox>(list);
            box->UserSelect(box->FindStringExact(-1, name));
        }
        d.ClickButton(IDC_SCATTER_OK);
    });
    user.ExpectMessageBox(u"problem drawing utility curves", IDOK);
    ASSERT_TRUE(MenuCommand(ID_SCATTER));
    QZScatter& scatter = Opened<QZScatter>();
    EXPECT_EQ(scatter.settings.utilityLines, 4);
    EXPECT_EQ(polylines(scatter), 0);
    EXPECT_GT(scatter.hotSet->Count() + static_cast<int>(Contents(scatter).size()), 10);
    EXPECT_TRUE(user.Done());
    // Both measures flat: the pair function is not defined, the picture stays empty.
    Flat(boot);
    user.RunDialog(IDD_PAIR_GRAPH_OPTIONS, [](CDialog& d) {
        for (auto [list, name] : {std::pair{110, u"Safety"}, std::pair{111, u"Boot space"}}) {
            auto* box = d.GetDlgItemAs<CListBox>(list);
            box->SetCurSel(box->FindStringExact(-1, name));
        }
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"pairwise utility function not defined", IDOK);
    ASSERT_TRUE(MenuCommand(ID_GRAPH_PAIRS));
    GraphPair& pair = Opened<GraphPair>();
    EXPECT_EQ(pair.picture->Count(), 0);
    EXPECT_TRUE(user.Done());
}

} // namespace
