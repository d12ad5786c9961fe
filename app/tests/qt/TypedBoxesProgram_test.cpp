// Typed boxes in the real program, offscreen, driven by Qt input as a user drives them: swings
// typed into the SMART window while clicking from box to box, a tradeoff level typed and then
// Equal clicked (or reached by Tab and pressed with Space).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/assess/MUFSheet.h"
#include "app/assess/QZSmart.h"
#include "app/assess/TradeAssDlg.h"
#include "app/assess/TradeAssess.h"
#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/QZEdit.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/TradeoffHandOver.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/goal.h"
#include "model/core/member.h"
#include "model/core/nvect.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CButton.h"
#include "platform/core/CListBox.h"
#include "platform/qt/QtTesting.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;

class TypedBoxesProgram : public ProgramTest {
protected:
    TypedBoxesProgram() : ProgramTest("qzn60-typed-boxes-qt") {}

    // The user's click into the box, the caret to the end, the old text rubbed out and the new
    // one typed: keys and mouse as Qt delivers them.
    static void Retype(const QZEdit& box, std::u16string_view text) {
        Click(box);
        PressKey(box, VK_END);
        for (std::size_t i = box.GetWindowText().size(); i > 0; --i)
            PressKey(box, VK_BACK);
        Type(box, text);
    }
    static CButton* ButtonOf(CQZNAssess& view, int id) {
        for (auto& b : view.buttons)
            if (b->GetDlgCtrlID() == id) return b.get();
        return nullptr;
    }
    QZSmart* OpenSmart() {
        return AssessOverallWeights<QZSmart>(u"Smart Method (swing weights)", 1100, 800);
    }
    TradeAssess* OpenTradeoffAssessment() {
        MUFSheet& sheet = WeightsPane();
        Pick(sheet.weights, IDC_MUF_GOALS, u"Costs");
        // Reset: "Reset MUF for Costs?", answered Yes; then a fresh pair.
        WhenModalShown([] { AnswerModal(IDYES); });
        sheet.weights.ClickButton(IDC_WEIGHTS_RESET);
        Settle();
        Pick(sheet.weights, IDC_WEIGHTS_METHODS, u"Tradeoffs");
        WhenModal<TradeAssDlg>([](TradeAssDlg& d) {
            auto* first = d.GetDlgItemAs<CListBox>(IDC_TRADEOFF_FIRST);
            first->UserSelect(RowStarting(*first, u"Price"));
            auto* second = d.GetDlgItemAs<CListBox>(IDC_TRADEOFF_SECOND);
            second->UserSelect(RowStarting(*second, u"Running"));
            d.ClickButton(IDC_TRADEOFF_ASSESS);
        });
        sheet.weights.ClickButton(IDC_WEIGHTS_ASSESS);
        TradeBegin* begin = WaitForView<TradeBegin>();
        if (!begin) return nullptr;
        Settle();
        PressButton(*begin, u"A");
        TradeAssess* w = WaitForView<TradeAssess>();
        if (w) w->GetParentFrame()->MoveWindow(0, 0, 1000, 800);
        Settle();
        return w;
    }
    void TypeThenEqual(bool byKeys) {
        StartWithCopyOf("car-purchase.qzn");
        TradeAssess* w = OpenTradeoffAssessment();
        ASSERT_NE(w, nullptr) << base::toUtf8(ModalText());
        const int level = w->activeLevel;
        QZEdit* box = w->FindEditById(level);
        ASSERT_NE(box, nullptr);
        const double wanted = HalfWay(*w);
        Retype(*box, base::format(u"%g", wanted));
        CButton* equal = ButtonOf(*w, ID_TRADEOFF_EQUAL);
        ASSERT_NE(equal, nullptr);
        if (!byKeys) {
            const CRect shown = ShownRect(*equal);
            const CPoint middle(shown.Width() / 2, shown.Height() / 2);
            PressMouse(*equal, middle);
            Settle();
            ReleaseMouse(*equal, middle);
        } else {
            PressKey(*box, VK_TAB);
            ASSERT_TRUE(WaitUntil([&] { return CWnd::GetFocus() == equal; }))
                << "Tab did not reach Equal";
            PressKey(*equal, VK_SPACE);
        }
        ASSERT_TRUE(WaitUntil([&] { return !dynamic_cast<TradeAssess*>(frame().lastView); }))
            << (byKeys ? "Space on Equal was lost" : "the click on Equal was lost");
        ASSERT_NE(theHeldTradeoff, nullptr);
        EXPECT_DOUBLE_EQ(TradeAssess::LevelOf(*theHeldTradeoff, level), wanted);
        Shoot(byKeys ? "tradeoff-review-after-keys.png" : "tradeoff-review-after-click.png");
    }
    // Half way along the axis of the level the window lets the user change: consistent.
    static double HalfWay(TradeAssess& w) {
        const bool first = w.activeLevel == 3001 || w.activeLevel == 3003;
        return first ? (w.LowX() + w.HighX()) / 2 : (w.LowY() + w.HighY()) / 2;
    }
};

