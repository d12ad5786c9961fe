// The interaction tradeoff's windows: the assessment that starts in free float and the review
// whose Yes keeps the term, No or the close box discards it.
#include "app/assess/TradeReview.h"

#include <gtest/gtest.h>

#include "app/tests/assess/TradeoffFixture.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeiact.h"
#include "app/resources/ResourceIds.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"

namespace {

using tradetest::TradeoffFixture;

class Interaction : public TradeoffFixture {
protected:
    TradeIAss& Open(bool alsoAnotherPair = false) {
        Begin(alsoAnotherPair ? 3 : 2);
        Tradeoff(0, 1, 0, 100, 100, 50, true);
        if (alsoAnotherPair) {
            Tradeoff(0, 2, 0, 100, 100, 40, true);
            user.RunDialog(IDD_GETNAME, [](CDialog& d) { // lend the first, m0 against m1
                d.GetDlgItemAs<CListBox>(IDC_PICK_LIST)->SetCurSel(0);
                d.ClickButton(IDOK);
            });
        }
        theAnalysis->assessstate = 102;
        theMainFrame->ContinueWeightAssessment();
        return Window<TradeIAss>();
    }
    tradeiact* Term() { return dynamic_cast<tradeiact*>(Muf()->iact); }
    // The traced indifference curves in the window's picture (a curve has 101 points).
    static int Curves(TradeIAss& w) {
        int curves = 0;
        for (int i = 0; i < w.picture->Count(); ++i)
            if (auto* line = dynamic_cast<pxg::TPolyline*>(w.picture->At(i)))
                curves += line->Count() == 101;
        return curves;
    }
};

// The MUF's stored tradeoff between the same two measures shows as a curve behind the question;
// one of another pair does not.
TEST_F(Interaction, StoredTradeoffsOfThePairAreDrawnBehindTheQuestion) {
    TradeIAss& w = Open(true);
    EXPECT_EQ(Curves(w), 1);
}

TEST_F(Interaction, StartsInFreeFloatAndCancelLeavesAnEmptyTerm) {
    TradeIAss& w = Open();
    EXPECT_EQ(w.edits.size(), 4u);
    EXPECT_TRUE(w.movableA && w.movableB);
    EXPECT_TRUE(Painted(u"Please Improve B until it is equally preferred to A"));
    theAnalysis->wtsstale = false;
    PressButton(w, ID_TRADEOFF_CANCEL);
    ASSERT_NE(Term(), nullptr);
    EXPECT_EQ(Term()->status, 0);
    EXPECT_EQ(Term()->trd->mem1, nullptr) << "an empty term";
    EXPECT_FALSE(theAnalysis->assessing);
}

TEST_F(Interaction, YesKeepsTheTermAndTheWeightsFollow) {
    TradeIAss& w = Open();
    PressButton(w, ID_TRADEOFF_EQUAL);
    TradeIReview& review = Window<TradeIReview>();
    EXPECT_TRUE(Painted(u"Revise This"));
    watcher->updates.clear();
    PressButton(review, 6);
    EXPECT_EQ(Term()->status, 2);
    EXPECT_NE(Term()->trd->mem1, nullptr);
    EXPECT_EQ(Hints(), std::vector<int>{11});
    EXPECT_EQ(theHeldTradeoff, nullptr);
}

TEST_F(Interaction, ReviewCloseBoxDiscardsAsNo) {
    TradeIAss& w = Open();
    PressButton(w, ID_TRADEOFF_EQUAL);
    TradeIReview& review = Window<TradeIReview>();
    review.GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    EXPECT_EQ(Term()->status, 0);
    EXPECT_EQ(Term()->trd->mem1, nullptr);
    EXPECT_EQ(theHeldTradeoff, nullptr);
    EXPECT_FALSE(theAnalysis->assessing);
}

} // namespace
