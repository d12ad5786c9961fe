// The direct weight entry window on the overall goal of car-purchase.qzn (Comfort, Safety,
// Boot space, Costs): adjusted and plain constants, the review bars, Redo, OK, Cancel, and
// respondents normalised apart in a group preference set.
#include "app/assess/DirectAssWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/tests/assess/WeightWindows.h"
#include "app/views/WtEdit.h"
#include "graphics/TShape.h"
#include "model/core/classids.h"
#include "model/core/qzvect.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "platform/tests/TestSupport.h"

namespace {

using assesstest::WeightWindows;

class DirectEntry : public WeightWindows {
protected:
    // The constants, when given, are the MUF's before the window opens. The example is opened
    // for the first window only.
    DirectAssWin& OpenDirect(bool adjust, const std::vector<double>& constants = {}) {
        if (!overall) Begin();
        overall = Goal(u"OVERALL");
        auto* m = static_cast<directmuf*>(MufOfKind(overall, cid::directmuf));
        m->additive = adjust;
        for (std::size_t k = 0; k < constants.size(); ++k)
            m->weights.set(constants[k], static_cast<int>(k));
        mufShown = m;
        return OpenWeights<DirectAssWin>(overall, 2);
    }
    void TypeAll(DirectAssWin& w, std::initializer_list<const char16_t*> values) {
        int k = 0;
        for (const char16_t* v : values)
            Type(w, k++, v);
    }
    // The lengths of the review bars, largest first.
    static std::vector<int> BarLengths(DirectAssWin& w) {
        std::vector<int> lengths;
        for (pxg::TGraphic* g : w.reviewBars)
            if (auto* r = dynamic_cast<pxg::TRectangle*>(g)) lengths.push_back(r->Width());
        std::sort(lengths.rbegin(), lengths.rend());
        return lengths;
    }
    goal* overall = nullptr;
    muf* mufShown = nullptr;
};

TEST_F(DirectEntry, AdjustedConstantsSumToOneWithBarsOfTheLargestAndRedoSorts) {
    DirectAssWin& w = OpenDirect(true);
    EXPECT_EQ(w.title, u"Assess Weights for OVERALL");
    ASSERT_EQ(w.Rows(), 4);
    TypeAll(w, {u"2", u"1", u"1", u"0"});
    ASSERT_TRUE(Command(DirectAssWin::kDone));
    ASSERT_TRUE(w.review);
    EXPECT_TRUE(w.edits.empty());
    const double expected[] = {0.5, 0.25, 0.25, 0.0};
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(w.workingConstants->d(k), expected[k]) << k;
    EXPECT_EQ(BarLengths(w), (std::vector<int>{400, 200, 200, 0}));
    ASSERT_TRUE(Command(DirectAssWin::kRedo));
    EXPECT_FALSE(w.review);
    ASSERT_EQ(w.edits.size(), 4u);
    EXPECT_EQ(w.MemberOfRow(0), 0) << "the largest constant comes first";
    EXPECT_EQ(w.MemberOfRow(3), 3);
    EXPECT_EQ(w.edits[0]->GetWindowText(), u"0.5");
    ASSERT_TRUE(Command(DirectAssWin::kDone));
    ASSERT_TRUE(Command(DirectAssWin::kOK));
    platform::PumpMessages();
    muf* stored = overall->muffor(theAnalysis->curtrades());
    EXPECT_EQ(stored->status, 2);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(Weight(stored, k), expected[k], 1e-9) << k;
    EXPECT_FALSE(theAnalysis->assessing) << "the window closed";
}

// Constants that sum to 1 within rounding, as typed and stored in an earlier session, go
// through Done and OK with every bit kept, in whatever order the rows add them; constants
// that sum to 1 only a little farther off are adjusted.
TEST_F(DirectEntry, ConstantsThatSumToOneAreKeptToTheBit) {
    const struct {
        const char* what;
        std::vector<double> constants;
        bool kept;
    } cases[] = {
        {"as typed, adding up to a unit below 1", {0.4, 0.3, 0.2, 0.1}, true},
        {"adjusted once by their sum, a unit above",
         {0.4000000000000001, 0.30000000000000004, 0.2, 0.1},
         true},
        {"adjusted twice, a unit below",
         {0.39999999999999997, 0.3, 0.19999999999999998, 0.09999999999999999},
         true},
        {"thirds and none, adding up to 1", {1.0 / 3, 1.0 / 3, 1.0 / 3, 0.0}, true},
        {"a millionth off", {0.4, 0.3, 0.2, 0.1 + 1e-6}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenDirect(true, c.constants);
        ASSERT_TRUE(Command(DirectAssWin::kDone));
        ASSERT_TRUE(Command(DirectAssWin::kOK));
        platform::PumpMessages();
        muf* stored = overall->muffor(theAnalysis->curtrades());
        double sum = 0;
        bool same = true;
        for (int k = 0; k < 4; ++k) {
            sum += Weight(stored, k);
            same = same && Weight(stored, k) == c.constants[static_cast<std::size_t>(k)];
        }
        EXPECT_EQ(same, c.kept);
        EXPECT_NEAR(sum, 1.0, 1e-15);
        EXPECT_FALSE(theAnalysis->assessing) << "the window did not close";
    }
}

TEST_F(DirectEntry, PlainConstantsAreKeptAsTypedAndZeroIsRefused) {
    DirectAssWin& w = OpenDirect(false);
    EXPECT_EQ(w.weightUpper, 1.0);
    TypeAll(w, {u"0.5", u"0", u"0.7", u"0.9"});
    user.ExpectMessageBox(u"All constants must be >= 0", IDOK);
    Command(DirectAssWin::kDone);
    EXPECT_FALSE(w.review);
    TypeAll(w, {u"0.5", u"0.2", u"0.7", u"0.9"});
    ASSERT_TRUE(Command(DirectAssWin::kDone));
    EXPECT_TRUE(w.review);
    EXPECT_DOUBLE_EQ(w.workingConstants->d(2), 0.7);
    EXPECT_DOUBLE_EQ(w.workingConstants->d(3), 0.9);
}

TEST_F(DirectEntry, AllZeroStaysZeroWithoutBarsAndCancelStoresNothing) {
    DirectAssWin& w = OpenDirect(true);
    const double before = Weight(mufShown, 0);
    const int status = mufShown->status;
    TypeAll(w, {u"0", u"0", u"0", u"0"});
    ASSERT_TRUE(Command(DirectAssWin::kDone));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(w.workingConstants->d(k), 0.0);
    EXPECT_TRUE(BarLengths(w).empty());
    ASSERT_TRUE(Command(DirectAssWin::kCancel));
    platform::PumpMessages();
    EXPECT_EQ(Weight(mufShown, 0), before);
    EXPECT_EQ(mufShown->status, status);
    EXPECT_FALSE(theAnalysis->assessing);
}

// File New with the window open: the window goes with the analysis it showed, and the weights
// flow it hands back to as it closes does not go on in the new one.
TEST_F(DirectEntry, FileNewEndsTheAssessmentWithTheAnalysis) {
    OpenDirect(false);
    ASSERT_TRUE(theAnalysis->assessing);
    theCurrentDoc->SetModifiedFlag(false);
    theMainFrame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0), 0);
    platform::PumpMessages();
    EXPECT_EQ(theAnalysis->numalts(), 1) << "no new analysis";
    EXPECT_FALSE(theAnalysis->assessing);
    EXPECT_NE(theAnalysis->assessstate, 10) << "the weights flow went on in the new analysis";
    EXPECT_FALSE(frame().weightsPaneShown);
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

TEST_F(DirectEntry, BadTextKeepsTheOldValue) {
    DirectAssWin& w = OpenDirect(false);
    auto* box = dynamic_cast<WtEdit*>(w.edits[0].get());
    ASSERT_NE(box, nullptr);
    const double old = box->value;
    for (const char16_t* text : {u"abc", u"inf", u"nan", u"", u" "}) {
        platform::testing::TypeOver(*box, text);
        user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
        EXPECT_EQ(box->GetValue(), old) << std::u16string(text).size();
    }
    platform::testing::TypeOver(*box, u"1.5");
    user.ExpectMessageBox(u"Level above allowable range", IDOK);
    EXPECT_EQ(box->GetValue(), old);
}

// A box emptied before Done keeps its member's constant (with the data-entry message): the
// weight stored on OK is never 0 for nothing typed.
TEST_F(DirectEntry, AnEmptiedBoxKeepsItsConstantThroughDoneAndOK) {
    DirectAssWin& w = OpenDirect(true);
    std::vector<double> before;
    double sum = 0;
    for (int k = 0; k < 4; ++k) {
        before.push_back(w.workingConstants->d(k));
        sum += before.back();
    }
    ASSERT_GT(before[0], 0);
    Type(w, 0, u"");
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    ASSERT_TRUE(Command(DirectAssWin::kDone));
    // The boxes hold the constants with six digits ("%g").
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(w.workingConstants->d(k), before[k] / sum, 1e-6) << k;
    ASSERT_TRUE(Command(DirectAssWin::kOK));
    platform::PumpMessages();
    EXPECT_NEAR(Weight(overall->muffor(theAnalysis->curtrades()), 0), before[0] / sum, 1e-6);
    EXPECT_TRUE(user.Done());
}

// Each respondent's answers are normalised apart; members without group answers take what
// was typed for them.
TEST_F(DirectEntry, GroupAnswersAreNormalisedPerRespondentWithTheTypedValues) {
    Begin();
    auto* group = new anongroup(theAnalysis->numtradesets(), 2, theAnalysis);
    theAnalysis->addtset(group);
    theAnalysis->setcurtrades(group->index, true);
    overall = Goal(u"OVERALL");
    muf* m = MufOfKind(overall, cid::directmuf);
    grpnum* answers = makegrpnum(0.2, 0, theAnalysis);
    answers->set(2.0, 2);
    answers->setass(true, 2);
    answers->set(1.0, 3);
    answers->setass(true, 3);
    m->weights.set(answers, 0);
    DirectAssWin& w = OpenWeights<DirectAssWin>(overall, 2);
    EXPECT_TRUE(w.IsGroupValue(0));
    EXPECT_FALSE(Enabled(ID_END_GROUP)) << "the window has asked no question to end";
    // The group set's overall MUF holds the five measures; the four plain ones get 1 each.
    const int count = m->members.GetItemsInContainer();
    for (int k = 1; k < count; ++k)
        Type(w, k, u"1");
    ASSERT_TRUE(Command(DirectAssWin::kDone));
    auto slot = [&w](int member, int s) {
        return static_cast<grpnum*>(w.workingConstants->n(member))->getv(s);
    };
    const double plain = count - 1;
    EXPECT_NEAR(slot(0, 2), 2 / (2 + plain), 1e-12);
    EXPECT_NEAR(slot(1, 2), 1 / (2 + plain), 1e-12) << "the value typed for a plain member counts";
    EXPECT_NEAR(slot(0, 3), 1 / (1 + plain), 1e-12);
    EXPECT_NEAR(slot(count - 1, 3), 1 / (1 + plain), 1e-12);
    EXPECT_FALSE(static_cast<grpnum*>(w.workingConstants->n(1))->getass(0))
        << "a slot nobody answered stays unanswered";
}

} // namespace
