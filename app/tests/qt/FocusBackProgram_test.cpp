// Where the keyboard goes as windows close and block each other, on a real display under a
// window manager (openbox in the xvfb runs; offscreen there is neither a window manager nor a
// server to type through, and the tests are skipped), with keys and clicks given through the X
// server as a hand gives them:
// - Save As on the file's own name, Yes to "replace it?" a quarter second after the question
//   shows: once the file is saved, the main window is active and Alt+F opens the File menu,
//   every time (the question and the dialog close together, and the window manager, left to
//   itself, could activate nothing);
// - a dialog under its help (F1) clicked in its body, near and on its lower edge and on its title
//   bar, the main window beneath both clicked, and the dialog activated: each time the help,
//   which blocks them, comes to the front and takes the keyboard (Goal Properties, Select/Change
//   Preference Sets, the ranking results graph's options);
// - keys typed ahead: Return in "Add an Object" on A Measure Category, with Down and Return
//   behind it at once, before the list of measures has come up: they are the list's, and the
//   category goes to the second measure, never a goal from the Add dialog read once more.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QWidget>

#include "app/editing/AltDlg.h"
#include "app/editing/HierarchyDlg.h"
#include "app/editing/HierarchyResources.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/HelpWindow.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/DialogTableRows.h"
#include "app/tests/qt/KeyboardThroughX.h"
#include "app/tests/qt/PlayedSteps.h"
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
using namespace typedinput;
using playedsteps::Play;
using Clock = std::chrono::steady_clock;

// How long the window manager and the program are given to answer a click before the keyboard
// is looked at.
constexpr int kSettleMs = 800;

class FocusBackProgram : public ProgramTest {
protected:
    FocusBackProgram() : ProgramTest("qzn60-focusback-qt") {}
    void SetUp() override {
        if (!UnderWindowManager() || !CanFakeInput())
            GTEST_SKIP() << "no window manager or no X server to type through (offscreen)";
    }

    std::string FileMenuOpens() { return typedinput::FileMenuOpens(frame()); }
};

TEST_F(FocusBackProgram, SaveAsAnsweredYesAtOnceGivesTheKeyboardBackToTheMainWindow) {
    StartWithCopyOf("car-purchase.qzn");
    const std::uint32_t main = NativeWindowOf(frame());
    std::string faults;
    for (int round = 1; round <= 12; ++round) {
        Clock::time_point asked;
        const std::string stuck =
            Play({{"the main window active", [main] { return HasKeyboard(main); },
                   [] {
                       Chord({kAlt, 'f'});
                   }},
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
                   [] {
                       Chord({kAlt, 'y'});
                   }},
                  {"the question and the dialog gone",
                   [] { return QApplication::activeModalWidget() == nullptr; }, nullptr}},
                 20000);
        const std::string at = " round " + std::to_string(round) + ":";
        if (!stuck.empty()) {
            faults += at + " " + stuck + " (" + KeyboardState() + ");";
            CancelModal() || AnswerModal(IDNO);
            break;
        }
        if (!WaitUntil([main] { return HasKeyboard(main); }, kHandOverMs)) {
            faults += at + " the main window is not active: " + KeyboardState() + ";";
            // The user clicks the main window, to go on.
            AskToActivate(main);
            WaitUntil([main] { return HasKeyboard(main); }, kHandOverMs);
            continue;
        }
        if (std::string menu = FileMenuOpens(); !menu.empty()) faults += at + menu;
    }
    EXPECT_EQ(faults, "");
}

// Where the user clicks around a dialog under its help, the points of the screen as the window
// manager frames the windows: the dialog's body and its title bar and lower edge where the help
// does not cover them, and the main window beside both.
struct Click {
    const char* where;
    std::function<std::optional<QPoint>(const QRect& dialog, const FrameExtents& frame,
                                        const QRect& main)>
        at;
};

// The rectangle of the window with the window manager's frame around it.
QRect OnScreen(const QWidget* w) {
    const FrameExtents f = FrameOf(NativeOf(w));
    return w->geometry().adjusted(-f.left, -f.top, f.right, f.bottom);
}

