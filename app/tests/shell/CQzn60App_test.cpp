/*
 * Runs the application from its command line to its exit and checks the state it leaves at each
 * stage. What start-up reads, such as the command line, show state, window kinds and settings
 * file, has to be set before Start(), and so do the answers to any box the start will show.
 * Afterwards the tests call the handlers of app or send messages to the frame, and look at
 * theCurrentDoc, theAnalysis, the timers and the recent file list. Questions are answered from a
 * queue in user, so the tests also settle how often the program may ask.
 */
#include "app/shell/CQzn60App.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CSplashWnd.h"
#include "base/tests/Watchdog.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "platform/core/CMenu.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Resources.h"

using shelltest::ShellTest;
using shelltest::TestView;
using shelltest::TitledView;

namespace {

// Templates in the order start-up builds them.
const std::vector<int> kTemplateOrder = {108, 102, 232, 235, 234, 233, 121, 174, 159, 137, 164, 173,
                                         140, 117, 105, 150, 151, 152, 157, 158, 113, 114, 149, 115,
                                         153, 230, 154, 155, 156, 116, 106, 231, 118, 119, 120, 160,
                                         175, 203, 200, 161, 166, 170, 171, 125, 107, 131, 167, 168,
                                         169, 132, 135, 133, 134, 138, 111, 148, 172, 122};

// Gives a list so that a comparison with one period also fails when no timer runs, or when a
// second one runs beside the first.
std::vector<int> TimerPeriods(int id) {
    std::vector<int> out;
    for (const auto& t : platform::Timers())
        if (t.id == id) out.push_back(static_cast<int>(t.periodMs));
    return out;
}

} // namespace

TEST_F(ShellTest, StartUpBuildsTheTemplatesInOrderAndRegistersOnlyTheDataMatrix) {
    Start();
    std::vector<int> ids;
    for (const auto& t : app.Templates())
        ids.push_back(t->GetResourceId());
    EXPECT_EQ(ids, kTemplateOrder);
    // app.Templates() holds all the window templates, but only one is registered for documents. In
    // MFC, File New asks for a document type as soon as several are registered.
    ASSERT_EQ(app.GetDocTemplates().size(), 1u);
    EXPECT_EQ(app.GetDocTemplates()[0]->GetResourceId(), 108);

    // Document strings as the string table gives them.
    std::u16string s;
    // A document string is a row of fields parted by newlines. Counted from 0 the filter name is
    // field 3, as the full strings of 102 and 117 below show.
    EXPECT_TRUE(app.GetTemplate(108)->GetDocString(s, CDocTemplate::filterName));
    EXPECT_EQ(s, u"Corvane Files (*.qzn)");
    EXPECT_EQ(app.GetTemplate(102)->GetDocString(),
              u"\nUntitled\nAnalysis\nCorvane Files (*.qzn)\n.qzn\nQzn\nQzn Analysis");
    EXPECT_EQ(app.GetTemplate(117)->GetDocString(),
              u"\nQzn\nUntitled\nCorvane Files (*.qzn)\n.qzn\nQzn\nQzn Analysis");
    // The blanks at the end belong to the text in the string table, and the comparison is exact.
    EXPECT_EQ(app.GetTemplate(231)->GetDocString(), u"Efficient frontier window   ");
    EXPECT_EQ(app.GetTemplate(135)->GetDocString(), u"Assess Weights");
    // A template without an entry in the string table gives an empty string and still counts as
    // built.
    for (int none : {166, 167, 174, 200, 230, 232, 233, 234, 235})
        EXPECT_EQ(app.GetTemplate(none)->GetDocString(), u"") << none;
}

