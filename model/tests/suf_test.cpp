// Tests of the single-measure utility function and its pieces.
#include "model/prefs/suf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/core/classids.h"
#include "model/core/number.h"
#include "model/tests/prefsmodel.h"

namespace {

// Bisection of the fit stops at a residual of 1e-8: curvatures agree to about 1e-7.
constexpr double kFitTol = 1e-6;
const double kTwoLn3 = 2 * std::log(3.0); // 2.1972245773362196

// A piece with given coefficients (the constructor's straight line replaced).
std::unique_ptr<sufrng> piece(double xlo, double xhi, double a, double b, double c) {
    auto r = std::make_unique<sufrng>(xlo, xhi, 0, 1);
    r->a = a;
    r->b = b;
    r->c = c;
    return r;
}

// A piece from (0, 0) to (1, 1) with the midpoint set, then fitted.
std::unique_ptr<sufrng> fitted(double midlev, double midu) {
    auto r = std::make_unique<sufrng>(0, 1, 0, 1);
    r->midlev->set(midlev);
    r->midu->set(midu);
    r->calcsuf();
    return r;
}

class SufTest : public ::testing::Test {
protected:
    prefsmodel pm;
    recordinganalysis& a = pm.a;
};

// ---- pieces ----

TEST(SufrngTest, StraightPieceThroughTwoPoints) {
    sufrng r(10, 0, 1, 0); // the points in either order: (10, 1) and (0, 0)
    EXPECT_EQ(r.xlo, 0);
    EXPECT_EQ(r.xhi, 10);
    EXPECT_DOUBLE_EQ(r.b, 0.1);
    EXPECT_EQ(r.a, 0);
    EXPECT_EQ(r.c, 0);
    EXPECT_DOUBLE_EQ(r.midlev->v(0), 5);
    EXPECT_DOUBLE_EQ(r.midu->v(0), 0.5);
    // Equal ends: flat at the second utility.
    sufrng flat(3, 3, 0, 1);
    EXPECT_EQ(flat.b, 0);
    EXPECT_EQ(flat.a, 1);
}

TEST(SufrngTest, UtilityGuards) {
    // A curved piece whose exponent passes 500 answers 1e99.
    EXPECT_EQ(piece(0, 10000, 0, 1, -0.1)->u(6000), 1e99);
    // Magnitudes below 1e-10 are 0.
    EXPECT_EQ(piece(0, 1, 3e-11, 0, 0)->u(0.5), 0);
    EXPECT_EQ(piece(0, 1, 0.5, -0.5 + 1e-12, 1e-9)->u(0), 0);
}

TEST(SufrngTest, InverseOfStraightAndCurvedPieces) {
    struct row {
        double a, b, c, y, level;
    } rows[] = {
        {0, 0.1, 0, 0.25, 2.5},                // straight
        {0.5, 0, 0, 0.5, 0},                   // flat, at its utility
        {0.5, 0, 0, 0.7, 1e99},                // flat, above
        {0.5, 0, 0, 0.3, -1e99},               // flat, below
        {1.125, -1.125, kTwoLn3, 0.75, 0.5},   // curved
        {1.125, -1.125, kTwoLn3, 1.2, -1e99},  // curved, z < 0 with b < 0
        {-0.125, 0.125, -kTwoLn3, -0.2, 1e99}, // curved, z < 0 with b > 0
        {1.125, -1.125, kTwoLn3, 1.125, 1e99}, // curved, at the asymptote (z = 0)
        {0.5, 0, 2, 0.5, 0},                   // curved but flat: flat rule
        {0.5, 0, 2, 0.7, 1e99},
        {0.5, 0, 2, 0.3, -1e99},
        {1, -0.1, 0, 1, 0},                    // falling straight, at its top
        {0.5, 0.5, 2, 1, 0},                   // curved, at z = 1
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.a << " " << r.b << " " << r.c << " " << r.y);
        double got = piece(0, 1, r.a, r.b, r.c)->invu(r.y);
        if (std::fabs(r.level) == 1e99)
            EXPECT_EQ(got, r.level);
        else
            EXPECT_NEAR(got, r.level, 1e-9);
        // A level of 0 is written "0", never "-0".
        if (r.level == 0) EXPECT_FALSE(std::signbit(got));
    }
}

