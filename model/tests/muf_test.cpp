// Tests of the MUF base: weights, scaling constant, membership and the recursive computation.
#include "model/prefs/muf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/core/number.h"
#include "model/prefs/interact.h"
#include "model/tests/prefsmodel.h"

namespace {

// Googletest builds a new fixture for each test, so a test starts from a fresh model whose overall
// MUF has the single member a.m(0) until it adds measures or goals. MUFs reached through pm belong
// to the model; those made by fresh, dup or a make function are held in a unique_ptr by the test.
class MufTest : public ::testing::Test {
protected:
    prefsmodel pm;
    recordinganalysis& a = pm.a;
};

// ---- scaling constant ----

TEST_F(MufTest, ComputekSolvesOnePlusKAsTheProduct) {
    // Two equal constants w: 1 + k = (1 + k w)^2 gives k = (1 - 2w) / w^2, worked by hand.
    struct row {
        // Traced: w = 0.1 gives (1 - 0.2) / 0.01 = 80, w = 0.6 gives (1 - 1.2) / 0.36 = -5/9, and
        // w = 0.3 gives 0.4 / 0.09 = 40/9. Weights summing to more than 1 need a negative k, those
        // summing to less a positive one.
        double w1, w2, k;
    } rows[] = {
        {0.1, 0.1, 80.0},
        {0.6, 0.6, -5.0 / 9},
        {0.3, 0.3, 40.0 / 9},
    };
    muf* m = pm.overallmuf();
    for (const row& r : rows) {
        SCOPED_TRACE(r.w1);
        setweights(m, {r.w1, r.w2});
        m->computek();
        // The tolerance is relative for a large k and absolute for a small one: 0.08 for k = 80,
        // but 0.001 for k = -5/9.
        EXPECT_NEAR(m->k, r.k, 1e-3 * std::max(1.0, std::fabs(r.k)));
        EXPECT_EQ(weightsof(m), (std::vector<double>{r.w1, r.w2}));
    }
}

TEST_F(MufTest, ComputekSpecialCases) {
    muf* m = pm.overallmuf();
    // Constants summing to 1: additive, unchanged.
    setweights(m, {0.25, 0.75});
    // A leftover value, so that the 0 expected below must have been written by computek.
    m->k = 3;
    m->computek();
    EXPECT_EQ(m->k, 0);
    EXPECT_EQ(weightsof(m), (std::vector<double>{0.25, 0.75}));
    // All 0: the product model.
    setweights(m, {0, 0});
    m->computek();
    EXPECT_EQ(m->k, 1e99);
    EXPECT_EQ(weightsof(m), (std::vector<double>{0, 0}));
    // A constant above 1 scales all down by the largest: (1, 0.25), and 1 + k = (1 + k)
    // (1 + k/4) has its root at k = -1.
    setweights(m, {2, 0.5});
    m->computek();
    EXPECT_EQ(weightsof(m), (std::vector<double>{1, 0.25}));
    EXPECT_NEAR(m->k, -1, 1e-5);
    // wadj multiplies every weight, then solves again.
    setweights(m, {0.05, 0.05});
    // Doubled, the weights are the 0.1 pair whose k is 80. Solving without the multiplication
    // would give (1 - 0.1) / 0.0025 = 360.
    EXPECT_EQ(m->wadj(2), 1);
    EXPECT_NEAR(m->k, 80, 0.08);
}

TEST_F(MufTest, RenormalisingAndMultiplicativeRenormalising) {
    muf* m = pm.overallmuf();
    setweights(m, {1, 3});
    // Renormalising makes the MUF additive, so this k has to be cleared along with the division by
    // 1 + 3.
    m->k = 2;
    m->renorm();
    EXPECT_EQ(weightsof(m), (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(m->k, 0);
    setweights(m, {0, 0});
    // A sum of 0 cannot be divided by; the weights stay 0 instead of turning into NaN.
    m->renorm();
    EXPECT_EQ(weightsof(m), (std::vector<double>{0, 0}));
    // These sum to 1 - 2^-53: normalised already, they stay to the bit, where dividing them by
    // their sum again would move them at every recomputation.
    const std::vector<double> normalised = {0.6588442315322043, 0.3411557684677956};
    setweights(m, normalised);
    m->renorm();
    EXPECT_EQ(weightsof(m), normalised);

    // p = 1.5 * 1.5 - 1 = 1.25: k = 1.25, weights 0.5 / 1.25.
    setweights(m, {0.5, 0.5});
    // The result satisfies the scaling equation: with k = 1.25 and weights 0.4, (1 + 1.25 * 0.4)^2
    // = 2.25 = 1 + k.
    m->multrenorm();
    EXPECT_DOUBLE_EQ(m->k, 1.25);
    EXPECT_DOUBLE_EQ(m->weights.d(0), 0.4);
    EXPECT_FALSE(m->invalid);
    // p within 0.001 of 0: additive.
    setweights(m, {0.0004, 0.0004});
    // Here p = 1.0004^2 - 1, about 0.0008, so the weights are divided by their sum, 0.0004 /
    // 0.0008 = 0.5, and not by a p close to 0.
    m->multrenorm();
    EXPECT_EQ(m->k, 0);
    EXPECT_DOUBLE_EQ(m->weights.d(0), 0.5);
}

// ---- validity ----

TEST_F(MufTest, CheckNegMarksTheMufAndReportsOnce) {
    muf* m = pm.overallmuf();
    setweights(m, {0.5, 0.5});
    m->checkneg();
    EXPECT_FALSE(m->invalid);
    // Cleared first, so that the flag found set below comes from the failing check.
    a.wtsstale = false;
    setweights(m, {1.2, -0.2});
    m->checkneg();
    EXPECT_TRUE(m->invalid);
    EXPECT_TRUE(a.wtsstale); // the next calcws replaces it
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"Negative weight computed, resetting MUF"});
    // Still the set's MUF, usable by the operation that ran the check.
    EXPECT_EQ(pm.overallmuf(), m);
    // The check only marks the MUF; the weights stay as they were until the replacement.
    EXPECT_EQ(m->weights.d(0), 1.2);

    // This is the same object as m, as the pointer comparison above shows, so the mark left by the
    // first half is cleared by hand.
    muf* other = pm.overallmuf();
    other->invalid = false;
    setweights(other, {0.5, 0.5});
    // The weights are valid by themselves, so it is k below -1 that makes this check fail. A k of
    // exactly -1 is a root computek can return.
    other->k = -1.5;
    other->checkneg();
    EXPECT_TRUE(other->invalid);
}

TEST_F(MufTest, InvalidMufIsReplacedOnceTheCalculationEnds) {
    measure* m0 = a.m(0);
    measure* m1 = pm.addmeasure();
    // A is better on both sides: the implied ratio is negative.
    pm.givetrades({pm.maketrade(m0, m1, 1, 0, 1, 0)});
    muf* old = pm.overallmuf();
    // A setting of the MUF that is not a computed result; the replacement has to take it over.
    old->allowreps = 0;
    // The trade has to count as an assessment, since an unassessed MUF would get equal weights
    // without the ratio being solved.
    ASSERT_EQ(old->status, 2);
    pm.set()->calcws();
    // Fetched again because calcws puts another MUF in the set; old is not used from here on.
    muf* now = pm.overallmuf();
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"Negative weight computed, resetting MUF"});
    EXPECT_EQ(now->isA(), cid::addmuf);
    EXPECT_FALSE(now->invalid);
    EXPECT_EQ(now->status, 0);
    EXPECT_EQ(now->allowreps, 0);
    EXPECT_EQ(weightsof(now), (std::vector<double>{0.5, 0.5}));
    EXPECT_DOUBLE_EQ(m0->overallweight, 0.5);
    // The replacement was made within calcws, so no stale mark is left to ask for another
    // calculation.
    EXPECT_FALSE(a.wtsstale);
}