TEST_F(ShellTest, StartingWithoutAFileShowsTheMaximisedWindowWithAFreshAnalysis) {
    Start();
    ASSERT_NE(theMainFrame, nullptr);
    EXPECT_EQ(app.m_pMainWnd, theMainFrame);
    EXPECT_TRUE(frame().IsWindowVisible());
    EXPECT_TRUE(frame().IsZoomed());
    // The fresh analysis's data matrix shows, so the caption names the document too.
    EXPECT_EQ(frame().GetWindowText(), u"Untitled1 - Corvane v8.0");
    ASSERT_NE(theCurrentDoc, nullptr);
    // The fresh analysis holds one measure and one alternative. Other tests add to these and tell
    // an old analysis from a new one by the count.
    EXPECT_EQ(theAnalysis->nummeas(), 1);
    EXPECT_EQ(theAnalysis->numalts(), 1);
    // The facilitator appears once the loop has run; the assessment panes stay hidden.
    EXPECT_TRUE(frame().m_wndFacilitator.IsVisible());
    EXPECT_TRUE(frame().facilitatorShown);
    EXPECT_FALSE(frame().m_wndSufPane.IsVisible());
    EXPECT_FALSE(frame().m_wndWeightsPane.IsVisible());
    EXPECT_EQ(frame().m_wndSufPane.GetWindowText(), u"Assess SUFs");
    EXPECT_EQ(frame().m_wndWeightsPane.GetWindowText(), u"Assess Weights");
    EXPECT_EQ(frame().m_wndFacilitator.GetWindowText(), u"Facilitator");
    EXPECT_EQ(frame().m_wndToolBar.GetWindowText(), u"Standard");
    EXPECT_EQ(frame().m_wndStatusBar.GetCount(), 2);
    EXPECT_EQ(frame().m_wndStatusBar.GetPaneText(1), u"PS: NEW PREF. SET");
    EXPECT_NE(CSplashWnd::Current(), nullptr);
}

// The requested show state: normal and default become maximised, any other stays.
TEST_F(ShellTest, ShowStateFollowsTheRequest) {
    // Set before Start, because the main window is shown in there.
    app.m_nCmdShow = SW_SHOWMINIMIZED;
    Start();
    EXPECT_TRUE(frame().IsIconic());
    EXPECT_FALSE(frame().IsZoomed());
}

TEST_F(ShellTest, NormalShowStateBecomesMaximised) {
    app.m_nCmdShow = SW_SHOWNORMAL;
    Start();
    EXPECT_EQ(frame().GetShowCommand(), SW_SHOWMAXIMIZED);
}

TEST_F(ShellTest, AFileThatCannotBeReadStartsANewAnalysis) {
    app.SetCommandLine({u"nowhere/plan.qzn"});
    user.ExpectMessageBox(u"Could not open file nowhere/plan.qzn: the file does not exist", IDOK,
                          u"Error");
    Start();
    ASSERT_NE(theCurrentDoc, nullptr);
    // The document is a fresh one and not the remains of the failed read: no failure flag, and no
    // path under which a later save would write. The name is kept out of the recent files too.
    EXPECT_FALSE(theCurrentDoc->readFailed);
    EXPECT_EQ(theCurrentDoc->GetPathName(), u"");
    EXPECT_EQ(app.m_pRecentFileList->GetCount(), 0);
}

// qzn60 x.qzn with x.qzn a named pipe: the program starts on a new analysis after the
// refusal, instead of waiting for ever before its window opens.
TEST_F(ShellTest, APipeOnTheCommandLineStartsANewAnalysis) {
    // Opening a pipe for reading blocks until someone opens it for writing, and nobody does here.
    // The watchdog turns such a hang into a failure with this text after 60 seconds.
    const testsupport::Watchdog watchdog(60, "the program waited on a pipe");
    const std::filesystem::path pipe = configDir / "x.qzn";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const std::u16string name = base::fromUtf8(pipe.string());
    app.SetCommandLine({name});
    user.ExpectMessageBox(u"Could not open file " + name + u": it is a named pipe, not a file",
                          IDOK, u"Error");
    Start();
    ASSERT_NE(theCurrentDoc, nullptr);
    EXPECT_EQ(theCurrentDoc->GetPathName(), u"");
    EXPECT_EQ(app.m_pRecentFileList->GetCount(), 0);
}

TEST_F(ShellTest, StartUpOpensTheDataMatrixAndGoalsHierarchyWhenTheyExist) {
    app.SetWindowKinds(shelltest::KindsWithViews(
        {{108, TitledView(u"Matrix", kDataMatrix)}, {117, TitledView(u"Goals", kGoalsHierarchy)}}));
    Start();
    const auto& children = frame().MDIChildren();
    ASSERT_EQ(children.size(), 2u);
    // The goals hierarchy opened last and is active.
    EXPECT_EQ(children[0]->GetWindowText(), u"Goals");
    EXPECT_EQ(children[1]->GetWindowText(), u"Matrix");
    // Two windows but one document: both views are attached to the same one.
    EXPECT_EQ(theCurrentDoc->GetViews().size(), 2u);
}