TEST(SufrngTest, FitThroughMidpoint) {
    // Worked by hand: (1 - e^(-k/2)) / (1 - e^(-k)) = 0.75 gives e^(-k/2) = 1/3, k = 2 ln 3;
    // b = (1 - 0) / (e^(-k) - 1) = -1.125, a = -b. A midpoint utility of 0.25 mirrors it.
    auto up = fitted(0.5, 0.75);
    EXPECT_NEAR(up->c, kTwoLn3, kFitTol);
    EXPECT_NEAR(up->b, -1.125, kFitTol);
    EXPECT_NEAR(up->a, 1.125, kFitTol);
    auto down = fitted(0.5, 0.25);
    EXPECT_NEAR(down->c, -kTwoLn3, kFitTol);
    EXPECT_NEAR(down->b, 0.125, kFitTol);
    EXPECT_NEAR(down->a, -0.125, kFitTol);
    for (auto* r : {up.get(), down.get()}) {
        EXPECT_NEAR(r->u(0), 0, 1e-9);
        EXPECT_NEAR(r->u(1), 1, 1e-9);
        EXPECT_NEAR(r->u(0.5), r->midu->v(0), 1e-7);
    }
}

TEST(SufrngTest, FitOnAWiderPiece) {
    // Piece 2 to 6 with end utilities 0.2 and 0.8 and the midpoint (3, 0.6): t = 0.25 and
    // m = 2/3; a bisection (suf_values.py) gives k = 4.28584069, so c = k/4 = 1.07146017,
    // b = 0.6 / (e^(-6c) - e^(-2c)) = -5.18594635, a = 0.2 - b e^(-2c) = 0.80837245.
    sufrng r(2, 6, 0.2, 0.8);
    r.midlev->set(3);
    r.midu->set(0.6);
    r.calcsuf();
    EXPECT_NEAR(r.c, 1.0714601723, kFitTol);
    EXPECT_NEAR(r.b, -5.1859463544, 1e-5);
    EXPECT_NEAR(r.a, 0.8083724503, 1e-5);
    EXPECT_NEAR(r.u(4), 0.7370032125, 1e-6);
}

TEST(SufrngTest, MidpointOnTheLineStaysStraight) {
    auto r = fitted(0.5, 0.5 + 5e-7);
    EXPECT_EQ(r->c, 0);
    EXPECT_DOUBLE_EQ(r->b, 1);
    EXPECT_DOUBLE_EQ(r->a, 0);
    // Equal end utilities keep the piece flat whatever the midpoint.
    sufrng flat(0, 1, 0.4, 0.4);
    flat.midu->set(0.9);
    flat.calcsuf();
    EXPECT_EQ(flat.c, 0);
    EXPECT_EQ(flat.b, 0);
    EXPECT_DOUBLE_EQ(flat.a, 0.4);
}

// A straight piece is fitted again whenever its midpoint numbers are visited (a group set's
// respondent shown, the set saved, a SUF worked out anew): it keeps its coefficients to the
// bit, so that doing so changes nothing a file keeps.
TEST(SufrngTest, StraightPieceFittedAgainStaysAsItIs) {
    struct Row {
        double x1, x2, u1, u2;
    };
    const Row rows[] = {
        {3, 4, 0.4, 0},   {2, 3, 0.75, 0.4},    {0, 1, 1, 0.75},        {15000, 40000, 1, 0},
        {250, 600, 0, 1}, {0.1, 0.7, 0.3, 0.9}, {-5, 17, 0.123, 0.987}, {1e6, 1e6 + 3, 0.2, 0.6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x1);
        sufrng r(row.x1, row.x2, row.u1, row.u2);
        const double a = r.a, b = r.b;
        for (int again = 0; again < 3; ++again)
            r.calcsuf();
        EXPECT_EQ(r.c, 0);
        EXPECT_EQ(r.a, a);
        EXPECT_EQ(r.b, b);
    }
}

