// Tests of tradeoffs: implied weight ratios, consistency, ranges, locating and records.
#include "model/prefs/trade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "model/core/classids.h"
#include "model/core/iostr.h"
#include "model/tests/prefsmodel.h"

namespace {

// Measures m0 and m1 (0 to 1, linear SUFs) under the overall goal, whose MUF holds both.
class TradeTest : public ::testing::Test {
protected:
    TradeTest() {
        m0 = a.m(0);
        m1 = pm.addmeasure();
        m0->setname(u"Cost");
        m1->setname(u"Speed");
    }
    std::unique_ptr<trade> make(double a1, double b1, double a2, double b2) {
        return std::unique_ptr<trade>(pm.maketrade(m0, m1, a1, b1, a2, b2));
    }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
    measure* m0;
    measure* m1;
};

TEST_F(TradeTest, RatioInAnAdditiveMuf) {
    muf* top = pm.overallmuf();
    ASSERT_EQ(top->k, 0);
    struct row {
        double a1, b1, a2, b2, ratio;
    } rows[] = {
        {0, 0.5, 1, 0, 2},       // (b2 - a2) / (a1 - b1) = -1 / -0.5
        {0, 1, 0.5, 0, 0.5},     // -0.5 / -1
        {0.3, 0.3, 1, 0, 1e99},  // equal on side 1, not on side 2
        {0.3, 0.3, 0.6, 0.6, 1}, // equal on both sides
        {1, 0, 1, 0, -1},        // A better on both sides
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.a1 << " " << r.b1 << " " << r.a2 << " " << r.b2);
        EXPECT_DOUBLE_EQ(make(r.a1, r.b1, r.a2, r.b2)->calcratio(top), r.ratio);
    }
}

TEST_F(TradeTest, RatioInAMultiplicativeMuf) {
    muf* top = pm.overallmuf();
    top->k = 0.5;
    // Worked by hand from a1, b1, a2, b2 = 0, 1, 1, 0.5 (d1 = -1, d2 = -0.5):
    // side-2 weight 0.4 known: l = (a1 a2 - b1 b2) 0.4 + d1 = -1.2, ratio d2 / l = 5/12;
    // unknown, side-1 weight 0.6: r = (b1 b2 - a1 a2) 0.6 + d2 = -0.2, q = d1 / r = 5, 1/q.
    top->weights.set(0.6, 0);
    top->weights.set(0.4, 1);
    EXPECT_DOUBLE_EQ(make(0, 1, 1, 0.5)->calcratio(top), 0.5 / 1.2);
    top->weights.set(-1e99, 1);
    EXPECT_NEAR(make(0, 1, 1, 0.5)->calcratio(top), 0.2, 1e-15);
    // r = 0: 0 when side 1 differs (side-1 weight 1 makes r = 0.5 - 0.5).
    top->weights.set(1, 0);
    EXPECT_EQ(make(0, 1, 1, 0.5)->calcratio(top), 0);
    // r = 0 with equal side-1 utilities: 1 (a1 = b1 = 0.5, a2 = 1, b2 = 0.5, weight -2).
    top->weights.set(-2, 0);
    EXPECT_EQ(make(0.5, 0.5, 1, 0.5)->calcratio(top), 1);
    // q = 0 (side 1 equal, r = -0.65): 1e99.
    top->weights.set(0.6, 0);
    EXPECT_EQ(make(0.5, 0.5, 1, 0.5)->calcratio(top), 1e99);
}

TEST_F(TradeTest, RatioMufStoresTheRatio) {
    auto ratio = std::unique_ptr<muf>(makeratiomuf(pm.top(), pm.set()));
    EXPECT_EQ(make(3.5, 0, 0, 0)->calcratio(ratio.get()), 3.5);
}

TEST_F(TradeTest, Consistency) {
    EXPECT_FALSE(make(1, 0, 1, 0)->consistant()); // A better on both sides
    EXPECT_FALSE(make(0, 1, 0, 1)->consistant()); // B better on both sides
    EXPECT_TRUE(make(0, 0.5, 1, 0)->consistant());
    EXPECT_TRUE(make(0.5, 0.5, 1, 0)->consistant()); // equal on one side
    EXPECT_TRUE(make(0.5, 0.5, 0, 1)->consistant());
}

TEST_F(TradeTest, OfferedRanges) {
    trade out(&a);
    make(0.2, 0.7, 0.9, 0.1)->optrng(&out);
    EXPECT_EQ(out.levA1, 0);
    EXPECT_EQ(out.levB1, 1);
    EXPECT_EQ(out.levA2, 1);
    EXPECT_EQ(out.levB2, 0);
    // Just inside the widened range still counts as inside.
    make(0.2, 1 + 5e-11, 0.9, 0.1)->optrng(&out);
    EXPECT_EQ(out.levB1, 1);
    // Outside by more than 1e-10: the span of its own levels, A low on side 1, high on side 2.
    make(0.7, 1 + 1e-9, 0.1, 0.9)->optrng(&out);
    EXPECT_EQ(out.levA1, 0.7);
    EXPECT_EQ(out.levB1, 1 + 1e-9);
    EXPECT_EQ(out.levA2, 0.9);
    EXPECT_EQ(out.levB2, 0.1);
    // A goal side offers utilities 0 to 1.
    goal* g = pm.addgoal();
    std::unique_ptr<trade> t(pm.maketrade(g, m1, 0.5, 0.5, 0.5, 0.5));
    t->optrng(&out);
    EXPECT_EQ(out.levA1, 0);
    EXPECT_EQ(out.levB1, 1);
}

