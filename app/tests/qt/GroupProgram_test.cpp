// A group question in the real program on the Qt backend, offscreen, as a new user would put
// one: the team example opened through File > Open, a Price cell picked in its data matrix,
// Assess > Begin Group Assessment..., Start, four answers typed into the group question
// window (the bars appear), End Group Assessment, OK: the cell holds the consensus with " (G)".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/group/QDlg.h"
#include "app/group/QWin.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60App.h"
#include "app/shell/CSplashWnd.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/GroupQuestionSteps.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/QZSpread.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/ScriptedResponder.h"
#include "platform/core/Services.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/QtTestSupport.h"
#include "platform/tests/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::qt::testing;
using namespace programtest;

// Runs one group question end to end and checks it at three points: the bars while the question is
// open, the answer count in the closing dialog, and the level stored in the model with its cell
// text. The fixture finds and activates a data matrix, and the test turns the measure and
// alternative into the grid cell the question is asked about. Dialogs raised after that are
// answered by one scripted responder, so each script is queued before the menu command that needs
// it.
class GroupProgram : public ProgramTest {
protected:
    GroupProgram() : ProgramTest("qzn60-group-qt") {}
    QZSpread* AnyMatrix() {
        for (CMDIChildWnd* child : frame().MDIChildren())
            if (auto* m = dynamic_cast<QZSpread*>(child->GetActiveView())) {
                frame().MDIActivate(child);
                return m;
            }
        return nullptr;
    }
};

TEST_F(GroupProgram, AGroupAnswersACellOfTheDataMatrix) {
    Start();
    {
        // Set up before the menu command, so the answer is already waiting when the Open dialog
        // appears.
        FileDialogAnswer open(fs::path(QZN_EXAMPLES_DIR) / "team-choice.qzn", true);
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&File"), u"&Open...\tCtrl+O"));
        ASSERT_TRUE(open.Wait()) << "no Open dialog";
    }
    QZSpread* matrix = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (matrix = AnyMatrix()) != nullptr; })) << "no data matrix";
    Settle();
    measure* price = nullptr;
    for (int i = 0; i < theAnalysis->nummeas(); ++i)
        if (std::u16string(theAnalysis->m(i)->name()) == u"Price") price = theAnalysis->m(i);
    ASSERT_NE(price, nullptr);
    alter* estate = theAnalysis->a(0);
    int col = -1;
    // The index in columnObjects doubles as the grid column. It stays -1 when no column shows the
    // measure, and the assertion below then stops the test before GotoCell.
    for (int c = 0; c < static_cast<int>(matrix->columnObjects.size()); ++c)
        if (matrix->columnObjects[c] == price) col = c;
    const int row = matrix->FindObjectRow(estate, false);
    ASSERT_GE(col, 0);
    matrix->grid.GotoCell(col, row);
    Settle();

    // Declared before the scope that holds its address, so it is destroyed after it.
    platform::ScriptedResponder user{platform::testing::FailTest()};
    platform::ServiceScope answering{{.dialogs = &user}};
    QWin* window = AskTheGroup(frame(), user, {u"30000", u"30000", u"34000", u"26000"});
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->EditCount(), 4);
    // 30000 was given twice and shares a bar, so four answers make three bars.
    EXPECT_EQ(window->overlay->Count(), 3) << "one bar per distinct answer";
    if (const char* shot = std::getenv("QZN_GROUP_SCREENSHOT"))
        platform::qt::SaveScreenshot(frame(), shot);

    user.RunDialog(kQEndDlgTemplate, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(120), u"4");
        d.ClickButton(IDOK);
    });
    ASSERT_TRUE(ChooseMenuItem(frame(), MenuIndex(frame(), u"&Assess"),
                               u"&End Group Assessment..."));
    // Waits for both the window to close and the script to be used up, since the level is read
    // next.
    ASSERT_TRUE(WaitUntil([&] { return QWin::OpenWindow() == nullptr && user.Done(); }));
    Settle();
    level* l = estate->getlevel(price);
    EXPECT_TRUE(l->isgrp());
    // (30000 + 30000 + 34000 + 26000) / 4 = 30000, which is also the median and the commonest
    // answer.
    EXPECT_EQ(l->cv(), 30000);
    auto text = matrix->LevelCellText(col, row);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find(u" (G)"), std::u16string::npos);
}

} // namespace
