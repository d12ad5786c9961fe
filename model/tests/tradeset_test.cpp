// Tests of preference sets: construction, keeping in step, MUF management, weights, tradeoff
// lists and records.
#include "model/prefs/tradeset.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/problevel.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/interact.h"
#include "model/tests/prefsmodel.h"

namespace {

// A MUF whose weights are entered, not derived (it answers the direct-entry id, so the
// computation keeps them), with a fixed scaling constant: it lets a test watch weights and
// constants pass through calcws unchanged.
class keptmuf : public addmuf {
public:
    keptmuf(goal* g, tradeset* t, double kval = 0.0) : addmuf(g, t), fixedk(kval) { status = 2; }
    std::uint16_t isA() const override { return cid::directmuf; }
    void solvek() override {
        k = fixedk;
        solved = 1;
    }
    int setstat() override { return status; }
    muf* fresh(goal* g, tradeset* t) override { return new keptmuf(g, t, fixedk); }
    double fixedk;
};

class TradesetTest : public ::testing::Test {
protected:
    prefsmodel pm;
    recordinganalysis& a = pm.a;
};

// ---- construction ----

TEST_F(TradesetTest, NewSetHasTheOverallMufAndASufPerMeasure) {
    pm.addgoal();
    pm.addgoal();
    measure* labels = pm.addmeasure();
    labels->addLabels(&a);
    measure* cats = pm.addmeasure();
    a.addcat(makecategory(cats, &a));
    a.addcat(makecategory(cats, &a));
    std::unique_ptr<tradeset> t(maketradeset(1, &a));
    EXPECT_EQ(intsof(t->mufflags), (std::vector<int>{1, 0, 0}));
    ASSERT_EQ(t->mufs.GetItemsInContainer(), 1);
    EXPECT_EQ(t->mufs.mu(0)->isA(), cid::addmuf);
    EXPECT_EQ(t->mufs.mu(0)->mgoal, pm.top());
    EXPECT_EQ(t->mufs.mu(0)->prefset, t.get());
    ASSERT_EQ(t->sufs.GetItemsInContainer(), 3);
    EXPECT_EQ(t->sufs.s(0)->isA(), cid::suf);
    EXPECT_EQ(t->sufs.s(1)->isA(), cid::directsuf);
    EXPECT_EQ(t->sufs.s(2)->meas, cats);
    EXPECT_EQ(intsof(t->measflags), (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(t->catvals.GetItemsInContainer(), 3);
    EXPECT_EQ(t->catvals.nv(2)->GetItemsInContainer(), 2);
    EXPECT_EQ(t->catvals.cd(2, 1), 1);
    EXPECT_EQ(t->namestr(), u"NEW PREF. SET1"); // set 0 has the plain name
    EXPECT_EQ(t->idstr(), u"2");
    EXPECT_EQ(t->index, 1);
    EXPECT_EQ(std::u16string(t->grpTyp()), u"Non-Group");
    EXPECT_EQ(t->getnamarr(), &a.tsets);
}

// ---- weights ----

TEST_F(TradesetTest, CalcwsDoesNothingWhileWeightsAreFresh) {
    pm.addmeasure();
    tradeset* t = pm.set();
    t->calcws();
    setweights(pm.overallmuf(), {0.9, 0.1});
    a.wtsstale = false;
    t->calcws();
    EXPECT_EQ(weightsof(pm.overallmuf()), (std::vector<double>{0.9, 0.1}));
    a.wtsstale = true;
    t->calcws();
    EXPECT_EQ(weightsof(pm.overallmuf()), (std::vector<double>{0.5, 0.5}));
    EXPECT_FALSE(a.wtsstale);
}

// Non-additive from |k| > 1e-10 on, or with any term but the plain one.
TEST_F(TradesetTest, NonAdditiveFlag) {
    struct row {
        double k;
        bool product;
        int nonadd;
    } rows[] = {{0, false, 0}, {1e-11, false, 0}, {1e-9, false, 1}, {0.5, false, 1}, {0, true, 1}};
    tradeset* t = pm.set();
    for (const row& r : rows) {
        SCOPED_TRACE(r.k);
        auto* m = new keptmuf(pm.top(), t, r.k);
        if (r.product) m->setiact(makemultiact());
        t->mufs.set(m, 0);
        a.wtsstale = true;
        t->calcws();
        EXPECT_EQ(t->nonadd, r.nonadd);
    }
}

TEST_F(TradesetTest, WeightsFromTradeoffsThroughTheHierarchy) {
    // overall: m0 and g (own MUF); g: m1 and m2.
    measure* m0 = a.m(0);
    goal* g = pm.addgoal();
    measure* m1 = pm.addmeasure(g);
    measure* m2 = pm.addmeasure(g);
    tradeset* t = pm.set();
    t->addmuffor(g);
    // In g: B (m1 at 1/3) is as good as A (m2 at 1): w1 = 3 w2, so 0.75 and 0.25.
    // Overall: A (m0 at 0, m1 at 1) against B (m0 at 0.5, m1 at 0), the others at g's assumed
    // utility 1: g's utility 1 against 0.25, so 0.5 w0 = 0.75 wg: w0 = 0.6, wg = 0.4.
    pm.givetrades({pm.maketrade(m1, m2, 0, 1.0 / 3, 1, 0), pm.maketrade(m0, m1, 0, 0.5, 1, 0)});
    t->calcws();
    EXPECT_EQ(membersof(pm.overallmuf()), (std::vector<member*>{m0, g}));
    EXPECT_NEAR(pm.overallmuf()->weights.d(0), 0.6, 1e-12);
    EXPECT_NEAR(g->muffor(t)->weights.d(0), 0.75, 1e-12);
    EXPECT_NEAR(m0->overallweight, 0.6, 1e-12);
    EXPECT_NEAR(g->overallweight, 0.4, 1e-12);
    EXPECT_NEAR(m1->overallweight, 0.3, 1e-12);
    EXPECT_NEAR(m2->overallweight, 0.1, 1e-12);
    EXPECT_EQ(pm.top()->overallweight, 1.0);
    EXPECT_EQ(t->nonadd, 0);
    // The additive evaluation: 0.6 * 0.5 + 0.4 * (0.75 * 1 + 0.25 * 0) = 0.6.
    alter* x = a.a(0);
    x->setlev(m0, 0.5);
    x->setlev(m1, 1);
    x->setlev(m2, 0);
    EXPECT_NEAR(pm.top()->u(x, nullptr, nullptr), 0.6, 1e-12);
}

TEST_F(TradesetTest, GoalsWithoutTheirOwnMufSumTheirMembers) {
    goal* h = pm.addgoal();
    measure* m1 = pm.addmeasure(h);
    measure* m2 = pm.addmeasure(h);
    a.wtsstale = true;
    pm.set()->calcws();
    EXPECT_EQ(membersof(pm.overallmuf()), (std::vector<member*>{a.m(0), m1, m2}));
    EXPECT_NEAR(h->overallweight, 2.0 / 3, 1e-15);
}

// ---- MUF management ----

TEST_F(TradesetTest, GivingAGoalItsOwnMufAndTakingItAway) {
    measure* m0 = a.m(0);
    goal* g = pm.addgoal();
    measure* m1 = pm.addmeasure(g);
    measure* m2 = pm.addmeasure(g);
    tradeset* t = pm.set();
    auto* top = new keptmuf(pm.top(), t);
    t->mufs.set(top, 0);
    setweights(top, {0.5, 0.2, 0.3});

    t->addmuffor(g);
    EXPECT_EQ(intsof(t->mufflags), (std::vector<int>{1, 1}));
    ASSERT_EQ(t->mufs.GetItemsInContainer(), 2);
    muf* own = g->muffor(t);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->isA(), top->isA()); // the kind of the MUF that combined its members
    EXPECT_EQ(membersof(own), (std::vector<member*>{m1, m2}));
    EXPECT_EQ(weightsof(own), (std::vector<double>{0.4, 0.6}));
    EXPECT_EQ(own->status, 2);
    // The goal stands in the overall MUF with its members' summed weight.
    EXPECT_EQ(membersof(top), (std::vector<member*>{m0, g}));
    EXPECT_EQ(weightsof(top), (std::vector<double>{0.5, 0.5}));
    EXPECT_DOUBLE_EQ(m1->overallweight, 0.2);
    EXPECT_TRUE(a.modified);
    t->addmuffor(g); // already has one
    EXPECT_EQ(t->mufs.GetItemsInContainer(), 2);

    t->delmuffor(g);
    EXPECT_EQ(intsof(t->mufflags), (std::vector<int>{1, 0}));
    EXPECT_EQ(t->mufs.GetItemsInContainer(), 1);
    EXPECT_EQ(g->muffor(t), nullptr);
    EXPECT_EQ(membersof(top), (std::vector<member*>{m0, m1, m2}));
    EXPECT_EQ(weightsof(top), (std::vector<double>{0.5, 0.2, 0.3}));
}

// Under an assessed AHP MUF, a goal given its own MUF and one losing it leave every MUF with the
// status its comparisons give (the weights pane reads it so), not one taken over with the
// members: a goal of one member has nothing to compare.
TEST_F(TradesetTest, AhpMufsGivenOrLosingMembersHaveTheStatusOfTheirComparisons) {
    goal* g = pm.addgoal();
    pm.addmeasure(g);
    tradeset* t = pm.set();
    auto source = std::unique_ptr<muf>(makeaddmuf(pm.top(), t));
    setweights(source.get(), {0.6, 0.4});
    source->status = 2;
    auto* top = makeahpmuf(pm.top(), t);
    top->copydata(source.get());
    t->mufs.set(top, 0);
    ASSERT_EQ(top->status, 2);
    auto expectFollowed = [&](const char* after) {
        for (int i = 0; i < t->mufs.GetItemsInContainer(); ++i) {
            auto* m = static_cast<ahpmuf*>(t->mufs.mu(i));
            EXPECT_EQ(m->status, m->ahpmat->setstat()) << after << ", MUF " << i;
        }
    };
    t->addmuffor(g);
    ASSERT_EQ(g->muffor(t)->isA(), cid::ahpmuf);
    EXPECT_EQ(g->muffor(t)->status, 0);
    expectFollowed("given");
    t->delmuffor(g);
    expectFollowed("taken away");
}

TEST_F(TradesetTest, OverallGoalKeepsItsMuf) {
    tradeset* t = pm.set();
    muf* top = pm.overallmuf();
    t->delmuffor(pm.top());
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"Overall goal must have a MUF"});
    EXPECT_EQ(pm.overallmuf(), top);
    EXPECT_EQ(intsof(t->mufflags), std::vector<int>{1});
}

