// Tests of the reader of analysis files of types 1 to 7, on files assembled byte by byte from
// their fixed layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/core/classids.h"
#include "model/core/problevel.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/smallkiact.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeiact.h"
#include "model/tests/filefixture.h"
#include "model/tests/prefsmodel.h"

namespace {


// An old text: its 2-byte characters and a 0, without a length.
void oldtext(rec& r, std::u16string_view s) {
    for (char16_t c : s)
        r.u16(c);
    r.u16(0);
}

void writetrade(rec& r, int mufmem1, int mufmem2, int mem1, int mem2, double a1, double a2, double b1,
              double b2) {
    r.i32(mufmem1).i32(mufmem2).i32(mem1).i32(mem2).f64(a1).f64(a2).f64(b1).f64(b2);
}

// A 184-byte uncertain-level record.
struct levelrecord {
    int alt;
    int meas;
    int kind;
    std::vector<double> head;        // the doubles from offset 16
    int count = 0;                   // disc and plc: the count at offset 16
    std::vector<double> probs = {};  // from offset 24
    std::vector<double> values = {}; // from offset 104

    bytes build() const {
        bytes b(184, 0);
        rec r;
        r.i32(alt).i32(meas).i32(kind).i32(0);
        bytes front = r;
        std::copy(front.begin(), front.end(), b.begin());
        auto put = [&b](std::size_t at, const bytes& v) { std::copy(v.begin(), v.end(), &b[at]); };
        for (std::size_t i = 0; i < head.size(); ++i)
            put(16 + 8 * i, rec().f64(head[i]));
        if (kind == 2 || kind == 3) put(16, rec().i32(count));
        for (std::size_t i = 0; i < probs.size(); ++i)
            put(24 + 8 * i, rec().f64(probs[i]));
        for (std::size_t i = 0; i < values.size(); ++i)
            put(104 + 8 * i, rec().f64(values[i]));
        return b;
    }
};

// An old file of three measures (Price, Comfort, Safety), the overall goal over Price and the
// goal Quality, Quality over Comfort and Safety, two alternatives and one preference set per
// entry of setnames.
struct oldfile {
    int type = 7;
    std::vector<int> kinds = {0, 0}; // old MUF kind per goal
    int qualityflag = 1;             // the MUF flag of Quality
    std::vector<std::u16string> setnames = {u"Base case"};
    std::vector<levelrecord> uncertain;
    std::u16string pricename = u"Price";
    std::u16string priceshort = u"PR";
    std::int32_t tradedcode = -1; // side 2 of the set's tradeoff: the goal Quality

    bytes header() const {
        bytes h(20, 0);
        std::memcpy(h.data(), "KVTPREFERENCE", 13);
        h[13] = 'U';
        std::string t = std::to_string(type) + ".0";
        std::memcpy(&h[14], t.data(), t.size());
        return h;
    }

    void measure(rec& r, std::u16string_view name, std::u16string_view shorttext, double lo,
                 double hi, bool more, int opt, bool marked, double cutoff) const {
        oldtext(r, name);
        oldtext(r, shorttext);
        oldtext(r, u"units");
        r.f64(lo).f64(hi);
        r.u8(more).u8(1).u8(0).u8(9);
        r.i32(-1).i32(opt);
        r.u8(marked).u8(7).u8(7).u8(7);
        r.f64(-123.0);
        if (type >= 6) r.f64(cutoff);
    }

    void goal(rec& r, std::u16string_view name, std::vector<int> meas, std::vector<int> goals,
              double other) const {
        oldtext(r, name);
        oldtext(r, u"GL");
        r.i32(static_cast<std::int32_t>(meas.size()));
        for (int m : meas)
            r.i32(m);
        r.i32(static_cast<std::int32_t>(goals.size()));
        for (int g : goals)
            r.i32(g);
        r.u8(1).u8(0).u8(0).u8(0);
        r.f64(0.0).f64(other);
    }

