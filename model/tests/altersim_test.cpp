// The Monte Carlo simulation of an alternative: draws, order, repeatability, categories,
// labels, run counts and the statistics of the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <cmath>
#include <thread>
#include <vector>

#include "base/random.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/lprob.h"
#include "model/core/problevel.h"
#include "model/core/qzvect.h"
#include "model/prefs/suf.h"
#include "model/tests/prefsmodel.h"

namespace {

std::vector<double> resultsof(const alter* x) {
    std::vector<double> out;
    for (int i = 0; x->results && i < x->results->GetItemsInContainer(); ++i)
        out.push_back(x->results->d(i));
    return out;
}

// The draws the simulation must make: the classic generator seeded with the seed.
class referencedraws {
public:
    explicit referencedraws(std::uint32_t seed) : gen(seed) {}
    double next() { return gen.next() / 32767.0; }

private:
    base::Rand15 gen;
};

unif* uniform(measure* m, alter* x, double lo, double hi) {
    unif* u = makeunif(m, x);
    u->low = lo;
    u->high = hi;
    x->setlevel(m, u);
    return u;
}

// Two measures from 0 to 10 under the overall goal, with weights 0.6 and 0.4; alternative 0.
class SimulateTest : public ::testing::Test {
protected:
    SimulateTest() : m0(pm.firstmeasure(0, 10)), x(a.a(0)) {
        m1 = pm.addmeasure(nullptr, 0, 10);
        setweights(pm.overallmuf(), {0.6, 0.4});
        a.wtsstale = false;
        a.simseed = 4242;
        a.simruns = 500;
    }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    measure* m0;
    measure* m1 = nullptr;
    alter* x;
};

} // namespace

TEST_F(SimulateTest, WithoutUncertaintyEveryRunIsTheSame) {
    x->setlev(m0, 5);
    x->setlev(m1, 10);
    x->simulate(pm.top(), true, nullptr);
    std::vector<double> r = resultsof(x);
    ASSERT_EQ(r.size(), 500u);
    EXPECT_NEAR(r[0], 0.6 * 0.5 + 0.4, 1e-15);
    EXPECT_TRUE(std::all_of(r.begin(), r.end(), [&](double v) { return v == r[0]; }));
    EXPECT_NEAR(x->calcmean(), 0.7, 1e-15);
    EXPECT_EQ(x->calcstddev(x->calcmean()), 0);
    x->simulate(m0, false, nullptr);
    EXPECT_EQ(resultsof(x), std::vector<double>(500, 5.0));
    // No draw was made: the generator goes on from where it was seeded.
    seeddraws(7);
    x->simulate(m0, false, nullptr);
    referencedraws ref(7);
    EXPECT_EQ(uniformdraw(), ref.next());
}

TEST_F(SimulateTest, OneDrawPerLevelPerRunInMeasureOrder) {
    uniform(m0, x, 0, 10);
    uniform(m1, x, 2, 4);
    x->simulate(pm.top(), true, nullptr);
    referencedraws ref(4242);
    std::vector<double> want;
    for (int run = 0; run < 500; ++run) {
        double p0 = ref.next();
        double p1 = ref.next();
        want.push_back(0.6 * p0 + 0.4 * (2 + 2 * p1) / 10);
    }
    std::sort(want.begin(), want.end());
    std::vector<double> got = resultsof(x);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12) << i;
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));

    // Only the levels under the member are drawn: m1's level alone.
    x->simulate(m1, false, nullptr);
    referencedraws again(4242);
    std::vector<double> levels;
    for (int run = 0; run < 500; ++run)
        levels.push_back(2 + 2 * again.next());
    std::sort(levels.begin(), levels.end());
    got = resultsof(x);
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], levels[i], 1e-12) << i;
}

TEST_F(SimulateTest, TheSameSeedRepeatsExactly) {
    norm* n = makenorm(m0, x);
    n->stddev = 2;
    x->setlevel(m0, n);
    uniform(m1, x, 0, 10);
    x->simulate(pm.top(), true, nullptr);
    std::vector<double> first = resultsof(x);
    x->simulate(pm.top(), true, nullptr);
    EXPECT_EQ(resultsof(x), first);
    a.simseed = 4243;
    x->simulate(pm.top(), true, nullptr);
    EXPECT_NE(resultsof(x), first);
    // The alternative's own levels are untouched by the runs.
    EXPECT_EQ(x->getlevel(m0), n);
    EXPECT_EQ(n->stddev, 2);
}

