/*
 * Drives the main frame through commands, timers and idle updates, then reads back what became of
 * its child windows, menu bar, toolbar, status bar and panes. The main fixture starts the program
 * and closes the windows that start-up opened; tests then open their own through a template whose
 * views record the updates they get. Most tests put a view or theAnalysis into some state, call
 * the frame or send it WM_COMMAND, and compare. Timer tests advance a test clock and then pump
 * messages. An expected message box or dialog answer has to be queued on user before the step that
 * raises it. theMainFrame, theCurrentDoc and theAnalysis are shared globals, so a test that clears
 * one puts it back.
 */
#include "app/shell/CMainFrame.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CQznDocTemplate.h"
#include "app/shell/StatusText.h"
#include "app/shell/ViewKind.h"
#include "model/core/alter.h"
#include "model/core/strvect.h"
#include "model/core/typedarrs.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/mavgrpinput.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"
#include "platform/core/MessageQueue.h"

using shelltest::TestView;

namespace {

// A child window that will not close.
class StubbornFrame : public CChildFrame {
protected:
    // With the default handling gone WM_CLOSE has no effect, and only DestroyWindow gets rid of
    // this frame.
    void OnClose() override {}
};

// A group-input device whose ticks the test counts; it can fail.
class TestDevice : public mavgrpinput {
public:
    void HandleTimer() override {
        // Thrown before the count goes up, so ticks holds the successful calls only.
        if (fail) throw std::runtime_error("The port closed.");
        ++ticks;
    }
    void HandleComTimer() override { ++commentTicks; }
    bool fail = false;
    int ticks = 0;
    int commentTicks = 0;
};

class MainFrameTest : public shelltest::ShellTest {
protected:
    // The data matrix a fresh analysis opens with is closed: the tests count their own windows.
    MainFrameTest() {
        // Start comes first because it creates the frame that frame() returns. The pump at the end
        // handles what the start and the closing left in the queue, so that none of it arrives in
        // the middle of a test.
        Start();
        frame().CloseAllChildWindows();
        platform::PumpMessages();
    }

    // Opens a window of a kind on the current document and makes it active.
    TestView* Open(ViewKind kind, int optionsDialog = 0) {
        // CreateNewFrame only builds the frame and its view from the two factories below. The
        // view's kind and options dialog are filled in before InitialUpdateFrame, so that the
        // first update and the activation already find them.
        CFrameWnd* f = windows.CreateNewFrame(theCurrentDoc, nullptr);
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        TestView* view = nullptr;
        // The frame may have children that are no TestView; the cast passes over them.
        for (CWnd* child : f->Children())
            if (auto* v = dynamic_cast<TestView*>(child)) view = v;
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        view->kind = kind;
        view->optionsDialog = optionsDialog;
        windows.InitialUpdateFrame(f, theCurrentDoc, true);
        // Opening may record updates of its own. They are dropped, so a test counts from zero.
        view->updates.clear();
        return view;
    }

    // Ids in the order of the bar, with separators included as 0; callers that compare buttons
    // alone take the zeros out.
    std::vector<int> VisibleButtons() const {
        std::vector<int> out;
        for (const auto& b : theMainFrame->m_wndToolBar.Buttons())
            if (b.visible) out.push_back(b.id);
        return out;
    }

    // Asks the frame for a command's state in the way a menu does before it shows. The result
    // stays empty when nothing set the state, and an empty optional equals neither true nor false,
    // so a comparison with either one fails.
    std::optional<bool> UpdateState(int command) {
        CCmdUI ui;
        ui.m_nID = command;
        ui.DoUpdate(&frame(), true);
        return ui.enabled;
    }

    // Frames made here hold a TestView, whose kind, title and shown set the tests write directly,
    // so no real window of each kind is needed.
    CQznDocTemplate windows{999, u"test", [] { return static_cast<CFrameWnd*>(new CChildFrame); },
                            [] { return static_cast<CView*>(new TestView); }};
};

// Only its address is used, as a category pointer that is not null. It is no category, so nothing
// may read through that pointer.
int dummy;

} // namespace

