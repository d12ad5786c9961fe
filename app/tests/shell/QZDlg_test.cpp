/*
 * Checks the behaviour QZDlg gives the dialogs derived from it: centring, the recorded result,
 * tooltips, help and the form made without a parent. The fixture registers a small template, and
 * SizedDlg supplies a size and tooltip texts on top of it. Tests either create the dialog modeless
 * and send it messages directly, or queue a script with the simulated user and then call DoModal,
 * which plays it.
 */
#include "app/shell/QZDlg.h"

#include <gtest/gtest.h>

#include "app/shell/ShellGlobals.h"
#include "platform/core/CWinApp.h"
#include "platform/core/Resources.h"
#include "platform/tests/TestSupport.h"

namespace {

constexpr int kSizedTemplate = 9101;

// A dialog that sizes itself before the base centres it, and has tooltips.
class SizedDlg : public QZDlg {
public:
    SizedDlg(int w, int h) : QZDlg(kSizedTemplate, nullptr), w_(w), h_(h) {}
    bool OnInitDialog() override {
        // The size must be set before the base call, which centres the window by the size it has
        // then.
        MoveWindow(0, 0, w_, h_);
        return QZDlg::OnInitDialog();
    }
    // The texts are byte strings. The byte E9 is expected back as U+00E9, so single bytes above 7F
    // must be widened as characters and not read as UTF-8.
    std::string GetToolTipText(int id) override {
        if (id == 1001) return "Pick a measure";
        if (id == 1002) return std::string(100, 'x');
        if (id == 1003) return "Caf\xE9";
        return {};
    }

private:
    int w_, h_;
};

// A main window that keeps the commands sent to it.
class CommandRecorder : public CWnd {
public:
    std::vector<int> commands;

protected:
    bool OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(LOWORD(wParam));
        return true;
    }
};

class QZDlgTest : public platform::testing::Headless {
protected:
    QZDlgTest() {
        platform::Resources().AddDialog(
            {kSizedTemplate,
             u"Options",
             {{1001, platform::ControlKind::ListBox},
              {1002, platform::ControlKind::Edit},
              {1003, platform::ControlKind::PushButton, u"Go"},
              {IDOK, platform::ControlKind::PushButton, u"OK"},
              {IDCANCEL, platform::ControlKind::PushButton, u"Cancel"}}});
    }

    // Sends the request a tooltip control would send. The dialog writes its answer into the local
    // structure through the pointer in LPARAM, and SendMessage returns only after that, so the
    // filled structure can be returned by value.
    NMTTDISPTEXTW Ask(CDialog& d, int idFrom, unsigned flags = 0) {
        NMTTDISPTEXTW request;
        request.hdr.idFrom = idFrom;
        request.hdr.code = TTN_NEEDTEXTW;
        request.uFlags = flags;
        d.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
        return request;
    }
};

} // namespace

// The corner is half the space left over: (1024 - 300) / 2 = 362 and (768 - 200) / 2 = 284. Odd
// remainders lose the half, so 301 x 201 gives 361 and 283, and 1500 x 1000 gives -238 and -116.
TEST_F(QZDlgTest, TheDialogIsCentredOnTheScreen) {
    struct Case {
        int w, h, x, y;
    };
    // 1024 x 768 screen; a dialog larger than it starts at negative coordinates.
    for (Case c : std::vector<Case>{{300, 200, 362, 284},
                                    {1024, 768, 0, 0},
                                    {1500, 1000, -238, -116},
                                    {301, 201, 361, 283}}) {
        SizedDlg d(c.w, c.h);
        ASSERT_TRUE(d.Create(kSizedTemplate));
        CRect r;
        d.GetWindowRect(&r);
        EXPECT_EQ(r, CRect(c.x, c.y, c.x + c.w, c.y + c.h)) << c.w;
        EXPECT_TRUE(d.ToolTipsEnabled());
        d.DestroyWindow();
    }
}

// The 7 is a marker that OK must leave alone, while Cancel must overwrite it with 2, the value of
// IDCANCEL. Each script is queued before DoModal, which does not return until the dialog is
// closed.
TEST_F(QZDlgTest, CancelIsRecordedInTheDialogResult) {
    theDialogResult = 7;
    user.RunDialog(kSizedTemplate, [](CDialog& d) { d.ClickButton(IDOK); });
    SizedDlg ok(100, 100);
    EXPECT_EQ(ok.DoModal(), IDOK);
    EXPECT_EQ(theDialogResult, 7);
    user.RunDialog(kSizedTemplate, [](CDialog& d) { d.ClickButton(IDCANCEL); });
    SizedDlg cancelled(100, 100);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(theDialogResult, 2);
}

TEST_F(QZDlgTest, TooltipsComeFromTheDialog) {
    SizedDlg d(300, 200);
    ASSERT_TRUE(d.Create(kSizedTemplate));
    NMTTDISPTEXTW r = Ask(d, 1001);
    EXPECT_EQ(std::u16string(r.szText), u"Pick a measure");

    // A tool named by its window is asked for by its control id.
    CWnd* button = d.GetDlgItem(1003);
    // With TTF_IDISHWND the idFrom field carries a window handle, which the dialog has to turn
    // back into control id 1003 before it looks up the text.
    r = Ask(d, static_cast<int>(button->GetSafeHwnd().value), TTF_IDISHWND);
    EXPECT_EQ(std::u16string(r.szText), u"Caf\u00e9");

    // No text for a control without a tooltip, nor for tool id 0.
    EXPECT_EQ(std::u16string(Ask(d, IDOK).szText), u"");
    EXPECT_EQ(std::u16string(Ask(d, 0).szText), u"");
}

// The field holds 80 characters: a longer tooltip is cut to 79 and terminated.
TEST_F(QZDlgTest, ALongTooltipIsCutTo79Characters) {
    SizedDlg d(300, 200);
    ASSERT_TRUE(d.Create(kSizedTemplate));
    NMTTDISPTEXTW r = Ask(d, 1002);
    EXPECT_EQ(std::u16string(r.szText), std::u16string(79, u'x'));
    EXPECT_EQ(r.szText[79], 0);
}

TEST_F(QZDlgTest, HelpGoesToTheMainWindow) {
    CWinApp app;
    CommandRecorder main;
    ASSERT_TRUE(main.Create({}, WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
    // The dialog has no parent here, so the command can reach the recorder only through the
    // application's main window pointer.
    app.m_pMainWnd = &main;
    SizedDlg d(300, 200);
    ASSERT_TRUE(d.Create(kSizedTemplate));
    d.SendMessage(WM_COMMAND, ID_HELP);
    EXPECT_EQ(main.commands, std::vector<int>{ID_HELP});
    // The recorder is declared after the application and so destroyed before it; clearing the
    // pointer keeps the application from holding a dead window.
    app.m_pMainWnd = nullptr;
}

TEST_F(QZDlgTest, TheParentlessFormUsesTemplate300) {
    QZDlg d(nullptr);
    EXPECT_EQ(d.GetTemplateId(), 300);
    EXPECT_EQ(d.parent, nullptr);
    EXPECT_EQ(d.analysis, theAnalysis);
}