TEST_F(SimulateTest, CategoriesRecomputeTheMeasureEveryRun) {
    category* c0 = makecategory(m0, &a);
    a.addcat(c0);
    category* c1 = makecategory(m0, &a);
    a.addcat(c1);
    pm.set()->catvals.set(3.0, m0->index, 1, 0);
    x->setlev(c1, 2);
    uniform(m0, x, 100, 200); // drawn, then replaced by the categories' sum
    unif* cu = makeunif(c0, x);
    cu->low = 1;
    cu->high = 3;
    x->setlevel(c0, cu);
    x->simulate(m0, false, nullptr);
    referencedraws ref(4242);
    std::vector<double> want;
    for (int run = 0; run < 500; ++run) {
        ref.next(); // the measure's own level
        want.push_back((1 + 2 * ref.next()) * 1 + 2 * 3);
    }
    std::sort(want.begin(), want.end());
    std::vector<double> got = resultsof(x);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12) << i;
}

TEST_F(SimulateTest, LabelDistributionsDrawLabels) {
    m1->addLabels(&a); // "High", "Medium", "Low"
    lprob* l = makelprob(m1, x, u"High");
    l->probs.Flush();
    for (double p : {0.25, 0.25, 0.5})
        l->probs.add(p);
    x->setlevel(m1, l);
    x->simulate(m1, false, nullptr);
    referencedraws ref(4242);
    std::vector<double> want;
    for (int run = 0; run < 500; ++run) {
        double p = ref.next();
        want.push_back(p <= 0.25 ? 1 : p <= 0.5 ? 2 : 3); // the label's position
    }
    std::sort(want.begin(), want.end());
    EXPECT_EQ(resultsof(x), want);
}

TEST_F(SimulateTest, MeanOverManyRunsMatchesTheExpectedUtility) {
    // E[0.6 u(X) + 0.4 Y / 10] with X uniform from 0 to 10 under a curved utility and Y
    // normal with mean 5 and deviation 1 under a straight one.
    sufrng* r = pm.sufof(m0)->ranges.sr(0);
    double a0 = 1 / (1 - std::exp(-2.0));
    r->a = a0;
    r->b = -a0;
    r->c = 0.2;
    uniform(m0, x, 0, 10);
    norm* n = makenorm(m1, x);
    n->mean = 5;
    n->stddev = 1;
    x->setlevel(m1, n);
    a.simruns = 100000;
    x->simulate(pm.top(), true, nullptr);
    ASSERT_EQ(x->results->GetItemsInContainer(), 100000);
    double mean = x->calcmean();
    EXPECT_NEAR(mean, 0.5939105857, 0.001637); // 3 deviations of the mean of 100000 runs
    EXPECT_NEAR(x->calcstddev(mean), 0.1725477221, 0.005);
}

// The plain values are the results list's, bit for bit, on every path the simulation takes:
// no uncertainty, the block path, categories and labels (run by run); the list is not touched.
TEST_F(SimulateTest, PlainValuesAreTheResultsList) {
    m1->addLabels(&a);
    lprob* l = makelprob(m1, x, u"High");
    l->probs.Flush();
    for (double p : {0.25, 0.25, 0.5})
        l->probs.add(p);
    x->setlevel(m1, l);
    struct row {
        const char* what;
        member* on;
        bool util;
    };
    x->setlev(m0, 7);
    for (bool uncertainfirst : {false, true}) {
        if (uncertainfirst) uniform(m0, x, 2, 9);
        for (row r : {row{"goal", pm.top(), true}, row{"measure", m0, false},
                      row{"labels", m1, false}}) {
            x->simulate(r.on, r.util, nullptr);
            std::vector<double> want = resultsof(x);
            std::vector<double> got{99.0};
            x->simulatevalues(r.on, r.util, nullptr, got);
            EXPECT_EQ(got, want) << r.what << uncertainfirst;
            EXPECT_EQ(resultsof(x), want) << r.what;
            int n = static_cast<int>(got.size());
            EXPECT_EQ(simmean(got.data(), n), x->calcmean()) << r.what;
            EXPECT_EQ(simstddev(got.data(), n, 0.5), x->calcstddev(0.5)) << r.what;
        }
    }
    EXPECT_EQ(simmean(nullptr, 0), -1e99);
    EXPECT_EQ(simstddev(nullptr, 0, 1), 0);
}

