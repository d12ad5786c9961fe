// Tests of the additive and ratio MUFs: weights from tradeoffs and their redundancy check.
#include "model/prefs/addmuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "model/core/classids.h"
#include "model/tests/prefsmodel.h"

namespace {

void expectweights(const muf* m, const std::vector<double>& w, double tol = 1e-12) {
    ASSERT_EQ(m->weights.GetItemsInContainer(), static_cast<int>(w.size()));
    for (std::size_t i = 0; i < w.size(); ++i)
        EXPECT_NEAR(m->weights.d(static_cast<int>(i)), w[i], tol) << i;
}

// Three measures (0 to 1, linear SUFs) under the overall goal.
class AddmufTest : public ::testing::Test {
protected:
    AddmufTest() {
        m0 = a.m(0);
        m1 = pm.addmeasure();
        m2 = pm.addmeasure();
    }
    addmuf* top() { return static_cast<addmuf*>(pm.overallmuf()); }
    // An assessed MUF over m0, m1 and m2 with weights 0.5, 0.25, 0.25 and no tradeoffs.
    std::unique_ptr<addmuf> weightedsource() {
        auto src = std::unique_ptr<addmuf>(makeaddmuf(pm.top(), pm.set()));
        setweights(src.get(), {0.5, 0.25, 0.25});
        src->status = 1;
        return src;
    }
    // A worst with m0 at 0 and m1 at 1 is as good as B with m0 at 0.5 and m1 at 0: the
    // weight of m0 is twice that of m1.
    trade* t01() { return pm.maketrade(m0, m1, 0, 0.5, 1, 0); }
    // Swinging m1 fully is worth swinging m2 fully: equal weights.
    trade* t12() { return pm.maketrade(m1, m2, 0, 1, 1, 0); }
    // Swinging m2 fully is worth half the swing of m0: again w0 = 2 w2.
    trade* t02() { return pm.maketrade(m0, m2, 0, 0.5, 1, 0); }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    measure* m0;
    measure* m1;
    measure* m2;
};

TEST_F(AddmufTest, TwoTradeoffsFixThreeWeights) {
    pm.givetrades({t01(), t12()});
    EXPECT_EQ(top()->status, 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(top()->mufname()),
                 reinterpret_cast<const char*>(u"tradeoffs"));
    pm.set()->calcws();
    expectweights(top(), {0.5, 0.25, 0.25});
    EXPECT_EQ(top()->k, 0);
    EXPECT_EQ(top()->solved, 1);
    EXPECT_DOUBLE_EQ(m0->overallweight, 0.5);
    EXPECT_TRUE(a.errors().empty());
}

TEST_F(AddmufTest, RedundantTradeoffIsRemoved) {
    // The check runs on a MUF already assessed; the set's list then gains a third tradeoff.
    pm.givetrades({t01(), t12()});
    a.assessstate = 4;
    pm.givetrades({t01(), t12(), t02()});
    EXPECT_EQ(a.errors(),
              std::vector<std::u16string>{u"Redundant tradeoffs found. Please delete one"});
    EXPECT_EQ(a.delnamecalls, 1);
    EXPECT_EQ(a.assessstate, 4);
    // No pick: the tradeoff that closed the cycle goes.
    EXPECT_EQ(pairsof(top()->trades),
              (std::vector<std::pair<member*, member*>>{{m0, m1}, {m1, m2}}));
    EXPECT_EQ(top()->status, 2);
    EXPECT_EQ(pm.set()->settrades.GetItemsInContainer(), 2);
}

TEST_F(AddmufTest, RedundantTradeoffPickedByTheUser) {
    // The cycle's list runs from the far end back: t12, t01, then the closing t02.
    pm.givetrades({t01(), t12()});
    a.picks.push_back(0);
    // The pick comes back in the assessment state, which is the application's: left as it was.
    a.assessstate = 13;
    pm.givetrades({t01(), t12(), t02()});
    EXPECT_EQ(pairsof(top()->trades),
              (std::vector<std::pair<member*, member*>>{{m0, m1}, {m0, m2}}));
    EXPECT_EQ(a.assessstate, 13);
    pm.set()->calcws();
    expectweights(top(), {0.5, 0.25, 0.25});
}

TEST_F(AddmufTest, TreesInAnyOrderAreNotRedundant) {
    measure* m3 = pm.addmeasure();
    // (m2, m3) first: its first member is linked only after a new start.
    pm.givetrades({pm.maketrade(m2, m3, 0, 1, 1, 0), t01(), t12()});
    EXPECT_TRUE(a.errors().empty());
    EXPECT_EQ(top()->trades.GetItemsInContainer(), 3);
    EXPECT_EQ(top()->status, 2);
}

TEST_F(AddmufTest, StatusFollowsTheTradeoffCount) {
    EXPECT_EQ(top()->setstat(), 0);
    pm.givetrades({t01()});
    EXPECT_EQ(top()->status, 1);
    pm.givetrades({t01(), t12()});
    EXPECT_EQ(top()->status, 2);
    top()->addmember(pm.addgoal(), 0.0);
    EXPECT_EQ(top()->status, 1);
}

// A measure deleted from a MUF that waited for one tradeoff more leaves it complete.
TEST_F(AddmufTest, DeletingAMeasureLeavesTheStatusItsTradeoffsGive) {
    pm.givetrades({t12()});
    ASSERT_EQ(top()->status, 1);
    a.delmeas(m0, false);
    EXPECT_EQ(top()->weights.GetItemsInContainer(), 2);
    EXPECT_EQ(top()->status, 2);
}

TEST_F(AddmufTest, ReachAndLinks) {
    memberarr* none = top()->cantreach(m0);
    EXPECT_EQ(none->GetItemsInContainer(), 2);
    EXPECT_EQ(none->mem(0), m1);
    EXPECT_EQ(none->mem(1), m2);
    delete none;
    pm.givetrades({t12()});
    memberarr* some = top()->cantreach(m2);
    ASSERT_EQ(some->GetItemsInContainer(), 1);
    EXPECT_EQ(some->mem(0), m0);
    delete some;

    trade* only = top()->trades.tr(0);
    EXPECT_EQ(top()->matchtrade(m1, nullptr), only);
    EXPECT_EQ(top()->matchtrade(m2, m1), only);
    EXPECT_EQ(top()->matchtrade(m0, nullptr), nullptr);
    EXPECT_EQ(top()->linkmeas(m1, m1, nullptr), 1);
    EXPECT_EQ(top()->linkmeas(m1, m2, nullptr), 1);
    EXPECT_EQ(top()->linkmeas(m1, m2, only), 0); // the only link excluded
    EXPECT_EQ(top()->linkmeas(m0, m2, nullptr), 0);
}

TEST_F(AddmufTest, LinksAreListedFromTheFarEnd) {
    pm.givetrades({t01(), t12()});
    tradearr links;
    links.SetOwnsElements(false);
    a.linktrades = &links;
    EXPECT_EQ(top()->linkmeas(m0, m2, nullptr), 1);
    a.linktrades = nullptr;
    EXPECT_EQ(pairsof(links), (std::vector<std::pair<member*, member*>>{{m1, m2}, {m0, m1}}));
}

TEST_F(AddmufTest, AssessedFlagWithoutTradeoffsUsesDefaults) {
    goal* g = pm.addgoal();
    pm.addmeasure(g);
    tradeset* t = pm.set();
    t->addmuffor(g);
    // The overall MUF holds m0, m1, m2 and g; g's own MUF counts as assessed.
    g->muffor(t)->status = 1;
    top()->status = 1;
    a.wtsstale = true;
    t->calcws();
    // Only the assessed goal takes weight; the members calcmuf left unknown count as 0.
    expectweights(top(), {0, 0, 0, 1});
    EXPECT_DOUBLE_EQ(g->overallweight, 1);
}

TEST_F(AddmufTest, CopiesKeepTheirTradeoffs) {
    pm.givetrades({t01(), t12()});
    std::unique_ptr<muf> d(top()->dup());
    auto* copy = dynamic_cast<addmuf*>(d.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(pairsof(copy->trades), pairsof(top()->trades));
    EXPECT_NE(copy->trades.tr(0), top()->trades.tr(0));
    EXPECT_EQ(copy->allowreps, 1);
    tradearr list;
    copy->gettrades(&list);
    EXPECT_EQ(list.GetItemsInContainer(), 2);
}

TEST_F(AddmufTest, CopyDataTurnsWeightsIntoTradeoffs) {
    // A source MUF with weights but no tradeoffs lists implied ones.
    auto src = weightedsource();
    auto target = std::unique_ptr<addmuf>(makeaddmuf(pm.top(), pm.set()));
    target->copydata(src.get());
    expectweights(target.get(), {0.5, 0.25, 0.25});
    EXPECT_EQ(pairsof(target->trades),
              (std::vector<std::pair<member*, member*>>{{m0, m1}, {m0, m2}}));
    EXPECT_EQ(target->status, 0); // the source's, recomputed from its tradeoff count
}

TEST_F(AddmufTest, RecordRoundTrip) {
    pm.givetrades({t01(), t12()});
    bytes first = a.record(*top());
    addmuf back(nullptr, pm.set());
    ASSERT_TRUE(a.readrecord(back, first));
    ASSERT_EQ(back.trades.GetItemsInContainer(), 2);
    for (int i = 0; i < 2; ++i) {
        trade* x = back.trades.tr(i);
        trade* y = top()->trades.tr(i);
        EXPECT_EQ(x->tgoal, y->tgoal);
        EXPECT_EQ(x->mufmem1, y->mufmem1);
        EXPECT_EQ(x->mufmem2, y->mufmem2);
        EXPECT_EQ(x->mem1, y->mem1);
        EXPECT_EQ(x->mem2, y->mem2);
        EXPECT_EQ(x->levA1, y->levA1);
        EXPECT_EQ(x->levB2, y->levB2);
        EXPECT_EQ(x->namestr(), y->namestr());
    }
    EXPECT_EQ(a.record(back), first);
}

// ---- ratio MUF ----

class RatiomufTest : public AddmufTest {
protected:
    RatiomufTest() {
        pm.set()->mufs.set(makeratiomuf(pm.top(), pm.set()), 0);
        ratio = static_cast<ratiomuf*>(pm.overallmuf());
    }
    // A stored ratio w(first) / w(second).
    void addratio(member* x, member* y, double r) {
        trade* t = pm.maketrade(x, y, r, 0, 0, 0);
        ratio->trades.add(t);
    }
    ratiomuf* ratio;
};

TEST_F(RatiomufTest, WeightsFromStoredRatios) {
    EXPECT_EQ(ratio->isA(), cid::ratiomuf);
    EXPECT_STREQ(reinterpret_cast<const char*>(ratio->mufname()),
                 reinterpret_cast<const char*>(u"pairwise weight ratios"));
    addratio(m0, m1, 2);
    addratio(m2, m1, 1);
    EXPECT_EQ(ratio->setstat(), 2);
    a.wtsstale = true;
    pm.set()->calcws();
    expectweights(ratio, {0.5, 0.25, 0.25});
    EXPECT_EQ(ratio->solved, 1);
    // The set's tradeoff list hands ratio MUFs nothing back.
    pm.set()->alloctrades();
    EXPECT_EQ(ratio->trades.GetItemsInContainer(), 2);
    EXPECT_EQ(ratio->trades.tr(0)->calcratio(ratio), 2);
}

TEST_F(RatiomufTest, ADeletedMemberTakesItsRatiosAlong) {
    addratio(m0, m1, 2);
    addratio(m2, m1, 1);
    a.delmeas(m0, false);
    ASSERT_EQ(ratio->trades.GetItemsInContainer(), 1);
    EXPECT_EQ(ratio->trades.tr(0)->mem1, m2);
    // The set's own list, which the file holds, names the deleted measure no more.
    ASSERT_EQ(pm.set()->settrades.GetItemsInContainer(), 1);
    EXPECT_EQ(pm.set()->settrades.tr(0)->mem1, m2);
}

TEST_F(RatiomufTest, CopyDataStoresTheWeightRatios) {
    auto src = weightedsource();
    ratio->copydata(src.get());
    ASSERT_EQ(ratio->trades.GetItemsInContainer(), 2);
    EXPECT_EQ(ratio->trades.tr(0)->mufmem1, m0);
    EXPECT_EQ(ratio->trades.tr(1)->mufmem1, m0);
    EXPECT_DOUBLE_EQ(ratio->trades.tr(0)->levA1, 2);
    EXPECT_DOUBLE_EQ(ratio->trades.tr(1)->levA1, 2);
    EXPECT_EQ(ratio->status, 2);
    // A source without assessment gives nothing.
    auto none = std::unique_ptr<ratiomuf>(makeratiomuf(pm.top(), pm.set()));
    src->status = 0;
    none->copydata(src.get());
    EXPECT_EQ(none->trades.GetItemsInContainer(), 0);
    EXPECT_EQ(none->status, 0);
}

TEST_F(RatiomufTest, RecordRoundTrip) {
    addratio(m0, m1, 2);
    bytes first = a.record(*ratio);
    ratiomuf back(nullptr, pm.set());
    ASSERT_TRUE(a.readrecord(back, first));
    ASSERT_EQ(back.trades.GetItemsInContainer(), 1);
    EXPECT_EQ(back.trades.tr(0)->levA1, 2);
    EXPECT_EQ(a.record(back), first);
    std::unique_ptr<muf> d(ratio->dup());
    EXPECT_EQ(d->isA(), cid::ratiomuf);
}

} // namespace
