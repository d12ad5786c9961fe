// A whole analysis built through the library's exported classes and factories: goals with
// and without their own MUF, numeric, labelled and categorised measures, alternatives with
// their levels, curved SUFs and tradeoffs; its weights, every alternative's overall utility
// against the additive and multiplicative formulas worked independently, and the ranking.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/core/sortkeys.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "model/tests/invariants.h"
#include "model/tests/prefsmodel.h"

namespace {

// One alternative's data, as the user enters it.
struct entry {
    const char16_t* name;
    double price;            // 10 to 50, less is better
    double fuel, service;    // the two categories of running cost
    const char16_t* comfort; // "High", "Medium" or "Low"
    double speed;            // 100 to 200
    double safety;           // 0 to 10
};

const entry kEntries[] = {
    {u"Alpha", 20, 60, 300, u"Medium", 180, 7},
    {u"Beta", 35, 40, 100, u"High", 120, 9},
    {u"Gamma", 15, 90, 500, u"Low", 200, 4},
    {u"Delta", 45, 30, 50, u"High", 150, 6},
};

// The running cost's multiplier for fuel (per month, over a year); service counts once.
constexpr double kFuelMultiplier = 12;
// The scaling constants entered for price and running cost in the cost goal's own MUF.
constexpr double kPriceConstant = 0.3;
constexpr double kRunningConstant = 0.4;

// ---- the formulas, worked by hand ----

// A curved piece through its end utilities and a midpoint utility at the middle level: with
// the ends at utilities 0 and 1 and 0.75 in the middle, the normalised curve
// (1 - e^(-K s)) / (1 - e^(-K)) meets (0.5, 0.75) for e^(-K/2) = 1/3, so K = 2 ln 3 and the
// curve is (1 - 9^-s) * 9/8: speed, from utility 0 at 100 to 1 at 200.
double speedutility(double x) {
    double s = (x - 100) / 100;
    return (1 - std::pow(9.0, -s)) * 9 / 8;
}
// Price, less is better, utility 1 at 10 and 0 at 50, and 0.75 at 30: in relative terms the
// midpoint utility is 0.25, K = -2 ln 3, and the utility is 1 - (9^s - 1) / 8.
double priceutility(double x) {
    double s = (x - 10) / 40;
    return 1 - (std::pow(9.0, s) - 1) / 8;
}
// Running cost, less is better, straight from 2000 (0) to 0 (1), of the categories' sum.
double runningutility(const entry& e) {
    return (2000 - (kFuelMultiplier * e.fuel + e.service)) / 2000;
}
// The label measure's direct utilities: first label 1, last 0, straight between.
double comfortutility(const std::u16string& label) {
    return label == u"High" ? 1.0 : label == u"Medium" ? 0.5 : 0.0;
}
double safetyutility(double x) {
    return x / 10;
}

// Two scaling constants a and b: 1 + k = (1 + k a)(1 + k b) has the root k = (1 - a - b)/(ab).
constexpr double kCostK =
    (1 - kPriceConstant - kRunningConstant) / (kPriceConstant * kRunningConstant);

// The multiplicative formula: (prod (1 + k w_i u_i) - 1) / k.
double costutility(const entry& e) {
    double product = (1 + kCostK * kPriceConstant * priceutility(e.price)) *
                     (1 + kCostK * kRunningConstant * runningutility(e));
    return (product - 1) / kCostK;
}

// The overall MUF's weights from the three tradeoffs, relative to safety's:
// speed 4 (safety 0 and speed 200 as good as safety 10 and speed 150: w_speed = w_safety +
// 0.75 w_speed), comfort 0.5 (comfort Low and safety 10 as good as High and safety 5) and
// the cost goal 0.6 (cost 0 and safety 10 as good as cost 1 and safety 4).
constexpr double kSpeedRatio = 4;
constexpr double kComfortRatio = 0.5;
constexpr double kCostRatio = 0.6;
constexpr double kRatioSum = 1 + kSpeedRatio + kComfortRatio + kCostRatio;

// The additive formula over the overall MUF's members.
double overallutility(const entry& e) {
    return (kCostRatio * costutility(e) + kComfortRatio * comfortutility(e.comfort) +
            kSpeedRatio * speedutility(e.speed) + safetyutility(e.safety)) /
           kRatioSum;
}

// ---- the analysis, through the library ----

class EvaluationTest : public ::testing::Test {
protected:
    void SetUp() override {
        set = a.curtrades();
        top = a.g(0);
        buildhierarchy();
        shapesufs();
        addalternatives();
        givetrades();
        givecostmuf();
        a.wtsstale = true;
        set->calcws();
    }

