// Portfolio groups, scenarios and budgets: defaults, copies, deletion cascades and records.
#include "model/prefs/Scenario.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/prefs/Group.h"
#include "model/prefs/tradeset.h"
#include "model/tests/recordinganalysis.h"

namespace {

// Budget positions as ints (a literal 0 would also be a null member).
const int first = 0;
const int second = 1;

} // namespace

TEST(Scenario, Defaults) {
    recordinganalysis a;
    a.initqz(true);
    Scenario* s = a.scen(0);
    EXPECT_EQ(s->namestr, u"New Scenario");
    EXPECT_EQ(s->idstr, u"1");
    EXPECT_EQ(s->benefitMember, a.g(0));
    EXPECT_EQ(s->prefSet, a.tset(0));
    EXPECT_EQ(s->baseline, 0.5);
    EXPECT_EQ(s->curSens, -1);
    EXPECT_EQ(s->method, 0);
    EXPECT_EQ(s->iterLimit, 1000000);
    EXPECT_EQ(s->getnamarr(), &a.scenarios);
}

TEST(Scenario, Budgets) {
    recordinganalysis a;
    a.initqz(true);
    Scenario* s = a.scen(0);
    measure* cost = a.m(0);
    measure* other = newmeasure(a, a.g(0));
    scenarioBudget b(cost, 100);
    b.active = false;
    s->addBudget(&b);
    s->addBudget(nullptr);
    ASSERT_EQ(s->getNumBudgets(), 1);
    EXPECT_NE(s->getBudget(first), &b);
    EXPECT_EQ(s->getBudget(cost)->amount, 100.0);
    EXPECT_FALSE(s->getBudget(first)->active);
    EXPECT_EQ(s->getBudget(other), nullptr);
    EXPECT_EQ(s->getBudget(second), nullptr);
    EXPECT_EQ(s->budgetIdx(cost), 0);
    EXPECT_EQ(s->budgetIdx(other), -1);
    s->addBudget(&b);
    s->getBudget(second)->member = other;
    EXPECT_EQ(s->getTotalBudget(), 200.0); // inactive budgets count too
    s->getBudget(first)->setBudget(-5);
    EXPECT_EQ(s->getBudget(first)->getBudget(), 100.0);
    s->setBudget(0, new scenarioBudget(other, 7));
    EXPECT_EQ(s->getBudget(first)->amount, 7.0);
    scenarioBudget ignored(other, 1);
    s->setBudget(5, &ignored);
    EXPECT_EQ(s->getNumBudgets(), 2);
}

TEST(Scenario, DupIsIndependent) {
    recordinganalysis a;
    a.initqz(true);
    Scenario* s = a.scen(0);
    scenarioBudget b(a.m(0), 50);
    s->addBudget(&b);
    s->baseline = 0.25;
    s->method = 2;
    s->iterLimit = 99;
    s->curSens = 3;
    std::unique_ptr<Scenario> copy(s->dup());
    EXPECT_EQ(copy->namestr, u"New Scenario1");
    EXPECT_EQ(copy->idstr, u"2");
    ASSERT_EQ(copy->getNumBudgets(), 1);
    EXPECT_NE(copy->getBudget(first), s->getBudget(first));
    EXPECT_EQ(copy->getBudget(first)->member, a.m(0));
    EXPECT_EQ(copy->baseline, 0.25);
    EXPECT_EQ(copy->method, 2);
    EXPECT_EQ(copy->iterLimit, 99);
    EXPECT_EQ(copy->curSens, -1);
    EXPECT_EQ(copy->prefSet, s->prefSet);
}

TEST(Scenario, DeletionCascades) {
    recordinganalysis a;
    a.initqz(true);
    goal* g = newgoal(a, a.g(0));
    measure* cost = newmeasure(a, g);
    Scenario* s = a.scen(0);
    scenarioBudget b(cost, 10);
    s->addBudget(&b);
    s->benefitMember = g;
    EXPECT_TRUE(a.delmeas(cost, false));
    EXPECT_EQ(s->getNumBudgets(), 0);
    EXPECT_EQ(s->benefitMember, g);
    EXPECT_TRUE(a.delgoal(g, false));
    EXPECT_EQ(s->benefitMember, a.g(0));
    a.addtradeset(a.tset(0)->dupts());
    s->swap(a.tset(0), a.tset(1));
    EXPECT_EQ(s->prefSet, a.tset(1));
    s->swap(a.tset(0), a.tset(1));
    EXPECT_EQ(s->prefSet, a.tset(1));
}

