// Tests of group tradeoffs: the replaced level, respondent selection, units and records.
#include "model/prefs/grptrade.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/core/classids.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "model/tests/recordinganalysis.h"

namespace {

// A group analysis with measures m0 and m1 under the overall goal and a current anonymous group
// of two respondents (slots 0 to 3).
class GrptradeTest : public ::testing::Test {
protected:
    // The group is registered before setcurtrades, which then makes it the current set. The grpnum
    // starts at the consensus 0.5 in slot 0. Slot 2 alone gets an answer, 0.25, and its assessed
    // mark, so slot 3 stays available as a respondent without an answer.
    GrptradeTest() : a(true) {
        a.initqz(true);
        m0 = a.m(0);
        m1 = newmeasure(a, a.g(0));
        group = new anongroup(a.numtradesets(), 2, &a);
        a.addtradeset(group);
        a.setcurtrades(1, false);
        answers = std::make_unique<grpnum>(0.5, 0, &a);
        answers->slotvals.set(0.25, 2);
        answers->assessed.set(1, 2);
        plain = std::make_unique<trade>(&a);
        plain->mem1 = plain->mufmem1 = m0;
        plain->mem2 = plain->mufmem2 = m1;
        plain->tgoal = a.g(0);
        // Four different levels, none equal to the answers 0.25 and 0.5, so a value that lands in
        // the wrong level shows up in the comparisons.
        plain->levA1 = 0.1;
        plain->levB1 = 0.2;
        plain->levA2 = 0.3;
        plain->levB2 = 0.4;
    }
    // The codes run through alternative A first and then B: 3001 and 3002 are the levels of A on
    // the first and second member, 3003 and 3004 those of B. The default branch serves 3004.
    double level(trade& t, int code) {
        switch (code) {
        case 3001:
            return t.levA1;
        case 3002:
            return t.levA2;
        case 3003:
            return t.levB1;
        default:
            return t.levB2;
        }
    }