// A point on the row of the screen inside the span, the first from the right end that the help
// leaves free; none when it covers the whole row.
std::optional<QPoint> Uncovered(int left, int right, int y, const QRect& help) {
    for (int x = right - 15; x > left + 5; x -= 20)
        if (!help.contains(QPoint(x, y))) return QPoint(x, y);
    return std::nullopt;
}

TEST_F(FocusBackProgram, ABlockedWindowClickedOrActivatedBringsItsHelpForward) {
    StartWithCopyOf("car-purchase.qzn");
    const std::vector<std::pair<std::string, std::function<void(CMainFrame&)>>> dialogs = {
        // Edit > Properties on the goal selected as the example opens: Goal Properties.
        {"Goal Properties", dialogtable::PropertyRows().at(cid::goal).open},
        {"Select/Change Preference Sets", dialogtable::ByCommand(ID_SELECT_PREFSETS)},
        {"ranking results graph options", dialogtable::DialogRows().at(kResGraphDlg).open},
    };
    const std::vector<Click> clicks = {
        {"in the dialog's body",
         [](const QRect& d, const FrameExtents&, const QRect& help) {
             return Uncovered(d.left(), d.right(), d.center().y(), help);
         }},
        {"near the dialog's lower edge",
         [](const QRect& d, const FrameExtents&, const QRect& help) {
             return Uncovered(d.left(), d.right(), d.bottom() - 4, help);
         }},
        {"on the dialog's lower frame",
         [](const QRect& d, const FrameExtents& f, const QRect& help) {
             return f.bottom > 1
                        ? Uncovered(d.left(), d.right(), d.bottom() + 1 + f.bottom / 2, help)
                        : std::nullopt;
         }},
        {"on the dialog's title bar",
         [](const QRect& d, const FrameExtents& f, const QRect& help) {
             // Short of the buttons at the right end of the bar.
             return Uncovered(d.left(), d.right() - 3 * f.top, d.top() - f.top / 2, help);
         }},
    };
    std::string faults;
    for (const auto& [name, open] : dialogs) {
        QPointer<QWidget> dialog;
        std::uint32_t d = 0, help = 0;
        auto checked = [&](const std::string& step) {
            // The window manager and the program answer the click in their own time, and
            // nothing says when they are done: the keyboard is looked at once they had it.
            WaitUntil([] { return false; }, kSettleMs);
            if (!WaitUntil([&] { return HasKeyboard(help); }, kHandOverMs)) {
                faults += " " + name + ", " + step + ": the help is not active (" +
                          KeyboardState() + ");";
                AskToActivate(help);
                WaitUntil([&] { return HasKeyboard(help); }, kHandOverMs);
            }
            if (!WaitUntilAbove(help, d, kHandOverMs))
                faults += " " + name + ", " + step + ": the help is under the dialog;";
        };
        CMainFrame& main = frame();
        platform::qt::RunLater([&main, open = open] { open(main); });
        const std::string stuck = Play(
            {{name + " active",
              [&] {
                  dialog = QApplication::activeModalWidget();
                  d = NativeOf(dialog);
                  return dialog && dialog->isVisible() && HasKeyboard(d);
              },
              [] { Chord({kF1}); }},
             {"the help active",
              [&help] {
                  HelpWindow* h = HelpWindow::Current();
                  help = h ? NativeWindowOf(*h) : 0;
                  return help && HasKeyboard(help);
              },
              [&] {
                  const QRect helpRect =
                                  OnScreen(platform::qt::PeerOf(*HelpWindow::Current())->Widget()),
                              mainRect = OnScreen(platform::qt::PeerOf(frame())->Widget());
                  for (const Click& click : clicks) {
                      const std::optional<QPoint> at =
                          click.at(dialog->geometry(), FrameOf(d), helpRect);
                      if (!at) {
                          faults += " " + name + ": the help covers the point " + click.where + ";";
                          continue;
                      }
                      ClickAt(*at);
                      checked("clicked " + std::string(click.where));
                  }
                  // The main window beside both, clicked where neither covers it.
                  const QRect dialogRect = OnScreen(dialog);
                  for (QPoint at : {mainRect.bottomRight() - QPoint(40, 40),
                                    mainRect.bottomLeft() + QPoint(40, -40)})
                      if (!dialogRect.contains(at) && !helpRect.contains(at)) {
                          ClickAt(at);
                          checked("the main window clicked");
                          break;
                      }
                  // The dialog activated as Alt+Tab or a task bar does.
                  AskToActivate(d);
                  checked("the dialog activated");
                  // Escape in the help closes it; the dialog then takes the keyboard.
                  Chord({kEscape});
              }},
             {"the help closed and the dialog active",
              [&] { return HelpWindow::Current() == nullptr && HasKeyboard(d); },
              [] { CancelModal(); }},
             {"the dialog closed", [] { return QApplication::activeModalWidget() == nullptr; },
              nullptr}},
            60000);
        if (!stuck.empty()) {
            faults += " " + name + ": " + stuck + " (" + KeyboardState() + ");";
            if (HelpWindow* h = HelpWindow::Current()) h->SendMessage(WM_CLOSE);
            for (int i = 0; i < 3 && QApplication::activeModalWidget(); ++i) {
                CancelModal();
                WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 1000);
            }
        }
        const std::uint32_t m = NativeWindowOf(frame());
        if (!WaitUntil([m] { return HasKeyboard(m); }, kHandOverMs))
            faults +=
                " " + name + " closed: the main window is not active (" + KeyboardState() + ");";
    }
    EXPECT_EQ(faults, "");
}

