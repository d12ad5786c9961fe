// The goals hierarchy window headless: layout, drawing, the selection, its commands and the
// options dialog, against small analyses built here.
#include <gtest/gtest.h>

#include "model/core/hierboxes.h"
#include "platform/core/CPropertySheet.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/editing/CQZGoalWin.h"
#include "app/editing/GoalBox.h"
#include "app/editing/HierarchyDlg.h"
#include "app/editing/HierarchyResources.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/views/ViewHarness.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "model/core/category.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CEdit.h"

namespace {

using shelltest::AddGoal;
using shelltest::AddMeasure;

// The category gets its name before addcat hands it to the analysis, so it is never listed there
// without one. SetUp keeps the pointer returned for Low and drops the one for High.
category* AddCategory(analysis& a, measure* m, const char16_t* name) {
    category* c = makecategory(m, &a);
    c->setname(name);
    a.addcat(c);
    return c;
}

// Fixture for the hierarchy window. SetUp builds a small tree in the fresh analysis and opens no
// hierarchy window itself. A test first changes whatever the layout should see (names, IDs), then
// calls OpenWith, and then drives the window through Select and Command. Answers for a message
// box, menu, dialog or sheet are queued on user before the command that raises it, because that
// command does not return until the question is answered.
class GoalWin : public viewtest::ViewHarness {
protected:
    // Overall: "Cost" (Price, Upkeep) and Safety (categories Low, High); the fresh analysis's
    // own measure is renamed "Comfort".
    void SetUp() override {
        // Start has to come first: theAnalysis is dereferenced on the next line and the tree is
        // built inside it.
        Start({{117, viewtest::ViewOf<CQZGoalWin>()}});
        analysis& a = *theAnalysis;
        a.m(0)->setname(u"Comfort");
        cost = AddGoal(a, u"Cost");
        price = AddMeasure(a, u"Price", cost);
        upkeep = AddMeasure(a, u"Upkeep", cost);
        safety = AddMeasure(a, u"Safety");
        low = AddCategory(a, safety, u"Low");
        AddCategory(a, safety, u"High");
        // The recalculation follows the last addition, so it covers the whole tree and not a part
        // of it.
        a.recalctrades();
    }

    // A window with the given display, built by level.
    CQZGoalWin& OpenWith(bool horizontal, int levels, int description = 530) {
        // The display settings live in the analysis and are written before Open, because the
        // window takes its orientation, levels and description from them while it is being built.
        // The analysis stores the orientation as vertical, hence the negation.
        theAnalysis->vertical = !horizontal;
        theAnalysis->hierlevels = levels;
        theAnalysis->hierbox = description;
        CQZGoalWin& w = Open<CQZGoalWin>(IDR_GOALS_HIERARCHY);
        Resize(1200, 900);
        return w;
    }

    // Throws when the object has no box, so a missing node ends the test with a message instead of
    // a null dereference. Tests that expect a node to be absent call FindBox themselves. After a
    // command the box is looked up again, since the layout may have been rebuilt.
    GoalBox& BoxOf(CQZGoalWin& w, namedclass* o) {
        GoalBox* box = w.FindBox(o);
        if (!box) throw std::runtime_error("no box for the object");
        return *box;
    }

    // Selects through a real mouse click at the box's centre, so hit testing is exercised as well.
    // The ASSERT returns only from this helper: when the selection fails, the failure is recorded
    // but the calling test runs on.
    void Select(CQZGoalWin& w, namedclass* o) {
        GoalBox& box = BoxOf(w, o);
        Click(ClientOf(box.x, box.y));
        ASSERT_EQ(w.selectedObject, o);
    }

