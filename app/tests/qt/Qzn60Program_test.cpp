// The real program on the Qt backend, offscreen: what the user sees when it starts, a dialog
// of its own built from its template, a picture of the main window, and an analysis saved
// through the File menu and opened again.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/editing/AltDlg.h"
#include "app/editing/HierarchyDlg.h"
#include "app/editing/HierarchyResources.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/BackupOptsDlg.h"
#include "app/shell/CAboutDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/tests/Scratch.h"
#include "base/tests/childprocess.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "platform/core/CDialog.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

// Each test's program keeps its settings and files in a folder of the test's own.
class Program : public ProgramTest {
protected:
    Program() : ProgramTest("qzn60-qt") {}
};

bool Contains(const std::vector<std::u16string>& texts, std::u16string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The program run on its own with the arguments; what it wrote to standard error goes to the
// file. Its exit code, or -1 when it did not end within the time (it is then killed).
int RunProgram(const std::vector<std::string>& args, const fs::path& errors) {
    std::vector<char*> argv{const_cast<char*>(QZN60_PROGRAM)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    int spawned = posix_spawn(&child, QZN60_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (!testsupport::WaitForExit(child, std::chrono::minutes(3), status)) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        CWnd& timed = *dialog.GetDlgItem(IDC_BACKUP_TIMED);
        CWnd& keep = *dialog.GetDlgItem(IDC_BACKUP_KEEP_COPY);
        CWnd& minutes = *dialog.GetDlgItem(IDC_BACKUP_MINUTES);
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
    Start();
    ASSERT_EQ(MenuTitles(frame()).at(0), u"&File");

    alter* bus = makealter(theAnalysis->numalts(), theAnalysis);
    bus->setname(u"Bus");
    theAnalysis->addalt(bus);
    frame().AnalysisChanged(18, nullptr);
    ASSERT_TRUE(theCurrentDoc->IsModified());

    fs::path plan = folder / "Plan.qzn";
    FileDialogAnswer saveAs(plan, false);
    ASSERT_TRUE(ChooseMenuItem(frame(), 0, u"&Save\tCtrl+S"));
    ASSERT_TRUE(saveAs.Wait()) << "no Save As dialog";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(plan) && !theCurrentDoc->IsModified(); }));
    EXPECT_EQ(theCurrentDoc->filePath, base::fromUtf8(plan.string()));

    ASSERT_TRUE(ChooseMenuItem(frame(), 0, u"&New\tCtrl+N"));
    ASSERT_TRUE(WaitUntil([&] { return theAnalysis->numalts() == 1; }));

    FileDialogAnswer open(plan, true);
    ASSERT_TRUE(ChooseMenuItem(frame(), 0, u"&Open...\tCtrl+O"));
    ASSERT_TRUE(open.Wait()) << "no Open dialog";
    ASSERT_TRUE(WaitUntil([&] { return theAnalysis->numalts() == 2; }));
    EXPECT_EQ(std::u16string(theAnalysis->a(1)->name()), u"Bus");
    EXPECT_EQ(theCurrentDoc->GetPathName(), base::fromUtf8(plan.string()));
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

// A file named on the command line of a screenshot run that brings up a message box: nobody is
// there to answer it, so its default button is taken and its text goes to standard error, and
// the run goes on to its picture.
TEST_F(Program, AScreenshotRunOfABadFileEndsWithTheMessagesOnStandardError) {
    qznanalysis sound;
    sound.initqz(true);
    fs::path soundFile = folder / "sound.qzn";
    ASSERT_TRUE(sound.saveqz(base::fromUtf8(soundFile.string()).c_str()));
    const std::string bytes = ReadFile(soundFile);
    ASSERT_GT(bytes.size(), 100u);
    std::string newer = bytes;
    newer.replace(14, 4, "99.0");
    std::mt19937 generator(15);
    std::string noise(3000, '\0');
    for (char& c : noise)
        c = static_cast<char>(generator() & 0xFF);
    fs::create_directory(folder / "folder.qzn");

    struct Case {
        std::string name;
        std::string bytes; // not written for the folder
        std::string said;  // the model's text, under the file's name
    };
    const std::vector<Case> cases = {
        {"cut.qzn", bytes.substr(0, bytes.size() / 2), "IO Error"},
        {"random.qzn", noise, "Not a Corvane File"},
        {"empty.qzn", "", "Not a Corvane File"},
        {"folder.qzn", "", ""},
        {"type99.qzn", newer,
         "QZN file type 99 is greater than this version's type of 54.  May cause read errors"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = folder / c.name;
        if (!fs::is_directory(file)) WriteFile(file, c.bytes);
        fs::path shot = folder / (c.name + ".png");
        fs::path errors = folder / (c.name + ".err");
        EXPECT_EQ(RunProgram({file.string(), "--screenshot=" + shot.string()}, errors), 0);
        std::string said = ReadFile(errors);
        // A folder is named for what it is.
        std::string refused = "Could not open file " + file.string() +
                              (fs::is_directory(file) ? ": it is a folder, not a file" : "");
        std::string box = c.said.empty() ? refused : file.string() + ":\n" + c.said;
        EXPECT_NE(said.find("message box \"Error\", answered OK:\n" + box + "\n"),
                  std::string::npos)
            << said;
        EXPECT_TRUE(fs::exists(shot)) << said;
    }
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

// The Edit menu's alternative commands on an example analysis, as a user gives them: three
// random alternatives, then all alternatives deleted after the question, and nothing to undo.
TEST_F(Program, RandomAlternativesThenDeleteAllThroughTheEditMenu) {
    fs::path example = fs::path(QZN_EXAMPLES_DIR) / "site-selection.qzn";
    fs::path copy = folder / "site-selection.qzn";
    fs::copy_file(example, copy);
    StartWith(copy);
    int before = theAnalysis->numalts();
    ASSERT_GT(before, 1);

    std::u16string title;
    WhenModalShown([&] {
        title = ModalTitle();
        CWnd* edit = CWnd::GetFocus();
        if (!edit) return;
        PressKey(*edit, VK_END);
        PressKey(*edit, VK_BACK);
        PressKey(*edit, VK_BACK);
        Type(*edit, u"3");
        if (CWnd* dialog = edit->GetParent())
            if (CWnd* ok = dialog->GetDlgItem(IDOK)) Click(*ok);
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), 1, u"Generate Random Alternatives"));
    ASSERT_TRUE(WaitUntil([&] { return theAnalysis->numalts() == before + 3; }));
    EXPECT_EQ(title, u"Number of alternatives to generate:");
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(std::u16string(theAnalysis->a(before + k - 1)->name()),
                  u"Random Alternative 00" + std::u16string(1, char16_t(u'0' + k)));

    std::u16string asked;
    WhenModalShown([&] {
        asked = ModalText();
        AnswerModal(IDOK);
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), 1, u"Delete All Alternati&ves"));
    ASSERT_TRUE(WaitUntil([&] { return theAnalysis->numalts() == 1; }));
    EXPECT_EQ(asked, u"OK to delete all Sites?") << "the example calls its alternatives sites";
    std::vector<std::u16string> items = MenuItems(frame(), 1);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), u"&Undo");
    EXPECT_FALSE(ChooseMenuItem(frame(), 1, u"&Undo")) << "nothing to undo: greyed";

    if (const char* keep = std::getenv("QZN_SCREENSHOT_DIR")) {
        EXPECT_TRUE(platform::qt::SaveScreenshot(frame(), fs::path(keep) / "edit-menu.png"));
    }
}