TEST(Scenario, Records) {
    recordinganalysis a;
    a.initqz(true);
    a.addtradeset(a.tset(0)->dupts());
    measure* cost = newmeasure(a, a.g(0));
    Scenario* s = a.scen(0);
    scenarioBudget b(cost, 12.5);
    s->addBudget(&b);
    s->benefitMember = cost;
    s->prefSet = a.tset(1);
    s->baseline = 0.3;
    s->method = 1;
    s->iterLimit = 500;
    s->curSens = 2;
    std::unique_ptr<Scenario> fresh(static_cast<Scenario*>(makeobject(cid::Scenario, &a)));
    roundtrip(a, *s, *fresh);
    EXPECT_EQ(fresh->benefitMember, cost);
    EXPECT_EQ(fresh->prefSet, a.tset(1));
    EXPECT_EQ(fresh->getBudget(first)->member, cost);
    EXPECT_EQ(fresh->getBudget(first)->amount, 12.5);
    EXPECT_EQ(fresh->curSens, 2);
    EXPECT_EQ(fresh->iterLimit, 500);

    scenarioBudget goalbudget(a.g(0), 3);
    scenarioBudget freshbudget;
    bytes rb = roundtrip(a, goalbudget, freshbudget);
    EXPECT_EQ(rb, bytes(rec().i32(0).u16(cid::goal).f64(3).i32(1)));
    EXPECT_EQ(freshbudget.member, a.g(0));

    // An older budget record, read and kept only as read.
    budget old;
    a.readrecord(old, rec().i32(4).f64(1.5).f64(2.5));
    EXPECT_EQ(old.isA(), 0);
    EXPECT_EQ(old.number, 4);
    EXPECT_EQ(old.value2, 2.5);
}

TEST(Group, ListsAndCopies) {
    recordinganalysis a;
    a.initqz(true);
    alter* x = a.a(0);
    alter* y = newalt(a);
    x->setlev(a.m(0), 0.25);
    y->setlev(a.m(0), 0.5);
    auto* grp = new Group(3, &a);
    EXPECT_EQ(grp->namestr, u"New Group");
    EXPECT_EQ(grp->idstr, u"3");
    EXPECT_FALSE(grp->hidden);
    grp->alts.Add(x);
    grp->alts.Add(y);
    a.groups.add(grp);
    EXPECT_EQ(grp->a(1), y);
    EXPECT_EQ(grp->a(2), nullptr);
    EXPECT_TRUE(grp->inGroup(y));
    EXPECT_FALSE(grp->inGroup(a.m(0)));
    EXPECT_NEAR(grp->u(nullptr), 0.75, 1e-12);
    EXPECT_NEAR(grp->u(a.m(0)), 0.75, 1e-12);
    EXPECT_NEAR(grp->lev(a.m(0)), 0.75, 1e-12);
    y->groupflag = false;
    EXPECT_NEAR(grp->u(nullptr), 0.25, 1e-12);
    grp->hidden = true;
    std::unique_ptr<Group> copy(grp->dup());
    EXPECT_EQ(copy->alts.GetItemsInContainer(), 2);
    EXPECT_TRUE(copy->hidden);
    Group other(9, &a);
    other.copy(grp);
    EXPECT_FALSE(other.hidden);
    EXPECT_EQ(other.a(0), x);
    EXPECT_TRUE(a.delalt(x, true));
    EXPECT_EQ(grp->alts.GetItemsInContainer(), 1);
    EXPECT_EQ(a.a(0), y); // the group owned nothing
}

TEST(Group, Record) {
    recordinganalysis a;
    a.initqz(true);
    newalt(a);
    Group grp(0, &a);
    grp.alts.Add(a.a(1));
    grp.hidden = true;
    std::unique_ptr<Group> fresh(static_cast<Group*>(makeobject(cid::Group, &a)));
    roundtrip(a, grp, *fresh);
    EXPECT_EQ(fresh->a(0), a.a(1));
    EXPECT_TRUE(fresh->hidden);
}
