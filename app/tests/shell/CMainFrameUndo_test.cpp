// The main frame's undo list: pushing, Edit Undo, its menu caption, and the emptying when
// another graphic view is activated.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ModelClipboard.h"
#include "app/shell/UndoLimit.h"
#include "app/shell/WeakView.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CListBox.h"

using shelltest::TestView;

namespace {

class UndoListTest : public shelltest::ShellTest {
protected:
    UndoListTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
    }

    qznanalysis& a() { return *theAnalysis; }
    measure* AddMeasure(const char16_t* name) { return shelltest::AddMeasure(a(), name); }
    TestView* OpenView(int templateId) {
        CFrameWnd* window = frame().OpenWindow(templateId);
        return window ? dynamic_cast<TestView*>(window->GetActiveView()) : nullptr;
    }
    // The Undo item of the Edit menu as the menu shows it.
    std::pair<bool, std::u16string> UndoItemState() {
        CCmdUI ui;
        ui.m_nID = ID_EDIT_UNDO;
        ui.DoUpdate(&frame(), true);
        return {ui.enabled.value_or(true), ui.text.value_or(u"?")};
    }
    void Undo() { frame().SendMessage(WM_COMMAND, ID_EDIT_UNDO); }
};

// Add a measure, delete another through AddUndoItem, then Undo twice: the delete dropped the
// add's record, so the second Undo finds nothing.
TEST_F(UndoListTest, ADeleteRecordDropsTheOlderOnes) {
    measure* added = AddMeasure(u"Added");
    frame().AddUndoItem(std::make_unique<UndoItem>(added, UndoItem::kAddMeasure));
    EXPECT_EQ(UndoItemState(), std::make_pair(true, std::u16string(u"&Undo add measure")));
    measure* doomed = AddMeasure(u"Doomed");
    ASSERT_TRUE(DeleteObject(doomed, nullptr));
    ASSERT_EQ(frame().GetUndoList().size(), 1u);
    EXPECT_EQ(UndoItemState().second, u"&Undo delete measure");

    Undo();
    EXPECT_EQ(a().nummeas(), 3);
    EXPECT_EQ(std::u16string(a().m(2)->getname()), u"Doomed");
    EXPECT_EQ(UndoItemState(), std::make_pair(false, std::u16string(u"&Undo")));
    Undo();
    EXPECT_EQ(a().nummeas(), 3);
}

// A long session's name changes: past the limit the oldest records go, through the appending
// path as through the other, and Undo still takes back the newest first.
TEST_F(UndoListTest, PastTheLimitTheOldestRecordsGo) {
    measure* oldest = AddMeasure(u"Oldest");
    measure* middle = AddMeasure(u"Middle");
    measure* newest = AddMeasure(u"Newest");
    const std::size_t limit = kUndoLimit;
    for (std::size_t i = 0; i < limit + 2; ++i) {
        measure* m = i < 2 ? oldest : i <= limit ? middle : newest;
        auto record = std::make_unique<UndoItem>(m, u"Before", UndoItem::kChangeName);
        if (i % 2 == 0)
            frame().AddUndoItem(std::move(record));
        else
            frame().AppendUndoItem(std::move(record));
    }
    const UndoList& list = frame().GetUndoList();
    ASSERT_EQ(list.size(), limit);
    const std::vector<const void*> gone = {oldest};
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](auto& r) { return r->RefersTo(gone); }),
              0);
    EXPECT_TRUE(list.front()->RefersTo({middle}));
    Undo();
    EXPECT_EQ(std::u16string(newest->getname()), u"Before");
    EXPECT_EQ(frame().GetUndoList().size(), limit - 1);
}

TEST_F(UndoListTest, UndoingAnAddRemovesItAndShowsThePreviousCaption) {
    frame().AppendUndoItem(std::make_unique<UndoItem>(a().a(0), u"Old", UndoItem::kChangeName));
    measure* added = AddMeasure(u"Added");
    frame().AddUndoItem(std::make_unique<UndoItem>(added, UndoItem::kAddMeasure));
    TestView* view = OpenView(IDR_GOALS_HIERARCHY);
    ASSERT_NE(view, nullptr);
    view->updates.clear();
    Undo();
    EXPECT_EQ(a().nummeas(), 1);
    ASSERT_FALSE(view->updates.empty());
    EXPECT_EQ(view->updates.back().hint, 1);
    EXPECT_EQ(UndoItemState().second, u"&Undo change name");
}

