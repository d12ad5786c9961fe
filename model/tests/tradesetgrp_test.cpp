// Tests of the group levels of preference sets: saving them, putting them into the
// alternatives when a set becomes current and the alternatives' own levels back when it stops,
// and the records handed to the group export.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/core/alter.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpNumInfo.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/tradeset.h"
#include "model/tests/recordinganalysis.h"

namespace {

// Measure 0 and two alternatives at levels 1 and 2; set 0 plain, set 1 an anonymous group of
// two respondents, set 2 another anonymous group.
class GroupLevelsTest : public ::testing::Test {
protected:
    explicit GroupLevelsTest(bool group = true) : a(group) {
        a.initqz(true);
        m = a.m(0);
        m->rangelow = 0;
        m->rangehigh = 10;
        newalt(a);
        a.a(0)->setlev(m, 1.0);
        a.a(1)->setlev(m, 2.0);
        plain = a.tset(0);
        g = new anongroup(1, 2, &a);
        a.addtradeset(g);
        h = new anongroup(2, 2, &a);
        a.addtradeset(h);
    }
    // Makes the group current and gives alternative 1 a group level the way the data matrix
    // does: its own level is kept by the set, then the set saves its group levels.
    void assessinto(tradeset* t, double consensus, double r2, double r3) {
        a.setcurtrades(t->index, false);
        level* own = a.a(1)->getlevel(m);
        t->ownlevs.add(own->dup());
        auto* n = new grpnum(consensus, 0, &a);
        n->slotvals.set(r2, 2);
        n->assessed.set(1, 2);
        n->slotvals.set(r3, 3);
        n->assessed.set(1, 3);
        own->setlev(n);
        t->savgrplevs();
    }
    level* shown() { return a.a(1)->getlevel(m); }

