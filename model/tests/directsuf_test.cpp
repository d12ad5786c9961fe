// Tests of the direct SUF: entered utilities per label or per alternative.
#include "model/prefs/directsuf.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/strvect.h"
#include "model/tests/prefsmodel.h"

namespace {

std::vector<double> valuesof(const nvect& v) {
    std::vector<double> out;
    for (int i = 0; i < v.GetItemsInContainer(); ++i)
        out.push_back(v.d(i));
    return out;
}

// Only the utilities are replaced. The status and pieces stay as they were, so a test that wants
// these values in the pieces sets the status to 1 and calls calcranges afterwards.
void setutils(directsuf& s, const std::vector<double>& values) {
    s.utils.Flush();
    for (double v : values)
        s.utils.add(v);
}

class DirectsufTest : public ::testing::Test {
protected:
    // Measure 0 with labels "High", "Medium", "Low" (levels 1 to 3, less is better); the
    // set's SUF for it is then a direct SUF.
    measure* labelled() {
        measure* m = a.m(0);
        m->addLabels(&a);
        return m;
    }
    // The cast is unchecked, so call this only once the measure's SUF in the set is a directsuf,
    // as labelled() and numeric() arrange.
    directsuf* dsuf(measure* m) { return static_cast<directsuf*>(pm.sufof(m)); }
    // Measure 0 over 0 to range with one alternative per level, the set's SUF a direct SUF.
    measure* numeric(const std::vector<double>& levels, double range, bool more = true) {
        measure* m = pm.firstmeasure(0, range, more);
        // Alternatives are added but never removed, so later calls in the same test reuse them. A
        // shorter list of levels would leave the surplus alternatives in place.
        while (a.numalts() < static_cast<int>(levels.size()))
            pm.addalt();
        for (std::size_t i = 0; i < levels.size(); ++i)
            a.a(static_cast<int>(i))->setlev(m, levels[i]);
        // The levels have to be in place before this constructor runs, because it works out the
        // default utilities from them.
        pm.set()->sufs.set(new directsuf(m), m->index);
        return m;
    }

