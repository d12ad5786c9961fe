// Tests of named and anonymous group preference sets: construction, status texts, copies,
// respondent selection across the set's numbers, records and conversion to plain sets.
#include "model/prefs/groupsets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/core/classids.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/grptrade.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
#include "model/tests/filefixture.h"
#include "model/tests/invariants.h"

namespace {

std::vector<std::u16string> namesof(const strvect& v) {
    std::vector<std::u16string> out;
    for (int i = 0; i < v.GetItemsInContainer(); ++i)
        out.push_back(v.str(i));
    return out;
}

// A group number of the analysis: consensus c, average 0, then the answers (all assessed).
grpnum* answers(analysis* a, double c, std::initializer_list<double> given) {
    auto* g = new grpnum(c, 0, a);
    g->slotvals.Flush();
    g->assessed.Flush();
    g->slotvals.add(c);
    g->slotvals.add(0.0);
    g->assessed.add(1);
    g->assessed.add(0);
    for (double x : given) {
        g->slotvals.add(x);
        g->assessed.add(1);
    }
    return g;
}

// A group analysis with one plain set and the current set made current.
class GroupSetTest : public ::testing::Test {
protected:
    GroupSetTest() : a(true) { a.initqz(true); }
    template <class T> T* addset(T* t) {
        a.addtradeset(t);
        return t;
    }
    std::u16string status() {
        auto texts = a.texts(recordinganalysis::hook::updstatbar);
        return texts.empty() ? u"<none>" : texts.back();
    }
    recordinganalysis a;
};

TEST_F(GroupSetTest, AnonymousGroupNamesConsensusAndAverage) {
    anongroup* g = addset(new anongroup(1, 5, &a));
    g->setname(u"Board");
    EXPECT_EQ(g->isA(), cid::anongroup);
    EXPECT_EQ(g->grpkind, 2);
    EXPECT_EQ(g->grpsize(), 7);
    EXPECT_EQ(intsof(g->devmap), std::vector<int>(7, -1));
    EXPECT_EQ(g->curmem, 0);
    EXPECT_EQ(std::u16string(g->grpTyp()), u"Anonymous Group");
    g->setcurmem(true);
    EXPECT_EQ(status(), u"PS: Board-Consensus");
    g->curmem = 4;
    g->setcurmem(true);
    EXPECT_EQ(status(), u"PS: Board-Average");
    std::size_t before = a.log.size();
    g->setcurmem(false);
    EXPECT_EQ(a.log.size(), before);
}

TEST_F(GroupSetTest, NamedGroupNamesTheRespondent) {
    namedgroup* g = addset(new namedgroup(1, &a));
    g->setname(u"Panel");
    EXPECT_EQ(g->isA(), cid::namedgroup);
    EXPECT_EQ(g->grpkind, 1);
    EXPECT_EQ(namesof(g->respnames), (std::vector<std::u16string>{u"Consensus", u"Average"}));
    EXPECT_EQ(intsof(g->devmap), (std::vector<int>{-1, -1}));
    EXPECT_EQ(g->grpsize(), 2);
    EXPECT_EQ(std::u16string(g->grpTyp()), u"Named Group");
    g->respnames.add(u"Alice");
    g->curmem = 2;
    g->setcurmem(true);
    EXPECT_EQ(status(), u"PS: Panel-Alice");
    g->curmem = 7; // past the names: the consensus
    g->setcurmem(true);
    EXPECT_EQ(g->curmem, 0);
    EXPECT_EQ(status(), u"PS: Panel-Consensus");
    EXPECT_EQ(std::u16string(a.tset(0)->grpTyp()), u"Non-Group");
    EXPECT_EQ(a.tset(0)->grpsize(), 0);
}

// Names as long as a name may be and a respondent name longer than that still make the whole
// text.
TEST_F(GroupSetTest, StatusTextKeepsLongNamesWhole) {
    namedgroup* g = addset(new namedgroup(1, &a));
    std::u16string setname(namedclass::maxname, u's');
    std::u16string person(400, u'p');
    g->setname(setname.c_str());
    g->respnames.add(person.c_str());
    g->curmem = 2;
    g->setcurmem(true);
    EXPECT_EQ(status(), u"PS: " + setname + u"-" + person);

    anongroup* h = addset(new anongroup(2, 1, &a));
    h->setname(setname.c_str());
    h->setcurmem(true);
    EXPECT_EQ(status(), u"PS: " + setname + u"-Consensus");
}

TEST_F(GroupSetTest, GroupsMadeFromOtherSets) {
    tradeset* plain = a.tset(0);
    plain->mufs.mu(0)->setiact(new multiact(multiact::unionof));
    plain->sufkind = 4;
    anongroup* anon = new anongroup(plain, 3, &a);
    EXPECT_EQ(anon->index, 0);
    EXPECT_EQ(anon->grpsize(), 5);
    EXPECT_EQ(intsof(anon->devmap), std::vector<int>(5, -1));
    EXPECT_EQ(anon->sufkind, 4);
    EXPECT_EQ(anon->mufs.mu(0)->iact->isA(), cid::interact);
    EXPECT_EQ(anon->mufs.mu(0)->prefset, anon);
    ASSERT_FALSE(a.resets.empty());
    EXPECT_EQ(a.resets.back(), std::make_pair(static_cast<namedclass*>(anon), 8));
    addset(anon);
    anon->devmap.set(4, 3);

    anon->mufs.mu(0)->setiact(new multiact(multiact::unionof));
    namedgroup* named = new namedgroup(anon);
    addset(named);
    EXPECT_EQ(
        namesof(named->respnames),
        (std::vector<std::u16string>{u"Consensus", u"Average", u"name 1", u"name 2", u"name 3"}));
    EXPECT_EQ(intsof(named->devmap), (std::vector<int>{-1, -1, -1, 4, -1}));
    EXPECT_EQ(named->mufs.mu(0)->iact->isA(), cid::interact);
    EXPECT_EQ(a.resets.back(), std::make_pair(static_cast<namedclass*>(named), 8));

    named->respnames.set(u"Carol", 3);
    namedgroup* again = new namedgroup(named);
    addset(again);
    EXPECT_EQ(namesof(again->respnames), namesof(named->respnames));
    EXPECT_EQ(intsof(again->devmap), intsof(named->devmap));

    namedgroup* fromplain = addset(new namedgroup(plain));
    EXPECT_EQ(fromplain->grpsize(), 2);
}

// Entry k of the device list names the respondent on device k + 1, so a conversion keeps every
// entry where it was, devices 1 and 2 included.
TEST_F(GroupSetTest, ConversionsKeepTheDeviceList) {
    anongroup* anon = addset(new anongroup(1, 3, &a));
    anon->devmap.Flush();
    for (int r : {1, 0, -1, 2})
        anon->devmap.add(r);
    namedgroup* named = addset(new namedgroup(anon));
    EXPECT_EQ(intsof(named->devmap), (std::vector<int>{1, 0, -1, 2}));
    namedgroup* again = addset(new namedgroup(named));
    EXPECT_EQ(intsof(again->devmap), (std::vector<int>{1, 0, -1, 2}));
}

TEST_F(GroupSetTest, DuplicatesKeepTheRespondents) {
    anongroup* anon = addset(new anongroup(1, 4, &a));
    anon->setname(u"Crowd");
    anon->devmap.set(9, 2);
    tradeset* d = anon->dupts();
    ASSERT_EQ(d->isA(), cid::anongroup);
    auto* ad = static_cast<anongroup*>(d);
    EXPECT_EQ(ad->index, 2);
    EXPECT_EQ(ad->grpsize(), 6);
    EXPECT_EQ(intsof(ad->devmap), intsof(anon->devmap));
    a.addtradeset(d);
    EXPECT_NE(d->namestr(), anon->namestr());

    namedgroup* named = addset(new namedgroup(3, &a));
    named->respnames.add(u"Dan");
    named->devmap.add(5);
    tradeset* e = named->dupts();
    ASSERT_EQ(e->isA(), cid::namedgroup);
    auto* nd = static_cast<namedgroup*>(e);
    EXPECT_EQ(nd->index, 4);
    EXPECT_EQ(namesof(nd->respnames), namesof(named->respnames));
    EXPECT_EQ(intsof(nd->devmap), (std::vector<int>{-1, -1, 5}));
    a.addtradeset(e);
}

TEST_F(GroupSetTest, SetnumMakesTheSlotCurrentWhateverTheCode) {
    anongroup* g = addset(new anongroup(1, 2, &a));
    g->setnum(3, 136);
    EXPECT_EQ(g->curmem, 3);
    EXPECT_EQ(g->grpsize(), 4); // the set's own list is the application's to change
    namedgroup* n = addset(new namedgroup(2, &a));
    n->setnum(1, 131);
    EXPECT_EQ(n->curmem, 1);
    EXPECT_EQ(n->grpsize(), 2);
}

// ---- a group analysis with group numbers everywhere ----

// The file fixture's analysis as a group analysis: its first set becomes a named group of
// Alice and Bob with group numbers in a SUF midpoint, a MUF weight, a category value, a
// tradeoff and a level; its second set is followed by an anonymous group of three.
class GroupModelTest : public ::testing::Test {
protected:
    GroupModelTest() : a(true) {
        buildfixture(a);
        safety = a.m(3);
        price = a.m(0);
        group = new namedgroup(a.tset(0));
        a.addtradeset(group);
        group->setname(u"Panel");
        group->respnames.add(u"Alice");
        group->respnames.add(u"Bob");
        group->devmap.add(1);
        group->devmap.add(2);
        a.setcurtrades(group->index, false);
        // Safety, 0 to 5: midpoint level 2.5 agreed, 2 and 3 answered.
        sufrng* r = group->sufs.s(safety->index)->ranges.sr(0);
        delete r->midlev;
        r->midlev = answers(&a, 2.5, {2.0, 3.0});
        // The overall MUF's first weight.
        muf* top = group->mufs.mu(0);
        top->weights.set(answers(&a, top->weights.d(0), {0.2, 0.6}), 0);
        // Extras' multiplier.
        group->catvals.nv(price->index)->set(answers(&a, 0.5, {0.25, 0.75}), 1);
        // The price-running tradeoff's A1 level (the overall MUF holds it).
        auto* add = static_cast<addmuf*>(group->mufs.mu(0));
        std::unique_ptr<grpnum> levels(answers(&a, 30000, {25000, 28000}));
        add->trades.set(new grptrade(add->trades.tr(0), levels.get(), 3001), 0);
        group->collecttrades(false);
        // Alternative 0 on safety, as the data matrix assesses it: the own level is kept.
        level* own = a.a(0)->getlevel(safety);
        group->ownlevs.add(own->dup());
        own->setlev(answers(&a, 4.5, {3.0, 5.0}));
        group->savgrplevs();
        anon = new anongroup(a.tset(1), 3, &a);
        a.addtradeset(anon);
        anon->setname(u"Crowd");
    }

