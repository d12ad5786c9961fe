// The tradeoff pair dialog: which pairs it offers, when it has nothing left to assess, what
// Assess and Review hand over, and the ratio method's start.
#include "app/assess/TradeAssDlg.h"

#include <gtest/gtest.h>

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/assess/TradeoffFixture.h"
#include "model/prefs/muf.h"

namespace {

using tradetest::TradeoffFixture;

// Runs the modal pair dialog with a script acting as the user, on a MUF whose members and stored
// tradeoffs each test sets up beforehand. The dialog's result is more than its end code:
// assessstate tells what comes next, theHeldTradeoff carries the tradeoff and theTradeoffIsNew
// tells a fresh one from a stored one. The tests therefore read these globals after the dialog has
// ended. In them, state 8 goes with a new tradeoff, 11 with a review and 13 with Done.
class PairDialog : public TradeoffFixture {
protected:
    std::u16string Long(int i) { return M(i)->longname(); }
    // Runs the dialog with the script; gives its end code.
    int Run(std::function<void(CDialog&)> script) {
        // The script must be registered before DoModal, which doesn't return until the dialog has
        // ended.
        user.RunDialog(IDD_TRADEOFF_PAIRS, std::move(script));
        TradeAssDlg dialog(Muf(), theMainFrame);
        return dialog.DoModal();
    }
};

TEST_F(PairDialog, OffersOnlyMembersNotLinkedToTheFirst) {
    Begin(3);
    // Links members 0 and 1 and leaves 2 free. With 0 chosen first, only 2 is offered as second;
    // with 2 chosen first, both 0 and 1 are.
    Tradeoff(0, 1, 0, 100, 100, 0, true);
    Run([&](CDialog& d) {
        EXPECT_EQ(Lines(d, IDC_TRADEOFF_FIRST),
                  (std::vector<std::u16string>{Long(0), Long(1), Long(2)}));
        EXPECT_EQ(Lines(d, IDC_TRADEOFF_SECOND), std::vector<std::u16string>{Long(2)});
        CListBox& first = ListOf(d, IDC_TRADEOFF_FIRST);
        first.UserSelect(2);
        EXPECT_EQ(Lines(d, IDC_TRADEOFF_SECOND), (std::vector<std::u16string>{Long(0), Long(1)}));
        EXPECT_EQ(Lines(d, IDC_TRADEOFF_PREVIOUS),
                  std::vector<std::u16string>{Muf()->trades.tr(0)->name()});
        d.ClickButton(IDC_TRADEOFF_ASSESS);
    });
    EXPECT_EQ(theAnalysis->assessstate, 8);
    ASSERT_NE(theHeldTradeoff, nullptr);
    EXPECT_TRUE(theTradeoffIsNew);
    EXPECT_EQ(theHeldTradeoff->mem1, M(2));
    EXPECT_EQ(theHeldTradeoff->mem2, M(0));
    // Default levels: A worst on the first, best on the second; B the reverse.
    EXPECT_EQ(theHeldTradeoff->levA1, 0);
    // With both ranges running from 0 to 100, A is the pair (0, 100) and B is (100, 0).
    EXPECT_EQ(theHeldTradeoff->levA2, 100);
    EXPECT_EQ(theHeldTradeoff->levB1, 100);
    EXPECT_EQ(theHeldTradeoff->levB2, 0);
    // Status is 1 while a member is still unlinked; the fully linked MUF further down reaches 2.
    EXPECT_EQ(Muf()->status, 1);
    // The one tradeoff counted is the one stored at the start; the new one exists only in
    // theHeldTradeoff.
    EXPECT_EQ(Muf()->trades.GetItemsInContainer(), 1) << "the dialog stores nothing";
}

// With representatives allowed, a sub-goal is compared through a measure the user picks under
// it: the tradeoff keeps the goal as the MUF's member and the measure as the one assessed; a
// cancelled choice leaves the dialog open and hands nothing over.
TEST_F(PairDialog, AssessComparesASubGoalThroughItsChosenRepresentative) {
    Begin(2);
    goal* costs = shelltest::AddGoal(*theAnalysis, u"Costs");
    measure* tax = nullptr;
    for (const char16_t* name : {u"Price", u"Tax"}) {
        // Each pass overwrites tax, so after the loop it points to the last measure, "Tax", the
        // one picked later.
        tax = shelltest::AddMeasure(*theAnalysis, name, costs);
        tax->rangelow = 0;
        // A high end of 40 differs from the 100 of the other members, so levB1 below shows whose
        // range was used.
        tax->rangehigh = 40;
        tax->morebetter = true;
        Set()->sufs.set(makesuf(tax), tax->index);
    }
    Set()->addmuffor(costs);
    Muf()->allowreps = 1;
    // Queues the answer to one chooser dialog, so it must be called just before the click that
    // opens it. A null pick presses Cancel. The pointer is captured by value because the script
    // runs after choose has returned.
    auto choose = [&](const char16_t* pick) {
        user.RunDialog(IDD_GETNAME, [pick](CDialog& chooser) {
            EXPECT_EQ(chooser.GetWindowText(), u"Select representative for Costs");
            auto* list = chooser.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
            if (pick) list->SetCurSel(list->FindStringExact(-1, pick));
            chooser.ClickButton(pick ? IDOK : IDCANCEL);
        });
    };
    Run([&](CDialog& d) {
        CListBox& first = ListOf(d, IDC_TRADEOFF_FIRST);
        first.UserSelect(first.FindStringExact(-1, costs->longname()));
        ListOf(d, IDC_TRADEOFF_SECOND).UserSelect(0);
        const std::u16string second = ListOf(d, IDC_TRADEOFF_SECOND).GetText(0);
        EXPECT_EQ(second, Long(0));
        choose(nullptr);
        d.ClickButton(IDC_TRADEOFF_ASSESS);
        EXPECT_EQ(theHeldTradeoff, nullptr) << "a cancelled choice hands nothing over";
        choose(u"Tax Measure");
        d.ClickButton(IDC_TRADEOFF_ASSESS);
    });
    ASSERT_NE(theHeldTradeoff, nullptr);
    EXPECT_EQ(theAnalysis->assessstate, 8);
    EXPECT_EQ(theHeldTradeoff->mufmem1, costs);
    EXPECT_EQ(theHeldTradeoff->mem1, tax);
    EXPECT_EQ(theHeldTradeoff->mufmem2, M(0));
    EXPECT_EQ(theHeldTradeoff->mem2, M(0)) << "a measure represents itself without asking";
    EXPECT_EQ(theHeldTradeoff->levB1, 40) << "levels run over the representative's range";
}

TEST_F(PairDialog, FullyLinkedMembersNeedNoNewTradeoffButCanBeReviewed) {
    Begin(2);
    trade* stored = Tradeoff(0, 1, 0, 100, 100, 50, true);
    int code = Run([&](CDialog& d) {
        EXPECT_EQ(Lines(d, IDC_TRADEOFF_FIRST),
                  std::vector<std::u16string>{u"No new tradeoffs needed"});
        // The message box leaves the dialog open, which is why Review can still be clicked after
        // Assess.
        user.ExpectMessageBox(u"No new assessments needed", IDOK);
        d.ClickButton(IDC_TRADEOFF_ASSESS);
        d.ClickButton(IDC_TRADEOFF_REVIEW);
    });
    // Review ends the dialog with IDCANCEL although it hands a tradeoff over, so the end code
    // alone doesn't tell whether there is work to do.
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_EQ(Muf()->status, 2);
    EXPECT_EQ(theAnalysis->assessstate, 11);
    // Review hands over the stored object itself, not a copy.
    EXPECT_EQ(theHeldTradeoff, stored);
    EXPECT_FALSE(theTradeoffIsNew);
    // The tradeoff still belongs to the MUF's own list, so the global lets go of it before the
    // fixture is torn down.
    theHeldTradeoff = nullptr;
}

TEST_F(PairDialog, DoneEndsWithStateThirteen) {
    Begin(2);
    EXPECT_EQ(Run([](CDialog& d) { d.ClickButton(IDOK); }), IDOK);
    EXPECT_EQ(theAnalysis->assessstate, 13);
    EXPECT_EQ(theHeldTradeoff, nullptr);
}

TEST_F(PairDialog, RatioMufStartsAtOne) {
    Begin(2);
    // The MUF is exchanged before Run, because Run fetches Muf() when it builds the dialog.
    Set()->mufs.set(makeratiomuf(theAnalysis->g(0), Set()), 0);
    Run([](CDialog& d) { d.ClickButton(IDC_TRADEOFF_ASSESS); });
    ASSERT_NE(theHeldTradeoff, nullptr);
    // The ratio method starts at 1, where the ordinary tradeoff above starts from the range's low
    // end, 0.
    EXPECT_EQ(theHeldTradeoff->levA1, 1.0);
}

} // namespace
