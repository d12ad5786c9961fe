/*
 * Tests cutting, copying, pasting and deleting the objects of an analysis through its single
 * clipboard. A successful cut or delete pushes an undo record and announces a hint to the open
 * views, and the Undo command brings the object back; what the model refuses shows its message and
 * leaves no record. The last argument of these functions is the sending view, which is left out of
 * the announcement. A second set of checks covers levels, which paste into a cell instead of the
 * hierarchy, and the rule that enables Paste.
 */
#include "app/shell/ModelClipboard.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/strvect.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeset.h"

using shelltest::TestView;

namespace {

class ModelClipboardTest : public shelltest::ShellTest {
protected:
    ModelClipboardTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
        CFrameWnd* window = frame().OpenWindow(IDR_GOALS_HIERARCHY);
        // Stays null if the window or its view could not be had; LastHint allows for that. The
        // updates from opening are dropped, so a test sees just its own.
        other = window ? dynamic_cast<TestView*>(window->GetActiveView()) : nullptr;
        if (other) other->updates.clear();
    }

    qznanalysis& a() { return *theAnalysis; }
    measure* AddMeasure(const char16_t* name, goal* parent = nullptr) {
        return shelltest::AddMeasure(a(), name, parent);
    }
    goal* AddGoal(const char16_t* name) { return shelltest::AddGoal(a(), name); }
    alter* AddAlternative(const char16_t* name) { return shelltest::AddAlternative(a(), name); }
    void Undo() { frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO); }
    // Returns 0 when nothing was announced.
    int LastHint() {
        return other && !other->updates.empty() ? int(other->updates.back().hint) : 0;
    }

    TestView* other = nullptr;
};

// The refusals of the model, before anything changes and without an undo record.
TEST_F(ModelClipboardTest, CuttingTheLastObjectIsRefusedWithoutARecord) {
    struct Case {
        namedclass* object;
        const char16_t* message;
    };
    goal* onlyHolder = AddGoal(u"Holder");
    // Puts the only measure under Holder, so cutting that goal would take the last measure with
    // it. That is why its message speaks of the measure and not of the goal.
    ASSERT_TRUE(onlyHolder->movemem(a().m(0)));
    const Case cases[] = {
        {a().m(0), u"Can't delete last measure"},
        {a().a(0), u"Can't delete last alternative"},
        {a().g(0), u"Can't delete overall goal"},
        {onlyHolder, u"Can't delete last measure"},
    };
    for (const Case& c : cases) {
        user.ExpectMessageBox(c.message, IDOK, u"Error");
        EXPECT_FALSE(CutObject(c.object, nullptr));
    }
    EXPECT_EQ(a().clipboard, nullptr);
    EXPECT_TRUE(frame().GetUndoList().empty());
    // The overall goal and Holder are both still there.
    EXPECT_EQ(a().numgoals(), 2);
}

TEST_F(ModelClipboardTest, CutMeasureAnnouncesAndUndoPastesItBackUnderItsGoal) {
    goal* costs = AddGoal(u"Costs");
    measure* price = AddMeasure(u"Price", costs);
    // A level of its own, to show that the undo restores the alternative's data along with the
    // measure.
    a().a(0)->setlev(price, 0.4);
    ASSERT_TRUE(CutObject(price, nullptr));
    EXPECT_EQ(a().nummeas(), 1);
    EXPECT_EQ(ClipboardHolds(), ClipboardContent::kMeasure);
    // A cut announces hint 1, and the paste made by Undo announces 18.
    EXPECT_EQ(LastHint(), 1);
    ASSERT_EQ(frame().GetUndoList().size(), 1u);
    EXPECT_EQ(frame().GetUndoList().back()->Caption(), u"&Undo cut measure");

    Undo();
    ASSERT_EQ(a().nummeas(), 2);
    EXPECT_EQ(std::u16string(a().m(1)->getname()), u"Price");
    EXPECT_EQ(a().m(1)->parent, costs);
    EXPECT_DOUBLE_EQ(a().a(0)->getlev(a().m(1)), 0.4);
    EXPECT_EQ(LastHint(), 18);
}

// The goal a copied measure came from may go before the paste: the overall goal takes it.
TEST_F(ModelClipboardTest, PasteMeasureFallsBackToTheOverallGoal) {
    goal* costs = AddGoal(u"Costs");
    measure* price = AddMeasure(u"Price", costs);
    CopyObject(price);
    // Deleted through the model and not through CutObject, so the clipboard keeps the copy made
    // above.
    ASSERT_TRUE(a().delmeas(price, true));
    ASSERT_TRUE(a().delgoal(costs, true));
    measure* pasted = PasteMeasure(nullptr, other);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->parent, a().g(0));
    EXPECT_TRUE(other->updates.empty()) << "the sender refreshes itself";
}

TEST_F(ModelClipboardTest, CutAlternativeKeepsItsNameAndCategoriesOfTheOnlyMeasureCut) {
    AddAlternative(u"Site B");
    ASSERT_TRUE(CutObject(a().a(1), nullptr));
    // The clipboard object must carry the name the user gave, since the paste takes it from there.
    EXPECT_EQ(std::u16string(static_cast<namedclass*>(a().clipboard)->getname()), u"Site B");
    alter* pasted = PasteAlternative(nullptr);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(std::u16string(pasted->getname()), u"Site B");

    category* c = makecategory(a().m(0), &a());
    a().addcat(c);
    // Cutting the only measure itself is refused; its categories are not bound by that rule, even
    // when none remain.
    EXPECT_TRUE(CutObject(c, nullptr)) << "a category of the only measure may go";
    EXPECT_EQ(a().m(0)->numcats(), 0);
    EXPECT_EQ(frame().GetUndoList().back()->Caption(), u"&Undo cut category");
    Undo();
    EXPECT_EQ(a().m(0)->numcats(), 1);
}

