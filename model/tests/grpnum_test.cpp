/*
 * Exercises grpnum, a number that keeps one slot per member of a group: slot 0 the consensus, slot
 * 1 the average, slots from 2 the respondents' answers, with a parallel vector of assessed flags.
 * Most tests build a number with chosen slots and flags through numberwith, drive it by a direct
 * call or a setnum code, and read both vectors back raw with valuesof and flagsof. The two vectors
 * must stay in step, because a slot whose flag is 0 answers with the consensus. Tests of slot
 * counts and of cv also need an analysis whose current set is a group, since both follow that set.
 */
#include "model/prefs/grpnum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "model/core/classids.h"
#include "model/prefs/groupsets.h"
#include "model/tests/recordinganalysis.h"

namespace {

// Absolute tolerance for results that pass through a root or a division; stored and copied values
// are compared exactly.
constexpr double kTol = 1e-12;

// Reads slotvals directly, since v() would put the consensus in place of unassessed slots and
// getv() may lengthen the vectors being checked.
std::vector<double> valuesof(grpnum& g) {
    std::vector<double> out;
    for (int i = 0; i < g.slotvals.GetItemsInContainer(); ++i)
        out.push_back(g.slotvals.d(i));
    return out;
}

// Runs to the flag vector's own length, so a flag vector that has fallen out of step with the
// slots shows up as a mismatch.
std::vector<int> flagsof(grpnum& g) {
    std::vector<int> out;
    for (int i = 0; i < g.assessed.GetItemsInContainer(); ++i)
        out.push_back(g.assessed.i(i));
    return out;
}

// A number with the given slots and flags, the value standing at the consensus.
std::unique_ptr<grpnum> numberwith(analysis* a, const std::vector<double>& values,
                                   const std::vector<int>& flags) {
    auto g = std::make_unique<grpnum>(values.empty() ? 0.0 : values[0], 0, a);
    // The constructor has already filled both vectors, so they are emptied first; otherwise the
    // given slots would land behind the built-in ones and every index would shift.
    g->slotvals.Flush();
    g->assessed.Flush();
    for (double x : values)
        g->slotvals.add(x);
    for (int f : flags)
        g->assessed.add(f);
    return g;
}

} // namespace

