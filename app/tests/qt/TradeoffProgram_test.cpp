// Weights by tradeoffs in the real program, offscreen, as a new user meets them: Assess >
// Weights, the goal "Costs" reset to tradeoffs, the pair dialog, the start, assessment and
// review windows, Done; then Assess > Consistency Checks on Price and Safety, accepted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/assess/MUFSheet.h"
#include "app/assess/TradeAssDlg.h"
#include "app/assess/TradeAssess.h"
#include "app/assess/TradeReview.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/PlayedSteps.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/MFCPort.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/CListBox.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

// Answers the next message box once it shows (tried every 20 ms for ten seconds).
void AnswerWhenShown(int answer, int triesLeft = 500) {
    // The call returns at once, so it is made before the click that brings up the box. A try that
    // finds nothing to answer queues the next with one less in triesLeft; the first that succeeds
    // ends the chain. When the tries run out it stops without a word, and the test's later checks
    // have to notice.
    platform::qt::RunLater(
        [answer, triesLeft] {
            if (!AnswerModal(answer) && triesLeft > 0) AnswerWhenShown(answer, triesLeft - 1);
        },
        20);
}

// Out of the ratio loop the one way that always leaves it: the ratio cancelled and kept, then
// Done on the pair dialog (looked at every 20 ms for ten seconds, from whichever loop runs).
struct LeaveRatiosByDone {
    // The count travels in the object: operator() is const, so each run hands a fresh copy with
    // one less to RunLater.
    int triesLeft = 500;
    void operator()() const {
        // Looked for first, because Done on the pair dialog is the way out and ends the chain. The
        // other dialogs are only cleared on the way to it.
        if (auto* pairs = dynamic_cast<TradeAssDlg*>(ModalWindow())) {
            PressButton(*pairs, u"Done");
            return;
        }
        if (ModalText() == u"Delete this ratio?")
            AnswerModal(IDNO);
        else if (dynamic_cast<CInputDlg*>(ModalWindow()))
            CancelModal();
        // Queued again even when no dialog was up in this round, as may happen between one closing
        // and the next opening.
        if (triesLeft > 0) platform::qt::RunLater(LeaveRatiosByDone{triesLeft - 1}, 20);
    }
};

class TradeoffProgram : public ProgramTest {
protected:
    TradeoffProgram() : ProgramTest("qzn60-tradeoff-qt") {}
    // Looks the function up anew on each call, so a test that asks after a reset or a change of
    // method gets the object now in use and not a kept pointer. Null when the goal is not found or
    // its function for the current tradeoffs is not an addmuf.
    addmuf* CostsMuf() {
        goal* costs = theAnalysis->g(theAnalysis->goals.getstrindex(u"Costs"));
        return costs ? dynamic_cast<addmuf*>(costs->muffor(theAnalysis->curtrades())) : nullptr;
    }
};