// The user who knows the dialogs types on before the next one shows: the keys given behind the
// Return that ends a dialog are for what comes next, whatever the display still sends the
// dialog that ended (it stays on the screen until its loop has handled them).
TEST_F(FocusBackProgram, KeysTypedAheadOfTheNextDialogAreItsKeys) {
    StartWithCopyOf("supplier-choice.qzn");
    measure* second = theAnalysis->m(theAnalysis->measures.getstrindex(u"Delivery time"));
    ASSERT_NE(second, nullptr);
    const int goals = theAnalysis->numgoals();
    std::string faults;
    for (int round = 1; round <= 3; ++round) {
        const std::string at = " round " + std::to_string(round) + ":";
        std::string measure;
        bool typed = false;
        WhenModal<AddDlg>([&](AddDlg& add) {
            platform::qt::testing::Click(*add.GetDlgItem(IDC_CHOOSE_CATEGORY));
            const std::uint32_t d = NativeWindowOf(add);
            if (!WaitUntil([d] { return HasKeyboard(d); }, kHandOverMs)) return;
            WhenModal<CatDlg>([&](CatDlg& properties) {
                measure = base::toUtf8(ShownText(*properties.GetDlgItem(IDC_CAT_MEASURE)));
                platform::qt::testing::Click(*properties.GetDlgItem(IDOK));
            });
            Chord({kReturn});
            Chord({kDown});
            Chord({kReturn});
            typed = true;
        });
        // A measure with categories asks first: a new one, not a copy.
        if (round > 1) WhenBoxSays(u"Copy from an existing category?", [] { AnswerModal(IDNO); });
        EXPECT_TRUE(ChooseMenuItem(frame(), PopupOf(u"&Edit"), u"&Add..."));
        // The command is posted: done once the category is there and nothing is up.
        if (!WaitUntil(
                [&] {
                    return second->numcats() == round &&
                           QApplication::activeModalWidget() == nullptr;
                },
                20000)) {
            CWnd* up = ModalWindow();
            faults += at + " \"" + base::toUtf8(up ? ShownText(*up) : ModalTitle()) + "\" is up;";
            for (int i = 0; i < 3 && QApplication::activeModalWidget(); ++i) {
                CancelModal() || AnswerModal(IDCANCEL);
                WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 1000);
            }
        }
        if (!typed)
            faults += at + " the Add dialog never had the keyboard (" + KeyboardState() + ");";
        if (measure != "Measure for: Delivery time") faults += at + " \"" + measure + "\";";
        if (theAnalysis->numgoals() != goals) faults += at + " a goal was added;";
        if (second->numcats() != round)
            faults +=
                at + " Delivery time has " + std::to_string(second->numcats()) + " categories;";
        if (!faults.empty()) break;
    }
    EXPECT_EQ(faults, "");
}

} // namespace
} // namespace focusback