TEST_F(MufTest, InvalidMufBelowIsReplacedBeforeTheGoalAboveUsesIt) {
    goal* g = pm.addgoal();
    measure* m1 = pm.addmeasure(g);
    measure* m2 = pm.addmeasure(g);
    tradeset* t = pm.set();
    // Gives the goal a MUF of its own. Without it m1 and m2 would be expanded into the overall MUF
    // and there would be no MUF below to fail.
    t->addmuffor(g);
    pm.givetrades({pm.maketrade(m1, m2, 1, 0, 1, 0)});
    ASSERT_EQ(g->muffor(t)->status, 2);
    t->calcws();
    muf* below = g->muffor(t);
    ASSERT_NE(below, nullptr);
    EXPECT_FALSE(below->invalid);
    EXPECT_EQ(weightsof(below), (std::vector<double>{0.5, 0.5}));
    // One report for one failure: neither the replacement nor the calculation of the goal above
    // adds a second.
    EXPECT_EQ(a.errors().size(), 1u);
    // The overall MUF (measure 0 and the goal, unassessed) shares equally.
    EXPECT_DOUBLE_EQ(m1->overallweight, 0.25);
    // The goal gets 1/2 of the whole, and m1 half of that through the replaced MUF, hence the 0.25
    // above.
    EXPECT_DOUBLE_EQ(g->overallweight, 0.5);
}

