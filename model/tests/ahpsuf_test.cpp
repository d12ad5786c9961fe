// Tests of the AHP SUFs: utilities from priorities, the piecewise SUF through them, the
// preference set's default kinds and the records.
#include "model/prefs/ahpsuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/strvect.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/directsuf.h"
#include "model/tests/prefsmodel.h"

namespace {

class AhpsufTest : public ::testing::Test {
protected:
    // Sets the priorities and marks every pair assessed.
    static void assess(ahparray& m, const std::vector<double>& p) {
        for (int i = 0; i < m.items(); ++i)
            for (int j = 0; j < m.items(); ++j)
                m.nv(i)->set(i == j ? p[i] : i > j ? 1.0 : m.cell(i, j), j);
    }
    // Measure 0 over 0 ... 10 with the alternatives at the levels.
    measure* levels(const std::vector<double>& at) {
        measure* m = pm.firstmeasure(0, 10);
        while (a.numalts() < static_cast<int>(at.size()))
            pm.addalt();
        for (std::size_t i = 0; i < at.size(); ++i)
            a.a(static_cast<int>(i))->setlev(m, at[i]);
        return m;
    }

    prefsmodel pm;
    recordinganalysis& a = pm.a;
};

TEST_F(AhpsufTest, AlternativesSufUtilitiesAreThePriorities) {
    for (int i = 0; i < 3; ++i)
        pm.addalt();
    ahpaltsuf s(a.m(0));
    EXPECT_EQ(s.isA(), cid::ahpaltsuf);
    EXPECT_EQ(std::u16string(s.nameOf()), u"Analytic Hierarchy Process");
    // Before calcsuf: the diagonal the construction left.
    EXPECT_DOUBLE_EQ(s.u(a.a(0)), 1.0);
    EXPECT_DOUBLE_EQ(s.u(a.a(3)), 0.25);
    s.calcsuf();
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(s.u(a.a(i)), 0.25, 1e-12);
    for (int mode : {ahparray::adjusted, ahparray::ideal}) {
        s.setadjust(mode);
        EXPECT_EQ(s.getadjust(), mode);
        s.calcsuf();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(s.u(a.a(i)), 1.0, 1e-12);
    }
    EXPECT_EQ(std::u16string(s.nameOf()), u"Ideal AHP");
    EXPECT_EQ(s.u(u"any"), 0.0);
    // An alternative outside the analysis takes the piecewise SUF at its level.
    std::unique_ptr<alter> outside(makealter(-1, &a));
    outside->setlev(a.m(0), 0.75);
    EXPECT_DOUBLE_EQ(s.u(outside.get()), 0.75);
}

TEST_F(AhpsufTest, PiecewiseSufThroughTheAlternatives) {
    struct row {
        std::vector<double> at;
        std::vector<double> prios;
        std::vector<std::pair<double, double>> points; // level, utility
        int pieces;
    } rows[] = {
        // The range ends are compared: rescaled to run from 0 to 1.
        {{0, 5, 10}, {0.2, 0.3, 0.5}, {{0, 0}, {5, 1.0 / 3}, {10, 1}, {2.5, 1.0 / 6}}, 2},
        // Inside the range: the ends keep their utilities, no rescaling.
        {{2, 5, 8}, {0.2, 0.3, 0.5}, {{0, 0}, {2, 0.2}, {5, 0.3}, {8, 0.5}, {10, 1}}, 4},
        // Two on one level: the later, smaller priority defines the point.
        {{5, 5, 10}, {0.4, 0.3, 0.5}, {{5, 0.3}, {10, 0.5}, {0, 0}}, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.at[0]);
        measure* m = levels(r.at);
        ahpsuf s(m);
        assess(*s.ahpmat, r.prios);
        s.calcranges();
        EXPECT_EQ(s.status, 2);
        EXPECT_EQ(s.ranges.GetItemsInContainer(), r.pieces);
        for (auto [x, y] : r.points)
            EXPECT_NEAR(s.u(x), y, 1e-12) << x;
    }
    // Levels outside the range leave the single piece.
    measure* m = levels({-1, 5, 10});
    ahpsuf s(m);
    assess(*s.ahpmat, {0.2, 0.3, 0.5});
    s.calcranges();
    EXPECT_EQ(s.ranges.GetItemsInContainer(), 1);
    EXPECT_NEAR(s.u(5.0), 0.5, 1e-12);
}

TEST_F(AhpsufTest, LabelSufUtilitiesAreThePriorities) {
    measure* m = a.m(0);
    m->addLabels(&a);
    alter* x = a.a(0);
    x->setlevel(m, makelabellevel(m, x, u"Medium"));
    ahplabsuf s(m);
    ASSERT_EQ(s.ahpmat->items(), 3);
    assess(*s.ahpmat, {0.1, 0.3, 0.6});
    EXPECT_NEAR(s.u(x), 0.3, 1e-12);
    EXPECT_NEAR(s.u(u"Low"), 0.6, 1e-12);
    EXPECT_EQ(s.u(u"Nowhere"), 0.0);
    s.calcranges();
    EXPECT_NEAR(s.u(2.0), 0.3, 1e-12);
    EXPECT_NEAR(s.u(1.5), 0.2, 1e-12);
    struct row {
        int mode;
        const char16_t* name;
    } names[] = {
        {0, u"Analytic Hierarchy Process"}, {1, u"Adjusted AHP"}, {2, u"Ideal AHP"}, {5, u""}};
    for (const row& r : names) {
        s.setadjust(r.mode);
        EXPECT_EQ(std::u16string(s.nameOf()), r.name);
    }
}

TEST_F(AhpsufTest, DefaultKindsOfThePreferenceSet) {
    measure* numeric = a.m(0);
    measure* labelled = pm.addmeasure();
    labelled->addLabels(&a);
    tradeset* t = pm.set();
    struct row {
        int kind;
        std::uint16_t numericid;
        std::uint16_t labelid;
        int adjust;
    } rows[] = {
        {0, cid::suf, cid::directsuf, -1},       {1, cid::ahpsuf, cid::directsuf, -1},
        {2, cid::ahpaltsuf, cid::ahplabsuf, 0},  {3, cid::ahpaltsuf, cid::ahplabsuf, 1},
        {4, cid::directsuf, cid::directsuf, -1}, {5, cid::BalanceSUF, cid::directsuf, -1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        t->sufkind = r.kind;
        std::unique_ptr<suf> n(t->defaultsuf(numeric));
        std::unique_ptr<suf> l(t->defaultsuf(labelled));
        EXPECT_EQ(n->isA(), r.numericid);
        EXPECT_EQ(l->isA(), r.labelid);
        if (r.adjust < 0) continue;
        EXPECT_EQ(static_cast<ahpaltsuf*>(n.get())->getadjust(), r.adjust);
        EXPECT_EQ(static_cast<ahplabsuf*>(l.get())->getadjust(), r.adjust);
    }
}

TEST_F(AhpsufTest, AlternativesJoinAndLeaveTheMatrix) {
    pm.addalt();
    ahpaltsuf s(a.m(0));
    s.ahpmat->nv(0)->set(3.0, 1);
    std::unique_ptr<alter> middle(makealter(1, &a));
    s.addalt(middle.get());
    ASSERT_EQ(s.ahpmat->items(), 3);
    EXPECT_EQ(s.ahpmat->cell(0, 2), 3.0); // the old comparison moved with its item
    EXPECT_EQ(s.ahpmat->cell(0, 1), 1.0);
    EXPECT_EQ(s.ahpmat->cell(1, 0), -1.0);
    EXPECT_EQ(s.ahpmat->cell(2, 1), -1.0);
    // The priorities are computed at once, as a file read again has them: shares of one.
    EXPECT_NEAR(s.ahpmat->cell(0, 0) + s.ahpmat->cell(1, 1) + s.ahpmat->cell(2, 2), 1.0, 1e-12);
    EXPECT_GT(s.ahpmat->cell(1, 1), 0.0);
    s.delalt(middle.get());
    EXPECT_EQ(s.ahpmat->items(), 2);
    EXPECT_EQ(s.ahpmat->cell(0, 1), 3.0);

    // Through the analysis, every set's AHP SUF follows the alternatives.
    pm.set()->sufs.set(new ahpsuf(a.m(0)), 0);
    auto* kept = static_cast<ahpsuf*>(pm.set()->sufs.s(0));
    alter* x = pm.addalt();
    EXPECT_EQ(kept->alts.GetItemsInContainer(), 3);
    EXPECT_EQ(kept->ahpmat->items(), 3);
    a.delalt(x, false);
    EXPECT_EQ(kept->alts.GetItemsInContainer(), 2);
    EXPECT_EQ(kept->ahpmat->items(), 2);
}

TEST_F(AhpsufTest, RecordsRoundTrip) {
    measure* m = levels({0, 5, 10});
    ahpsuf s(m);
    assess(*s.ahpmat, {0.2, 0.3, 0.5});
    s.calcranges();
    ahpsuf back(nullptr);
    roundtrip(a, s, back);
    // The stored alternatives are the analysis' own; no copy survives.
    ASSERT_EQ(back.alts.GetItemsInContainer(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back.alts.a(i), a.a(i));
    EXPECT_EQ(a.numalts(), 3);
    EXPECT_NEAR(back.u(5.0), 1.0 / 3, 1e-12);

    ahpaltsuf alt(m);
    alt.setadjust(ahparray::ideal);
    assess(*alt.ahpmat, {0.2, 0.3, 0.5});
    alt.calcranges(); // reading builds the pieces: so must the original
    ahpaltsuf altback(nullptr);
    roundtrip(a, alt, altback);
    EXPECT_EQ(altback.getadjust(), ahparray::ideal);
    EXPECT_EQ(altback.status, 2);

    measure* lab = pm.addmeasure();
    lab->addLabels(&a);
    ahplabsuf l(lab);
    assess(*l.ahpmat, {0.1, 0.3, 0.6});
    l.calcranges();
    ahplabsuf lback(nullptr);
    roundtrip(a, l, lback);
    EXPECT_NEAR(lback.u(u"Medium"), 0.3, 1e-12);
}

TEST_F(AhpsufTest, StoredAlternativeOutsideTheAnalysisIsMalformed) {
    measure* m = levels({0, 5});
    ahpsuf s(m);
    bytes b = a.record(s);
    // Renumber the second stored alternative to one the analysis does not have.
    a.a(1)->index = 7;
    bytes bad = a.record(s);
    a.a(1)->index = 1;
    ahpsuf back(nullptr);
    EXPECT_THROW(a.readrecord(back, bad), qzioerror);
    EXPECT_TRUE(a.readrecord(back, b));
}

TEST_F(AhpsufTest, OlderAdjustSettings) {
    measure* m = a.m(0);
    pm.addalt();
    ahpaltsuf s(m);
    bytes body = a.record(s);
    // The SUF record (int measure, int status, u16, int count, the piece) is followed by
    // adjust; build the older forms around the same SUF record.
    suf plain(m);
    bytes sufrec = a.record(plain);
    ahparray mat(2);
    bytes matrix = a.record(mat);
    struct row {
        int type;
        bytes adjust;
        int expected;
    } rows[] = {
        {54, rec().i32(2), 2},
        {48, rec().u8(1), 1},
        {47, rec().u8(0), 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.type);
        bytes b = sufrec;
        b.insert(b.end(), r.adjust.begin(), r.adjust.end());
        bytes figures = rec().f64(0).f64(0).f64(0);
        b.insert(b.end(), figures.begin(), figures.end());
        b.insert(b.end(), matrix.begin(), matrix.end());
        ahpaltsuf back(nullptr);
        ASSERT_TRUE(a.readrecord(back, b, r.type));
        EXPECT_EQ(back.getadjust(), r.expected);
    }
}

TEST_F(AhpsufTest, LabelRecordOnANumericMeasureLoadsAsAlternativesSuf) {
    pm.addalt();
    measure* m = a.m(0); // numeric: the label SUF gets one item per alternative
    ahplabsuf s(m);
    s.setadjust(ahparray::adjusted);
    assess(*s.ahpmat, {0.25, 0.75});
    bytes body = a.record(s);
    for (std::uint16_t id : {cid::ahplabsuf, cid::oldahplabsuf}) {
        SCOPED_TRACE(id);
        bytes b = rec().u16(id);
        b.insert(b.end(), body.begin(), body.end());
        a.feed(b);
        std::unique_ptr<QZObject> o(a.readstream.readobj(1));
        ASSERT_EQ(o->isA(), cid::ahpaltsuf);
        auto* alt = static_cast<ahpaltsuf*>(o.get());
        EXPECT_EQ(alt->getadjust(), ahparray::adjusted);
        EXPECT_EQ(alt->ahpmat->cell(0, 1), s.ahpmat->cell(0, 1));
        EXPECT_EQ(alt->ahpmat->cell(1, 0), 1.0);
        EXPECT_EQ(alt->status, 2);
        EXPECT_TRUE(a.consumed());
    }
    // On a labelled measure the label SUF stays one.
    m->addLabels(&a);
    ahplabsuf kept(m);
    bytes b = rec().u16(cid::ahplabsuf);
    bytes kb = a.record(kept);
    b.insert(b.end(), kb.begin(), kb.end());
    a.feed(b);
    std::unique_ptr<QZObject> o(a.readstream.readobj(1));
    EXPECT_EQ(o->isA(), cid::ahplabsuf);
}

TEST_F(AhpsufTest, DupCopiesTheComparisons) {
    measure* m = levels({0, 5, 10});
    ahpaltsuf s(m);
    assess(*s.ahpmat, {0.2, 0.3, 0.5});
    s.setstat();
    std::unique_ptr<suf> d(s.dup());
    auto* copy = static_cast<ahpaltsuf*>(d.get());
    EXPECT_EQ(copy->status, 2);
    EXPECT_EQ(copy->ahpmat->cell(0, 1), 1.0);
    copy->ahpmat->nv(0)->set(4.0, 1);
    EXPECT_EQ(s.ahpmat->cell(0, 1), 1.0);

    ahpsuf p(m);
    assess(*p.ahpmat, {0.2, 0.3, 0.5});
    std::unique_ptr<suf> pd(p.dup());
    EXPECT_EQ(static_cast<ahpsuf*>(pd.get())->alts.GetItemsInContainer(), 3);
}

} // namespace
