// Where the keyboard goes as windows close and block each other, on a real display under a
// window manager (openbox in the xvfb runs; offscreen there is neither a window manager nor a
// server to type through, and the tests are skipped), with keys and clicks given through the X
// server as a hand gives them:
// - Save As on the file's own name, Yes to "replace it?" a quarter second after the question
//   shows: once the file is saved, the main window is active and Alt+F opens the File menu,
//   every time (the question and the dialog close together, and the window manager, left to
//   itself, could activate nothing);
// - a dialog under its help (F1), clicked or activated, and the main window beneath both
//   clicked: the help, which blocks them, comes to the front and takes the keyboard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QWidget>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/HelpWindow.h"
#include "app/tests/qt/ProgramTest.h"
#include "base/text.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/XInput.h"
#include "platform/qt/XStacking.h"

namespace focusback {
namespace {

using namespace platform::qt::testing;
using namespace programtest;
using Clock = std::chrono::steady_clock;

constexpr unsigned kAlt = 0xffe9, kReturn = 0xff0d, kEscape = 0xff1b, kF1 = 0xffbe;
// How long the window manager is given to hand the keyboard over.
constexpr int kWindowManagerMs = 3000;

// Keys held down in turn and let go the other way round, as a hand plays a chord.
void Chord(std::initializer_list<unsigned> keys) {
    for (unsigned k : keys) FakeKey(k, true);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) FakeKey(*k, false);
}

std::string Hex(std::uint32_t window) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", window);
    return text;
}

std::string Described(std::uint32_t window) {
    if (window <= 1) return window ? "PointerRoot" : "none";
    return Hex(window) + " \"" + XWindowTitle(window) + "\"" +
           (OwnerOf(window) == XOwner::WindowManager ? " (the window manager's)" : "") +
           (Viewable(window) ? "" : " (not shown)");
}

// Whether keys reach the window: X's input focus is on it and the window manager names it the
// active window.
bool HasKeyboard(std::uint32_t window) {
    return window && InputFocusWindow() == window && ManagerActiveWindow() == window;
}

std::string KeyboardState() {
    return "X focus " + Described(InputFocusWindow()) + ", active window " +
           Described(ManagerActiveWindow());
}

std::uint32_t NativeOf(const QWidget* w) {
    return w ? static_cast<std::uint32_t>(w->window()->winId()) : 0;
}

// A user's steps, each taken once what it waits for shows, looked at every 20 ms from whatever
// loop runs then (a command's dialog runs its own). Empty when all were taken in the time, else
// the step it stuck at.
struct Step {
    std::string awaits;
    std::function<bool()> ready;
    std::function<void()> act;
};

std::string Play(std::vector<Step> steps, int limitMs) {
    struct State {
        std::vector<Step> steps;
        std::size_t next = 0;
        Clock::time_point until;
        bool over = false;
    };
    auto state = std::make_shared<State>(State{std::move(steps), 0,
                                               Clock::now() + std::chrono::milliseconds(limitMs)});
    // Each look queues the next for as long as the steps are not over.
    struct Look {
        std::weak_ptr<State> state;
        void operator()() const {
            auto s = state.lock();
            if (!s || s->over) return;
            while (s->next < s->steps.size() && s->steps[s->next].ready()) {
                if (s->steps[s->next].act) s->steps[s->next].act();
                ++s->next;
            }
            if (s->next == s->steps.size() || Clock::now() > s->until) {
                s->over = true;
                return;
            }
            platform::qt::RunLater(*this, 20);
        }
    };
    platform::qt::RunLater(Look{state}, 0);
    WaitUntil([&] { return state->over; }, limitMs + 2000);
    state->over = true;
    return state->next == state->steps.size() ? std::string()
                                               : "stuck awaiting " + state->steps[state->next].awaits;
}

class FocusBackProgram : public ProgramTest {
protected:
    FocusBackProgram() : ProgramTest("qzn60-focusback-qt") {}
    void SetUp() override {
        if (!UnderWindowManager() || !CanFakeInput())
            GTEST_SKIP() << "no window manager or no X server to type through (offscreen)";
    }

    // Alt+F opens the File menu, which Escape closes again; a fault when it does not open.
    std::string FileMenuOpens() {
        Chord({kAlt, 'f'});
        const bool opened = WaitUntil([] { return QApplication::activePopupWidget() != nullptr; },
                                      kWindowManagerMs);
        CloseMenus(frame());
        WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, kWindowManagerMs);
        return opened ? std::string() : " Alt+F opened no menu (" + KeyboardState() + ");";
    }
};