TEST_F(TradesetTest, MufinitReplacesInPlace) {
    tradeset* t = pm.set();
    goal* g = pm.addgoal();
    pm.addmeasure(g);
    t->addmuffor(g);
    muf* own = g->muffor(t);
    own->allowreps = 0;
    own->status = 2;
    t->mufinit(own);
    muf* fresh = g->muffor(t);
    EXPECT_EQ(t->mufs.getindex(fresh), 1);
    EXPECT_EQ(fresh->isA(), cid::addmuf);
    EXPECT_EQ(fresh->status, 0);
    EXPECT_EQ(fresh->allowreps, 0);
    auto foreign = std::unique_ptr<muf>(makeaddmuf(g, t));
    t->mufinit(foreign.get()); // not the set's: nothing
    EXPECT_EQ(g->muffor(t), fresh);
}

TEST_F(TradesetTest, WhichMufHoldsAMember) {
    tradeset* t = pm.set();
    goal* g = pm.addgoal();
    goal* h = pm.addgoal(g);
    measure* m1 = pm.addmeasure(g);
    measure* m2 = pm.addmeasure(h);
    EXPECT_EQ(t->inmuf(pm.top(), false), -1);
    EXPECT_EQ(t->inmuf(a.m(0), true), 0);
    EXPECT_EQ(t->inmuf(g, true), -1); // a goal without its own MUF
    EXPECT_EQ(t->inmuf(g, false), 0);
    EXPECT_EQ(t->inmuf(m2, true), 0);
    t->addmuffor(g);
    EXPECT_EQ(t->inmuf(m1, true), 1);
    EXPECT_EQ(t->inmuf(m2, true), 1);
    EXPECT_EQ(t->inmuf(g, true), 0);
    EXPECT_EQ(m2->mufin(t), g->muffor(t));
}