// Three windows are open and the middle one is the sender, so the test sees updates reach the
// views on both sides of the one left out. Each slot is filled beforehand, since one that was
// already empty could not show that the frame empties it.
TEST_F(MainFrameTest, AnalysisChangedUpdatesEveryViewButTheSender) {
    TestView* a = Open(kGraphicView);
    TestView* b = Open(kGraphicView);
    TestView* c = Open(kGraphicView);
    // Cleared after the windows are open, so that a flag found set below was set by the steps that
    // follow.
    theCurrentDoc->SetModifiedFlag(false);
    theAnalysis->m(0)->setname(u"Renamed"); // what is announced is a change a file keeps
    frame().changedSet = theAnalysis->curtrades();
    frame().changedMeasure = theAnalysis->m(0);
    frame().changedCategory = reinterpret_cast<category*>(&dummy);
    frame().changedAlternative = theAnalysis->a(0);
    frame().changedGoal = theAnalysis->g(0);
    frame().changedScenario = theAnalysis->scen(0);
    // Any number but -1 would do, as -1 is what an empty index slot holds.
    frame().changedIndex = 4;

    frame().AnalysisChanged(11, b);

    EXPECT_TRUE(theCurrentDoc->IsModified());
    // Exactly one update: a view told twice fails as well as one not told. The check is an ASSERT
    // because the next lines read updates[0].
    ASSERT_EQ(a->updates.size(), 1u);
    EXPECT_EQ(a->updates[0].sender, b);
    EXPECT_EQ(a->updates[0].hint, 11);
    EXPECT_TRUE(b->updates.empty());
    ASSERT_EQ(c->updates.size(), 1u);
    EXPECT_EQ(c->updates[0].hint, 11);
    EXPECT_EQ(frame().changedSet, nullptr);
    EXPECT_EQ(frame().changedMeasure, nullptr);
    EXPECT_EQ(frame().changedCategory, nullptr);
    EXPECT_EQ(frame().changedAlternative, nullptr);
    EXPECT_EQ(frame().changedGoal, nullptr);
    EXPECT_EQ(frame().changedScenario, nullptr);
    EXPECT_EQ(frame().changedIndex, -1);
}

// Windows of one title that show different preference sets add the set's name to their
// captions, as the tabs show them; a window alone, or all of one title on one set, shows its
// title. The captions follow a set changed and a window closed at idle time.
TEST_F(MainFrameTest, WindowsOfOneTitleAreToldApartByTheSetTheyShow) {
    TestView* a = Open(kGraphicView);
    TestView* b = Open(kGraphicView);
    TestView* c = Open(kGraphicView);
    a->shownSet = b->shownSet = u"Board";
    c->shownSet = u"Finance";
    c->title = u"Ranking for OVERALL Goal";
    // Handles are kept and not pointers, because a's frame is destroyed before the last check. A
    // handle that no longer belongs to a window gives null in the lambda below and is listed as
    // "(closed)".
    const std::vector<HWND> frames = {a->GetParentFrame()->GetSafeHwnd(),
                                      b->GetParentFrame()->GetSafeHwnd(),
                                      c->GetParentFrame()->GetSafeHwnd()};
    auto captions = [&] {
        std::vector<std::u16string> out;
        for (HWND h : frames) {
            CWnd* f = CWnd::FromHandle(h);
            out.push_back(f ? f->GetWindowText() : std::u16string(u"(closed)"));
        }
        return out;
    };
    using Captions = std::vector<std::u16string>;
    for (TestView* v : {a, b, c})
        v->GetParentFrame()->SetWindowText(v->title); // as the opening command does
    // a and b share a title but also the set Board, and c has a title of its own, so no caption
    // needs a set name yet.
    EXPECT_EQ(captions(), (Captions{u"Test window", u"Test window", u"Ranking for OVERALL Goal"}));
    b->shownSet = u"Finance";
    frame().OnUpdateCmdUIs();
    // c is on Finance like b, but its title differs from theirs, so it stays without an addition.
    EXPECT_EQ(captions(), (Captions{u"Test window (Board)", u"Test window (Finance)",
                                    u"Ranking for OVERALL Goal"}));
    // A new title is told apart at once.
    c->title = u"Test window";
    c->GetParentFrame()->SetWindowText(c->title);
    // b and c now read the same. The addition tells one set from another, not two windows that
    // show the same set.
    EXPECT_EQ(captions(), (Captions{u"Test window (Board)", u"Test window (Finance)",
                                    u"Test window (Finance)"}));
    // A window that names no set (a table of the same results) is told apart from none.
    c->shownSet.clear();
    frame().OnUpdateCmdUIs();
    // c gets its bare title, without empty brackets, while a and b still differ and keep their
    // names.
    EXPECT_EQ(captions(), (Captions{u"Test window (Board)", u"Test window (Finance)",
                                    u"Test window"}));
    a->GetParentFrame()->SendMessage(WM_CLOSE);
    platform::PumpMessages();
    frame().OnUpdateCmdUIs();
    // Of the two windows left, b shows Finance and c names no set. That leaves one named set under
    // the title, which is not enough to tell apart, so b loses its addition.
    EXPECT_EQ(captions(), (Captions{u"(closed)", u"Test window", u"Test window"}));
}

