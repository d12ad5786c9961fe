// The real program on the Qt backend, offscreen: what the user sees when it starts, a dialog
// of its own built from its template, a picture of the main window, and an analysis saved
// through the File menu and opened again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/resources/ResourceIds.h"
#include "app/shell/BackupOptsDlg.h"
#include "app/shell/CAboutDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/tests/Scratch.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;

// Each test's program keeps its settings and files in a folder of the test's own.
class Program : public QtTest {
protected:
    ~Program() override {
        if (CWnd* main = app.m_pMainWnd) {
            app.exiting = true;
            main->DestroyWindow();
        }
        Settle();
    }
    void Start(int show = SW_SHOWDEFAULT) {
        app.m_nCmdShow = show;
        ASSERT_TRUE(CurrentSession().Start(app));
        Settle();
        ASSERT_NE(theMainFrame, nullptr);
        // The start-up picture would take the first click for itself.
        if (CSplashWnd* splash = CSplashWnd::Current()) splash->HideSplashScreen();
        Settle();
    }
    CMainFrame& frame() { return *theMainFrame; }

    const testsupport::TempFolder scratch{"qzn60-qt"};
    const fs::path folder = scratch.path();
    const testsupport::ScopedEnvironment configHome{"XDG_CONFIG_HOME", folder.string()};
    CQzn60App app;
};

// Answers the file dialog once the program shows it.
void AnswerFileDialogWhenShown(const fs::path& file, int triesLeft = 500) {
    platform::qt::RunLater(
        [file, triesLeft] {
            if (!AnswerFileDialog(file) && triesLeft > 0)
                AnswerFileDialogWhenShown(file, triesLeft - 1);
        },
        10);
}

bool Contains(const std::vector<std::u16string>& texts, std::u16string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(Program, StartsMaximisedWithMenusToolbarStatusBarAndFacilitator) {
    Start();
    EXPECT_TRUE(ShownMaximized(frame()));
    std::vector<std::u16string> menus = MenuTitles(frame());
    ASSERT_FALSE(menus.empty());
    EXPECT_EQ(menus.front(), u"&File");
    EXPECT_TRUE(Contains(menus, u"&Help"));
    std::vector<int> buttons = ToolbarCommands(frame());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), ID_FILE_NEW), buttons.end());
    EXPECT_FALSE(StatusTexts(frame()).empty());
    EXPECT_EQ(ShownPanes(frame()).size(), 1u) << "the facilitator pane alone";
}

TEST_F(Program, StartedMinimisedItStaysMinimised) {
    Start(SW_SHOWMINIMIZED);
    EXPECT_TRUE(ShownMinimized(frame()));
    EXPECT_FALSE(ShownMaximized(frame()));
}

TEST_F(Program, TheAboutBoxComesFromItsTemplate) {
    Start();
    CAboutDlg about;
    std::u16string title, version;
    platform::qt::RunLater([&] {
        title = ShownText(about);
        version = ShownText(*about.GetDlgItem(IDC_STATIC));
        Click(*about.GetDlgItem(IDOK));
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_EQ(title, u"About Corvane");
    EXPECT_EQ(version, u"Corvane Version 8.0");
}

// The backup options as the user sees and changes them: the analysis's values show in the
// widgets, and what the user types and ticks comes back into the analysis.
TEST_F(Program, BackupOptionsRoundTripTheirControlValues) {
    Start();
    theAnalysis->autobackup = false;
    theAnalysis->keepbackup = true;
    theAnalysis->backupmins = 5;
    BackupOptsDlg dialog(&frame());
    bool timedShown = true, keepShown = false, minutesEnabled = true;
    std::u16string minutesShown;
    platform::qt::RunLater([&] {
        CWnd& timed = *dialog.GetDlgItem(1016);
        CWnd& keep = *dialog.GetDlgItem(1017);
        CWnd& minutes = *dialog.GetDlgItem(1015);
        timedShown = ShownChecked(timed);
        keepShown = ShownChecked(keep);
        minutesShown = ShownText(minutes);
        minutesEnabled = ShownEnabled(minutes);
        Click(timed); // the interval becomes editable
        Click(keep);
        PressKey(minutes, VK_END);
        PressKey(minutes, VK_BACK);
        Type(minutes, u"12");
        Click(*dialog.GetDlgItem(IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(timedShown);
    EXPECT_TRUE(keepShown);
    EXPECT_EQ(minutesShown, u"5");
    EXPECT_FALSE(minutesEnabled);
    EXPECT_TRUE(theAnalysis->autobackup);
    EXPECT_FALSE(theAnalysis->keepbackup);
    EXPECT_EQ(theAnalysis->backupmins, 12);
}

TEST_F(Program, SavesThroughTheFileMenuAndOpensItAgain) {
    app.SetCommandLine({u"-nosplash"});
    ASSERT_TRUE(CurrentSession().Start(app));
    Settle();
    ASSERT_EQ(MenuTitles(frame()).at(0), u"&File");

    alter* bus = makealter(theAnalysis->numalts(), theAnalysis);
    bus->setname(u"Bus");
    theAnalysis->addalt(bus);
    frame().AnalysisChanged(18, nullptr);
    ASSERT_TRUE(theCurrentDoc->IsModified());

    fs::path plan = folder / "Plan.qzn";
    AnswerFileDialogWhenShown(plan);
    ASSERT_TRUE(ChooseMenuItem(frame(), 0, u"&Save\tCtrl+S"));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(plan) && !theCurrentDoc->IsModified(); }));
    EXPECT_EQ(theCurrentDoc->filePath, base::fromUtf8(plan.string()));

    ASSERT_TRUE(ChooseMenuItem(frame(), 0, u"&New\tCtrl+N"));
    ASSERT_TRUE(WaitUntil([&] { return theAnalysis->numalts() == 1; }));

    AnswerFileDialogWhenShown(plan);
    ASSERT_TRUE(ChooseMenuItem(frame(), 0, u"&Open...\tCtrl+O"));
    ASSERT_TRUE(WaitUntil([&] { return theAnalysis->numalts() == 2; }));
    EXPECT_EQ(std::u16string(theAnalysis->a(1)->name()), u"Bus");
    EXPECT_EQ(theCurrentDoc->GetPathName(), base::fromUtf8(plan.string()));
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

TEST_F(Program, ScreenshotOfTheMainWindowShowsItsBars) {
    Start();
    fs::path file = folder / "qzn60.png";
    ASSERT_TRUE(platform::qt::SaveScreenshot(frame(), file));
    platform::Image shot = LoadPicture(file);
    CRect client;
    frame().GetClientRect(&client);
    EXPECT_EQ(shot.width, client.Width());
    EXPECT_EQ(shot.height, client.Height());
    // Not blank: the menu titles put dark pixels on the light menu bar.
    std::set<COLORREF> colours;
    int dark = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            COLORREF c = shot.At(x, y);
            colours.insert(c);
            if (y < 16 && x < 300 && GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80)
                ++dark;
        }
    EXPECT_GT(dark, 20);
    EXPECT_GT(colours.size(), 10u);
}

} // namespace
