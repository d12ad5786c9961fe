// Tests of the SMART and SMARTER MUFs: weights from points and ranks, member changes, method
// switches, their sort and records.
#include "model/core/sortkeys.h"
#include "model/prefs/smartmuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/prefs/directmuf.h"
#include "model/tests/prefsmodel.h"

namespace {

// Each test gets a new model from this fixture. Tests write points, ranks or weights straight into
// a MUF's vectors, then either solve that MUF alone with solvek or let the whole set recompute
// with calcws.
class SmartmufTest : public ::testing::Test {
protected:
    // The overall goal with n measures and a MUF of kind T for it in the set.
    template <class T> T* overall(int n) {
        // Measures are added before the MUF is made, because a new MUF takes its members, and one
        // starting value for each, from the model as it stands. A count of 0 adds nothing, for
        // tests that build their own hierarchy first.
        while (a.nummeas() < n)
            pm.addmeasure();
        auto* m = new T(pm.top(), pm.set());
        // Slot 0 holds the overall goal's MUF, so calcws and the sort work with this one from here
        // on.
        pm.set()->mufs.set(m, 0);
        return m;
    }
    static void setvalues(nvect& v, const std::vector<double>& x) {
        // A new MUF already has a value for each member; without the flush the test's values would
        // be appended after them.
        v.Flush();
        for (double d : x)
            v.add(d);
    }
    static std::vector<double> valuesof(const nvect& v) {
        std::vector<double> out;
        for (int i = 0; i < v.GetItemsInContainer(); ++i)
            out.push_back(v.d(i));
        return out;
    }
    static void expectweights(muf* m, const std::vector<double>& w) {
        // A failed ASSERT leaves only this helper, not the calling test. It keeps the loop below
        // from reading past the end of the weights.
        ASSERT_EQ(m->weights.GetItemsInContainer(), static_cast<int>(w.size()));
        for (std::size_t i = 0; i < w.size(); ++i)
            EXPECT_NEAR(m->weights.d(static_cast<int>(i)), w[i], 1e-12) << i;
    }

