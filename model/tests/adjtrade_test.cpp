// Adjusting a stored tradeoff until a further judgment holds, and the library functions the
// adjustment searches with (the tradeoff lookup and the utility difference).
#include "model/prefs/adjtrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/core/classids.h"
#include "model/core/qzutil.h"
#include "model/tests/prefsmodel.h"

namespace {

constexpr const char16_t* kNotInSet = u"Adjustment tradeoff not in current set";
constexpr const char16_t* kUnable = u"Unable to adjust tradeoff.  Retaining existing tradeoff";

// A MUF whose weights are entered rather than derived from tradeoffs: it answers the SMART
// id and keeps its weights.
class enteredmuf : public muf {
public:
    enteredmuf(goal* g, tradeset* t) : muf(g, t) { status = 2; }
    std::uint16_t isA() const override { return cid::smartmuf; }
    muf* dup() override {
        auto* d = new enteredmuf(mgoal, prefset);
        d->copy(this);
        return d;
    }
    muf* fresh(goal* g, tradeset* t) override { return new enteredmuf(g, t); }
    void solvek() override { solved = 1; }
    const char16_t* mufname() override { return u"SMART"; }
};

// An additive MUF that gives up (is found invalid, so that its set replaces it) as soon as
// one of its tradeoffs holds a level other than 0, 0.5 and 1.
class brittlemuf : public addmuf {
public:
    using addmuf::addmuf;
    muf* fresh(goal* g, tradeset* t) override { return new brittlemuf(g, t); }
    void solvek() override {
        addmuf::solvek();
        for (int i = 0; i < trades.GetItemsInContainer(); ++i)
            for (double x : {trades.tr(i)->levA1, trades.tr(i)->levB1, trades.tr(i)->levA2,
                             trades.tr(i)->levB2})
                invalid = invalid || (x != 0 && x != 0.5 && x != 1);
    }
};

struct levels {
    double a1, b1, a2, b2;
    bool operator==(const levels&) const = default;
};

levels levelsof(const trade* t) {
    return {t->levA1, t->levB1, t->levA2, t->levB2};
}

// Three measures from 0 to 1 with straight SUFs under the overall goal. The stored tradeoffs
// (m0, m1): A (0, 1) ~ B (0.5, 0), so w0 = 2 w1, and (m1, m2): A (0, 1) ~ B (1, 0), so
// w1 = w2: weights 0.5, 0.25, 0.25. The working list holds their copies.
class AdjtradeTest : public ::testing::Test {
protected:
    AdjtradeTest() {
        m0 = a.m(0);
        m1 = pm.addmeasure();
        m2 = pm.addmeasure();
        pm.givetrades({pm.maketrade(m0, m1, 0, 0.5, 1, 0), pm.maketrade(m1, m2, 0, 1, 1, 0)});
        set()->calcws();
        set()->collecttrades(true);
        a.clearlog();
    }
    tradeset* set() { return pm.set(); }
    addmuf* top() { return static_cast<addmuf*>(pm.overallmuf()); }
    trade* working(int i) { return set()->settrades.tr(i); }
    // A judgment: A (x1 on p, x2 on q) is as good as B (y1 on p, y2 on q).
    std::unique_ptr<trade> judgment(member* p, member* q, double a1, double b1, double a2,
                                    double b2) {
        return std::unique_ptr<trade>(pm.maketrade(p, q, a1, b1, a2, b2));
    }
    std::vector<double> weights() {
        set()->calcws();
        return weightsof(top());
    }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    measure* m0;
    measure* m1;
    measure* m2;
};

void expectweights(const std::vector<double>& got, const std::vector<double>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << i;
}

} // namespace

TEST_F(AdjtradeTest, TradeoffNotInTheCurrentSet) {
    std::unique_ptr<trade> loose(pm.maketrade(m0, m1, 0, 0.5, 1, 0));
    auto j = judgment(m0, m1, 0, 0.8, 1, 0);
    EXPECT_EQ(adjtrade(j.get(), loose.get()), nullptr);
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{kNotInSet});
    expectweights(weights(), {0.5, 0.25, 0.25}, 1e-12);
    EXPECT_EQ(levelsof(top()->trades.tr(0)), (levels{0, 0.5, 1, 0}));
}

