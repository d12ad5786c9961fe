// Goals: utilities through the MUF, plain and group utilities, positions in the hierarchy,
// moving members, deleting subtrees and the goal record.
#include "model/core/goal.h"

#include <gtest/gtest.h>

#include "model/core/classids.h"
#include "model/core/makeobject.h"
#include "model/core/measure.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "model/tests/invariants.h"
#include "model/tests/recordinganalysis.h"

namespace {

// The overall goal over two measures whose levels (on the default 0-to-1 SUFs) are the
// utilities 0.2 and 0.7, weighted 0.4 and 0.6 in the overall MUF.
struct twomeasures {
    // The analysis owns everything the pointers below refer to, so they hold only as long as this
    // object and only while a test doesn't delete what they point at.
    recordinganalysis a;
    measure* m0;
    measure* m1;
    alter* x;
    muf* mf;

    // The weights and k are set by hand and not worked out from tradeoffs, so the expected values
    // can be followed on paper. A test that had the weights recomputed would lose them.
    twomeasures() {
        a.initqz(true);
        m0 = a.m(0);
        m1 = newmeasure(a, a.g(0));
        x = a.a(0);
        x->setlev(m0, 0.2);
        x->setlev(m1, 0.7);
        mf = a.tset(0)->mufs.mu(0);
        // Weights stand at the same positions as the members, so each position is looked up and
        // not assumed from the order in which the measures were made.
        mf->weights.set(0.4, mf->members.Find(m0));
        mf->weights.set(0.6, mf->members.Find(m1));
        mf->k = 0.0;
    }
    // No set is named; the answer then comes from the set whose MUF was filled in above.
    double u() { return a.g(0)->u(x, nullptr, nullptr); }
};

} // namespace

// The MUF's k picks the form: 0 is the weighted sum, 1e99 marks the plain product, and another
// value gives the product of (1 + k*w*u), less 1, divided by k. The sum needs a case of its own
// because that last form would divide by zero.
TEST(Goal, UtilityCombinesTheMembersByTheMuf) {
    twomeasures f;
    ASSERT_EQ(f.mf->members.GetItemsInContainer(), 2);
    EXPECT_NEAR(f.m0->u(f.x, nullptr, nullptr), 0.2, 1e-12);
    struct row {
        double k;
        double expected; // worked by hand from w = (0.4, 0.6), u = (0.2, 0.7)
    };
    // The three rows come to 0.08 + 0.42 = 0.5, then 0.14, then (1.16 * 1.84 - 1) / 2 = 0.5672.
    const row rows[] = {
        {0.0, 0.4 * 0.2 + 0.6 * 0.7},
        {1e99, 0.2 * 0.7},                                          // the plain product, no weights
        {2.0, ((1 + 2 * 0.4 * 0.2) * (1 + 2 * 0.6 * 0.7) - 1) / 2}, // 0.5672
    };
    for (const row& r : rows) {
        f.mf->k = r.k;
        EXPECT_NEAR(f.u(), r.expected, 1e-12) << r.k;
    }
}

TEST(Goal, RuleBasedTermsReplaceTheWeights) {
    twomeasures f;
    // Indexed by rule, so entry 0 is only a filler. For 0.2 and 0.7, rule 1 multiplies to 0.14,
    // rule 2 gives 0.2 + 0.7 - 0.14 = 0.76, rule 3 takes the smaller, rule 4 the larger, and rule
    // 5 answers -1. The weights 0.4 and 0.6 play no part.
    const double expected[] = {0.0, 0.14, 0.76, 0.2, 0.7, -1.0};
    for (int rule = 1; rule <= 5; ++rule) {
        f.mf->setiact(new multiact(rule));
        EXPECT_NEAR(f.u(), expected[rule], 1e-12) << rule;
    }
}

TEST(Goal, AMufWithoutMembers) {
    twomeasures f;
    // Both lists are emptied together, because they are read in parallel.
    f.mf->members.Flush();
    f.mf->weights.Flush();
    f.mf->k = 0.0;
    EXPECT_EQ(f.u(), 0.0);
    f.mf->k = 0.5;
    EXPECT_EQ(f.u(), 0.0);
    // With no factors the plain product stays at its starting value 1, while the sum and the
    // scaled form (1 - 1) / k both give 0.
    f.mf->k = 1e99;
    EXPECT_EQ(f.u(), 1.0);
    // Each rule answers the value it starts from: 1 for the product, 0 for the union, and for the
    // smallest and largest the far ends 1e99 and -1e99, which a first member would replace.
    const double expected[] = {0.0, 1.0, 0.0, 1e99, -1e99};
    for (int rule = 1; rule <= 4; ++rule) {
        f.mf->setiact(new multiact(rule));
        EXPECT_EQ(f.u(), expected[rule]) << rule;
    }
}