    // Plain pointers into the analysis. Once a test has deleted or cut one of these objects, it
    // must find the object again by name instead of using the pointer.
    goal* cost = nullptr;
    measure *price = nullptr, *upkeep = nullptr, *safety = nullptr;
    category* low = nullptr;
};

TEST_F(GoalWin, LoneRootSitsAtItsFirstSlotWithAStubToItsMembers) {
    // With one level only the overall goal is drawn, although it has members.
    CQZGoalWin& w = OpenWith(true, 1);
    EXPECT_EQ(w.levelsShown, 1);
    ASSERT_EQ(w.nodeRects.size(), 1u);
    GoalBox& root = BoxOf(w, theAnalysis->g(0));
    // The first slot across is the usual half width of 100 plus the gap of 25 between boxes, and
    // 75 is half of the 150 between levels.
    EXPECT_EQ(root.x, 125);
    EXPECT_EQ(root.y, 75);
    // The level limit is carried into the model: a goal whose members are not shown has its box
    // marked closed.
    EXPECT_FALSE(theAnalysis->g(0)->boxopen);
    EXPECT_EQ(w.title, u"Goals Hierarchy for " + std::u16string(theAnalysis->g(0)->longname()));
}

TEST_F(GoalWin, HorizontalLevelsStackDownAndParentsCentreOnTheirChildren) {
    CQZGoalWin& w = OpenWith(true, 3);
    EXPECT_EQ(w.levelsShown, 3);
    GoalBox& root = BoxOf(w, theAnalysis->g(0));
    GoalBox& c = BoxOf(w, cost);
    // In the horizontal layout a level is a row, and rows lie 150 apart.
    EXPECT_EQ(c.y, root.y + 150);
    EXPECT_EQ(BoxOf(w, price).y, c.y + 150);
    // The siblings' centres are 225 apart, two half widths of 100 and a gap of 25. The integer
    // division then puts Cost 112 to the right of Price.
    EXPECT_EQ(c.x, (BoxOf(w, price).x + BoxOf(w, upkeep).x) / 2);
    EXPECT_EQ(BoxOf(w, upkeep).x - BoxOf(w, price).x, 2 * 100 + 25);
    // Safety's categories show one level deeper as rounded rectangles.
    EXPECT_EQ(BoxOf(w, low).level, 3);
    // The deeper row of categories does not raise the stored number of levels.
    EXPECT_EQ(theAnalysis->hierlevels, 3);
}

TEST_F(GoalWin, VerticalParentStaysLevelWithItsFirstChild) {
    CQZGoalWin& w = OpenWith(false, 3);
    GoalBox& c = BoxOf(w, cost);
    GoalBox& first = *c.children.front();
    // In the vertical layout levels run to the right and siblings run down, so lining up with the
    // first child means an equal y.
    EXPECT_EQ(c.y, first.y);
    // The column step is 200: two half widths of 90 and a gap of 20.
    EXPECT_EQ(first.x, c.x + 90 + 90 + 20);
    EXPECT_EQ(c.children.back()->y - first.y, 90); // leaf spacing with shadows
}

TEST_F(GoalWin, ALongNameWidensOnlyItsLevel) {
    // The long name is set before the window opens because box widths come from the measured
    // labels. Forty wide letters are meant to pass 180, the widest label that still fits the usual
    // box: (180 + 20) / 2 is just the default half width of 100.
    const std::u16string name(40, u'W');
    price->setname(name.c_str());
    CQZGoalWin& w = OpenWith(true, 3);
    ASSERT_EQ(w.levelHalfWidths.size(), 3u);
    // Widths are kept per level, with index 0 for the overall goal. The long name is on the third
    // level, so the first two entries keep the default.
    EXPECT_EQ(w.levelHalfWidths[0], 100);
    EXPECT_EQ(w.levelHalfWidths[1], 100);
    const int width = BoxOf(w, price).nameLabel->Right() - BoxOf(w, price).nameLabel->Left();
    EXPECT_GT(width, 180);
    EXPECT_EQ(w.levelHalfWidths[2], (width + 20) / 2);
    // Upkeep has a short name but shares the level with Price, so its box is just as wide. Cost,
    // one level up, is not affected.
    EXPECT_EQ(BoxOf(w, upkeep).halfWidth, (width + 20) / 2);
    EXPECT_EQ(BoxOf(w, cost).halfWidth, 100);
}

TEST_F(GoalWin, DescriptionsAndLegend) {
    // Description 532 leaves the label empty for Cost, which gives the case of a box with nothing
    // but a name.
    CQZGoalWin& w = OpenWith(true, 2, 532);
    GoalBox& c = BoxOf(w, cost);
    EXPECT_EQ(c.descriptionLabel->GetText(), std::u16string());
    // Without a description the name sits on the centre line (the label's anchor is 9 above).
    pxg::TGPoint anchor;
    c.nameLabel->GetCenter(&anchor);
    EXPECT_NEAR(anchor.y, c.y - 9, 20);
    EXPECT_TRUE(Command(ID_DESCRIBE_ID));
    // The describe command stores its choice in the analysis, so it outlasts this window's layout.
    EXPECT_EQ(theAnalysis->hierbox, 533);
    // The box is fetched anew, since the command has changed what the boxes show.
    EXPECT_EQ(BoxOf(w, cost).descriptionLabel->GetText(), std::u16string(cost->id()));
    EXPECT_TRUE(Command(ID_ASSESSMENT_STATUS));
    // The painted texts are collected after the status display has been switched on, since the
    // legend belongs to it. The search takes them in any order.
    std::vector<std::u16string> texts = PaintedTexts();
    for (const char16_t* t : {u"Key:", u"Assessment completed", u"Assessment not completed",
                              u"Members in higher level goal", u"Red line = non-additive MUF"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << base::toUtf8(t);
}

TEST_F(GoalWin, ClickSelectsAndTheOutlineIsPaintedOnTheSelectedNode) {
    CQZGoalWin& w = OpenWith(true, 2);
    Select(w, cost);
    // The click sets the analysis's current goal as well as the window's own selection.
    EXPECT_EQ(theAnalysis->curgoal(), cost);
    bool outlined = false;
    // The outline is recognised in the recorded drawing by its pure green pen on a rectangle. One
    // such call is enough.
    for (const platform::DrawCall& call : Paint())
        outlined |= call.op == platform::DrawCall::Op::Rectangle &&
                    call.state.pen.Log().lopnColor == RGB(0, 255, 0);
    EXPECT_TRUE(outlined);
}

TEST_F(GoalWin, RightClickMenuActsOnTheNodeButKeepsTheOutline) {
    CQZGoalWin& w = OpenWith(true, 3);
    Select(w, cost);
    GoalBox& s = BoxOf(w, safety);
    // The menu command toggles the box. Safety must start open, as it does with three levels, for
    // the command to close it.
    ASSERT_TRUE(safety->boxopen);
    int shown = 0;
    // The callback sees the menu before the choice is made, so its items are counted there; the
    // count is needed after the click, when the menu has gone.
    user.ChooseFromMenu(ID_EXPAND, [&](const CMenu& menu) { shown = menu.GetMenuItemCount(); });
    RightClick(ClientOf(s.x, s.y));
    EXPECT_EQ(shown, 12); // the measure's menu
    // The command went to the node under the mouse, Safety, while the selection stayed with Cost.
    EXPECT_FALSE(safety->boxopen);
    EXPECT_EQ(w.selectedObject, cost);
}

TEST_F(GoalWin, DeletingTheOverallGoalIsRefusedWithoutAnUndoRecord) {
    CQZGoalWin& w = OpenWith(true, 2);
    Select(w, theAnalysis->g(0));
    // The question comes first even for the overall goal, and the refusal follows only after Yes.
    // Both boxes are queued in that order.
    user.ExpectMessageBox(u"OK to delete " + std::u16string(theAnalysis->g(0)->longname()), IDYES);
    user.ExpectMessageBox(u"Can't delete overall goal", IDOK);
    // The command counts as handled although the deletion is refused.
    EXPECT_TRUE(Command(ID_EDIT_DELETE));
    EXPECT_TRUE(user.Done());
    // A record left here would give the user an Undo that has nothing to take back.
    EXPECT_TRUE(frame().GetUndoList().empty());
    EXPECT_NE(w.FindBox(cost), nullptr);
}

TEST_F(GoalWin, DeleteThenUndoBringsTheNodeBack) {
    CQZGoalWin& w = OpenWith(true, 3);
    Select(w, upkeep);
    user.AnswerMessageBox(IDYES);
    EXPECT_TRUE(Command(ID_EDIT_DELETE));
    // getstrindex gives -1 for a name that is not in the list.
    EXPECT_EQ(theAnalysis->measures.getstrindex(u"Upkeep"), -1);
    // The selection moves to the parent, so it never refers to the deleted measure.
    EXPECT_EQ(w.selectedObject, cost);
    EXPECT_TRUE(Command(ID_EDIT_UNDO));
    // The measure is found by name, because the one brought back need not be the object that the
    // fixture's pointer refers to.
    measure* back = theAnalysis->m(theAnalysis->measures.getstrindex(u"Upkeep"));
    ASSERT_NE(back, nullptr);
    EXPECT_NE(w.FindBox(back), nullptr);
}

// The box a paste or an add opens to show the new member is drawn closed again by its Undo,
// and the levels shown (which the file stores) are those from before; a box that was open
// stays open, and the other boxes (Safety's, closed) stay as they were.
TEST_F(GoalWin, UndoOfAPasteOrAnAddClosesTheBoxItOpened) {
    // One way of adding a member to Cost, with the label that names it in a failure trace.
    struct Edit {
        const char* name;
        std::function<void(CQZGoalWin&)> make;
    };
    // The edits share one window and run in turn, so the Undo of one has to leave a clean start
    // for the next.
    const Edit edits[] = {
        {"paste",
         [this](CQZGoalWin& w) {
             Select(w, theAnalysis->m(0)); // Comfort
             user.AnswerMessageBox(IDNO);  // copy the object, not the picture
             EXPECT_TRUE(Command(ID_EDIT_COPY));
             Select(w, cost);
             EXPECT_TRUE(Command(ID_EDIT_PASTE));
         }},
        {"add measure",
         [this](CQZGoalWin& w) {
             Select(w, cost);
             user.RunSheet(u"Measure Properties",
                           [](CPropertySheet& s) { s.PressButton(PSBTN_OK); });
             EXPECT_TRUE(Command(ID_ADD_MEASURE));
         }},
        {"add goal",
         [this](CQZGoalWin& w) {
             Select(w, cost);
             user.RunSheet(u"Goal Properties", [](CPropertySheet& s) { s.PressButton(PSBTN_OK); });
             EXPECT_TRUE(Command(ID_ADD_GOAL));
         }},
    };
    // Two levels show Cost with its box closed, so the first pass needs no toggling.
    CQZGoalWin& w = OpenWith(true, 2);
    for (const Edit& e : edits) {
        for (const bool open : {false, true}) {
            SCOPED_TRACE(std::string(e.name) + (open ? " on the open box" : " on the closed box"));
            // The expand command toggles, so it is sent only when the box is not yet in the wanted
            // state. After the open pass of one edit, it closes the box for the next.
            if (cost->boxopen != open) {
                Select(w, cost);
                EXPECT_TRUE(Command(ID_EXPAND));
            }
            ASSERT_EQ(cost->boxopen, open);
            // Levels and members are read after the toggle, because these are the values that Undo
            // has to restore.
            const int levels = theAnalysis->hierlevels;
            const int members = cost->members.GetItemsInContainer();
            e.make(w);
            ASSERT_EQ(cost->members.GetItemsInContainer(), members + 1);
            ASSERT_TRUE(cost->boxopen);
            // The three levels are the overall goal, Cost and the members of Cost, whether the box
            // had to be opened or was open before.
            EXPECT_EQ(theAnalysis->hierlevels, 3);
            EXPECT_TRUE(Command(ID_EDIT_UNDO));
            EXPECT_EQ(cost->members.GetItemsInContainer(), members);
            EXPECT_EQ(cost->boxopen, open);
            // Price has a box only while Cost is open. This checks the layout on the screen, where
            // the line above checks the flag in the model.
            EXPECT_EQ(w.FindBox(price) != nullptr, open);
            EXPECT_EQ(theAnalysis->hierlevels, levels);
            EXPECT_FALSE(safety->boxopen);
        }
    }
}

// No answers are queued here: unlike Delete, or the Cut of a goal, cutting a measure or a category
// asks nothing.
TEST_F(GoalWin, CutOfAMeasureSelectsItsParentAndOfACategoryItsMeasure) {
    CQZGoalWin& w = OpenWith(true, 3);
    Select(w, price);
    EXPECT_TRUE(Command(ID_EDIT_CUT));
    EXPECT_EQ(w.selectedObject, cost);
    Select(w, low);
    EXPECT_TRUE(Command(ID_EDIT_CUT));
    EXPECT_EQ(w.selectedObject, safety);
}

TEST_F(GoalWin, PasteFollowsTheClipboardKind) {
    CQZGoalWin& w = OpenWith(true, 3);
    // One copied category serves the three targets below: a goal, a measure with labels and a
    // plain measure.
    Select(w, low);
    user.AnswerMessageBox(IDNO); // copy the object, not the picture
    EXPECT_TRUE(Command(ID_EDIT_COPY));
    Select(w, cost);
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE)); // a category copy does not fit a goal
    strvect labels;
    labels.add(u"Good");
    labels.add(u"Bad");
    price->setlabels(&labels);
    Select(w, price);
    // Paste is enabled on a measure with labels, and the refusal comes only when the command runs.
    // Code that changes the enabling must keep that later check.
    ASSERT_TRUE(Enabled(ID_EDIT_PASTE));
    user.ExpectMessageBox(u"Measures with labels can't have categories", IDOK);
    EXPECT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(price->numcats(), 0);
    Select(w, upkeep);
    // The refused paste left the clipboard intact, so the same copy can still go to Upkeep.
    EXPECT_TRUE(Command(ID_EDIT_PASTE));
    EXPECT_EQ(upkeep->numcats(), 1);
    // The pasted category becomes the selection, not the measure that received it.
    EXPECT_EQ(w.selectedObject, upkeep->categories.nc(0));
}

// A goal's Cut and Copy ask "Preserve ID numbers?": Yes pastes the goal and its members with
// their ID numbers, No with new ones. Undo of a cut brings the goal back with its own.
TEST_F(GoalWin, PreserveIdNumbersDecidesThePastedIds) {
    // The IDs share the number 7 under different prefixes, so a kept, a raised and a newly made ID
    // can be told apart.
    cost->setid(u"C-7");
    price->setid(u"P-7");
    upkeep->setid(u"U-7");
    const std::vector<std::u16string> own = {u"C-7", u"P-7", u"U-7"};
    CQZGoalWin& w = OpenWith(true, 3);
    // Lists the goal's ID first and then those of its direct members in container order, the order
    // in which own is written.
    auto ids = [](goal* g) {
        std::vector<std::u16string> out = {g->idstr()};
        for (int i = 0; i < g->members.GetItemsInContainer(); ++i)
            out.push_back(g->members.mem(i)->idstr());
        return out;
    };
    // Takes Cost to the clipboard. It is looked up by name on each call because cuts, pastes and
    // undos replace the object. Copy asks about the picture before it asks about the IDs, while
    // Cut asks only the second question.
    auto takeCost = [&](int command, int answer) {
        Select(w, theAnalysis->g(theAnalysis->goals.getstrindex(u"Cost")));
        if (command == ID_EDIT_COPY)
            user.ExpectMessageBox(u"Click Yes to copy picture, No to copy object.", IDNO);
        user.ExpectMessageBox(u"Preserve ID numbers?", answer);
        EXPECT_TRUE(Command(command));
    };
    // The IDs of the goal pasted under the overall goal.
    auto paste = [&] {
        // A pasted goal goes to the end of the list, so with the count raised by one it is found
        // at the last index.
        const int goals = theAnalysis->numgoals();
        Select(w, theAnalysis->g(0));
        EXPECT_TRUE(Command(ID_EDIT_PASTE));
        EXPECT_EQ(theAnalysis->numgoals(), goals + 1);
        return ids(theAnalysis->g(theAnalysis->numgoals() - 1));
    };
    // New numbers come from the goal's place, none from the numbers copied.
    auto allNew = [&](const std::vector<std::u16string>& got) {
        // rfind with position 0 matches only at the start of the string, so an ID fails here when
        // it begins with one of the old prefixes.
        EXPECT_EQ(got.size(), own.size());
        for (const std::u16string& id : got)
            for (const char16_t* kept : {u"C-", u"P-", u"U-"})
                EXPECT_NE(id.rfind(kept, 0), 0u) << base::toUtf8(id);
    };

    // Beside the originals the kept numbers are made unique, as every ID is.
    takeCost(ID_EDIT_COPY, IDYES);
    // The originals still hold number 7, so a preserved ID moves up to the next free one: C-7
    // becomes C-8.
    EXPECT_EQ(paste(), (std::vector<std::u16string>{u"C-8", u"P-8", u"U-8"}));
    ASSERT_TRUE(Command(ID_EDIT_UNDO)); // the paste goes
    // The Undo before this removed the pasted copy, so only the originals are present again and
    // there is only one goal named Cost to find.
    takeCost(ID_EDIT_COPY, IDNO);
    allNew(paste());
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    takeCost(ID_EDIT_CUT, IDNO);
    ASSERT_EQ(theAnalysis->goals.getstrindex(u"Cost"), -1);
    // This cut was answered with No, yet its Undo must not renumber: the answer applies to a later
    // paste only.
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    goal* back = theAnalysis->g(theAnalysis->goals.getstrindex(u"Cost"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ids(back), own) << "Undo of the cut brings the goal's own numbers back";
    takeCost(ID_EDIT_CUT, IDYES);
    // After the cut the old numbers are free, so they come back unchanged instead of being raised
    // to 8.
    EXPECT_EQ(paste(), own);
    takeCost(ID_EDIT_CUT, IDNO);
    // What was cut here is the goal pasted just before, found under its old name.
    allNew(paste());
    // Done confirms that no queued question was left unasked, so Copy and Cut each raised the
    // boxes listed for them.
    EXPECT_TRUE(user.Done());
}

// A category cannot hold a goal. The command climbs from Low to its measure Safety and on to
// Safety's parent, the overall goal.
TEST_F(GoalWin, AddGoalOnACategoryGoesUnderItsMeasuresParent) {
    CQZGoalWin& w = OpenWith(true, 3);
    Select(w, low);
    user.RunSheet(u"Goal Properties", [](CPropertySheet& s) { s.PressButton(PSBTN_OK); });
    // The old count doubles as the index of the new goal, which is added at the end.
    const int before = theAnalysis->numgoals();
    EXPECT_TRUE(Command(ID_ADD_GOAL));
    ASSERT_EQ(theAnalysis->numgoals(), before + 1);
    goal* added = theAnalysis->g(before);
    EXPECT_EQ(added->parent, theAnalysis->g(0));
    EXPECT_EQ(w.selectedObject, added);
    EXPECT_NE(w.FindBox(added), nullptr);
}

TEST_F(GoalWin, InsertAsksAndAddsWhatWasChosen) {
    CQZGoalWin& w = OpenWith(true, 2);
    Select(w, cost);
    // The chooser opens with the measure already chosen: OK without a change leads to the measure
    // sheet. On a goal its other choice reads "A Goal".
    user.RunDialog(IDD_INSERT_CHOOSER, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_INSERT_OTHER), u"A Goal");
        d.ClickButton(IDOK);
    });
    user.RunSheet(u"Measure Properties", [](CPropertySheet& s) { s.PressButton(PSBTN_OK); });
    const int measures = theAnalysis->nummeas();
    EXPECT_TRUE(Command(ID_EDIT_INSERT));
    EXPECT_EQ(theAnalysis->nummeas(), measures + 1);
    // The new measure goes into the selected goal itself.
    EXPECT_EQ(theAnalysis->m(measures)->parent, cost);
}