TEST_F(TradeoffProgram, CostsByTradeoffsThenAConsistencyCheck) {
    StartWithCopyOf("car-purchase.qzn");
    // The popup's position is kept, as the consistency check at the end is chosen from the same
    // menu. A negative value means the menu bar has no such popup.
    int assess = PopupOf(u"&Assess");
    ASSERT_GE(assess, 0);
    ASSERT_TRUE(ChooseMenuItem(*theMainFrame, assess, u"&Weights..."));
    auto* sheet = dynamic_cast<MUFSheet*>(&theMainFrame->m_wndWeightsPane);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return ShownVisible(*sheet); }));
    ChooseTab(*sheet, 0); // Weights
    Settle();
    MUFWeights& weights = sheet->weights;
    auto* goals = weights.GetDlgItemAs<CListBox>(IDC_MUF_GOALS);
    goals->UserSelect(goals->FindStringExact(-1, u"Costs"));
    Settle();
    // Queued before the click, so that the answer is already waiting when the box opens.
    AnswerWhenShown(IDYES);
    ASSERT_TRUE(weights.ClickButton(IDC_WEIGHTS_RESET)); // Reset: "Reset MUF for Costs?"
    Settle();
    auto* methods = weights.GetDlgItemAs<CListBox>(IDC_WEIGHTS_METHODS);
    methods->UserSelect(methods->FindStringExact(-1, u"Tradeoffs"));
    Settle();
    ASSERT_NE(CostsMuf(), nullptr);
    // Read after the reset and the choice of method, so that the comparison at the end shows the
    // effect of the tradeoff alone and not of the reset.
    const double priceWeightBefore = CostsMuf()->weightof(CostsMuf()->members.mem(0));

    WhenModal<TradeAssDlg>([](TradeAssDlg& d) {
        auto* first = d.GetDlgItemAs<CListBox>(IDC_TRADEOFF_FIRST);
        first->UserSelect(RowStarting(*first, u"Price"));
        auto* second = d.GetDlgItemAs<CListBox>(IDC_TRADEOFF_SECOND);
        second->UserSelect(RowStarting(*second, u"Running"));
        d.ClickButton(IDC_TRADEOFF_ASSESS);
    });
    ASSERT_TRUE(weights.ClickButton(IDC_WEIGHTS_ASSESS));
    TradeBegin* begin = WaitForView<TradeBegin>();
    ASSERT_NE(begin, nullptr) << base::toUtf8(ModalText()) << " state "
                              << theAnalysis->assessstate << " method row "
                              << methods->GetCurSel() << " MUF kind " << CostsMuf()->isA()
                              << " view " << (theMainFrame->lastView != nullptr);
    Settle();
    ASSERT_TRUE(PressButton(*begin, u"A"));
    TradeAssess* w = WaitForView<TradeAssess>();
    ASSERT_NE(w, nullptr);
    // Sized before the mapping is taken below, so that the points of the drag are worked out for
    // the size the window has when the mouse messages arrive.
    w->GetParentFrame()->MoveWindow(0, 0, 1000, 800);
    Settle();
    // B dragged half way along its axis.
    CClientDC dc(w);
    // Gives the dc the view's own mapping. The points are in the view's logical units, while mouse
    // messages carry client pixels, so LPtoDP needs it.
    w->OnPrepareDC(&dc);
    // B moves along one axis only: at these two levels y goes to 225 and x stays, otherwise x goes
    // to x0 + 125 and y stays. With x0 at 100, for example, B ends at x 225.
    const bool vertical = w->activeLevel == 3004 || w->activeLevel == 3002;
    CPoint from(w->pointBX, w->pointBY);
    CPoint to = vertical ? CPoint(w->pointBX, 225) : CPoint(w->x0 + 125, w->pointBY);
    dc.LPtoDP(&from);
    dc.LPtoDP(&to);
    w->port->dc = nullptr;
    // SendMessage returns once each message is handled, so press, move and release arrive in this
    // order. The release carries 0 because the button is no longer down.
    w->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    w->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    w->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    Settle();
    Shoot("tradeoff-assessment.png");
    ASSERT_TRUE(PressButton(*w, u"Equal"));
    TradeReview* review = nullptr;
    // The cast to TradeReview is not enough alone: lastView may still be the start or the
    // assessment window, which the two further casts rule out.
    ASSERT_TRUE(WaitUntil([&] {
        review = dynamic_cast<TradeReview*>(theMainFrame->lastView);
        return review && !dynamic_cast<TradeAssess*>(review) && !dynamic_cast<TradeBegin*>(review);
    }));
    Settle();
    // The pair dialog comes back over the windows as they are after OK: the review is gone.
    std::vector<std::u16string> tabsBehind;
    WhenModal<TradeAssDlg>([&](TradeAssDlg& d) {
        // Taken inside the handler, the moment when the dialog stands over the windows; OK then
        // ends the assessing.
        tabsBehind = ShownTabTexts(frame());
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(PressButton(*review, u"OK"));
    // The stored trade and the new weight are read only once the assessment has ended.
    ASSERT_TRUE(WaitUntil([&] { return !theAnalysis->assessing; }, 10000));
    ASSERT_EQ(CostsMuf()->trades.GetItemsInContainer(), 1);
    EXPECT_NE(CostsMuf()->weightof(CostsMuf()->members.mem(0)), priceWeightBefore);
    // Without a tab the loop below would pass having checked nothing.
    EXPECT_FALSE(tabsBehind.empty());
    for (const std::u16string& tab : tabsBehind)
        EXPECT_EQ(tab.find(u"Review Tradeoff"), std::u16string::npos) << base::toUtf8(tab);

    WhenModal<Get2Dlg>([](Get2Dlg& d) {
        auto* first = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
        first->SetCurSel(RowStarting(*first, u"Price"));
        auto* second = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST2);
        second->SetCurSel(RowStarting(*second, u"Safety"));
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(ChooseMenuItem(*theMainFrame, assess, u"&Consistency Checks"));
    ConsistReview* check = WaitForView<ConsistReview>();
    ASSERT_NE(check, nullptr) << base::toUtf8(ModalText());
    Settle();
    ASSERT_TRUE(PressButton(*check, u"Yes"));
    EXPECT_TRUE(WaitUntil([&] { return !theAnalysis->assessing; }));
}

// Pairwise Weight Ratios on Costs, by the keyboard: a ratio given, reviewed and kept (Escape in
// "Enter Weight Ratio", No to "Delete this ratio?"), then Escape on the pair dialog leaves the
// method as it leaves a first pair dialog, with the ratio kept.
TEST_F(TradeoffProgram, EscapeLeavesPairwiseRatiosAfterARatioReviewedAndKept) {
    using playedsteps::Play;
    using playedsteps::Step;
    StartWithCopyOf("car-purchase.qzn");
    MUFSheet& sheet = WeightsPane();
    Pick(sheet.weights, IDC_MUF_GOALS, u"Costs");
    AnswerWhenShown(IDYES);
    ASSERT_TRUE(sheet.weights.ClickButton(IDC_WEIGHTS_RESET)); // "Reset MUF for Costs?"
    Settle();
    Pick(sheet.weights, IDC_WEIGHTS_METHODS, u"Pairwise Weight Ratios");
    ASSERT_NE(CostsMuf(), nullptr);
    ASSERT_EQ(CostsMuf()->isA(), cid::ratiomuf);

    // Both look at the modal window at the moment of the call and give null if it is of another
    // kind, so a step can use them first as its condition and then as its target.
    auto pairs = [] { return dynamic_cast<TradeAssDlg*>(ModalWindow()); };
    auto ratio = [] { return dynamic_cast<CInputDlg*>(ModalWindow()); };
    auto escapeIn = [](CWnd* dialog, int control) {
        PressKey(*dialog->GetDlgItem(control), VK_ESCAPE);
    };
    bool askedAgain = false;
    // The same dialogs come up more than once, so it is the order of the steps that tells one
    // showing from another.
    std::vector<Step> steps = {
        {"the pair dialog", [&] { return pairs() != nullptr; },
         [&] { ASSERT_TRUE(PressButton(*pairs(), u"Assess")); }},
        {"Enter Weight Ratio", [&] { return ratio() != nullptr; },
         [&] {
             // The 2 typed here is what levA1 of the stored trade must hold at the end.
             Retype(*ratio()->GetDlgItem(IDC_INPUT_EDIT), u"2");
             PressKey(*ratio()->GetDlgItem(IDC_INPUT_EDIT), VK_RETURN);
         }},
        {"the pair dialog again", [&] { return pairs() != nullptr; },
         [&] { ASSERT_TRUE(PressButton(*pairs(), u"Review")); }},
        {"the ratio reviewed", [&] { return ratio() != nullptr; },
         [&] { escapeIn(ratio(), IDC_INPUT_EDIT); }},
        {"Delete this ratio?", [] { return ModalText() == u"Delete this ratio?"; },
         [] { AnswerModal(IDNO); }},
        {"the pair dialog after the review", [&] { return pairs() != nullptr; },
         [&] { escapeIn(pairs(), IDC_TRADEOFF_PREVIOUS); }},
        {"no dialog, or the ratio asked again",
         [&] { return ModalWindow() == nullptr || ratio() != nullptr; },
         [&] {
             // The last step accepts either outcome, so that a ratio asked again is recorded and
             // the dialogs are then closed, instead of the test being left waiting with one open.
             askedAgain = ratio() != nullptr;
             if (askedAgain) LeaveRatiosByDone{}();
         }},
    };
    ASSERT_TRUE(sheet.weights.ClickButton(IDC_WEIGHTS_ASSESS));
    EXPECT_EQ(Play(std::move(steps), 20000), "");
    EXPECT_FALSE(askedAgain) << "Escape on the pair dialog asked for the reviewed ratio again";
    ASSERT_TRUE(WaitUntil([] { return ModalWindow() == nullptr; }));
    ASSERT_EQ(CostsMuf()->trades.GetItemsInContainer(), 1);
    // Compared exactly, as 2 has an exact double. The count checked just before makes sure there
    // is a trade 0.
    EXPECT_EQ(CostsMuf()->trades.tr(0)->levA1, 2.0);
}

} // namespace