    measure* addmeasure(goal* parent, const char16_t* name, double lo, double hi, bool more) {
        measure* m = pm.addmeasure(parent, lo, hi, more);
        m->savename(name);
        return m;
    }

    // OVERALL: Cost (own MUF: Price, Running cost), Quality (no MUF of its own: Comfort,
    // Speed), Safety.
    void buildhierarchy() {
        cost = pm.addgoal(top);
        cost->savename(u"Cost");
        quality = pm.addgoal(top);
        quality->savename(u"Quality");

        // The fresh analysis' measure becomes the price.
        price = a.m(0);
        price->savename(u"Price");
        price->rangelow = 10;
        price->rangehigh = 50;
        price->morebetter = false;
        set->sufs.s(price->index)->initsuf();
        cost->movemem(price);
        running = addmeasure(cost, u"Running cost", 0, 2000, false);
        fuel = makecategory(running, &a);
        a.addcat(fuel);
        service = makecategory(running, &a);
        a.addcat(service);
        set->catvals.set(kFuelMultiplier, running->index, fuel->index, 0);

        comfort = addmeasure(quality, u"Comfort", 0, 1, true);
        comfort->addLabels(&a);
        speed = addmeasure(quality, u"Speed", 100, 200, true);
        safety = addmeasure(top, u"Safety", 0, 10, true);
        set->addmuffor(cost);
    }

    // Midpoint utilities of 0.75 at the middle level of speed and price.
    void shapesufs() {
        for (measure* m : {speed, price}) {
            sufrng* r = set->sufs.s(m->index)->ranges.sr(0);
            r->midlev->set((r->xlo + r->xhi) / 2);
            r->midu->set(0.75);
            r->calcsuf();
        }
    }

    void addalternatives() {
        a.delalt(a.a(0), false); // the fresh analysis' placeholder
        for (const entry& e : kEntries) {
            alter* x = makealter(a.numalts(), &a);
            x->savename(e.name);
            a.addalt(x);
            x->setlev(price, e.price);
            x->setlev(fuel, e.fuel);
            x->setlev(service, e.service);
            x->setlevel(comfort, makelabellevel(comfort, x, e.comfort));
            x->setlev(speed, e.speed);
            x->setlev(safety, e.safety);
        }
        running->calccats();
    }

    // The three tradeoffs of the overall MUF, which the set hands to its MUFs.
    void givetrades() {
        pm.givetrades({pm.maketrade(safety, speed, 0, 10, 200, 150),
                       pm.maketrade(comfort, safety, 3, 1, 10, 5),
                       pm.maketrade(cost, safety, 0, 1, 10, 4)});
    }

    // The cost goal's weights are entered directly as scaling constants: its additive MUF
    // gives way to a direct one.
    void givecostmuf() {
        muf* old = cost->muffor(set);
        directmuf* direct = makedirectmuf(cost, set);
        direct->additive = false;
        direct->weights.set(kPriceConstant, direct->position(price));
        direct->weights.set(kRunningConstant, direct->position(running));
        direct->status = 2;
        set->mufs.set(direct, set->mufs.getindex(old));
    }

    prefsmodel pm; // a fresh analysis, built on through the library's own operations
    recordinganalysis& a = pm.a;
    tradeset* set = nullptr;
    goal* top = nullptr;
    goal* cost = nullptr;
    goal* quality = nullptr;
    measure* price = nullptr;
    measure* running = nullptr;
    measure* comfort = nullptr;
    measure* speed = nullptr;
    measure* safety = nullptr;
    category* fuel = nullptr;
    category* service = nullptr;
};

// Utilities are compared with the hand-worked formulas: the curved pieces are fitted by
// bisection to 1e-8, and the cost goal's k is solved to |1 - (g - 1)/k| < 1e-6.
constexpr double kUtilityTolerance = 1e-6;

} // namespace