TEST_F(SimulateTest, RunCountsAreKeptSane) {
    uniform(m0, x, 0, 10);
    struct row {
        std::int32_t stored;
        int runs;
    };
    for (row r : {row{0, 1}, row{-20, 1}, row{1, 1}, row{37, 37}, row{1 << 30, maxsimruns}}) {
        a.simruns = r.stored;
        x->simulate(m0, false, nullptr);
        EXPECT_EQ(x->results->GetItemsInContainer(), r.runs) << r.stored;
    }
    EXPECT_EQ(clampsimruns(maxsimruns + 1), maxsimruns);
}

// A thread keeps the draws of a seed, run count and count per run for the alternatives that
// follow: each simulation gives the results, and leaves the generator where, one drawn anew on
// a thread of its own gives and leaves them, whatever came before it on the thread. The last
// alternative draws more than a thread keeps, block by block as it goes.
TEST_F(SimulateTest, DrawsKeptFromAlternativeToAlternativeAreThoseDrawnAnew) {
    norm* n = makenorm(m0, x);
    n->stddev = 2;
    x->setlevel(m0, n);
    uniform(m1, x, 1, 9);
    alter* y = pm.addalt();
    y->setlev(m0, 3);
    y->setlevel(m1, makeTriangle(m1, y));
    alter* z = pm.addalt();
    disc* d = makedisc(m0, z);
    d->values[1] = 4;
    z->setlevel(m0, d);
    z->setlevel(m1, makeplc(m1, z));
    alter* wide = pm.addalt();
    for (int i = 0; i < 20; ++i)
        pm.addmeasure(nullptr, 0, 10);
    for (int i = 0; i < a.nummeas(); ++i)
        uniform(a.m(i), wide, 0, 10);
    a.wtsstale = true;
    pm.set()->calcws();
    struct row {
        alter* alternative;
        std::int32_t seed;
        std::int32_t runs;
    };
    const row rows[] = {{x, 4242, 500},  {y, 4242, 500},  {z, 4242, 500},  {x, 4242, 500},
                        {x, 7, 500},     {z, 7, 130},     {x, 7, 130},     {y, 7, 129},
                        {wide, 7, maxsimruns}, {x, 7, 129}};
    for (const row& r : rows) {
        a.simseed = r.seed;
        a.simruns = r.runs;
        std::vector<double> anew;
        double nextanew = 0;
        std::thread fresh([&] {
            r.alternative->simulate(pm.top(), true, nullptr);
            anew = resultsof(r.alternative);
            nextanew = uniformdraw();
        });
        fresh.join();
        r.alternative->simulate(pm.top(), true, nullptr);
        EXPECT_EQ(resultsof(r.alternative), anew) << r.alternative->index << " " << r.seed;
        EXPECT_EQ(uniformdraw(), nextanew) << r.alternative->index << " " << r.seed;
    }
}

// The results in order whatever the values: negative ones, zeros of either sign (in the order
// they were drawn) and NaN (last), each to the bit.
TEST_F(SimulateTest, ResultsAreOrderedStablyToTheBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> outcomes = {
        {-2, 0.25, 3}, {-0.0, 0.0, 5}, {nan, 1, -1}, {-0.0, nan, 0.0}, {1e300, -1e-300, 7}};
    auto bitsof = [](const std::vector<double>& v) {
        std::vector<std::uint64_t> out;
        for (double x : v)
            out.push_back(std::bit_cast<std::uint64_t>(x));
        return out;
    };
    for (const std::vector<double>& values : outcomes) {
        disc* d = makedisc(m0, x);
        d->count = 3;
        for (int i = 0; i < 3; ++i) {
            d->probs[i] = 1.0 / 3;
            d->values[i] = values[i];
        }
        x->setlevel(m0, d);
        x->simulate(m0, false, nullptr);
        referencedraws ref(static_cast<std::uint32_t>(a.simseed));
        std::vector<double> want;
        for (int run = 0; run < a.simruns; ++run)
            want.push_back(d->invp(ref.next()));
        std::stable_sort(want.begin(), want.end(), [](double p, double q) {
            return !std::isnan(p) && (std::isnan(q) || p < q);
        });
        EXPECT_EQ(bitsof(resultsof(x)), bitsof(want)) << values[0] << " " << values[1];
    }
}

