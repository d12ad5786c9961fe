/*
 * Checks the records behind Edit Undo: their captions and classes, what each restores, and when
 * one no longer applies. A record is made before the change it is to take back, then the test
 * alters the analysis and calls Undo on it. Some kinds restore objects of the model, the cut kinds
 * depend on the clipboard, and kinds 16 to 18 go to the view held in theUndoView. IsValid tells
 * whether the target of a record still exists; an outdated record does nothing when undone.
 */
#include "app/shell/UndoItem.h"

#include <memory>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ModelClipboard.h"
#include "app/shell/WeakView.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/cutcopies.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/tradeset.h"

using shelltest::TestView;

namespace {

class UndoItemTest : public shelltest::ShellTest {
protected:
    UndoItemTest() {
        // The kinds of windows are set before Start, so that windows opened by the tests get views
        // to work with.
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
    }

    qznanalysis& a() { return *theAnalysis; }

    measure* AddMeasure(goal* parent = nullptr) {
        return shelltest::AddMeasure(a(), nullptr, parent);
    }
    goal* AddGoal() { return shelltest::AddGoal(a(), nullptr); }
    alter* AddAlternative(const char16_t* name) { return shelltest::AddAlternative(a(), name); }
    // Edit Undo as the user gives it.
    void Undo() { frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO); }
    std::size_t Records() { return frame().GetUndoList().size(); }
};

// Captions, delete kinds and assessment kinds of the eighteen kinds.
TEST_F(UndoItemTest, EveryKindHasItsCaptionAndClass) {
    measure* m = a().m(0);
    goal* g = AddGoal();
    category* c = makecategory(m, &a());
    a().addcat(c);
    alter* x = a().a(0);
    // Filled in the order of the kinds, so the record of kind k is at index k - 1. The loop at the
    // end relies on this.
    std::vector<std::unique_ptr<UndoItem>> records;
    records.push_back(std::make_unique<UndoItem>(m, 1));
    records.push_back(std::make_unique<UndoItem>(m, 2));
    records.push_back(std::make_unique<UndoItem>(g, 3));
    records.push_back(std::make_unique<UndoItem>(g, 4));
    records.push_back(std::make_unique<UndoItem>(c, 5));
    records.push_back(std::make_unique<UndoItem>(c, 6));
    records.push_back(std::make_unique<UndoItem>(x, 7));
    records.push_back(std::make_unique<UndoItem>(x, 8));
    for (int kind = 9; kind <= 12; ++kind)
        records.push_back(std::make_unique<UndoItem>(kind));
    // This constructor takes no kind: a level stands for kind 13 by itself.
    records.push_back(std::make_unique<UndoItem>(x->levels.l(0)));
    records.push_back(std::make_unique<UndoItem>(x, u"Old", 14));
    records.push_back(std::make_unique<UndoItem>(x, u"Old", 15));
    records.push_back(std::make_unique<UndoItem>(40.0, 1, 16));
    records.push_back(std::make_unique<UndoItem>(40.0, 1, 17));
    records.push_back(std::make_unique<UndoItem>(pxg::TGPoint(3, 4), 18));
    const char16_t* captions[] = {u"&Undo add measure",
                                  u"&Undo delete measure",
                                  u"&Undo add goal",
                                  u"&Undo delete goal",
                                  u"&Undo add category",
                                  u"&Undo delete category",
                                  u"&Undo add alternative",
                                  u"&Undo delete alternative",
                                  u"&Undo cut alternative",
                                  u"&Undo cut measure",
                                  u"&Undo cut goal",
                                  u"&Undo cut category",
                                  u"&Undo change level",
                                  u"&Undo change name",
                                  u"&Undo change ID",
                                  u"&Undo change swing weight",
                                  u"&Undo change swing weight",
                                  u"&Undo change SUF"};
    for (int kind = 1; kind <= 18; ++kind) {
        const UndoItem& r = *records[kind - 1];
        EXPECT_EQ(r.GetKind(), kind);
        EXPECT_EQ(r.Caption(), captions[kind - 1]) << kind;
        // The cuts of a measure, goal and category (10 to 12) count as deletions, but the cut of
        // an alternative (9) does not.
        bool deletes =
            kind == 2 || kind == 4 || kind == 6 || kind == 10 || kind == 11 || kind == 12;
        EXPECT_EQ(r.IsDeleteKind(), deletes) << kind;
        EXPECT_EQ(r.IsAssessmentKind(), kind >= 16) << kind;
    }
}