TEST_F(AdjtradeTest, AJudgmentOnTheSamePairCopiesItsLevels) {
    auto j = judgment(m0, m1, 0, 0.8, 1, 0);
    trade* got = adjtrade(j.get(), working(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(set()->settrades.Find(got), 0);
    EXPECT_EQ(levelsof(got), (levels{0, 0.8, 1, 0}));
    EXPECT_EQ(levelsof(top()->trades.tr(0)), (levels{0, 0.8, 1, 0}));
    // 0.8 w0 = w1 = w2.
    expectweights(weights(), {1 / 2.6, 0.8 / 2.6, 0.8 / 2.6}, 1e-12);

    // The same pair in the other order: the sides swap.
    auto back = judgment(m1, m0, 1, 0, 0, 0.5);
    got = adjtrade(back.get(), working(0));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(levelsof(got), (levels{0, 0.5, 1, 0}));
    expectweights(weights(), {0.5, 0.25, 0.25}, 1e-12);
    EXPECT_TRUE(a.errors().empty());
}

TEST_F(AdjtradeTest, AJudgmentThatAlreadyHoldsChangesNothing) {
    // w0 = 2 w2 already.
    auto j = judgment(m0, m2, 0, 0.5, 1, 0);
    trade* got = adjtrade(j.get(), working(1));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->trdmeas(m1) + got->trdmeas(m2), 2);
    EXPECT_EQ(levelsof(top()->trades.tr(1)), (levels{0, 1, 1, 0}));
    expectweights(weights(), {0.5, 0.25, 0.25}, 1e-12);
    EXPECT_TRUE(a.errors().empty());
}

TEST_F(AdjtradeTest, BisectionMakesTheJudgmentHold) {
    // The judgment asks for w2 = 0.8 w0; adjusting (m1, m2) keeps w0 = 2 w1, so the weights
    // become w0 (1 + 0.5 + 0.8) = 1.
    auto j = judgment(m0, m2, 0, 0.8, 1, 0);
    trade* got = adjtrade(j.get(), working(1));
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(a.errors().empty());
    EXPECT_EQ(got->trdmeas(m1) + got->trdmeas(m2), 2);
    EXPECT_EQ(levelsof(top()->trades.tr(0)), (levels{0, 0.5, 1, 0}));
    // To the last digits: the search goes on past the 1e-8 that makes it a success.
    expectweights(weights(), {1 / 2.3, 0.5 / 2.3, 0.8 / 2.3}, 1e-14);
    // The judgment's two alternatives are now equally good.
    std::unique_ptr<alter> x(set()->hypoalt());
    std::unique_ptr<alter> y(set()->hypoalt());
    x->setlev(m0, 0);
    x->setlev(m2, 1);
    y->setlev(m0, 0.8);
    y->setlev(m2, 0);
    EXPECT_NEAR(newdel(x.get(), y.get(), &a), 0, 1e-15);
}

TEST_F(AdjtradeTest, AFailedSearchRetainsTheTradeoff) {
    // No weights make the better of two alternatives as good as the worse.
    auto j = judgment(m0, m2, 1, 0, 0, 0);
    EXPECT_EQ(adjtrade(j.get(), working(1)), nullptr);
    std::vector<std::u16string> errors = a.errors();
    EXPECT_NE(std::find(errors.begin(), errors.end(), kUnable), errors.end());
    ASSERT_EQ(top()->trades.GetItemsInContainer(), 2);
    EXPECT_EQ(levelsof(top()->trades.tr(0)), (levels{0, 0.5, 1, 0}));
    EXPECT_EQ(levelsof(top()->trades.tr(1)), (levels{0, 1, 1, 0}));
    expectweights(weights(), {0.5, 0.25, 0.25}, 1e-12);
    EXPECT_EQ(set()->settrades.GetItemsInContainer(), 2);
}

TEST_F(AdjtradeTest, AProbeThatNeverMovesTheDifferenceEnds) {
    // A tradeoff inside goal g's own MUF cannot change a judgment between members outside g:
    // the probe's difference never moves, and the search goes on to its other tries instead
    // of doubling its step for ever.
    goal* g = pm.addgoal();
    measure* ga = pm.addmeasure(g);
    measure* gb = pm.addmeasure(g);
    set()->addmuffor(g);
    set()->collecttrades(false);
    std::vector<trade*> stored;
    for (int i = 0; i < set()->settrades.GetItemsInContainer(); ++i)
        stored.push_back(set()->settrades.tr(i)->dup());
    stored.push_back(pm.maketrade(m2, g, 0, 1, 1, 0));
    stored.push_back(pm.maketrade(ga, gb, 0, 0.5, 1, 0));
    pm.givetrades(stored); // both MUFs fully assessed, so the list holds the stored ones
    set()->calcws();
    set()->collecttrades(true);
    a.clearlog();
    trade* inner = set()->findtrade(ga, gb);
    ASSERT_NE(inner, nullptr);
    // Without a range the probe's step is 0: the level it sets never changes.
    ga->rangehigh = ga->rangelow;
    gb->rangehigh = gb->rangelow;
    auto j = judgment(m0, m2, 0, 0.8, 1, 0);
    EXPECT_EQ(adjtrade(j.get(), inner), nullptr);
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{kUnable});
    trade* kept = static_cast<addmuf*>(g->muffor(set()))->trades.tr(0);
    EXPECT_EQ(levelsof(kept), (levels{0, 0.5, 1, 0}));
}

