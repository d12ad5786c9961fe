// Alternatives: their levels by member, setting levels, copies, screening and the record.
#include "model/core/alter.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/makeobject.h"
#include "model/core/qzutil.h"
#include "model/core/strvect.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/tests/invariants.h"
#include "model/tests/recordinganalysis.h"

TEST(Alter, Defaults) {
    recordinganalysis a;
    a.initqz(true);
    alter* first = a.a(0);
    EXPECT_EQ(first->namestr(), u"NEW ALTERNATIVE");
    EXPECT_EQ(first->idstr(), u"1");
    EXPECT_EQ(first->rowheight, -1.0f);
    EXPECT_EQ(first->altnumber, 100.0);
    EXPECT_EQ(first->results, nullptr);
    measure* m = a.m(0);
    // The labels are added before the second alternative is made, so that newalt gives it a label
    // level on this measure. It starts at "Low", the last and least preferred of High, Medium and
    // Low.
    m->addLabels(&a);
    alter* second = newalt(a);
    EXPECT_EQ(second->namestr(), u"NEW ALTERNATIVE1");
    EXPECT_EQ(second->idstr(), u"2");
    level* l = second->getlevel(m);
    ASSERT_EQ(l->isA(), cid::labellevel);
    EXPECT_EQ(static_cast<labellevel*>(l)->label, u"Low");
    // Compared by address: the alternative answers with the analysis's own list, not a copy of it.
    EXPECT_EQ(second->getnamarr(), &a.alts);
}

TEST(Alter, LevelsByMember) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    alter* x = a.a(0);
    x->setlev(m, 0.6);
    EXPECT_EQ(x->getlev(m), 0.6);
    EXPECT_TRUE(x->getlevel(m)->entered);
    EXPECT_NEAR(x->getlev(a.g(0)), 0.6, 1e-12); // the goal's utility
    // A preference set is neither measure, category nor goal, so it gets the same "no value"
    // answer, -1e99, as a null member.
    EXPECT_EQ(x->getlev(a.tset(0)), -1e99);
    EXPECT_EQ(x->getlev(nullptr), -1e99);
    category* c = makecategory(m, &a);
    a.addcat(c);
    x->setlev(c, 7.0);
    EXPECT_EQ(x->getlev(c), 7.0);
    // The caller owns the returned text, so it is compared first and then released with dllfree. A
    // goal has no level text and answers null, which leaves nothing to release.
    char16_t* text = x->strlev(c);
    EXPECT_EQ(std::u16string(text), u"7");
    dllfree(text);
    EXPECT_EQ(x->strlev(a.g(0)), nullptr);
    // A measure beyond the alternative's levels answers 1.
    measure* extra = makemeasure(5, &a, a.g(0));
    EXPECT_EQ(x->getlev(extra), 1.0);
    // setlevel without a slot releases the level it was given.
    x->setlevel(extra, makelevel(extra, x));
    x->setlevel(nullptr, nullptr);
    // This measure was never added to the analysis, so the test must delete it itself, after the
    // last call that uses it.
    delete extra;
}

TEST(Alter, LabelLevelsAnswerTheirPosition) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    alter* x = a.a(0);
    m->addLabels(&a);
    // Positions count from 1 in the order High, Medium, Low, so Medium answers 2.
    x->setlevel(m, makelabellevel(m, x, u"Medium"));
    EXPECT_EQ(x->getlev(m), 2.0);
    // A label the measure doesn't have answers position 0, and checkcut screens the alternative
    // out until chkLabel puts a valid label in its place.
    x->setlevel(m, makelabellevel(m, x, u"Gone"));
    EXPECT_EQ(x->getlev(m), 0.0);
    EXPECT_TRUE(x->checkcut());
    x->chkLabel(m);
    EXPECT_EQ(x->getlev(m), 3.0); // the least preferred label
    EXPECT_FALSE(x->checkcut());
}

TEST(Alter, SettingAGoalMovesEveryMeasureBelowIt) {
    recordinganalysis a;
    a.initqz(true);
    goal* g = newgoal(a, a.g(0));
    // One measure sits directly under g and the other a goal deeper, so the setting has to travel
    // down through sub.
    goal* sub = newgoal(a, g);
    measure* m1 = newmeasure(a, g);
    measure* m2 = newmeasure(a, sub);
    m2->rangelow = 10;
    m2->rangehigh = 20;
    // The SUF was built for the earlier range; without initsuf it would not map utilities onto 10
    // to 20.
    a.tset(0)->sufs.s(m2->index)->initsuf();
    alter* x = a.a(0);
    x->setlev(a.m(0), 0.9);
    x->setlev(g, 0.25);
    EXPECT_NEAR(x->getlev(m1), 0.25, 1e-12);
    // Each measure gets the level whose utility is 0.25, in its own units: 10 + 0.25 * (20 - 10) =
    // 12.5.
    EXPECT_NEAR(x->getlev(m2), 12.5, 1e-9);
    EXPECT_NEAR(x->getlev(a.m(0)), 0.9, 1e-12); // not below the goal
}