TEST_F(MainFrameTest, AnalysisChangedWithoutADocumentOnlyEmptiesTheSlots) {
    TestView* a = Open(kGraphicView);
    // Kept aside so that the global can be put back after the call, and so that the modified flag
    // can be read from the same document.
    CQzn60Doc* doc = theCurrentDoc;
    doc->SetModifiedFlag(false);
    theCurrentDoc = nullptr;
    frame().changedScenario = theAnalysis->scen(0);
    frame().changedIndex = 2;
    // Without a document no view is told and nothing is marked as modified. The slots are emptied
    // all the same, or the next announcement would carry the objects of this one.
    frame().AnalysisChanged(1, nullptr);
    theCurrentDoc = doc;
    EXPECT_TRUE(a->updates.empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame().changedScenario, nullptr);
    EXPECT_EQ(frame().changedIndex, -1);
}

TEST_F(MainFrameTest, TheMenuKeepsOnlyThePopupOfTheActiveKind) {
    const std::vector<std::u16string> common = {
        u"&File",    u"&Edit",      u"&View",        u"&Assess", u"&Review",
        u"Re&sults", u"Por&tfolio", u"&Preferences", u"&Window", u"&Help"};
    // Works on a copy of common and puts the popup at index 3, between &View and &Assess.
    // with(u"&SUF") therefore gives File, Edit, View, SUF, Assess and so on, 11 titles in place of
    // 10.
    auto with = [&](std::u16string popup) {
        std::vector<std::u16string> titles = common;
        titles.insert(titles.begin() + 3, popup);
        return titles;
    };
    // No child window: none of the six.
    EXPECT_EQ(frame().m_wndMenuBar.PopupTitles(), common);
    // The frame's own menu is checked besides the bar: it has to exist and still find a command by
    // its id after popups were taken out.
    ASSERT_NE(frame().GetMenu(), nullptr);
    EXPECT_EQ(frame().GetMenu()->GetMenuString(ID_FILE_PRINT_PREVIEW, MF_BYCOMMAND),
              u"Print Previe&w");

    struct Case {
        ViewKind kind;
        std::vector<std::u16string> titles;
    };
    const std::vector<Case> cases = {
        {kDataMatrix, with(u"&Matrix")},
        {kGoalsHierarchy, with(u"&Hierarchy")},
        {kAhpSpread, with(u"AHP")},
        {kDynamicSensitivity, with(u"Sensitivity")},
        {kTradeoffAssess, with(u"&Tradeoff")},
        {kSufAssess, with(u"&SUF")},
        {kGraphicView, common},
        {kTradeoffReview, common},
        {kBrainstormBoard, common},
    };
    // Windows stay open from case to case, so each step is also a switch of kind: the popup of the
    // kind before has to go and the new one has to come back. The last three kinds have none, so
    // kGraphicView must drop the SUF popup left by the case before it.
    for (const Case& c : cases) {
        Open(c.kind);
        frame().UpdateToolbar();
        EXPECT_EQ(frame().m_wndMenuBar.PopupTitles(), c.titles) << c.kind;
        ASSERT_NE(frame().GetMenu(), nullptr);
        // Counted in the frame's menu and not in the bar, so both have to agree: 11 popups for a
        // kind with its own, 10 for the others.
        EXPECT_EQ(frame().GetMenu()->GetMenuItemCount(), static_cast<int>(c.titles.size()));
    }
}

