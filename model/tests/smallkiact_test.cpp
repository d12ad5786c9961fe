// Tests of the interaction term assessed by a given scaling constant ("Set a Small k").
#include "model/prefs/smallkiact.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/classids.h"
#include "model/prefs/directmuf.h"
#include "model/tests/prefsmodel.h"

namespace {

TEST(SmallkiactTest, GivenConstantRescalesTheWeights) {
    prefsmodel pm;
    pm.addmeasure();
    measure* m2 = pm.addmeasure();
    directmuf mf(pm.top(), pm.set());
    setweights(&mf, {0.2, 0.3, 0.5});
    smallkiact t(pm.a.m(1), 0.6);
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(std::u16string(t.intername()), u"Set a Small k");
    EXPECT_EQ(t.solvek(&mf), 1);
    EXPECT_NEAR(mf.weights.d(0), 0.4, 1e-12);
    EXPECT_NEAR(mf.weights.d(1), 0.6, 1e-12);
    EXPECT_NEAR(mf.weights.d(2), 1.0, 1e-12);
    // k solves 1 + k = (1 + 0.4k)(1 + 0.6k)(1 + k): k = -1 ... 0.
    EXPECT_LT(mf.k, 0.0);
    EXPECT_GT(mf.k, -1.0);
    // A member the MUF does not hold, or a zero weight: nothing.
    smallkiact none(nullptr, 0.5);
    EXPECT_EQ(none.solvek(&mf), 0);
    setweights(&mf, {0.2, 0.0, 0.5});
    EXPECT_EQ(t.solvek(&mf), 0);
    (void)m2;
}

TEST(SmallkiactTest, AdditiveMufIteratesItsTradeoffs) {
    prefsmodel pm;
    measure* m1 = pm.addmeasure();
    addmuf* mf = static_cast<addmuf*>(pm.overallmuf());
    smallkiact t(pm.a.m(0), 0.3);
    EXPECT_EQ(t.solvek(mf), 0);
    EXPECT_EQ(pm.a.errors().back(), u"solvek: couldn't find original tradeoff");
    // Equal weights by a tradeoff; the constant 0.3 for both gives 1 + k = (1 + 0.3k)^2.
    pm.givetrades({pm.maketrade(pm.a.m(0), m1, 0, 1, 1, 0)});
    mf = static_cast<addmuf*>(pm.overallmuf());
    setweights(mf, {0.5, 0.5});
    EXPECT_EQ(t.solvek(mf), 1);
    EXPECT_NEAR(mf->k, 40.0 / 9, 1e-2);
    EXPECT_NEAR(mf->weights.d(0), 0.3, 1e-3);
    EXPECT_NEAR(mf->weights.d(1), 0.3, 1e-3);
}

TEST(SmallkiactTest, DeletedMemberAndRecords) {
    prefsmodel pm;
    measure* m1 = pm.addmeasure();
    smallkiact t(m1, 0.25);
    t.status = 2;
    smallkiact back;
    roundtrip(pm.a, t, back);
    EXPECT_EQ(back.member, m1);
    EXPECT_EQ(back.kval, 0.25);
    t.delmember(pm.a.m(0)); // another member: nothing
    EXPECT_EQ(t.member, m1);
    t.delmember(m1);
    EXPECT_EQ(t.member, nullptr);
    EXPECT_EQ(t.kval, 0.0);
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(pm.a.record(t), bytes(rec().i32(0).u16(cid::measure).i32(-1).f64(0)));
    smallkiact cleared;
    ASSERT_TRUE(pm.a.readrecord(cleared, pm.a.record(t)));
    EXPECT_EQ(cleared.member, nullptr);
}

TEST(SmallkiactTest, CopiesKeepOrFindTheirMember) {
    prefsmodel pm;
    measure* m1 = pm.addmeasure();
    directmuf mf(pm.top(), pm.set());
    smallkiact t(m1, 0.25);
    std::unique_ptr<interact> same(t.dup(&mf));
    ASSERT_EQ(same->isA(), cid::smallkiact);
    EXPECT_EQ(static_cast<smallkiact*>(same.get())->member, m1);

    // A clipboard copy records the unique number and finds the pasted member (plus 10000).
    pm.a.setunique();
    t.recordunique();
    EXPECT_EQ(t.member, nullptr);
    EXPECT_EQ(t.memnum, m1->unique);
    std::unique_ptr<interact> lost(t.dup(&mf));
    EXPECT_EQ(lost->isA(), cid::interact);
    measure* pasted = pm.addmeasure();
    pasted->unique = m1->unique + 10000;
    std::unique_ptr<interact> found(t.dup(&mf));
    ASSERT_EQ(found->isA(), cid::smallkiact);
    EXPECT_EQ(static_cast<smallkiact*>(found.get())->member, pasted);
    EXPECT_EQ(static_cast<smallkiact*>(found.get())->kval, 0.25);
    EXPECT_EQ(t.memnum, m1->unique); // the source is not changed
}

} // namespace