    number* midlevof(analysis& x, int set) { return x.tset(set)->sufs.s(3)->ranges.sr(0)->midlev; }
    number* weightof(analysis& x, int set) { return x.tset(set)->mufs.mu(0)->weights.n(0); }
    number* catvalof(analysis& x, int set) { return x.tset(set)->catvals.n(0, 1); }
    trade* tradeof(analysis& x, int set) {
        return static_cast<addmuf*>(x.tset(set)->mufs.mu(0))->trades.tr(0);
    }
    level* levelof(analysis& x) { return x.a(0)->getlevel(x.m(3)); }

    recordinganalysis a;
    measure* safety;
    measure* price;
    namedgroup* group;
    anongroup* anon;
};

TEST_F(GroupModelTest, SelectingARespondentReachesEveryNumber) {
    struct row {
        int slot;
        double mid, weight, catval, a1, lev;
    };
    double consensusweight = weightof(a, group->index)->v(0);
    const row rows[] = {
        {2, 2.0, 0.2, 0.25, 25000, 3.0},
        {3, 3.0, 0.6, 0.75, 28000, 5.0},
        {1, 2.5, consensusweight, 0.5, 30000, 4.5}, // the average is not assessed
        {0, 2.5, consensusweight, 0.5, 30000, 4.5},
    };
    for (const row& r : rows) {
        group->curmem = r.slot;
        group->setcurmem(true);
        SCOPED_TRACE(r.slot);
        EXPECT_EQ(midlevof(a, group->index)->value, r.mid);
        EXPECT_EQ(weightof(a, group->index)->value, r.weight);
        EXPECT_EQ(catvalof(a, group->index)->value, r.catval);
        EXPECT_EQ(tradeof(a, group->index)->levA1, r.a1);
        EXPECT_EQ(levelof(a)->cv(), r.lev);
        EXPECT_EQ(levelof(a)->value->value, r.lev);
    }
    group->curmem = 3;
    group->setcurmem(true);
    auto texts = a.texts(recordinganalysis::hook::updstatbar);
    EXPECT_EQ(texts.back(), u"PS: Panel-Bob");
}

// Only the current set's levels stand in the alternatives; another set's respondent change
// leaves them alone.
TEST_F(GroupModelTest, OnlyTheCurrentSetReachesTheAlternatives) {
    anon->setnum(3, 129);
    EXPECT_EQ(levelof(a)->value->value, 4.5);
    group->setnum(3, 129);
    EXPECT_EQ(levelof(a)->value->value, 5.0);
}

TEST_F(GroupModelTest, CodeZeroMakesEveryNumberPlainWithTheConsensus) {
    group->curmem = 2;
    group->setcurmem(false);
    group->setnum(0, 0);
    EXPECT_EQ(midlevof(a, group->index)->isA(), cid::number);
    EXPECT_EQ(midlevof(a, group->index)->value, 2.5);
    EXPECT_EQ(catvalof(a, group->index)->isA(), cid::number);
    EXPECT_EQ(catvalof(a, group->index)->value, 0.5);
    EXPECT_EQ(weightof(a, group->index)->isA(), cid::number);
    EXPECT_FALSE(levelof(a)->isgrp());
    EXPECT_EQ(levelof(a)->cv(), 4.5);
    EXPECT_FALSE(group->grplevs.l(0)->isgrp());
    EXPECT_FALSE(tradeof(a, group->index)->isgrp());
    EXPECT_EQ(tradeof(a, group->index)->levA1, 30000);
}

TEST_F(GroupModelTest, GroupFileLoadsIntactIntoAGroupAnalysis) {
    bytes first = savedbytes(a);
    EXPECT_EQ(std::string(first.begin(), first.begin() + 13), "GRPPREFERENCE");
    // Saving leaves the group's level in place.
    EXPECT_TRUE(levelof(a)->isgrp());

    recordinganalysis r(true);
    scratchdir dir;
    ASSERT_TRUE(loadbytes(r, first, dir));
    EXPECT_TRUE(r.errors().empty());
    EXPECT_EQ(savedbytes(r), first);
    checkinvariants(r);

    ASSERT_EQ(r.tset(2)->isA(), cid::namedgroup);
    auto* g = static_cast<namedgroup*>(r.tset(2));
    EXPECT_EQ(r.curtrades(), g);
    EXPECT_EQ(namesof(g->respnames),
              (std::vector<std::u16string>{u"Consensus", u"Average", u"Alice", u"Bob"}));
    EXPECT_EQ(intsof(g->devmap), (std::vector<int>{-1, -1, 1, 2}));
    ASSERT_EQ(r.tset(3)->isA(), cid::anongroup);
    EXPECT_EQ(r.tset(3)->grpsize(), 5);
    EXPECT_EQ(r.tset(3)->namestr(), u"Crowd");
    EXPECT_TRUE(midlevof(r, 2)->isgrp());
    EXPECT_TRUE(weightof(r, 2)->isgrp());
    EXPECT_TRUE(catvalof(r, 2)->isgrp());
    EXPECT_EQ(tradeof(r, 2)->isA(), cid::grptrade);
    // The group's level stands in the alternative, its own level waits in the set.
    ASSERT_TRUE(levelof(r)->isgrp());
    ASSERT_EQ(g->ownlevs.GetItemsInContainer(), 1);
    EXPECT_EQ(g->ownlevs.l(0)->cv(), 4.0);
    EXPECT_FALSE(g->ownlevs.l(0)->isgrp());
    g->curmem = 3;
    g->setcurmem(false);
    EXPECT_EQ(levelof(r)->cv(), 5.0);
    EXPECT_EQ(midlevof(r, 2)->value, 3.0);
    EXPECT_EQ(tradeof(r, 2)->levA1, 28000);

    grpinfolist records;
    g->collectAllGrp(records);
    ASSERT_EQ(records.size(), 1u);
    auto* info = dynamic_cast<grpLevelInfo*>(records[0].get());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->infoalt, r.a(0));
    EXPECT_EQ(info->infomeas, r.m(3));
    EXPECT_EQ(info->num, g->grplevs.l(0)->value);
}