TEST_F(GoalWin, ExpandShowsMembersCollapsedAndCollapseClosesTheSubtree) {
    CQZGoalWin& w = OpenWith(true, 3);
    Select(w, theAnalysis->g(0));
    EXPECT_TRUE(Command(ID_EXPAND)); // collapse
    EXPECT_EQ(w.nodeRects.size(), 1u);
    // Closing the overall goal also closes the goals below it. That is why the next expand brings
    // back one level and not the former three.
    EXPECT_FALSE(cost->boxopen);
    EXPECT_TRUE(Command(ID_EXPAND)); // expand: members appear collapsed
    EXPECT_NE(w.FindBox(cost), nullptr);
    EXPECT_EQ(w.FindBox(price), nullptr);
    EXPECT_EQ(w.levelsShown, 2);
}

TEST_F(GoalWin, PromoteTextAndEnablingFollowTheNode) {
    CQZGoalWin& w = OpenWith(true, 3);
    // Asks the window for a menu item's state as the menu would. An item that no handler touches
    // reads as disabled with an empty text.
    auto text = [&](int id) {
        CCmdUI ui;
        ui.m_nID = id;
        ui.DoUpdate(theMainFrame, true);
        return std::make_pair(ui.enabled.value_or(false), ui.text.value_or(u""));
    };
    Select(w, theAnalysis->g(0));
    // The overall goal can be neither promoted nor demoted, so the item is disabled and keeps its
    // plain text.
    EXPECT_EQ(text(ID_PROMOTE), std::make_pair(false, std::u16string(u"&Promote")));
    Select(w, cost);
    EXPECT_EQ(text(ID_PROMOTE), std::make_pair(true, std::u16string(u"Demote to Measure")));
    Select(w, low);
    EXPECT_EQ(text(ID_PROMOTE), std::make_pair(true, std::u16string(u"Promote to Measure")));
}