TEST(Goal, WithoutItsOwnMufAGoalAnswersTheMeanByOverallWeights) {
    twomeasures f;
    goal* g = newgoal(f.a, f.a.g(0));
    // The measures are moved by hand and not through movemem, so both sides of the link have to be
    // changed: the member lists here, then the parent pointers. The old parents are read before
    // they are overwritten.
    f.m0->parent->members.Remove(f.m0);
    f.m1->parent->members.Remove(f.m1);
    g->members.Add(f.m0);
    g->members.Add(f.m1);
    f.m0->parent = f.m1->parent = g;
    f.m0->overallweight = 0.25;
    f.m1->overallweight = 0.75;
    // The mean is 0.05 + 0.525 = 0.575, and the weights already add up to 1.
    EXPECT_NEAR(g->u(f.x, nullptr, nullptr), 0.25 * 0.2 + 0.75 * 0.7, 1e-12);
    EXPECT_NEAR(g->pu(f.x, nullptr, nullptr), 0.25 * 0.2 + 0.75 * 0.7, 1e-12);
    // With no weight at all there is nothing to divide by: the utility is then a fixed 1, and the
    // goal's own overall weight comes out as 0.
    f.m0->overallweight = f.m1->overallweight = 0.0;
    EXPECT_EQ(g->u(f.x, nullptr, nullptr), 1.0);
    g->pweights();
    EXPECT_EQ(g->overallweight, 0.0);
}

// One member is varied at a given utility while the rest of the goal is held at an assumed one.
// The three forms of the MUF give 0.32 + 0.3 = 0.62, then 0.4, then (1.64 * 1.6 - 1) / 2 = 0.812.
TEST(Goal, GroupUtility) {
    twomeasures f;
    goal* top = f.a.g(0);
    top->otherutility = 0.5;
    // Asked about itself, a goal hands the given utility straight back.
    EXPECT_EQ(top->grpu(top, 0.3, nullptr), 0.3);
    // Additive: the varied member at its utility, the other at the assumed one.
    EXPECT_NEAR(top->grpu(f.m0, 0.8, nullptr), 0.4 * 0.8 + 0.6 * 0.5, 1e-12);
    // The product model multiplies the factors, as the utility does.
    f.mf->k = 1e99;
    EXPECT_NEAR(top->grpu(f.m0, 0.8, nullptr), 0.8 * 0.5, 1e-12);
    f.mf->k = 2.0;
    EXPECT_NEAR(top->grpu(f.m0, 0.8, nullptr), ((1 + 2 * 0.4 * 0.8) * (1 + 2 * 0.6 * 0.5) - 1) / 2,
                1e-12);
    // A member outside the goal leaves the goal at its assumed utility.
    goal* g = newgoal(f.a, top);
    g->otherutility = 0.25;
    EXPECT_EQ(g->grpu(f.m0, 0.8, nullptr), 0.25);
    // A measure has nothing under it, so when asked about another measure it also answers its
    // assumed utility.
    EXPECT_EQ(f.m0->grpu(f.m1, 0.8, nullptr), 0.5);
}

TEST(Goal, GroupUtilityOfAOneMemberMufKeepsTheGivenSet) {
    recordinganalysis a;
    a.initqz(true);
    goal* g = newgoal(a, a.g(0));
    measure* m = newmeasure(a, g);
    // The goal gets its MUF before the set is duplicated, so that the copy has one as well.
    a.tset(0)->addmuffor(g);
    a.addtradeset(a.tset(0)->dupts());
    tradeset* other = a.tset(1);
    // In the other set the measure's SUF runs downhill: u(x) = 1 - x.
    other->sufs.s(m->index)->ranges.sr(0)->initrng(0.0, 1.0, 1.0, 0.0);
    muf* own = g->muffor(other);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->members.GetItemsInContainer(), 1);
    // Weight 1 and k 0 make the MUF pass its only member's utility through unchanged, which leaves
    // the SUF alone to decide the result.
    own->weights.set(1.0, 0);
    own->k = 0.0;
    // The 0.3 goes through the measure's SUF: 1 - 0.3 = 0.7 in the other set, but 0.3 by the
    // rising SUF used when no set is given. Losing the set on the way down would give 0.3 twice.
    EXPECT_NEAR(g->grpu(m, 0.3, other), 0.7, 1e-12);
    EXPECT_NEAR(g->grpu(m, 0.3, nullptr), 0.3, 1e-12);
}