TEST_F(ShellTest, FileNewReplacesTheDocumentAndTheAnalysis) {
    Start();
    CQzn60Doc* first = theCurrentDoc;
    // Raises the count to 2, so that a count of 1 after File New proves that the analysis was
    // replaced.
    theAnalysis->addalt(makealter(1, theAnalysis));
    first->SetModifiedFlag(true);
    user.ExpectMessageBox(u"Save changes to Untitled1?", IDNO);
    app.OnFileNew();
    // The new document is known by its state and not by a comparison with first, which may be
    // destroyed by now.
    ASSERT_NE(theCurrentDoc, nullptr);
    EXPECT_FALSE(theCurrentDoc->IsModified());
    EXPECT_EQ(theAnalysis->numalts(), 1);
    EXPECT_EQ(app.GetDocTemplates()[0]->GetDocuments().size(), 1u);
    EXPECT_TRUE(frame().facilitatorShown);
    EXPECT_TRUE(frame().m_wndFacilitator.IsVisible());
}

TEST_F(ShellTest, CancellingTheSaveQuestionKeepsTheAnalysis) {
    Start();
    CQzn60Doc* first = theCurrentDoc;
    theAnalysis->addalt(makealter(1, theAnalysis));
    first->SetModifiedFlag(true);
    user.ExpectMessageBox(u"Save changes to Untitled1?", IDCANCEL);
    app.OnFileNew();
    // Cancel has to take effect before anything is torn down: the same document object is current
    // and the added alternative is still there.
    EXPECT_EQ(theCurrentDoc, first);
    EXPECT_EQ(theAnalysis->numalts(), 2);
}

TEST_F(ShellTest, FileNewStartsTheAutosaveTimerWhenTimedBackupIsOn) {
    Start();
    // Timed backup is off in a fresh analysis, so no timer runs after the start.
    EXPECT_TRUE(TimerPeriods(ID_TIMER_AUTOSAVE).empty());
    theAnalysis->autobackup = true;
    theAnalysis->backupmins = 5;
    app.OnFileNew();
    // The timer counts in milliseconds: 5 × 60 × 1000 = 300000, and 7 minutes give 420000 below.
    // The period comes from the settings made before File New, although that command replaces the
    // analysis.
    EXPECT_EQ(TimerPeriods(ID_TIMER_AUTOSAVE), std::vector<int>{300000});
    EXPECT_EQ(frame().autosaveTimer, ID_TIMER_AUTOSAVE);
    // A changed interval applies from the next start only.
    theAnalysis->backupmins = 7;
    EXPECT_EQ(TimerPeriods(ID_TIMER_AUTOSAVE), std::vector<int>{300000});
    app.OnFileNew();
    // One entry and not two: the new timer takes the place of the one with the old period.
    EXPECT_EQ(TimerPeriods(ID_TIMER_AUTOSAVE), std::vector<int>{420000});
}

// A save question cancelled at exit leaves a program that is not exiting, so File New
// still replaces the document afterwards.
TEST_F(ShellTest, CancelledExitLeavesTheProgramWorking) {
    Start();
    theCurrentDoc->SetModifiedFlag(true);
    user.ExpectMessageBox(u"Save changes to Untitled1?", IDCANCEL);
    app.OnAppExit();
    ASSERT_NE(app.m_pMainWnd, nullptr);
    // Both flags have to be taken back after a cancelled exit. closing in particular holds up the
    // automatic backup and the status text for as long as it is set.
    EXPECT_FALSE(app.exiting);
    EXPECT_FALSE(frame().closing);
    // Marks the old document, so that the empty path at the end shows that a new one took its
    // place.
    theCurrentDoc->filePath = u"the old document";
    user.ExpectMessageBox(u"Save changes to Untitled1?", IDNO);
    app.OnFileNew();
    ASSERT_NE(theCurrentDoc, nullptr);
    EXPECT_EQ(app.GetDocTemplates()[0]->GetDocuments().size(), 1u);
    EXPECT_EQ(app.GetDocTemplates()[0]->GetDocuments()[0], theCurrentDoc);
    EXPECT_EQ(theCurrentDoc->filePath, u"");
}

// The close box asks once even while a window of the document is active.
TEST_F(ShellTest, ClosingTheMainWindowAsksToSaveOnce) {
    app.SetWindowKinds(shelltest::KindsWithViews({{108, TitledView(u"Matrix", kDataMatrix)}}));
    Start();
    ASSERT_FALSE(frame().MDIChildren().empty());
    theCurrentDoc->SetModifiedFlag(true);
    user.ExpectMessageBox(u"Save changes to Untitled1?", IDCANCEL);
    // One answer is queued for each WM_CLOSE, so a question from the frame and another from its
    // child window would be one too many. Cancel keeps the document modified, which is why the
    // second close asks again.
    frame().SendMessage(WM_CLOSE);
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(theCurrentDoc->IsModified());
    user.ExpectMessageBox(u"Save changes to Untitled1?", IDNO);
    frame().SendMessage(WM_CLOSE);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_TRUE(user.Done());
}

