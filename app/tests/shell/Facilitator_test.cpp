/*
 * Tests the pane that leads the user through the steps of an analysis. Selecting a step in its
 * tree runs that step's list of actions: closing windows, showing a help topic, opening windows,
 * and posting, sending or running commands. The pane reports each action to an observer, which the
 * fixture turns into a text log to compare. Posted commands wait in the message queue, so tests
 * that count or ignore them must empty it themselves.
 */
#include "app/shell/Facilitator.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CHHCtrl.h"
#include "base/format.h"
#include "platform/core/CButton.h"
#include "platform/core/CTreeCtrl.h"
#include "platform/core/MessageQueue.h"

namespace {

// What the step did, one line an action: "close all", "topic <path>", "open N", "post N",
// "send N", "run N".
std::string Describe(const Facilitator::Action& a) {
    // Only the topic action is described by its text; the others with an argument use the number
    // in id. The strings are compared literally, so a change of wording here has to be made in the
    // expected rows too.
    switch (a.kind) {
    case Facilitator::Action::kCloseAll:
        return "close all";
    case Facilitator::Action::kTopic:
        return "topic " + base::toUtf8(a.topic);
    case Facilitator::Action::kOpen:
        return "open " + std::to_string(a.id);
    case Facilitator::Action::kPost:
        return "post " + std::to_string(a.id);
    case Facilitator::Action::kSend:
        return "send " + std::to_string(a.id);
    case Facilitator::Action::kRun:
        return "run " + std::to_string(a.id);
    }
    return {};
}

// The window kinds have to be set before Start, which brings up the frame the tests use. The
// observer is attached after Start, so whatever the pane does during start-up is not in the log.
class FacilitatorTest : public shelltest::ShellTest {
protected:
    FacilitatorTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
        pane().observer = [this](const Facilitator::Action& a) { log.push_back(Describe(a)); };
    }

    Facilitator& pane() { return frame().m_wndFacilitator; }
    CTreeCtrl& tree() { return *pane().Tree(); }

    // Searches depth first: an item, then everything below it, then its next sibling. The first
    // match wins, and a null start ends the search, which is how leaves and the end of a level are
    // handled. Collapsed branches are searched as well. The text must match exactly, including the
    // trailing blank the step names carry.
    HTREEITEM Find(HTREEITEM from, const std::u16string& text) {
        for (HTREEITEM i = from; i; i = tree().GetNextSiblingItem(i)) {
            if (tree().GetItemText(i) == text) return i;
            if (HTREEITEM inner = Find(tree().GetChildItem(i), text)) return inner;
        }
        return nullptr;
    }

    // Chooses the step as the user does; the commands it posts are dropped.
    void Choose(const std::u16string& text) {
        HTREEITEM item = Find(tree().GetRootItem(), text);
        ASSERT_NE(item, nullptr) << base::toUtf8(text);
        // Cleared just before the selection, so the log afterwards holds the actions of this step
        // alone.
        log.clear();
        tree().UserSelect(item);
    }

    // The templates of the open child windows.
    std::multiset<std::u16string> OpenWindows() {
        // A multiset keeps duplicates, so two windows with the same title would count twice and
        // fail a comparison that expects one.
        std::multiset<std::u16string> titles;
        for (CWnd* child : frame().Children())
            if (auto* f = dynamic_cast<CMDIChildWnd*>(child)) titles.insert(f->GetWindowText());
        return titles;
    }

    std::vector<std::string> log;
};

} // namespace

