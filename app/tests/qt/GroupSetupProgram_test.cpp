// Setting up a group's input method in the real program on the Qt backend, as a facilitator
// does on the team example: Assess > Group Input Method, "Reply System" chosen and the change
// confirmed, Setup, and in the base station's set-up Test Port on a line where no station
// answers. The window that waits for the station comes up centred on the set-up dialog that
// asked for it, its text whole. Setup pressed right after the choice, before "Replace current
// Input Method?" has come on the screen or as it comes, goes on once the question is answered
// Yes, and goes with the choice when it is answered No.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/group/DeviceSetupDlgs.h"
#include "app/group/fleetwood.h"
#include "app/shell/ShellGlobals.h"
#include "app/tests/qt/KeyboardThroughX.h"
#include "app/tests/qt/PlayedSteps.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/text.h"
#include "platform/core/CComboBox.h"
#include "platform/core/Progress.h"
#include "platform/qt/DialogLayout.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/XInput.h"
#include "platform/qt/XStacking.h"
#include "platform/tests/PtyPair.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QListWidget>

namespace {

using namespace platform::qt::testing;
using namespace programtest;
using platform::testing::PtyPair;

constexpr int kMethodList = 141;
constexpr int kSetupButton = 110;
constexpr int kPortList = 4092;
constexpr int kTestPortButton = 32807;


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

// How the press on Setup reaches the program before the user can have read the question: sent
// through the display right after the click on the method, as a quick user's clicks come (on X
// only), or already waiting to be handled as the program takes the choice; or given by hand
// (through the X server, as a hand gives it) once the question has come on the screen, the
// question then answered by hand too.
enum class Press { ThroughDisplay, Waiting, ByHand };

// Watches for a set-up dialog for five seconds or until told to stop: the caption of the one
// that opened, which is closed.
struct SetupWatch {
    std::u16string caption;
    bool over = false;
};
std::shared_ptr<SetupWatch> WhenSetupShows() {
    auto watch = std::make_shared<SetupWatch>();
    for (int delay = 20; delay <= 5000; delay += 20)
        platform::qt::RunLater(
            [watch] {
                if (watch->over || !ModalTitle().starts_with(u"Setup ")) return;
                watch->caption = ModalTitle();
                watch->over = true;
                CancelModal();
            },
            delay);
    return watch;
}

// Each round chooses another method and presses Setup at once. Answered Yes, the chosen
// method's Setup opens; answered No, none opens and the method stays. Setup pressed once the
// question has stood long enough to be read is a click under the box, which Yes does not carry
// out.
TEST_F(GroupSetupProgram, SetupPressedBeforeTheQuestionShowsGoesOnAfterYes) {
    Start();
    OpenExample("team-choice.qzn");
    Settle();
    struct Round {
        Press press;
        int row;
        int answer;
        std::u16string opens; // the caption of the set-up dialog that opens; none when empty
        // By hand: how long the question is on the screen before Setup is pressed; two seconds
        // are long enough to read it, and the press is then one under the box.
        int readMs = 0;
    };
    const std::u16string fleetwood = u"Setup Fleetwood Interface";
    const std::u16string replyps = u"Setup ReplyPS Interface";
    std::vector<Round> rounds = {{Press::Waiting, 0, IDYES, fleetwood},
                                 {Press::Waiting, 1, IDNO, {}}};
    if (UnderWindowManager()) {
        rounds.push_back({Press::ThroughDisplay, 1, IDYES, replyps});
        rounds.push_back({Press::ThroughDisplay, 0, IDNO, {}});
    }
    if (UnderWindowManager() && CanFakeInput()) {
        rounds.push_back({Press::ByHand, 0, IDYES, fleetwood});
        rounds.push_back({Press::ByHand, 1, IDNO, {}});
        rounds.push_back({Press::ByHand, 2, IDYES, {}, 2000});
    }
    for (const Round& round : rounds) {
        const auto before = theAnalysis->grpsettings;
        std::shared_ptr<SetupWatch> setupShown;
        InTheMethodDialog([&](CDialog& methods) {
            auto* list = qobject_cast<QListWidget*>(
                platform::qt::PeerOf(*methods.GetDlgItem(kMethodList))->Widget());
            QWidget* setup = platform::qt::PeerOf(*methods.GetDlgItem(kSetupButton))->Widget();
            ASSERT_TRUE(list && setup && list->item(round.row));
            // The user clicks on what the display shows.
            ASSERT_TRUE(WaitUntilActive(methods, 10000)) << "the method dialog never came up";
            const std::u16string question = u"Replace current Input Method?";
            if (round.press != Press::ByHand)
                WhenBoxSays(question, [answer = round.answer] { AnswerModal(answer); });
            setupShown = WhenSetupShows();
            const QPoint onSetup = setup->rect().center();
            if (round.press == Press::ByHand) {
                CWnd& methodList = *methods.GetDlgItem(kMethodList);
                CWnd& setupButton = *methods.GetDlgItem(kSetupButton);
                using Clock = std::chrono::steady_clock;
                Clock::time_point shown, pressed;
                const std::string stuck = playedsteps::Play(
                    {{"the method dialog", [] { return true; },
                      [&] { typedinput::ClickAt(ShownRowScreenRect(methodList, round.row)); }},
                     {"the question on the screen",
                      [&] { return ModalText() == question && Viewable(ModalNativeWindow()); },
                      [&] { shown = Clock::now(); }},
                     {"the question read",
                      [&] {
                          return Clock::now() - shown >= std::chrono::milliseconds(round.readMs);
                      },
                      [&] {
                          typedinput::ClickAt(ShownScreenRect(setupButton));
                          pressed = Clock::now();
                      }},
                     // The user reads the question and answers it.
                     {"a quarter second",
                      [&] { return Clock::now() - pressed >= std::chrono::milliseconds(250); },
                      [&] { typedinput::ClickAt(ModalAnswerScreenRect(round.answer)); }}},
                    10000);
                EXPECT_EQ(stuck, "");
            } else if (round.press == Press::ThroughDisplay) {
                ASSERT_TRUE(SendClickThroughDisplay(
                    list->viewport(), list->visualItemRect(list->item(round.row)).center()));
                ASSERT_TRUE(SendClickThroughDisplay(setup, onSetup));
            } else {
                for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        setup, new QMouseEvent(
                                   t, onSetup, setup->mapToGlobal(onSetup), Qt::LeftButton,
                                   t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                   Qt::NoModifier));
                ChooseRow(*methods.GetDlgItem(kMethodList), round.row);
            }
            // Long enough for the question, its answer and a click after it.
            WaitUntil([&] { return setupShown->over; }, round.opens.empty() ? 2000 : 10000);
            setupShown->over = true;
        });
        ASSERT_TRUE(setupShown);
        EXPECT_EQ(base::toUtf8(setupShown->caption), base::toUtf8(round.opens))
            << "round of the row " << round.row << ", answered " << round.answer;
        if (round.answer == IDNO) EXPECT_EQ(theAnalysis->grpsettings, before) << "the method stays";
    }
}

} // namespace
