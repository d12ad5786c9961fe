// The tradeoff a preference set's weights imply between two members (tradeset::calctrade), for
// every kind of SUF the traded measures can have, and the method switches that hand a MUF's
// weights to a tradeoff MUF through such tradeoffs: the level the search finds has the utility
// the weights call for to the last digits, so the switch keeps every weight.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/core/classids.h"
#include "model/core/strvect.h"
#include "model/prefs/BalanceMUF.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/sufpoints.h"
#include "model/tests/prefsmodel.h"

namespace {

// Relative agreement of computed utilities and weights: a few units in the last place of a
// double, scaled by what the ratios of the weights amplify.
constexpr double kExact = 1e-12;

// ---- the SUF kinds ----

// The measure given its range and direction; its SUF in the set a straight piece over it.
void straight(prefsmodel& pm, measure* m, double lo, double hi, bool more) {
    m->rangelow = lo;
    m->rangehigh = hi;
    m->morebetter = more;
    pm.sufof(m)->initsuf();
}

// One curved piece through the midpoint (level, utility).
void curved(prefsmodel& pm, measure* m, double lo, double hi, bool more, double level, double u) {
    straight(pm, m, lo, hi, more);
    sufrng* r = pm.sufof(m)->ranges.sr(0);
    r->midlev->set(level);
    r->midu->set(u);
    r->calcsuf();
    ASSERT_NE(r->c, 0.0) << "the piece stayed straight";
}

// Straight pieces through the points, more is better.
void pieces(prefsmodel& pm, measure* m, double lo, double hi, std::vector<sufpoint> pts) {
    straight(pm, m, lo, hi, true);
    ASSERT_TRUE(placeinrange(*pm.sufof(m), pts, m));
}

// A measure with four labels (levels 1 to 4, the first most preferred) and a direct SUF of
// the utilities per label.
void labels(prefsmodel& pm, measure* m, std::vector<double> utilities) {
    analysis& a = pm.a;
    m->addLabels(&a);
    strvect names;
    for (const char16_t* n : {u"Excellent", u"Good", u"Fair", u"Poor"})
        names.add(n);
    m->updLabels(&a, &names, true);
    auto* d = new directsuf(m);
    d->utils.Flush();
    for (double u : utilities)
        d->utils.add(u);
    d->status = 2;
    d->calcranges();
    pm.set()->sufs.set(d, m->index);
}

// Labels whose utilities are AHP priorities that do not reach 1 (the most preferred level of
// utility 1 lies beyond the range).
void ahplabels(prefsmodel& pm, measure* m) {
    labels(pm, m, {1, 0.6, 0.3, 0});
    auto* s = new ahplabsuf(m);
    const std::vector<double> p = {0.5, 0.3, 0.15, 0.05};
    ahparray& mat = *s->ahpmat;
    for (int i = 0; i < mat.items(); ++i)
        for (int j = 0; j < mat.items(); ++j)
            mat.nv(i)->set(i == j ? p[i] : i > j ? 1.0 : mat.cell(i, j), j);
    s->calcranges();
    pm.set()->sufs.set(s, m->index);
}

// A direct SUF over three alternatives at 0, 40 and 100 of 0 to 100 with the utilities 0, 0.7
// and 1: its pieces run through them.
void direct(prefsmodel& pm, measure* m) {
    analysis& a = pm.a;
    straight(pm, m, 0, 100, true);
    while (a.numalts() < 3)
        pm.addalt();
    const double levels[] = {0, 40, 100};
    auto* d = new directsuf(m);
    d->utils.Flush();
    for (int i = 0; i < 3; ++i) {
        a.a(i)->setlev(m, levels[i]);
        d->utils.add(i == 0 ? 0 : i == 1 ? 0.7 : 1);
    }
    d->status = 2;
    d->calcranges();
    pm.set()->sufs.set(d, m->index);
}

// A balance beam SUF over three alternatives: their scores, and the straight piece over the
// range for a level.
void balance(prefsmodel& pm, measure* m) {
    analysis& a = pm.a;
    straight(pm, m, 0, 100, true);
    while (a.numalts() < 3)
        pm.addalt();
    auto* s = new BalanceSUF(m, &a);
    for (int i = 0; i < 3; ++i)
        s->bset->scores.set(10.0 * (i + 1), i);
    s->status = 2;
    s->calcranges();
    pm.set()->sufs.set(s, m->index);
}

struct SufKind {
    const char* name;
    std::function<void(prefsmodel&, measure*)> give;
};

const std::vector<SufKind>& SufKinds() {
    static const std::vector<SufKind> kinds = {
        {"Straight", [](prefsmodel& pm, measure* m) { straight(pm, m, 0, 1000, true); }},
        {"StraightLessIsBetter",
         [](prefsmodel& pm, measure* m) { straight(pm, m, 15000, 40000, false); }},
        {"Curved", [](prefsmodel& pm, measure* m) { curved(pm, m, 0, 100, true, 60, 0.7); }},
        {"CurvedLessIsBetter",
         [](prefsmodel& pm, measure* m) { curved(pm, m, 800, 2500, false, 1200, 0.8); }},
        {"ThreePieces",
         [](prefsmodel& pm, measure* m) {
             pieces(pm, m, 0, 100, {{30, 0.5}, {70, 0.8}});
         }},
        // Best in the middle of the range.
        {"NotMonotone",
         [](prefsmodel& pm, measure* m) {
             pieces(pm, m, 0, 100, {{50, 1.0}, {100, 0.5}});
         }},
        {"Labels",
         [](prefsmodel& pm, measure* m) {
             labels(pm, m, {1, 0.75, 0.4, 0});
         }},
        {"LabelsFlatAtTheTop",
         [](prefsmodel& pm, measure* m) {
             labels(pm, m, {1, 1, 0.4, 0});
         }},
        {"LabelsFlatAtTheBottom",
         [](prefsmodel& pm, measure* m) {
             labels(pm, m, {1, 0.4, 0, 0});
         }},
        {"LabelsFlatInTheMiddle",
         [](prefsmodel& pm, measure* m) {
             labels(pm, m, {1, 0.5, 0.5, 0});
         }},
        {"AhpLabels", [](prefsmodel& pm, measure* m) { ahplabels(pm, m); }},
        {"DirectOnAlternatives", direct},
        {"BalanceBeamOnAlternatives", balance},
    };
    return kinds;
}

// ---- the analysis ----

// Three measures under the overall goal, each with the row's SUF kind, weighted by direct entry.
class Implied : public ::testing::TestWithParam<SufKind> {
protected:
    void SetUp() override {
        ms = {pm.a.m(0), pm.addmeasure(), pm.addmeasure()};
        for (measure* m : ms)
            GetParam().give(pm, m);
    }
    // The overall goal's MUF replaced by direct weights, additive or multiplicative.
    muf* weigh(const std::vector<double>& w, bool additive = true) {
        auto* d = new directmuf(pm.top(), pm.set());
        d->additive = additive;
        setweights(d, w);
        d->status = 2;
        return install(d);
    }
    muf* install(muf* m) {
        tradeset* set = pm.set();
        set->alloctrades();
        set->mufs.set(m, set->mufs.getindex(pm.overallmuf()));
        set->collecttrades(false);
        recompute();
        return m;
    }
    // The overall goal's MUF replaced by one of another kind that takes its weights.
    muf* switchto(muf* made) {
        made->copydata(pm.overallmuf());
        return install(made);
    }
    void recompute() {
        pm.a.wtsstale = true;
        pm.set()->calcws();
    }
    std::vector<double> overallweights() {
        std::vector<double> out;
        for (measure* m : ms)
            out.push_back(m->overallweight);
        return out;
    }
    double u(member* m, double level) { return m->u(level, pm.set()); }