TEST_F(FacilitatorTest, ThePaneIsBuiltFromItsTemplate) {
    EXPECT_EQ(tree().GetDlgCtrlID(), 1000);
    EXPECT_EQ(tree().GetBkColor(), RGB(250, 250, 250));
    EXPECT_EQ(tree().GetItemHeight(), 18);
    ASSERT_NE(tree().GetFont(), nullptr);
    EXPECT_EQ(tree().GetFont()->Log().lfFaceName, u"Arial");
    EXPECT_EQ(tree().GetFont()->Log().lfHeight, 17);
    EXPECT_EQ(pane().DetailedHelp()->GetDlgCtrlID(), 1005);
    EXPECT_EQ(pane().DetailedHelp()->GetWindowText(), u"Detailed Help");
    // The root is expanded, its four branches are not; the first page shows.
    HTREEITEM root = tree().GetRootItem();
    EXPECT_EQ(tree().GetItemText(root), u"QZN Steps ");
    EXPECT_TRUE(tree().GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
    int branches = 0;
    for (HTREEITEM b = tree().GetChildItem(root); b; b = tree().GetNextSiblingItem(b), ++branches)
        EXPECT_FALSE(tree().GetItemState(b, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(branches, 4);
    ASSERT_NE(pane().Browser(), nullptr);
    EXPECT_TRUE(pane().Browser()->PageFound());
    // The address is built from the help file's own path, so the test does not depend on where the
    // help lies. The topic here has no trailing blank, although many topics in the step table have
    // one.
    EXPECT_EQ(pane().Browser()->Navigations().back(),
              u"its:" + pane().Browser()->HelpFile() + u"::/html/hs98329.htm");
}

TEST_F(FacilitatorTest, EachStepRunsItsActionsInOrder) {
    // Each row gives a step and its full log, compared as a vector, so both order and count
    // matter. For example, "Structure " closes the windows, shows its topic, opens 108 and 117 and
    // posts 32905, which makes five entries. "Portfolio Window " is the one row whose window opens
    // before its topic is shown. Steps without "close all" leave the open windows standing.
    struct Row {
        std::u16string step;
        std::vector<std::string> actions;
    } rows[] = {
        {u"Structure ",
         {"close all", "topic /html/hs98331.htm ", "open 108", "open 117", "post 32905"}},
        {u"QZN Steps ", {"topic /html/hs98329.htm"}},
        {u"Name the analysis ", {"topic /html/hs98332.htm ", "post 63"}},
        {u"Brainstorming ", {"close all", "topic /html/hs26.htm ", "post 32905"}},
        {u"Define Goals ", {"close all", "topic /html/hs387398.htm ", "open 117", "open 174"}},
        {u"Define Measures ",
         {"close all", "topic /html/hs22.htm ", "open 108", "open 117", "open 174"}},
        {u"Define Alternatives ", {"close all", "topic /html/hs24.htm ", "open 108", "open 174"}},
        {u"Assess ", {"close all", "topic /html/hs98333.htm ", "open 117", "send 32821"}},
        {u"Assess Common Units ", {"close all", "topic /html/hs25.htm ", "run 509"}},
        {u"Assess Weights ", {"close all", "topic /html/hs27.htm ", "run 74"}},
        {u"Preference Sets ", {"topic /html/hs21.htm ", "post 32797"}},
        {u"Results ", {"close all", "topic /html/hs28.htm "}},
        {u"Rank Alternatives ", {"close all", "topic /html/hs29.htm ", "open 114"}},
        {u"Compare Alternatives ", {"close all", "topic /html/hs31.htm ", "open 151"}},
        {u"Sensitivity ", {"close all", "topic /html/hs32.htm ", "open 121"}},
        {u"Corvane Portfolio ", {"close all", "topic /html/hs43.htm "}},
        {u"Portfolio Scenarios ", {"close all", "topic /html/hs388408.htm ", "post 32923"}},
        {u"Groups of Alternatives ", {"close all", "topic /html/hs34.htm ", "post 32924"}},
        {u"Portfolio Window ", {"close all", "open 230", "topic /html/hs35.htm "}},
        {u"Efficient Frontier ", {"close all", "topic /html/hs36.htm ", "post 32925"}},
        {u"Alternative Variants ", {"close all", "topic /html/hs37.htm ", "post 32928"}},
    };
    for (const Row& row : rows) {
        Choose(row.step);
        EXPECT_EQ(log, row.actions) << base::toUtf8(row.step);
        // Every page is in the help.
        EXPECT_TRUE(pane().Browser()->PageFound()) << base::toUtf8(row.step);
        // Posted commands would otherwise stay queued and could run during a later step, for
        // instance if that step pumps messages.
        platform::DiscardPendingMessages();
        // Anything the step ran (panes, questions) is left behind for the next.
        frame().HideSufPane();
        frame().HideWeightsPane();
    }
}

TEST_F(FacilitatorTest, StepsOpenTheirWindowsAfterClosingTheOthers) {
    Choose(u"Define Measures ");
    // "Define Measures " opens 108, 117 and 174, which gives three titles.
    EXPECT_EQ(OpenWindows(),
              (std::multiset<std::u16string>{shelltest::TitleOf(IDR_DATA_MATRIX),
                                             shelltest::TitleOf(IDR_GOALS_HIERARCHY),
                                             shelltest::TitleOf(IDR_BRAINSTORMING)}));
    Choose(u"Rank Alternatives ");
    // The three windows are gone because this step closes all before it opens 114, leaving one.
    EXPECT_EQ(OpenWindows(),
              (std::multiset<std::u16string>{shelltest::TitleOf(IDR_STACKED_BAR_RANKING)}));
    // Steps that leave the windows alone.
    Choose(u"Name the analysis ");
    // This step has no "close all", so the ranking window is still there.
    EXPECT_EQ(OpenWindows().size(), 1u);
    platform::DiscardPendingMessages();
}

TEST_F(FacilitatorTest, AStepPostsOnlyTheTreesFocusBesidesItsCommands) {
    // Empties the queue of what start-up posted; the counts below start from zero.
    platform::PumpMessages();
    Choose(u"QZN Steps ");
    // The root step has a topic and no command, so the single message is the tree's focus.
    EXPECT_EQ(platform::PendingMessages(), 1u);
    Choose(u"Name the analysis ");
    EXPECT_EQ(platform::PendingMessages(), 3u); // the first focus, command 63, the focus
    platform::DiscardPendingMessages();
}

TEST_F(FacilitatorTest, ReselectingAStepDoesNothing) {
    Choose(u"Results ");
    // Shows that the first selection did log something; without it the empty log below would prove
    // nothing.
    EXPECT_FALSE(log.empty());
    log.clear();
    HTREEITEM item = tree().GetSelectedItem();
    tree().UserSelect(item);
    EXPECT_TRUE(log.empty());
    // Expanding a branch changes no selection.
    tree().Expand(item, TVE_EXPAND);
    EXPECT_TRUE(log.empty());
}

TEST_F(FacilitatorTest, HidingThePaneByItsCloseButtonClearsTheFlag) {
    // The queue is emptied first so that no message left from start-up can show the pane again
    // after it is hidden.
    platform::PumpMessages(); // start-up showed the pane
    ASSERT_TRUE(frame().facilitatorShown);
    ASSERT_TRUE(pane().IsVisible());
    pane().OnPressCloseButton();
    EXPECT_FALSE(pane().IsVisible());
    EXPECT_FALSE(frame().facilitatorShown);
    // Close All no longer brings it back; the next Facilitator command does.
    frame().SendMessage(WM_COMMAND, ID_WINDOW_CLOSE_ALL);
    EXPECT_FALSE(pane().IsVisible());
    frame().SendMessage(WM_COMMAND, ID_FACILITATOR);
    EXPECT_TRUE(pane().IsVisible());
    EXPECT_TRUE(frame().facilitatorShown);
}

TEST_F(FacilitatorTest, WithoutHelpTheStepsStillActAndTheWarningComesOnce) {
    // The path is changed after start-up, so CreateControls has to run again below for the pane to
    // meet the missing help. The expected box is registered before that call.
    app.m_pszHelpFilePath = u"/no/such/folder/qzn60.help";
    user.ExpectMessageBox(
        u"The help \u201C/no/such/folder/qzn60.help\u201D cannot be found, so its pages cannot "
        u"be shown.",
        IDOK);
    pane().CreateControls();
    pane().observer = [this](const Facilitator::Action& a) { log.push_back(Describe(a)); };
    Choose(u"Define Alternatives ");
    // The topic action is still reported although its page cannot be shown; the log tells what the
    // step asked for, not what the browser displayed.
    EXPECT_EQ(log, (std::vector<std::string>{"close all", "topic /html/hs24.htm ", "open 108",
                                             "open 174"}));
    // One window for 108 and one for 174.
    EXPECT_EQ(OpenWindows().size(), 2u);
    // No address is tried at all when the help is missing.
    EXPECT_TRUE(pane().Browser()->Navigations().empty());
    EXPECT_TRUE(user.Done());
}