TEST_F(MainFrameTest, TheToolbarShowsTheButtonsOfTheActiveKind) {
    const std::vector<int> common = {ID_FILE_NEW,         ID_FILE_OPEN,      ID_FILE_SAVE,
                                     ID_FILE_PRINT,       ID_FACILITATOR,    ID_BRAINSTORMING,
                                     ID_SELECT_PREFSETS,  ID_ASSESS_WEIGHTS, ID_ASSESS_SUFS,
                                     ID_RANK_ALTERNATIVES};
    const std::vector<int> help = {ID_HELP, ID_CONTEXT_HELP};
    // Builds the full expected list from a kind's own buttons. It is sorted, as is the list read
    // from the bar, so the cases can name their buttons in any order and only the choice of
    // buttons counts.
    auto shown = [&](std::vector<int> own) {
        std::vector<int> ids = common;
        ids.insert(ids.end(), own.begin(), own.end());
        ids.insert(ids.end(), help.begin(), help.end());
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    struct Case {
        ViewKind kind;
        std::vector<int> own;
    };
    const std::vector<int> sortZoom = {ID_SORT, ID_ZOOM_IN, ID_ZOOM_OUT};
    // Shared by the hierarchy tree and the brainstorming board, which are expected to show the
    // same buttons.
    const std::vector<int> editing = {
        ID_EDIT_CUT, ID_EDIT_COPY,   ID_EDIT_PASTE,  ID_SORT,         ID_ZOOM_IN,
        ID_ZOOM_OUT, ID_ADD_GOAL,    ID_ADD_MEASURE, ID_ADD_CATEGORY, ID_ADD_ALTERNATIVE,
        ID_NEW_ITEM, ID_EDIT_DELETE, ID_PROMOTE};
    const std::vector<Case> cases = {
        {kGraphicView, sortZoom},
        {kResultsMatrix, sortZoom},
        {kCommentsSummary, sortZoom},
        {kDynamicSensitivity, sortZoom},
        {kDataMatrix,
         {ID_SORT, ID_ZOOM_IN, ID_ZOOM_OUT, ID_BEGIN_GROUP, ID_EXPAND, ID_PROBABILITY_COMMENTS,
          ID_ADD_MEASURE, ID_ADD_CATEGORY, ID_ADD_ALTERNATIVE, ID_EDIT_DELETE}},
        {kGoalsHierarchy,
         {ID_SORT, ID_ZOOM_IN, ID_ZOOM_OUT, ID_EXPAND, ID_ADD_GOAL, ID_ADD_MEASURE,
          ID_EDIT_DELETE}},
        {kAhpSpread, {ID_SORT, ID_ZOOM_IN, ID_ZOOM_OUT, ID_BEGIN_GROUP}},
        {kDirectWeights, {ID_SORT, ID_ZOOM_IN, ID_ZOOM_OUT, ID_BEGIN_GROUP}},
        {kTradeoffReview, {ID_ZOOM_IN, ID_ZOOM_OUT}},
        {kTradeoffAssess, {ID_ZOOM_IN, ID_ZOOM_OUT, ID_BEGIN_GROUP}},
        {kDirectSuf, {ID_ZOOM_IN, ID_ZOOM_OUT, ID_BEGIN_GROUP}},
        {kSufAssess, {ID_ZOOM_IN, ID_ZOOM_OUT, ID_BEGIN_GROUP, ID_ASSESS_UTILITY, ID_ASSESS_VALUE}},
        {kGroupQuestion, {ID_END_GROUP}},
        {kHierarchyTree, editing},
        {kBrainstormBoard, editing},
        {kBrainstormTree, {}},
    };
    for (const Case& c : cases) {
        Open(c.kind);
        frame().UpdateToolbar();
        std::vector<int> visible = VisibleButtons();
        // Separators only between groups that kept a button.
        ASSERT_FALSE(visible.empty());
        // An entry of 0 is a separator, so none may stand at either end. front and back need a
        // vector that is not empty, which the ASSERT before them makes sure of.
        EXPECT_NE(visible.front(), 0) << c.kind;
        EXPECT_NE(visible.back(), 0) << c.kind;
        // A group whose buttons are all hidden has to take a separator with it. If one were left
        // behind, the bar would read for example 5, 0, 0, 7, and the two zeros side by side would
        // be found here.
        EXPECT_EQ(std::adjacent_find(visible.begin(), visible.end(),
                                     [](int x, int y) { return x == 0 && y == 0; }),
                  visible.end())
            << c.kind;
        // The separators go only now, after their places were checked; sorting then loses the
        // order of the bar.
        std::erase(visible, 0);
        std::sort(visible.begin(), visible.end());
        EXPECT_EQ(visible, shown(c.own)) << c.kind;
    }
    // No child window: the common buttons only.
    frame().CloseAllChildWindows();
    frame().UpdateToolbar();
    std::vector<int> visible = VisibleButtons();
    std::erase(visible, 0);
    std::sort(visible.begin(), visible.end());
    // An empty list of own buttons still gives the ten common ones and the two for help.
    EXPECT_EQ(visible, shown({}));
}

TEST_F(MainFrameTest, AViewWithAnOptionsDialogGetsUpdateActiveWindow) {
    Open(kGraphicView, IDD_HIERARCHY_OPTIONS);
    frame().UpdateToolbar();
    std::vector<int> visible = VisibleButtons();
    EXPECT_NE(std::find(visible.begin(), visible.end(), ID_UPDATE_WINDOW), visible.end());
    // Both windows are of one kind, so the button depends on optionsDialog and not on the kind.
    // The first window is still open here with its dialog, which shows that only the active view
    // counts.
    Open(kGraphicView, 0);
    frame().UpdateToolbar();
    visible = VisibleButtons();
    EXPECT_EQ(std::find(visible.begin(), visible.end(), ID_UPDATE_WINDOW), visible.end());
}

TEST_F(MainFrameTest, AssessmentWindowsAskForTheToolbarByCommand283) {
    Open(kSufAssess);
    // The refresh is asked for by command only, with no direct call of UpdateToolbar. Index 3 is
    // where a kind's own popup stands; without it &Assess would be found there.
    frame().SendMessage(WM_COMMAND, ID_UPDATE_TOOLBAR);
    EXPECT_EQ(frame().m_wndMenuBar.PopupTitles()[3], u"&SUF");
}

TEST(ViewKindTest, AMenuWithoutTheSixteenPopupsIsLeftAlone) {
    CMenu menu;
    menu.CreateMenu();
    menu.AppendMenu(MF_STRING, 1, u"One");
    // kNoView is the strictest choice, as it asks for the popups of all kinds to go. False tells
    // the caller that the menu was not of the expected shape, and the count shows that its one
    // item was kept.
    EXPECT_FALSE(RemoveForeignPopups(menu, kNoView));
    EXPECT_EQ(menu.GetMenuItemCount(), 1);
}

TEST_F(MainFrameTest, CloseAllStopsAtAChildThatRefusesToClose) {
    Open(kGraphicView);
    CQznDocTemplate stubborn{998, u"stubborn",
                             [] { return static_cast<CFrameWnd*>(new StubbornFrame); },
                             [] { return static_cast<CView*>(new TestView); }};
    // Done by hand because Open uses the fixture's template, which makes frames that do close.
    CFrameWnd* refusing = stubborn.CreateNewFrame(theCurrentDoc, nullptr);
    stubborn.InitialUpdateFrame(refusing, theCurrentDoc, true);
    Open(kGraphicView);
    ASSERT_EQ(frame().MDIChildren().size(), 3u);
    // The active child closes, then the stubborn one is active and stays.
    EXPECT_EQ(frame().CloseAllChildWindows(), refusing);
    EXPECT_EQ(frame().MDIChildren().size(), 2u);
    // Destroyed directly, since WM_CLOSE does nothing to it, and before the local template that
    // made it goes out of scope.
    refusing->DestroyWindow();
}

TEST_F(MainFrameTest, TheFacilitatorCommandTogglesThePaneAndItsCheckMark) {
    ASSERT_TRUE(frame().facilitatorShown);
    CCmdUI ui;
    ui.m_nID = ID_FACILITATOR;
    // The same ui object is asked again after the command, so the check mark has to come from the
    // pane's state at that moment: 1 while it is shown, 0 once it is hidden.
    ui.DoUpdate(&frame(), true);
    EXPECT_EQ(ui.checked, 1);
    frame().SendMessage(WM_COMMAND, ID_FACILITATOR);
    EXPECT_FALSE(frame().facilitatorShown);
    EXPECT_FALSE(frame().m_wndFacilitator.IsVisible());
    ui.DoUpdate(&frame(), true);
    EXPECT_EQ(ui.checked, 0);
    frame().SendMessage(WM_COMMAND, ID_FACILITATOR);
    EXPECT_TRUE(frame().m_wndFacilitator.IsVisible());
}

TEST_F(MainFrameTest, CloseAllHidesTheAssessmentPanesAndKeepsTheFacilitator) {
    Open(kGraphicView);
    // Visibility is held twice, in the pane and in a flag of the frame. Both are set here because
    // showing a pane directly goes round the frame, and both have to be cleared by the command.
    frame().m_wndSufPane.ShowPane(true, false, false);
    frame().sufPaneShown = true;
    frame().m_wndWeightsPane.ShowPane(true, false, false);
    frame().weightsPaneShown = true;
    frame().SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL);
    EXPECT_TRUE(frame().MDIChildren().empty());
    EXPECT_FALSE(frame().m_wndSufPane.IsVisible());
    EXPECT_FALSE(frame().m_wndWeightsPane.IsVisible());
    EXPECT_FALSE(frame().sufPaneShown || frame().weightsPaneShown);
    EXPECT_TRUE(frame().m_wndFacilitator.IsVisible());
}