    recordinganalysis a;
    measure* m;
    tradeset* plain;
    anongroup* g;
    anongroup* h;
};

class SingleUserLevelsTest : public GroupLevelsTest {
protected:
    SingleUserLevelsTest() : GroupLevelsTest(false) {}
};

TEST_F(GroupLevelsTest, SavesCopiesOfTheGroupLevelsInOrder) {
    a.a(0)->setlevel(m, makelevel(m, a.a(0)));
    a.a(0)->getlevel(m)->setlev(new grpnum(7.0, 0, &a));
    a.a(1)->getlevel(m)->setlev(new grpnum(8.0, 0, &a));
    plain->savgrplevs();
    ASSERT_EQ(plain->grplevs.GetItemsInContainer(), 2);
    EXPECT_EQ(plain->grplevs.l(0)->alt, a.a(0));
    EXPECT_EQ(plain->grplevs.l(1)->alt, a.a(1));
    EXPECT_EQ(plain->grplevs.l(1)->owner, m);
    EXPECT_NE(plain->grplevs.l(1), a.a(1)->getlevel(m));
    EXPECT_EQ(plain->grplevs.l(1)->cv(), 8.0);
    a.a(0)->setlevel(m, makelevel(m, a.a(0)));
    plain->savgrplevs();
    EXPECT_EQ(plain->grplevs.GetItemsInContainer(), 1);
}

// Switching sets back and forth, more than once: the plain set sees the alternative's own
// level each time, and the group set its answers.
TEST_F(GroupLevelsTest, SwitchingSetsRestoresTheOwnLevelEveryTime) {
    assessinto(g, 4.0, 3.0, 5.0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        a.setcurtrades(plain->index, false);
        EXPECT_FALSE(shown()->isgrp());
        EXPECT_EQ(shown()->cv(), 2.0);
        EXPECT_EQ(a.a(0)->getlevel(m)->cv(), 1.0);
        a.setcurtrades(g->index, false);
        ASSERT_TRUE(shown()->isgrp());
        EXPECT_EQ(shown()->cv(), 4.0);
        ASSERT_EQ(g->ownlevs.GetItemsInContainer(), 1);
        EXPECT_EQ(g->ownlevs.l(0)->cv(), 2.0);
        EXPECT_TRUE(g->grpalloc);
    }
    g->curmem = 3;
    g->setcurmem(false);
    EXPECT_EQ(shown()->cv(), 5.0);
    // A change made while the group is current is kept by the group.
    static_cast<grpnum*>(shown()->value)->set(6.0, 2);
    a.setcurtrades(plain->index, false);
    a.setcurtrades(g->index, false);
    EXPECT_EQ(static_cast<grpnum*>(shown()->value)->getv(2), 6.0);
}

// Two groups with answers on the same level each show their own, and the plain set the
// alternative's own level.
TEST_F(GroupLevelsTest, EachGroupShowsItsOwnAnswers) {
    assessinto(g, 4.0, 3.0, 5.0);
    a.setcurtrades(plain->index, false);
    assessinto(h, 9.0, 8.0, 7.0);
    a.setcurtrades(g->index, false);
    EXPECT_EQ(shown()->cv(), 4.0);
    a.setcurtrades(h->index, false);
    EXPECT_EQ(shown()->cv(), 9.0);
    a.setcurtrades(plain->index, false);
    EXPECT_EQ(shown()->cv(), 2.0);
    EXPECT_FALSE(shown()->isgrp());
}

// Deleting the current group set gives the alternatives their own levels back.
TEST_F(GroupLevelsTest, DeletingTheCurrentGroupRestoresTheOwnLevels) {
    assessinto(g, 4.0, 3.0, 5.0);
    ASSERT_TRUE(shown()->isgrp());
    ASSERT_TRUE(a.deltset(g, true));
    a.setcurtrades(a.cursetidx, false);
    EXPECT_FALSE(shown()->isgrp());
    EXPECT_EQ(shown()->cv(), 2.0);
}

// The analysis's form, which tells whether anything changed, is taken as the analysis stands:
// the group level stays in the alternative, where a save puts the own level back for the while.
TEST_F(GroupLevelsTest, TheCurrentFormMovesNoLevel) {
    assessinto(g, 4.0, 3.0, 5.0);
    a.setcurtrades(plain->index, false);
    a.setcurtrades(g->index, false);
    ASSERT_TRUE(g->grpalloc);
    level* standing = shown();
    const std::string form = a.currentform();
    ASSERT_FALSE(form.empty());
    EXPECT_EQ(shown(), standing);
    EXPECT_EQ(g->ownlevs.GetItemsInContainer(), 1);
    EXPECT_EQ(a.currentform(), form);
    // A respondent's answer is part of it.
    static_cast<grpnum*>(shown()->value)->set(6.0, 2);
    EXPECT_NE(a.currentform(), form);
}

TEST_F(GroupLevelsTest, CollectDoesNothingForPlainSetsOrLevelsNotInPlace) {
    assessinto(g, 4.0, 3.0, 5.0);
    plain->grpalloc = true;
    plain->ownlevs.add(a.a(1)->getlevel(m)->dup());
    static_cast<grpnum*>(shown()->value)->set(4.0, 0);
    plain->collectgrp(true);
    EXPECT_TRUE(shown()->isgrp());
    EXPECT_EQ(plain->ownlevs.GetItemsInContainer(), 1);

    g->grpalloc = false;
    g->collectgrp(true);
    EXPECT_TRUE(shown()->isgrp());
    EXPECT_EQ(g->ownlevs.GetItemsInContainer(), 1);

    g->grpalloc = true;
    g->collectgrp(false); // keeps the own levels it put back
    EXPECT_FALSE(shown()->isgrp());
    EXPECT_EQ(g->ownlevs.GetItemsInContainer(), 1);
    EXPECT_TRUE(g->grpalloc);
}

TEST_F(SingleUserLevelsTest, AllocateDoesNothingForASingleUser) {
    auto* n = new level(m, a.a(1));
    n->setlev(new grpnum(6.0, 0, &a));
    n->alt = a.a(1);
    g->grplevs.add(n);
    g->allocgrp();
    EXPECT_FALSE(shown()->isgrp());
    EXPECT_FALSE(g->grpalloc);
    // A saved level put into place directly (as a group file read by a single user is).
    g->placegrplevs();
    EXPECT_EQ(shown()->cv(), 6.0);
    EXPECT_EQ(g->ownlevs.GetItemsInContainer(), 0);
}

TEST_F(GroupLevelsTest, LevelsWhosePlaceIsGoneAreSkipped) {
    assessinto(g, 4.0, 3.0, 5.0);
    a.setcurtrades(plain->index, false);
    auto* stray = new level(m, nullptr);
    stray->setlev(new grpnum(6.0, 0, &a));
    g->grplevs.add(stray);
    a.setcurtrades(g->index, false);
    EXPECT_EQ(shown()->cv(), 4.0);
    EXPECT_EQ(g->ownlevs.GetItemsInContainer(), 1);
}

TEST_F(GroupLevelsTest, CodeZeroOnTheCurrentSetMakesTheAlternativesPlain) {
    assessinto(g, 4.0, 3.0, 5.0);
    g->curmem = 2;
    g->setcurmem(false);
    EXPECT_EQ(shown()->cv(), 3.0);
    g->setnum(0, 0);
    EXPECT_FALSE(shown()->isgrp());
    EXPECT_EQ(shown()->cv(), 4.0);
    EXPECT_FALSE(g->grplevs.l(0)->isgrp());
    EXPECT_EQ(a.a(0)->getlevel(m)->cv(), 1.0);
}

TEST_F(GroupLevelsTest, RecordsForTheGroupExport) {
    assessinto(g, 4.0, 3.0, 5.0);
    m->setname(u"Range");
    m->setunits(u"km");
    a.a(1)->setname(u"Van");
    grpinfolist records;
    g->collectAllGrp(records);
    ASSERT_EQ(records.size(), 1u);
    auto* info = dynamic_cast<grpLevelInfo*>(records[0].get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->num, g->grplevs.l(0)->value);
    EXPECT_EQ(info->infomeas, m);
    EXPECT_EQ(info->infoalt, a.a(1));
    std::unique_ptr<strvect> row = info->rowtexts();
    ASSERT_NE(row, nullptr);
    std::vector<std::u16string> texts;
    for (int i = 0; i < row->GetItemsInContainer(); ++i)
        texts.push_back(row->str(i));
    // The average is not assessed, so it shows the consensus.
    EXPECT_EQ(texts,
              (std::vector<std::u16string>{u"Range", u"Van", u"km", u"4", u"4", u"3", u"5"}));
    // A second collection appends; the kinds that make no row give none.
    g->collectAllGrp(records);
    EXPECT_EQ(records.size(), 2u);
    grpTradeInfo trade;
    grpSUFAHPInfo ahp;
    grpMUFSmartInfo smart;
    grpSUFInfo sufinfo;
    for (grpNumInfo* r : std::initializer_list<grpNumInfo*>{&trade, &ahp, &smart, &sufinfo})
        EXPECT_EQ(r->rowtexts(), nullptr);
}

} // namespace