TEST_F(AdjtradeTest, AMufReplacedDuringTheSearchIsPutBack) {
    set()->mufs.set(new brittlemuf(pm.top(), set()), 0);
    pm.givetrades({pm.maketrade(m0, m1, 0, 0.5, 1, 0), pm.maketrade(m1, m2, 0, 1, 1, 0)});
    set()->calcws();
    set()->collecttrades(true);
    auto j = judgment(m0, m2, 0, 0.8, 1, 0);
    EXPECT_EQ(adjtrade(j.get(), working(1)), nullptr);
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{kUnable});
    ASSERT_EQ(top()->trades.GetItemsInContainer(), 2);
    EXPECT_EQ(levelsof(top()->trades.tr(0)), (levels{0, 0.5, 1, 0}));
    EXPECT_EQ(levelsof(top()->trades.tr(1)), (levels{0, 1, 1, 0}));
    expectweights(weights(), {0.5, 0.25, 0.25}, 1e-12);
    EXPECT_EQ(set()->settrades.GetItemsInContainer(), 2);
}

TEST_F(AdjtradeTest, AMufWithoutTradeoffsIsConvertedOnlyWhenTheUserAgrees) {
    auto* entered = new enteredmuf(pm.top(), set());
    setweights(entered, {0.5, 0.25, 0.25});
    set()->mufs.set(entered, 0);
    a.wtsstale = true;
    set()->calcws();
    set()->collecttrades(true); // implied tradeoffs: m0 against m1 and against m2
    ASSERT_EQ(set()->settrades.GetItemsInContainer(), 2);
    auto j = judgment(m0, m1, 0, 0.8, 1, 0);

    a.answers.push_back(7); // No
    EXPECT_EQ(adjtrade(j.get(), working(0)), nullptr);
    EXPECT_EQ(a.texts(recordinganalysis::hook::message),
              std::vector<std::u16string>{u"OVERALL weights must be computed with tradeoffs.  "
                                          u"Convert?"});
    EXPECT_EQ(pm.overallmuf(), entered);
    EXPECT_TRUE(a.errors().empty());

    trade* got = adjtrade(j.get(), working(0)); // Yes
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(pm.overallmuf()->isA(), cid::addmuf);
    EXPECT_EQ(levelsof(got), (levels{0, 0.8, 1, 0}));
    EXPECT_EQ(top()->trades.GetItemsInContainer(), 2);
}

TEST(AdjtradeHelpers, TradeoffLookupAndUtilityDifference) {
    prefsmodel pm;
    measure* m0 = pm.a.m(0);
    measure* m1 = pm.addmeasure();
    measure* m2 = pm.addmeasure();
    tradearr list;
    list.SetOwnsElements(true);
    list.add(pm.maketrade(m0, m1, 0, 1, 1, 0));
    list.add(pm.maketrade(m1, m2, 0, 1, 1, 0));
    std::unique_ptr<trade> probe(pm.maketrade(m2, m1, 0, 0, 0, 0));
    EXPECT_EQ(findtrd(&list, probe.get()), list.tr(1)); // either order
    probe->mem1 = m0;
    probe->mem2 = m2;
    EXPECT_EQ(findtrd(&list, probe.get()), nullptr);

    // The weights are recomputed first: 0.5, 0.25, 0.25 from the tradeoffs.
    pm.givetrades({pm.maketrade(m0, m1, 0, 0.5, 1, 0), pm.maketrade(m1, m2, 0, 1, 1, 0)});
    alter* x = pm.a.a(0);
    alter* y = pm.addalt();
    x->setlev(m0, 1);
    y->setlev(m1, 1);
    y->setlev(m2, 1);
    EXPECT_TRUE(pm.a.wtsstale);
    EXPECT_NEAR(newdel(x, y, &pm.a), 0.5 - 0.5, 1e-12);
    EXPECT_FALSE(pm.a.wtsstale);
    y->setlev(m2, 0);
    EXPECT_NEAR(newdel(x, y, &pm.a), 0.5 - 0.25, 1e-12);
}