TEST_F(MainFrameTest, WindowCommandsArrangeTheChildrenAndIconsOnlyOutsideTabs) {
    // Tabs are cascaded into one group and tiled into groups side by side; no tab is an icon.
    EXPECT_EQ(UpdateState(ID_WINDOW_ARRANGE), false);
    // The command is disabled while the children are tabs, so sending it must not run it, and the
    // last arrangement stays 0.
    frame().SendMessage(WM_COMMAND, ID_WINDOW_ARRANGE);
    EXPECT_EQ(frame().LastArrangement(), 0u);
    EXPECT_EQ(UpdateState(ID_WINDOW_CASCADE), true);
    EXPECT_EQ(UpdateState(ID_WINDOW_TILE), true);
    // Leaves the tabs for plain MDI child windows, with the tab settings passed back as they were.
    // From here on a child can be an icon, so the arrange command becomes available too.
    frame().EnableMDITabbedGroups(false, frame().GetMDITabInfo());
    for (int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE, ID_WINDOW_ARRANGE})
        EXPECT_EQ(UpdateState(id), true) << id;
    frame().SendMessage(WM_COMMAND, ID_WINDOW_CASCADE);
    EXPECT_EQ(frame().LastArrangement(), WM_MDICASCADE);
    frame().SendMessage(WM_COMMAND, ID_WINDOW_TILE);
    EXPECT_EQ(frame().LastArrangement(), WM_MDITILE);
    frame().SendMessage(WM_COMMAND, ID_WINDOW_ARRANGE);
    EXPECT_EQ(frame().LastArrangement(), WM_MDIICONARRANGE);
    // The same arrangement asked for again is carried out again: the backend counts them.
    const int asked = frame().ArrangementsAsked();
    frame().SendMessage(WM_COMMAND, ID_WINDOW_ARRANGE);
    EXPECT_EQ(frame().ArrangementsAsked(), asked + 1);
}