// ---- the computation over the hierarchy ----

TEST_F(MufTest, UnassessedMufGetsEqualWeights) {
    pm.addmeasure();
    pm.addmeasure();
    muf* m = pm.overallmuf();
    // Weights and k are both wrong on purpose: with status 0 the computation has to overwrite
    // them, not normalise them.
    setweights(m, {0.7, 0.2, 0.1});
    m->k = 3;
    m->calcmuf(pm.set());
    EXPECT_EQ(weightsof(m), (std::vector<double>{1.0 / 3, 1.0 / 3, 1.0 / 3}));
    EXPECT_EQ(m->k, 0);
    EXPECT_EQ(m->solved, 0);
}

TEST_F(MufTest, AllocateGivesOverallWeights) {
    goal* g = pm.addgoal();
    measure* m1 = pm.addmeasure(g);
    measure* m2 = pm.addmeasure(g);
    tradeset* t = pm.set();
    t->addmuffor(g);
    muf* top = pm.overallmuf();
    muf* below = g->muffor(t);
    ASSERT_EQ(membersof(top), (std::vector<member*>{a.m(0), g}));
    // Additive: w x, even when the weights do not sum to 1.
    setweights(top, {0.2, 0.4});
    setweights(below, {0.3, 0.6});
    // allocate chooses its rule by the k of each MUF. With both at 0 the goal passes on 0.4 * 0.3
    // = 0.12 and 0.4 * 0.6 = 0.24.
    top->k = 0;
    below->k = 0;
    top->allocate(1.0, t);
    EXPECT_DOUBLE_EQ(a.m(0)->overallweight, 0.2);
    EXPECT_DOUBLE_EQ(g->overallweight, 0.4);
    EXPECT_DOUBLE_EQ(m1->overallweight, 0.12);
    EXPECT_DOUBLE_EQ(m2->overallweight, 0.24);
    // Multiplicative: divided by the sum of the weights.
    top->k = 0.5;
    top->allocate(2.0, t);
    EXPECT_DOUBLE_EQ(a.m(0)->overallweight, 0.2 * 2 / 0.6);
    // Only the top MUF divides by its sum: the goal gets 0.4 * 2 / 0.6, about 1.333. The MUF below
    // still has k = 0, so m2 gets 0.6 of that, 0.8, with no division by 0.9.
    EXPECT_DOUBLE_EQ(m2->overallweight, 0.6 * (0.4 * 2 / 0.6));
}

TEST_F(MufTest, SetdefaultFavoursAssessedGoals) {
    goal* g = pm.addgoal();
    pm.addmeasure(g);
    pm.addmeasure(g);
    pm.set()->addmuffor(g);
    muf* top = pm.overallmuf();
    ASSERT_EQ(membersof(top), (std::vector<member*>{a.m(0), g}));
    setweights(top, {0.9, 0.1});
    // The goal's MUF is still unassessed, so the weights just set are dropped for equal ones.
    top->setdefault();
    EXPECT_EQ(weightsof(top), (std::vector<double>{0.5, 0.5}));

    // Now the goal counts as 1 whatever its own weight was, while the measure keeps its 0.3.
    // Divided by the sum 1.3 they become about 0.23 and 0.77.
    g->muffor(pm.set())->status = 1;
    setweights(top, {0.3, 0.1});
    top->setdefault();
    EXPECT_EQ(weightsof(top), (std::vector<double>{0.3 / 1.3, 1 / 1.3}));
}

// ---- membership ----

TEST_F(MufTest, MembersExpandGoalsWithoutTheirOwnMuf) {
    goal* g = pm.addgoal();
    goal* h = pm.addgoal(g);
    measure* m1 = pm.addmeasure(g);
    measure* m2 = pm.addmeasure(h);
    muf* top = pm.overallmuf();
    // Members in hierarchy order, goals without a MUF of their own expanded in place.
    EXPECT_EQ(membersof(top), (std::vector<member*>{a.m(0), m2, m1}));
    // A fresh MUF for the overall goal takes its members with equal weights.
    std::unique_ptr<muf> fresh(top->fresh(pm.top(), pm.set()));
    EXPECT_EQ(membersof(fresh.get()), membersof(top));
    EXPECT_EQ(weightsof(fresh.get()), (std::vector<double>{1.0 / 3, 1.0 / 3, 1.0 / 3}));

    // m2 leaves the overall MUF for the MUF of h, and h joins the overall one at the end, not at
    // the place m2 had.
    pm.set()->addmuffor(h);
    EXPECT_EQ(membersof(pm.overallmuf()), (std::vector<member*>{a.m(0), m1, h}));
    EXPECT_EQ(membersof(h->muffor(pm.set())), std::vector<member*>{m2});
}