TEST_F(TradeTest, NamesUseMufMembersAndLongnameTradedMembers) {
    trade blank(&a);
    EXPECT_EQ(blank.namestr(), u"Member 1 vs. Member 2");
    EXPECT_EQ(std::u16string(blank.longname()), u"Member 1 vs. Member 2");
    goal* g = pm.addgoal();
    g->setname(u"Quality");
    measure* m2 = pm.addmeasure(g);
    m2->setname(u"Finish");
    pm.set()->addmuffor(g);
    std::unique_ptr<trade> t(pm.maketrade(m0, m2, 0, 1, 1, 0));
    t->setname(nullptr);
    EXPECT_EQ(t->namestr(), u"Cost vs. Quality");
    EXPECT_EQ(std::u16string(t->longname()), u"Cost vs. Finish");
    t->setname(u"Mine");
    EXPECT_EQ(t->namestr(), u"Mine");
    // A default name longer than 255 characters keeps its first 255.
    m0->setname(std::u16string(250, u'x').c_str());
    t->setname(nullptr);
    EXPECT_EQ(t->namestr().size(), 255u);
    EXPECT_EQ(t->namestr().substr(250, 5), u" vs. ");
}

TEST_F(TradeTest, DefaultNamesFromTheLongestNamesKeepTheirFirst255) {
    // Shown as ID and name, each side's name runs to 511 characters: the whole text is
    // built, then cut.
    a.namedisplay = 114;
    m0->setname(std::u16string(255, u'a').c_str());
    m0->setid(std::u16string(255, u'i').c_str());
    m1->setname(std::u16string(255, u'b').c_str());
    m1->setid(std::u16string(255, u'j').c_str());
    std::unique_ptr<trade> t(pm.maketrade(m0, m1, 0, 1, 1, 0));
    t->setname(nullptr);
    EXPECT_EQ(t->namestr(), std::u16string(255, u'i'));
    m0->setid(u"7");
    t->setname(nullptr);
    EXPECT_EQ(t->namestr(), u"7 " + std::u16string(253, u'a'));
    m0->setname(u"Cost");
    t->setname(nullptr);
    std::u16string whole = u"7 Cost vs. " + std::u16string(255, u'j') + u" ";
    EXPECT_EQ(t->namestr(), whole.substr(0, 255));
    // The long name uses the traded members in the shared buffer of 512 characters.
    EXPECT_EQ(std::u16string(t->longname()).size(), 511u);
}

TEST_F(TradeTest, MemberTests) {
    trade blank(&a);
    EXPECT_EQ(blank.trdmeas(m0), 0);
    EXPECT_EQ(blank.trdmemfor(m0), 0);
    auto t = make(0, 1, 1, 0);
    EXPECT_EQ(t->trdmeas(m0), 1);
    EXPECT_EQ(t->trdmeas(m1), 1);
    EXPECT_EQ(t->trdmeas(pm.top()), 0);
    EXPECT_EQ(t->trdmeas(nullptr), 0);
    EXPECT_EQ(t->trdmemfor(m1), 1);
    EXPECT_EQ(t->othertrd(m0), m1);
    EXPECT_EQ(t->othertrd(m1), m0);
    EXPECT_EQ(t->othertrd(pm.top()), nullptr);
    EXPECT_FALSE(blank.quickfixup(pm.overallmuf()));
}

TEST_F(TradeTest, LocatingInNestedMufs) {
    // overall -> g (own MUF) -> h (own MUF) -> m3; m2 directly under g.
    tradeset* t = pm.set();
    goal* g = pm.addgoal();
    goal* h = pm.addgoal(g);
    measure* m2 = pm.addmeasure(g);
    measure* m3 = pm.addmeasure(h);
    t->addmuffor(g);
    t->addmuffor(h);
    muf* gm = g->muffor(t);

    trade x(&a);
    x.mem1 = m2;
    x.mem2 = m3;
    ASSERT_TRUE(x.quickfixup(gm));
    EXPECT_EQ(x.tgoal, g);
    EXPECT_EQ(x.mufmem1, m2);
    EXPECT_EQ(x.mufmem2, h);
    ASSERT_TRUE(x.quickfixup(pm.overallmuf()));
    EXPECT_EQ(x.tgoal, pm.top());
    EXPECT_EQ(x.mufmem1, g);
    EXPECT_EQ(x.mufmem2, g);
    x.mem2 = m0; // not under g
    EXPECT_FALSE(x.quickfixup(gm));

    x.mem1 = m3;
    x.mem2 = m2;
    x.fixupgoals(t);
    EXPECT_EQ(x.tgoal, g);
    EXPECT_EQ(x.mufmem1, h);
    EXPECT_EQ(x.mufmem2, m2);
    x.mem2 = m0;
    x.fixupgoals(t);
    EXPECT_EQ(x.tgoal, pm.top());
    EXPECT_EQ(x.mufmem1, g);
    EXPECT_EQ(x.mufmem2, m0);
}