TEST_F(EvaluationTest, TheModelIsBuiltInStep) {
    checkinvariants(a);
    EXPECT_EQ(a.numgoals(), 3);
    EXPECT_EQ(a.nummeas(), 5);
    EXPECT_EQ(a.numalts(), 4);
    EXPECT_EQ(running->numcats(), 2);
    EXPECT_TRUE(comfort->labelled);
    EXPECT_EQ(comfort->rangehigh, 3);
    EXPECT_EQ(price->parent, cost);
    EXPECT_TRUE(set->hasmuf(cost));
    EXPECT_FALSE(set->hasmuf(quality));
    // The overall MUF combines the cost goal and the quality goal's measures.
    muf* overall = top->muffor(set);
    ASSERT_NE(overall, nullptr);
    EXPECT_EQ(overall->members.GetItemsInContainer(), 4);
    for (member* m : std::vector<member*>{cost, comfort, speed, safety})
        EXPECT_GE(overall->position(m), 0);
    EXPECT_EQ(overall->status, 2); // three tradeoffs for four members
    EXPECT_TRUE(a.errors().empty());
    // The running cost is the multiplier-weighted sum of its categories.
    for (int j = 0; j < a.numalts(); ++j)
        EXPECT_EQ(a.a(j)->getlev(running),
                  kFuelMultiplier * kEntries[j].fuel + kEntries[j].service);
}

TEST_F(EvaluationTest, WeightsHaveTheRatiosOfTheTradeoffs) {
    muf* overall = top->muffor(set);
    double w = overall->weightof(safety);
    ASSERT_GT(w, 0);
    EXPECT_NEAR(overall->weightof(speed) / w, kSpeedRatio, 1e-6);
    EXPECT_NEAR(overall->weightof(comfort) / w, kComfortRatio, 1e-12);
    EXPECT_NEAR(overall->weightof(cost) / w, kCostRatio, 1e-12);
    EXPECT_NEAR(w, 1 / kRatioSum, 1e-7);
    EXPECT_EQ(overall->k, 0);
    // The cost goal's constants stay as entered and k solves 1 + k = (1 + 0.3k)(1 + 0.4k).
    muf* own = cost->muffor(set);
    EXPECT_EQ(own->weightof(price), kPriceConstant);
    EXPECT_EQ(own->weightof(running), kRunningConstant);
    EXPECT_NEAR(own->k, kCostK, 1e-5);
    EXPECT_EQ(set->nonadd, 1);
    // Overall weights: the goal's members share its weight in proportion to their constants.
    EXPECT_NEAR(safety->overallweight, 1 / kRatioSum, 1e-7);
    EXPECT_NEAR(price->overallweight,
                kCostRatio / kRatioSum * kPriceConstant / (kPriceConstant + kRunningConstant),
                1e-7);
    EXPECT_NEAR(quality->overallweight, (kComfortRatio + kSpeedRatio) / kRatioSum, 1e-6);
}

TEST_F(EvaluationTest, UtilitiesFollowTheAdditiveAndMultiplicativeFormulas) {
    for (int j = 0; j < a.numalts(); ++j) {
        const entry& e = kEntries[j];
        alter* x = a.a(j);
        SCOPED_TRACE(base::toUtf8(x->namestr()));
        EXPECT_NEAR(price->u(x, nullptr, nullptr), priceutility(e.price), kUtilityTolerance);
        EXPECT_NEAR(running->u(x, nullptr, nullptr), runningutility(e), 1e-12);
        EXPECT_EQ(comfort->u(x, nullptr, nullptr), comfortutility(e.comfort));
        EXPECT_NEAR(speed->u(x, nullptr, nullptr), speedutility(e.speed), kUtilityTolerance);
        EXPECT_NEAR(safety->u(x, nullptr, nullptr), safetyutility(e.safety), 1e-12);
        EXPECT_NEAR(cost->u(x, nullptr, nullptr), costutility(e), kUtilityTolerance);
        EXPECT_NEAR(top->u(x, nullptr, nullptr), overallutility(e), kUtilityTolerance);
        // The quality goal has no MUF of its own: its members' mean by overall weights.
        double mean =
            (kComfortRatio * comfortutility(e.comfort) + kSpeedRatio * speedutility(e.speed)) /
            (kComfortRatio + kSpeedRatio);
        EXPECT_NEAR(quality->u(x, nullptr, nullptr), mean, kUtilityTolerance);
    }
}

