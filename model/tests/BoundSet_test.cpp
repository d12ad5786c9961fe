// Tests of the balance beam: bounds, scores, the balance-beam SUF and MUF.
#include "model/prefs/BoundSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/prefs/BalanceMUF.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/addmuf.h"
#include "model/tests/prefsmodel.h"

namespace {

// Items A, B, C (0, 1, 2) ordered A, B, C: C is the unit.
class BoundSetTest : public ::testing::Test {
protected:
    BoundSetTest() : set(nullptr, nullptr, 3) {
        for (int i = 0; i < 3; ++i)
            set.bounds.Add(new Bound());
    }
    Bound& b(int i) { return *set.bounds.b(i); }
    std::vector<double> scores() {
        std::vector<double> out;
        for (int i = 0; i < set.count; ++i)
            out.push_back(set.getScore(i));
        return out;
    }
    static std::vector<int> ints(const qzint& v) {
        std::vector<int> out;
        for (int i = 0; i < v.GetItemsInContainer(); ++i)
            out.push_back(v.i(i));
        return out;
    }

    BoundSet set;
};

TEST_F(BoundSetTest, ScoresFromTheUnitUp) {
    set.calcScores();
    EXPECT_EQ(scores(), (std::vector<double>{-1, -1, 1}));
    b(1).lower.add(2);
    b(1).factor = 3;
    b(0).lower.add(2);
    b(0).upper.add(1);
    set.calcScores();
    EXPECT_EQ(scores(), (std::vector<double>{2, 3, 1}));
    EXPECT_EQ(set.getLBound(0), 1);
    EXPECT_EQ(set.getUBound(0), 3);
    EXPECT_EQ(set.maxScore(), 3);
    // A lower list with an item not scored yet: A is scored before... it is not (order).
    set.order.set(0, 2);
    set.order.set(2, 0);
    set.calcScores(); // now A is the unit and C, listed by nobody, stays unscored
    EXPECT_EQ(set.getScore(2), -1);
    EXPECT_EQ(b(1).lbound, -1);
    EXPECT_EQ(set.getScore(1), -1);
    EXPECT_EQ(set.getScore(7), -1);
    EXPECT_EQ(set.getUBound(7), -1);
}

TEST_F(BoundSetTest, FixedScoresAnchorTheScale) {
    b(2).fixed = true;
    b(2).score = 10;
    b(1).lower.add(2);
    b(1).factor = 3;
    set.calcScores();
    EXPECT_EQ(scores(), (std::vector<double>{-1, 30, 10}));

    // B fixed at 12 while its lists give 3: everything known is multiplied by 4.
    b(2).fixed = false;
    b(1).fixed = true;
    b(1).score = 12;
    b(0).lower.add(2);
    b(0).upper.add(1);
    set.calcScores();
    EXPECT_EQ(scores(), (std::vector<double>{8, 12, 4}));
    EXPECT_EQ(b(2).score, 4);
    EXPECT_EQ(b(1).lbound, 4);
}

TEST_F(BoundSetTest, PurgeClearsOneItem) {
    b(1).lower.add(2);
    b(1).factor = 2;
    b(0).lower.add(1);
    b(0).factor = 2;
    set.calcScores();
    EXPECT_EQ(scores(), (std::vector<double>{4, 2, 1}));
    set.purge(1);
    EXPECT_EQ(b(0).lower.GetItemsInContainer(), 0);
    EXPECT_EQ(b(1).factor, -1);
    EXPECT_EQ(scores(), (std::vector<double>{-1, -1, 1}));
}

TEST_F(BoundSetTest, ItemsJoiningAndLeavingKeepTheIndicesValid) {
    set.order.set(2, 0); // order C, A, B ... as 2, 1, 2 then fixed below
    set.order.Flush();
    for (int i : {2, 0, 1})
        set.order.add(i);
    b(0).lower.add(2);
    b(0).upper.add(1);
    set.delitem(1);
    EXPECT_EQ(set.count, 2);
    EXPECT_EQ(ints(set.order), (std::vector<int>{1, 0}));
    EXPECT_EQ(ints(b(0).lower), (std::vector<int>{1}));
    EXPECT_EQ(b(0).upper.GetItemsInContainer(), 0);
    set.additem(nullptr, 0);
    EXPECT_EQ(set.count, 3);
    EXPECT_EQ(ints(set.order), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(ints(b(1).lower), (std::vector<int>{2}));
    EXPECT_EQ(set.getScore(0), -1);
    // Every index in range: scoring works, and the unit is still the unit.
    set.calcScores();
    EXPECT_EQ(set.getScore(0), -1);
    EXPECT_EQ(set.getScore(1), 1);

    // An empty set scores nothing.
    BoundSet empty(nullptr, nullptr, 0);
    empty.calcScores();
    EXPECT_EQ(empty.maxScore(), -1e99);
}

// B is twice C, A halfway between C and B: scores 2, 2, 1 (in index order A, B, C ... with C
// the unit). A new item comes first in the order and scores nothing; the others, the unit
// included, keep theirs, before and after the user places it.
TEST_F(BoundSetTest, AnItemJoiningScoresNothingAndMovesNoOther) {
    b(1).lower.add(2);
    b(1).factor = 2;
    b(0).lower.add(2);
    b(0).upper.add(1);
    set.calcScores();
    ASSERT_EQ(scores(), (std::vector<double>{1.5, 2, 1}));
    set.additem(nullptr, 3);
    EXPECT_EQ(ints(set.order), (std::vector<int>{3, 0, 1, 2}));
    set.calcScores();
    EXPECT_EQ(scores(), (std::vector<double>{1.5, 2, 1, -1}));
    // Placed above the others, it is weighed against any of them.
    b(3).lower.add(1);
    b(3).factor = 3;
    set.calcScores();
    EXPECT_EQ(scores(), (std::vector<double>{1.5, 2, 1, 6}));
    // An item joining in the middle moves the indices, not the scores.
    set.additem(nullptr, 1);
    set.calcScores();
    EXPECT_EQ(scores(), (std::vector<double>{1.5, -1, 2, 1, 6}));
}

// The item that leaves may be the unit or weigh others: the bounds that named it are stated
// against the unit, so every other item keeps its score in proportion; one that scored nothing
// still scores nothing.
TEST_F(BoundSetTest, AnItemLeavingKeepsTheOthersScores) {
    struct Case {
        int leaving;
        std::vector<double> left; // the scores of the others after, in index order
    };
    // A between C and B, B twice C, C the unit, D (3) above all and unscored.
    for (const Case& c : {Case{2, {0.75, 1, -1}}, Case{1, {1.5, 1, -1}}, Case{0, {2, 1, -1}}}) {
        BoundSet s(nullptr, nullptr, 4);
        for (int i = 0; i < 4; ++i)
            s.bounds.Add(new Bound());
        s.order.Flush();
        for (int i : {3, 0, 1, 2})
            s.order.add(i);
        s.bounds.b(1)->lower.add(2);
        s.bounds.b(1)->factor = 2;
        s.bounds.b(0)->lower.add(2);
        s.bounds.b(0)->upper.add(1);
        s.bounds.b(3)->lower.add(0);
        s.bounds.b(3)->lower.add(4); // names no item: it stays unscored
        s.calcScores();
        s.delitem(c.leaving);
        s.calcScores();
        std::vector<double> got;
        for (int i = 0; i < 3; ++i)
            got.push_back(s.getScore(i));
        // In proportion: scaled so that the last scored one agrees.
        const int unit = s.unit();
        ASSERT_GE(unit, 0);
        const double r =
            c.left[static_cast<std::size_t>(unit)] / got[static_cast<std::size_t>(unit)];
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("leaving " + std::to_string(c.leaving) + ", item " + std::to_string(i));
            if (c.left[static_cast<std::size_t>(i)] < 0)
                EXPECT_EQ(got[static_cast<std::size_t>(i)], -1);
            else
                EXPECT_NEAR(got[static_cast<std::size_t>(i)] * r,
                            c.left[static_cast<std::size_t>(i)], 1e-12);
        }
    }
}

TEST(BalanceSufTest, UtilitiesAreScoresOverTheLargest) {
    prefsmodel pm;
    recordinganalysis& a = pm.a;
    pm.addalt();
    pm.addalt();
    measure* m = a.m(0);
    a.a(0)->setlev(m, 0.2);
    a.a(1)->setlev(m, 0.9);
    a.a(2)->setlev(m, 0.5);
    BalanceSUF s(m, &a);
    EXPECT_EQ(std::u16string(s.nameOf()), u"Balance Beam SUF");
    // Ordered by utility on the measure, best first.
    EXPECT_EQ(s.bset->order.i(0), 1);
    EXPECT_EQ(s.bset->order.i(1), 2);
    EXPECT_EQ(s.bset->order.i(2), 0);
    EXPECT_EQ(s.scale, -1);
    s.bset->calcScores();
    s.calcranges();
    EXPECT_EQ(s.scale, 1); // only the unit is scored
    s.bset->scores.set(2, 0);
    s.bset->scores.set(4, 1);
    s.bset->scores.set(1, 2);
    s.calcranges();
    EXPECT_EQ(s.scale, 4);
    EXPECT_EQ(s.u(a.a(0)), 0.5);
    EXPECT_EQ(s.u(a.a(1)), 1.0);
    EXPECT_EQ(s.u(a.a(2)), 0.25);
    EXPECT_EQ(s.u(u"label"), 0.0);

    // The scale is not stored; reading recomputes it, so utilities keep their sign.
    BalanceSUF back(nullptr, &a);
    roundtrip(a, s, back);
    EXPECT_EQ(back.scale, 4);
    EXPECT_EQ(back.u(a.a(2)), 0.25);

    std::unique_ptr<suf> d(s.dup());
    EXPECT_EQ(static_cast<BalanceSUF*>(d.get())->scale, 4);
    EXPECT_EQ(d->u(a.a(0)), 0.5);

    // Alternatives added and deleted through the analysis reach the set.
    pm.set()->sufkind = 5;
    pm.set()->sufs.set(pm.set()->defaultsuf(m), 0);
    auto* kept = static_cast<BalanceSUF*>(pm.set()->sufs.s(0));
    ASSERT_EQ(kept->isA(), cid::BalanceSUF);
    alter* x = pm.addalt();
    EXPECT_EQ(kept->bset->count, 4);
    a.delalt(x, false);
    EXPECT_EQ(kept->bset->count, 3);
}

TEST(BalanceSufTest, NoPositiveScoreGivesScaleHundred) {
    prefsmodel pm;
    BalanceSUF s(pm.a.m(0), &pm.a);
    s.bset->scores.set(-1, 0);
    s.calcranges();
    EXPECT_EQ(s.scale, 100);
}

TEST(BalanceMufTest, WeightsFromScores) {
    prefsmodel pm;
    recordinganalysis& a = pm.a;
    pm.addmeasure();
    pm.addmeasure();
    auto* m = new BalanceMUF(&a, pm.top(), pm.set());
    pm.set()->mufs.set(m, 0);
    EXPECT_EQ(std::u16string(m->mufname()), u"Balance beam");
    ASSERT_EQ(m->bset->count, 3);
    // Scores 2, -1, 6: item 0 is the unit, fixed at 2; item 2 three times it.
    m->bset->order.Flush();
    for (int i : {1, 2, 0})
        m->bset->order.add(i);
    m->bset->bounds.b(0)->fixed = true;
    m->bset->bounds.b(0)->score = 2;
    m->bset->bounds.b(2)->lower.add(0);
    m->bset->bounds.b(2)->factor = 3;
    m->status = 2;
    a.wtsstale = true;
    pm.set()->calcws();
    EXPECT_EQ(weightsof(m), (std::vector<double>{0.25, 0, 0.75}));
    EXPECT_EQ(m->k, 0);
    // Nothing scores (the unit fixed at -1): the default weights.
    m->bset->bounds.b(0)->score = -1;
    a.wtsstale = true;
    pm.set()->calcws();
    EXPECT_NEAR(m->weights.d(0), 1.0 / 3, 1e-12);

    BalanceMUF back(&a, nullptr, pm.set());
    roundtrip(a, *m, back);
    EXPECT_EQ(back.bset->count, 3);
}

TEST(BalanceMufTest, SwitchingMethodKeepsTheWeights) {
    prefsmodel pm;
    recordinganalysis& a = pm.a;
    pm.addmeasure();
    pm.addmeasure();
    muf* source = pm.overallmuf();
    setweights(source, {0.5, 0.2, 0.3});
    source->status = 2;
    BalanceMUF m(&a, pm.top(), pm.set());
    m.copydata(source);
    EXPECT_EQ(m.status, 2);
    m.solvek();
    EXPECT_NEAR(m.weights.d(0), 0.5, 1e-12);
    EXPECT_NEAR(m.weights.d(1), 0.2, 1e-12);
    EXPECT_NEAR(m.weights.d(2), 0.3, 1e-12);

    // A member leaving takes its bound along: the others keep their scores.
    m.delmember(a.m(0));
    EXPECT_EQ(m.bset->count, 2);
    m.solvek();
    EXPECT_NEAR(m.weights.d(0), 0.4, 1e-12);
    EXPECT_NEAR(m.weights.d(1), 0.6, 1e-12);
}

// A member that joins without a weight scores nothing, and the others keep theirs; one that
// joins with a weight (a goal given a MUF of its own stands in for its members with their sum)
// is placed against the unit so that it scores that weight.
TEST(BalanceMufTest, AJoiningMemberTakesTheWeightItComesWith) {
    prefsmodel pm;
    recordinganalysis& a = pm.a;
    pm.addmeasure();
    muf* source = pm.overallmuf();
    setweights(source, {0.25, 0.75});
    source->status = 2;
    BalanceMUF m(&a, pm.top(), pm.set());
    m.copydata(source);
    m.solvek();
    measure* fresh = pm.addmeasure();
    m.addmember(fresh, 0.0);
    m.solvek();
    EXPECT_NEAR(m.weights.d(0), 0.25, 1e-12);
    EXPECT_NEAR(m.weights.d(1), 0.75, 1e-12);
    EXPECT_EQ(m.weights.d(2), 0.0);
    goal* g = pm.addgoal();
    m.addmember(g, 0.5);
    m.solvek();
    EXPECT_NEAR(m.weights.d(0), 0.25 / 1.5, 1e-12);
    EXPECT_NEAR(m.weights.d(1), 0.75 / 1.5, 1e-12);
    EXPECT_NEAR(m.weights.d(3), 0.5 / 1.5, 1e-12);
}

} // namespace