// Undo works only within the window the edits were made in.
TEST_F(UndoListTest, ActivatingAnotherViewEmptiesTheListButNotTheSameViewAgain) {
    TestView* first = OpenView(IDR_GOALS_HIERARCHY);
    TestView* second = OpenView(IDR_DATA_MATRIX);
    ASSERT_TRUE(first && second);
    frame().OnGraphicViewActivated(first);
    frame().AppendUndoItem(std::make_unique<UndoItem>(40.0, 1, UndoItem::kChangeSwing));
    frame().OnGraphicViewActivated(first);
    EXPECT_EQ(frame().GetUndoList().size(), 1u);
    frame().OnGraphicViewActivated(second);
    EXPECT_TRUE(frame().GetUndoList().empty());
}

// Edit Undo of a model edit asks the undo view to rebuild; an assessment edit does not and
// announces nothing.
TEST_F(UndoListTest, UndoRebuildsTheUndoViewExceptForAssessmentEdits) {
    TestView* view = OpenView(IDR_SMART_ASSESSMENT);
    ASSERT_NE(view, nullptr);
    frame().OnGraphicViewActivated(view);
    view->updates.clear();
    frame().AppendUndoItem(std::make_unique<UndoItem>(a().a(0), u"Old", UndoItem::kChangeName));
    frame().AppendUndoItem(std::make_unique<UndoItem>(60.0, 3, UndoItem::kChangeSwing));
    Undo();
    EXPECT_EQ(view->rebuilds, 0);
    EXPECT_TRUE(view->updates.empty());
    ASSERT_EQ(view->undoCalls.size(), 1u);
    Undo();
    EXPECT_EQ(view->rebuilds, 1);
    EXPECT_EQ(std::u16string(a().a(0)->getname()), u"Old");
}

TEST_F(UndoListTest, UndoHidesBothPanesEvenWithAnEmptyList) {
    frame().SendMessage(WM_COMMAND, ID_ASSESS_SUFS);
    ASSERT_TRUE(frame().sufPaneShown);
    frame().sufPaneShown = true;
    frame().weightsPaneShown = true;
    frame().ClearUndo();
    Undo(); // disabled in the menu, but a direct call still hides the panes
    EXPECT_TRUE(frame().sufPaneShown) << "a disabled command does not run";
    frame().AppendUndoItem(std::make_unique<UndoItem>(0.0, 0, UndoItem::kChangeSwing));
    Undo();
    EXPECT_FALSE(frame().sufPaneShown);
    EXPECT_FALSE(frame().weightsPaneShown);
}

// A record whose object a later deletion took is dropped at once (a deletion the analysis
// reports), and a main-frame deletion that records nothing clears the list.
TEST_F(UndoListTest, RecordsOfDeletedObjectsGoAndUnrecordedDeletionsClearTheList) {
    measure* kept = AddMeasure(u"Kept");
    measure* doomed = AddMeasure(u"Doomed");
    frame().AppendUndoItem(std::make_unique<UndoItem>(kept, UndoItem::kAddMeasure));
    frame().AppendUndoItem(std::make_unique<UndoItem>(doomed, UndoItem::kAddMeasure));
    ASSERT_TRUE(a().delmeas(doomed, true));
    ASSERT_EQ(frame().GetUndoList().size(), 1u);
    Undo(); // undoes the add of "Kept", never the freed measure
    EXPECT_EQ(a().nummeas(), 1);

    frame().AppendUndoItem(std::make_unique<UndoItem>(a().a(0), u"Old", UndoItem::kChangeName));
    a().addalt(makealter(a().numalts(), &a()));
    ScopedDialog choice(kAddDlg, shelltest::StandIn(shelltest::Answer(IDOK, 1)));
    user.RunDialog(IDD_GETNAME, [](CDialog& d) {
        d.GetDlgItemAs<CListBox>(IDC_PICK_LIST)->SetCurSel(1);
        d.ClickButton(IDOK);
    });
    frame().SendMessage(WM_COMMAND, ID_EDIT_DELETE);
    EXPECT_EQ(a().numalts(), 1);
    EXPECT_TRUE(frame().GetUndoList().empty());
}

} // namespace
