// The goal property sheet: names, nominal utility, moves asked once per OK, read-only.
#include "app/editing/GoalSheet.h"

#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CListBox.h"
#include "platform/core/CPropertySheet.h"

namespace {

using shelltest::AddGoal;
using shelltest::AddMeasure;

// Fixture with two goals under the overall goal, Cost holding Price and Quality holding Comfort.
// Tests script the sheet, and any boxes it raises, before calling Edit, which does not return
// until the sheet has closed.
class GoalSheetTest : public editingtest::EditingTest {
protected:
    GoalSheetTest() {
        cost = AddGoal(a(), u"Cost");
        quality = AddGoal(a(), u"Quality");
        price = AddMeasure(a(), u"Price", cost);
        comfort = AddMeasure(a(), u"Comfort", quality);
        // Adding the objects counts as a change too. Hints and the modified flag are reset so that
        // what a test finds there comes from the sheet alone.
        if (view) view->updates.clear();
        if (theCurrentDoc) theCurrentDoc->SetModifiedFlag(false);
    }
    // Opens the sheet on the goal and gives back the button that closed it. With editable false it
    // opens read-only.
    int Edit(goal* g, bool editable = true) { return frame().EditObjectProperties(g, editable); }

    goal* cost = nullptr;
    goal* quality = nullptr;
    measure* price = nullptr;
    measure* comfort = nullptr;
};

TEST_F(GoalSheetTest, NominalUtilityIsHeldWithinZeroToOne) {
    // Two kinds of bad input are kept apart: a number out of range is silently moved to the
    // nearest limit, so -0.5 gives 0 and 2 gives 1, while text that is no number brings the
    // message and keeps the old value.
    struct Case {
        std::u16string typed;
        double stored;
        bool told; // the data-entry message, the old value kept
    } cases[] = {{u"-0.5", 0.0, false},
                 {u"2", 1.0, false},
                 {u"0.25", 0.25, false},
                 {u"", 0.5, true}, // nothing typed is no 0
                 {u"half", 0.5, true}};
    for (const Case& c : cases) {
        // The value is reset on each pass, so a result left from the case before cannot pass for
        // the right one.
        quality->otherutility = 0.5;
        user.RunSheet(u"Goal Properties", [&](CPropertySheet& s) {
            Type(*s.GetActivePage(), IDC_GOAL_NOMINAL, c.typed);
            s.PressButton(PSBTN_OK);
        });
        if (c.told) user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
        // Even after the data-entry message the sheet closes with OK.
        EXPECT_EQ(Edit(quality), IDOK);
        EXPECT_DOUBLE_EQ(quality->otherutility, c.stored) << "typed " << std::string(c.typed.begin(), c.typed.end());
    }
}

TEST_F(GoalSheetTest, ANameTakenByAnotherMemberIsMadeUnique) {
    user.RunSheet(u"Goal Properties", [&](CPropertySheet& s) {
        // The name belongs to a measure, not to a goal: names are unique across both kinds of
        // member, so Quality ends up as "Price1".
        Type(*s.GetActivePage(), IDC_GOAL_NAME, u"Price");
        Type(*s.GetActivePage(), IDC_GOAL_ID, price->id());
        s.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(Edit(quality), IDOK);
    EXPECT_EQ(quality->namestr(), u"Price1");
    // Goal IDs are not made unique.
    EXPECT_EQ(quality->idstr(), price->idstr());
    // One OK with both the name and the ID changed sends two hints, in this order.
    EXPECT_EQ(Hints(), (std::vector<LPARAM>{3, 15}));
}

TEST_F(GoalSheetTest, AChangeOfOnlyCommentsOrNominalUtilityMarksTheDocument) {
    user.RunSheet(u"Goal Properties", [&](CPropertySheet& s) {
        Type(*s.GetActivePage(), IDC_GOAL_COMMENTS, u"Keep costs low\r\nover ten years");
        s.PressButton(PSBTN_OK);
    });
    Edit(cost);
    EXPECT_EQ(cost->comments, u"Keep costs low\r\nover ten years");
    // Comments are not shown in other windows, so no hint is sent. The document must still be
    // marked, or the edit could be lost on closing.
    EXPECT_TRUE(DocumentModified());
    EXPECT_TRUE(Hints().empty());
}

TEST_F(GoalSheetTest, TheOverallGoalHasOnlyTheHighestLevelEntry) {
    user.RunSheet(u"Goal Properties", [&](CPropertySheet& s) {
        // The goal above and the members are on the second page, which has to be active before
        // GetActivePage can reach their controls.
        s.SetActivePage(1);
        auto* combo = s.GetActivePage()->GetDlgItemAs<CComboBox>(IDC_GOAL_ABOVE);
        // An ASSERT in this callback leaves only the callback, not the test.
        ASSERT_NE(combo, nullptr);
        ASSERT_EQ(combo->GetCount(), 1);
        EXPECT_EQ(combo->GetLBText(0), u"Highest level Goal");
        auto* list = s.GetActivePage()->GetDlgItemAs<CListBox>(IDC_GOAL_MEMBERS);
        // Every member but the overall goal; its own members selected.
        EXPECT_EQ(list->GetCount(), a().nummembers() - 1);
        // The selection in the list shows the present membership. Applying the sheet compares the
        // two, so a wrong selection at the start would move members unasked.
        EXPECT_EQ(list->GetSelCount(), a().g(0)->members.GetItemsInContainer());
        s.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(Edit(a().g(0)), IDCANCEL);
}

// Both pages shown: one apply, so one question per move and one recalculation; a move the
// user refuses changes nothing and announces nothing.
TEST_F(GoalSheetTest, AMoveIsAskedOncePerOk) {
    // No comes first, because it leaves Quality where it was and the same move can be asked again
    // with Yes.
    for (int answer : {IDNO, IDYES}) {
        user.RunSheet(u"Goal Properties", [&](CPropertySheet& s) {
            s.SetActivePage(1);
            auto* combo = s.GetActivePage()->GetDlgItemAs<CComboBox>(IDC_GOAL_ABOVE);
            ASSERT_NE(combo, nullptr);
            combo->SetCurSel(combo->FindStringExact(-1, u"Cost"));
            s.PressButton(PSBTN_OK);
        });
        user.ExpectMessageBox(u"OK to move Quality to Cost Goal?", answer);
        // Hints are cleared on each pass, so those of one answer are not counted for the other.
        if (view) view->updates.clear();
        Edit(quality);
        // After No the goal is still under the overall goal, although the box on the page showed
        // Cost.
        EXPECT_EQ(quality->parent, answer == IDYES ? cost : a().g(0));
        EXPECT_TRUE(user.Done());
        // An accepted move sends hint 2 and then 1, once each. A second apply from the other page
        // would repeat them.
        const std::vector<LPARAM> expected =
            answer == IDYES ? std::vector<LPARAM>{2, 1} : std::vector<LPARAM>{};
        EXPECT_EQ(Hints(), expected);
    }
}

TEST_F(GoalSheetTest, DeselectedMemberIsPutWhereTheUserPicks) {
    user.RunSheet(u"Goal Properties", [&](CPropertySheet& s) {
        s.SetActivePage(1);
        auto* list = s.GetActivePage()->GetDlgItemAs<CListBox>(IDC_GOAL_MEMBERS);
        ASSERT_NE(list, nullptr);
        // Price is taken out and Comfort, a member of Quality, is put in. A goal's member cannot
        // be left without a parent, so Price needs a new home and brings up the pick dialog, while
        // Comfort's new parent is already known.
        list->SetSel(list->FindStringExact(-1, price->longname()), false);
        list->SetSel(list->FindStringExact(-1, comfort->longname()), true);
        s.PressButton(PSBTN_OK);
    });
    // Members are taken in the analysis's order: Price, then Comfort.
    user.RunDialog(IDD_GETNAME, [](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
        ASSERT_NE(list, nullptr);
        list->SetCurSel(list->FindStringExact(-1, u"Quality"));
        d.ClickButton(IDOK);
    });
    // Picking a goal does not yet move Price. Each of the two moves is confirmed on its own, in
    // the order in which the members are taken.
    user.ExpectMessageBox(u"OK to move Price to Quality Goal?", IDYES);
    user.ExpectMessageBox(u"OK to move Comfort to Cost Goal?", IDYES);
    Edit(cost);
    // The two measures have changed places after a single OK.
    EXPECT_EQ(comfort->parent, cost);
    EXPECT_EQ(price->parent, quality);
}

TEST_F(GoalSheetTest, ReadOnlyAppliesNothing) {
    user.RunSheet(u"Goal Properties", [&](CPropertySheet& s) {
        EXPECT_FALSE(s.IsOKEnabled());
        EXPECT_FALSE(s.GetActivePage()->GetDlgItem(IDC_GOAL_NAME)->IsWindowEnabled());
        // The comments box stays enabled in a read-only sheet and accepts typing, so the text must
        // be kept out of the goal at the apply.
        EXPECT_TRUE(s.GetActivePage()->GetDlgItem(IDC_GOAL_COMMENTS)->IsWindowEnabled());
        Type(*s.GetActivePage(), IDC_GOAL_COMMENTS, u"typed");
        // PressButton returns false because OK is disabled, and the sheet stays open until Cancel.
        EXPECT_FALSE(s.PressButton(PSBTN_OK));
        s.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(Edit(cost, false), IDCANCEL);
    // The typed text went no further than the control, and the document is not marked as changed.
    EXPECT_EQ(cost->comments, u"");
    EXPECT_FALSE(DocumentModified());
}

} // namespace