// ---- keeping in step ----

TEST_F(TradesetTest, MeasuresAddedCopiedAndDeleted) {
    tradeset* t0 = pm.set();
    tradeset* t1 = t0->dupts();
    a.addtset(t1);
    measure* m1 = pm.addmeasure();
    for (tradeset* t : {t0, t1}) {
        EXPECT_EQ(t->sufs.GetItemsInContainer(), 2);
        EXPECT_EQ(t->sufs.s(1)->meas, m1);
        EXPECT_EQ(t->catvals.GetItemsInContainer(), 2);
        EXPECT_EQ(intsof(t->measflags), (std::vector<int>{0, 0}));
        // Joined the unassessed overall MUF, which started afresh with equal weights.
        EXPECT_EQ(weightsof(t->mufs.mu(0)), (std::vector<double>{0.5, 0.5}));
    }
    t0->measflags.set(9, 1);
    t0->sufs.s(1)->status = 1;
    measure* copy = a.dupmeas(m1);
    ASSERT_EQ(t0->sufs.GetItemsInContainer(), 3);
    EXPECT_EQ(t0->sufs.s(2)->meas, copy);
    EXPECT_NE(t0->sufs.s(2), t0->sufs.s(1));
    EXPECT_EQ(t0->sufs.s(2)->status, 1);
    EXPECT_EQ(intsof(t0->measflags), (std::vector<int>{0, 9, 9}));
    EXPECT_EQ(membersof(t0->mufs.mu(0)), (std::vector<member*>{a.m(0), m1, copy}));

    pm.givetrades({pm.maketrade(a.m(0), m1, 0, 0.5, 1, 0), pm.maketrade(m1, copy, 0, 1, 1, 0)});
    ASSERT_TRUE(a.delmeas(copy, false));
    EXPECT_EQ(t0->sufs.GetItemsInContainer(), 2);
    EXPECT_EQ(intsof(t0->measflags), (std::vector<int>{0, 9}));
    EXPECT_EQ(t0->catvals.GetItemsInContainer(), 2);
    EXPECT_EQ(membersof(t0->mufs.mu(0)), (std::vector<member*>{a.m(0), m1}));
    // The tradeoff that traded it went with it.
    ASSERT_EQ(t0->settrades.GetItemsInContainer(), 1);
    EXPECT_EQ(t0->settrades.tr(0)->mem2, m1);
    EXPECT_EQ(t1->sufs.GetItemsInContainer(), 2);
}

