// The real program on the Qt backend, offscreen: an analysis saved through the File menu and
// opened again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;

// Answers the file dialog once the program shows it.
void AnswerFileDialogWhenShown(const fs::path& file, int triesLeft = 500) {
    // The dialog runs while the menu command that opens it is still being handled, so the answer
    // has to be scheduled beforehand. Each failed try schedules another with one fewer left. With
    // the default there is the first try and up to 500 more, after which it gives up silently.
    platform::qt::RunLater(
        [file, triesLeft] {
            if (!AnswerFileDialog(file) && triesLeft > 0)
                AnswerFileDialogWhenShown(file, triesLeft - 1);
        },
        10);
}

class ProgramOnQt : public QtTest {
protected:
    ProgramOnQt() {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Anything left under that name is removed first, so each test starts with no saved
        // settings.
        folder = fs::temp_directory_path() / ("qzn60-qt-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    ~ProgramOnQt() override {
        // When Start failed there may be no main window to destroy.
        if (app.m_pMainWnd) {
            app.exiting = true;
            app.m_pMainWnd->DestroyWindow();
        }
        // Pending events are handled before the folder is removed, while the program's files still
        // exist.
        Settle();
        fs::remove_all(folder);
    }

    fs::path folder;
    CQzn60App app;
};

} // namespace

TEST_F(ProgramOnQt, SavesThroughTheFileMenuAndOpensItAgain) {
    app.SetCommandLine({u"-nosplash"});
    ASSERT_TRUE(CurrentSession().Start(app));
    Settle();
    CMainFrame& frame = *theMainFrame;
    ASSERT_EQ(MenuTitles(frame).at(0), u"&File");

    alter* bus = makealter(theAnalysis->numalts(), theAnalysis);
    bus->setname(u"Bus");
    theAnalysis->addalt(bus);
    // The document must count as modified before the save, or the wait below for the flag to clear
    // would prove nothing.
    frame.AnalysisChanged(18, nullptr);
    ASSERT_TRUE(theCurrentDoc->IsModified());

    fs::path plan = folder / "Plan.qzn";
    AnswerFileDialogWhenShown(plan);
    ASSERT_TRUE(ChooseMenuItem(frame, 0, u"&Save\tCtrl+S"));
    // Both conditions are needed: the file can exist before the document has cleared its flag.
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(plan) && !theCurrentDoc->IsModified(); }));
    EXPECT_EQ(theCurrentDoc->filePath, base::fromUtf8(plan.string()));

    ASSERT_TRUE(ChooseMenuItem(frame, 0, u"&New\tCtrl+N"));
    // Back to one alternative, so the count of two awaited below can only come from the opened
    // file.
    ASSERT_TRUE(WaitUntil([&] { return theAnalysis->numalts() == 1; }));

    AnswerFileDialogWhenShown(plan);
    ASSERT_TRUE(ChooseMenuItem(frame, 0, u"&Open...\tCtrl+O"));
    ASSERT_TRUE(WaitUntil([&] { return theAnalysis->numalts() == 2; }));
    EXPECT_EQ(std::u16string(theAnalysis->a(1)->name()), u"Bus");
    EXPECT_EQ(theCurrentDoc->GetPathName(), base::fromUtf8(plan.string()));
    EXPECT_FALSE(theCurrentDoc->IsModified());
}