TEST(SufrngTest, MidpointOutsideTheEndsEndsStraight) {
    // No curve between the ends passes through such a midpoint; the fit must end and leave
    // the straight piece through the ends.
    for (double midu : {1.2, -0.3, 1.0, 0.0}) {
        SCOPED_TRACE(midu);
        auto r = fitted(0.3, midu);
        EXPECT_EQ(r->c, 0);
        EXPECT_NEAR(r->u(0), 0, 1e-12);
        EXPECT_NEAR(r->u(1), 1, 1e-12);
    }
}

TEST(SufrngTest, CurveThatOverflowsStaysStraight) {
    // Far from 0 the exponentials of a falling curve overflow; the piece stays straight.
    sufrng r(1e6, 1e6 + 1, 0, 1);
    r.midlev->set(1e6 + 0.5);
    r.midu->set(0.25);
    r.calcsuf();
    EXPECT_EQ(r.c, 0);
    EXPECT_NEAR(r.u(1e6 + 0.5), 0.5, 1e-6);
}

TEST(SufrngTest, MidpointNearAnEndMovesTowardsTheMiddle) {
    // t = 1e-4 with m = 0.5 needs k near 6900, outside the search; the passes move t to where
    // a root lies and the piece ends curved through both end utilities.
    auto r = fitted(1e-4, 0.5);
    EXPECT_GT(r->c, 0);
    EXPECT_NEAR(r->u(0), 0, 1e-7);
    EXPECT_NEAR(r->u(1), 1, 1e-7);
}

TEST(SufrngTest, TransformKeepsEndUtilitiesAndMidpoint) {
    sufrng r(0, 10, 0, 1);
    r.midlev->set(4);
    r.midu->set(0.7);
    r.calcsuf();
    number* kept = r.midu;
    r.xform(-1, 10);
    EXPECT_EQ(r.xlo, 0);
    EXPECT_EQ(r.xhi, 10);
    EXPECT_NEAR(r.u(10), 0, 1e-7); // level 0 had 0
    EXPECT_NEAR(r.u(0), 1, 1e-7);  // level 10 had 1
    EXPECT_DOUBLE_EQ(r.midlev->v(0), 6);
    EXPECT_EQ(r.midu, kept); // the number itself is kept
    EXPECT_NEAR(r.u(6), 0.7, 1e-6);
    EXPECT_FALSE(r.incr());
}

TEST(SufrngTest, PlainMidpointsAndCopies) {
    sufrng r(0, 1, 0, 1);
    EXPECT_FALSE(r.grpl());
    EXPECT_FALSE(r.grpu());
    std::unique_ptr<sufrng> d(r.dup());
    EXPECT_NE(d->midlev, r.midlev);
    EXPECT_NE(d->midu, r.midu);
    EXPECT_EQ(d->a, r.a);
    EXPECT_EQ(d->b, r.b);
    EXPECT_EQ(d->xhi, r.xhi);
}

// ---- the SUF ----

