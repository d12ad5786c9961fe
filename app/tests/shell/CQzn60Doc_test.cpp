#include "app/shell/CQzn60Doc.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "ShellTestSupport.h"
#include "app/resources/ResourceIds.h"
#include "app/tests/views/GroupAnswers.h"
#include "base/tests/Watchdog.h"
#include "base/tests/childprocess.h"
#include "base/text.h"
#include "model/core/ViewPreference.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/typedarrs.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/mavgrpinput.h"
#include "model/prefs/tradeset.h"
#include "platform/core/MessageQueue.h"

namespace {

namespace fs = std::filesystem;

// The program started on a fresh analysis, with a folder for its files.
class DocTest : public shelltest::ShellTest {
protected:
    DocTest() {
        folder = configDir / "files";
        fs::create_directories(folder);
        Start();
    }
    ~DocTest() override { CQzn60Doc::makeGroupDevice = nullptr; }

    std::u16string In(const std::string& name) const {
        return base::fromUtf8((folder / name).string());
    }
    static fs::path Native(const std::u16string& path) { return fs::path(base::toUtf8(path)); }
    static std::string Read(const std::u16string& path) {
        std::ifstream in(Native(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::u16string& path, const std::string& bytes) {
        std::ofstream(Native(path), std::ios::binary) << bytes;
    }
    static bool Exists(const std::u16string& path) { return fs::exists(Native(path)); }

    // A change the user made: a second alternative with a name of its own.
    void Edit(const char16_t* name = u"Bus") {
        alter* x = makealter(theAnalysis->numalts(), theAnalysis);
        x->setname(name);
        theAnalysis->addalt(x);
        frame().AnalysisChanged(18, nullptr);
    }
    // Save As through the document's command with the name chosen in the dialog.
    bool SaveAs(const std::u16string& path) {
        user.ChooseFile(path);
        return theCurrentDoc->DoSave({});
    }
    std::vector<std::u16string> RecentFiles() const {
        std::vector<std::u16string> out;
        for (int i = 0; i < app.m_pRecentFileList->GetCount(); ++i)
            out.push_back((*app.m_pRecentFileList)[i]);
        return out;
    }
    std::u16string AltName(int i) const { return theAnalysis->a(i)->name(); }

    fs::path folder;
};

} // namespace

// ---- New, Open and Save on disk ----

TEST_F(DocTest, SaveNewAndOpenAgain) {
    std::u16string plan = In("Plan.qzn");
    Edit();
    ASSERT_TRUE(theCurrentDoc->IsModified());
    ASSERT_TRUE(SaveAs(plan));
    EXPECT_FALSE(theCurrentDoc->IsModified());
    EXPECT_EQ(theCurrentDoc->GetPathName(), plan);
    EXPECT_EQ(theCurrentDoc->GetTitle(), u"Plan.qzn");
    EXPECT_EQ(theCurrentDoc->filePath, plan);
    EXPECT_EQ(theAnalysis->fullpath, plan);
    EXPECT_EQ(theAnalysis->filename, u"Plan.qzn");
    EXPECT_EQ(RecentFiles(), std::vector<std::u16string>{plan});
    EXPECT_EQ(Read(plan).substr(0, 13), "KVTPREFERENC"
                                        "E");

    app.OnFileNew();
    EXPECT_EQ(theAnalysis->numalts(), 1);
    EXPECT_EQ(theCurrentDoc->filePath, u"");

    user.ChooseFile(plan);
    app.OnFileOpen();
    ASSERT_NE(theCurrentDoc, nullptr);
    EXPECT_FALSE(theCurrentDoc->readFailed);
    EXPECT_FALSE(theCurrentDoc->IsModified());
    EXPECT_EQ(theCurrentDoc->GetPathName(), plan);
    ASSERT_EQ(theAnalysis->numalts(), 2);
    EXPECT_EQ(AltName(1), u"Bus");
    EXPECT_EQ(app.GetDocTemplates()[0]->GetDocuments().size(), 1u);
    EXPECT_TRUE(user.Done());
}

// File Open closes the previous document after it has read the new one: afterwards nothing is
// closing any more, so the status text follows the analysis and the autosave copy is written.
TEST_F(DocTest, AfterFileOpenNothingIsClosing) {
    std::u16string plan = In("Plan.qzn");
    ASSERT_TRUE(SaveAs(plan));
    app.OnFileNew();
    user.ChooseFile(plan);
    app.OnFileOpen();
    ASSERT_EQ(theCurrentDoc->filePath, plan);
    EXPECT_FALSE(frame().closing);
    theAnalysis->curtrades()->setname(u"Renamed");
    frame().UpdateStatusText();
    EXPECT_EQ(frame().m_wndStatusBar.GetPaneText(1), u"PS: Renamed");
    EXPECT_TRUE(theCurrentDoc->AutoSave());
    EXPECT_TRUE(Exists(In("Plan.QZS")));
}

TEST_F(DocTest, FileOpenAsksTheSaveQuestionAndCancelKeepsEverything) {
    std::u16string plan = In("Plan.qzn");
    ASSERT_TRUE(SaveAs(plan));
    Edit(u"Tram");
    CQzn60Doc* before = theCurrentDoc;
    user.ExpectMessageBox(u"Save changes to Plan.qzn?", IDCANCEL);
    app.OnFileOpen();
    EXPECT_EQ(theCurrentDoc, before);
    EXPECT_EQ(theAnalysis->numalts(), 2);
    // Cancelling the Open dialog leaves the document too.
    user.ExpectMessageBox(u"Save changes to Plan.qzn?", IDNO).CancelFileDialog();
    app.OnFileOpen();
    EXPECT_EQ(theCurrentDoc, before);
    EXPECT_EQ(AltName(1), u"Tram");
}

// A file that cannot be read leaves no half-read analysis: the error, then a new analysis.
TEST_F(DocTest, FileOpenOfAMissingFileStartsANewAnalysis) {
    Edit();
    std::u16string missing = In("missing.qzn");
    user.ExpectMessageBox(u"Save changes to Untitled1?", IDNO)
        .ChooseFile(missing)
        .ExpectMessageBox(u"Could not open file " + missing + u": the file does not exist", IDOK,
                          u"Error", MB_OK);
    app.OnFileOpen();
    ASSERT_NE(theCurrentDoc, nullptr);
    EXPECT_FALSE(theCurrentDoc->readFailed);
    EXPECT_EQ(theCurrentDoc->GetPathName(), u"");
    EXPECT_EQ(theAnalysis->numalts(), 1);
    EXPECT_TRUE(RecentFiles().empty());
    EXPECT_EQ(app.GetDocTemplates()[0]->GetDocuments().size(), 1u);
}

// A named pipe under an analysis file's name (mkfifo x.qzn), or a device, would hold the
// program for ever before its window opened: File Open, a recent file and the command line
// refuse it at once, naming it, and go on with a new analysis.
TEST_F(DocTest, APipeOrDeviceNamedAsAFileIsRefusedAtOnce) {
    const testsupport::Watchdog watchdog(60, "the program waited on a pipe or device");
    const std::u16string pipe = In("x.qzn");
    ASSERT_EQ(::mkfifo(Native(pipe).c_str(), 0666), 0);
    const std::u16string pipeRefused =
        u"Could not open file " + pipe + u": it is a named pipe, not a file";
    user.ChooseFile(pipe).ExpectMessageBox(pipeRefused, IDOK, u"Error", MB_OK);
    app.OnFileOpen();
    ASSERT_NE(theCurrentDoc, nullptr);
    EXPECT_EQ(theCurrentDoc->GetPathName(), u"");
    EXPECT_EQ(theAnalysis->numalts(), 1);

    user.ChooseFile(u"/dev/zero")
        .ExpectMessageBox(u"Could not open file /dev/zero: it is a device, not a file", IDOK,
                          u"Error", MB_OK);
    app.OnFileOpen();
    EXPECT_EQ(theCurrentDoc->GetPathName(), u"");

    // A recent-file entry that has become a pipe since.
    app.AddToRecentFileList(pipe);
    user.ExpectMessageBox(pipeRefused, IDOK, u"Error", MB_OK);
    app.OnOpenRecentFile(ID_FILE_MRU_FILE1);
    EXPECT_EQ(theCurrentDoc->GetPathName(), u"");
    EXPECT_TRUE(RecentFiles().empty());
    EXPECT_TRUE(user.Done());
    EXPECT_TRUE(fs::is_fifo(Native(pipe)));
}

TEST_F(DocTest, FileOpenOfAForeignFileStartsANewAnalysis) {
    std::u16string notes = In("notes.qzn");
    Write(notes, "These are not the droids you are looking for.");
    Edit();
    theCurrentDoc->SetModifiedFlag(false);
    user.ChooseFile(notes).ExpectMessageBox(notes + u":\nNot a Corvane File", IDOK, u"Error");
    app.OnFileOpen();
    ASSERT_NE(theCurrentDoc, nullptr);
    EXPECT_FALSE(theCurrentDoc->readFailed);
    EXPECT_EQ(theAnalysis->numalts(), 1);
    EXPECT_EQ(Read(notes), "These are not the droids you are looking for.");
}

// A damaged file the library repairs opens, says once what was repaired, and stays modified
// until the repaired form is saved.
TEST_F(DocTest, ARepairedFileSaysWhatWasRepairedAndOpensModified) {
    std::u16string damaged = In("Damaged.qzn");
    goal* top = theAnalysis->g(0);
    measure* only = theAnalysis->m(0);
    // The overall goal stored without its measure, which still names it as parent.
    top->members.Detach(only);
    ASSERT_TRUE(theAnalysis->saveqz(damaged.c_str()));
    top->members.Add(only);
    theCurrentDoc->SetModifiedFlag(false);

    std::u16string said = u"The file " + damaged + u" was damaged and has been repaired:\nGoal \"" +
                          top->namestr() + u"\": members rebuilt from their parents";
    user.ChooseFile(damaged).ExpectMessageBox(said, IDOK, u"", MB_ICONWARNING | MB_OK);
    app.OnFileOpen();
    EXPECT_TRUE(user.Done());
    std::size_t boxes = 0;
    for (const auto& q : user.Asked())
        boxes += q.kind == platform::ScriptedResponder::Kind::MessageBox;
    EXPECT_EQ(boxes, 1u);
    ASSERT_NE(theCurrentDoc, nullptr);
    EXPECT_FALSE(theCurrentDoc->readFailed);
    EXPECT_TRUE(theCurrentDoc->IsModified());
    EXPECT_EQ(theCurrentDoc->GetPathName(), damaged);
    EXPECT_EQ(theAnalysis->g(0)->members.GetItemsInContainer(), 1);

    // Saved, the repaired form opens without a word.
    ASSERT_TRUE(theCurrentDoc->DoSave(damaged));
    EXPECT_FALSE(theCurrentDoc->IsModified());
    app.OnFileNew();
    user.ChooseFile(damaged);
    app.OnFileOpen();
    EXPECT_TRUE(user.Done());
    EXPECT_FALSE(theCurrentDoc->IsModified());
    EXPECT_TRUE(theAnalysis->lastreadrepairs().empty());
}

// A file that cannot be opened is refused with the system's reason: one the user may not read
// (permissions do not bind the superuser the tests run as, so this runs as an ordinary user),
// a link that leads round in a circle, a name that leads nowhere.
TEST_F(DocTest, AFileThatCannotBeOpenedIsRefusedWithItsReason) {
    std::u16string locked = In("Locked.qzn"), loop = In("Loop.qzn"), missing = In("Gone.qzn");
    ASSERT_TRUE(SaveAs(locked));
    app.OnFileNew();
    ASSERT_EQ(::chmod(Native(locked).c_str(), 0), 0);
    fs::create_symlink(Native(In("Round.qzn")), Native(loop));
    fs::create_symlink(Native(loop), Native(In("Round.qzn")));
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(configDir.c_str(), 0777), 0);
    const struct {
        std::u16string file;
        std::u16string why;
    } cases[] = {{locked, u"permission was denied"},
                 {loop, u"its symbolic links lead round in a circle"},
                 {missing, u"the file does not exist"}};
    auto asTheUser = [&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(base::toUtf8(c.file));
            user.ChooseFile(c.file).ExpectMessageBox(
                u"Could not open file " + c.file + u": " + c.why, IDOK, u"Error", MB_OK);
            app.OnFileOpen();
            EXPECT_TRUE(user.Done());
            ASSERT_NE(theCurrentDoc, nullptr);
            EXPECT_EQ(theCurrentDoc->GetPathName(), u"");
        }
    };
    EXPECT_TRUE(testsupport::RunUnprivileged(asTheUser));
}