TEST_F(FocusBackProgram, SaveAsAnsweredYesAtOnceGivesTheKeyboardBackToTheMainWindow) {
    StartWithCopyOf("car-purchase.qzn");
    const std::uint32_t main = NativeWindowOf(frame());
    std::string faults;
    for (int round = 1; round <= 12; ++round) {
        Clock::time_point asked;
        const std::string stuck = Play(
            {{"the main window active", [main] { return HasKeyboard(main); },
              [] { Chord({kAlt, 'f'}); }},
             {"the File menu", [] { return QApplication::activePopupWidget() != nullptr; },
              [] { Chord({'a'}); }},
             {"the Save As dialog active",
              [&asked] {
                  auto* d = qobject_cast<QFileDialog*>(QApplication::activeWindow());
                  asked = Clock::now();
                  return d && HasKeyboard(NativeOf(d));
              },
              nullptr},
             // The user reads the name the dialog proposes, the file's own, and takes it.
             {"half a second",
              [&asked] { return Clock::now() - asked >= std::chrono::milliseconds(500); },
              [] { Chord({kReturn}); }},
             {"the question to replace the file",
              [&asked] {
                  asked = Clock::now();
                  return ModalText().find(u"already exists") != std::u16string::npos;
              },
              nullptr},
             {"a quarter second",
              [&asked] { return Clock::now() - asked >= std::chrono::milliseconds(250); },
              [] { Chord({kAlt, 'y'}); }},
             {"the question and the dialog gone",
              [] { return QApplication::activeModalWidget() == nullptr; }, nullptr}},
            20000);
        const std::string at = " round " + std::to_string(round) + ":";
        if (!stuck.empty()) {
            faults += at + " " + stuck + " (" + KeyboardState() + ");";
            CancelModal() || AnswerModal(IDNO);
            break;
        }
        if (!WaitUntil([main] { return HasKeyboard(main); }, kWindowManagerMs)) {
            faults += at + " the main window is not active: " + KeyboardState() + ";";
            // The user clicks the main window, to go on.
            AskToActivate(main);
            WaitUntil([main] { return HasKeyboard(main); }, kWindowManagerMs);
            continue;
        }
        if (std::string menu = FileMenuOpens(); !menu.empty()) faults += at + menu;
    }
    EXPECT_EQ(faults, "");
}

TEST_F(FocusBackProgram, ABlockedDialogClickedOrActivatedBringsItsHelpForward) {
    StartWithCopyOf("car-purchase.qzn");
    std::string faults;
    auto checked = [&faults](const std::string& step, std::uint32_t help, std::uint32_t dialog) {
        if (!WaitUntil([&] { return HasKeyboard(help); }, kWindowManagerMs))
            faults += " " + step + ": the help is not active (" + KeyboardState() + ");";
        if (!WaitUntilAbove(help, dialog, kWindowManagerMs))
            faults += " " + step + ": the help is under the dialog;";
    };
    std::uint32_t dialog = 0, help = 0;
    // The command opens the dialog, and the steps look from its loop.
    platform::qt::RunLater([this] { frame().SendMessage(WM_COMMAND, ID_PROPERTIES); });
    const std::string stuck = Play(
        {{"Goal Properties active",
          [&dialog] {
              CWnd* top = ModalWindow();
              dialog = top ? NativeWindowOf(*top) : 0;
              return top && ShownVisible(*top) && HasKeyboard(dialog);
          },
          [] { Chord({kF1}); }},
         {"the help active",
          [&help] {
              HelpWindow* h = HelpWindow::Current();
              help = h ? NativeWindowOf(*h) : 0;
              return help && HasKeyboard(help);
          },
          [&] {
              // Clicks as the hand gives them: in the dialog's body, and on the main window
              // beside the dialog (which the dialog blocks, and the help through it).
              CRect d, m;
              ModalWindow()->GetWindowRect(&d);
              frame().GetWindowRect(&m);
              for (CPoint at : {CPoint(d.left + 12, d.CenterPoint().y),
                                CPoint(d.CenterPoint().x, d.bottom - 15),
                                CPoint(m.left + 40, m.bottom - 40)}) {
                  FakeMove(at);
                  FakeButton(1, true);
                  FakeButton(1, false);
                  checked("clicked at " + std::to_string(at.x) + "," + std::to_string(at.y),
                          help, dialog);
              }
              // The dialog activated as Alt+Tab or a task bar does.
              AskToActivate(dialog);
              WaitUntil([] { return false; }, 500);
              checked("the dialog activated", help, dialog);
              // Escape in the help closes it; the dialog then takes the keyboard.
              Chord({kEscape});
          }},
         {"the help closed and the dialog active",
          [&dialog] { return HelpWindow::Current() == nullptr && HasKeyboard(dialog); },
          [] { CancelModal(); }},
         {"the dialog closed", [] { return ModalWindow() == nullptr; }, nullptr}},
        30000);
    EXPECT_EQ(stuck, "");
    EXPECT_EQ(faults, "");
}

} // namespace
} // namespace focusback