    recordinganalysis a;
    measure* m0;
    measure* m1;
    anongroup* group;
    std::unique_ptr<grpnum> answers;
    std::unique_ptr<trade> plain;
};

TEST_F(GrptradeTest, Construction) {
    grptrade empty(&a);
    EXPECT_EQ(empty.isA(), cid::grptrade);
    EXPECT_EQ(empty.getreplace(), 3001);
    EXPECT_TRUE(empty.isgrp());
    ASSERT_NE(empty.responses, nullptr);
    EXPECT_EQ(empty.responses->getsize(), 4);

    // The constructor copies the levels as they are: levB2 is still 0.4 although 3004 names it as
    // replaced. An answer enters it only when a respondent is selected.
    std::unique_ptr<grptrade> t(makegrptrade(plain.get(), answers.get(), 3004));
    EXPECT_EQ(t->mem1, m0);
    EXPECT_EQ(t->mufmem2, m1);
    EXPECT_EQ(t->tgoal, a.g(0));
    EXPECT_EQ(t->levB2, 0.4);
    EXPECT_EQ(t->replace, 3004);
    EXPECT_NE(t->responses, answers.get()); // its own copy
    EXPECT_EQ(t->responses->v(2), 0.25);

    // The copy is made through the base class pointer, so the cast proves that dup keeps the group
    // type and not just the trade part.
    std::unique_ptr<trade> d(t->dup());
    auto* g = dynamic_cast<grptrade*>(d.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->replace, 3004);
    EXPECT_NE(g->responses, t->responses);
    EXPECT_EQ(g->responses->v(2), 0.25);
    EXPECT_EQ(g->levA1, 0.1);
}

// Selecting a respondent puts the answer into the replaced level, and only there.
TEST_F(GrptradeTest, SelectingARespondentFillsTheReplacedLevel) {
    for (int code : {3001, 3002, 3003, 3004}) {
        grptrade t(plain.get(), answers.get(), code);
        // curmem and the slot handed to setnum agree here, as when the set itself changes
        // respondent. Code 129 is the one that selects.
        group->curmem = 2;
        t.setnum(2, 129);
        for (int other : {3001, 3002, 3003, 3004})
            EXPECT_EQ(level(t, other), other == code ? 0.25 : level(*plain, other))
                << code << " " << other;
        group->curmem = 3; // unassessed: the consensus
        t.setnum(3, 129);
        EXPECT_EQ(level(t, code), 0.5) << code;
        EXPECT_EQ(t.responses->curslot, 3);
        // Selecting the consensus while the set shows respondent 2 (as the conversion to a
        // plain tradeoff does) gives the consensus.
        group->curmem = 2;
        t.setnum(2, 129);
        t.setnum(0, 129);
        EXPECT_EQ(level(t, code), 0.5) << code;
    }
    // Other codes edit the answers only.
    grptrade t(plain.get(), answers.get(), 3002);
    // Code 136 lengthens the answers from four slots to five, while the replaced level keeps the
    // 0.3 taken from the plain tradeoff.
    t.setnum(2, 136);
    EXPECT_EQ(t.responses->getsize(), 5);
    EXPECT_EQ(t.levA2, 0.3);
}

TEST_F(GrptradeTest, UnitsChangeTheAnswersOfTheReplacedSide) {
    // Codes 3001 and 3003 belong to the first measure, 3002 and 3004 to the second. The answers
    // may change only if the measure being converted is the one the replaced level belongs to.
    struct row {
        int code;
        bool side1;
        bool answerschange;
    };
    const row rows[] = {
        {3001, true, true},  {3003, true, true},  {3002, true, false},  {3004, true, false},
        {3002, false, true}, {3004, false, true}, {3001, false, false}, {3003, false, false},
    };
    for (const row& r : rows) {
        grptrade t(plain.get(), answers.get(), r.code);
        // A level x becomes 2x + 1: the answer 0.25 turns into 1.5, levA1 from 0.1 into 1.2, levB2
        // from 0.4 into 1.8. The tradeoff's own levels on that measure change whichever level is
        // replaced.
        t.xform(r.side1 ? m0 : m1, 2.0, 1.0);
        EXPECT_EQ(t.responses->v(2), r.answerschange ? 1.5 : 0.25) << r.code << r.side1;
        if (r.side1)
            EXPECT_DOUBLE_EQ(t.levA1, 1.2);
        else
            EXPECT_DOUBLE_EQ(t.levB2, 1.8);
    }
    grptrade t(plain.get(), answers.get(), 3001);
    t.xform(nullptr, 2.0, 1.0);
    EXPECT_EQ(t.responses->v(2), 0.25);
}

TEST_F(GrptradeTest, CaptionMark) {
    grptrade t(plain.get(), answers.get(), 3003);
    std::u16string caption = u"B1";
    // The mark is added just for the code of the replaced level, so 3001 leaves the caption alone
    // and 3003 extends it. The later call without a code must not add a second mark.
    t.addg(caption, 3001);
    EXPECT_EQ(caption, u"B1");
    t.addg(caption, 3003);
    EXPECT_EQ(caption, u"B1 (G)");
    t.addg(caption);
    EXPECT_EQ(caption, u"B1 (G)");
}

TEST_F(GrptradeTest, Record) {
    grptrade t(plain.get(), answers.get(), 3002);
    bytes first = a.record(t);
    // Copying the group tradeoff into a plain one isolates the part of the record that both
    // classes share. The full record must be that part, then the code as a 4-byte int, then the
    // answers, in this order.
    trade same(&a);
    same.copynew(t);
    bytes tradepart = a.record(same);
    bytes answerspart = a.record(*t.responses);
    bytes expected = tradepart;
    bytes code = rec().i32(3002);
    expected.insert(expected.end(), code.begin(), code.end());
    expected.insert(expected.end(), answerspart.begin(), answerspart.end());
    EXPECT_EQ(first, expected);

    grptrade back(&a);
    ASSERT_TRUE(a.readrecord(back, first));
    EXPECT_EQ(back.replace, 3002);
    EXPECT_EQ(back.mem2, m1);
    EXPECT_EQ(back.responses->v(2), 0.25);
    EXPECT_TRUE(back.responses->wasread);
    EXPECT_EQ(a.record(back), first);
}

TEST_F(GrptradeTest, SingleUserMakesAPlainTradeoffWithTheConsensus) {
    // Allocated with new and not deleted here: the test owns only the object that fixupgrp
    // returns.
    auto* t = new grptrade(plain.get(), answers.get(), 3003);
    // The level holds a respondent's answer on purpose. The result must show 0.5, so the
    // conversion has to go back to the consensus instead of copying the level last shown.
    t->levB1 = 0.25; // respondent 2 was shown last
    t->index = 4;
    std::unique_ptr<QZObject> o(t->fixupgrp(false));
    ASSERT_EQ(o->isA(), cid::trade);
    auto* p = static_cast<trade*>(o.get());
    EXPECT_EQ(p->levB1, 0.5);
    EXPECT_EQ(p->levA1, 0.1);
    EXPECT_EQ(p->mem1, m0);
    EXPECT_EQ(p->index, 4);

    grptrade kept(plain.get(), answers.get(), 3003);
    // With true the tradeoff stays a group one and the same object comes back, so it can live on
    // the stack.
    EXPECT_EQ(kept.fixupgrp(true), &kept);
}

} // namespace