// The SUF formulas window stands for any window without a view.
class MainFrameWithoutAView : public shelltest::ShellTest {
protected:
    MainFrameWithoutAView() {
        // The kinds have to be in place before Start, which builds the templates. The empty
        // factory leaves this one window without a view.
        app.SetWindowKinds(shelltest::KindsWithViews({{IDR_SUF_FORMULAS, {}}}));
        Start();
        frame().CloseAllChildWindows();
        platform::PumpMessages();
    }
};

TEST_F(MainFrameWithoutAView, AWindowTheProgramCannotShowYetIsRefusedPlainly) {
    // One box is queued for three calls, so only the first may ask; the quiet call and the unknown
    // id have to return null without a word.
    user.ExpectMessageBox(u"The SUF formulas window is not available yet.", IDOK);
    EXPECT_EQ(frame().OpenWindow(IDR_SUF_FORMULAS), nullptr);
    EXPECT_EQ(frame().OpenWindow(IDR_SUF_FORMULAS, false), nullptr); // quietly
    EXPECT_EQ(frame().OpenWindow(4242), nullptr);       // no such window
    EXPECT_TRUE(frame().MDIChildren().empty());
}

// ---- timers ----

TEST_F(MainFrameTest, AFailingAutosaveIsReportedOnceAndTheTimerGoesOn) {
    theAnalysis->autobackup = true;
    // The copy goes beside the document with another extension: plan.qzn in /data/plans would
    // become plan.QZS in the same folder, as the expected message shows.
    theCurrentDoc->filePath = u"/data/plans/plan.qzn";
    frame().SetTimer(ID_TIMER_AUTOSAVE, 1000);
    // No such folder: no copy can be made there.
    user.ExpectMessageBox(u"The automatic backup copy could not be written.\n"
                          u"Couldn't open /data/plans/plan.QZS: the folder does not exist",
                          IDOK, u"Error");
    // Advancing the clock only makes the timer due; its handler runs when the messages are pumped.
    clock.Advance(1000);
    platform::PumpMessages();
    // The first line of the box stays in the status bar, where it can still be read once the box
    // is gone.
    EXPECT_EQ(frame().m_wndStatusBar.GetPaneText(0),
              u"The automatic backup copy could not be written.");
    clock.Advance(1000); // fails again, quietly
    platform::PumpMessages();
    // One box was queued and two backups failed. Done holds only if that box was used, and a
    // second one would have had no answer waiting.
    EXPECT_TRUE(user.Done());
    // A failure must not stop the timer, or no later copy would be made even when the folder is
    // there again.
    bool running = false;
    for (const auto& t : platform::Timers())
        running |= t.id == ID_TIMER_AUTOSAVE;
    EXPECT_TRUE(running);
}

// Each step leaves exactly one of the three conditions unmet while the other two hold: first the
// backup setting is off, then the frame is closing, then the document has no path. A step that
// ignored its condition would go on to make a copy.
TEST_F(MainFrameTest, AutosaveNeedsTimedBackupAFileAndNoClosing) {
    frame().SetTimer(ID_TIMER_AUTOSAVE, 1000);
    theCurrentDoc->filePath = u"plan.qzn";
    clock.Advance(1000); // backup off: nothing
    platform::PumpMessages();
    theAnalysis->autobackup = true;
    frame().closing = true; // closing: nothing
    clock.Advance(1000);
    platform::PumpMessages();
    frame().closing = false;
    theCurrentDoc->filePath.clear(); // never saved or read: nothing
    clock.Advance(1000);
    platform::PumpMessages();
    EXPECT_TRUE(user.Asked().empty());
}

