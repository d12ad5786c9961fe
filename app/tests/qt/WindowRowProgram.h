// The real program driven over the window table: examples opened through File > Open and each
// row's window through its command, while a user who goes ahead picks the row's names and
// answers its dialogs.
#pragma once

#include <filesystem>
#include <string_view>

#include <gtest/gtest.h>

#include "app/assess/MUFSheet.h"
#include "app/resources/AssessDialogIds.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/tests/views/WindowTable.h"

namespace programtest {

class WindowRowProgram : public ProgramTest {
protected:
    using ProgramTest::ProgramTest;

    // File > Open of a copy of the example, through the scripted user.
    void Open(const char* example) {
        namespace fs = std::filesystem;
        const fs::path copy = folder / "examples" / example;
        fs::create_directories(copy.parent_path());
        fs::copy_file(fs::path(QZN_EXAMPLES_DIR) / example, copy,
                      fs::copy_options::overwrite_existing);
        user.openPath = copy.u16string();
        frame().SendMessage(WM_COMMAND, ID_FILE_OPEN);
        Settle();
        ASSERT_TRUE(platform::qt::testing::WaitUntil(
            [] { return theAnalysis && theAnalysis->numalts() > 1; }))
            << example << " did not open";
    }

    // The row's window opened through its command while the user picks the table's names; its
    // frame, null when none opened.
    CMDIChildWnd* OpenRow(const windowtable::WindowRow& row) {
        CMDIChildWnd* before = frame().MDIGetActive();
        user.picks.assign(row.picks.begin(), row.picks.end());
        user.checks = row.checks;
        user.button = row.button;
        frame().SendMessage(WM_COMMAND, row.command);
        Settle();
        user.picks.clear();
        user.checks.clear();
        user.button = 0;
        CMDIChildWnd* opened = frame().MDIGetActive();
        return opened && opened != before ? opened : nullptr;
    }

    void Close(CMDIChildWnd* child) {
        const HWND h = child->GetSafeHwnd();
        child->PostMessage(WM_CLOSE);
        EXPECT_TRUE(platform::qt::testing::WaitUntil([&] { return CWnd::FromHandle(h) == nullptr; }))
            << base::toUtf8(child->GetWindowText()) << " did not close";
        Settle();
    }

    // Assess > Weights on the overall goal, the method chosen (a question about losing
    // preference information answered OK by the user), Assess: the method's window.
    // Reset first gives the method nothing assessed, so that a tradeoff has a question to ask.
    template <class View = CView> View* AssessWeights(std::u16string_view method, bool reset = false) {
        frame().lastView = nullptr;
        MUFSheet& sheet = WeightsPane();
        Pick(sheet.weights, IDC_MUF_GOALS, u"OVERALL");
        auto* box = sheet.weights.GetDlgItemAs<CListBox>(IDC_WEIGHTS_METHODS);
        if (!box || box->FindStringExact(-1, method) < 0) return nullptr;
        box->UserSelect(box->FindStringExact(-1, method));
        Settle();
        if (reset) sheet.weights.ClickButton(IDC_WEIGHTS_RESET);
        Settle();
        sheet.weights.ClickButton(IDC_WEIGHTS_ASSESS);
        return WaitForView<View>();
    }
    static CMDIChildWnd* ChildOf(CView& view) {
        return dynamic_cast<CMDIChildWnd*>(view.GetParentFrame());
    }

    windowtable::GoAheadUser user;
};

} // namespace programtest