// The tree is the overall goal over the first measure and g, g over sub, and sub over the deep
// measure. The flag of whereunder chooses between the hierarchy (false) and the members of the MUF
// (true), and the two differ wherever a goal has no MUF of its own.
TEST(Goal, PositionsInTheHierarchy) {
    recordinganalysis a;
    a.initqz(true);
    goal* top = a.g(0);
    goal* g = newgoal(a, top);
    goal* sub = newgoal(a, g);
    measure* direct = a.m(0);
    measure* deep = newmeasure(a, sub);
    tradeset* t = a.tset(0);
    EXPECT_EQ(top->whereunder(direct, direct, false, nullptr), direct);
    EXPECT_EQ(top->whereunder(direct, direct, true, nullptr), direct);
    EXPECT_EQ(top->whereunder(deep, deep, false, nullptr), g);
    // Without MUFs of their own the goals merge into the overall MUF: the measure stands
    // for itself there.
    EXPECT_EQ(top->whereunder(deep, deep, true, nullptr), deep);
    t->addmuffor(g);
    // Now that g has a MUF, it stands in the overall MUF itself and the deep measure moves into
    // g's, as the next check shows.
    EXPECT_EQ(top->whereunder(deep, deep, true, nullptr), g);
    EXPECT_EQ(g->whereunder(deep, deep, true, nullptr), deep);
    EXPECT_EQ(g->whereund(direct), nullptr);
    // A goal counts as under itself, but a measure does not, as the last of these four checks
    // shows.
    EXPECT_TRUE(top->isunder(top, false, nullptr));
    EXPECT_TRUE(g->isunder(deep, false, nullptr));
    EXPECT_FALSE(sub->isunder(direct, false, nullptr));
    EXPECT_FALSE(deep->isunder(deep, false, nullptr));
    EXPECT_EQ(g->muffor(nullptr), g->membersmuf(nullptr));
    // The MUF that holds a goal's members is its own if it has one, and otherwise that of the
    // nearest goal above with one: sub has none, so g's serves.
    EXPECT_EQ(sub->membersmuf(nullptr), g->muffor(nullptr));
    EXPECT_EQ(sub->muffor(nullptr), nullptr);
    EXPECT_EQ(sub->numlevs(), 2);
    // The levels counted are the overall goal, g, sub and the measure, so the goal asked and the
    // measure at the end both count.
    EXPECT_EQ(top->numlevs(), 4);
    EXPECT_EQ(top->numunder(), 2);
    EXPECT_EQ(top->measpref(1), 1.0);
    EXPECT_EQ(top->measpref(2), 0.5);
    // The answers above fit 1 / n; zero is answered with 0 and no division.
    EXPECT_EQ(top->measpref(0), 0.0);
}

TEST(Goal, MovingAMember) {
    recordinganalysis a;
    a.initqz(true);
    goal* top = a.g(0);
    goal* g1 = newgoal(a, top);
    goal* g2 = newgoal(a, g1);
    measure* m = a.m(0);
    newmeasure(a, g2);
    EXPECT_TRUE(g1->movemem(m));
    EXPECT_EQ(m->parent, g1);
    EXPECT_EQ(top->members.Find(m), -1);
    EXPECT_GE(g1->members.Find(m), 0);
    checkinvariants(a);
    // The target now has a MUF of its own, so the second move must also put the measure into that
    // MUF, and not only into the member list.
    a.tset(0)->addmuffor(g2);
    EXPECT_TRUE(g2->movemem(m));
    EXPECT_GE(g2->muffor(nullptr)->members.Find(m), 0);
    checkinvariants(a);
    EXPECT_TRUE(g2->movemem(m)); // already there: nothing happens
    EXPECT_EQ(g2->members.GetItemsInContainer(), 2);
    EXPECT_TRUE(a.errors().empty());
}

TEST(Goal, MovingAGoalUnderItselfOrItsSubtreeIsRefused) {
    recordinganalysis a;
    a.initqz(true);
    goal* top = a.g(0);
    goal* g1 = newgoal(a, top);
    goal* g2 = newgoal(a, g1);
    newmeasure(a, g2);
    // The three refusals cover a goal moved under its grandchild-side descendant, under itself,
    // and the overall goal moved under one of its members. Each adds one message and leaves every
    // parent as it was.
    EXPECT_FALSE(g2->movemem(g1));
    EXPECT_FALSE(g1->movemem(g1));
    EXPECT_FALSE(g1->movemem(top));
    EXPECT_EQ(a.errors().size(), 3u);
    EXPECT_EQ(a.errors()[0], u"Can't move a goal under itself or one of its members");
    EXPECT_EQ(g1->parent, top);
    EXPECT_EQ(g2->parent, g1);
    EXPECT_EQ(top->whereund(g2), g1); // the walk still ends
    checkinvariants(a);
}