TEST_F(ShellTest, ExitClosesTheMainWindow) {
    Start();
    app.OnAppExit();
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(theMainFrame, nullptr);
    EXPECT_TRUE(platform::QuitPosted());
    // The document and the analysis are looked at only after this last step, not straight after
    // the window has gone.
    app.ExitInstance();
    EXPECT_EQ(theCurrentDoc, nullptr);
    EXPECT_EQ(theAnalysis, nullptr);
}

// Stored 720 twips show as 500 thousandths; 1234 entered is rounded to 1230 and stored as
// 1230 × 1440 / 1000 = 1771.2, i.e. 1771 twips.
TEST_F(ShellTest, PrinterSetupConvertsTheMargins) {
    Start();
    app.pageMargins = CRect(720, 720, 720, 1440);
    user.AnswerPageSetup([](platform::PageSetupRequest& r) {
        // The dialog works in thousandths of an inch and the program in twips, 1440 to the inch,
        // so 1440 stored shows as 1000. The flags tell the dialog to use this unit and the margins
        // handed in.
        EXPECT_EQ(r.margins, CRect(500, 500, 500, 1000));
        EXPECT_EQ(r.flags & (PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES),
                  PSD_MARGINS | PSD_INTHOUSANDTHSOFINCHES);
        // Rounding to tens comes before the conversion: 999 becomes 1000 and is stored as 1440,
        // while 999 × 1.44 = 1438.56 would have given 1439.
        r.margins = CRect(1234, 1235, 0, 999);
        r.printer = u"Office";
    });
    app.OnFilePageSetup();
    // 1240 × 1.44 = 1785.6; 1000 × 1.44 = 1440.
    EXPECT_EQ(app.pageMargins, CRect(1771, 1786, 0, 1440));
    EXPECT_EQ(app.GetPrinterName(), u"Office");

    // A cancelled dialog writes nothing back, so the margins of the first call are kept.
    user.CancelPageSetup();
    app.OnFilePageSetup();
    EXPECT_EQ(app.pageMargins, CRect(1771, 1786, 0, 1440));
}

TEST(CQzn60AppMargins, RoundToTensAwayFromZeroFromFive) {
    struct Case {
        int in, out;
    };
    // Negative values mirror positive ones. Adding 5 and cutting off the last digit would turn
    // -1235 into -1230, while -1240 is wanted.
    for (Case c : std::vector<Case>{{1234, 1230},
                                    {1235, 1240},
                                    {-1235, -1240},
                                    {-1234, -1230},
                                    {5, 10},
                                    {-5, -10},
                                    {4, 0},
                                    {0, 0},
                                    {1240, 1240}}) {
        // All four sides get the same value, so one that is not rounded shows up in the
        // comparison.
        CRect r(c.in, c.in, c.in, c.in);
        CQzn60App::RoundMarginsToTens(r);
        EXPECT_EQ(r, CRect(c.out, c.out, c.out, c.out)) << c.in;
    }
}

TEST_F(ShellTest, AboutShowsDialog300) {
    Start();
    // The answer is queued first, because the command does not return until the dialog is closed.
    user.RunDialog(IDD_ABOUTBOX, [](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), u"About Corvane");
        d.ClickButton(IDOK);
    });
    CmdArgs args;
    EXPECT_TRUE(frame().OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, args));
    EXPECT_TRUE(user.Done());
}