    prefsmodel pm;
    // This refers into pm, so it must stay declared after it.
    recordinganalysis& a = pm.a;
};

TEST_F(DirectsufTest, LabelDefaultsRunFromOneToZero) {
    measure* m = labelled();
    directsuf* s = dsuf(m);
    ASSERT_EQ(s->isA(), cid::directsuf);
    // Three labels give steps of 1/2 from the first label down: 1, 0.5, 0.
    EXPECT_EQ(valuesof(s->utils), (std::vector<double>{1, 0.5, 0}));
    EXPECT_DOUBLE_EQ(s->u(u"Medium"), 0.5);
    EXPECT_EQ(s->u(u"Unknown"), 0);
    EXPECT_EQ(s->u(a.a(0)), 0); // the alternative has the label "Low"
    a.a(0)->setlevel(m, makelabellevel(m, a.a(0), u"High"));
    EXPECT_EQ(s->u(a.a(0)), 1);
    EXPECT_EQ(s->status, 0);

    // With one label there is no first-to-last distance to divide by. The label gets utility 1.
    strvect one;
    one.add(u"Only");
    m->setlabels(&one);
    directsuf single(m);
    EXPECT_EQ(valuesof(single.utils), std::vector<double>{1});
}

TEST_F(DirectsufTest, NumericDefaultsFollowTheAlternativesLevels) {
    // The defaults are scaled between the lowest and highest levels present, not over the
    // measure's range. With 10, 30 and 20 the last gives (20 - 10) / (30 - 10) = 0.5, where the
    // range of 40 would give 20 / 40, and 10 gives 0 rather than 0.25. Less is better turns the
    // scale round, and equal levels, which have no spread, all get 1.
    struct row {
        std::vector<double> levels;
        bool more;
        std::vector<double> utils;
    } rows[] = {
        {{10, 30, 20}, true, {0, 1, 0.5}},
        {{10, 30, 20}, false, {1, 0, 0.5}},
        {{20, 20, 20}, true, {1, 1, 1}},
    };
    for (const row& r : rows) {
        measure* m = numeric(r.levels, 40, r.more);
        EXPECT_EQ(valuesof(dsuf(m)->utils), r.utils);
        EXPECT_DOUBLE_EQ(dsuf(m)->u(a.a(1)), r.utils[1]);
    }
}

TEST_F(DirectsufTest, AlternativesWithoutEntriesUseThePieces) {
    measure* m = numeric({10, 30}, 40);
    directsuf* s = dsuf(m);
    // A hypothetical alternative (index -1) too: its level on the pieces.
    std::unique_ptr<alter> outside(makealter(-1, &a));
    // The pieces are still the single straight one here, so level 20 of 40 gives 0.5.
    outside->setlev(m, 20);
    EXPECT_DOUBLE_EQ(s->u(outside.get()), 0.5);
    // Without its entry, alternative 1 no longer has the default utility 1 and falls back to its
    // level on the pieces.
    s->utils.Detach(1);
    EXPECT_DOUBLE_EQ(s->u(a.a(1)), 0.75); // the straight piece at 30 of 40
}

TEST_F(DirectsufTest, CalcrangesWithoutAssessmentKeepsTheStraightPiece) {
    measure* m = labelled();
    directsuf* s = dsuf(m);
    // Status 0 means that nothing was assessed, so the default utilities are not turned into
    // pieces.
    s->calcranges();
    EXPECT_EQ(s->status, 0);
    EXPECT_EQ(s->ranges.GetItemsInContainer(), 1);
}

TEST_F(DirectsufTest, CalcrangesSplitsAtEveryLabel) {
    measure* m = labelled();
    directsuf* s = dsuf(m);
    setutils(*s, {1, 0.4, 0});
    // Status 1 makes calcranges build pieces from the entries; it moves the status on to 2 when
    // done.
    s->status = 1;
    s->calcranges();
    EXPECT_EQ(s->status, 2);
    // Three labels at levels 1, 2 and 3 make two pieces, which meet at the middle label with the
    // same utility.
    ASSERT_EQ(s->ranges.GetItemsInContainer(), 2);
    sufrng* first = s->ranges.sr(0);
    sufrng* second = s->ranges.sr(1);
    EXPECT_EQ(first->xlo, 1);
    EXPECT_EQ(first->xhi, 2);
    EXPECT_DOUBLE_EQ(first->u(1), 1);
    EXPECT_DOUBLE_EQ(first->u(2), 0.4);
    EXPECT_EQ(second->xlo, 2);
    EXPECT_EQ(second->xhi, 3);
    EXPECT_DOUBLE_EQ(second->u(2), 0.4);
    EXPECT_NEAR(second->u(3), 0, 1e-12);
    // Halfway along the first piece: (1 + 0.4) / 2 = 0.7.
    EXPECT_DOUBLE_EQ(s->u(1.5), 0.7);
}

TEST_F(DirectsufTest, SharedLevelsKeepTheLowerUtilityFirst) {
    // A later point with a lower utility on the same level replaces the choice, which then
    // takes no part: only 0.3 is used.
    measure* m = numeric({5, 5}, 10);
    directsuf* s = dsuf(m);
    setutils(*s, {0.5, 0.3});
    s->status = 1;
    s->calcranges();
    ASSERT_EQ(s->ranges.GetItemsInContainer(), 2);
    EXPECT_DOUBLE_EQ(s->u(5.0), 0.3);
    // Just below the level the first piece, rising from 0 to 0.3 over 5, has nearly reached 0.3,
    // so there is no step here.
    EXPECT_NEAR(s->u(4.999999), 0.3, 1e-6);

    // A later point with a higher utility waits for the next pass: a step at the level.
    setutils(*s, {0.3, 0.5});
    s->status = 1;
    s->calcranges();
    // Still two pieces: the earlier ones were replaced, not added to.
    ASSERT_EQ(s->ranges.GetItemsInContainer(), 2);
    // At the step itself the upper piece answers, so the level gives 0.5 while values just below
    // it stay near 0.3.
    EXPECT_DOUBLE_EQ(s->u(5.0), 0.5);
    EXPECT_NEAR(s->u(4.999999), 0.3, 1e-6);
    EXPECT_DOUBLE_EQ(s->u(10.0), 1);
    EXPECT_DOUBLE_EQ(s->u(0.0), 0);
}

TEST_F(DirectsufTest, PointsOutsideTheRangeLeaveTheStraightPiece) {
    measure* m = numeric({5, 12}, 10);
    directsuf* s = dsuf(m);
    setutils(*s, {0.2, 0.9});
    s->status = 1;
    s->calcranges();
    EXPECT_EQ(s->status, 2);
    // One level beyond the range, 12 of 10, discards the whole assessment: even the valid point at
    // 5 loses its 0.2 and reads 0.5 from the straight piece. The status still becomes 2.
    EXPECT_EQ(s->ranges.GetItemsInContainer(), 1);
    EXPECT_DOUBLE_EQ(s->u(5.0), 0.5);
}

TEST_F(DirectsufTest, RenormRescalesLabelUtilitiesOnly) {
    measure* m = labelled();
    directsuf* s = dsuf(m);
    setutils(*s, {1, 0.6, 0.2});
    // The lowest utility goes to 0 and the highest to 1, so the middle one becomes (0.6 - 0.2) /
    // (1 - 0.2) = 0.5.
    s->renorm();
    std::vector<double> got = valuesof(s->utils);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_DOUBLE_EQ(got[0], 1);
    EXPECT_NEAR(got[1], 0.5, 1e-15);
    EXPECT_DOUBLE_EQ(got[2], 0);
}

TEST_F(DirectsufTest, RenormLeavesUtilitiesPerAlternative) {
    measure* n = numeric({10, 30}, 40);
    setutils(*dsuf(n), {0.2, 0.6});
    dsuf(n)->renorm();
    // Rescaling would have made these 0 and 1.
    EXPECT_EQ(valuesof(dsuf(n)->utils), (std::vector<double>{0.2, 0.6}));
}

TEST_F(DirectsufTest, AlternativesAddedAndDeletedKeepTheEntriesInStep) {
    measure* m = numeric({10, 30}, 40);
    setutils(*dsuf(m), {0.25, 0.75});
    alter* added = pm.addalt(); // through the analysis, to every SUF of every set
    EXPECT_EQ(valuesof(dsuf(m)->utils), (std::vector<double>{0.25, 0.75, 0}));
    added->setlev(m, 1);
    // The value comes first, then the index.
    dsuf(m)->utils.set(0.5, 2);
    // Entry 1 goes with its alternative and the 0.5 moves down to index 1, matching the new
    // alternative's own index.
    a.delalt(a.a(1), false);
    EXPECT_EQ(valuesof(dsuf(m)->utils), (std::vector<double>{0.25, 0.5}));
    // Called on the SUF alone, this inserts a zero at the given alternative's index and shifts the
    // others up. The analysis itself gains no alternative.
    dsuf(m)->pastealt(a.a(0), nullptr);
    EXPECT_EQ(valuesof(dsuf(m)->utils), (std::vector<double>{0, 0.25, 0.5}));

    measure* l = pm.addmeasure();
    l->addLabels(&a);
    std::vector<double> before = valuesof(dsuf(l)->utils);
    // A labelled measure has one entry per label, so changes to the alternatives must leave its
    // utilities alone.
    dsuf(l)->addalt(a.a(0));
    dsuf(l)->delalt(a.a(0));
    EXPECT_EQ(valuesof(dsuf(l)->utils), before);
}

TEST_F(DirectsufTest, StartsFromTheCurrentSetsAssessedSuf) {
    measure* m = pm.firstmeasure(0, 10);
    pm.addalt();
    a.a(0)->setlev(m, 2);
    a.a(1)->setlev(m, 9);
    pm.sufof(m)->status = 1; // the plain SUF, assessed
    directsuf seeded(m);
    // These come from the assessed SUF, 2 / 10 and 9 / 10. Scaling between the two levels would
    // have given 0 and 1. The new SUF still starts at status 0.
    EXPECT_EQ(valuesof(seeded.utils), (std::vector<double>{0.2, 0.9}));
    EXPECT_EQ(seeded.status, 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(seeded.nameOf()),
                 reinterpret_cast<const char*>(u"Direct Assessment"));
}

TEST_F(DirectsufTest, DuplicateHasItsOwnUtilities) {
    measure* m = numeric({10, 30}, 40);
    directsuf* s = dsuf(m);
    setutils(*s, {0.1, 0.9});
    s->status = 1;
    s->calcranges();
    std::unique_ptr<suf> copy(s->dup());
    auto* d = dynamic_cast<directsuf*>(copy.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->status, 2);
    EXPECT_EQ(d->ranges.GetItemsInContainer(), s->ranges.GetItemsInContainer());
    EXPECT_EQ(valuesof(d->utils), (std::vector<double>{0.1, 0.9}));
    // Changing the copy must not reach the source, which would happen if both shared one vector.
    d->utils.set(0.5, 0);
    EXPECT_DOUBLE_EQ(s->utils.d(0), 0.1);
}

TEST_F(DirectsufTest, RecordRoundTrip) {
    measure* m = numeric({10, 30, 20}, 40);
    directsuf* s = dsuf(m);
    setutils(*s, {0.1, 0.9, 0.4});
    s->status = 1;
    s->calcranges();
    bytes first = a.record(*s);
    // Built without a measure: reading finds it again from the index in the record.
    directsuf back(nullptr);
    ASSERT_TRUE(a.readrecord(back, first));
    EXPECT_EQ(back.meas, m);
    EXPECT_EQ(back.status, 2);
    EXPECT_EQ(valuesof(back.utils), valuesof(s->utils));
    ASSERT_EQ(back.ranges.GetItemsInContainer(), s->ranges.GetItemsInContainer());
    // The ends, the alternatives' levels and points between them are compared exactly, so the
    // pieces have to survive storage without rounding.
    for (double x : {0.0, 10.0, 15.0, 20.0, 25.0, 30.0, 40.0})
        EXPECT_EQ(back.u(x), s->u(x));
    EXPECT_EQ(a.record(back), first);
    // The tail after the base record: measure index, status, then the number vector.
    bytes tail = rec()
                     .i32(0)
                     .i32(2)
                     .u16(cid::nvect)
                     .i32(3)
                     .u16(cid::number)
                     .f64(0.1)
                     .u16(cid::number)
                     .f64(0.9)
                     .u16(cid::number)
                     .f64(0.4);
    // Guards the subtraction below, which would otherwise start before the record's first byte.
    ASSERT_GE(first.size(), tail.size());
    EXPECT_EQ(bytes(first.end() - static_cast<long>(tail.size()), first.end()), tail);
}

} // namespace
