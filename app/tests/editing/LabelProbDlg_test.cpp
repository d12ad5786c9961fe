// The label probabilities dialog: how one share moves the others, the percentage boxes, the
// scrolling rows and the codes it leaves.
#include "app/editing/LabelProbDlg.h"

#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "model/core/lprob.h"
#include "model/core/strvect.h"
#include "platform/core/CSliderCtrl.h"
#include "platform/core/MessageQueue.h"
#include "platform/tests/TestSupport.h"

namespace {

using shelltest::AddAlternative;
using shelltest::AddMeasure;

// Each row sets one label's share and gives all the shares expected afterwards. In the second row
// the total would only be 0.7, yet the others grow: they start at a full 1 and are scaled in
// proportion to fill the remaining 0.8, so 0.3 becomes 0.3 * 0.8 / 0.5 = 0.48. The third row
// starts at 0.3 and ends at 0.8, so its other shares stay put. In the last row the others are
// zero, which leaves nothing to scale, and the total drops to 60.
TEST(LabelShares, OneShareMovesTheOthersOnlyWhenTheTotalWouldPassOne) {
    struct Case {
        std::vector<double> start;
        int label;
        double percent;
        std::vector<double> expected;
        int assigned;
    } cases[] = {
        {{0.5, 0.3, 0.2}, 0, 80, {0.8, 0.12, 0.08}, 100},
        {{0.5, 0.3, 0.2}, 0, 20, {0.2, 0.48, 0.32}, 100},
        {{0.2, 0.1, 0.0}, 2, 50, {0.2, 0.1, 0.5}, 80},
        {{0.2, 0.3}, 0, 90, {0.9, 0.1}, 100},
        {{1.0, 0.0, 0.0}, 0, 60, {0.6, 0.0, 0.0}, 60},
    };
    for (const Case& c : cases) {
        std::vector<double> shares = c.start;
        // The new value goes in as a percentage, while the vector holds fractions of 1.
        SetLabelShare(shares, c.label, c.percent);
        ASSERT_EQ(shares.size(), c.expected.size());
        for (std::size_t i = 0; i < shares.size(); ++i)
            EXPECT_NEAR(shares[i], c.expected[i], 1e-12) << "label " << i << " of case to "
                                                         << c.percent;
        EXPECT_EQ(AssignedPercent(shares), c.assigned);
    }
}

// The tests call Labelled first, then queue a script for the dialog, then call Run, which blocks
// until that script has ended the dialog.
class LabelProbDlgTest : public editingtest::EditingTest {
protected:
    // Give as many probabilities as labels, in the same order, since a share belongs to a label by
    // its index alone.
    void Labelled(std::initializer_list<const char16_t*> labels,
                  std::initializer_list<double> probs) {
        m = AddMeasure(a(), u"Comfort");
        strvect list;
        for (const char16_t* l : labels) list.add(l);
        m->setlabels(&list);
        x = AddAlternative(a(), u"Compact hatchback");
        lev = makelprob(m, x, list.str(0));
        // The list is emptied first so that index 0 is the first of the given shares; anything
        // makelprob had put there would shift them against the labels.
        lev->probs.Flush();
        for (double p : probs) lev->probs.add(p);
        lev->comments = u"from the test drive";
        x->setlevel(m, lev);
    }
    std::optional<int> Run() {
        DialogRequest r;
        r.lev = lev;
        return RunDialog(kLabelProbDlg, r);
    }
    measure* m = nullptr;
    alter* x = nullptr;
    // The dialog writes its result into this same object on OK, so the tests read it directly
    // after Run.
    lprob* lev = nullptr;
};

TEST_F(LabelProbDlgTest, ATypedPercentageIsTakenAsPercent) {
    Labelled({u"Good", u"Fair", u"Poor"}, {0.5, 0.3, 0.2});
    user.RunDialog(IDD_LABEL_PROBABILITIES, [](CDialog& d) {
        EXPECT_EQ(Text(d, 128), u" 50.0"); // "% -.*f" leaves room for a sign
        auto* box = d.GetDlgItem(128);
        ASSERT_NE(dynamic_cast<LProbEdit*>(box), nullptr);
        box->SetFocus();
        platform::testing::TypeOver(*box, u"0.5");
        // Enter moves on as Tab does; leaving the box hands its value to the dialog.
        platform::SendKeyDown(*box, VK_RETURN);
        platform::PumpMessages();
        EXPECT_NE(platform::FocusWindow(), box);
        EXPECT_EQ(Text(d, 128), u" 0.5");
        // The slider has whole steps, so 0.5 percent shows at position 1 while the box keeps the
        // decimal.
        EXPECT_EQ(d.GetDlgItemAs<CSliderCtrl>(IDC_LABEL_PROB_SLIDERS[0])->GetPos(), 1);
        EXPECT_EQ(Text(d, IDC_LABEL_PROB_TOTAL), u"Probability assigned = 100 percent");
        // A refused text: the box's message, the row as it was.
        auto* second = d.GetDlgItem(129);
        second->SetFocus();
        platform::testing::TypeOver(*second, u"abc");
        // Moving the focus away is what makes the dialog read the box, so the refusal and the
        // restored text appear only after this.
        d.GetDlgItem(130)->SetFocus();
        platform::PumpMessages();
        EXPECT_EQ(Text(d, 129), u" 59.7");
        // Out of range: the box keeps the old value.
        second->SetFocus();
        platform::testing::TypeOver(*second, u"120");
        d.GetDlgItem(130)->SetFocus();
        platform::PumpMessages();
        EXPECT_EQ(Text(d, 129), u" 59.7");
        d.ClickButton(IDOK);
    });
    // The two messages are queued in the order the script provokes them, first for "abc" and then
    // for "120", and before Run, which is when they come up.
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    user.ExpectMessageBox(u"Level above allowable range", IDOK);
    EXPECT_EQ(Run(), IDOK);
    EXPECT_NEAR(lev->probs.d(0), 0.005, 1e-12);
    EXPECT_NEAR(lev->probs.d(1), 0.597, 1e-12);
    EXPECT_EQ(a().assessstate, 1);
}

// Passing through a box whose row shows a rounded share takes nothing: the other shares stay
// exactly as they were. A text put in by the mouse (no key press in that box) is the one taken.
TEST_F(LabelProbDlgTest, LeavingABoxTakesOnlyWhatWasTypedThere) {
    // Thirds show as 33.3, so reading an untouched box back would store 0.333 and push the others
    // to 0.3335. The tolerance of 1e-12 at the end catches even that small a drift.
    Labelled({u"Good", u"Fair", u"Poor"}, {1.0 / 3, 1.0 / 3, 1.0 / 3});
    user.RunDialog(IDD_LABEL_PROBABILITIES, [](CDialog& d) {
        EXPECT_EQ(Text(d, 128), u" 33.3");
        for (int id : {128, 129, 130, 128}) {
            d.GetDlgItem(id)->SetFocus();
            platform::PumpMessages();
        }
        // The key goes to the first box while the new text goes into the third. Crediting the text
        // to the row that had the last key press would lose the 50, and taking the first box as
        // typed would store its rounded 33.3.
        platform::SendKeyDown(*d.GetDlgItem(128), u'1'); // row 0 is the current row
        platform::testing::TypeOver(*d.GetDlgItem(130), u"50");
        d.GetDlgItem(130)->SetFocus();
        d.GetDlgItem(129)->SetFocus();
        platform::PumpMessages();
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(Run(), IDOK);
    // With the third share at 0.5, the two equal thirds shrink alike: 1/3 * 0.5 / (2/3) = 0.25.
    EXPECT_NEAR(lev->probs.d(0), 0.25, 1e-12);
    EXPECT_NEAR(lev->probs.d(1), 0.25, 1e-12);
    EXPECT_NEAR(lev->probs.d(2), 0.5, 1e-12);
}

// Up and Down move among the boxes of the shown rows only, wrapping at either end; each move
// takes the value of the box left.
TEST_F(LabelProbDlgTest, UpAndDownStayAmongTheShownBoxes) {
    // Three labels fill boxes 128 to 130 of the five rows, so Up from 128 must wrap to 130 and not
    // to the hidden box 132.
    Labelled({u"Good", u"Fair", u"Poor"}, {0.5, 0.3, 0.2});
    user.RunDialog(IDD_LABEL_PROBABILITIES, [](CDialog& d) {
        struct Step {
            int from;
            int key;
            int to;
        } steps[] = {{128, VK_UP, 130}, {130, VK_DOWN, 128}, {128, VK_DOWN, 129},
                     {129, VK_UP, 128}};
        for (const Step& s : steps) {
            CWnd* box = d.GetDlgItem(s.from);
            // The focus is set afresh for each step, so a wrong move in one step does not spoil
            // the next.
            box->SetFocus();
            platform::SendKeyDown(*box, s.key);
            platform::PumpMessages();
            EXPECT_EQ(platform::FocusWindow(), d.GetDlgItem(s.to))
                << s.from << " key " << s.key;
        }
        CWnd* first = d.GetDlgItem(128);
        first->SetFocus();
        platform::testing::TypeOver(*first, u"80");
        platform::SendKeyDown(*first, VK_UP);
        platform::PumpMessages();
        // Up has taken the typed 80 on its way out, leaving 20 for the others: 0.3 * 0.2 / 0.5 =
        // 0.12.
        EXPECT_EQ(Text(d, 129), u" 12.0");
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(Run(), IDCANCEL);
    EXPECT_DOUBLE_EQ(lev->probs.d(0), 0.5);
}

// The other shares are zero and cannot take up what the slider gives away, so the total stays at
// 60 percent. After OK the only label with a share reads 1 again, and assessstate is 111 instead
// of the 1 an ordinary OK leaves.
TEST_F(LabelProbDlgTest, OneLabelLeftGivesTheCodeForAPlainLabel) {
    Labelled({u"Good", u"Fair", u"Poor"}, {1.0, 0.0, 0.0});
    user.RunDialog(IDD_LABEL_PROBABILITIES, [](CDialog& d) {
        d.GetDlgItemAs<CSliderCtrl>(IDC_LABEL_PROB_SLIDERS[0])->UserMoveTo(60);
        EXPECT_EQ(Text(d, IDC_LABEL_PROB_TOTAL), u"Probability assigned = 60 percent");
        d.ClickButton(IDOK);
    });
    Run();
    EXPECT_DOUBLE_EQ(lev->probs.d(0), 1.0);
    EXPECT_EQ(a().assessstate, 111);
}

// Eight labels over five rows give scroll positions 0 to 3, the last one showing L4 to L8. L8
// alone has 0.3, so the 30.0 in the fifth box, 132, proves that the percentages scroll along with
// the labels.
TEST_F(LabelProbDlgTest, EightLabelsScrollFiveRowsAtATime) {
    Labelled({u"L1", u"L2", u"L3", u"L4", u"L5", u"L6", u"L7", u"L8"},
             {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.3});
    user.RunDialog(IDD_LABEL_PROBABILITIES, [](CDialog& d) {
        auto* bar = d.GetDlgItemAs<CScrollBar>(IDC_LABEL_PROB_SCROLL);
        ASSERT_NE(bar, nullptr);
        int low = -1, high = -1;
        bar->GetScrollRange(&low, &high);
        EXPECT_EQ(high, 3);
        bar->UserScroll(SB_BOTTOM);
        EXPECT_EQ(Text(d, IDC_LABEL_PROB_LABELS[0]), u"L4");
        EXPECT_EQ(Text(d, IDC_LABEL_PROB_LABELS[4]), u"L8");
        EXPECT_EQ(Text(d, 132), u" 30.0");
        bar->UserScroll(SB_LINEDOWN); // already at the end
        EXPECT_EQ(Text(d, IDC_LABEL_PROB_LABELS[0]), u"L4");
        bar->UserScroll(SB_LINEUP);
        EXPECT_EQ(Text(d, IDC_LABEL_PROB_LABELS[0]), u"L3");
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(Run(), IDCANCEL);
}

// Two labels fit in the five rows, so no scroll bar shows. Moving the first slider to 90 would
// leave the second label 0.1, so finding 0.5 afterwards shows that the edit was dropped. Cancel is
// told apart by an assessstate of 2.
TEST_F(LabelProbDlgTest, CancelChangesNothing) {
    Labelled({u"Good", u"Fair"}, {0.5, 0.5});
    user.RunDialog(IDD_LABEL_PROBABILITIES, [](CDialog& d) {
        EXPECT_FALSE(d.GetDlgItem(IDC_LABEL_PROB_SCROLL)->IsWindowVisible());
        EXPECT_FALSE(d.GetDlgItem(1103)->IsWindowVisible()); // a row beyond the labels
        d.GetDlgItemAs<CSliderCtrl>(1100)->UserMoveTo(90);
        Type(d, 107, u"changed");
        d.ClickButton(IDCANCEL);
    });
    Run();
    EXPECT_DOUBLE_EQ(lev->probs.d(1), 0.5);
    EXPECT_EQ(lev->comments, u"from the test drive");
    EXPECT_EQ(a().assessstate, 2);
}

} // namespace