// A starting goal removed by another window no longer exists: the window starts from the
// overall goal instead of reading freed memory.
TEST_F(GoalWin, ARemovedStartingGoalFallsBackToTheOverallGoal) {
    goal* sub = AddGoal(*theAnalysis, u"Sub", cost);
    AddMeasure(*theAnalysis, u"Deep", sub);
    CQZGoalWin& w = OpenWith(true, 3);
    // The starting goal is set directly and not through the options dialog, so Refresh is needed
    // to lay the tree out from it.
    w.rootObject = sub;
    w.Refresh();
    EXPECT_EQ(w.rootBox->object, sub);
    // The goal is deleted in the model behind the window's back, as another window would do it.
    // Until the announcement that follows, rootObject still holds the old pointer and must not be
    // dereferenced.
    ASSERT_TRUE(theAnalysis->delgoal(sub, true));
    frame().AnalysisChanged(1, nullptr);
    EXPECT_EQ(w.rootObject, theAnalysis->g(0));
    EXPECT_EQ(w.rootBox->object, theAnalysis->g(0));
    EXPECT_NE(w.title.find(u"Goals Hierarchy for"), std::u16string::npos);
}

// Giving a goal its own utility function changes the preference set's weights: the set is
// marked stale and recomputed, and every other window hears of it (hint 2).
TEST_F(GoalWin, AUtilityFunctionOfItsOwnIsAnnounced) {
    CQZGoalWin& w = OpenWith(true, 2);
    // A second view on the same document stands for the other windows and records the hints it
    // receives.
    auto* other = new shelltest::TestView;
    frame().GetActiveDocument()->AddView(other);
    Select(w, cost);
    tradeset* set = theAnalysis->curtrades();
    // The command toggles, so the test compares with the state before it instead of assuming one.
    const bool had = set->hasmuf(cost);
    EXPECT_TRUE(Command(ID_HAS_UTILITY_FUNCTION));
    EXPECT_NE(set->hasmuf(cost), had);
    ASSERT_FALSE(other->updates.empty());
    EXPECT_EQ(other->updates.back().hint, 2);
    EXPECT_TRUE(theAnalysis->modified);
    // The view is detached before it is deleted, so the document is never left with a pointer to a
    // dead view.
    frame().GetActiveDocument()->RemoveView(other);
    delete other;
}