TEST_F(TradesetTest, CategoryValuesFollowTheCategories) {
    measure* m = a.m(0);
    tradeset* t = pm.set();
    category* c = makecategory(m, &a);
    a.addcat(c);
    EXPECT_EQ(t->catvals.cd(0, 0), 1);
    t->catvals.set(2.5, 0, 0, 0);
    EXPECT_EQ(c->curmult(), 2.5);
    a.dupcat(c);
    ASSERT_EQ(t->catvals.nv(0)->GetItemsInContainer(), 2);
    EXPECT_EQ(t->catvals.cd(0, 1), 2.5);
    t->catvals.set(4, 0, 1, 0);
    a.delcat(c, false);
    ASSERT_EQ(t->catvals.nv(0)->GetItemsInContainer(), 1);
    EXPECT_EQ(t->catvals.cd(0, 0), 4);
}

TEST_F(TradesetTest, DeletingAGoalWithItsOwnMuf) {
    measure* m0 = a.m(0);
    goal* g = pm.addgoal();
    measure* m1 = pm.addmeasure(g);
    tradeset* t = pm.set();
    t->addmuffor(g);
    ASSERT_EQ(t->mufs.GetItemsInContainer(), 2);
    t->del(g); // as the analysis does before it removes the goal
    EXPECT_EQ(t->mufs.GetItemsInContainer(), 1);
    EXPECT_EQ(membersof(pm.overallmuf()), (std::vector<member*>{m0, m1}));
    EXPECT_EQ(intsof(t->mufflags), std::vector<int>{1});
}