// A constructor given another constructor's kind keeps nothing; kinds outside 1 to 18 undo
// nothing.
TEST_F(UndoItemTest, AForeignKindKeepsNothingAndUndoesNothing) {
    measure* m = a().m(0);
    // Kind 5 belongs to the category constructor, while a measure is passed. The record stays
    // empty, and its Undo reports true without changing anything.
    UndoItem wrong(m, 5);
    EXPECT_EQ(wrong.Caption(), u"");
    EXPECT_TRUE(wrong.Undo());
    EXPECT_EQ(a().nummeas(), 1);
    UndoItem outside(19);
    EXPECT_EQ(outside.Caption(), u"");
    // A number outside 1 to 18 makes Undo return false, unlike the mismatched record above.
    EXPECT_FALSE(outside.Undo());
    UndoItem none(0);
    EXPECT_FALSE(none.Undo());
}

TEST_F(UndoItemTest, DeletedMeasureComesBackWithLevelsUnderTheOverallGoalWhenItsGoalWent) {
    goal* g = AddGoal();
    measure* m = AddMeasure(g);
    m->setname(u"Speed");
    alter* x = a().a(0);
    x->setlev(m, 0.75);
    // Made while the measure, its goal and its levels are still in the analysis, since it has to
    // keep what the deletion removes.
    UndoItem record(m, UndoItem::kDeleteMeasure);
    ASSERT_TRUE(a().delmeas(m, true));
    // The goal goes after the measure, so the parent the record knew is gone at the time of the
    // undo and goal 0 takes its place.
    ASSERT_TRUE(a().delgoal(g, true));

    EXPECT_TRUE(record.Undo());
    ASSERT_EQ(a().nummeas(), 2);
    // Looked up again by index, because the pointer m belongs to the measure that was deleted.
    measure* back = a().m(1);
    EXPECT_EQ(std::u16string(back->getname()), u"Speed");
    EXPECT_EQ(back->parent, a().g(0));
    EXPECT_DOUBLE_EQ(x->getlev(back), 0.75);
}

TEST_F(UndoItemTest, DeletedAlternativeComesBackWithItsLevelsAndCategoryLevels) {
    measure* m = a().m(0);
    category* c = makecategory(m, &a());
    a().addcat(c);
    alter* x = AddAlternative(u"Site B");
    x->setlev(c, 4.0);
    // The level 4.0 on the category has to be set before this, or the record would have nothing of
    // it to bring back.
    UndoItem record(x, UndoItem::kDeleteAlternative);
    ASSERT_TRUE(a().delalt(x, true));
    ASSERT_EQ(a().numalts(), 1);

    EXPECT_TRUE(record.Undo());
    ASSERT_EQ(a().numalts(), 2);
    alter* back = a().a(1);
    EXPECT_EQ(std::u16string(back->getname()), u"Site B");
    EXPECT_DOUBLE_EQ(back->getlev(c), 4.0);
    EXPECT_EQ(a().clipboard, nullptr) << "the record's copy is not left on the clipboard";
}

TEST_F(UndoItemTest, ChangedLevelNameAndIdGoBack) {
    alter* x = a().a(0);
    measure* m = a().m(0);
    x->setlev(m, 0.2);
    // Takes the level while it is still 0.2; the 0.9 set next is the change to be undone.
    UndoItem level(x->levels.l(m->index));
    x->setlev(m, 0.9);
    // For names and IDs the old text is passed in, so both records must be made before the
    // renaming below.
    UndoItem name(x, x->namestr(), UndoItem::kChangeName);
    UndoItem id(x, x->idstr(), UndoItem::kChangeId);
    std::u16string oldName = x->namestr();
    std::u16string oldId = x->idstr();
    x->setname(u"Renamed");
    x->setid(u"X9");

    EXPECT_TRUE(level.Undo());
    EXPECT_TRUE(name.Undo());
    EXPECT_TRUE(id.Undo());
    EXPECT_DOUBLE_EQ(x->getlev(m), 0.2);
    EXPECT_EQ(x->namestr(), oldName);
    EXPECT_EQ(x->idstr(), oldId);
}

