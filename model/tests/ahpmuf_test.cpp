// Tests of the AHP MUF: weights from priorities, representatives, copies and member changes.
#include "model/core/sortkeys.h"
#include "model/prefs/ahpmuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/core/qzint.h"
#include "model/core/setsort.h"
#include "model/prefs/smartmuf.h"
#include "model/tests/prefsmodel.h"

namespace {

class AhpmufTest : public ::testing::Test {
protected:
    // Replaces the overall MUF by an AHP MUF and returns it.
    ahpmuf* overallahp() {
        auto* m = new ahpmuf(pm.top(), pm.set());
        pm.set()->mufs.set(m, 0);
        return m;
    }
    static void compare(ahparray& m, int i, int j, double value) {
        m.nv(i)->set(value, j);
        m.nv(j)->set(1.0, i);
    }
    void recompute() {
        a.wtsstale = true;
        pm.set()->calcws();
    }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
};

TEST_F(AhpmufTest, WeightsAreThePriorities) {
    pm.addmeasure();
    ahpmuf* m = overallahp();
    EXPECT_EQ(m->isA(), cid::ahpmuf);
    EXPECT_EQ(std::u16string(m->mufname()), u"Analytic Hierarchy Process");
    EXPECT_EQ(m->ahpmat->reps.mem(1), a.m(1));
    compare(*m->ahpmat, 0, 1, 3.0);
    EXPECT_EQ(m->setstat(), 2);
    recompute();
    m = static_cast<ahpmuf*>(pm.overallmuf());
    EXPECT_NEAR(m->weights.d(0), 0.75, 1e-9);
    EXPECT_NEAR(m->weights.d(1), 0.25, 1e-9);

    pm.addmeasure();
    m = overallahp();
    compare(*m->ahpmat, 0, 1, 2.0);
    compare(*m->ahpmat, 0, 2, 4.0);
    compare(*m->ahpmat, 1, 2, 2.0);
    m->setstat();
    recompute();
    EXPECT_NEAR(m->weights.d(0), 4.0 / 7, 1e-9);
    EXPECT_NEAR(m->weights.d(1), 2.0 / 7, 1e-9);
    EXPECT_NEAR(m->weights.d(2), 1.0 / 7, 1e-9);
    m->ahpmat->calclmax();
    EXPECT_NEAR(m->ci(), 0.0, 1e-9);
    EXPECT_EQ(m->cr(), 0.0);
    EXPECT_NEAR(m->lambdamax(), 3.0, 1e-9);
    // Not assessed: the default weights.
    m->ahpmat->nv(1)->set(-1.0, 0);
    m->ahpmat->nv(2)->set(-1.0, 0);
    m->ahpmat->nv(2)->set(-1.0, 1);
    EXPECT_EQ(m->setstat(), 0);
    recompute();
    EXPECT_NEAR(m->weights.d(0), 1.0 / 3, 1e-12);
}

TEST_F(AhpmufTest, RepresentedSubGoal) {
    goal* g = pm.addgoal();
    measure* m1 = pm.addmeasure(g);
    pm.addmeasure(g);
    pm.set()->addmuffor(g);
    ahpmuf* m = overallahp();
    ASSERT_EQ(membersof(m), (std::vector<member*>{a.m(0), g}));
    m->ahpmat->reps.set(m1, 1); // m1 has weight 0.5 within g
    compare(*m->ahpmat, 0, 1, 1.0);
    m->setstat();
    recompute();
    // Raw shares 0.5 and 0.5 / 0.5: weights 1/3 and 2/3.
    EXPECT_NEAR(m->weights.d(0), 1.0 / 3, 1e-9);
    EXPECT_NEAR(m->weights.d(1), 2.0 / 3, 1e-9);

    // The sort of the MUF's members lists the representatives.
    std::unique_ptr<qzint> byname(setsort(&a, pm.top(), -7, IDC_SORT_NOMINAL, IDC_SORT_ASCENDING));
    ASSERT_EQ(byname->GetItemsInContainer(), 2);

    // Deleting the representative hands the representation to its parent goal.
    a.delmeas(m1, false);
    EXPECT_EQ(m->ahpmat->reps.mem(1), g);
}

TEST_F(AhpmufTest, CopyDataBuildsAConsistentMatrix) {
    pm.addmeasure();
    pm.addmeasure();
    smartmuf source(pm.top(), pm.set());
    setweights(&source, {0.5, 0.3, 0.2});
    source.status = 2;
    ahpmuf m(pm.top(), pm.set());
    m.copydata(&source);
    EXPECT_EQ(m.status, 2);
    EXPECT_EQ(m.ahpmat->setstat(), 2);
    EXPECT_DOUBLE_EQ(m.ahpmat->cell(0, 1), 5.0 / 3);
    EXPECT_DOUBLE_EQ(m.ahpmat->cell(0, 2), 2.5);
    EXPECT_DOUBLE_EQ(m.ahpmat->cell(1, 2), 1.5);
    m.solvek();
    EXPECT_EQ(weightsof(&m).size(), 3u);
    EXPECT_NEAR(m.weights.d(0), 0.5, 1e-9);
    EXPECT_NEAR(m.weights.d(2), 0.2, 1e-9);
    // A goal of one member, or of none, has no pair to compare: the defaults stand.
    for (int members : {1, 0}) {
        goal* g = pm.addgoal();
        for (int k = 0; k < members; ++k)
            pm.addmeasure(g);
        smartmuf assessed(g, pm.set());
        assessed.status = 2;
        ahpmuf few(g, pm.set());
        few.copydata(&assessed);
        EXPECT_EQ(few.status, 0) << members << " member(s)";
    }
}

TEST_F(AhpmufTest, AddingAndDeletingMembers) {
    pm.addmeasure();
    pm.addmeasure();
    ahpmuf* m = overallahp();
    std::unique_ptr<measure> owned(makemeasure(3, &a, pm.top()));
    measure* extra = owned.get();
    m->addmember(extra, 0.0);
    EXPECT_DOUBLE_EQ(m->weights.d(3), 0.25);
    EXPECT_EQ(m->ahpmat->items(), 4);
    EXPECT_EQ(m->ahpmat->reps.mem(3), extra);
    m->addmember(extra, 0.5); // already a member: nothing
    EXPECT_EQ(m->members.GetItemsInContainer(), 4);
    m->delmember(a.m(1));
    EXPECT_EQ(m->ahpmat->items(), 3);
    EXPECT_EQ(m->ahpmat->reps.mem(1), a.m(2));
    m->delmember(extra);
}

TEST_F(AhpmufTest, DupFindsPastedRepresentativesWithoutChangingTheSource) {
    measure* m1 = pm.addmeasure();
    ahpmuf* m = overallahp();
    compare(*m->ahpmat, 0, 1, 3.0);
    m->setstat(); // assessed: the measure added below does not reset it
    // An ordinary copy: the same representatives, own cells.
    std::unique_ptr<muf> plain(m->dup());
    auto* copy = static_cast<ahpmuf*>(plain.get());
    EXPECT_EQ(copy->ahpmat->reps.mem(1), m1);
    EXPECT_EQ(copy->ahpmat->cell(0, 1), 3.0);
    EXPECT_EQ(copy->ahpmat->repids, nullptr);

    // A clipboard copy: the recorded numbers find the pasted objects (plus 10000).
    a.setunique();
    m->recordunique();
    measure* pasted = pm.addmeasure();
    pasted->unique = m1->unique + 10000;
    std::unique_ptr<muf> again(m->dup());
    auto* pastecopy = static_cast<ahpmuf*>(again.get());
    EXPECT_EQ(pastecopy->ahpmat->reps.mem(1), pasted);
    // Measure 0 has no pasted twin: its member stands in.
    EXPECT_EQ(pastecopy->ahpmat->reps.mem(0), a.m(0));
    EXPECT_EQ(pastecopy->ahpmat->cell(0, 1), 3.0);
    EXPECT_EQ(m->ahpmat->repids->i(1), m1->unique);
}

TEST_F(AhpmufTest, MovingMembersKeepsTheirJudgements) {
    goal* g = pm.addgoal();
    measure* m1 = pm.addmeasure(g);
    measure* m2 = pm.addmeasure(g);
    ahpmuf* top = overallahp();
    ASSERT_EQ(membersof(top), (std::vector<member*>{a.m(0), m1, m2}));
    compare(*top->ahpmat, 0, 1, 2.0);
    compare(*top->ahpmat, 0, 2, 4.0);
    compare(*top->ahpmat, 1, 2, 2.0);
    top->setstat();
    // The goal gets its own MUF of the same kind, taking over m1 and m2 with their comparison.
    pm.set()->addmuffor(g);
    auto* own = static_cast<ahpmuf*>(g->muffor(pm.set()));
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->isA(), cid::ahpmuf);
    ASSERT_EQ(membersof(own), (std::vector<member*>{m1, m2}));
    EXPECT_EQ(own->ahpmat->cell(0, 1), 2.0);
    EXPECT_EQ(own->ahpmat->cell(1, 0), 1.0);
    EXPECT_EQ(own->ahpmat->reps.mem(1), m2);
    EXPECT_NEAR(own->weights.d(0), 2.0 / 3, 1e-9);
}

TEST_F(AhpmufTest, RecordRoundTrip) {
    pm.addmeasure();
    ahpmuf* m = overallahp();
    compare(*m->ahpmat, 0, 1, 3.0);
    m->ahpmat->adjust = ahparray::ideal;
    m->setstat();
    ahpmuf back(nullptr, pm.set());
    bytes first = a.record(*m);
    ASSERT_TRUE(a.readrecord(back, first));
    EXPECT_EQ(back.ahpmat->adjust, ahparray::plain);
    EXPECT_EQ(back.ahpmat->cell(0, 1), 3.0);
    EXPECT_EQ(back.ahpmat->reps.mem(1), a.m(1));
    EXPECT_EQ(back.status, 2);
    m->ahpmat->adjust = ahparray::plain;
    EXPECT_EQ(a.record(back), a.record(*m));
}

} // namespace