TEST_F(SufTest, NewSufIsStraightFromLeastToMostPreferred) {
    measure* m = pm.firstmeasure(0, 10);
    suf* s = pm.sufof(m);
    EXPECT_EQ(s->status, 0);
    EXPECT_EQ(s->ranges.GetItemsInContainer(), 1);
    EXPECT_DOUBLE_EQ(s->u(0.0), 0);
    EXPECT_DOUBLE_EQ(s->u(5.0), 0.5);
    EXPECT_DOUBLE_EQ(s->u(10.0), 1);
    EXPECT_DOUBLE_EQ(s->invu(0.25), 2.5);
    // Levels outside the range take the end piece's formula.
    EXPECT_DOUBLE_EQ(s->u(12.0), 1.2);
    EXPECT_DOUBLE_EQ(s->u(-1.0), -0.1);
    EXPECT_STREQ(reinterpret_cast<const char*>(s->nameOf()), reinterpret_cast<const char*>(u"SUF"));

    pm.firstmeasure(0, 10, false);
    EXPECT_DOUBLE_EQ(s->u(0.0), 1);
    EXPECT_DOUBLE_EQ(s->u(10.0), 0);
}

TEST_F(SufTest, EqualRangeEndsGiveUtilityOne) {
    measure* m = pm.firstmeasure(4, 4);
    suf* s = pm.sufof(m);
    ASSERT_EQ(s->ranges.GetItemsInContainer(), 1);
    EXPECT_EQ(s->ranges.sr(0)->b, 0);
    EXPECT_EQ(s->ranges.sr(0)->a, 1);
    EXPECT_EQ(s->u(-3.0), 1);
    EXPECT_EQ(s->u(4.0), 1);
}

TEST_F(SufTest, UtilityOfAnAlternativeReadsItsLevel) {
    measure* m = pm.firstmeasure(0, 10);
    alter* x = a.a(0);
    x->setlev(m, 7);
    EXPECT_DOUBLE_EQ(pm.sufof(m)->u(x), 0.7);
    EXPECT_EQ(pm.sufof(m)->u(u"High"), 0); // the base has no labels
}

TEST_F(SufTest, MissingPieceIsReportedAndRepaired) {
    measure* m = pm.firstmeasure(0, 10);
    suf* s = pm.sufof(m);
    s->ranges.Flush();
    s->ranges.add(new sufrng(0, 5, 0, 0.5));
    s->status = 3;
    EXPECT_DOUBLE_EQ(s->u(7.0), 0.7);
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"SUF range not found - reinitializing"});
    EXPECT_EQ(s->status, 0);
    EXPECT_EQ(s->ranges.GetItemsInContainer(), 1);
    // A SUF whose record held no pieces repairs itself the same way when inverted.
    a.clearlog();
    s->ranges.Flush();
    EXPECT_DOUBLE_EQ(s->invu(0.3), 3);
    EXPECT_EQ(a.errors().size(), 1u);
    EXPECT_TRUE(s->monotonic());
}

// Two pieces over 0 to 10, more is better: [5, 10] from 0.8 to 1 first, [0, 5] from 0 to 0.8.
void twopieces(suf* s) {
    s->ranges.Flush();
    s->ranges.add(new sufrng(5, 10, 0.8, 1));
    s->ranges.add(new sufrng(0, 5, 0, 0.8));
}

TEST_F(SufTest, PiecesAreFoundAndInverted) {
    measure* m = pm.firstmeasure(0, 10);
    suf* s = pm.sufof(m);
    twopieces(s);
    EXPECT_EQ(s->rangein(7), s->ranges.sr(0));
    EXPECT_EQ(s->rangein(5), s->ranges.sr(0)); // the first in list order
    EXPECT_EQ(s->rangein(2), s->ranges.sr(1));
    EXPECT_EQ(s->rangein(-1), s->ranges.sr(1)); // lower end: last piece when more is better
    EXPECT_EQ(s->rangein(11), s->ranges.sr(0));
    EXPECT_DOUBLE_EQ(s->u(2.5), 0.4);
    EXPECT_DOUBLE_EQ(s->invu(0.4), 2.5);
    EXPECT_DOUBLE_EQ(s->invu(0.9), 7.5);
    // 1.5 takes the first piece's inverse, -0.5 the last's.
    EXPECT_DOUBLE_EQ(s->invu(1.5), (1.5 - 0.6) / 0.04);
    EXPECT_DOUBLE_EQ(s->invu(-0.5), -0.5 / 0.16);
    EXPECT_TRUE(s->monotonic());
    s->ranges.sr(0)->initrng(5, 10, 0.8, 0.6);
    EXPECT_FALSE(s->monotonic());
}