TEST_F(MufTest, DeletingAMember) {
    measure* m1 = pm.addmeasure();
    muf* top = pm.overallmuf();
    setweights(top, {0.25, 0.75});
    top->delmember(pm.top()); // not a member: nothing changes
    EXPECT_EQ(weightsof(top), (std::vector<double>{0.25, 0.75}));
    top->delmember(a.m(0));
    EXPECT_EQ(membersof(top), std::vector<member*>{m1});
    // The weight goes with its member and the rest are not renormalised: 0.75 stays 0.75.
    EXPECT_EQ(weightsof(top), std::vector<double>{0.75});
    // Members are appended, so measure 0 now comes after m1 although its index is lower.
    top->addmember(a.m(0), 0.1);
    EXPECT_EQ(membersof(top), (std::vector<member*>{m1, a.m(0)}));
    top->flushall();
    EXPECT_EQ(top->members.GetItemsInContainer(), 0);
    EXPECT_EQ(top->weights.GetItemsInContainer(), 0);
}

TEST_F(MufTest, MovingMembersKeepsTheirWeights) {
    goal* g = pm.addgoal();
    measure* m1 = pm.addmeasure(g);
    measure* m2 = pm.addmeasure(g);
    muf* top = pm.overallmuf();
    setweights(top, {0.5, 0.2, 0.3});
    // Marks the weights as assessed; movemembers would otherwise hand over zeros, as the last case
    // shows.
    top->status = 1;
    auto target = std::unique_ptr<muf>(makeaddmuf(nullptr, pm.set()));
    target->movemembers(g, top, 2.0);
    EXPECT_EQ(membersof(top), std::vector<member*>{a.m(0)});
    EXPECT_EQ(membersof(target.get()), (std::vector<member*>{m1, m2}));
    // Each moved weight times the scale: 0.2 * 2 and 0.3 * 2.
    EXPECT_EQ(weightsof(target.get()), (std::vector<double>{0.4, 0.6}));
    // Scale 1 renormalises; an unassessed old MUF hands over no weights.
    auto other = std::unique_ptr<muf>(makeaddmuf(nullptr, pm.set()));
    target->status = 1;
    setweights(target.get(), {0.2, 0.6});
    other->movemembers(g, target.get(), 1.0);
    // 0.2 and 0.6 divided by their sum 0.8.
    EXPECT_DOUBLE_EQ(other->weights.d(0), 0.25);
    EXPECT_DOUBLE_EQ(other->weights.d(1), 0.75);
    auto last = std::unique_ptr<muf>(makeaddmuf(nullptr, pm.set()));
    other->status = 0;
    last->movemembers(g, other.get(), 1.0);
    EXPECT_EQ(weightsof(last.get()), (std::vector<double>{0, 0}));
}

TEST_F(MufTest, CopyDataTakesSharedMembersWeights) {
    measure* m1 = pm.addmeasure();
    measure* m2 = pm.addmeasure();
    muf* top = pm.overallmuf();
    // A MUF of another class with its members in another order, so a copy by position would give
    // 0.6, 0.3, 0.1.
    auto src = std::unique_ptr<muf>(makeratiomuf(nullptr, pm.set()));
    src->addmember(m2, 0.6);
    src->addmember(a.m(0), 0.3);
    src->addmember(m1, 0.1);
    setweights(top, {0, 0, 0});
    src->status = 0;
    // The qualified call runs the version of muf itself, whatever class top has. With the source's
    // status at 0 nothing is taken.
    top->muf::copydata(src.get());
    EXPECT_EQ(weightsof(top), (std::vector<double>{0, 0, 0}));
    src->status = 1;
    top->muf::copydata(src.get());
    // Position i of the source names the member whose weight is taken.
    EXPECT_EQ(weightsof(top), (std::vector<double>{0.3, 0.1, 0.6}));
}