    void alternative(rec& r, std::u16string_view name, std::vector<double> levels) const {
        oldtext(r, name);
        oldtext(r, u"ignored");
        r.f64(1.0);
        for (std::size_t i = 0; i < levels.size(); ++i)
            r.i32(5);
        for (double v : levels)
            r.f64(v);
    }

    void piece(rec& r, double xhi, double xlo, double midlev, double midu, double a, double b,
               double c) const {
        r.f64(xhi).f64(xlo).f64(midlev);
        if (type >= 5) r.f64(midu);
        r.f64(a).f64(b).f64(c);
    }

    void set(rec& r, std::u16string_view name) const {
        oldtext(r, name);
        if (type >= 7)
            r.i32(0).i32(qualityflag); // goal 0's stored flag is replaced by 1
        else
            r.i32(qualityflag);
        r.i32(1);
        writetrade(r, -1, -1, 1, tradedcode, 100, 1, 50, 0); // Price vs Quality
        // Price falls from 1 at 0 to 0 at 100 in two straight pieces; the stored midpoint
        // utilities differ from the pieces' own so that their origin shows.
        r.i32(0).f64(0.0).i32(2);
        piece(r, 100, 50, 75, 0.3, 1.0, -0.01, 0.0);
        piece(r, 50, 0, 25, 0.7, 1.0, -0.01, 0.0);
        for (double hi : {5.0, 10.0}) {
            r.i32(0).f64(0.0).i32(1);
            piece(r, hi, 0, hi / 2, 0.5, 0.0, 1.0 / hi, 0.0);
        }
        r.f64(0.0).i32(kinds[0]);
        writetrade(r, 0, 0, 0, 0, 0, 0, 0, 0);
        r.f64(0.25).i32(kinds[1]);
        writetrade(r, -1, -1, 2, 3, 0.4, 10, 5, 0);
    }

    bytes build() const {
        rec r;
        r.b = header();
        r.i16(3);
        measure(r, pricename, priceshort, 0, 100, false, 3, true, 10);
        measure(r, u"Comfort", u"CO", 0, 5, true, 0, false, 1);
        measure(r, u"Safety", u"SA", 0, 10, true, 0, false, 2);
        r.i16(2);
        goal(r, u"Overall", {1}, {1}, 0.3);
        goal(r, u"Quality", {2, 3}, {}, 0.6);
        r.i16(2);
        alternative(r, u"Alpha", {40, 4, 7});
        alternative(r, u"Beta", {70, 2, 9});
        r.i16(static_cast<std::int16_t>(setnames.size()));
        for (const std::u16string& name : setnames)
            set(r, name);
        r.i32(static_cast<std::int32_t>(uncertain.size()));
        for (const levelrecord& l : uncertain) {
            bytes b = l.build();
            r.b.insert(r.b.end(), b.begin(), b.end());
        }
        bool direct = kinds[0] == 4 || (kinds[1] == 4 && qualityflag);
        for (std::size_t s = 0; direct && type >= 4 && s < setnames.size(); ++s) {
            r.f64(999).f64(0.35);
            r.f64(999).f64(0.65).f64(0.7).f64(0.3);
        }
        return r;
    }
};

class OldFileTest : public ::testing::Test {
protected:
    bool load(const oldfile& f) { return loadbytes(a, f.build(), dir); }

    muf* mufof(int goalindex) { return a.g(goalindex)->muffor(a.tset(0)); }