TEST_F(SufTest, RenormalisingRescalesEndUtilities) {
    measure* m = pm.firstmeasure(0, 10);
    suf* s = pm.sufof(m);
    // Already 0 to 1: nothing changes.
    s->renorm();
    EXPECT_DOUBLE_EQ(s->u(5.0), 0.5);
    EXPECT_TRUE(a.errors().empty());

    // 0.2 to 0.6 with a curved piece: ends go to 0 and 1, the midpoint utility alike.
    s->ranges.sr(0)->initrng(0, 10, 0.2, 0.6);
    s->ranges.sr(0)->midlev->set(5);
    s->ranges.sr(0)->midu->set(0.5);
    s->ranges.sr(0)->calcsuf();
    s->renorm();
    sufrng* r = s->ranges.sr(0);
    EXPECT_NEAR(r->u(0), 0, 1e-9);
    EXPECT_NEAR(r->u(10), 1, 1e-9);
    EXPECT_DOUBLE_EQ(r->midlev->v(0), 5);
    EXPECT_DOUBLE_EQ(r->midu->v(0), 0.75);
    EXPECT_NEAR(r->c, kTwoLn3 / 10, kFitTol); // refitted: (0.5 - 0.2) / 0.4 at the middle

    // All end utilities 0.4: reported and re-initialised.
    s->ranges.sr(0)->initrng(0, 10, 0.4, 0.4);
    s->status = 2;
    s->renorm();
    EXPECT_EQ(a.errors(),
              std::vector<std::u16string>{u"Problem renormalizing SUF.  Reinitializing."});
    EXPECT_EQ(s->status, 0);
    EXPECT_DOUBLE_EQ(s->u(10.0), 1);
}

TEST_F(SufTest, TransformReversesTheDirection) {
    measure* m = pm.firstmeasure(0, 10);
    suf* s = pm.sufof(m);
    s->xform(-1, 10);
    EXPECT_DOUBLE_EQ(s->u(10.0), 0);
    EXPECT_DOUBLE_EQ(s->u(0.0), 1);
    EXPECT_DOUBLE_EQ(s->u(2.0), 0.8);
}

TEST_F(SufTest, CopiesAreDeep) {
    measure* m = pm.firstmeasure(0, 10);
    suf* s = pm.sufof(m);
    twopieces(s);
    s->status = 1;
    std::unique_ptr<suf> d(s->dup());
    EXPECT_EQ(d->meas, m);
    EXPECT_EQ(d->status, 1);
    ASSERT_EQ(d->ranges.GetItemsInContainer(), 2);
    EXPECT_NE(d->ranges.sr(0), s->ranges.sr(0));
    EXPECT_NE(d->ranges.sr(0)->midu, s->ranges.sr(0)->midu);
    d->ranges.sr(0)->initrng(5, 10, 0, 0);
    EXPECT_DOUBLE_EQ(s->u(10.0), 1);
    s->initsuf();
    EXPECT_EQ(s->status, 0);
    EXPECT_EQ(s->ranges.GetItemsInContainer(), 1);
}

// ---- records ----

void expectsamepieces(suf& x, suf& y) {
    ASSERT_EQ(x.ranges.GetItemsInContainer(), y.ranges.GetItemsInContainer());
    for (int i = 0; i < x.ranges.GetItemsInContainer(); ++i) {
        sufrng* p = x.ranges.sr(i);
        sufrng* q = y.ranges.sr(i);
        EXPECT_EQ(p->xhi, q->xhi);
        EXPECT_EQ(p->xlo, q->xlo);
        EXPECT_EQ(p->a, q->a);
        EXPECT_EQ(p->b, q->b);
        EXPECT_EQ(p->c, q->c);
        EXPECT_EQ(p->midlev->v(0), q->midlev->v(0));
        EXPECT_EQ(p->midu->v(0), q->midu->v(0));
    }
}