    prefsmodel pm;
    // Refers into pm, so it has to be declared after it.
    recordinganalysis& a = pm.a;
};

// ---- SMART ----

TEST_F(SmartmufTest, SwingPointsGiveWeights) {
    auto* m = overall<smartmuf>(3);
    EXPECT_EQ(std::u16string(m->mufname()), u"Smart method");
    EXPECT_EQ(valuesof(m->points), (std::vector<double>{100, 100, 100}));
    setvalues(m->points, {100, 50, 50});
    m->status = 2;
    m->solvek();
    // Each weight is the member's share of the points: 100 / 200, 50 / 200 and 50 / 200.
    expectweights(m, {0.5, 0.25, 0.25});
    EXPECT_EQ(m->solved, 1);
    // Points summing to 0: the default weights.
    setvalues(m->points, {0, 0, 0});
    m->solvek();
    expectweights(m, {1.0 / 3, 1.0 / 3, 1.0 / 3});
}

TEST_F(SmartmufTest, RepresentativeConvertsThePoints) {
    goal* g = pm.addgoal();
    measure* m1 = pm.addmeasure(g);
    pm.addmeasure(g);
    pm.set()->addmuffor(g); // unassessed: m1 has weight 0.5 within g
    auto* m = overall<smartmuf>(0);
    ASSERT_EQ(membersof(m), (std::vector<member*>{a.m(0), g}));
    // Position 1 is the sub-goal. Its 50 points now stand for m1 alone, so they must be divided by
    // m1's weight within g before they can be compared with measure 0's points.
    m->reps.set(m1, 1);
    setvalues(m->points, {100, 50});
    m->status = 2;
    // The points were written directly into the vector, so the test itself marks the weights as
    // stale before the set recomputes them.
    a.wtsstale = true;
    pm.set()->calcws();
    // The sub-goal's raw share is 50 / 0.5 = 100: equal to measure 0's.
    expectweights(m, {0.5, 0.5});
}

// Weights the points do not give (no swing at all beside an assessed sub-goal, a representative
// without weight in its sub-goal) are the same after every recomputation: nothing is carried
// over from the last one.
TEST_F(SmartmufTest, RecomputingWeightsNothingChangedChangesNothing) {
    goal* g = pm.addgoal();
    measure* inner = pm.addmeasure(g);
    pm.addmeasure(g);
    pm.set()->addmuffor(g);
    // The sub-goal's weights entered directly: its first measure weighs nothing in it.
    auto* sub = new directmuf(g, pm.set());
    // Replaces the MUF that addmuffor made, at the same index, so that looking up g's MUF now
    // finds the direct one.
    pm.set()->mufs.set(sub, pm.set()->mufs.getindex(g->muffor(pm.set())));
    // With weight 0 for inner, a conversion of points through it would divide by 0, which is what
    // the second case relies on.
    setvalues(sub->weights, {0, 1});
    sub->status = 2;
    struct Case {
        const char* what;
        std::vector<double> points;
        member* representative;
        std::vector<double> weights;
    } cases[] = {
        {"no swing: the assessed sub-goal takes the weight", {0, 0}, g, {0, 1}},
        {"a representative without weight", {100, 50}, inner, {1, 0}},
    };
    for (const Case& c : cases) {
        auto* m = overall<smartmuf>(0);
        ASSERT_EQ(membersof(m), (std::vector<member*>{a.m(0), g}));
        setvalues(m->points, c.points);
        m->reps.set(c.representative, 1);
        m->status = 2;
        // The first round starts from a new MUF and the later ones from the weights just computed,
        // so a value carried over would show up from round 1 on.
        for (int round = 0; round < 3; ++round) {
            a.wtsstale = true;
            pm.set()->calcws();
            SCOPED_TRACE(testing::Message() << c.what << ", round " << round);
            expectweights(m, c.weights);
        }
    }
}

// The newcomer is rated against the present weights: the top weight 0.5 stands at 100 points, so
// weight 1.0 would need 200. Since the top must stay at 100, all points are halved: 100, 40, 200
// become 50, 20, 100.
TEST_F(SmartmufTest, NewMemberTwiceTheTopRescalesThePoints) {
    auto* m = overall<smartmuf>(2);
    setvalues(m->points, {100, 40});
    setweights(m, {0.5, 0.2});
    // The test owns this measure, so the MUF has to drop it before the pointer releases it.
    std::unique_ptr<measure> extra(makemeasure(2, &a, pm.top()));
    m->addmember(extra.get(), 1.0);
    EXPECT_EQ(valuesof(m->points), (std::vector<double>{50, 20, 100}));
    EXPECT_EQ(m->reps.mem(2), extra.get());
    m->delmember(extra.get());
    // Removal takes out only the member's entry. The others are not scaled back up to 100, and
    // their ratio, and so their weights, stay the same.
    EXPECT_EQ(valuesof(m->points), (std::vector<double>{50, 20}));
}

TEST_F(SmartmufTest, SwitchingMethodKeepsTheWeights) {
    auto* source = overall<addmuf>(3);
    setweights(source, {0.5, 0.3, 0.2});
    source->status = 2;
    smartmuf smart(pm.top(), pm.set());
    // Points are the weights relative to the largest: 0.3 / 0.5 * 100 = 60 and 0.2 / 0.5 * 100 =
    // 40. They sum to 200, so solving returns 100 / 200 = 0.5 and so on, the weights of the
    // source.
    smart.copydata(source);
    EXPECT_EQ(smart.status, 2);
    EXPECT_EQ(smart.smartflag, 1);
    std::vector<double> p = valuesof(smart.points);
    EXPECT_NEAR(p[0], 100, 1e-12);
    EXPECT_NEAR(p[1], 60, 1e-12);
    EXPECT_NEAR(p[2], 40, 1e-12);
    smart.solvek();
    expectweights(&smart, {0.5, 0.3, 0.2});

    smartermuf smarter(pm.top(), pm.set());
    smarter.copydata(source);
    // Ranks hold the order of the weights but not their sizes. Solving 1, 2, 3 would give 11/18,
    // 5/18, 2/18 and not 0.5, 0.3, 0.2.
    EXPECT_EQ(valuesof(smarter.ranks), (std::vector<double>{1, 2, 3}));
}

TEST_F(SmartmufTest, DupFindsPastedRepresentatives) {
    auto* m = overall<smartmuf>(2);
    m->status = 2;
    setvalues(m->points, {100, 30});
    std::unique_ptr<muf> plain(m->dup());
    auto* copy = static_cast<smartmuf*>(plain.get());
    EXPECT_EQ(copy->reps.mem(1), a.m(1));
    EXPECT_EQ(valuesof(copy->points), (std::vector<double>{100, 30}));
    EXPECT_EQ(copy->smartflag, 0);

    // The numbers must be assigned before recordunique stores those of the representatives in
    // repids. A later dup looks for each number plus 10000 and falls back to the member that has
    // the number itself.
    a.setunique();
    m->recordunique();
    measure* pasted = pm.addmeasure();
    pasted->unique = a.m(1)->unique + 10000;
    std::unique_ptr<muf> again(m->dup());
    auto* pastecopy = static_cast<smartmuf*>(again.get());
    EXPECT_EQ(pastecopy->reps.mem(1), pasted);
    EXPECT_EQ(pastecopy->reps.mem(0), a.m(0));  // none pasted: the member itself
    EXPECT_EQ(m->repids->i(1), a.m(1)->unique); // the source is not changed
    // The copy has already resolved its representatives, so it carries no numbers to look up
    // again.
    EXPECT_EQ(pastecopy->repids, nullptr);
}

TEST_F(SmartmufTest, SmartRecords) {
    auto* m = overall<smartmuf>(2);
    setvalues(m->points, {100, 25});
    m->status = 2;
    m->smartflag = 1; // reading always sets it
    smartmuf back(nullptr, pm.set());
    bytes first = roundtrip(a, *m, back);
    EXPECT_EQ(valuesof(back.points), (std::vector<double>{100, 25}));
    EXPECT_EQ(back.reps.mem(1), a.m(1));
    // Type 22: ints of 2 bytes and the flag a short; reading still sets the flag.
    bytes b = rec()
                  .i16(0)
                  .f64(0)
                  .i16(0)
                  .i16(0)
                  .u16(cid::qzarray)
                  .i16(1)
                  .u16(cid::measure)
                  .i16(0)
                  .u16(cid::nvect)
                  .i16(1)
                  .u16(cid::number)
                  .f64(1)
                  .i16(2)
                  .u16(cid::interact)
                  .i16(2)
                  .i16(0) // smartflag
                  .u16(cid::qzarray)
                  .i16(1)
                  .u16(cid::measure)
                  .i16(0)
                  .u16(cid::nvect)
                  .i16(1)
                  .u16(cid::number)
                  .f64(70);
    // Made without a goal, so the point value and the representative checked below come from the
    // record.
    smartmuf old(nullptr, pm.set());
    ASSERT_TRUE(a.readrecord(old, b, 22));
    EXPECT_EQ(old.smartflag, 1);
    EXPECT_EQ(valuesof(old.points), (std::vector<double>{70}));
    EXPECT_EQ(old.reps.mem(0), a.m(0));
    (void)first;
}

// ---- SMARTER ----

TEST_F(SmartmufTest, RankOrderCentroid) {
    struct row {
        std::vector<double> ranks;
        double minweight;
        std::vector<double> weights;
    } rows[] = {
        {{1, 2, 3}, 0, {11.0 / 18, 5.0 / 18, 2.0 / 18}},
        {{1, 2, 2}, 0, {2.0 / 3, 1.0 / 6, 1.0 / 6}},
        {{1, 0, 2}, 0, {0.75, 0, 0.25}},
        {{1, 3, 3}, 0, {2.0 / 3, 1.0 / 6, 1.0 / 6}}, // gaps close
        {{3, 1, 3}, 0, {1.0 / 6, 2.0 / 3, 1.0 / 6}},
        {{1, 2}, 0.1, {0.7, 0.3}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.ranks.size() * 10 + r.ranks[1]);
        // The rows differ in their number of members, so each builds its own model.
        prefsmodel local;
        while (local.a.nummeas() < static_cast<int>(r.ranks.size()))
            local.addmeasure();
        smartermuf m(local.top(), local.set());
        setvalues(m.ranks, r.ranks);
        m.minweight = r.minweight;
        m.status = 2;
        m.solvek();
        expectweights(&m, r.weights);
    }
}

// The rank windows' weights from order numbers as they show them (ties repeat the number above).
TEST(SmarterWeights, OrderNumbersWithTiesZerosAndAMinimum) {
    // Same rule on plain numbers, without a MUF. For 1, 2, 2, 4 the first weight is (1 + 1/3 +
    // 1/4) / 3 = .5278. With a minimum of 0.1 and three members it is 0.1 + 0.7 * .6111 = .5278.
    // When no member is ranked, the minimum is not handed out either.
    struct row {
        std::vector<double> numbers;
        double minweight;
        std::vector<double> weights; // to four decimals
    } rows[] = {
        {{1, 2, 3}, 0, {.6111, .2778, .1111}},
        {{1, 1, 3}, 0, {.4167, .4167, .1667}},
        {{1, 2, 2, 4}, 0, {.5278, .1944, .1944, .0833}},
        {{1, 2, 3}, 0.1, {.5278, .2944, .1778}},
        {{1, 2, 0}, 0, {.75, .25, 0}},
        {{0, 0, 0}, 0.1, {0, 0, 0}},
    };
    for (const row& r : rows) {
        std::vector<double> w = smarterweights(r.numbers, r.minweight);
        ASSERT_EQ(w.size(), r.weights.size());
        for (std::size_t i = 0; i < w.size(); ++i)
            EXPECT_NEAR(w[i], r.weights[i], 5e-5) << r.numbers.size() << " " << i;
    }
}

TEST_F(SmartmufTest, SmarterMemberChanges) {
    auto* m = overall<smartermuf>(3);
    setvalues(m->ranks, {1, 0, 2});
    m->status = 2;
    // The weights have to be current, because addmember places the newcomer by comparing its
    // weight with them.
    m->solvek();
    expectweights(m, {0.75, 0, 0.25});
    // A member between the two ranked ones: the member without importance stays at rank 0.
    std::unique_ptr<measure> extra(makemeasure(3, &a, pm.top()));
    // 0.5 lies between 0.75 and 0.25, so the newcomer takes rank 2 and the member there moves to
    // 3.
    m->addmember(extra.get(), 0.5);
    EXPECT_EQ(valuesof(m->ranks), (std::vector<double>{1, 0, 3, 2}));
    // A member of weight 0 joins without importance.
    std::unique_ptr<measure> none(makemeasure(4, &a, pm.top()));
    m->addmember(none.get(), 0.0);
    EXPECT_EQ(m->ranks.d(4), 0.0);
    m->delmember(none.get());
    // Deleting renumbers the positive ranks densely.
    setvalues(m->ranks, {1, 3, 3, 7});
    // The ranks left are 3, 3, 7. Ties survive the renumbering, giving 1, 1, 2.
    m->delmember(a.m(0));
    EXPECT_EQ(valuesof(m->ranks), (std::vector<double>{1, 1, 2}));
    m->delmember(extra.get());
}

TEST_F(SmartmufTest, SortOfSmarterMembersListsUnimportantOnesLast) {
    auto* m = overall<smartermuf>(3);
    setweights(m, {0.5, 0, 0.2});
    std::unique_ptr<qzint> up(setsort(&a, pm.top(), -7, IDC_SORT_BENEFIT_COST, IDC_SORT_ASCENDING));
    std::unique_ptr<qzint> down(
        setsort(&a, pm.top(), -7, IDC_SORT_BENEFIT_COST, IDC_SORT_DESCENDING));
    std::vector<int> u, d;
    for (int i = 0; i < 3; ++i) {
        u.push_back(up->i(i));
        d.push_back(down->i(i));
    }
    // Each entry is the index of the member at that position. Ascending puts 0.2 before 0.5, and
    // member 1 with weight 0 ends both lists, so descending is not simply ascending reversed.
    EXPECT_EQ(u, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(d, (std::vector<int>{0, 2, 1}));
}

TEST_F(SmartmufTest, MovingMembersRanksThemByWeight) {
    goal* g = pm.addgoal();
    pm.addmeasure(g);
    pm.addmeasure(g);
    pm.addmeasure(g);
    // g has no MUF yet, so its three measures are direct members of the overall goal and the MUF
    // has four weights.
    auto* top = overall<smartermuf>(0);
    setweights(top, {0.1, 0.3, 0.3, 0.2});
    top->status = 2;
    // Taking g's own MUF away again is not needed: give g one and take its members with
    // their weights.
    pm.set()->addmuffor(g);
    auto* own = static_cast<smartermuf*>(g->muffor(pm.set()));
    ASSERT_EQ(own->isA(), cid::smartermuf);
    // Taken from 0.3, 0.3 and 0.2. The rank after a tie skips a number here, unlike the dense
    // ranks left by a deletion; solving closes the gap, so both forms weigh alike.
    EXPECT_EQ(valuesof(own->ranks), (std::vector<double>{1, 1, 3}));
}

TEST_F(SmartmufTest, SmarterRecords) {
    auto* m = overall<smartermuf>(2);
    setvalues(m->ranks, {2, 1});
    m->minweight = 0.05;
    smartermuf back(nullptr, pm.set());
    roundtrip(a, *m, back);
    // Exact comparison, since a stored double comes back unchanged.
    EXPECT_EQ(back.minweight, 0.05);
    EXPECT_EQ(valuesof(back.ranks), (std::vector<double>{2, 1}));
}

} // namespace