TEST_F(TradeTest, DefaultLevelsAndUtilities) {
    measure* m2 = pm.addmeasure(nullptr, 0, 10, false);
    std::unique_ptr<trade> t(pm.maketrade(m1, m2, 0, 0, 0, 0));
    t->init();
    EXPECT_EQ(t->levA1, 0); // side 1 from worst to best
    EXPECT_EQ(t->levB1, 1);
    EXPECT_EQ(t->levA2, 0); // side 2 from best to worst (less is better)
    EXPECT_EQ(t->levB2, 10);
    t->levA2 = 4;
    EXPECT_DOUBLE_EQ(t->u('A', 2), 0.6);
    EXPECT_DOUBLE_EQ(t->u('B', 1), 1);
    t->xform(m2, 2, 1);
    EXPECT_EQ(t->levA2, 9);
    EXPECT_EQ(t->levB2, 21);
    EXPECT_EQ(t->levA1, 0);
}

TEST_F(TradeTest, CursorLoadsAndStoresLevels) {
    auto t = make(0.2, 0.8, 0.9, 0.3);
    a.curside1 = true;
    a.curaltA = false;
    t->updmeas();
    EXPECT_EQ(a.curmember, m0);
    EXPECT_DOUBLE_EQ(a.curuA, 0.2);
    EXPECT_DOUBLE_EQ(a.curuB, 0.8);
    EXPECT_DOUBLE_EQ(a.curu, 0.8);
    EXPECT_DOUBLE_EQ(a.curstartu, 0.8);
    t->inschg(0.5);
    EXPECT_DOUBLE_EQ(t->levB1, 0.5);
    a.curside1 = false;
    a.curaltA = true;
    t->updmeas();
    EXPECT_EQ(a.curmember, m1);
    t->inschg(0.25);
    EXPECT_DOUBLE_EQ(t->levA2, 0.25);
}

TEST_F(TradeTest, CopiesAndOldRecords) {
    auto t = make(0.1, 0.2, 0.3, 0.4);
    std::unique_ptr<trade> d(t->dup());
    EXPECT_EQ(d->mem1, m0);
    EXPECT_EQ(d->mufmem2, m1);
    EXPECT_EQ(d->tgoal, pm.top());
    EXPECT_EQ(d->levB2, 0.4);
    EXPECT_EQ(d->namestr(), u"Cost vs. Speed");

    goal* g = pm.addgoal();
    oldtrade old{-1, 1, 1, -1, 5, 6, 7, 8};
    trade o(&a);
    o.copyold(old);
    EXPECT_EQ(o.mem1, m0); // measure code 1
    EXPECT_EQ(o.mem2, g);  // goal 1
    EXPECT_EQ(o.mufmem1, m0);
    EXPECT_EQ(o.mufmem2, g);
    EXPECT_EQ(o.levA1, 5);
    EXPECT_EQ(o.levB2, 8);
    // The least int names no goal: minus it is no index.
    EXPECT_THROW(o.copyold(oldtrade{-1, -1, INT32_MIN, 1, 0, 0, 0, 0}), qzioerror);
    EXPECT_THROW(o.copyold(oldtrade{-1, -1, 1, INT32_MIN, 0, 0, 0, 0}), qzioerror);
}

TEST_F(TradeTest, RecordRoundTrip) {
    trade blank(&a);
    bytes empty = a.record(blank);
    // After the named record: five references to nothing, then four levels.
    bytes tail = rec()
                     .u16(cid::measure)
                     .i32(-1)
                     .u16(cid::measure)
                     .i32(-1)
                     .u16(cid::measure)
                     .i32(-1)
                     .u16(cid::measure)
                     .i32(-1)
                     .u16(cid::measure)
                     .i32(-1)
                     .f64(0)
                     .f64(0)
                     .f64(0)
                     .f64(0);
    ASSERT_GE(empty.size(), tail.size());
    EXPECT_EQ(bytes(empty.end() - static_cast<long>(tail.size()), empty.end()), tail);

    auto t = make(0.1, 0.2, 0.3, 0.4);
    bytes first = a.record(*t);
    trade back(&a);
    ASSERT_TRUE(a.readrecord(back, first));
    EXPECT_EQ(back.tgoal, pm.top());
    EXPECT_EQ(back.mufmem1, m0);
    EXPECT_EQ(back.mufmem2, m1);
    EXPECT_EQ(back.mem1, m0);
    EXPECT_EQ(back.mem2, m1);
    EXPECT_EQ(back.levA1, 0.1);
    EXPECT_EQ(back.levA2, 0.3);
    EXPECT_EQ(back.levB1, 0.2);
    EXPECT_EQ(back.levB2, 0.4);
    EXPECT_EQ(back.namestr(), t->namestr());
    EXPECT_EQ(a.record(back), first);
}

} // namespace