// ---- the options dialog ----

TEST_F(GoalWin, OptionsDialogReadsLevelsAndWritesBackOnlyForTheOverallGoal) {
    // Zero, negative numbers and text that is no number all give 1, so at least the starting goal
    // is shown.
    struct Case {
        const char16_t* text;
        int levels;
    } cases[] = {{u"0", 1}, {u"-3", 1}, {u"abc", 1}, {u"1", 1}, {u"4", 4}};
    for (const Case& c : cases) EXPECT_EQ(HierarchyDlg::ReadLevels(c.text), c.levels) << base::toUtf8(c.text);

    CQZGoalWin& w = OpenWith(true, 2);
    // The first run keeps the overall goal as the start, so its levels and description are stored
    // in the analysis. The second run starts from Cost and must leave those two stored values
    // alone.
    user.RunDialog(IDD_HIERARCHY_OPTIONS, [&](CDialog& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_HIERARCHY_HORIZONTAL), 1); // horizontal kept
        d.SetDlgItemText(IDC_HIERARCHY_LEVELS, u"3");
        d.CheckRadioButton(IDC_DESCRIBE_OVERALL_WEIGHT, IDC_DESCRIBE_ID, IDC_DESCRIBE_ID);
        d.ClickButton(IDOK);
    });
    EXPECT_TRUE(Command(ID_UPDATE_WINDOW));
    EXPECT_TRUE(w.horizontal);
    EXPECT_EQ(w.levelsShown, 3);
    EXPECT_EQ(theAnalysis->hierlevels, 3);
    // The stored description is the ID of the chosen radio button itself.
    EXPECT_EQ(theAnalysis->hierbox, IDC_DESCRIBE_ID);

    user.RunDialog(IDD_HIERARCHY_OPTIONS, [&](CDialog& d) {
        auto* list = d.GetDlgItemAs<CListBox>(IDC_HIERARCHY_GOALS);
        // Choosing Cost in the list makes it the window's new starting goal once OK is pressed.
        list->SetCurSel(list->FindStringExact(-1, cost->name()));
        d.SetDlgItemText(IDC_HIERARCHY_LEVELS, u"1");
        d.CheckRadioButton(IDC_HIERARCHY_HORIZONTAL, IDC_HIERARCHY_VERTICAL,
                           IDC_HIERARCHY_VERTICAL);
        d.CheckRadioButton(IDC_DESCRIBE_OVERALL_WEIGHT, IDC_DESCRIBE_ID,
                           IDC_DESCRIBE_OVERALL_WEIGHT);
        d.ClickButton(IDOK);
    });
    EXPECT_TRUE(Command(ID_UPDATE_WINDOW));
    EXPECT_EQ(w.rootObject, cost);
    // One level was typed for Cost, but the stored value remains 3 from the first run.
    EXPECT_EQ(theAnalysis->hierlevels, 3); // a sub-goal leaves the stored levels
    EXPECT_EQ(theAnalysis->hierbox, IDC_DESCRIBE_ID);
    EXPECT_TRUE(theAnalysis->vertical); // the orientation is stored in any case
}

