// The uncertain levels: defaults, inverse distributions, certainty equivalents, changes of
// units, copies and records. Reference values come from uncertainty_values.py.
#include "model/core/problevel.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/lprob.h"
#include "model/core/makeobject.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/prefs/suf.h"
#include "model/tests/prefsmodel.h"

namespace {

// The utility (1 - exp(-x/5)) / (1 - exp(-2)) on the range 0 to 10, as one curved piece.
void curve(suf* s) {
    sufrng* r = s->ranges.sr(0);
    double a = 1 / (1 - std::exp(-2.0));
    r->a = a;
    r->b = -a;
    r->c = 0.2;
}

// Outcomes as (probability, level) and points as (cumulative probability, level).
void setoutcomes(disc& d, std::initializer_list<std::pair<double, double>> outcomes) {
    d.count = static_cast<std::int32_t>(outcomes.size());
    int i = 0;
    for (auto [p, v] : outcomes) {
        d.probs[i] = p;
        d.values[i++] = v;
    }
}

void setpoints(plc& c, std::initializer_list<std::pair<double, double>> points) {
    c.count = static_cast<std::int32_t>(points.size());
    int i = 0;
    for (auto [p, v] : points) {
        c.cumprobs[i] = p;
        c.values[i++] = v;
    }
}

// low, the middle value (mid or mode) and high.
template <class T> void setthree(T& l, double low, double middle, double high) {
    l.low = low;
    l.high = high;
    if constexpr (std::is_same_v<T, threept>)
        l.mid = middle;
    else
        l.mode = middle;
}

// Measure 0 with the range 0 to 10 and a straight SUF; alternative 0.
class ProbLevelTest : public ::testing::Test {
protected:
    ProbLevelTest() : m(pm.firstmeasure(0, 10)), x(a.a(0)) {}

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    measure* m;
    alter* x;
};

} // namespace

TEST_F(ProbLevelTest, DefaultsForAMeasureAndForACategory) {
    unif u(m, x);
    EXPECT_EQ(u.kind, 1);
    EXPECT_TRUE(u.entered);
    EXPECT_TRUE(u.isprob());
    EXPECT_EQ(u.owner, m);
    EXPECT_EQ(u.alt, x);
    EXPECT_EQ(u.low, 0);
    EXPECT_EQ(u.high, 10);
    disc d(m, x);
    EXPECT_EQ(d.kind, 2);
    EXPECT_EQ(d.count, 2);
    EXPECT_EQ(d.probs[0], 0.5);
    EXPECT_EQ(d.probs[1], 0.5);
    EXPECT_EQ(d.values[1], 10);
    plc p(m, x);
    EXPECT_EQ(p.kind, 3);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.cumprobs[1], 1);
    EXPECT_EQ(p.values[1], 10);
    norm n(m, x);
    EXPECT_EQ(n.kind, 4);
    EXPECT_EQ(n.mean, 5);
    EXPECT_EQ(n.stddev, 0);
    threept t(m, x);
    EXPECT_EQ(t.kind, 5);
    EXPECT_EQ(t.mid, 5);
    EXPECT_EQ(t.high, 10);
    Triangle tr(m, x);
    EXPECT_EQ(tr.kind, 10);
    EXPECT_EQ(tr.mode, 5);

    // A category owner gives zeros.
    category c(m, &a);
    disc dc(&c, x);
    EXPECT_EQ(dc.values[1], 0);
    EXPECT_EQ(dc.probs[1], 0.5);
    norm nc(&c, x);
    EXPECT_EQ(nc.mean, 0);
    Triangle tc(&c, x);
    EXPECT_EQ(tc.high, 0);

    // The reader's objects carry only their kind.
    EXPECT_EQ(Triangle().kind, 10);
    EXPECT_FALSE(Triangle().entered);
    EXPECT_EQ(disc().count, 0);
}