TEST_F(ModelClipboardTest, PastingACategoryOnALabelMeasureIsTheModelsRefusal) {
    measure* labels = AddMeasure(u"Rating");
    labels->addLabels(&a());
    category* c = makecategory(a().m(0), &a());
    a().addcat(c);
    CopyObject(c);
    user.ExpectMessageBox(u"Measures with labels can't have categories", IDOK, u"Error");
    // The category on the clipboard is fine; it is the target that cannot take it. The refused
    // paste leaves the clipboard alone, so the next one succeeds on a plain measure.
    EXPECT_EQ(PasteCategory(labels, nullptr), nullptr);
    EXPECT_EQ(labels->numcats(), 0);
    EXPECT_NE(PasteCategory(a().m(0), nullptr), nullptr);
    // The category first added and its pasted copy.
    EXPECT_EQ(a().m(0)->numcats(), 2);
}

TEST_F(ModelClipboardTest, ALevelPastesOnAnotherAlternativeWithoutARecord) {
    alter* second = AddAlternative(u"Second");
    measure* m = a().m(0);
    a().a(0)->setlev(m, 0.8);
    CopyLevel(a().a(0)->levels.l(m->index));
    EXPECT_TRUE(PasteLevel(second, m, other));
    EXPECT_DOUBLE_EQ(second->getlev(m), 0.8);
    // The pasted level must point to the alternative it now belongs to, not to the one it was
    // copied from.
    EXPECT_EQ(second->levels.l(m->index)->alt, second);
    EXPECT_TRUE(frame().GetUndoList().empty());

    category* c = makecategory(m, &a());
    // Once the measure has a category, its level is the sum of its categories and cannot be pasted
    // over. The same level is then accepted by the category.
    a().addcat(c);
    user.ExpectMessageBox(u"Sorry, can't paste here", IDOK, u"Error");
    EXPECT_FALSE(PasteLevel(second, m, other));
    EXPECT_TRUE(PasteLevel(second, c, other));
    EXPECT_DOUBLE_EQ(second->getlev(c), 0.8);

    measure* labels = AddMeasure(u"Rating");
    labels->addLabels(&a());
    // The clipboard still holds 0.8, a plain number, which a measure with labels does not take.
    user.ExpectMessageBox(u"Can't paste a numeric level here", IDOK, u"Error");
    EXPECT_FALSE(PasteLevel(second, labels, other));
}

// The data matrix's Paste rule (column c, row r).
TEST_F(ModelClipboardTest, PasteIsEnabledByWhatTheClipboardHoldsAndTheCell) {
    struct Case {
        int column, row;
        bool measure, alternative, level;
    };
    // Column and row -1 stand for no cell there. A measure needs a column of 0 or more, an
    // alternative a row of 1 or more, and a level both. So (0, 0) takes just a measure, (-1, 1)
    // just an alternative, and (0, 1) any of the three.
    const Case cases[] = {
        {-1, -1, false, false, false}, {0, -1, true, false, false}, {-1, 1, false, true, false},
        {0, 0, true, false, false},    {0, 1, true, true, true},    {-1, 0, false, false, false},
    };
    EXPECT_FALSE(CanPasteAt(0, 1)) << "an empty clipboard";
    for (const Case& c : cases) {
        // Each copy replaces what the clipboard held, so one cell can be tried with all three
        // kinds in turn.
        CopyObject(a().m(0));
        EXPECT_EQ(CanPasteAt(c.column, c.row), c.measure) << c.column << "," << c.row;
        CopyObject(a().a(0));
        EXPECT_EQ(CanPasteAt(c.column, c.row), c.alternative) << c.column << "," << c.row;
        CopyLevel(a().a(0)->levels.l(0));
        EXPECT_EQ(CanPasteAt(c.column, c.row), c.level) << c.column << "," << c.row;
    }
    // The clipboard holds a level by now and (0, 1) would take it, so the flag alone turns Paste
    // off.
    a().assessing = true;
    EXPECT_FALSE(CanPasteAt(0, 1));
    a().assessing = false;
}

// A deletion the model refuses pushes no record.
TEST_F(ModelClipboardTest, DeleteRecordsOnlyWhatTheModelAccepted) {
    user.ExpectMessageBox(u"Can't delete last alternative", IDOK, u"Error");
    EXPECT_FALSE(DeleteObject(a().a(0), other));
    EXPECT_TRUE(frame().GetUndoList().empty());

    goal* costs = AddGoal(u"Costs");
    AddMeasure(u"Price", costs);
    AddMeasure(u"Tax", costs);
    // Both measures lie under Costs, so the first measure remains and the rule about the last one
    // is not touched.
    ASSERT_TRUE(DeleteObject(costs, other));
    EXPECT_EQ(a().numgoals(), 1);
    EXPECT_EQ(a().nummeas(), 1) << "the goal goes with everything under it";
    EXPECT_EQ(frame().GetUndoList().back()->Caption(), u"&Undo delete goal");
    Undo();
    ASSERT_EQ(a().numgoals(), 2);
    // One undo record restores the goal and both its measures; the goal comes back after the
    // overall goal, at 1.
    goal* back = a().g(1);
    EXPECT_EQ(std::u16string(back->getname()), u"Costs");
    EXPECT_EQ(back->members.GetItemsInContainer(), 2);
}

} // namespace