// ---- the tradeoff list ----

TEST_F(TradesetTest, CollectedTradeoffsAreCopies) {
    measure* m0 = a.m(0);
    measure* m1 = pm.addmeasure();
    tradeset* t = pm.set();
    pm.givetrades({pm.maketrade(m0, m1, 0, 0.5, 1, 0)});
    auto* top = static_cast<addmuf*>(pm.overallmuf());
    ASSERT_EQ(top->trades.GetItemsInContainer(), 1);
    ASSERT_EQ(t->settrades.GetItemsInContainer(), 1);
    EXPECT_NE(t->settrades.tr(0), top->trades.tr(0));
    EXPECT_EQ(t->findtrade(m1, m0), t->settrades.tr(0));
    EXPECT_EQ(t->findtrade(m0, m1), t->settrades.tr(0));
    EXPECT_EQ(t->findtrade(m0, pm.top()), nullptr);
    // Implied tradeoffs stand in for MUFs not fully assessed: here the complete one's own.
    measure* m2 = pm.addmeasure();
    t->collecttrades(true);
    EXPECT_TRUE(a.impliedtrades);
    ASSERT_EQ(t->settrades.GetItemsInContainer(), 2); // status 1 now: implied, from weights
    EXPECT_EQ(t->settrades.tr(1)->mem2, m2);
}

TEST_F(TradesetTest, ImpliedTradeoffBetweenEqualGoals) {
    tradeset* t = pm.set();
    goal* g1 = pm.addgoal();
    goal* g2 = pm.addgoal();
    pm.addmeasure(g1);
    pm.addmeasure(g2);
    a.delmeas(a.m(0), false);
    t->addmuffor(g1);
    t->addmuffor(g2);
    ASSERT_EQ(membersof(pm.overallmuf()), (std::vector<member*>{g1, g2}));
    std::unique_ptr<trade> x(t->calctrade(g1, g2));
    EXPECT_EQ(x->levA1, 0);
    EXPECT_EQ(x->levB1, 1);
    EXPECT_EQ(x->levA2, 1);
    EXPECT_EQ(x->levB2, 0);
    EXPECT_EQ(x->mem1, g1);
    EXPECT_EQ(x->tgoal, pm.top());
}

TEST_F(TradesetTest, ImpliedTradeoffBetweenMeasures) {
    measure* m0 = a.m(0);
    measure* m1 = pm.addmeasure();
    tradeset* t = pm.set();
    pm.givetrades({pm.maketrade(m0, m1, 0, 2.0 / 3, 1, 0)}); // weights 0.6 and 0.4
    t->calcws();
    ASSERT_NEAR(m0->overallweight, 0.6, 1e-12);
    // B (m0 best, m1 worst) is worth 0.6; A (m1 best) reaches it with m0 at x:
    // 0.6 x + 0.4 = 0.6, x = 1/3.
    std::unique_ptr<trade> x(t->calctrade(m0, m1));
    EXPECT_NEAR(x->levA1, 1.0 / 3, 2e-4);
    EXPECT_EQ(x->levB1, 1);
    EXPECT_EQ(x->levA2, 1);
    EXPECT_EQ(x->levB2, 0);
    EXPECT_NEAR(x->calcratio(pm.overallmuf()), 1.5, 2e-3);
}