TEST_F(GoalWin, ViewHierarchyOpensWithTheDialogsChoicesAndCancelOpensNothing) {
    user.RunDialog(IDD_HIERARCHY_OPTIONS, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    // The check is on the difference, since the number of windows open at the start is not zero.
    const int open = shelltest::ChildWindows(frame()); // New opened one already
    frame().SendMessage(WM_COMMAND, ID_VIEW_HIERARCHY);
    // SendMessage returns after the dialog has been answered, so the count can be compared at
    // once.
    EXPECT_EQ(shelltest::ChildWindows(frame()), open);
    user.RunDialog(IDD_HIERARCHY_OPTIONS, [](CDialog& d) {
        d.CheckRadioButton(IDC_HIERARCHY_HORIZONTAL, IDC_HIERARCHY_VERTICAL,
                           IDC_HIERARCHY_HORIZONTAL);
        d.SetDlgItemText(IDC_HIERARCHY_LEVELS, u"3");
        d.CheckDlgButton(IDC_HIERARCHY_STATUS, 1);
        d.ClickButton(IDOK);
    });
    frame().SendMessage(WM_COMMAND, ID_VIEW_HIERARCHY);
    // Messages still waiting are handled before the new window is counted and examined.
    platform::PumpMessages();
    EXPECT_EQ(shelltest::ChildWindows(frame()), open + 1);
    CMDIChildWnd* child = frame().MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* w = dynamic_cast<CQZGoalWin*>(child->GetActiveView());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->horizontal);
    EXPECT_TRUE(w->showStatus);
    EXPECT_EQ(w->levelsShown, 3);
    // The frame's caption is taken from the view's title.
    EXPECT_EQ(child->GetWindowText(), w->title);
}