// Edit > Add of a measure category, by the keyboard as a user picks the measure: the list of
// measures takes the first Down (the second measure is chosen) and Return selects it; the new
// category belongs to that measure.
TEST_F(Program, ThePickedMeasureOfANewCategoryIsTheOneTheFirstDownChose) {
    StartWithCopyOf("supplier-choice.qzn");
    measure* second = theAnalysis->m(theAnalysis->measures.getstrindex(u"Delivery time"));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->numcats(), 0);
    // Each dialog is looked for once the one before it is answered, and typed into once it is
    // the active window: under a window manager they take their time.
    auto rowAfterDown = std::make_shared<int>(-1);
    WhenModal<AddDlg>([rowAfterDown](AddDlg& add) {
        WhenModal<QZGetName>([rowAfterDown](QZGetName& pick) {
            EXPECT_EQ(pick.GetWindowText(), u"Measure for category to add:");
            EXPECT_TRUE(WaitUntilActive(pick, 10000)) << "the list of measures never came up";
            PressKeyWhereFocused(VK_DOWN);
            *rowAfterDown = ShownRow(*pick.GetDlgItem(IDC_PICK_LIST));
            WhenModal<CatDlg>([](CatDlg& properties) { Click(*properties.GetDlgItem(IDOK)); });
            PressKeyWhereFocused(VK_RETURN);
        });
        Click(*add.GetDlgItem(IDC_CHOOSE_CATEGORY));
        Click(*add.GetDlgItem(IDOK));
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Edit"), u"&Add..."));
    ASSERT_TRUE(WaitUntil([&] { return second->numcats() == 1 && ModalTitle().empty(); }))
        << "no category added to Delivery time";
    // Defect rate, Delivery time, Unit cost: the second row.
    EXPECT_EQ(*rowAfterDown, 1);
}

// A question the test does not answer: the test fails with the box's title and text once the box
// has stood unanswered for a while, and the box is cancelled, so the command returns and
// nothing is deleted, instead of the test waiting inside the box until its time-out.
TEST_F(Program, AMessageBoxNobodyAnswersFailsTheTestWithWhatItSays) {
    StartWithCopyOf("site-selection.qzn");
    const int before = theAnalysis->numalts();
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter caught(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        ChooseMenuItem(frame(), 1, u"Delete All Alternati&ves");
        WaitUntil([&] { return failures.size() > 0 && ModalText().empty(); },
                  kUnansweredBoxMs + 20000);
    }
    ASSERT_EQ(failures.size(), 1) << "the box was not reported";
    const std::string said = failures.GetTestPartResult(0).message();
    EXPECT_NE(said.find("\"Confirm\": \"OK to delete all Sites?\""), std::string::npos) << said;
    EXPECT_EQ(ModalText(), u"") << "the box is still open";
    EXPECT_EQ(theAnalysis->numalts(), before) << "the box was not cancelled";
}

} // namespace