TEST_F(MainFrameTest, GroupTimersDriveTheActiveDevice) {
    auto* device = new TestDevice;
    // The old settings are deleted because the next line overwrites the only pointer used to reach
    // them. The test does not delete its own device, which stays with the analysis.
    delete theAnalysis->grpsettings;
    theAnalysis->grpsettings = device;
    frame().SetTimer(ID_TIMER_GROUP, 750);
    frame().SetTimer(ID_TIMER_GROUP_COMMENTS, 750);
    clock.Advance(750);
    platform::PumpMessages();
    EXPECT_EQ(device->ticks, 0); // group input is not active
    theAnalysis->groupInputActive = true;
    clock.Advance(750);
    platform::PumpMessages();
    EXPECT_EQ(device->ticks, 1);
    EXPECT_EQ(device->commentTicks, 1);

    device->fail = true;
    // The text of the exception becomes the second line of the box, so the frame has to catch it
    // before it leaves the timer handler. The device fails over two periods but one box is queued:
    // the user is told once.
    user.ExpectMessageBox(u"Group input stopped working.\nThe port closed.", IDOK, u"Error");
    clock.Advance(750);
    platform::PumpMessages();
    clock.Advance(750);
    platform::PumpMessages();
    // One comment tick came before the failure and two periods followed, which makes 3. An error
    // of one group timer leaves the other running.
    EXPECT_EQ(device->commentTicks, 3); // the other timer kept going
    EXPECT_TRUE(user.Done());
}

// ---- status text ----