TEST_F(ShellTest, RecentFilesTakeThePlaceOfTheMenuEntry) {
    Start();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    CMenu* file = menu.GetSubMenu(0);
    // With no recent files the entry keeps its text from the menu resource and is greyed.
    UpdateMenuUI(*file, &frame(), true);
    EXPECT_EQ(file->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(file->GetMenuString(ID_FILE_MRU_FILE1, MF_BYCOMMAND), u"Recent File");

    app.AddToRecentFileList(u"/a/one.qzn");
    app.AddToRecentFileList(u"/a/two.qzn");
    // The first file takes over the placeholder's id and the next one gets the id after it; both
    // texts come from the list, so the menu follows its order.
    UpdateMenuUI(*file, &frame(), true);
    EXPECT_EQ(file->GetMenuString(ID_FILE_MRU_FILE1, MF_BYCOMMAND),
              app.m_pRecentFileList->GetDisplayName(0));
    EXPECT_EQ(file->GetMenuString(ID_FILE_MRU_FILE1 + 1, MF_BYCOMMAND),
              app.m_pRecentFileList->GetDisplayName(1));
    EXPECT_EQ(file->GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // Menus are updated each time they open, so files inserted again on every pass would pile up.
    int before = file->GetMenuItemCount();
    UpdateMenuUI(*file, &frame(), true); // a second pass adds nothing
    EXPECT_EQ(file->GetMenuItemCount(), before);
}

TEST_F(ShellTest, TheSplashSwallowsTheFirstClick) {
    Start();
    ASSERT_NE(CSplashWnd::Current(), nullptr);
    // The click is sent to the main window and not to the splash, and still takes the splash down.
    platform::SendMouse(frame(), WM_LBUTTONDOWN, CPoint(10, 10));
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
}

// What stands under the settings file's name and is no settings file: a named pipe (which
// held the program before its window), a link to an endless device (read without end), a
// file far too large (half a minute and a gigabyte), a folder. The program tells why, starts
// at once on its defaults, and leaves the file as it is.
struct UnreadSettingsFile {
    // Selects what Make puts in place and also names the test, so it may hold only characters that
    // gtest accepts in a test name.
    const char* name;
    // The reason expected in the warning, set into the middle of its sentence.
    const char16_t* why;
};

class StartWithUnreadSettings : public ShellTest,
                                public ::testing::WithParamInterface<UnreadSettingsFile> {
protected:
    void Make(const std::filesystem::path& file) {
        namespace fs = std::filesystem;
        const std::string kind = GetParam().name;
        if (kind == "pipe") {
            ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0);
        }
        if (kind == "zero") fs::create_symlink("/dev/zero", file);
        if (kind == "folder") fs::create_directory(file);
        if (kind == "large") {
            // The file begins like a proper settings file with one recent entry. The empty recent
            // list after the start then shows that not even its beginning was used. The stream is
            // a temporary and is closed before the file is resized.
            std::ofstream(file) << "[Recent File List]\nFile1=/a/one.qzn\n";
            // 512 shifted left by 20 bits is 536870912 bytes, far above the 1 MB named in the
            // warning.
            fs::resize_file(file, 512u << 20);
        }
    }
};

TEST_P(StartWithUnreadSettings, StartsOnTheDefaultsAndLeavesTheFile) {
    namespace fs = std::filesystem;
    const testsupport::Watchdog watchdog(60, "the start waited on the settings file");
    const fs::path file = configDir / "Corvane v8.0" / "qzn60.ini";
    fs::create_directories(file.parent_path());
    // The file has to stand there before Start, which reads the settings.
    Make(file);
    // Taken from the link itself and not from its target, so a link later replaced by a proper
    // file would be noticed.
    const auto kind = fs::symlink_status(file).type();
    // Only a regular file has a size to compare; the others keep 0, and the size check at the end
    // is skipped for them.
    const std::uintmax_t size = kind == fs::file_type::regular ? fs::file_size(file) : 0;
    user.ExpectMessageBox(u"The settings file " + base::fromUtf8(file.string()) +
                              u" could not be read: " + GetParam().why +
                              u".\nThe program starts with its default settings and leaves "
                              u"that file as it is.",
                          IDOK, u"", MB_ICONWARNING | MB_OK);
    Start();
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(frame().IsWindowVisible());
    EXPECT_EQ(app.m_pRecentFileList->GetCount(), 0);
    // Adding writes the list, as the end of the program does.
    app.AddToRecentFileList(u"/a/two.qzn");
    EXPECT_EQ(app.m_pRecentFileList->GetCount(), 1) << "the list works for this run";
    // Had the list been written to this name, the pipe, link or folder would have been replaced or
    // the large file changed in size. The list lives in memory for this run only.
    EXPECT_EQ(fs::symlink_status(file).type(), kind);
    if (size) {
        EXPECT_EQ(fs::file_size(file), size);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StartWithUnreadSettings,
    ::testing::Values(UnreadSettingsFile{"pipe", u"it is a named pipe, not a file"},
                      UnreadSettingsFile{"zero", u"it is a device, not a file"},
                      UnreadSettingsFile{"large", u"it is larger than 1 MB"},
                      UnreadSettingsFile{"folder", u"it is a folder, not a file"}),
    [](const ::testing::TestParamInfo<UnreadSettingsFile>& info) {
        // Makes the tests end in pipe, zero, large or folder, where gtest would otherwise number
        // them.
        return std::string(info.param.name);
    });