// A file claiming a group of two billion respondents, or a current respondent outside the
// group, loads with the group brought within its limits: fewer than 100 respondents, the
// current slot one of the group's.
TEST_F(GroupModelTest, DamagedGroupSizesAreBroughtWithinTheLimit) {
    struct row {
        std::int32_t slots, current;
        std::int32_t readSlots, readCurrent;
    };
    const row rows[] = {{5, 3, 5, 3},          {101, 100, 101, 100}, {102, 4, 101, 4},
                        {2000000000, 7, 101, 7}, {1, 0, 2, 0},        {-9, -3, 2, 0},
                        {5, 99, 5, 4}};
    for (const row& w : rows) {
        anon->nslots = w.slots;
        anon->curmem = w.current;
        bytes saved = savedbytes(a);
        recordinganalysis r(true);
        scratchdir dir;
        ASSERT_TRUE(loadbytes(r, saved, dir)) << w.slots;
        ASSERT_EQ(r.tset(3)->isA(), cid::anongroup);
        auto* loaded = static_cast<anongroup*>(r.tset(3));
        EXPECT_EQ(loaded->grpsize(), w.readSlots) << w.slots;
        EXPECT_EQ(loaded->curmem, w.readCurrent) << w.slots;
    }
    anon->nslots = 5;
    anon->curmem = 0;
}