TEST_F(UndoItemTest, ACategoryLevelGoesBackAndTheMeasureFollows) {
    measure* m = a().m(0);
    category* c = makecategory(m, &a());
    a().addcat(c);
    alter* x = a().a(0);
    x->setlev(c, 2.0);
    // Brings the measure's level in line with its categories before the record is taken.
    m->calccats();
    UndoItem record(c->levels.l(x->index));
    x->setlev(c, 6.0);
    m->calccats();
    // The test does not call calccats after this, so the undo has to refresh the measure's level
    // as well. With a single category the sum is that category's level, 2.0.
    record.Undo();
    EXPECT_DOUBLE_EQ(x->getlev(c), 2.0);
    EXPECT_DOUBLE_EQ(x->getlev(m), 2.0) << "the measure's level is its categories' sum";
}

// Objects that left the analysis another way: the record is not undone against them.
TEST_F(UndoItemTest, ARecordWhoseObjectLeftTheAnalysisIsInvalid) {
    measure* m = AddMeasure();
    UndoItem added(m, UndoItem::kAddMeasure);
    alter* x = AddAlternative(u"Gone");
    UndoItem level(x->levels.l(0));
    UndoItem renamedScenario(a().scen(0), u"Old", UndoItem::kChangeName);
    EXPECT_TRUE(added.IsValid());
    EXPECT_TRUE(level.IsValid());
    EXPECT_TRUE(renamedScenario.IsValid());

    ASSERT_TRUE(a().delmeas(m, true));
    ASSERT_TRUE(a().delalt(x, true));
    // Empties the list of scenarios, so the one the third record refers to is no longer in the
    // analysis.
    a().scenarios.Flush();
    EXPECT_FALSE(added.IsValid());
    EXPECT_FALSE(level.IsValid());
    EXPECT_FALSE(renamedScenario.IsValid());
    int measures = a().nummeas();
    // Undo on an outdated record still returns true; that nothing happened shows in the unchanged
    // number of measures.
    EXPECT_TRUE(added.Undo());
    EXPECT_TRUE(level.Undo());
    EXPECT_TRUE(renamedScenario.Undo());
    EXPECT_EQ(a().nummeas(), measures);
}

// A cut record pastes back only the copy its own cut made.
TEST_F(UndoItemTest, ACutRecordIsStaleOnceTheClipboardChanged) {
    AddMeasure()->setname(u"Cost");
    ASSERT_TRUE(CutObject(a().m(1), nullptr));
    ASSERT_EQ(Records(), 1u);
    // Refers to a record held by the frame's list, so its last use comes before the list is read
    // again and found empty.
    const UndoItem& cut = *frame().GetUndoList().back();
    EXPECT_TRUE(cut.IsValid());
    // Copying any object replaces the clipboard content that the cut put there, and the record
    // would otherwise paste back the wrong thing.
    CopyObject(a().a(0));
    EXPECT_FALSE(cut.IsValid());
    EXPECT_EQ(Records(), 0u) << "the frame drops it";
}

// Kinds 16 to 18 act on the window the edits were made in, and on nothing once it closed.
TEST_F(UndoItemTest, AssessmentKindsActOnTheUndoViewWhileItIsOpen) {
    CFrameWnd* window = frame().OpenWindow(IDR_SMART_ASSESSMENT);
    ASSERT_NE(window, nullptr);
    auto* view = dynamic_cast<TestView*>(window->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(theUndoView.Get(), nullptr) << "a stand-in view does not activate itself";
    // Sets theUndoView to this view, as an activation would; without it the records below would
    // have no target.
    frame().OnGraphicViewActivated(view);
    // Drops the updates caused by opening the window, so that any found later come from the undo
    // calls.
    view->updates.clear();
    UndoItem(35.0, 2, 16).Undo();
    UndoItem(50.0, 1, 17).Undo();
    // A point travels in the same two fields as the other kinds: x arrives as the value, 150, and
    // y as the item, 400.
    UndoItem(pxg::TGPoint(150, 400), 18).Undo();
    ASSERT_EQ(view->undoCalls.size(), 3u);
    EXPECT_EQ(view->undoCalls[0].kind, 16);
    EXPECT_EQ(view->undoCalls[0].value, 35.0);
    EXPECT_EQ(view->undoCalls[0].item, 2);
    EXPECT_EQ(view->undoCalls[1].kind, 17);
    EXPECT_EQ(view->undoCalls[2].value, 150.0);
    EXPECT_EQ(view->undoCalls[2].item, 400);
    EXPECT_TRUE(view->updates.empty()) << "nothing of the model changed";

    window->SendMessage(WM_CLOSE);
    EXPECT_EQ(theUndoView.Get(), nullptr);
    // With the window closed there is no view to act on, yet Undo still returns true.
    EXPECT_TRUE(UndoItem(pxg::TGPoint(1, 1), 18).Undo());
}

} // namespace