TEST_F(EvaluationTest, RankingByOverallUtility) {
    // Worked from the formulas: Alpha 0.8255, Gamma 0.7639, Delta 0.7177, Beta 0.5516.
    const std::vector<int> expected = {0, 2, 3, 1};
    for (std::size_t i = 1; i < expected.size(); ++i)
        ASSERT_GT(overallutility(kEntries[expected[i - 1]]), overallutility(kEntries[expected[i]]));
    std::unique_ptr<qzint> order(
        setsort(&a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_DESCENDING));
    ASSERT_EQ(order->GetItemsInContainer(), 4);
    std::vector<int> got;
    for (int i = 0; i < 4; ++i)
        got.push_back(order->i(i));
    EXPECT_EQ(got, expected);
    // Ascending is the reverse, as no two utilities are equal.
    std::unique_ptr<qzint> up(
        setsort(&a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_ASCENDING));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(up->i(i), expected[3 - i]);
}

TEST_F(EvaluationTest, EditsKeepTheModelInStepAndTheRankingFollows) {
    // A copied alternative ranks next to its source; deleting it restores the ranking.
    alter* copy = makealter(a.numalts(), &a);
    copy->copyalt(a.a(1));
    a.addalt(copy, a.a(1));
    checkinvariants(a);
    EXPECT_NE(copy->namestr(), a.a(1)->namestr());
    EXPECT_EQ(top->u(copy, nullptr, nullptr), top->u(a.a(1), nullptr, nullptr));
    EXPECT_EQ(copy->getlev(running), a.a(1)->getlev(running));
    for (category* c : {fuel, service})
        EXPECT_EQ(copy->levelvalue(c), a.a(1)->levelvalue(c)) << "the copy's categories";
    EXPECT_TRUE(a.delalt(copy, true));
    checkinvariants(a);
    // A new alternative's level on a measure with categories is their sum, the measure's
    // default given up: what the file gives it opened again.
    alter* fresh = makealter(a.numalts(), &a);
    a.addalt(fresh);
    EXPECT_EQ(fresh->getlev(running), running->catsum(fresh->index));
    EXPECT_TRUE(a.delalt(fresh, true));
    checkinvariants(a);

    // A copied measure joins its MUF; a copied goal starts without members.
    measure* twin = a.dupmeas(speed);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->parent, quality);
    checkinvariants(a);
    goal* other = cost->dup(false);
    ASSERT_NE(other, nullptr);
    a.addgoal(other);
    EXPECT_EQ(other->parent, top);
    EXPECT_EQ(other->members.GetItemsInContainer(), 0);
    checkinvariants(a);
    EXPECT_TRUE(a.dupcat(fuel));
    checkinvariants(a);

    // Refused deletions report and change nothing.
    a.clearlog();
    EXPECT_FALSE(top->destroy());
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"Can't delete overall goal"});
    checkinvariants(a);

    // Deleting brings the model back; weights are recomputed and the ranking is unchanged.
    EXPECT_TRUE(a.delcat(running->categories.c(2), false));
    EXPECT_TRUE(other->destroy());
    EXPECT_TRUE(twin->destroy());
    checkinvariants(a);
    a.wtsstale = true;
    set->calcws();
    for (int j = 0; j < a.numalts(); ++j)
        EXPECT_NEAR(top->u(a.a(j), nullptr, nullptr), overallutility(kEntries[j]),
                    kUtilityTolerance);
    std::unique_ptr<qzint> order(
        setsort(&a, nullptr, sortlist::alternatives, IDC_SORT_VALUE, IDC_SORT_DESCENDING));
    EXPECT_EQ(order->i(0), 0);
    EXPECT_EQ(order->i(3), 1);
}