// With no group set current a new number has just consensus and average, both at the starting
// value. With an anonymous group of 5 current it has 5 + 2 = 7 slots, the respondents' at 0.
TEST(Grpnum, NewNumberHasTheSlotsOfTheCurrentGroupSet) {
    recordinganalysis a(true);
    a.initqz(true);
    std::unique_ptr<grpnum> plain(makegrpnum(4.0, 1, &a));
    EXPECT_EQ(plain->isA(), cid::grpnum);
    EXPECT_TRUE(plain->isgrp());
    EXPECT_EQ(valuesof(*plain), (std::vector<double>{4.0, 4.0}));
    EXPECT_EQ(flagsof(*plain), (std::vector<int>{0, 0}));
    EXPECT_EQ(plain->aggmethod, 1);
    EXPECT_EQ(plain->benchmark, -1.0);

    // The set takes the next free index, 1 after the set made by initqz, and must be added before
    // setcurtrades can select it by that index.
    a.addtradeset(new anongroup(a.numtradesets(), 5, &a));
    a.setcurtrades(1, false);
    std::unique_ptr<grpnum> g(makegrpnum(4.0, 0, &a));
    EXPECT_EQ(valuesof(*g), (std::vector<double>{4.0, 4.0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g->getsize(), 7);
    std::unique_ptr<grpnum> empty(new grpnum(&a));
    EXPECT_EQ(empty->value, 0.0);
    EXPECT_EQ(empty->getsize(), 7);
}

// Statistics over the assessed respondents, against values worked by hand.
TEST(Grpnum, StatisticsOfTheAssessedRespondents) {
    struct row {
        std::vector<double> values;
        std::vector<int> flags;
        double mean, gmean, stddev, minval, maxval;
        int numresp;
    };
    // Slots 0 and 1 do not count as answers whatever their flags: the first row flags the
    // consensus and still expects 0 respondents. In the zero row, answers 0 and 8 have mean 4 and
    // deviation sqrt((16 + 16) / 1).
    const row rows[] = {
        // Nobody answered: the value (5) stands for the mean.
        {{5, 9, 7, 8}, {1, 0, 0, 0}, 5, 5, 0, 0, 0, 0},
        // One answer: the deviation divides by 1 (and is 0).
        {{5, 0, 7, 8}, {0, 0, 1, 0}, 7, 7, 0, 7, 7, 1},
        // Respondents 2 and 4: mean 3, sqrt(2), sqrt(8).
        {{5, 0, 2, 4}, {0, 0, 1, 1}, 3, std::sqrt(8.0), std::sqrt(2.0), 2, 4, 2},
        // 1, 2 and 6 with an unassessed 100 between: cube root of 12, sqrt(14 / 2).
        {{5, 0, 1, 100, 2, 6}, {1, 0, 1, 0, 1, 1}, 3, std::cbrt(12.0), std::sqrt(7.0), 1, 6, 3},
        // A zero answer makes the geometric mean 0.
        {{5, 0, 0, 8}, {0, 0, 1, 1}, 4, 0, std::sqrt(32.0), 0, 8, 2},
        // Negative answers: minimum and maximum by value.
        {{5, 0, -3, -1, -2}, {0, 0, 1, 1, 1}, -2, -std::cbrt(6.0), 1, -3, -1, 3},
    };
    recordinganalysis a;
    for (const row& r : rows) {
        // Each row needs a fresh number because mean() and gmean() write into the average slot.
        auto g = numberwith(&a, r.values, r.flags);
        SCOPED_TRACE(r.mean);
        EXPECT_EQ(g->numresp(), r.numresp);
        EXPECT_NEAR(g->minval(), r.minval, kTol);
        EXPECT_NEAR(g->maxval(), r.maxval, kTol);
        EXPECT_NEAR(g->stddev(), r.stddev, kTol);
        EXPECT_NEAR(g->mean(), r.mean, kTol);
        EXPECT_NEAR(g->slotvals.d(1), r.mean, kTol); // the average slot takes it
        // Computing the mean also flags the average as assessed, even when nobody answered.
        EXPECT_EQ(g->assessed.i(1), 1);
        // Called after the checks on mean(), because it overwrites slot 1 with the geometric mean.
        double gm = g->gmean();
        // Only the last row gets here. NaN is not near any value, so it needs its own check.
        if (r.numresp == 3 && r.minval < 0) {
            // The product of three negatives is negative: no real root by pow.
            EXPECT_TRUE(std::isnan(gm));
        } else {
            EXPECT_NEAR(gm, r.gmean, kTol);
            EXPECT_NEAR(g->slotvals.d(1), r.gmean, kTol);
        }
    }
}

// The plain product would be 1e5 to the power 400, or 1e2000, far beyond the roughly 1.8e308 a
// double can hold.
TEST(Grpnum, GeometricMeanOfManyLargeAnswersDoesNotOverflow) {
    recordinganalysis a;
    std::vector<double> values{1, 0};
    std::vector<int> flags{0, 0};
    for (int i = 0; i < 400; ++i) {
        values.push_back(1e5);
        flags.push_back(1);
    }
    auto g = numberwith(&a, values, flags);
    EXPECT_NEAR(g->gmean(), 1e5, 1e-6);
}

TEST(Grpnum, AnswersOfASlot) {
    recordinganalysis a;
    auto g = numberwith(&a, {10, 11, 12, 13}, {1, 0, 1, 0});
    // A value found in no slot tells a fallback to the value (99) from a fallback to the consensus
    // (10).
    g->value = 99;
    EXPECT_EQ(g->v(0), 10);
    EXPECT_EQ(g->v(1), 10); // the average is not assessed: the consensus
    EXPECT_EQ(g->v(2), 12);
    EXPECT_EQ(g->v(3), 10); // unassessed respondent: the consensus, not 0
    EXPECT_EQ(g->v(4), 99); // outside the slots: the value
    EXPECT_EQ(g->v(-1), 99);
    EXPECT_TRUE(g->getass(2));
    EXPECT_FALSE(g->getass(3));
    // Reading past the end grows both vectors.
    EXPECT_EQ(g->getv(5), 0.0);
    // Asking for slot 6 leaves seven entries, 0 to 6, in both vectors; the new ones hold 0 and are
    // unassessed.
    EXPECT_FALSE(g->getass(6));
    EXPECT_EQ(valuesof(*g), (std::vector<double>{10, 11, 12, 13, 0, 0, 0}));
    EXPECT_EQ(flagsof(*g), (std::vector<int>{1, 0, 1, 0, 0, 0, 0}));

    // Setting with a slot stores the number there, makes that slot current and shows it as the
    // value.
    g->set(5.0, 3);
    EXPECT_EQ(g->value, 5.0);
    EXPECT_EQ(g->curslot, 3);
    EXPECT_EQ(g->slotvals.d(3), 5.0);
    g->set(6.0, 40); // outside: ignored
    EXPECT_EQ(g->value, 5.0);
    // Without a slot the number goes to the current one, still 3 because the ignored call did not
    // move it.
    g->set(7.0);
    EXPECT_EQ(g->slotvals.d(3), 7.0);
    g->setass(true, 3);
    EXPECT_EQ(g->v(3), 7.0);
    // Unlike getass, setass outside the slots does not grow the vectors.
    g->setass(true, 40);
    EXPECT_EQ(g->getsize(), 7);
}

TEST(Grpnum, CurrentValueFollowsTheCurrentSetsRespondent) {
    recordinganalysis a(true);
    a.initqz(true);
    auto* set = new anongroup(a.numtradesets(), 2, &a);
    a.addtradeset(set);
    a.setcurtrades(1, false);
    auto g = numberwith(&a, {10, 11, 12, 13}, {1, 0, 1, 1});
    // Only the set's member changes here; the number is not told, so cv() has to look the member
    // up through the analysis.
    set->curmem = 3;
    EXPECT_EQ(g->cv(), 13);
    set->curmem = 1;
    EXPECT_EQ(g->cv(), 10);
    // initqz is not called on this analysis, so there is no respondent to follow and cv() gives
    // 10, here both consensus and value.
    recordinganalysis none;
    auto h = numberwith(&none, {10, 11}, {0, 0});
    EXPECT_EQ(h->cv(), 10);
}

// The respondent-list codes against a number with slots 10, 11, 12, 13 (flags 1, 0, 1, 0).
TEST(Grpnum, RespondentListCodes) {
    struct row {
        int slot, code;
        std::vector<double> values;
        std::vector<int> flags;
    };
    const std::vector<double> same{10, 11, 12, 13};
    const std::vector<int> sameflags{1, 0, 1, 0};
    // As the rows show, 136 inserts an empty unassessed slot before the given one and 138 after
    // it, 137 swaps a slot with the one before and 139 with the one after, 142 deletes a slot, 131
    // recomputes the average, and 290 extends the number to the given count but does not shrink
    // it. Slots move together with their flags. Deleting slot 3 leaves the single answer 12, so
    // the average turns from an unassessed 11 into an assessed 12. Negative slots, slots out of
    // reach and the code 200 change nothing.
    const row rows[] = {
        {1, 136, {10, 0, 11, 12, 13}, {1, 0, 0, 1, 0}},
        {4, 136, {10, 11, 12, 13, 0}, {1, 0, 1, 0, 0}}, // at the end
        {5, 136, same, sameflags},
        {3, 137, {10, 11, 13, 12}, {1, 0, 0, 1}},
        {1, 137, {11, 10, 12, 13}, {0, 1, 1, 0}},
        {0, 137, same, sameflags}, // nothing before the first
        {4, 137, same, sameflags}, // no slot 4 to move
        {1, 138, {10, 11, 0, 12, 13}, {1, 0, 0, 1, 0}},
        {3, 138, {10, 11, 12, 13, 0}, {1, 0, 1, 0, 0}}, // after the last: appends
        {4, 138, {10, 11, 12, 13, 0}, {1, 0, 1, 0, 0}},
        {5, 138, same, sameflags},
        {2, 139, {10, 11, 13, 12}, {1, 0, 0, 1}}, // second to last becomes the last
        {0, 139, {11, 10, 12, 13}, {0, 1, 1, 0}},
        {3, 139, same, sameflags},         // the last stays
        {4, 139, same, sameflags},         // no slot 4 to move
        {3, 142, {10, 12, 12}, {1, 1, 1}}, // the average follows the remaining answer
        {4, 142, same, sameflags},         // no slot 4 to delete
        {0, 131, {10, 12, 12, 13}, {1, 1, 1, 0}},
        {6, 290, {10, 11, 12, 13, 0, 0}, {1, 0, 1, 0, 0, 0}},
        {2, 290, same, sameflags},
        {-1, 136, same, sameflags},
        {-1, 290, same, sameflags},
        {2, 200, same, sameflags},
    };
    recordinganalysis a;
    for (const row& r : rows) {
        auto g = numberwith(&a, same, sameflags);
        g->setnum(r.slot, r.code);
        EXPECT_EQ(valuesof(*g), r.values) << r.slot << " " << r.code;
        EXPECT_EQ(flagsof(*g), r.flags) << r.slot << " " << r.code;
    }
}

TEST(Grpnum, SelectingARespondent) {
    struct row {
        int slot;
        double value;
        int curslot;
    };
    const row rows[] = {
        {2, 12, 2},  // assessed
        {3, 10, 3},  // unassessed: the consensus
        {4, 10, 0},  // one past the last: the consensus
        {9, 10, 0},  // beyond: the consensus
        {-1, 77, 5}, // ignored
    };
    recordinganalysis a;
    for (const row& r : rows) {
        auto g = numberwith(&a, {10, 11, 12, 13}, {1, 0, 1, 0});
        // Neither 77 nor slot 5 can result from a selection among four slots, so the row with slot
        // -1 proves that both were left untouched.
        g->value = 77;
        g->curslot = 5;
        g->setnum(r.slot, 129);
        EXPECT_EQ(g->value, r.value) << r.slot;
        EXPECT_EQ(g->curslot, r.curslot) << r.slot;
    }
}

// Method 0 takes the arithmetic mean, (2 + 8) / 2 = 5, and method 1 the geometric mean, sqrt(2 *
// 8) = 4.
TEST(Grpnum, AverageByTheAggregationMethod) {
    recordinganalysis a;
    auto g = numberwith(&a, {1, 0, 2, 8}, {1, 0, 1, 1});
    g->setnum(0, 131);
    EXPECT_NEAR(g->slotvals.d(1), 5.0, kTol);
    g->aggmethod = 1;
    g->setnum(0, 131);
    EXPECT_NEAR(g->slotvals.d(1), 4.0, kTol);
    // Deleting the answer 8 refreshes the average without a separate 131, leaving the single
    // answer 2.
    g->setnum(3, 142);
    EXPECT_NEAR(g->slotvals.d(1), 2.0, kTol);
}

TEST(Grpnum, TransformDuplicateAndCaption) {
    recordinganalysis a;
    auto g = numberwith(&a, {1, 2, 3}, {1, 0, 1});
    g->value = 3;
    g->benchmark = 4;
    g->hasbench = true;
    g->curslot = 2;
    g->wasread = true;
    g->setquestion(u"How far?");
    g->setcomments(u"two answers");
    // Null leaves the earlier text in place, as the duplicate's question and comments confirm
    // below.
    g->setquestion(nullptr);
    g->setcomments(nullptr);
    // Each number x becomes 2x + 1: slots 1, 2, 3 turn into 3, 5, 7, the benchmark 4 into 9 and
    // the value 3 into 7.
    g->xform(2.0, 1.0);
    EXPECT_EQ(valuesof(*g), (std::vector<double>{3, 5, 7}));
    EXPECT_EQ(g->benchmark, 9.0);
    EXPECT_EQ(g->value, 7.0); // the value shown is in the new units too

    std::unique_ptr<number> n(g->dup());
    auto* d = dynamic_cast<grpnum*>(n.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(valuesof(*d), valuesof(*g));
    EXPECT_EQ(flagsof(*d), flagsof(*g));
    EXPECT_EQ(d->value, 7.0);
    EXPECT_EQ(d->benchmark, 9.0);
    EXPECT_TRUE(d->hasbench);
    EXPECT_TRUE(d->wasread);
    EXPECT_EQ(d->curslot, 2);
    EXPECT_EQ(d->question, u"How far?");
    EXPECT_EQ(d->grpcomments, u"two answers");
    // The duplicate refers to the same analysis as the original.
    EXPECT_EQ(d->grpan, &a);

    std::u16string caption = u"Cost";
    g->addg(caption);
    EXPECT_EQ(caption, u"Cost (G)");
}

TEST(Grpnum, Record) {
    recordinganalysis a(true);
    auto g = numberwith(&a, {1.5, 2.5, 3.5}, {1, 0, 1});
    g->value = 3.5;
    g->aggmethod = 1;
    g->setcomments(u"ok");
    g->setquestion(u"Q?");
    g->benchmark = 2.0;
    g->hasbench = true;
    // The order is fixed: value, aggregation method, slot vector, flag vector, comments before
    // question, then the benchmark and its one-byte flag. Each vector is written as a tag and a
    // count, with a tag before every element.
    const bytes expected = rec()
                               .u16(322)
                               .f64(3.5)
                               .i32(1)
                               .u16(270)
                               .i32(3)
                               .u16(269)
                               .f64(1.5)
                               .u16(269)
                               .f64(2.5)
                               .u16(269)
                               .f64(3.5)
                               .u16(270)
                               .i32(3)
                               .u16(268)
                               .i32(1)
                               .u16(268)
                               .i32(0)
                               .u16(268)
                               .i32(1)
                               .str(u"ok")
                               .str(u"Q?")
                               .f64(2.0)
                               .u8(1);
    EXPECT_EQ(a.record(*g), expected);

    grpnum back(&a);
    // The first two bytes, the leading 322, are dropped because readrecord takes the body alone.
    EXPECT_TRUE(a.readrecord(back, bytes(expected.begin() + 2, expected.end())));
    EXPECT_EQ(valuesof(back), (std::vector<double>{1.5, 2.5, 3.5}));
    EXPECT_EQ(flagsof(back), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(back.value, 3.5);
    EXPECT_EQ(back.aggmethod, 1);
    EXPECT_EQ(back.question, u"Q?");
    EXPECT_EQ(back.grpcomments, u"ok");
    EXPECT_EQ(back.benchmark, 2.0);
    EXPECT_TRUE(back.hasbench);
    // This flag has no place in the record; reading sets it.
    EXPECT_TRUE(back.wasread);
}

TEST(Grpnum, OlderRecordsAndUnevenVectors) {
    recordinganalysis a(true);
    // Type 29: no question, comments or benchmark; the flags vector is shorter.
    bytes old = rec()
                    .f64(2.0)
                    .i32(0)
                    .u16(270)
                    .i32(3)
                    .u16(269)
                    .f64(2.0)
                    .u16(269)
                    .f64(0.0)
                    .u16(269)
                    .f64(6.0)
                    .u16(270)
                    .i32(1)
                    .u16(268)
                    .i32(1);
    grpnum back(&a);
    // The bytes carry no leading type, so it is passed separately and decides which trailing
    // fields are expected.
    EXPECT_TRUE(a.readrecord(back, old, 29));
    EXPECT_EQ(back.question, u"");
    EXPECT_EQ(back.grpcomments, u"");
    EXPECT_EQ(back.benchmark, -1.0);
    EXPECT_FALSE(back.hasbench);
    EXPECT_TRUE(back.wasread);
    // The single flag read is padded with zeros to match three slots, which makes the answer 6
    // unassessed, so v(2) gives the consensus 2.
    EXPECT_EQ(flagsof(back), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(back.v(2), 2.0);
}

TEST(Grpnum, SingleUserTakesTheConsensus) {
    recordinganalysis a;
    auto g = numberwith(&a, {4, 5, 6}, {0, 0, 1});
    // The value shown is Bob-like respondent data, 6, so a result of 4 proves that the consensus
    // was taken and not the value.
    g->value = 6;
    // Ownership is given up before the call because a different object comes back, and only that
    // one is held afterwards.
    grpnum* raw = g.release();
    std::unique_ptr<QZObject> plain(raw->fixupgrp(false));
    ASSERT_EQ(plain->isA(), cid::number);
    EXPECT_EQ(static_cast<number*>(plain.get())->value, 4.0);

    auto h = numberwith(&a, {4, 5, 6}, {0, 0, 1});
    // For a group analysis the same object comes back, so h keeps owning it.
    EXPECT_EQ(h->fixupgrp(true), h.get());
}