// Each swing typed and then left by a click into the next box is kept; the last box is left
// by Tab. The boxes used to keep only the last value.
TEST_F(TypedBoxesProgram, SwingsTypedWhileClickingFromBoxToBoxAreAllKept) {
    StartWithCopyOf("car-purchase.qzn");
    QZSmart* smart = OpenSmart();
    ASSERT_NE(smart, nullptr) << base::toUtf8(ModalText());
    const std::vector<double> typed = {100, 30, 60, 10};
    ASSERT_EQ(smart->Rows(), static_cast<int>(typed.size()));
    for (int row = 0; row < smart->Rows(); ++row) {
        Retype(*smart->edits[static_cast<std::size_t>(row)], base::format(u"%g", typed[row]));
        if (row + 1 < smart->Rows())
            Click(*smart->edits[static_cast<std::size_t>(row + 1)]);
        else
            PressKey(*smart->edits.back(), VK_TAB);
    }
    ASSERT_TRUE(WaitUntil([&] {
        for (int row = 0; row < smart->Rows(); ++row)
            if (smart->swings->d(smart->MemberOfRow(row)) != typed[row]) return false;
        return true;
    })) << "swings " << smart->swings->d(smart->MemberOfRow(0)) << ", "
        << smart->swings->d(smart->MemberOfRow(1)) << ", "
        << smart->swings->d(smart->MemberOfRow(2)) << ", "
        << smart->swings->d(smart->MemberOfRow(3));
    Shoot("smart-typed-boxes.png");
    // A click on Done after typing takes the box too, and Done still runs.
    Retype(*smart->edits[1], u"45");
    ASSERT_NE(ButtonOf(*smart, DirectAssWin::kDone), nullptr);
    Click(*ButtonOf(*smart, DirectAssWin::kDone));
    ASSERT_TRUE(WaitUntil([&] { return smart->review; })) << "Done did not run";
    EXPECT_EQ(smart->swings->d(smart->MemberOfRow(1)), 45);
    ASSERT_TRUE(PressButton(*smart, u"Cancel"));
    EXPECT_TRUE(WaitUntil([] { return !theAnalysis->assessing; }));
}

// The level typed into the box is the one Equal answers with, whether Equal is clicked (the
// mouse held a moment, as a person holds it) or reached by Tab and pressed with Space. It used
// to be dropped, B and the ratio staying as they were.
TEST_F(TypedBoxesProgram, ALevelTypedThenEqualClickedIsTheLevelAnswered) {
    TypeThenEqual(false);
}

TEST_F(TypedBoxesProgram, ALevelTypedThenTabAndSpaceOnEqualIsTheLevelAnswered) {
    TypeThenEqual(true);
}

} // namespace
