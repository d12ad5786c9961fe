// What goals and measures share: units, default IDs, weights, extremes, texts and the record.
#include "model/core/member.h"

#include <gtest/gtest.h>

#include "model/core/classids.h"
#include "model/core/qzutil.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "model/tests/recordinganalysis.h"

TEST(Member, Units) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    m->setunits(u"");
    EXPECT_EQ(m->units, u"new units");
    m->setunits(std::u16string(300, u'k').c_str());
    EXPECT_EQ(m->units.size(), 255u);
    m->setunits(u"kg");
    EXPECT_EQ(m->getunits(), a.unitbuf);
    EXPECT_EQ(std::u16string(m->getunits()), u"kg");
    EXPECT_EQ(m->getnamarr(), &a.members);
}

TEST(Member, WeightUnderTheCurrentSet) {
    recordinganalysis a;
    a.initqz(true);
    goal* top = a.g(0);
    goal* g = newgoal(a, top);
    measure* m0 = a.m(0);
    measure* m1 = newmeasure(a, g);
    muf* overall = a.tset(0)->mufs.mu(0);
    overall->weights.set(0.3, overall->members.Find(m0));
    overall->weights.set(0.7, overall->members.Find(m1));
    EXPECT_EQ(top->weight(), 1.0);
    EXPECT_EQ(m0->weight(), 0.3);
    // A goal without its own MUF weighs what its members weigh.
    EXPECT_EQ(g->weight(), 0.7);
    overall->weights.set(0.0, overall->members.Find(m1));
    EXPECT_EQ(g->weight(), 1.0);
    EXPECT_EQ(m1->mufin(nullptr), overall);
    EXPECT_TRUE(m1->inmuf(overall));
    EXPECT_EQ(top->mufin(nullptr), nullptr);
}

TEST(Member, ExtremesAmongTheAlternatives) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    alter* first = a.a(0);
    alter* second = newalt(a);
    alter* third = newalt(a);
    first->setlev(m, 0.5);
    second->setlev(m, 0.5);
    third->setlev(m, 0.5);
    alter* best = nullptr;
    alter* worst = nullptr;
    double hi = 0;
    double lo = 0;
    m->altsrange(&best, &worst, hi, lo);
    EXPECT_EQ(best, first); // ties keep the earlier alternative
    EXPECT_EQ(worst, first);
    third->setlev(m, 0.9);
    second->setlev(m, 0.1);
    m->altsrange(&best, &worst, hi, lo);
    EXPECT_EQ(best, third);
    EXPECT_EQ(worst, second);
    EXPECT_EQ(hi, 0.9);
    EXPECT_EQ(lo, 0.1);
}

TEST(Member, ExtremesWithoutAlternatives) {
    recordinganalysis a;
    a.initqz(true);
    ASSERT_TRUE(a.delalt(a.a(0), false));
    alter* best = a.a(0);
    alter* worst = a.a(0);
    double hi = 0;
    double lo = 0;
    a.m(0)->altsrange(&best, &worst, hi, lo);
    EXPECT_EQ(best, nullptr);
    EXPECT_EQ(worst, nullptr);
    EXPECT_EQ(hi, -1e99);
    EXPECT_EQ(lo, -1e99);
}

TEST(Member, Texts) {
    recordinganalysis a;
    a.initqz(true);
    goal* top = a.g(0);
    EXPECT_EQ(take(top->strfor(0.25)), u" 0.250");
    EXPECT_EQ(take(top->strfor(-3e-11)), u" 0.000");
    EXPECT_EQ(take(top->strpref(1)), u"1");
    EXPECT_EQ(take(top->strpref(2)), u"0.5");
    EXPECT_EQ(take(top->upref(1, nullptr)), u"1");
    EXPECT_EQ(take(top->upref(0, nullptr)), u"0");
    EXPECT_EQ(take(top->upref(2, nullptr)), u"<null>");
    EXPECT_EQ(top->measpct(0.3), 0.3);
    EXPECT_TRUE(top->monotonic(nullptr));
}

TEST(Member, DefaultIds) {
    recordinganalysis a;
    a.initqz(true);
    goal* g = newgoal(a, a.g(0));
    measure* m = newmeasure(a, g);
    EXPECT_EQ(g->idstr, u"1.2");
    EXPECT_EQ(m->idstr, u"1.2.1");
    measure* m2 = newmeasure(a, g);
    EXPECT_EQ(m2->idstr, u"1.2.2");
}

TEST(Member, RecordOfOlderFilesTakesMarkedFromTwoBytes) {
    recordinganalysis a;
    a.initqz(true);
    measure* m = a.m(0);
    m->marked = true;
    m->shorttext[0] = u'a';
    m->overallweight = 0.5;
    bytes b = a.record(*m);
    measure fresh(0, &a, nullptr);
    a.readrecord(fresh, b);
    EXPECT_TRUE(fresh.marked);
    EXPECT_EQ(std::u16string(fresh.shorttext), u"a");
    EXPECT_EQ(fresh.overallweight, 0.5);
    // A type-25 member record: 2-byte ints, and marked as a 16-bit value.
    bytes old =
        rec().i16(3).str2(u"Cost").str2(u"C").str2(u"").str2(u"").str2(u"$").str2(u"ab").i16(1).f64(
            0.25);
    measure older(0, &a, nullptr);
    a.feed(old, 25);
    older.member::read(&a);
    EXPECT_TRUE(a.consumed());
    EXPECT_EQ(older.namestr, u"Cost");
    EXPECT_EQ(older.units, u"$");
    EXPECT_EQ(std::u16string(older.shorttext), u"ab");
    EXPECT_TRUE(older.marked);
    EXPECT_EQ(older.overallweight, 0.25);
}