    recordinganalysis a;
    scratchdir dir;
};

// ---- measures, goals and alternatives ----

TEST_F(OldFileTest, TheModelIsRebuilt) {
    ASSERT_TRUE(load(oldfile()));
    EXPECT_TRUE(a.errors().empty());
    EXPECT_FALSE(a.modified);
    ASSERT_EQ(a.nummeas(), 3);
    measure* price = a.m(0);
    EXPECT_EQ(price->namestr(), u"Price");
    EXPECT_EQ(std::u16string(price->shorttext), u"PR");
    EXPECT_EQ(price->units, u"units");
    EXPECT_EQ(price->rangehigh, 100);
    EXPECT_FALSE(price->morebetter);
    EXPECT_TRUE(price->boxopen);
    EXPECT_FALSE(price->treeexpanded);
    EXPECT_EQ(price->measopt, 3);
    EXPECT_TRUE(price->marked);
    EXPECT_FALSE(a.m(1)->marked);

    ASSERT_EQ(a.numgoals(), 2);
    goal* top = a.g(0);
    goal* quality = a.g(1);
    EXPECT_EQ(top->namestr(), u"Overall");
    EXPECT_EQ(top->otherutility, 1.0);
    EXPECT_EQ(quality->otherutility, 0.6);
    EXPECT_TRUE(quality->marked);
    EXPECT_EQ(top->parent, top);
    EXPECT_EQ(price->parent, top);
    EXPECT_EQ(quality->parent, top);
    EXPECT_EQ(a.m(2)->parent, quality);
    ASSERT_EQ(top->members.GetItemsInContainer(), 2);
    EXPECT_EQ(top->members.mem(0), price);
    EXPECT_EQ(top->members.mem(1), quality);
    // Goals first, then measures; goal IDs follow the measures'.
    EXPECT_EQ(a.mem(0), top);
    EXPECT_EQ(a.mem(2), price);
    EXPECT_EQ(price->idstr(), u"1");
    EXPECT_EQ(quality->idstr(), u"5");

    ASSERT_EQ(a.numalts(), 2);
    EXPECT_EQ(a.a(1)->namestr(), u"Beta");
    EXPECT_EQ(a.a(1)->getlev(price), 70);
    EXPECT_EQ(a.a(0)->getlev(a.m(2)), 7);
    EXPECT_EQ(a.a(0)->levels.l(1)->isA(), cid::level);
    EXPECT_EQ(a.tset(0)->namestr(), u"Base case");
    EXPECT_EQ(a.curtrades(), a.tset(0));
}

TEST_F(OldFileTest, CutoffsAreStoredFromType6) {
    struct row {
        int type;
        double priceupper;   // Price: less is better, stored cutoff 10
        double comfortlower; // Comfort: more is better, stored cutoff 1
    };
    const row rows[] = {{1, 1e99, -1e99}, {5, 1e99, -1e99}, {6, 10, 1}, {7, 10, 1}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.type);
        oldfile f;
        f.type = r.type;
        ASSERT_TRUE(load(f));
        EXPECT_EQ(a.m(0)->uppercut, r.priceupper);
        EXPECT_EQ(a.m(0)->lowercut, -1e99);
        EXPECT_EQ(a.m(1)->lowercut, r.comfortlower);
        EXPECT_EQ(a.m(1)->uppercut, 1e99);
    }
}

TEST_F(OldFileTest, LongTextsKeepTheirFieldsLength) {
    oldfile f;
    f.pricename = std::u16string(300, u'p');
    f.priceshort = u"LONG";
    ASSERT_TRUE(load(f));
    EXPECT_EQ(a.m(0)->namestr(), std::u16string(255, u'p'));
    EXPECT_EQ(std::u16string(a.m(0)->shorttext), u"LON");
    EXPECT_EQ(a.m(1)->namestr(), u"Comfort");
}

// ---- preference sets ----

