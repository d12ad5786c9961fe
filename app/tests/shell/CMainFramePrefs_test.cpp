// The main frame's Preferences commands, driven as the user drives them.
#include <gtest/gtest.h>

#include <fstream>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "base/text.h"

namespace {

// Sends the Preferences commands to the main frame and checks what they leave behind in the
// analysis, the frame's view preferences and the document's modified flag. Answers to file dialogs
// and message boxes are queued on user first, because SendMessage returns only once the command
// has run. The save and load tests use real files in configDir.
class MainFramePrefsTest : public shelltest::ShellTest {
protected:
    MainFramePrefsTest() { Start(); }

    qznanalysis& a() { return *theAnalysis; }
    void Command(int id) { frame().SendMessage(WM_COMMAND, id); }
    std::u16string Path(const char* name) { return base::u16((configDir / name).string()); }
};

TEST_F(MainFramePrefsTest, SavedPreferencesLoadBackIntoTheAnalysis) {
    a().words[static_cast<int>(vocab::alternative)] = u"Site";
    a().udecimals = 6;
    a().backupmins = 45;
    frame().viewPrefs.ForView(116)->modified = true;
    frame().viewPrefs.ForView(116)->colors[4] = RGB(4, 4, 4);
    user.ChooseFile(Path("mine.qzp"));
    Command(ID_SAVE_PREFERENCES);
    ASSERT_TRUE(std::filesystem::exists(configDir / "mine.qzp"));
    const auto& save = user.Asked().back();
    EXPECT_FALSE(save.open);
    // The dialog asks before it replaces an existing file.
    EXPECT_TRUE(save.type & OFN_OVERWRITEPROMPT);
    EXPECT_EQ(save.filter, u"QZN Preferences Files (*.qzp)|*.qzp|All Files (*.*)|*.*||");
    EXPECT_FALSE(theCurrentDoc->IsModified());

    // Each saved value is replaced by a different one, so udecimals going 6, 2, 6 shows that the
    // load read the file.
    a().words[static_cast<int>(vocab::alternative)] = u"Option";
    a().udecimals = 2;
    a().backupmins = 5;
    frame().viewPrefs.SetDefaults();
    user.ChooseFile(Path("mine.qzp"));
    Command(ID_LOAD_PREFERENCES);
    EXPECT_TRUE(user.Asked().back().open);
    EXPECT_EQ(a().word(vocab::alternative), u"Site");
    EXPECT_EQ(a().udecimals, 6);
    EXPECT_EQ(a().backupmins, 45);
    EXPECT_EQ(frame().viewPrefs.ForView(116)->colors[4], RGB(4, 4, 4));
    EXPECT_TRUE(theCurrentDoc->IsModified());
}

TEST_F(MainFramePrefsTest, FailuresAreReportedAndChangeNothing) {
    // The folder does not exist, so the file cannot be created.
    user.ChooseFile(Path("no folder/mine.qzp"))
        .ExpectMessageBox(u"Failed to save preference data", IDOK, u"Error");
    Command(ID_SAVE_PREFERENCES);

    std::ofstream(configDir / "text.qzp") << "not xml";
    // Well-formed XML of the wrong kind, which gets another message than plain text does.
    std::ofstream(configDir / "other.qzp") << "<Preferences/>";
    a().udecimals = 4;
    // Answers are used in order: the first load gets text.qzp, the second other.qzp, the third is
    // cancelled, and the last cancel is for the save.
    user.ChooseFile(Path("text.qzp"))
        .ExpectMessageBox(u"Couldn't open preferences file", IDOK, u"Error")
        .ChooseFile(Path("other.qzp"))
        .ExpectMessageBox(u"Not an QZN Preferences file", IDOK, u"Error")
        .CancelFileDialog()
        .CancelFileDialog();
    Command(ID_LOAD_PREFERENCES);
    Command(ID_LOAD_PREFERENCES);
    Command(ID_LOAD_PREFERENCES);
    Command(ID_SAVE_PREFERENCES);
    EXPECT_EQ(a().udecimals, 4);
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

TEST_F(MainFramePrefsTest, TheOptionCommandsOpenTheirDialogs) {
    // The first entry spells out std::pair to give the list its element type; the bare braces
    // after it could not be deduced.
    for (auto [command, dialog] : {std::pair{ID_NAME_PREFERENCES, IDD_NAME_OPTIONS},
                                   {ID_UTILITY_PREFERENCES, IDD_UTILITY_OPTIONS},
                                   {ID_BACKUP_PREFERENCES, IDD_BACKUP_OPTIONS}}) {
        user.RunDialog(dialog, [](CDialog& d) { d.ClickButton(IDCANCEL); });
        Command(command);
        EXPECT_TRUE(user.Done()) << command;
    }
}

} // namespace