TEST_F(TradesetTest, MeasureStandingForAGoal) {
    tradeset* t = pm.set();
    goal* g = pm.addgoal();
    goal* h = pm.addgoal(g);
    measure* m1 = pm.addmeasure(h);
    t->addmuffor(g);
    EXPECT_EQ(t->trdmeas(h), nullptr); // no MUF of its own
    EXPECT_EQ(t->trdmeas(g), m1);      // g's MUF holds m1 directly
    t->addmuffor(h);
    EXPECT_EQ(membersof(g->muffor(t)), std::vector<member*>{h});
    EXPECT_EQ(t->trdmeas(g), m1); // through h
}

// ---- copies, recalculation and records ----

TEST_F(TradesetTest, DuplicateSetIsDeep) {
    measure* m1 = pm.addmeasure();
    tradeset* t = pm.set();
    pm.givetrades({pm.maketrade(a.m(0), m1, 0, 0.5, 1, 0)});
    t->sufkind = 4;
    t->spare = 7;
    std::unique_ptr<tradeset> d(t->dupts());
    EXPECT_EQ(d->index, 1);
    EXPECT_NE(d->namestr(), t->namestr());
    EXPECT_EQ(d->sufkind, 4);
    EXPECT_EQ(d->spare, 7);
    ASSERT_EQ(d->mufs.GetItemsInContainer(), 1);
    EXPECT_NE(d->mufs.mu(0), t->mufs.mu(0));
    EXPECT_EQ(d->mufs.mu(0)->prefset, d.get());
    EXPECT_EQ(static_cast<addmuf*>(d->mufs.mu(0))->trades.GetItemsInContainer(), 1);
    EXPECT_NE(d->sufs.s(0), t->sufs.s(0));
    EXPECT_EQ(d->settrades.GetItemsInContainer(), 1);
    EXPECT_NE(d->settrades.tr(0), t->settrades.tr(0));
    EXPECT_EQ(intsof(d->mufflags), intsof(t->mufflags));
}

TEST_F(TradesetTest, RecalcTellsTheApplicationAndKeepsTheCurrentSet) {
    tradeset* t0 = pm.set();
    tradeset* t1 = t0->dupts();
    a.addtset(t1);
    a.resets.clear();
    t1->recalc();
    EXPECT_EQ(a.curtrades(), t0);
    ASSERT_FALSE(a.resets.empty());
    EXPECT_EQ(a.resets.back(), (std::pair<namedclass*, int>{t1, 14}));
    EXPECT_FALSE(t1->busy);
    a.resets.clear();
    t1->busy = true;
    t1->recalc();
    EXPECT_TRUE(a.resets.empty());
}

// A category's distribution has its certainty equivalent before the category sums read it:
// the sum is of the equivalents, not of the values the levels held before.
TEST_F(TradesetTest, RecalcSumsTheCategoriesCertaintyEquivalents) {
    measure* m = pm.firstmeasure(0, 100);
    category* fuel = makecategory(m, &a);
    a.addcat(fuel);
    category* service = makecategory(m, &a);
    a.addcat(service);
    pm.set()->catvals.set(2.0, m->index, service->index, 0);
    alter* x = a.a(0);
    unif* u = makeunif(fuel, x);
    u->low = 10;
    u->high = 30;
    x->setlevel(fuel, u);
    norm* n = makenorm(service, x);
    n->mean = 7;
    n->stddev = 2;
    x->setlevel(service, n);
    pm.set()->recalc();
    EXPECT_DOUBLE_EQ(u->cv(), 20);
    EXPECT_DOUBLE_EQ(n->cv(), 7);
    EXPECT_DOUBLE_EQ(x->getlev(m), 20 + 2 * 7);
    // A new distribution is taken up by the next recalculation.
    u->high = 50;
    pm.set()->recalc();
    EXPECT_DOUBLE_EQ(x->getlev(m), 30 + 2 * 7);
}