TEST_F(ProbLevelTest, InverseDistributions) {
    disc d(m, x);
    plc p(m, x);
    plc bent(m, x);
    setpoints(bent, {{0, 0}, {0.5, 4}, {0.8, 5}});
    norm n(m, x);
    n.mean = 10;
    n.stddev = 2;
    threept t(m, x);
    setthree(t, 1, 2, 3);
    Triangle tr(m, x);
    setthree(tr, 0, 0, 10);
    unif u(m, x);
    u.low = 2;
    u.high = 4;
    struct row {
        level* l;
        double p;
        double want;
        double tol;
    };
    const std::vector<row> rows = {
        {&d, 0.3, 0, 0},
        {&d, 0.5, 0, 0},
        {&d, 0.51, 10, 0},
        {&p, 0.25, 2.5, 1e-12},
        {&bent, 0.9, 4 + (5 - 4) * (0.9 - 0.5) / (0.8 - 0.5), 1e-12}, // the last segment extended
        {&bent, 1.0, 5, 0},
        {&bent, 0.0, 0, 0},
        {&n, 0.05, 13.2904228803, 1e-9},
        {&n, 0.95, 6.7095771197, 1e-9},
        {&n, 0.5, 10, 3e-7},
        {&n, 0.0, 17.4382485924, 1e-9},
        {&n, 0.00001, 17.4382485924, 1e-9},
        {&n, 1.0, 2.5617514076, 1e-9},
        {&t, 0.185, 1, 0},
        {&t, 0.1851, 2, 0},
        {&t, 0.815, 2, 0},
        {&t, 0.8151, 3, 0},
        {&tr, 0.19, 1, 1e-12}, // 10 - sqrt(0.81 * 100)
        {&tr, 0.0, 0, 0},
        {&u, 0.25, 2.5, 1e-12},
        {&u, 1.5, 4, 0},
        {&u, -1, 2, 0},
    };
    for (const row& r : rows)
        EXPECT_NEAR(r.l->invp(r.p), r.want, r.tol) << r.l->kind << " at " << r.p;

    // Range ends: the last and first outcomes; the normal kind's 5 % and 95 % levels.
    EXPECT_EQ(d.probRange(true), 10);
    EXPECT_EQ(d.probRange(false), 0);
    EXPECT_NEAR(n.probRange(true), 13.2904228803, 1e-9);
    EXPECT_NEAR(n.probRange(false), 6.7095771197, 1e-9);
    EXPECT_EQ(tr.probRange(true), 10);
}

TEST_F(ProbLevelTest, NormalQuantileWithinTheApproximationsBound) {
    // Exact levels exceeded with probability p for mean 10 and deviation 2; the rational
    // approximation is good to 4.5e-4 deviations.
    norm n(m, x);
    n.mean = 10;
    n.stddev = 2;
    const std::vector<std::pair<double, double>> exact = {
        {0.001, 16.1804646123}, {0.01, 14.6526957481}, {0.025, 13.9199279691},
        {0.1, 12.5631031311},   {0.3, 11.0488010254},  {0.7, 8.9511989746},
        {0.9, 7.4368968689},    {0.975, 6.0800720309}, {0.99, 5.3473042519},
        {0.999, 3.8195353877},
    };
    for (auto [p, level] : exact)
        EXPECT_NEAR(n.invp(p), level, 4.5e-4 * 2) << p;
}