TEST(Alter, ScreeningByCutoffs) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    alter* x = a.a(0);
    x->setlev(m, 0.5);
    EXPECT_FALSE(x->checkcut());
    m->uppercut = 0.4;
    EXPECT_TRUE(x->checkcut());
    // Either cutoff alone screens; a level exactly on a cutoff passes.
    const struct {
        double lower, upper;
        bool fails;
    } cases[] = {{-1e99, 1e99, false}, {0.6, 1e99, true},  {-1e99, 0.5, false},
                 {0.5, 0.5, false},    {-1e99, 0.49, true}, {0.51, 1e99, true}};
    // The level stays at 0.5 throughout; -1e99 and 1e99 leave their side open. An upper cutoff of
    // 0.49 therefore screens it out, while 0.5 on both sides lets it pass.
    for (const auto& c : cases) {
        m->lowercut = c.lower;
        m->uppercut = c.upper;
        EXPECT_EQ(x->checkcut(), c.fails) << c.lower << " " << c.upper;
    }
}

TEST(Alter, CopyaltShortensTheSourceAndCopiesEverything) {
    recordinganalysis a;
    a.initqz(true);
    alter* src = a.a(0);
    src->setlev(a.m(0), 0.3);
    src->setChampionInd(u"Ann");
    src->setChampionCo(u"Acme");
    // A null name leaves the earlier one in place, which is why the copy still reads "Acme" below.
    src->setChampionCo(nullptr);
    src->altnumber = 7;
    src->rowheight = 3;
    // The analysis has one measure, so a second level is surplus; copyalt trims the source to one
    // level before copying.
    src->levels.add(makelevel(a.m(0), src)); // one level too many
    alter copy(-1, &a);
    copy.copyalt(src);
    EXPECT_EQ(src->levels.GetItemsInContainer(), 1);
    ASSERT_EQ(copy.levels.GetItemsInContainer(), 1);
    // The copy has level objects of its own, so changing a level in one alternative does not reach
    // the other.
    EXPECT_NE(copy.levels.l(0), src->levels.l(0));
    EXPECT_EQ(copy.levels.l(0)->cv(), 0.3);
    EXPECT_EQ(copy.championInd, u"Ann");
    EXPECT_EQ(copy.championCo, u"Acme");
    EXPECT_EQ(copy.altnumber, 7.0);
    // The row height is the exception: the source has 3, but the copy keeps the default of -1.
    EXPECT_EQ(copy.rowheight, -1.0f);
    EXPECT_EQ(copy.namestr(), u"NEW ALTERNATIVE1");
}

TEST(Alter, GroupsAndBudgets) {
    recordinganalysis a;
    a.initqz(true);
    alter* x = a.a(0);
    measure* cost = newmeasure(a, a.g(0));
    x->setlev(cost, 40);
    EXPECT_FALSE(x->inAGroup(&a));
    auto* grp = new Group(0, &a);
    grp->alts.Add(x);
    a.groups.add(grp);
    EXPECT_TRUE(x->inAGroup(&a));
    Scenario* s = a.scen(0);
    scenarioBudget b(cost, 100);
    s->addBudget(&b);
    // The total is what the alternative uses on the budget's measure, its level of 40, not the
    // limit of 100.
    EXPECT_EQ(x->totalBudget(s), 40.0);
    EXPECT_TRUE(a.delalt(x, false));
    // Deleting an alternative must also take it out of the groups that list it, or they would keep
    // a pointer to it.
    EXPECT_EQ(grp->alts.GetItemsInContainer(), 0);
}

TEST(Alter, Record) {
    recordinganalysis a;
    a.initqz(true);
    newmeasure(a, a.g(0));
    alter* x = a.a(0);
    x->setlev(a.m(0), 0.125);
    // A plain level and a label level side by side make the record keep each level's kind as well
    // as its value.
    x->setlevel(a.m(1), makelabellevel(a.m(1), x, u"odd"));
    x->rowheight = 2.5f;
    x->championInd = u"Ann";
    x->championCo = u"Acme";
    x->altnumber = 12.5;
    alter fresh(0, &a);
    // Levels point back to their alternative, so the callback ties those of the alternative it is
    // handed to that alternative.
    roundtrip(a, *x, fresh, [&](alter& y) {
        for (int i = 0; i < y.levels.GetItemsInContainer(); ++i)
            y.levels.l(i)->alt = &y;
    });
    EXPECT_EQ(fresh.levels.GetItemsInContainer(), 2);
    // 0.125, 2.5 and 12.5 are exact in binary, so the comparisons can ask for equality.
    EXPECT_EQ(fresh.getlev(a.m(0)), 0.125);
    EXPECT_EQ(fresh.rowheight, 2.5f);
    EXPECT_EQ(fresh.championCo, u"Acme");
    EXPECT_EQ(fresh.altnumber, 12.5);
    // The reader's empty alternative belongs to the analysis but is not yet made unique.
    std::unique_ptr<alter> built(static_cast<alter*>(makeobject(cid::alter, &a)));
    EXPECT_EQ(built->owner, &a);
    // The analysis already holds an alternative of this name; newalt would have made it "NEW
    // ALTERNATIVE1".
    EXPECT_EQ(built->namestr(), u"NEW ALTERNATIVE");
}