TEST(StatusTextTest, ThePreferenceSetTextFollowsTheSetKind) {
    struct Case {
        PrefSetStatus status;
        std::u16string text;
    };
    // Kind 263 shows the bare name and 325 adds the respondent. Kind 326 adds a word for the
    // member number: Consensus for 0, Average for 1 and also for 2. The assessing notice goes in
    // front whatever the kind.
    const std::vector<Case> cases = {
        {{false, u"Base", 263, 0, {}}, u"PS: Base"},
        {{true, u"Base", 263, 0, {}}, u"Assessing: No changes allowed. PS: Base"},
        {{false, u"Team", 325, 3, u"Ann"}, u"PS: Team - Ann"},
        {{false, u"Crowd", 326, 0, {}}, u"PS: Crowd - Consensus"},
        {{false, u"Crowd", 326, 1, {}}, u"PS: Crowd - Average"},
        {{true, u"Crowd", 326, 2, {}}, u"Assessing: No changes allowed. PS: Crowd - Average"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatStatusText(c.status), c.text);
}

TEST_F(MainFrameTest, TheStatusBarShowsTheCurrentSetUnlessClosing) {
    theAnalysis->assessing = true;
    frame().UpdateStatusText();
    EXPECT_EQ(frame().m_wndStatusBar.GetPaneText(1),
              u"Assessing: No changes allowed. PS: NEW PREF. SET");
    theAnalysis->assessing = false;
    frame().closing = true;
    // The model no longer assesses, yet the old text stays: while the frame is closing the pane is
    // left alone.
    frame().UpdateStatusText();
    EXPECT_EQ(frame().m_wndStatusBar.GetPaneText(1),
              u"Assessing: No changes allowed. PS: NEW PREF. SET");
}

// Windows end assessments and file reads replace the set without telling the frame; the idle
// update catches up, though never while the document closes.
TEST_F(MainFrameTest, TheStatusBarCatchesUpWithTheModelAtIdleTime) {
    theAnalysis->assessing = true;
    frame().UpdateStatusText();
    theAnalysis->assessing = false;
    frame().closing = true;
    // The flag in the model has changed without a call to the frame, so the text is out of date;
    // the closing frame leaves it so, and the same call further down brings it up to date.
    frame().OnUpdateCmdUIs();
    EXPECT_EQ(frame().m_wndStatusBar.GetPaneText(1),
              u"Assessing: No changes allowed. PS: NEW PREF. SET");
    frame().closing = false;
    frame().OnUpdateCmdUIs();
    EXPECT_EQ(frame().m_wndStatusBar.GetPaneText(1), u"PS: NEW PREF. SET");
    theAnalysis->curtrades()->setname(u"Renamed");
    // The current set is still the same object and only its name differs, so the idle update has
    // to go by the text and not by which set is current.
    frame().OnUpdateCmdUIs();
    EXPECT_EQ(frame().m_wndStatusBar.GetPaneText(1), u"PS: Renamed");
}

TEST_F(MainFrameTest, TheStatusBarNamesANamedGroupsCurrentRespondent) {
    // The new set takes the next free index, which is the count before it is added. After addtset
    // that same index is the count less one, as used to select it.
    auto* team = new namedgroup(theAnalysis->numtradesets(), theAnalysis);
    team->setname(u"Team");
    team->respnames.add(u"Ann");
    theAnalysis->addtset(team);
    theAnalysis->setcurtrades(theAnalysis->numtradesets() - 1, false);
    // Member 2 has to lead to Ann, the one name added here. It is set after setcurtrades, so that
    // selecting the set cannot change it again.
    team->curmem = 2;
    frame().UpdateStatusText();
    EXPECT_EQ(frame().m_wndStatusBar.GetPaneText(1), u"PS: Team - Ann");
}

// ---- command rules ----

TEST_F(MainFrameTest, ModelCommandsAreDisabledWhileAssessing) {
    EXPECT_EQ(UpdateState(ID_EDIT_ADD), true); // the frame's own Add
    Open(kGraphicView);                        // and a window's that comes first
    // The answer is the same whether the frame or the active view handles the command, so the rule
    // for assessing has to hold on both routes.
    EXPECT_EQ(UpdateState(ID_EDIT_ADD), true);
    theAnalysis->assessing = true;
    EXPECT_EQ(UpdateState(ID_EDIT_ADD), false);
    theAnalysis->assessing = false;
    // A command refused by its rule does not run.
    TestView* view = Open(kGraphicView);
    theAnalysis->assessing = true;
    // A sent command passes the same rule as its menu entry. The second sending, with assessing
    // off, raises adds to 1 and so shows that the 0 came from the rule and not from a command that
    // never reached the view.
    frame().SendMessage(WM_COMMAND, ID_EDIT_ADD);
    EXPECT_EQ(view->adds, 0);
    theAnalysis->assessing = false;
    frame().SendMessage(WM_COMMAND, ID_EDIT_ADD);
    EXPECT_EQ(view->adds, 1);
}

TEST_F(MainFrameTest, GroupAndScenarioCommandsNeedTheirObjects) {
    // Plain set, one scenario.
    EXPECT_EQ(UpdateState(ID_GROUP_INPUT_METHOD), false);
    EXPECT_EQ(UpdateState(ID_GROUP_SUMMARY), false);
    EXPECT_EQ(UpdateState(ID_PORTFOLIO_WINDOW), true);
    // With the list of scenarios emptied, the portfolio command goes from enabled to disabled;
    // nothing else was changed in between.
    theAnalysis->scenarios.Flush();
    EXPECT_EQ(UpdateState(ID_PORTFOLIO_WINDOW), false);
    EXPECT_EQ(UpdateState(ID_EFFICIENT_FRONTIER), false);
}

namespace {

TEST_F(MainFrameTest, PickingAnObjectByName) {
    altarr none, one;
    // These arrays would otherwise delete their elements when they go out of scope, and the
    // alternative put into one of them belongs to the analysis.
    none.SetOwnsElements(false);
    one.SetOwnsElements(false);
    one.Add(theAnalysis->a(0));
    strvect oneText, twoTexts;
    oneText.add(u"Sheet1");
    twoTexts.add(u"Sheet1");
    twoTexts.add(u"Sheet2");
    theAnalysis->assessstate = 0;
    // -1 means that nothing was picked. An empty list gives it at once, and so does Cancel in the
    // dialog further down.
    EXPECT_EQ(frame().PickObjectByName(&none, false, nullptr, nullptr), -1);
    EXPECT_EQ(frame().PickObjectByNameSimple(nullptr, &oneText, u"Which?"), 0);
    EXPECT_EQ(theAnalysis->assessstate, 0) << "the simple pick leaves the state alone";
    EXPECT_EQ(frame().PickObjectByName(&one, false, u"Which?", nullptr), 0);
    EXPECT_EQ(theAnalysis->assessstate, 1) << "as the dialog's OK would leave it";
    EXPECT_TRUE(user.Asked().empty()) << "a list of one is answered without asking";

    // A fresh analysis has one alternative, which would be answered without asking; the second one
    // makes the dialog appear. Its index is the count before it is added.
    theAnalysis->addalt(makealter(theAnalysis->numalts(), theAnalysis));
    // The answers are used in the order they are queued: Cancel goes to PickObjectByName and the
    // choice of a line to PickObjectByNameSimple.
    user.RunDialog(IDD_GETNAME,
                   [](CDialog& d) {
                       EXPECT_EQ(d.GetWindowText(), u"Which?");
                       d.ClickButton(IDCANCEL);
                   })
        .RunDialog(IDD_GETNAME, [](CDialog& d) {
            auto* list = d.GetDlgItemAs<CListBox>(IDC_PICK_LIST);
            list->SetCurSel(1);
            d.ClickButton(IDOK);
        });
    EXPECT_EQ(frame().PickObjectByName(&theAnalysis->alts, false, u"Which?", nullptr), -1);
    EXPECT_EQ(frame().PickObjectByNameSimple(nullptr, &twoTexts, u"Which?"), 1);
    EXPECT_TRUE(user.Done());
}

} // namespace