// On a read-only disk, saving over the file that was opened there says so, as a new file on
// the disk does; a backup copy that cannot be made there says so too.
TEST_F(DocTest, ASaveOnAReadOnlyDiskGivesThatReason) {
    const fs::path disk = folder / "disk";
    ASSERT_TRUE(fs::create_directory(disk));
    const std::u16string plan = base::fromUtf8((disk / "Plan.qzn").string());
    const std::u16string other = base::fromUtf8((disk / "Other.qzn").string());
    auto onTheDisk = [&] {
        ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m"), 0) << errno;
        Edit(u"Ferry");
        ASSERT_TRUE(SaveAs(plan));
        ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0)
            << errno;
        const std::string saved = Read(plan);
        Edit(u"Tram");
        for (const std::u16string& target : {plan, other}) {
            user.ChooseFile(target).ExpectMessageBox(u"Could not open file " + target +
                                                         u": the disk is read-only",
                                                     IDOK, u"Error", MB_OK);
            EXPECT_FALSE(theCurrentDoc->DoSave({}));
            EXPECT_TRUE(user.Done());
        }
        theAnalysis->keepbackup = true;
        user.ExpectMessageBox(u"Could not open file " + BackupPath(plan) +
                                  u": the disk is read-only",
                              IDOK, u"Error", MB_OK)
            .ExpectMessageBox(u"Could not open file " + plan + u": the disk is read-only", IDOK,
                              u"Error", MB_OK);
        EXPECT_FALSE(theCurrentDoc->DoSave(plan));
        EXPECT_TRUE(user.Done());
        EXPECT_TRUE(theCurrentDoc->IsModified());
        EXPECT_EQ(Read(plan), saved);
    };
    bool unavailable = false;
    EXPECT_TRUE(testsupport::RunWithOwnMounts(onTheDisk, unavailable));
    if (unavailable) GTEST_SKIP() << "this system allows no mounts of a process's own";
}