TEST_F(SimulateTest, Statistics) {
    EXPECT_EQ(x->calcmean(), -1e99);
    EXPECT_EQ(x->calcstddev(0), 0);
    a.simruns = 1;
    x->setlev(m0, 4);
    x->simulate(m0, false, nullptr);
    EXPECT_EQ(x->calcmean(), 4);
    EXPECT_EQ(x->calcstddev(1), 3); // one result divides by 1
    x->results->Flush();
    for (double v : {1.0, 2.0, 4.0})
        x->results->add(v);
    EXPECT_NEAR(x->calcmean(), 7.0 / 3, 1e-15);
    EXPECT_NEAR(x->calcstddev(2), std::sqrt((1 + 0 + 4) / 2.0), 1e-15);
}

namespace {

// An analysis whose overall goal sums a curved measure, a measure of two pieces (with a gap
// between them when asked), a measure whose level its categories give (one of them uncertain),
// a subgoal of its own MUF over a normal level, and a certain measure; every uncertain kind
// that draws a number appears.
struct blockmodel {
    explicit blockmodel(bool gap) {
        measure* curved = pm.firstmeasure(0, 10);
        sufrng* r = pm.sufof(curved)->ranges.sr(0);
        r->midu->set(0.7);
        r->calcsuf();
        measure* split = pm.addmeasure(nullptr, 0, 10);
        suf* f = pm.sufof(split);
        f->ranges.Flush();
        f->ranges.add(makesufrng(10, gap ? 6 : 5, 1.0, 0.5));
        f->ranges.add(makesufrng(gap ? 4 : 5, 0, 0.5, 0.0));
        measure* parts = pm.addmeasure(nullptr, 0, 20);
        category* c0 = makecategory(parts, &a);
        a.addcat(c0);
        category* c1 = makecategory(parts, &a);
        a.addcat(c1);
        pm.set()->catvals.set(0.5, parts->index, 1, 0);
        goal* sub = pm.addgoal();
        pm.set()->addmuffor(sub);
        measure* under = pm.addmeasure(sub, 0, 10);
        measure* fixed = pm.addmeasure(nullptr, 0, 10);
        x = pm.addalt();
        x->setlev(fixed, 7);
        unif* u = makeunif(curved, x);
        u->low = 1;
        u->high = 9;
        x->setlevel(curved, u);
        x->setlevel(split, makeTriangle(split, x));
        plc* p = makeplc(parts, x); // drawn, then replaced by the categories' sum
        x->setlevel(parts, p);
        disc* d = makedisc(c0, x);
        d->values[0] = 4;
        d->values[1] = 12;
        x->setlevel(c0, d);
        x->setlev(c1, 6);
        norm* n = makenorm(under, x);
        n->mean = 5;
        n->stddev = 2;
        x->setlevel(under, n);
        a.simseed = 99;
        a.simruns = 700;
        a.wtsstale = true;
        pm.set()->calcws();
    }