// The certainty equivalents reach every uncertain level, however the level entered its array,
// and only those: the arrays count their uncertain levels.
TEST_F(TradesetTest, CertaintyEquivalentsOfEveryUncertainLevel) {
    measure* m = pm.firstmeasure(0, 10);
    alter* x = a.a(0);
    alter* y = pm.addalt();
    EXPECT_EQ(x->levels.uncertain(), 0);
    unif* u = makeunif(m, x);
    u->low = 2;
    u->high = 4;
    x->setlevel(m, u);
    alter* copy = pm.addalt();
    copy->copyalt(x);
    EXPECT_EQ(x->levels.uncertain(), 1);
    EXPECT_EQ(copy->levels.uncertain(), 1);
    EXPECT_EQ(y->levels.uncertain(), 0);
    a.wtsstale = true;
    pm.set()->calcws();
    EXPECT_DOUBLE_EQ(x->getlev(m), 3);
    EXPECT_DOUBLE_EQ(copy->getlev(m), 3);
    // Replaced by a certain level, removed with its measure, or the array emptied: the count
    // follows.
    x->setlevel(m, makelevel(m, x));
    EXPECT_EQ(x->levels.uncertain(), 0);
    copy->levels.Flush();
    EXPECT_EQ(copy->levels.uncertain(), 0);
    copy->levels.add(makeunif(m, copy));
    EXPECT_EQ(copy->levels.uncertain(), 1);
    copy->levels.del(m);
    EXPECT_EQ(copy->levels.uncertain(), 0);
}

TEST_F(TradesetTest, RecordRoundTrip) {
    measure* m0 = a.m(0);
    goal* g = pm.addgoal();
    measure* m1 = pm.addmeasure(g);
    measure* m2 = pm.addmeasure(g);
    m2->addLabels(&a);
    a.addcat(makecategory(m0, &a));
    tradeset* t = pm.set();
    t->addmuffor(g);
    pm.givetrades({pm.maketrade(m1, m2, 0, 0.5, 1, 3), pm.maketrade(m0, m1, 0, 0.5, 1, 0)});
    t->calcws();
    t->measflags.set(6, 0);
    t->catvals.set(3, 0, 0, 0);
    bytes first = a.record(*t);

    tradeset back(&a);
    ASSERT_TRUE(a.readrecord(back, first));
    EXPECT_EQ(a.readingset, &back);
    EXPECT_EQ(back.namestr(), t->namestr());
    EXPECT_EQ(intsof(back.mufflags), (std::vector<int>{1, 1}));
    EXPECT_EQ(intsof(back.measflags), (std::vector<int>{6, 0, 0}));
    ASSERT_EQ(back.sufs.GetItemsInContainer(), 3);
    EXPECT_EQ(back.sufs.s(2)->isA(), cid::directsuf);
    ASSERT_EQ(back.mufs.GetItemsInContainer(), 2);
    EXPECT_EQ(back.mufs.mu(1)->mgoal, g);
    EXPECT_EQ(back.mufs.mu(1)->prefset, &back);
    EXPECT_EQ(membersof(back.mufs.mu(1)), (std::vector<member*>{m1, m2}));
    EXPECT_EQ(weightsof(back.mufs.mu(0)), weightsof(t->mufs.mu(0)));
    EXPECT_EQ(back.settrades.GetItemsInContainer(), 2);
    EXPECT_EQ(back.catvals.cd(0, 0), 3);
    EXPECT_EQ(a.record(back), first);
}

} // namespace