    // The tradeoff between members p and q as the weights imply it: the member that moves has
    // the utility that makes A and B equally good, and its ratio is that of the weights.
    void expectexact(member* p, member* q, double wp, double wq) {
        std::unique_ptr<trade> t(pm.set()->calctrade(p, q));
        ASSERT_NE(t, nullptr);
        const bool bpreferred = wp > wq;
        // The fixed levels are the range ends of utility 0 and 1.
        EXPECT_NEAR(u(p, bpreferred ? t->levB1 : t->levA1), bpreferred ? 1 : 0, kExact);
        EXPECT_NEAR(u(q, t->levA2), 1, kExact);
        double moved = bpreferred ? u(p, t->levA1) : u(q, t->levB2);
        double want = bpreferred ? 1 - wq / wp : 1 - wp / wq;
        // The overall utilities that decide it are near 1: they place a level a few units in
        // their last place from where a utility near 0 would need it.
        EXPECT_NEAR(moved, want, kExact * std::fabs(want) + 1e-15)
            << "the level found " << (bpreferred ? t->levA1 : t->levB2);
        EXPECT_NEAR(t->calcratio(pm.overallmuf()), wp / wq, kExact * wp / wq);
    }

    prefsmodel pm;
    std::vector<measure*> ms;
};

TEST_P(Implied, TheLevelFoundHasTheUtilityTheWeightsCallFor) {
    // Both orders: the first member moves in A when it weighs more, the second in B when it
    // weighs less.
    weigh({0.41, 0.33, 0.26});
    expectexact(ms[0], ms[1], 0.41, 0.33);
    expectexact(ms[1], ms[0], 0.33, 0.41);
    expectexact(ms[0], ms[2], 0.41, 0.26);
    // Weights far apart: the level lies near the worst end.
    weigh({0.9, 0.001, 0.099});
    expectexact(ms[0], ms[1], 0.9, 0.001);
    // Weights a hair apart: the level lies next to the best end, a few millionths of the
    // utility away.
    weigh({0.4, 0.39999, 0.20001});
    expectexact(ms[0], ms[1], 0.4, 0.39999);
}

TEST_P(Implied, AMultiplicativeMufHasAandBEquallyGood) {
    muf* m = weigh({0.5, 0.4, 0.3}, false);
    ASSERT_NE(m->k, 0.0);
    std::unique_ptr<trade> t(pm.set()->calctrade(ms[0], ms[1]));
    std::unique_ptr<alter> a(pm.set()->hypoalt());
    std::unique_ptr<alter> b(pm.set()->hypoalt());
    a->setlev(ms[0], t->levA1);
    a->setlev(ms[1], t->levA2);
    b->setlev(ms[0], t->levB1);
    b->setlev(ms[1], t->levB2);
    EXPECT_NEAR(pm.top()->u(a.get(), pm.set(), nullptr), pm.top()->u(b.get(), pm.set(), nullptr),
                1e-15);
}

// Every weighting method handed to tradeoffs: the tradeoffs its weights imply give them back.
TEST_P(Implied, SwitchingToTradeoffsKeepsEveryWeight) {
    const std::vector<std::function<muf*()>> kinds = {
        [&] { return new smartmuf(pm.top(), pm.set()); },
        [&] { return new smartermuf(pm.top(), pm.set()); },
        [&] { return new directmuf(pm.top(), pm.set()); },
        [&] { return new BalanceMUF(&pm.a, pm.top(), pm.set()); },
        [&] { return new ahpmuf(pm.top(), pm.set()); },
        [&] { return new ratiomuf(pm.top(), pm.set()); },
    };
    for (const auto& make : kinds) {
        weigh({0.41, 0.33, 0.26});
        muf* from = switchto(make());
        SCOPED_TRACE(from->isA());
        const std::vector<double> before = overallweights();
        muf* to = switchto(new addmuf(pm.top(), pm.set()));
        ASSERT_EQ(to->status, 2);
        const std::vector<double> after = overallweights();
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_NEAR(after[i], before[i], kExact) << "measure " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(SufKinds, Implied, ::testing::ValuesIn(SufKinds()),
                         [](const ::testing::TestParamInfo<SufKind>& info) {
                             return std::string(info.param.name);
                         });

// A goal traded against a measure: the goal's level is its utility, and the measures under it
// move together to it.
TEST(ImpliedGoal, AGoalsUtilityIsExactToo) {
    prefsmodel pm;
    goal* costs = pm.addgoal();
    measure* price = pm.addmeasure(costs);
    measure* running = pm.addmeasure(costs);
    measure* comfort = pm.a.m(0);
    pm.set()->addmuffor(costs);
    curved(pm, price, 15000, 40000, false, 30000, 0.35);
    straight(pm, running, 800, 2500, false);
    tradeset* set = pm.set();
    auto* overall = new directmuf(pm.top(), set);
    setweights(overall, {0.27, 0.73}); // comfort, costs
    ASSERT_EQ(membersof(overall), (std::vector<member*>{comfort, costs}));
    overall->status = 2;
    set->mufs.set(overall, 0);
    pm.a.wtsstale = true;
    set->calcws();
    std::unique_ptr<trade> t(set->calctrade(costs, comfort));
    const double want = 1 - 0.27 / 0.73;
    EXPECT_NEAR(t->levA1, want, kExact * want);
    EXPECT_NEAR(t->calcratio(overall), 0.73 / 0.27, kExact * 0.73 / 0.27);
}

} // namespace