TEST_F(OldFileTest, SufPiecesWithSixAndWithSevenDoubles) {
    for (int type : {3, 4, 5, 7}) {
        SCOPED_TRACE(type);
        oldfile f;
        f.type = type;
        ASSERT_TRUE(load(f));
        suf* s = a.tset(0)->sufs.s(0);
        EXPECT_EQ(s->meas, a.m(0));
        ASSERT_EQ(s->ranges.GetItemsInContainer(), 2);
        sufrng* p = s->ranges.sr(0);
        EXPECT_EQ(p->xhi, 100);
        EXPECT_EQ(p->xlo, 50);
        EXPECT_EQ(p->b, -0.01);
        EXPECT_EQ(p->midlev->cv(), 75);
        // Without a stored midpoint utility it is the piece's own utility of the midpoint.
        EXPECT_NEAR(p->midu->cv(), type >= 5 ? 0.3 : 0.25, 1e-12);
        EXPECT_NEAR(s->ranges.sr(1)->midu->cv(), type >= 5 ? 0.7 : 0.75, 1e-12);
        EXPECT_NEAR(a.m(0)->u(40, nullptr), 0.6, 1e-12);
    }
}

TEST_F(OldFileTest, OldMufKindsAndTheirInteractionTerms) {
    struct row {
        int kind;
        std::uint16_t muf;
        std::uint16_t term;
    };
    const row rows[] = {{0, cid::addmuf, cid::interact},    {1, cid::addmuf, cid::tradeiact},
                        {2, cid::addmuf, cid::probiact},    {3, cid::addmuf, cid::smallkiact},
                        {4, cid::directmuf, cid::interact}, {6, cid::addmuf, cid::multiact}};
    for (int type : {5, 7}) {
        for (const row& r : rows) {
            SCOPED_TRACE(std::to_string(type) + " kind " + std::to_string(r.kind));
            oldfile f;
            f.type = type;
            f.kinds = {0, r.kind};
            ASSERT_TRUE(load(f));
            muf* m = mufof(1);
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(m->isA(), r.muf);
            EXPECT_EQ(m->oldtype, r.kind);
            EXPECT_EQ(m->oldtrd.mem1, 2);
            EXPECT_EQ(m->oldtrd.a1, 0.4);
            EXPECT_EQ(m->iact->isA(), r.term);
            EXPECT_EQ(m->iact->status, 2);
            // Quality's MUF combines Comfort and Safety; the overall one Quality and Price.
            ASSERT_EQ(m->members.GetItemsInContainer(), 2);
            EXPECT_EQ(m->members.mem(0), a.m(1));
            std::vector<member*> top = {mufof(0)->members.mem(0), mufof(0)->members.mem(1)};
            EXPECT_EQ(top, (std::vector<member*>{a.g(1), a.m(0)}));
            if (auto* t = dynamic_cast<tradeiact*>(m->iact)) {
                EXPECT_EQ(t->trd->mem1, a.m(1));
                EXPECT_EQ(t->trd->mem2, a.m(2));
                EXPECT_EQ(t->trd->levA1, 0.4);
                EXPECT_EQ(t->trd->levA2, 10);
            }
            if (auto* k = dynamic_cast<smallkiact*>(m->iact)) {
                EXPECT_EQ(k->member, a.m(1));
                EXPECT_EQ(k->kval, 0.4);
            }
        }
    }
}

TEST_F(OldFileTest, TradeoffsGoToTheirMuf) {
    ASSERT_TRUE(load(oldfile()));
    tradeset* t = a.tset(0);
    ASSERT_EQ(t->settrades.GetItemsInContainer(), 1);
    trade* x = t->settrades.tr(0);
    EXPECT_EQ(x->mem1, a.m(0));
    EXPECT_EQ(x->mem2, a.g(1));
    EXPECT_EQ(x->tgoal, a.g(0));
    EXPECT_EQ(x->levB1, 50);
    auto* top = static_cast<addmuf*>(mufof(0));
    EXPECT_EQ(top->trades.GetItemsInContainer(), 1);
}

