// The commands' prompts in the status bar: the first pane shows the prompt of the menu item or
// toolbar button that is highlighted, and gets back what it showed when the highlight ends.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/editing/HierarchyResources.h"
#include "app/resources/ResourceIds.h"
#include "base/text.h"
#include "platform/core/CControlBars.h"
#include "platform/core/CMenu.h"

namespace {

class CommandPromptsTest : public shelltest::ShellTest {
protected:
    CommandPromptsTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
    }

    // The frame told that a menu item is highlighted, or that the menu closed.
    void Highlight(int id, CFrameWnd* target = nullptr) {
        (target ? *target : frame()).SendMessage(WM_MENUSELECT, MAKEWPARAM(id, 0), 0);
    }
    void CloseMenu(CFrameWnd* target = nullptr) {
        (target ? *target : frame()).SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    }
    // The toolbar's button under the mouse, or none (0).
    void Hover(int id) { frame().SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(id), 0); }
    std::u16string MessageBar() { return frame().m_wndStatusBar.GetPaneText(0); }
    std::u16string PreferenceSetPane() { return frame().m_wndStatusBar.GetPaneText(1); }
};

// The prompts of the program's commands, as they stand (their spelling included).
struct QuotedPrompt {
    int command;
    const char16_t* prompt;
};
const QuotedPrompt kQuotedPrompts[] = {
    {16, u"Save data to another file format"},
    {32889, u"Display a form for evaluating individual alternatives"},
    {73, u"Assess category multipliers"},
    {291, u"Create a graph of the current weights"},
    {32830, u"Create a table showing the current MUF Formulas"},
    {32836, u"Summarize the cutoffs and the alternatives that failed them"},
    {216, u"Show a line graph of the ranking results"},
    {32806, u"Show the results as if the alternative had the best level on each measure but one"},
    {48, u"Display a scatter diagram comparing the alternatives' levels on two members"},
    {32903,
     u"Show a effecient frontier graph identifying the order of selection of the alternatives"},
    {45, u"View the pairwise utility function for two measures"},
    {32834, u"Compare pairs of alternatives in a graph or table"},
    {222, u"Display a bar graph or petal diagram for an alternative"},
    {32922, u"Show a window summarizing the selected alternatives in a portfolio"},
    {32923, u"Define and modify portfolio selection scenarios"},
    {32925, u"Create a graph of the efficient frontier for a scenario"},
    {32924, u"Define groups of alternatives for use in portfolio selection"},
    {32928, u"Define alternative variants for a scenario"},
    {32784, u"Open a ranking results window"},
};

// Each quoted command is in the main menu, and highlighting it shows its prompt; the
// preference set's pane keeps its text meanwhile.
TEST_F(CommandPromptsTest, TheQuotedPromptsShowWhileTheirItemIsHighlighted) {
    const std::u16string before = MessageBar();
    const std::u16string preferenceSet = PreferenceSetPane();
    ASSERT_FALSE(preferenceSet.empty());
    for (const QuotedPrompt& row : kQuotedPrompts) {
        SCOPED_TRACE(row.command);
        ASSERT_NE(frame().GetMenu(), nullptr);
        EXPECT_FALSE(frame().GetMenu()->GetMenuString(row.command, MF_BYCOMMAND).empty())
            << "not in the menu";
        Highlight(row.command);
        EXPECT_EQ(MessageBar(), row.prompt);
        EXPECT_EQ(PreferenceSetPane(), preferenceSet);
    }
    CloseMenu();
    EXPECT_EQ(MessageBar(), before);
}

// The toolbar's buttons show the same prompts, and their tooltips are the resources' second
// lines.
TEST_F(CommandPromptsTest, ToolbarButtonsShowTheirPromptAndTooltip) {
    const std::u16string before = MessageBar();
    Hover(ID_ASSESS_WEIGHTS);
    EXPECT_EQ(MessageBar(), u"Assess the weights");
    Hover(0);
    EXPECT_EQ(MessageBar(), before);
    const struct {
        int command;
        const char16_t* tooltip;
    } tooltips[] = {{ID_ASSESS_WEIGHTS, u"Weights"}, {ID_RANKING_RESULTS, u"Ranking Results"}};
    for (const auto& row : tooltips) {
        std::u16string text = LoadResString(row.command);
        EXPECT_EQ(text.substr(text.find(u'\n') + 1), row.tooltip);
    }
}

// Whatever the first pane said comes back when the highlight ends, unless the program wrote
// a message of its own meanwhile.
TEST_F(CommandPromptsTest, TheCoveredMessageComesBackUnlessANewerOneCame) {
    frame().m_wndStatusBar.SetPaneText(0, u"comm active");
    Highlight(ID_FILE_EXPORT);
    Highlight(ID_EVALUATION_FORM);
    Highlight(ID_FILE_EXPORT);
    EXPECT_EQ(MessageBar(), u"Save data to another file format");
    CloseMenu();
    EXPECT_EQ(MessageBar(), u"comm active");
    CloseMenu(); // a second close changes nothing
    EXPECT_EQ(MessageBar(), u"comm active");

    Hover(ID_FILE_SAVE);
    frame().m_wndStatusBar.SetPaneText(0, u"no comm activity");
    Hover(0);
    EXPECT_EQ(MessageBar(), u"no comm activity");

    // Popup titles and separators have no prompt.
    frame().SendMessage(WM_MENUSELECT, MAKEWPARAM(3, MF_POPUP), 0);
    EXPECT_EQ(MessageBar(), u"");
    CloseMenu();
    EXPECT_EQ(MessageBar(), u"no comm activity");
}

// A window's context menu highlights through its own frame; the prompt shows in the main
// window's status bar.
TEST_F(CommandPromptsTest, AChildWindowsMenuShowsInTheMainStatusBar) {
    const std::u16string before = MessageBar();
    CFrameWnd* child = frame().OpenWindow(IDR_STACKED_BAR_RANKING);
    ASSERT_NE(child, nullptr);
    Highlight(ID_SAVE_AS_GRAPHIC, child);
    EXPECT_EQ(MessageBar(), u"Save the active window as a picture");
    CloseMenu(child);
    EXPECT_EQ(MessageBar(), before);
}

// Every item of every menu explains itself.
void CollectCommands(const CMenu& menu, std::vector<int>& out) {
    for (std::size_t pos = 0; pos < menu.Items().size(); ++pos) {
        const CMenu::Item& item = menu.Items()[pos];
        if (item.separator) continue;
        if (item.popup)
            CollectCommands(*menu.GetSubMenu(static_cast<int>(pos)), out);
        else
            out.push_back(item.id);
    }
}

TEST_F(CommandPromptsTest, EveryMenuItemHasAPrompt) {
    const int menus[] = {IDR_MAINFRAME,     IDR_VIEW_CONTEXT,    IDR_TRADEOFF_CONTEXT,
                         IDR_CATEGORY_MENU, IDR_MEASURE_MENU,    IDR_ALTERNATIVE_MENU,
                         kGoalBoxMenu,      kMeasureBoxMenu,     kHierarchyMenu,
                         kCategoryBoxMenu,  kTreeGoalMenu,       kTreeCategoryMenu,
                         kTreeMeasureMenu,  kTreeAlternativeMenu};
    for (int id : menus) {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(id)) << id;
        std::vector<int> commands;
        CollectCommands(menu, commands);
        EXPECT_FALSE(commands.empty()) << id;
        for (int command : commands) {
            Highlight(command);
            EXPECT_FALSE(MessageBar().empty()) << "menu " << id << ", command " << command;
        }
    }
    CloseMenu();
}

} // namespace