// A simulation's draws, given by their generator integers, take each kind's own inverse to
// the bit at every one of the draws the generator can make; a normal level's, read from the
// table of deviates, is the tail approximation's own figure, in the tails too (up to 0.0001
// and down from 0.9999 the approximation holds the deviate of 0.0001).
TEST_F(ProbLevelTest, EveryDrawTakesItsInverseToTheBit) {
    auto approximation = [](double p, double mean, double stddev) {
        double a = p > 0.5 ? 1 - p : p;
        if (a <= 0.0001) a = 0.0001;
        double t = std::sqrt(std::log(1 / (a * a)));
        double z = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                           (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
        return p <= 0.5 ? mean + z * stddev : mean - z * stddev;
    };
    std::vector<std::uint16_t> draws(drawnumbers);
    for (int k = 0; k < drawnumbers; ++k)
        draws[k] = static_cast<std::uint16_t>(k);
    auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    // The first draw whose figure is not want's, or -1.
    // The deviates a caller may keep for the draws, in the draws' order (here reversed).
    std::vector<std::uint16_t> reversed(draws.rbegin(), draws.rend());
    std::vector<double> deviates(drawnumbers);
    for (int k = 0; k < drawnumbers; ++k)
        deviates[k] = normaldeviates()[reversed[k]];
    auto firstmiss = [&](level* l, const std::function<double(double)>& want) {
        std::vector<double> out(drawnumbers), kept(drawnumbers);
        invpcolumn(l, draws.data(), out.data(), drawnumbers);
        invpcolumn(l, reversed.data(), kept.data(), drawnumbers, deviates.data());
        for (int k = 0; k < drawnumbers; ++k)
            if (bits(out[k]) != bits(want(drawfraction(k))) ||
                bits(kept[drawnumbers - 1 - k]) != bits(out[k]))
                return k;
        return -1;
    };
    const std::pair<double, double> normals[] = {{10, 2},    {-3.5, 0.25}, {0, 1},
                                                 {1e6, 1e-3}, {5, 0},      {2, -1.5}};
    for (auto [mean, stddev] : normals) {
        norm n(m, x);
        n.mean = mean;
        n.stddev = stddev;
        auto formula = [&](double p) { return approximation(p, mean, stddev); };
        EXPECT_EQ(firstmiss(&n, formula), -1) << mean << " " << stddev;
        EXPECT_EQ(firstmiss(&n, [&](double p) { return n.invp(p); }), -1) << mean;
    }
    disc d(m, x);
    setoutcomes(d, {{0.2, 1}, {0.5, 4}, {0.3, 7}});
    plc p(m, x);
    setpoints(p, {{0, 0}, {0.4, 6}, {1, 10}});
    threept t(m, x);
    setthree(t, 1, 2, 3);
    Triangle tr(m, x);
    setthree(tr, 0, 3, 10);
    unif u(m, x);
    u.low = 2;
    u.high = 4;
    for (level* l : std::initializer_list<level*>{&d, &p, &t, &tr, &u})
        EXPECT_EQ(firstmiss(l, [l](double q) { return l->invp(q); }), -1) << l->kind;
    // The tails held at 0.0001: the first four draws alike, and the last four.
    norm n(m, x);
    n.stddev = 1;
    std::vector<double> out(drawnumbers);
    invpcolumn(&n, draws.data(), out.data(), drawnumbers);
    EXPECT_EQ(out[0], out[3]);
    EXPECT_NE(out[3], out[4]);
    EXPECT_EQ(out[drawnumbers - 1], out[drawnumbers - 4]);
    EXPECT_NE(out[drawnumbers - 4], out[drawnumbers - 5]);
}

TEST_F(ProbLevelTest, GuardedDivisions) {
    // A segment without probability: its lower value up to its probability, the upper above.
    plc flat(m, x);
    setpoints(flat, {{0, 0}, {0.6, 3}, {0.6, 7}});
    EXPECT_EQ(flat.invp(0.3), 1.5);
    EXPECT_EQ(flat.invp(0.9), 7); // past the last point of a flat last segment
    flat.cumprobs[0] = 0.2;
    flat.cumprobs[1] = 0.2;
    EXPECT_EQ(flat.invp(0.1), 0);
    // A triangle without width is its one point.
    Triangle point(m, x);
    point.low = point.mode = point.high = 4;
    for (double p : {0.0, 0.3, 1.0})
        EXPECT_EQ(point.invp(p), 4);
    // Counts outside the capacity never read past it.
    disc d(m, x);
    d.count = 99;
    EXPECT_EQ(d.outcomes(), 10);
    EXPECT_EQ(d.invp(1.0), 10); // the second outcome reaches 1
    d.count = -3;
    EXPECT_EQ(d.invp(0.7), 0);
    plc p(m, x);
    p.count = 0;
    EXPECT_EQ(p.points(), 2);
    EXPECT_EQ(p.invp(0.5), 5);
}

TEST_F(ProbLevelTest, CertaintyEquivalentsUnderAStraightSuf) {
    tradeset* t = pm.set();
    unif u(m, x);
    u.low = 2;
    u.high = 8;
    u.calcce(t);
    EXPECT_EQ(u.cv(), 5);
    norm n(m, x);
    n.mean = 6.5;
    n.stddev = 3;
    n.calcce(t);
    EXPECT_EQ(n.cv(), 6.5);
    // Under a straight SUF the integration gives the mean of the 99 percentiles.
    plc p(m, x);
    p.calcce(t);
    EXPECT_NEAR(p.cv(), 5, 1e-12);
    // A null set is the current one.
    threept tp(m, x);
    setthree(tp, 1, 4, 9);
    tp.calcce(nullptr);
    EXPECT_NEAR(tp.cv(), 0.63 * 4 + 0.185 * 10, 1e-12);
}

TEST_F(ProbLevelTest, CertaintyEquivalentsUnderACurvedSuf) {
    tradeset* t = pm.set();
    curve(pm.sufof(m));
    unif u(m, x);
    u.low = 2;
    u.high = 8;
    Triangle tr(m, x);
    setthree(tr, 0, 3, 10);
    plc p(m, x);
    setpoints(p, {{0, 0}, {0.5, 4}, {1, 10}});
    norm n(m, x);
    n.mean = 5;
    n.stddev = 1.5;
    threept tp(m, x);
    setthree(tp, 1, 4, 9);
    disc d(m, x);
    setoutcomes(d, {{0.2, 1}, {0.5, 5}, {0.3, 9}});
    const std::vector<std::pair<level*, double>> rows = {
        {&u, 4.7093826685}, {&tr, 3.9296607753}, {&p, 3.7319189503},
        {&n, 4.7930147923}, {&tp, 3.8272698526}, {&d, 4.6156259475},
    };
    for (auto [l, want] : rows) {
        l->calcce(t);
        EXPECT_NEAR(l->cv(), want, 1e-9) << l->kind;
    }
    EXPECT_NEAR(u.cehard(t), 4.7093826685, 1e-9);

    // Under a set that is not the current one, that set is current meanwhile.
    tradeset* straight = t->dupts();
    a.addtset(straight);
    straight->sufs.s(m->index)->initsuf();
    a.setcurtrades(straight->index, false);
    EXPECT_NEAR(u.cehard(straight), 5, 1e-12);
    EXPECT_NEAR(u.cehard(t), 4.7093826685, 1e-9);
    EXPECT_EQ(a.curtrades(), straight);
}

TEST_F(ProbLevelTest, CertaintyEquivalentsOfACategory) {
    category c(m, &a);
    tradeset* t = pm.set();
    curve(pm.sufof(m)); // a category's levels do not go through the SUF
    disc d(&c, x);
    setoutcomes(d, {{0.2, 1}, {0.5, 5}, {0.3, 9}});
    d.calcce(t);
    EXPECT_NEAR(d.cv(), 0.2 + 2.5 + 2.7, 1e-12);
    threept tp(&c, x);
    tp.mid = 7;
    tp.calcce(t);
    EXPECT_EQ(tp.cv(), 7);
    norm n(&c, x);
    n.mean = 3;
    n.calcce(t);
    EXPECT_EQ(n.cv(), 3);
    unif u(&c, x);
    u.high = 6;
    u.calcce(t);
    EXPECT_EQ(u.cv(), 3);
    Triangle tr(&c, x);
    tr.mode = tr.high = 8;
    tr.calcce(t);
    EXPECT_NEAR(tr.cv(), tr.invp(0.5), 1e-12);
    EXPECT_NEAR(tr.cehard(t), std::sqrt(32.0), 1e-12);
}

TEST_F(ProbLevelTest, ChangeOfUnits) {
    norm n(m, x);
    n.mean = 10;
    n.stddev = 2;
    n.setlev(10.0);
    n.xform(-1, 100);
    EXPECT_EQ(n.mean, 90);
    EXPECT_EQ(n.stddev, 2);
    EXPECT_EQ(n.cv(), 90);
    disc d(m, x);
    d.values[5] = 1; // beyond the count: untouched
    d.xform(2, 1);
    EXPECT_EQ(d.values[0], 1);
    EXPECT_EQ(d.values[1], 21);
    EXPECT_EQ(d.values[5], 1);
    EXPECT_EQ(d.probs[0], 0.5);
    Triangle tr(m, x);
    tr.xform(0.5, 1);
    EXPECT_EQ(tr.low, 1);
    EXPECT_EQ(tr.mode, 3.5);
    EXPECT_EQ(tr.high, 6);
    plc p(m, x);
    p.xform(3, 0);
    EXPECT_EQ(p.values[1], 30);
    EXPECT_EQ(p.cumprobs[1], 1);
}

TEST_F(ProbLevelTest, DuplicatesAreDeep) {
    threept t(m, x);
    t.low = 1;
    t.mid = 2;
    t.high = 3;
    t.setcomments(u"guess");
    std::unique_ptr<level> copy(t.dup());
    ASSERT_EQ(copy->isA(), cid::threept);
    auto* c = static_cast<threept*>(copy.get());
    EXPECT_EQ(c->kind, 5);
    EXPECT_EQ(c->mid, 2);
    EXPECT_EQ(c->comments, u"guess");
    EXPECT_EQ(c->owner, m);
    EXPECT_NE(c->value, t.value);
    disc d(m, x);
    d.values[7] = 42;
    std::unique_ptr<level> dcopy(d.dup());
    EXPECT_EQ(static_cast<disc*>(dcopy.get())->values[7], 42);
}

TEST_F(ProbLevelTest, EveryKindSurvivesARecordRoundTrip) {
    auto check = [&](level& original, level& fresh) {
        original.setlev(3.25);
        original.setcomments(u"note");
        roundtrip(a, original, fresh);
        EXPECT_EQ(fresh.owner, m);
        EXPECT_EQ(fresh.cv(), 3.25);
        EXPECT_EQ(fresh.kind, original.kind);
        EXPECT_TRUE(fresh.entered);
    };
    unif u(m, x);
    u.low = -1;
    u.high = 7;
    unif u2;
    check(u, u2);
    EXPECT_EQ(u2.low, -1);
    EXPECT_EQ(u2.high, 7);
    disc d(m, x);
    d.count = 3;
    d.probs[2] = 0.125;
    d.values[9] = 99; // beyond the count, still stored
    disc d2;
    check(d, d2);
    EXPECT_EQ(d2.count, 3);
    EXPECT_EQ(d2.probs[2], 0.125);
    EXPECT_EQ(d2.values[9], 99);
    plc p(m, x);
    p.values[4] = 8;
    plc p2;
    check(p, p2);
    EXPECT_EQ(p2.values[4], 8);
    norm n(m, x);
    n.stddev = 1.5;
    norm n2;
    check(n, n2);
    EXPECT_EQ(n2.stddev, 1.5);
    threept t(m, x);
    threept t2;
    check(t, t2);
    EXPECT_EQ(t2.mid, 5);
    Triangle tr(m, x);
    tr.mode = 2;
    Triangle tr2;
    check(tr, tr2);
    EXPECT_EQ(tr2.mode, 2);

    // The layouts value by value.
    EXPECT_EQ(a.record(u), bytes(rec()
                                     .u16(cid::number)
                                     .f64(3.25)
                                     .u8(1)
                                     .str(u"note")
                                     .i32(1)
                                     .u16(cid::measure)
                                     .i32(0)
                                     .f64(7)
                                     .f64(-1)));
    bytes drec = a.record(d);
    EXPECT_EQ(drec.size(), 2 + 8 + 1 + 4 + 10 + 4 + 2 + 4 + 4 + 160u);

    // The factory builds every kind for the reader.
    for (std::uint16_t id :
         {cid::unif, cid::disc, cid::plc, cid::norm, cid::threept, cid::Triangle}) {
        std::unique_ptr<QZObject> built(makeobject(id, &a));
        ASSERT_NE(built, nullptr) << id;
        EXPECT_EQ(built->isA(), id);
    }
}

TEST_F(ProbLevelTest, StoredCountsAreClampedOnReading) {
    auto discwith = [](std::int32_t count) {
        rec r;
        r.u16(cid::number).f64(1).u8(1).str(u"").i32(2).u16(cid::measure).i32(0).i32(count);
        for (int i = 0; i < 20; ++i)
            r.f64(i);
        return bytes(r);
    };
    struct row {
        std::int32_t stored;
        std::int32_t disccount;
        std::int32_t plccount;
    };
    for (row r : {row{0, 1, 2}, row{-7, 1, 2}, row{1, 1, 2}, row{5, 5, 5}, row{11, 10, 10},
                  row{1 << 30, 10, 10}}) {
        disc d;
        EXPECT_TRUE(a.readrecord(d, discwith(r.stored)));
        EXPECT_EQ(d.count, r.disccount) << r.stored;
        plc p;
        EXPECT_TRUE(a.readrecord(p, discwith(r.stored))); // the same layout
        EXPECT_EQ(p.count, r.plccount) << r.stored;
    }
}

TEST_F(ProbLevelTest, OlderFilesStoreTheValueBareAndIntsInTwoBytes) {
    // Type 20: a bare double, no entered flag, no comments, 2-byte ints.
    rec r;
    r.f64(2.5).i16(2).u16(cid::measure).i16(0).i16(3);
    for (int i = 0; i < 10; ++i)
        r.f64(i / 10.0);
    for (int i = 0; i < 10; ++i)
        r.f64(i);
    disc d;
    EXPECT_TRUE(a.readrecord(d, r, 20));
    EXPECT_EQ(d.cv(), 2.5);
    EXPECT_FALSE(d.entered);
    EXPECT_EQ(d.count, 3);
    EXPECT_EQ(d.probs[4], 0.4);
    EXPECT_EQ(d.values[9], 9);
    EXPECT_EQ(d.owner, m);

    // A short record raises the stream failure.
    bytes shortrec = rec().f64(2.5).i16(4).u16(cid::measure).i16(0).f64(1);
    norm n;
    EXPECT_THROW(a.readrecord(n, shortrec, 20), qzioerror);
}

TEST_F(ProbLevelTest, EveryKindSurvivesTheAlternativesRecord) {
    // Measures 1 to 6 take one kind each; measure 7 is labelled and takes a label
    // distribution. The alternative's level array stores each level with its class id, and the
    // reader builds each one through the object factory.
    std::vector<measure*> ms{m};
    for (int i = 0; i < 7; ++i)
        ms.push_back(pm.addmeasure(nullptr, 0, 10));
    ms[7]->addLabels(&a);
    x->setlevel(ms[1], makeunif(ms[1], x));
    x->setlevel(ms[2], makedisc(ms[2], x));
    x->setlevel(ms[3], makeplc(ms[3], x));
    x->setlevel(ms[4], makenorm(ms[4], x));
    x->setlevel(ms[5], makethreept(ms[5], x));
    x->setlevel(ms[6], makeTriangle(ms[6], x));
    x->setlevel(ms[7], makelprob(ms[7], x, u"Medium"));
    std::unique_ptr<alter> fresh(makealter(0, nullptr));
    fresh->owner = &a;
    bytes first = a.record(*x);
    EXPECT_TRUE(a.readrecord(*fresh, first));
    EXPECT_EQ(a.record(*fresh), first);
    const std::uint16_t ids[] = {cid::level, cid::unif,    cid::disc,     cid::plc,
                                 cid::norm,  cid::threept, cid::Triangle, cid::lprob};
    ASSERT_EQ(fresh->levels.GetItemsInContainer(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(fresh->levels.l(i)->isA(), ids[i]) << i;
        EXPECT_EQ(fresh->levels.l(i)->owner, ms[i]) << i;
    }
    EXPECT_EQ(static_cast<lprob*>(fresh->levels.l(7))->label, u"Medium");
}
