// What goals and measures share: units, default IDs, weights, extremes, texts and the record.
#include "model/core/member.h"

#include <gtest/gtest.h>

#include "model/core/classids.h"
#include "model/core/qzutil.h"
#include "model/prefs/muf.h"
#include "model/prefs/suf.h"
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
    EXPECT_EQ(g->idstr(), u"1.2");
    EXPECT_EQ(m->idstr(), u"1.2.1");
    measure* m2 = newmeasure(a, g);
    EXPECT_EQ(m2->idstr(), u"1.2.2");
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
    EXPECT_EQ(older.namestr(), u"Cost");
    EXPECT_EQ(older.units, u"$");
    EXPECT_EQ(std::u16string(older.shorttext), u"ab");
    EXPECT_TRUE(older.marked);
    EXPECT_EQ(older.overallweight, 0.25);
}

namespace {

// The overall goal over goal g (measures a and b) and measure c, with overall weights
// g 0.6 (a 0.4, b 0.2) and c 0.4.
struct weighted {
    weighted() {
        x.initqz(true);
        c = x.m(0);
        g = newgoal(x, x.g(0));
        a = newmeasure(x, g);
        b = newmeasure(x, g);
        g->overallweight = 0.6;
        a->overallweight = 0.4;
        b->overallweight = 0.2;
        c->overallweight = 0.4;
        x.wtsstale = false;
    }
    recordinganalysis x;
    goal* g;
    measure* a;
    measure* b;
    measure* c;
};

} // namespace

TEST(Member, SensitivityWeightMovesAncestorsAndRescalesTheRest) {
    weighted w;
    double overall = w.x.g(0)->overallweight;
    w.a->senweight(0.6); // factor (1 - 0.6) / (1 - 0.4)
    EXPECT_DOUBLE_EQ(w.a->overallweight, 0.6);
    EXPECT_DOUBLE_EQ(w.g->overallweight, (0.6 - 0.4) * (2.0 / 3) + 0.6);
    EXPECT_DOUBLE_EQ(w.b->overallweight, 0.2 * (2.0 / 3));
    EXPECT_DOUBLE_EQ(w.c->overallweight, 0.4 * (2.0 / 3));
    EXPECT_NEAR(w.g->overallweight + w.c->overallweight, 1.0, 1e-15);
    EXPECT_TRUE(w.x.wtsstale);
    EXPECT_EQ(w.x.g(0)->overallweight, overall); // the overall goal is left alone

    weighted v;
    v.g->senweight(0.3); // descendants keep their shares of the goal
    EXPECT_DOUBLE_EQ(v.a->overallweight, 0.2);
    EXPECT_DOUBLE_EQ(v.b->overallweight, 0.1);
    EXPECT_DOUBLE_EQ(v.c->overallweight, 0.4 * 0.7 / 0.4);
}

TEST(Member, SensitivityWeightFromTheEnds) {
    // From a weight of 1: everything beside the line of ancestors drops to 0.
    weighted w;
    w.a->overallweight = 1.0;
    w.a->senweight(0.5);
    EXPECT_EQ(w.g->overallweight, 0.5);
    EXPECT_EQ(w.b->overallweight, 0.0);
    EXPECT_EQ(w.c->overallweight, 0.0);
    // From a weight of 0 a goal's descendants keep their weights.
    weighted v;
    v.g->overallweight = 0.0;
    v.g->senweight(0.5);
    EXPECT_EQ(v.a->overallweight, 0.4);
    EXPECT_EQ(v.b->overallweight, 0.2);
    EXPECT_DOUBLE_EQ(v.c->overallweight, 0.2);
}

TEST(Member, LevelEquivalentToAnOverallUtility) {
    // Two measures with straight SUFs, m0 from 0 to 10 weighing 0.6 and m1 from 0 to 100
    // weighing 0.4: with m1 at its best, m0 at L gives 0.6 L / 10 + 0.4, so
    // L = 10 (x - 0.4) / 0.6.
    recordinganalysis a;
    a.initqz(true);
    measure* m0 = a.m(0);
    m0->rangehigh = 10;
    measure* m1 = newmeasure(a, a.g(0));
    m1->rangehigh = 100;
    tradeset* t = a.tset(0);
    t->sufs.s(0)->initsuf();
    t->sufs.s(1)->initsuf();
    muf* overall = t->mufs.mu(0);
    overall->weights.set(0.6, overall->members.Find(m0));
    overall->weights.set(0.4, overall->members.Find(m1));
    a.wtsstale = false;
    struct row {
        double x;
        double want;
        double tol;
    };
    // The search goes to the last digits of the level, not to a tolerance on the utility.
    for (row r : {row{0.7, 5, 1e-12}, row{0.4, 0, 0}, row{0.94, 9, 1e-12},
                  row{0.3, 10 * (0.3 - 0.4) / 0.6, 1e-12}, row{0.4000001, 1e-6 / 0.6, 1e-15},
                  row{3.4, 50, 1e-12}}) // beyond the range: the SUF extended
        EXPECT_NEAR(m0->compequiv(r.x), r.want, r.tol) << r.x;
    // m1 alone: with m0 at its best, L = 100 (x - 0.6) / 0.4.
    EXPECT_NEAR(m1->compequiv(0.8), 50, 1e-9);
    // Out of reach within ten doublings of the utility argument.
    EXPECT_EQ(m0->compequiv(1000), -1e99);
    EXPECT_EQ(m0->compequiv(-1000), -1e99);
    EXPECT_EQ(a.numalts(), 1); // the hypothetical alternative is gone
}
