// Setting up a group's input method in the real program on the Qt backend, as a facilitator
// does on the team example: Assess > Group Input Method, "Reply System" chosen and the change
// confirmed, Setup, and in the base station's set-up Test Port on a line where no station
// answers. The window that waits for the station comes up centred on the set-up dialog that
// asked for it, its text whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/group/DeviceSetupDlgs.h"
#include "app/group/fleetwood.h"
#include "app/shell/ShellGlobals.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/text.h"
#include "platform/core/CComboBox.h"
#include "platform/core/Progress.h"
#include "platform/qt/DialogLayout.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/tests/PtyPair.h"

namespace {

using namespace platform::qt::testing;
using namespace programtest;
using platform::testing::PtyPair;

constexpr int kMethodList = 141;
constexpr int kSetupButton = 110;
constexpr int kPortList = 4092;
constexpr int kTestPortButton = 32807;

// Acts once a message box with the text is the modal window on top, tried every 20 ms for ten
// seconds (each try queued up front: the first may run inside the command that asks).
void WhenBoxSays(std::u16string text, std::function<void()> act) {
    auto done = std::make_shared<bool>(false);
    for (int delay = 20; delay <= 10000; delay += 20)
        platform::qt::RunLater(
            [act, text, done] {
                if (*done || ModalText() != text) return;
                *done = true;
                act();
            },
            delay);
}

CPoint Centre(const CRect& r) {
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class GroupSetupProgram : public ProgramTest {
protected:
    GroupSetupProgram() : ProgramTest("qzn60-groupsetup-qt") {}

    // Assess > Group Input Method on the team example; act runs on the dialog once it shows,
    // and the dialog is closed after it.
    void InTheMethodDialog(std::function<void(CDialog&)> act) {
        bool acted = false;
        WhenModalShown(u"Select Group Input Method", [&] {
            if (auto* dialog = dynamic_cast<CDialog*>(ModalWindow())) act(*dialog);
            acted = true;
            CancelModal();
        });
        ASSERT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Assess"), u"&Group Input Method..."));
        ASSERT_TRUE(WaitUntil([&] { return acted && !ModalWindow(); }, 20000))
            << "the method dialog did not come and go; on top: " << base::toUtf8(ModalTitle());
    }
};

TEST_F(GroupSetupProgram, TestPortWaitsCentredOnTheSetupDialog) {
    PtyPair line;
    ASSERT_TRUE(line.Ok());
    Start();
    OpenExample("team-choice.qzn");
    Settle();

    CWnd* station = nullptr; // the set-up dialog, while it is open
    CRect waiting, setup;
    std::string cut;
    platform::ProgressHookScope hook(
        [&](platform::ProgressRun& run) {
            auto* view = dynamic_cast<CWnd*>(run.View());
            if (!run.ViewOpen() || !view || !ShownVisible(*view) || !waiting.IsRectEmpty()) return;
            waiting = ShownScreenRect(*view);
            if (station) setup = ShownScreenRect(*station);
            for (const platform::qt::ClippedText& c : platform::qt::ClippedTexts(*view))
                cut += "\"" + base::toUtf8(c.text) + "\" ";
            run.Cancel();
        },
        true);
    bool tested = false;
    InTheMethodDialog([&](CDialog& methods) {
        WhenBoxSays(u"Replace current Input Method?", [] { AnswerModal(IDYES); });
        ChooseRow(*methods.GetDlgItem(kMethodList), 0);
        WhenModalShown(u"Setup Fleetwood Interface", [&] {
            station = ModalWindow();
            if (!station) return;
            station->GetDlgItemAs<CComboBox>(kPortList)->UserEditText(base::fromUtf8(line.Path()));
            Settle();
            WhenBoxSays(u"No Comm activity found", [] { AnswerModal(IDOK); });
            Click(*station->GetDlgItem(kTestPortButton));
            tested = true;
            station = nullptr;
            CancelModal();
        });
        Click(*methods.GetDlgItem(kSetupButton));
    });
    ASSERT_TRUE(tested) << "Test Port was not reached";
    ASSERT_FALSE(waiting.IsRectEmpty()) << "no window waited for the station";
    ASSERT_FALSE(setup.IsRectEmpty());
    const CPoint a = Centre(waiting), b = Centre(setup);
    EXPECT_LE(std::abs(a.x - b.x), 2) << "waiting window centred at " << a.x << "," << a.y
                                      << ", the set-up dialog at " << b.x << "," << b.y;
    EXPECT_LE(std::abs(a.y - b.y), 2) << "waiting window centred at " << a.x << "," << a.y
                                      << ", the set-up dialog at " << b.x << "," << b.y;
    EXPECT_EQ(cut, "");
}

} // namespace