    // The runs through the member's own utility of an alternative that holds each run's
    // levels: the uncertain levels under the member drawn in measure order (own level, then
    // categories), the categories' sum set last.
    std::vector<double> reference(member* m) {
        alter probe(x->index, &a);
        std::vector<std::vector<double>> table(a.nummeas());
        for (int i = 0; i < a.nummeas(); ++i) {
            probe.setlev(a.m(i), x->getlev(a.m(i)));
            for (int k = 0; k < a.m(i)->numcats(); ++k)
                table[i].push_back(x->getlev(a.m(i)->categories.c(k)));
        }
        referencedraws ref(static_cast<std::uint32_t>(a.simseed));
        std::vector<double> out;
        for (int run = 0; run < a.simruns; ++run) {
            for (int i = 0; i < a.nummeas(); ++i) {
                measure* meas = a.m(i);
                if (meas != m && !m->isunder(meas, false, nullptr)) continue;
                if (level* l = x->getlevel(meas); l->isprob())
                    probe.setlev(meas, l->invp(ref.next()));
                bool drawn = false;
                for (int k = 0; k < meas->numcats(); ++k)
                    if (level* l = x->getlevel(meas->categories.c(k)); l->isprob()) {
                        table[i][k] = l->invp(ref.next());
                        drawn = true;
                    }
                if (!drawn) continue;
                double s = 0.0;
                for (int k = 0; k < meas->numcats(); ++k)
                    s += table[i][k] * pm.set()->catvals.n(i, k)->v(0);
                probe.setlev(meas, s);
            }
            out.push_back(m->u(&probe, nullptr, nullptr));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    alter* x = nullptr;
};

} // namespace

// The runs are drawn and evaluated block by block where the tree sums its members; the results
// are those of the member's own utility to the last bit, and a drawn level in a gap of its SUF
// repairs the SUF where the member's own utility would.
TEST(SimulateInBlocks, ResultsAreTheMembersOwnUtilities) {
    for (bool gap : {false, true}) {
        blockmodel simulated(gap);
        blockmodel own(gap);
        for (int which : {0, 1}) {
            member* m = which == 0 ? static_cast<member*>(simulated.pm.top())
                                   : static_cast<member*>(simulated.a.m(2));
            member* same = which == 0 ? static_cast<member*>(own.pm.top())
                                      : static_cast<member*>(own.a.m(2));
            simulated.x->simulate(m, true, nullptr);
            EXPECT_EQ(resultsof(simulated.x), own.reference(same)) << gap << " " << which;
        }
        EXPECT_EQ(simulated.a.errors(), own.a.errors()) << gap;
        EXPECT_EQ(simulated.a.errors().empty(), !gap);
    }
}

// Many runs of values that are neither -0 nor NaN: crowded ties, values of every magnitude and
// sign, values a bit apart among far ones, and a continuous spread; each the draws in order to
// the bit.
TEST_F(SimulateTest, ManyResultsAreInOrder) {
    const std::vector<std::vector<double>> outcomes = {
        {0.5, 0.5 + 1e-15, 0.5 - 1e-15, 0.25, 0.75},
        {-3, 1e-300, 7e10, -1e-300, 2, 1e308},
        {1, 1, 1, 1, 1},
        {0.0, 1e-17, 2e-17, 1e9, 1e9 + 1},
        {-5, -5, -4.999999999, -5.000000001, 3},
    };
    for (std::int32_t runs : {17, 5000, maxsimruns}) {
        a.simruns = runs;
        for (const std::vector<double>& values : outcomes) {
            disc* d = makedisc(m0, x);
            d->count = static_cast<std::int32_t>(values.size());
            for (std::size_t i = 0; i < values.size(); ++i) {
                d->probs[i] = 1.0 / static_cast<double>(values.size());
                d->values[i] = values[i];
            }
            x->setlevel(m0, d);
            x->simulate(m0, false, nullptr);
            referencedraws ref(static_cast<std::uint32_t>(a.simseed));
            std::vector<double> want;
            for (int run = 0; run < runs; ++run)
                want.push_back(d->invp(ref.next()));
            std::sort(want.begin(), want.end());
            EXPECT_EQ(resultsof(x), want) << runs << " " << values[0];
        }
        unif* u = uniform(m0, x, -1e6, 1e-3);
        x->simulate(m0, false, nullptr);
        referencedraws ref(static_cast<std::uint32_t>(a.simseed));
        std::vector<double> want;
        for (int run = 0; run < runs; ++run)
            want.push_back(u->invp(ref.next()));
        std::sort(want.begin(), want.end());
        EXPECT_EQ(resultsof(x), want) << runs << " uniform";
    }
}