TEST_F(OldFileTest, OneMufFlagForAllGoalsBeforeType7) {
    struct row {
        int type;
        int flag;
        bool qualityhasmuf;
    };
    const row rows[] = {{6, 0, false}, {6, 1, true}, {7, 0, false}, {7, 1, true}, {2, 0, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.type) + " flag " + std::to_string(r.flag));
        oldfile f;
        f.type = r.type;
        f.qualityflag = r.flag;
        f.setnames = {u"One", u"Two"};
        ASSERT_TRUE(load(f));
        ASSERT_EQ(a.numtradesets(), 2);
        for (int s = 0; s < 2; ++s) {
            tradeset* t = a.tset(s);
            EXPECT_EQ(t->mufflags.i(0), 1);
            EXPECT_EQ(t->hasmuf(a.g(1)), r.qualityhasmuf);
            EXPECT_EQ(t->mufs.GetItemsInContainer(), r.qualityhasmuf ? 2 : 1);
        }
        EXPECT_EQ(a.tset(1)->namestr(), u"Two");
        // Without its own MUF Quality's measures stand in the overall MUF.
        EXPECT_EQ(mufof(0)->members.GetItemsInContainer(), r.qualityhasmuf ? 2 : 3);
    }
}

TEST_F(OldFileTest, DirectWeightsAreStoredFromType4) {
    for (int type : {1, 3, 4, 7}) {
        SCOPED_TRACE(type);
        oldfile f;
        f.type = type;
        f.kinds = {4, 4};
        ASSERT_TRUE(load(f));
        muf* top = mufof(0);
        muf* quality = mufof(1);
        ASSERT_EQ(top->isA(), cid::directmuf);
        if (type < 4) {
            EXPECT_EQ(weightsof(top), (std::vector<double>{0.5, 0.5}));
            EXPECT_EQ(weightsof(quality), (std::vector<double>{0.5, 0.5}));
            continue;
        }
        // Overall: Quality 0.35, Price 0.65; Quality: Comfort 0.7, Safety 0.3.
        EXPECT_EQ(weightsof(top), (std::vector<double>{0.35, 0.65}));
        EXPECT_EQ(weightsof(quality), (std::vector<double>{0.7, 0.3}));
        EXPECT_EQ(top->status, 2);
        EXPECT_EQ(quality->status, 2);
    }
}

// ---- uncertain levels ----

TEST_F(OldFileTest, UncertainLevelsOfEveryKind) {
    oldfile f;
    f.uncertain = {
        {1, 1, 1, {30, 60}},
        {2, 1, 2, {}, 3, {0.2, 0.5, 0.3}, {60, 70, 80}},
        {1, 2, 3, {}, 2, {0.4, 1.0}, {3, 5}},
        {2, 2, 4, {2.5, 0.5}},
        {1, 3, 5, {5, 9, 7}},
        {2, 3, 10, {8, 10, 9}},
        {1, 1, 7, {1, 2}}, // no such kind: the level stays
    };
    ASSERT_TRUE(load(f));
    alter* alpha = a.a(0);
    alter* beta = a.a(1);
    auto* u = dynamic_cast<unif*>(alpha->getlevel(a.m(0)));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->low, 30);
    EXPECT_EQ(u->high, 60);
    EXPECT_EQ(u->cv(), 40); // the certain value it replaces
    EXPECT_EQ(u->alt, alpha);
    EXPECT_EQ(u->owner, a.m(0));
    auto* d = dynamic_cast<disc*>(beta->getlevel(a.m(0)));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->count, 3);
    EXPECT_EQ(d->probs[1], 0.5);
    EXPECT_EQ(d->values[2], 80);
    EXPECT_EQ(d->cv(), 70);
    auto* p = dynamic_cast<plc*>(alpha->getlevel(a.m(1)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 2);
    EXPECT_EQ(p->cumprobs[0], 0.4);
    EXPECT_EQ(p->values[1], 5);
    auto* n = dynamic_cast<norm*>(beta->getlevel(a.m(1)));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->mean, 2.5);
    EXPECT_EQ(n->stddev, 0.5);
    auto* t = dynamic_cast<threept*>(alpha->getlevel(a.m(2)));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->mid, 7);
    EXPECT_EQ(t->high, 9);
    auto* tri = dynamic_cast<Triangle*>(beta->getlevel(a.m(2)));
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->mode, 9);
    EXPECT_EQ(tri->low, 8);
    EXPECT_EQ(tri->cv(), 9);
}