TEST_F(GoalWin, ChooserDialogsAnswerThroughTheState) {
    struct Case {
        unsigned mode;
        const char16_t* caption;
        const char16_t* label;
    } cases[] = {{1, u"Add an Object", u"add --"},
                 {0x10000, u"Delete an Object", u"delete --"},
                 {3, u"Change an Object", u"modify --"}};
    // Only caption and verb differ between the modes. OK on the untouched dialog leaves 1 in
    // assessstate each time.
    for (const Case& c : cases) {
        AddDlg dialog(theMainFrame, c.mode);
        user.RunDialog(IDD_OBJECT_CHOOSER, [&](CDialog& d) {
            EXPECT_EQ(d.GetWindowText(), c.caption);
            EXPECT_EQ(d.GetDlgItemText(IDC_CHOOSER_VERB), c.label);
            d.ClickButton(IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(theAnalysis->assessstate, 1);
    }
    // With false the second choice is a category, where the Insert command on a goal offers "A
    // Goal".
    InsDlg insert(false, theMainFrame);
    user.RunDialog(IDD_INSERT_CHOOSER, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_INSERT_OTHER), u"A Category");
        d.CheckRadioButton(IDC_INSERT_MEASURE, IDC_INSERT_OTHER, IDC_INSERT_OTHER);
        d.ClickButton(IDOK);
    });
    EXPECT_EQ(insert.DoModal(), IDOK);
    // The loop above left assessstate at 1, so the 0 must come from this dialog.
    EXPECT_EQ(theAnalysis->assessstate, 0);
}

} // namespace