TEST_F(MufTest, DeepCopiesOwnTheirWeightsAndTerm) {
    pm.addmeasure();
    muf* top = pm.overallmuf();
    top->setiact(new multiact(multiact::minimum));
    setweights(top, {0.3, 0.7});
    top->k = 0.5;
    top->status = 1;
    top->allowreps = 0;
    std::unique_ptr<muf> d(top->dup());
    EXPECT_EQ(d->isA(), top->isA());
    EXPECT_EQ(membersof(d.get()), membersof(top));
    EXPECT_EQ(weightsof(d.get()), weightsof(top));
    // The numbers are separate objects, so changing a weight of the copy leaves the original
    // alone. The members compared above are the same pointers, shared by both.
    EXPECT_NE(d->weights.n(0), top->weights.n(0));
    ASSERT_NE(d->iact, top->iact);
    EXPECT_EQ(static_cast<multiact*>(d->iact)->rule, multiact::minimum);
    EXPECT_EQ(d->k, 0.5);
    EXPECT_EQ(d->status, 1);
    EXPECT_EQ(d->allowreps, 0);
    EXPECT_TRUE(d->isNonAdditive());
    // The caller owns the term returned.
    std::unique_ptr<interact> pasted(top->pasteiact());
    EXPECT_EQ(pasted->isA(), cid::multiact);
    EXPECT_EQ(pasted->status, 2);
}

TEST_F(MufTest, ImpliedTradeoffsOnlyWhenAsked) {
    measure* m1 = pm.addmeasure();
    measure* m2 = pm.addmeasure();
    muf* top = pm.overallmuf();
    setweights(top, {0.25, 0.5, 0.25});
    tradearr list;
    a.impliedtrades = false;
    top->muf::createtrades(&list);
    EXPECT_EQ(list.GetItemsInContainer(), 0);
    a.impliedtrades = true;
    top->muf::createtrades(&list);
    // Three members give two tradeoffs, one for each member other than the leading m1.
    ASSERT_EQ(list.GetItemsInContainer(), 2);
    // From the member of the largest weight to each other one.
    EXPECT_EQ(list.tr(0)->mem1, m1);
    EXPECT_EQ(list.tr(0)->mem2, a.m(0));
    EXPECT_EQ(list.tr(1)->mem2, m2);
    std::u16string lead = m1->name();
    std::u16string other = a.m(0)->name();
    EXPECT_EQ(list.tr(0)->namestr(), lead + u" vs. " + other);
    setweights(top, {0, 0, 0});
    // Emptied first, so that the count of 0 shows that all-zero weights, which have no leading
    // member, yield no tradeoffs.
    list.Flush();
    top->muf::createtrades(&list);
    EXPECT_EQ(list.GetItemsInContainer(), 0);
}

// ---- records ----

TEST_F(MufTest, RecordRoundTrip) {
    measure* m1 = pm.addmeasure();
    muf* top = pm.overallmuf();
    top->setiact(new multiact(multiact::unionof));
    setweights(top, {0.4, 0.6});
    top->k = 0.25;
    top->status = 1;
    top->solved = 1;
    top->oldtype = 3;
    bytes first = a.record(*top);
    // Built without a goal: mgoal and the members must come from the record.
    addmuf back(nullptr, pm.set());
    ASSERT_TRUE(a.readrecord(back, first));
    EXPECT_EQ(back.mgoal, pm.top());
    // Members are stored as class id and index, so reading finds the model's own objects and the
    // pointers compare equal.
    EXPECT_EQ(membersof(&back), (std::vector<member*>{a.m(0), m1}));
    EXPECT_EQ(weightsof(&back), (std::vector<double>{0.4, 0.6}));
    EXPECT_EQ(back.k, 0.25);
    EXPECT_EQ(back.status, 1);
    EXPECT_EQ(back.solved, 1);
    EXPECT_EQ(back.oldtype, 3);
    ASSERT_EQ(back.iact->isA(), cid::multiact);
    EXPECT_EQ(static_cast<multiact*>(back.iact)->rule, multiact::unionof);
    // Writing the copy again must give the same bytes, which also covers stored values not
    // compared one by one.
    EXPECT_EQ(a.record(back), first);
    // The head: solved, k, oldtype, goal index, then the member references.
    bytes head = rec()
                     .i32(1)
                     .f64(0.25)
                     .i32(3)
                     .i32(0)
                     .u16(cid::qzarray)
                     .i32(2)
                     .u16(cid::measure)
                     .i32(0)
                     .u16(cid::measure)
                     .i32(1);
    // Compares just the first 38 bytes; what follows the member references is covered by the round
    // trip alone.
    EXPECT_EQ(bytes(first.begin(), first.begin() + static_cast<long>(head.size())), head);
}

} // namespace