// A file the user may read but not write (read-only media, a shared folder, installed examples)
// opens; Save then asks for a name instead of writing over it. Permissions do not bind the
// superuser the tests run as, so the user's part runs as an ordinary user.
TEST_F(DocTest, AFileThatMayNotBeWrittenOpensAndSaveAsksForAName) {
    std::u16string plan = In("Plan.qzn"), copy = In("Copy.qzn");
    Edit(u"Ferry");
    ASSERT_TRUE(SaveAs(plan));
    const std::string saved = Read(plan);
    app.OnFileNew();
    ASSERT_EQ(::chmod(Native(plan).c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(configDir.c_str(), 0777), 0);
    auto asTheUser = [&] {
        user.ChooseFile(plan);
        app.OnFileOpen();
        ASSERT_NE(theCurrentDoc, nullptr);
        ASSERT_FALSE(theCurrentDoc->readFailed);
        EXPECT_TRUE(theCurrentDoc->readOnly);
        EXPECT_EQ(theCurrentDoc->GetPathName(), plan);
        ASSERT_EQ(theAnalysis->numalts(), 2);
        EXPECT_EQ(AltName(1), u"Ferry");
        Edit(u"Tram");
        // Choosing the file itself in the Save As dialog is refused.
        user.ChooseFile(plan).ExpectMessageBox(
            u"Could not open file " + plan + u": permission was denied", IDOK, u"Error", MB_OK);
        EXPECT_FALSE(theCurrentDoc->DoFileSave());
        EXPECT_TRUE(theCurrentDoc->IsModified());
        EXPECT_TRUE(theCurrentDoc->readOnly);
        user.ChooseFile(copy);
        EXPECT_TRUE(theCurrentDoc->DoFileSave());
        EXPECT_FALSE(theCurrentDoc->readOnly);
        EXPECT_EQ(theCurrentDoc->GetPathName(), copy);
        // The copy is the document's file now: Save writes it without asking.
        Edit(u"Bus");
        EXPECT_TRUE(theCurrentDoc->DoFileSave());
        EXPECT_FALSE(theCurrentDoc->IsModified());
        EXPECT_TRUE(user.Done());
    };
    EXPECT_TRUE(testsupport::RunUnprivileged(asTheUser));
    EXPECT_EQ(Read(plan), saved);
    qznanalysis reread;
    reread.initqz(true);
    ASSERT_TRUE(reread.readqz(copy.c_str()));
    ASSERT_EQ(reread.numalts(), 4);
    EXPECT_EQ(std::u16string(reread.a(3)->name()), u"Bus");
}

// ---- backup ----

TEST_F(DocTest, KeepBackupCopiesANonEmptyFileToBak) {
    std::u16string plan = In("Plan.qzn"), bak = In("Plan.BAK");
    theAnalysis->keepbackup = true;
    ASSERT_TRUE(SaveAs(plan)); // Save As: no backup of a file the user chose anew
    EXPECT_FALSE(Exists(bak));
    std::string first = Read(plan);
    Write(bak, "an older backup");
    Edit();
    ASSERT_TRUE(theCurrentDoc->DoFileSave());
    EXPECT_EQ(Read(bak), first);
    EXPECT_NE(Read(plan), first);
    EXPECT_FALSE(theCurrentDoc->IsModified());
}

TEST_F(DocTest, NoBackupOfAnEmptyFileOrWithTheOptionOff) {
    std::u16string plan = In("Plan.qzn"), bak = In("Plan.BAK");
    Write(plan, "");
    theAnalysis->keepbackup = true;
    ASSERT_TRUE(theCurrentDoc->DoSave(plan));
    EXPECT_FALSE(Exists(bak));
    theAnalysis->keepbackup = false;
    ASSERT_TRUE(theCurrentDoc->DoSave(plan));
    EXPECT_FALSE(Exists(bak));
    EXPECT_FALSE(Read(plan).empty());
}

// ---- autosave ----

TEST_F(DocTest, TimedBackupWritesTheQzsCopyAndLeavesTheDocumentAlone) {
    std::u16string plan = In("Plan.qzn"), qzs = In("Plan.QZS");
    theAnalysis->autobackup = true;
    theAnalysis->backupmins = 5;
    ASSERT_TRUE(SaveAs(plan));
    Edit(u"Ferry");
    std::u16string title = theAnalysis->filename;
    clock.Advance(299999);
    platform::PumpMessages();
    EXPECT_FALSE(Exists(qzs));
    clock.Advance(1);
    platform::PumpMessages();
    ASSERT_TRUE(Exists(qzs));
    // The copy holds the edit; the document is still the modified Plan.qzn.
    EXPECT_NE(Read(qzs), Read(plan));
    EXPECT_TRUE(theCurrentDoc->IsModified());
    EXPECT_EQ(theCurrentDoc->filePath, plan);
    EXPECT_EQ(theCurrentDoc->GetPathName(), plan);
    EXPECT_EQ(theAnalysis->fullpath, plan);
    EXPECT_EQ(theAnalysis->filename, title);
    EXPECT_EQ(RecentFiles(), std::vector<std::u16string>{plan});
    // Exit still asks.
    user.ExpectMessageBox(u"Save changes to Plan.qzn?", IDCANCEL);
    frame().SendMessage(WM_CLOSE);
    EXPECT_TRUE(user.Done());
    // The copy reads back with the edit.
    qznanalysis copy;
    copy.initqz(true);
    ASSERT_TRUE(copy.readqz(qzs.c_str()));
    ASSERT_EQ(copy.numalts(), 2);
    EXPECT_EQ(std::u16string(copy.a(1)->name()), u"Ferry");
}

TEST_F(DocTest, NoAutosaveCopyWithoutAFileOrWhileClosing) {
    theAnalysis->autobackup = true;
    theAnalysis->backupmins = 1;
    app.OnFileNew();
    clock.Advance(60000);
    platform::PumpMessages();
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(theCurrentDoc->AutoSave());
    theCurrentDoc->filePath = In("Plan.qzn");
    frame().closing = true;
    EXPECT_TRUE(theCurrentDoc->AutoSave());
    EXPECT_TRUE(fs::is_empty(folder));
}

// ---- failed saves ----

// The tests run as root, for whom a read-only folder is writable: a folder that cannot hold
// the file is made by putting an ordinary file where the folder should be.
TEST_F(DocTest, ASaveWhoseFileCannotBeMadeFailsAndKeepsTheDocumentModified) {
    Write(In("blocker"), "a file, not a folder");
    std::u16string target = In("blocker/Plan.qzn");
    Edit();
    user.ChooseFile(target).ExpectMessageBox(
        u"Could not open file " + target + u": the folder does not exist", IDOK, u"Error", MB_OK);
    EXPECT_FALSE(theCurrentDoc->DoSave({}));
    EXPECT_TRUE(theCurrentDoc->IsModified());
    EXPECT_EQ(theCurrentDoc->GetPathName(), u"");
    EXPECT_EQ(theCurrentDoc->filePath, u"");
    EXPECT_TRUE(RecentFiles().empty());
    // So the exit still asks.
    user.ExpectMessageBox(u"Save changes to Untitled1?", IDCANCEL);
    frame().SendMessage(WM_CLOSE);
    EXPECT_TRUE(user.Done());
}

// ---- recent files and dropped files ----

TEST_F(DocTest, RecentFileAsksTheSaveQuestionFirst) {
    std::u16string plan = In("Plan.qzn");
    ASSERT_TRUE(SaveAs(plan));
    app.OnFileNew();
    Edit(u"Unsaved");
    std::u16string question = u"Save changes to " + theCurrentDoc->GetTitle() + u"?";
    user.ExpectMessageBox(question, IDCANCEL);
    app.OnOpenRecentFile(ID_FILE_MRU_FILE1);
    EXPECT_EQ(AltName(1), u"Unsaved");
    EXPECT_TRUE(theCurrentDoc->IsModified());
    user.ExpectMessageBox(question, IDNO);
    app.OnOpenRecentFile(ID_FILE_MRU_FILE1);
    EXPECT_EQ(theCurrentDoc->GetPathName(), plan);
    EXPECT_EQ(theAnalysis->numalts(), 1);
}

TEST_F(DocTest, ADroppedFileOpensThroughFileOpen) {
    std::u16string plan = In("Plan.qzn");
    Edit(u"Saved");
    ASSERT_TRUE(SaveAs(plan));
    app.OnFileNew();
    Edit(u"Unsaved");
    EXPECT_TRUE(frame().AcceptsDroppedFiles());
    std::u16string question = u"Save changes to " + theCurrentDoc->GetTitle() + u"?";
    user.ExpectMessageBox(question, IDCANCEL);
    EXPECT_TRUE(platform::DropFiles(frame(), {plan}));
    EXPECT_EQ(AltName(1), u"Unsaved");
    user.ExpectMessageBox(question, IDNO);
    platform::DropFiles(frame(), {plan, In("other.qzn")});
    EXPECT_EQ(theCurrentDoc->GetPathName(), plan);
    EXPECT_EQ(AltName(1), u"Saved");
    EXPECT_TRUE(user.Done());
}

// ---- what travels with the file ----

TEST_F(DocTest, WindowColoursTravelWithTheFile) {
    std::u16string plan = In("Plan.qzn");
    ViewColours* entry = frame().viewPrefs.ForView(150);
    ASSERT_NE(entry, nullptr);
    entry->colors[0] = RGB(1, 2, 3);
    ASSERT_TRUE(SaveAs(plan));
    frame().SetDefaultViewPreferences();
    EXPECT_NE(frame().viewPrefs.ForView(150)->colors[0], RGB(1, 2, 3));
    app.OnFileNew(); // the open file itself would only be shown again
    user.ChooseFile(plan);
    app.OnFileOpen();
    EXPECT_EQ(frame().viewPrefs.ForView(150)->colors[0], RGB(1, 2, 3));
    EXPECT_EQ(theAnalysis->viewprefs, nullptr);
}

// A window's report of a change marks the document modified only when the analysis saves
// otherwise than it did when it was last opened or saved: a report with nothing changed leaves
// it clear, a change to what the file holds (an alternative, a window colour) sets it, and a
// change taken back after it was reported leaves it set.
TEST_F(DocTest, OnlyAChangeAFileKeepsMarksTheDocumentModified) {
    std::u16string plan = In("Plan.qzn");
    Edit();
    ASSERT_TRUE(SaveAs(plan));
    const struct {
        const char* what;
        std::function<void()> change;
        bool modified;
    } cases[] = {
        {"nothing", [] {}, false},
        {"an alternative added", [this] { Edit(u"Tram"); }, true},
        {"a window colour", [this] { frame().viewPrefs.ForView(150)->colors[0] = RGB(4, 5, 6); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        theCurrentDoc->SetModifiedFlag(false);
        c.change();
        frame().AnalysisChanged(2, nullptr);
        EXPECT_EQ(theCurrentDoc->IsModified(), c.modified);
    }
    theCurrentDoc->SetModifiedFlag(false);
    const std::u16string name = AltName(1);
    theAnalysis->a(1)->setname(u"Coach");
    frame().AnalysisChanged(3, nullptr);
    theAnalysis->a(1)->setname(name.c_str());
    frame().AnalysisChanged(3, nullptr);
    EXPECT_TRUE(theCurrentDoc->IsModified()) << "a change reported stays until a save";
}

// The file holds which preference set is current: choosing another marks the document
// modified, and choosing the file's set again takes the mark back, however often; an edit made
// on the way keeps it, and so does any other report of a change.
TEST_F(DocTest, ChoosingTheFilesSetAgainTakesBackTheMark) {
    std::u16string plan = In("Plan.qzn");
    theAnalysis->addtset(maketradeset(theAnalysis->numtradesets(), theAnalysis));
    theAnalysis->setcurtrades(0, true);
    ASSERT_TRUE(SaveAs(plan));
    auto choose = [this](int set) {
        theAnalysis->setcurtrades(set, true);
        frame().AnalysisChanged(CMainFrame::kHintSetChosen, nullptr);
        return theCurrentDoc->IsModified();
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(choose(1)) << round;
        EXPECT_FALSE(choose(0)) << round;
    }
    EXPECT_TRUE(choose(1));
    Edit(u"Tram");
    EXPECT_TRUE(choose(0)) << "an edit made on the way is lost";
    ASSERT_TRUE(theCurrentDoc->DoFileSave());
    EXPECT_TRUE(choose(1));
    theAnalysis->setcurtrades(0, true);
    frame().AnalysisChanged(2, nullptr);
    EXPECT_TRUE(theCurrentDoc->IsModified()) << "only a set chosen takes the mark back";
}

namespace {

// The analysis as the document takes its form: as it stands, with the window colours handed
// over.
std::string FormAsSaved(CMainFrame& frame) {
    viewpreferencearr* kept = theAnalysis->viewprefs;
    theAnalysis->viewprefs = StoredViewColours(frame.viewPrefs);
    std::string form = theAnalysis->currentform();
    theAnalysis->viewprefs->SetOwnsElements(true);
    delete theAnalysis->viewprefs;
    theAnalysis->viewprefs = kept;
    return form;
}

// A choice as Select/Change Preference Sets makes it with OK: the set, and in a group set the
// respondent, made current, and the choice reported.
void ChooseSet(CMainFrame& frame, tradeset* set, int member = -1) {
    if (member >= 0) {
        if (member == 1) set->setnum(0, respcode::average);
        set->setnum(member, respcode::select);
        set->setcurmem(true);
    }
    theAnalysis->wtsstale = true;
    theAnalysis->setcurtrades(set->index, true);
    frame.changedSet = set;
    frame.AnalysisChanged(CMainFrame::kHintSetChosen, nullptr);
}

} // namespace

// Edits made and taken back by hand, sets, respondents and scenarios chosen, the flag set by a
// window without a report, and saves, in a long pseudo-random walk over an example with a
// named group and a second scenario: after every report the document is modified exactly when
// the form as saved has changed, the change reported by anything but a choice staying marked
// until the next choice or save.
TEST_F(DocTest, TheFlagFollowsTheSavedFormThroughEditsTakenBackAndChoices) {
    const std::u16string plan = In("Walk.qzn");
    fs::copy_file(fs::path(QZN_EXAMPLES_DIR) / "car-purchase.qzn", Native(plan));
    user.ChooseFile(plan);
    app.OnFileOpen();
    ASSERT_FALSE(theCurrentDoc->readFailed);
    qznanalysis& a = *theAnalysis;
    ASSERT_GE(a.numalts(), 3);
    tradeset* second = a.tset(0)->dupts();
    second->setname(u"Second");
    second->uniquename();
    a.addtset(second);
    namedgroup* panel = groupanswers::MakeGroupAnalysis(a);
    if (a.scenarios.GetItemsInContainer() < 2) a.scenarios.add(new Scenario(1, &a));
    a.setcurtrades(0, true);
    ASSERT_TRUE(theCurrentDoc->DoFileSave());
    std::string saved = FormAsSaved(frame());

    // What the toggled edits and the choices stood at when the file was last saved.
    struct Stood {
        double level;
        std::u16string name;
        COLORREF colour;
        int set, member, scenario;
    };
    measure* typed = a.m(0);
    ViewColours& colours = *frame().viewPrefs.ForView(150);
    auto standing = [&]() -> Stood {
        return {a.a(1)->getlevel(typed)->cv(),
                a.a(2)->name(),
                colours.colors[0],
                a.cursetidx,
                panel->curmem,
                a.curscen};
    };
    Stood atSave = standing();

    // After each report the document is modified exactly when the form as saved changed, or
    // when it was modified before and the report is not of a choice.
    int wentBack = 0, stayedChanged = 0, step = 0;
    const char* what = "";
    auto report = [&](int hint, bool before) {
        frame().AnalysisChanged(hint, nullptr);
        const bool changed = FormAsSaved(frame()) != saved;
        const bool choice = hint == CMainFrame::kHintSetChosen;
        ASSERT_EQ(theCurrentDoc->IsModified(), changed || (before && !choice))
            << "step " << step << ": " << what;
        if (choice && before) ++(changed ? stayedChanged : wentBack);
    };
    auto edit = [&](int hint) { report(hint, theCurrentDoc->IsModified()); };
    auto setLevel = [&](double v) {
        a.a(1)->setlev(typed, v);
        frame().changedAlternative = a.a(1);
        edit(4);
    };
    auto setName = [&](const std::u16string& text) {
        a.a(2)->setname(text.c_str());
        edit(3);
    };
    auto setColour = [&](COLORREF c) {
        colours.colors[0] = c;
        edit(2);
    };
    auto choose = [&](tradeset* set, int member = -1) {
        const bool before = theCurrentDoc->IsModified();
        ChooseSet(frame(), set, member);
        report(CMainFrame::kHintSetChosen, before);
    };
    auto chooseScenario = [&](int index) {
        const bool before = theCurrentDoc->IsModified();
        a.curscen = index;
        frame().changedScenario = a.scen(index);
        report(CMainFrame::kHintSetChosen, before);
    };
    const struct {
        const char* what;
        std::function<void(int)> act;
    } steps[] = {
        {"a level typed, or typed back",
         [&](int r) { setLevel(r % 2 ? atSave.level + 1 : atSave.level); }},
        {"a name changed, or changed back",
         [&](int r) { setName(r % 2 ? u"Renamed" : atSave.name); }},
        {"a window colour, or the one saved",
         [&](int r) { setColour(r % 2 ? RGB(1, 2, 3) : atSave.colour); }},
        {"a set chosen", [&](int r) { choose(a.tset(r % a.numtradesets())); }},
        {"a respondent chosen", [&](int r) { choose(panel, r % panel->grpsize()); }},
        {"a scenario chosen",
         [&](int r) { chooseScenario(r % a.scenarios.GetItemsInContainer()); }},
        {"the flag set by a window",
         [&](int) {
             theCurrentDoc->SetModifiedFlag(true);
             ASSERT_TRUE(theCurrentDoc->IsModified());
         }},
        {"everything taken back by hand, the choices last",
         [&](int r) {
             setLevel(atSave.level);
             if (r % 3 != 0) setName(atSave.name);
             setColour(atSave.colour);
             choose(panel, atSave.member);
             chooseScenario(atSave.scenario);
             choose(a.tset(atSave.set));
         }},
        {"a save",
         [&](int) {
             ASSERT_TRUE(theCurrentDoc->DoFileSave());
             ASSERT_FALSE(theCurrentDoc->IsModified());
             saved = FormAsSaved(frame());
             atSave = standing();
         }},
    };
    std::uint64_t state = 99;
    auto draw = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>(state >> 33);
    };
    for (step = 0; step < 600 && !HasFatalFailure(); ++step) {
        const auto& s = steps[draw() % std::size(steps)];
        what = s.what;
        s.act(draw());
    }
    EXPECT_GT(wentBack, 20) << "the walk seldom went back to the saved form";
    EXPECT_GT(stayedChanged, 20);
}

TEST(StoredViewColours, AStoredEntryChangesOnlyTheColoursItNames) {
    ViewColourTable table;
    ViewColourTable defaults;
    viewpreferencearr stored;
    stored.SetOwnsElements(true);
    ViewPreference* p = makeviewpreference();
    p->viewid = IDR_ALTERNATIVE_GRAPH;
    p->itemnames.add(u"Background");
    p->itemnames.add(u"Text");
    p->colors[0] = RGB(9, 9, 9);
    p->colors[1] = RGB(8, 8, 8);
    p->colors[2] = RGB(7, 7, 7); // beyond the names: not taken
    stored.Add(p);
    ViewPreference* stray = makeviewpreference();
    stray->viewid = 999;
    stray->itemnames.add(u"Background");
    stored.Add(stray);
    ApplyStoredViewColours(stored, table);
    EXPECT_EQ(table.vp(50)->colors[0], RGB(9, 9, 9));
    EXPECT_EQ(table.vp(50)->colors[1], RGB(8, 8, 8));
    EXPECT_EQ(table.vp(50)->colors[2], defaults.vp(50)->colors[2]);
    for (int i = 0; i < table.size(); ++i)
        if (i != 50) {
            EXPECT_EQ(table.vp(i)->colors, defaults.vp(i)->colors) << i;
        }
}

TEST_F(DocTest, AFileWithoutStoredColoursResetsThemToTheDefaults) {
    std::u16string plan = In("Plan.qzn");
    qznanalysis other;
    other.initqz(true);
    ASSERT_TRUE(other.saveqz(plan.c_str())); // no view preferences handed over
    frame().viewPrefs.ForView(150)->colors[0] = RGB(1, 2, 3);
    user.ChooseFile(plan);
    app.OnFileOpen();
    EXPECT_EQ(frame().viewPrefs.ForView(150)->colors[0], ViewColourTable().ForView(150)->colors[0]);
}

TEST_F(DocTest, StoredGroupSettingsBecomeTheApplicationsDevice) {
    std::u16string plan = In("Group.qzn");
    theAnalysis->tset(0)->grpkind = 2;
    delete theAnalysis->grpsettings;
    theAnalysis->grpsettings = new mavdirectentry;
    ASSERT_TRUE(SaveAs(plan));
    struct Device : mavdirectentry {
        const char16_t* devname() override { return u"live"; }
    };
    std::uint16_t seen = 0;
    CQzn60Doc::makeGroupDevice = [&seen](mavgrpinput& stored) -> mavgrpinput* {
        seen = stored.isA();
        return new Device;
    };
    app.OnFileNew();
    user.ChooseFile(plan);
    app.OnFileOpen();
    ASSERT_NE(theAnalysis->grpsettings, nullptr);
    EXPECT_EQ(seen, 387);
    EXPECT_EQ(std::u16string(theAnalysis->grpsettings->devname()), u"live");
}