TEST(Goal, DestroyChecksTheWholeSubtreeFirst) {
    recordinganalysis a;
    a.initqz(true);
    goal* top = a.g(0);
    goal* g = newgoal(a, top);
    goal* sub = newgoal(a, g);
    // This puts the first measure under g and the next line adds the second below sub, so no
    // measure is left outside the subtree.
    EXPECT_TRUE(g->movemem(a.m(0)));
    newmeasure(a, sub);
    // Every measure lies under g: deleting it would delete the last measure.
    EXPECT_FALSE(g->destroy());
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"Can't delete last measure"});
    // Nothing may be gone after a refusal: a deletion that worked its way down and stopped at the
    // last measure would already have lost the other one.
    EXPECT_EQ(a.nummeas(), 2);
    EXPECT_EQ(a.numgoals(), 3);
    EXPECT_EQ(sub->parent, g);
    checkinvariants(a);
    // The log is compared whole below, so the first refusal's message has to be cleared.
    a.clearlog();
    EXPECT_FALSE(top->destroy());
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{u"Can't delete overall goal"});
    EXPECT_EQ(a.nummeas(), 2);
    // With a measure left outside, the whole subtree goes.
    newmeasure(a, top);
    EXPECT_TRUE(g->destroy());
    EXPECT_EQ(a.numgoals(), 1);
    EXPECT_EQ(a.nummeas(), 1);
    checkinvariants(a);
}

TEST(Goal, DupAndDefaults) {
    recordinganalysis a;
    a.initqz(true);
    goal* top = a.g(0);
    EXPECT_EQ(top->idstr(), u"1");
    EXPECT_EQ(top->units, u"Utility");
    goal* g = newgoal(a, top);
    EXPECT_EQ(g->namestr(), u"NEW GOAL");
    EXPECT_EQ(g->idstr(), u"1.2"); // 1.1 is the first measure's
    g->otherutility = 0.4;
    // The copy is not in the analysis yet. Its index is the place it will take when added, so it
    // must be added before another goal is. Its members are not copied, since each member has a
    // single parent.
    goal* copy = g->dup(false);
    EXPECT_EQ(copy->index, a.numgoals());
    EXPECT_EQ(copy->parent, top);
    EXPECT_EQ(copy->namestr(), u"NEW GOAL1");
    EXPECT_EQ(copy->otherutility, 0.4);
    EXPECT_EQ(copy->members.GetItemsInContainer(), 0);
    a.addgoal(copy);
    checkinvariants(a);
    // Status comes from the goal's own MUF, and -1 stands for having none.
    EXPECT_EQ(g->getstatus(), -1);
    a.tset(0)->addmuffor(g);
    EXPECT_EQ(g->getstatus(), g->muffor(nullptr)->status);
}

TEST(Goal, Record) {
    recordinganalysis a;
    a.initqz(true);
    goal* g = newgoal(a, a.g(0));
    newmeasure(a, g);
    newgoal(a, g);
    // The values differ from the ones a new goal starts with, so a field that was not read back
    // would show.
    g->otherutility = 0.75;
    g->units = u"points";
    g->marked = true;
    g->overallweight = 0.3;
    std::unique_ptr<goal> fresh(static_cast<goal*>(makeobject(cid::goal, &a)));
    ASSERT_TRUE(fresh);
    // The reader can't set the parent directly: it notes its type and index in goalparents. The
    // callback looks the goal up from that note, as the record alone doesn't complete the link.
    roundtrip(a, *g, *fresh, [&](goal& x) { x.parent = a.g(a.goalparents.tn(0)->index); });
    EXPECT_EQ(fresh->namestr(), g->namestr());
    EXPECT_EQ(fresh->otherutility, 0.75);
    EXPECT_EQ(fresh->members.GetItemsInContainer(), 2);
    EXPECT_EQ(fresh->members.mem(0)->isA(), cid::measure);
    // Members come back with their kind and index. The measure is 1 after the analysis's first
    // measure, and the goal is 2 after the overall goal and g.
    EXPECT_EQ(fresh->members.mem(0)->index, 1);
    EXPECT_EQ(fresh->members.mem(1)->index, 2);
    ASSERT_EQ(a.goalparents.GetItemsInContainer(), 1);
    EXPECT_EQ(a.goalparents.tn(0)->type, cid::goal);
    EXPECT_EQ(a.goalparents.tn(0)->index, 0);
}