TEST_F(OldFileTest, AnUnknownKindLeavesTheCertainLevel) {
    oldfile f;
    f.uncertain = {{2, 1, 7, {1, 2}}};
    ASSERT_TRUE(load(f));
    EXPECT_EQ(a.a(1)->getlevel(a.m(0))->isA(), cid::level);
    EXPECT_EQ(a.a(1)->getlev(a.m(0)), 70);
}

// ---- refused files ----

TEST_F(OldFileTest, AFileWithoutPreferenceSetsIsRefused) {
    oldfile f;
    f.setnames.clear();
    EXPECT_FALSE(load(f));
    EXPECT_EQ(a.errors(),
              std::vector<std::u16string>{u"No Preference Sets Defined!.  Can't Use File."});
    // The analysis starts over as a new one rather than keep a model no set can evaluate.
    EXPECT_EQ(a.numtradesets(), 1);
    EXPECT_EQ(a.nummeas(), 1);
    EXPECT_EQ(a.title, u"NEW ANALYSIS");
}

TEST_F(OldFileTest, AHeaderTypeOf7Point5ReadsAsType7) {
    oldfile f;
    bytes b = f.build();
    std::memcpy(&b[14], "7.5", 3);
    ASSERT_TRUE(loadbytes(a, b, dir));
    EXPECT_EQ(a.filetype, 7);
    EXPECT_EQ(a.m(0)->uppercut, 10);
}

TEST_F(OldFileTest, AFileCutShortIsRefusedAtEveryByte) {
    oldfile f;
    f.kinds = {4, 1};
    f.uncertain = {{1, 1, 2, {}, 2, {0.5, 0.5}, {10, 20}}};
    bytes whole = f.build();
    ASSERT_TRUE(loadbytes(a, whole, dir));
    // Every shorter file ends inside some field: a text, a record, a count.
    for (std::size_t n = 20; n < whole.size(); n += 7) {
        recordinganalysis r;
        bytes part(whole.begin(), whole.begin() + static_cast<long>(n));
        EXPECT_FALSE(loadbytes(r, part, dir)) << n;
        EXPECT_EQ(r.errors(), std::vector<std::u16string>{kIoError}) << n;
        EXPECT_EQ(r.numtradesets(), 1) << n;
    }
}

TEST_F(OldFileTest, MalformedFilesAreRefused) {
    struct row {
        const char* what;
        std::size_t offset; // from the start of the goals' block
        bytes value;
    };
    // Offsets into Overall's record, after its two texts: "Overall" and "GL".
    const std::size_t counts = 2 + 16 + 6;
    const row rows[] = {
        {"measure number past the last", counts + 4, rec().i32(4)},
        {"measure number 0", counts + 4, rec().i32(0)},
        {"goal index past the last", counts + 12, rec().i32(2)},
        {"the overall goal below a goal", counts + 12, rec().i32(0)},
        {"a negative measure count", counts, rec().i32(-1)},
    };
    oldfile f;
    bytes whole = f.build();
    // The goals' block starts after the header, the measure count and three measures.
    rec measures;
    f.measure(measures, u"Price", u"PR", 0, 100, false, 3, true, 10);
    f.measure(measures, u"Comfort", u"CO", 0, 5, true, 0, false, 1);
    f.measure(measures, u"Safety", u"SA", 0, 10, true, 0, false, 2);
    std::size_t goals = 20 + 2 + measures.b.size();
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        bytes b = whole;
        std::copy(r.value.begin(), r.value.end(), &b[goals + r.offset]);
        recordinganalysis x;
        EXPECT_FALSE(loadbytes(x, b, dir));
        EXPECT_EQ(x.errors(), std::vector<std::u16string>{kIoError});
    }
}