TEST_F(GroupModelTest, GroupFileLoadsAsPlainSetsWithConsensusValues) {
    group->curmem = 3;
    group->setcurmem(false);
    bytes file = savedbytes(a);

    recordinganalysis r(false);
    scratchdir dir;
    ASSERT_TRUE(loadbytes(r, file, dir));
    EXPECT_TRUE(r.errors().empty());
    checkinvariants(r);
    ASSERT_EQ(r.numtradesets(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.tset(i)->isA(), cid::tradeset) << i;
        EXPECT_EQ(r.tset(i)->grpkind, 0) << i;
        EXPECT_EQ(r.tset(i)->curmem, 0) << i;
        EXPECT_EQ(r.tset(i)->index, i);
        EXPECT_EQ(r.tset(i)->mufs.mu(0)->prefset, r.tset(i));
    }
    EXPECT_EQ(r.tset(2)->namestr(), u"Panel");
    EXPECT_EQ(r.tset(3)->namestr(), u"Crowd");
    EXPECT_EQ(r.curtrades(), r.tset(2));
    EXPECT_EQ(midlevof(r, 2)->isA(), cid::number);
    EXPECT_EQ(midlevof(r, 2)->value, 2.5);
    EXPECT_EQ(weightof(r, 2)->isA(), cid::number);
    EXPECT_EQ(weightof(r, 2)->value, weightof(a, 2)->v(0));
    EXPECT_EQ(catvalof(r, 2)->value, 0.5);
    EXPECT_EQ(tradeof(r, 2)->isA(), cid::trade);
    EXPECT_EQ(tradeof(r, 2)->levA1, 30000); // Bob's 28000 was shown when it was saved
    // The current set's consensus level stands in the alternative.
    EXPECT_FALSE(levelof(r)->isgrp());
    EXPECT_EQ(levelof(r)->cv(), 4.5);

    bytes again = savedbytes(r);
    EXPECT_EQ(std::string(again.begin(), again.begin() + 13), "KVTPREFERENCE");
}

} // namespace
