// The help commands: help on the open dialog, else on the active window, else the contents;
// the contents, index and using-help pages; each in the one help window.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/assess/AHPDlg.h"
#include "app/editing/HierarchyResources.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/HelpWindow.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CButton.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/MessageQueue.h"

namespace {

class HelpCommandsTest : public shelltest::ShellTest {
protected:
    HelpCommandsTest() {
        app.SetWindowKinds(shelltest::KindsAllWithViews());
        Start();
        // The start-up picture would take the first key for itself.
        if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
        // Start-up opened windows; help on them comes later.
        Command(ID_WINDOW_CLOSE_ALL);
    }

    // The page the help window shows, by its path in the help.
    static std::u16string Shown() {
        HelpWindow* help = HelpWindow::Current();
        if (!help) return u"(no help window)";
        const std::u16string& url = help->Browser().LocationURL();
        EXPECT_TRUE(help->Browser().PageFound()) << base::toUtf8(url);
        return url.substr(url.rfind(u"::") + 2);
    }

    void Command(int id) { frame().SendMessage(WM_COMMAND, id); }
};

} // namespace

TEST_F(HelpCommandsTest, TheMenuCommandsShowTheirPages) {
    struct Row {
        int command;
        std::u16string page;
    } rows[] = {{ID_HELP, kContentsTopic},        {ID_CONTEXT_HELP, kContentsTopic},
                {ID_HELP_FINDER, kContentsTopic}, {ID_DEFAULT_HELP, kContentsTopic},
                {ID_HELP_INDEX, kIndexTopic},     {ID_HELP_USING, kUsingHelpTopic}};
    for (const Row& row : rows) {
        Command(row.command);
        EXPECT_EQ(Shown(), row.page) << row.command;
    }
    // One help window, which the main window owns.
    ASSERT_NE(HelpWindow::Current(), nullptr);
    EXPECT_EQ(HelpWindow::Current()->GetParent(), &frame());
}

TEST_F(HelpCommandsTest, HelpIsOnTheActiveWindow) {
    frame().OpenWindow(IDR_DATA_MATRIX);
    platform::SendKeyDown(*frame().MDIGetActive(), VK_F1);
    EXPECT_EQ(Shown(), u"/html/win108.htm");
    // "Detailed Help" of the facilitator is the same command.
    frame().OpenWindow(IDR_GOALS_HIERARCHY);
    frame().m_wndFacilitator.DetailedHelp()->Click();
    EXPECT_EQ(Shown(), u"/html/win117.htm");
}

TEST_F(HelpCommandsTest, HelpIsOnTheOpenDialogAndGoesWithIt) {
    HelpWindow* during = nullptr;
    std::u16string shown;
    user.RunDialog(IDD_SELECT_PREFSETS, [&](CDialog& d) {
        d.ClickButton(ID_HELP);
        shown = Shown();
        during = HelpWindow::Current();
        EXPECT_EQ(during->GetParent(), &d);
        // F1 in the dialog, and the frame's Help while it runs, mean the same.
        platform::SendKeyDown(d, VK_F1);
        EXPECT_EQ(HelpWindow::Current(), during);
        d.ClickButton(IDCANCEL);
    });
    Command(ID_SELECT_PREFSETS);
    EXPECT_EQ(shown, u"/html/dlg337.htm");
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(HelpWindow::Current(), nullptr);
}

// Escape in the help window closes it and nothing else: the dialog it was asked from stays open
// and hears nothing of the key; from the main window as well.
TEST_F(HelpCommandsTest, EscapeClosesTheHelpAlone) {
    bool dialogStayed = false;
    user.RunDialog(IDD_SELECT_PREFSETS, [&](CDialog& d) {
        d.ClickButton(ID_HELP);
        HelpWindow* help = HelpWindow::Current();
        ASSERT_NE(help, nullptr);
        platform::SendKeyDown(help->Browser(), VK_ESCAPE);
        platform::PumpMessages();
        EXPECT_EQ(HelpWindow::Current(), nullptr);
        dialogStayed = !d.IsEnded();
        d.ClickButton(IDCANCEL);
    });
    Command(ID_SELECT_PREFSETS);
    EXPECT_TRUE(dialogStayed) << "Escape in the help closed the dialog";
    Command(ID_HELP);
    ASSERT_NE(HelpWindow::Current(), nullptr);
    platform::SendKeyDown(HelpWindow::Current()->Browser(), VK_ESCAPE);
    platform::PumpMessages();
    EXPECT_EQ(HelpWindow::Current(), nullptr);
    EXPECT_TRUE(frame().IsWindow());
}

TEST_F(HelpCommandsTest, HelpInASheetIsOnItsPage) {
    std::u16string shown;
    user.RunSheet(u"Preference Set Properties", [&](CPropertySheet& s) {
        s.SetActivePage(2);
        platform::SendKeyDown(*s.GetActivePage(), VK_F1);
        shown = Shown();
        s.PressButton(PSBTN_CANCEL);
    });
    frame().EditObjectProperties(theAnalysis->curtrades(), true);
    EXPECT_EQ(shown, u"/html/dlg328.htm");
}

TEST_F(HelpCommandsTest, AMissingHelpIsToldAndNoWindowOpens) {
    app.m_pszHelpFilePath = u"/no/such/qzn60.help";
    user.ExpectMessageBox(
        u"The help \u201C/no/such/qzn60.help\u201D cannot be found, so its pages cannot be shown.",
        IDOK);
    Command(ID_HELP);
    EXPECT_EQ(HelpWindow::Current(), nullptr);
}

// Dialogs whose Help button has the system's Help id (9) rather than the framework's show the
// dialog's page like every other dialog's Help: the goals hierarchy's options, and the pairwise
// question of the AHP window.
TEST_F(HelpCommandsTest, HelpButtonsWithTheSystemsIdShowTheirPages) {
    const struct {
        int templateId;
        std::function<void()> open;
    } rows[] = {
        {IDD_HIERARCHY_OPTIONS, [this] { Command(ID_VIEW_HIERARCHY); }},
        {IDD_AHP_PAIR, [this] { AHPDlg(&frame(), u"Price", u"Safety").DoModal(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.templateId);
        std::u16string shown;
        user.RunDialog(row.templateId, [&](CDialog& d) {
            ASSERT_NE(d.GetDlgItem(IDHELP), nullptr);
            EXPECT_EQ(d.GetDlgItem(ID_HELP), nullptr);
            d.ClickButton(IDHELP);
            shown = Shown();
            d.ClickButton(IDCANCEL);
        });
        row.open();
        EXPECT_EQ(shown, DialogTopic(row.templateId));
    }
}