// The file's head and three measures, Price, Comfort and Safety, before its goals.
void threemeasures(oldfile& f, rec& r) {
    r.b = f.header();
    r.i16(3);
    f.measure(r, u"Price", u"PR", 0, 100, false, 3, true, 10);
    f.measure(r, u"Comfort", u"CO", 0, 5, true, 0, false, 1);
    f.measure(r, u"Safety", u"SA", 0, 10, true, 0, false, 2);
}

// The goal count is two bytes; a file that declares 32767 goals but holds the record of one
// is refused in about the time a file declaring one takes, not after making every goal the
// count names (a tenth of a second in a release build, much more under the sanitizers).
TEST_F(OldFileTest, AGoalCountTheFileCannotHoldIsRefusedAtTheCostOfItsBytes) {
    auto declaring = [](std::int16_t goals) {
        oldfile f;
        rec r;
        threemeasures(f, r);
        r.i16(goals);
        f.goal(r, u"Overall", {1, 2, 3}, {}, 0.3);
        return bytes(r);
    };
    // The quickest of a few refusals: a pause of the machine lengthens one of them, not all.
    auto quickest = [this](const bytes& b) {
        auto best = std::chrono::steady_clock::duration::max();
        for (int i = 0; i < 5; ++i) {
            recordinganalysis x;
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(loadbytes(x, b, dir));
            best = std::min(best, std::chrono::steady_clock::now() - start);
            EXPECT_EQ(x.errors(), std::vector<std::u16string>{kIoError});
        }
        return best;
    };
    const auto one = quickest(declaring(1));
    const auto most = quickest(declaring(0x7FFF));
    EXPECT_LT(most, 10 * one + std::chrono::milliseconds(5))
        << "one goal declared: " << std::chrono::duration<double, std::milli>(one).count()
        << " ms, 32767: " << std::chrono::duration<double, std::milli>(most).count() << " ms";
}

TEST_F(OldFileTest, ATradeoffCodeOfTheLeastIntIsRefused) {
    oldfile f;
    f.tradedcode = INT32_MIN;
    EXPECT_FALSE(load(f));
    EXPECT_EQ(a.errors(), std::vector<std::u16string>{kIoError});
    EXPECT_EQ(a.numalts(), 1); // a new analysis
}

TEST_F(OldFileTest, AHierarchyThatIsNotATreeIsRefused) {
    // Quality lists Price, which Overall lists too; then Quality lists itself.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        oldfile f;
        rec r;
        threemeasures(f, r);
        r.i16(2);
        f.goal(r, u"Overall", {1}, {1}, 0.3);
        if (variant == 0)
            f.goal(r, u"Quality", {1, 2, 3}, {}, 0.6);
        else
            f.goal(r, u"Quality", {2, 3}, {1}, 0.6);
        r.i16(0).i16(0);
        recordinganalysis x;
        EXPECT_FALSE(loadbytes(x, r, dir));
        EXPECT_EQ(x.errors(), std::vector<std::u16string>{kIoError});
    }
}

TEST_F(OldFileTest, UncertainRecordsNamingNothingAreRefused) {
    const levelrecord rows[] = {
        {3, 1, 1, {1, 2}},         // no third alternative
        {1, 4, 4, {1, 2}},         // no fourth measure
        {1, 1, 2, {}, 11, {}, {}}, // more outcomes than a discrete level holds
        {INT32_MIN, 1, 1, {1, 2}}, // numbered from 1: the least int names nothing
        {1, INT32_MIN, 4, {1, 2}},
    };
    for (const levelrecord& l : rows) {
        oldfile f;
        f.uncertain = {l};
        recordinganalysis x;
        EXPECT_FALSE(loadbytes(x, f.build(), dir));
        EXPECT_EQ(x.errors(), std::vector<std::u16string>{kIoError});
    }
}

} // namespace
