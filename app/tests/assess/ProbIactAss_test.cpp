// The probability question of an interaction: the complement line as the user types, what
// Equal stores or refuses, and the weights pane after it.
#include "app/assess/ProbIactAss.h"

#include <gtest/gtest.h>

#include "app/tests/assess/TradeoffFixture.h"
#include "graphics/TLabel.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeiact.h"
#include "platform/tests/TestSupport.h"

namespace {

using tradetest::TradeoffFixture;

// The box holds a percentage while the term keeps a fraction in trd->levA1, so 40 typed is about
// 0.4 stored. A test opens the window through the main frame, fills the box, ends it with a button
// and then reads the term back from the MUF.
class Probability : public TradeoffFixture {
protected:
    // The answer to the member dialog is set up first, because the dialog runs inside
    // ContinueWeightAssessment. It picks two different rows, 0 and 1. A term that already has its
    // members brings up no dialog, so such a test must open the window itself.
    ProbIactAss& Open() {
        user.RunDialog(IDD_GET2, [](CDialog& d) {
            d.GetDlgItemAs<CListBox>(IDC_PICK_LIST)->SetCurSel(0);
            d.GetDlgItemAs<CListBox>(IDC_PICK_LIST2)->SetCurSel(1);
            d.ClickButton(IDOK);
        });
        theAnalysis->assessstate = 103;
        theMainFrame->ContinueWeightAssessment();
        return Window<ProbIactAss>();
    }
    // The key makes the window take the text, and pumping lets the complement line change before a
    // test reads it.
    void Type(ProbIactAss& w, const char16_t* text, int key) {
        platform::testing::TypeOver(*w.edit, text);
        w.edit->SendMessage(WM_KEYDOWN, key, 0);
        platform::PumpMessages();
    }
    // Null when the MUF's term is of another kind, so call it only once Open has run.
    tradeiact* Term() { return dynamic_cast<tradeiact*>(Muf()->iact); }
};

TEST_F(Probability, ComplementFollowsTheTypedPercentage) {
    Begin();
    ProbIactAss& w = Open();
    EXPECT_EQ(w.title, u"Interactions by Probability for " + std::u16string(theAnalysis->g(0)->name()) + u" goal");
    EXPECT_EQ(std::u16string(w.complement->GetText()), u"and 50 percent chance of");
    Type(w, u"30", VK_TAB);
    EXPECT_EQ(std::u16string(w.complement->GetText()), u"and 70 percent chance of");
    // 100 - 33.5 is 66.5, and the line shows it as a whole number, 67.
    Type(w, u"33.5", VK_RETURN);
    EXPECT_EQ(std::u16string(w.complement->GetText()), u"and 67 percent chance of");
    PressButton(w, ID_TRADEOFF_CANCEL);
    EXPECT_EQ(Term()->status, 0) << "Cancel stores nothing";
    EXPECT_DOUBLE_EQ(Term()->trd->levA1, 0.5);
}

TEST_F(Probability, EqualStoresAValidPercentageAndRefusesOthers) {
    Begin();
    ProbIactAss& w = Open();
    platform::testing::TypeOver(*w.edit, u"abc");
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    user.ExpectMessageBox(u"Invalid probability not used.", IDOK);
    PressButton(w, ProbIactAss::kEqual);
    EXPECT_EQ(Term()->status, 0);
    EXPECT_EQ(Hints(), std::vector<int>{11}) << "the weights pane's step after the window";

    // The refusal left the status at 0, so the members are asked for again and Open's answer is
    // used.
    ProbIactAss& again = Open();
    platform::testing::TypeOver(*again.edit, u"50");
    watcher->updates.clear();
    PressButton(again, ProbIactAss::kEqual);
    EXPECT_EQ(Term()->status, 2);
    EXPECT_DOUBLE_EQ(Term()->trd->levA1, 0.5);
    EXPECT_EQ(Muf()->k, 0.0) << "P = 50 percent: no interaction";
    EXPECT_FALSE(theAnalysis->assessing);
}

// Equal on the probability shown, not typed, confirms it exactly: the box shows it rounded.
TEST_F(Probability, EqualOnTheShownProbabilityKeepsIt) {
    Begin();
    ProbIactAss& first = Open();
    platform::testing::TypeOver(*first.edit, u"40");
    PressButton(first, ProbIactAss::kEqual);
    ASSERT_EQ(Term()->status, 2);
    // One third has no finite decimal form: reading the shown 33.3333 back would give 0.333333,
    // which the exact comparison below would catch.
    Term()->trd->levA1 = 1.0 / 3;
    // The term has its members now: the window opens without asking for them.
    theAnalysis->assessstate = 103;
    theMainFrame->ContinueWeightAssessment();
    ProbIactAss& w = Window<ProbIactAss>();
    ASSERT_EQ(w.edit->GetWindowText(), u"33.3333");
    PressButton(w, ProbIactAss::kEqual);
    EXPECT_EQ(Term()->status, 2);
    EXPECT_EQ(Term()->trd->levA1, 1.0 / 3);
}

} // namespace