TEST_F(SufTest, RecordRoundTrip) {
    pm.addmeasure();
    measure* m = pm.addmeasure(nullptr, 0, 10);
    suf* s = pm.sufof(m);
    twopieces(s);
    s->ranges.sr(0)->midu->set(0.95);
    s->ranges.sr(0)->calcsuf();
    s->status = 2;
    bytes first = a.record(*s);
    // measure index, status, array id, count, then per piece id 267 and 72 bytes.
    ASSERT_EQ(first.size(), 4 + 4 + 2 + 4 + 2 * (2 + 8 * 2 + 10 * 2 + 8 * 3));
    EXPECT_EQ(first[0], 2);
    EXPECT_EQ(first[8], cid::qzarray & 0xFF);
    EXPECT_EQ(first[14], cid::sufrng & 0xFF);

    suf back(nullptr);
    ASSERT_TRUE(a.readrecord(back, first));
    EXPECT_EQ(back.meas, m);
    EXPECT_EQ(back.status, 2);
    expectsamepieces(*s, back);
    EXPECT_EQ(a.record(back), first);
}

TEST_F(SufTest, ReadPieceFixesAMidpointUtilityOutsideZeroToOne) {
    // xhi 10, xlo 0, midlev 5, midu 1.5, a 0, b 0.1, c 0.
    bytes b = rec()
                  .f64(10)
                  .f64(0)
                  .u16(cid::number)
                  .f64(5)
                  .u16(cid::number)
                  .f64(1.5)
                  .f64(0)
                  .f64(0.1)
                  .f64(0);
    sufrng r(0, 1, 0, 1);
    ASSERT_TRUE(a.readrecord(r, b));
    EXPECT_DOUBLE_EQ(r.midu->v(0), 0.5);
    // Files before type 20 hold the midpoints as two doubles.
    bytes old = rec().f64(10).f64(0).f64(4).f64(0.4).f64(0).f64(0.1).f64(0);
    sufrng o(0, 1, 0, 1);
    ASSERT_TRUE(a.readrecord(o, old, 19));
    EXPECT_DOUBLE_EQ(o.midlev->v(0), 4);
    EXPECT_DOUBLE_EQ(o.midu->v(0), 0.4);
}

TEST_F(SufTest, ReadOfAnUnknownMeasureFails) {
    bytes b = rec().i32(7).i32(0).u16(cid::qzarray).i32(0);
    suf s(nullptr);
    EXPECT_THROW(a.readrecord(s, b), qzioerror);
}

// ---- portfolio combination ----

TEST_F(SufTest, PortfolioCombinationKinds) {
    measure* m = pm.firstmeasure(0, 10); // U(x) = x / 10
    suf* s = pm.sufof(m);
    const double two[] = {2, 4};
    const double halves[] = {0.5, 0.5};
    struct row {
        int kind;
        const double* values;
        int n;
        double expected;
    } rows[] = {
        {0, two, 2, 6},                         // the item utilities summed, no SUF
        {6, two, 2, 0.8},                       // U(2 * 4)
        {7, two, 2, 0.2},                       // U(min)
        {8, two, 2, 0.4},                       // U(max)
        {9, two, 2, 0.6},                       // U(2 + 4)
        {10, halves, 2, 0.075},                 // U(1 - 0.5 * 0.5)
        {11, two, 2, 0.3},                      // U(mean)
        {11, two, 0, 0},                        // empty selection
        {0, two, 0, 0},         {5, two, 2, 0}, // unknown kind
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        EXPECT_NEAR(portcombine(s, r.kind, r.values, r.n), r.expected, 1e-12);
    }
    EXPECT_EQ(portcombine(nullptr, 0, two, 2), 0);
}

} // namespace
