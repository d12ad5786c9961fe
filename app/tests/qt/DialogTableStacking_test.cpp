// One rule for every modal dialog of the program, on a real display under a window manager
// (openbox in the xvfb runs; offscreen nothing stacks windows, and the tests are skipped): the
// window that takes input stands above every window it blocks in the window manager's stacking
// order, whatever the user activates.
//
// The dialogs come from the dialog table the commands open them from (DialogRegistry.h): every
// registered dialog and property dialog is opened on an example, F1 opens its help, the dialog is
// activated as a click on it would (through the window manager), and at each step the help stays
// above the dialog and the dialog above the main window. Escape closes the help, Escape or Cancel
// the dialog (Done Compute Utilities, whose Escape computes), and only the main window is left.
//
// And the message boxes a dialog asks while it opens or on its OK: the box stands above the
// dialog (which is never its transient), and a click on the dialog beneath it while the box is up
// changes nothing, during the box or after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include "app/group/QDlg.h"
#include "app/group/question.h"
#include "app/portfolio/FrontierWin.h"
#include "app/program/ProgramParts.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/HelpWindow.h"
#include "app/shell/OpenerTable.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/tests/qt/DialogTableRows.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/tests/qt/PropertyObjects.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/lprob.h"
#include "model/core/measure.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDialog.h"
#include "platform/core/CPropertySheet.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/XStacking.h"

// A namespace of its own: the test sources are built together, and their helpers share names.
namespace dialogtable {
namespace {

using namespace platform::qt::testing;
using namespace programtest;

// How long the window manager is given to stack, map or activate a window it was asked to (a
// loaded machine's takes seconds; every wait ends once it has).
constexpr int kWindowManagerMs = 10000;
// How long a window must keep its place after the user activated another through the window
// manager (its answer takes its time, and nothing says it is done).
constexpr int kAskedMs = 800;
// How long the test waits for a dialog to open after its command.
constexpr int kOpenMs = 15000;

// ---- the program's windows as the window manager stacks them ----

// The program's top-level widget of an X window; null for another program's.
QWidget* WidgetOfNative(std::uint32_t window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() && static_cast<std::uint32_t>(w->internalWinId()) == window)
            return w;
    return nullptr;
}

std::string Named(std::uint32_t window) {
    QWidget* w = WidgetOfNative(window);
    if (!w) return "another program's window";
    const QString title = w->windowTitle();
    return "\"" + (title.isEmpty() ? std::string(w->metaObject()->className()) : title.toStdString()) +
           "\"";
}

// The stacking order, bottom to top, by the windows' titles: what a failure shows.
std::string Stacking() {
    std::string out;
    for (std::uint32_t window : StackingOrder()) out += (out.empty() ? "" : " | ") + Named(window);
    return "[" + out + "]";
}

bool Listed(std::uint32_t window) {
    const std::vector<std::uint32_t> order = StackingOrder();
    return std::find(order.begin(), order.end(), window) != order.end();
}

// Whether upper stands above lower once the window manager has stacked them: a fault message
// naming both and the stacking when it does not.
std::string Above(std::uint32_t upper, std::uint32_t lower, const std::string& step,
                  int waitMs = kWindowManagerMs) {
    if (WaitUntilAbove(upper, lower, waitMs)) return {};
    return " " + step + ": " + Named(upper) + " under " + Named(lower) + " " + Stacking() + ";";
}

// The window activated through the window manager, as a click on it or Alt+Tab does, and the
// window manager given the time to answer (nothing says when it is done).
void ActivateAsAClick(std::uint32_t window) {
    AskToActivate(window);
    WaitUntil([] { return false; }, kAskedMs);
}

// The CWnd of the top-level window with the title that shows, or null.
CWnd* ShownWindowTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return platform::qt::WindowOf(w);
    return nullptr;
}

// The enabled, shown button with the text (ampersands left out) in the window, or null.
QPushButton* ButtonOf(QWidget* window, const QString& text) {
    if (!window) return nullptr;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == text) return b;
    return nullptr;
}

// What the registry holds: the dialog ids (template ids, all below 0x8000), the property
// dialogs' classes.
std::vector<int> RegisteredDialogs() {
    std::vector<int> ids;
    for (int id = 0; id < 0x8000; ++id)
        if (IsDialogRegistered(id)) ids.push_back(id);
    return ids;
}
std::vector<std::uint16_t> RegisteredPropertyClasses() {
    std::vector<std::uint16_t> classes;
    for (int c = 0; c <= 0xFFFF; ++c)
        if (FindPropertyDialog(static_cast<std::uint16_t>(c)))
            classes.push_back(static_cast<std::uint16_t>(c));
    return classes;
}

// ---- the rule for one dialog ----

// Runs the rule on the modal dialog on top; the faults found (empty when it holds). It closes
// the help and the dialog whatever it found, so that the command returns.
class DialogRule {
public:
    explicit DialogRule(CWnd& main) : main_(NativeWindowOf(main)) {}

    std::string Check(CWnd& dialog) {
        faults_.clear();
        const std::uint32_t d = NativeWindowOf(dialog);
        if (!WaitUntil([&] { return Listed(d); }, kWindowManagerMs)) {
            Close(dialog);
            return " never mapped " + Stacking() + ";";
        }
        faults_ += Above(d, main_, "opened");
        if (!WaitUntilActive(dialog, kWindowManagerMs)) faults_ += " opened: not the active window;";
        PressKeyWhereFocused(VK_F1);
        HelpWindow* help = nullptr;
        if (!WaitUntil([&] { return (help = HelpWindow::Current()) != nullptr; }, kWindowManagerMs)) {
            faults_ += " F1 opened no help;";
        } else {
            WithHelp(dialog, *help);
        }
        Close(dialog);
        return faults_;
    }

private:
    void WithHelp(CWnd& dialog, HelpWindow& help) {
        const std::uint32_t d = NativeWindowOf(dialog), h = NativeWindowOf(help);
        if (!WaitUntil([&] { return Listed(h); }, kWindowManagerMs)) {
            faults_ += " the help was never mapped;";
        } else {
            faults_ += Above(h, d, "F1");
            faults_ += Above(h, main_, "F1", 0);
            faults_ += Above(d, main_, "F1", 0);
            ActivateAsAClick(d);
            faults_ += Above(h, d, "dialog activated", 0);
            faults_ += Above(h, main_, "dialog activated", 0);
            faults_ += Above(d, main_, "dialog activated", 0);
            // Escape, in the help once the user has gone back to it, closes it.
            AskToActivate(h);
            if (!WaitUntilActive(help, kWindowManagerMs))
                faults_ += " the help could not be activated " + Stacking() + ";";
            else
                PressKeyWhereFocused(VK_ESCAPE);
        }
        if (!WaitUntil([] { return HelpWindow::Current() == nullptr; }, 2000)) {
            faults_ += " Escape left the help open;";
            if (HelpWindow* still = HelpWindow::Current()) still->SendMessage(WM_CLOSE);
            WaitUntil([] { return HelpWindow::Current() == nullptr; }, 2000);
        }
        faults_ += Above(d, main_, "help closed");
    }

    // Escape, where the dialog takes it; its Cancel (or Close) button where it does not. The
    // dialog's loop ends once the test's turn in it returns.
    void Close(CWnd& dialog) {
        // Escape computes in Compute Utilities, by design: Done closes it.
        if (CancelKeepsOpen(dialog) && PressButton(dialog, u"Done") &&
            WaitUntil([&] { return Ended(dialog); }, 300))
            return;
        // The window manager may still be handing the activation over from the help that
        // just went: the user, seeing the key do nothing, presses it again.
        for (int tries = 0; tries < 3; ++tries) {
            AskToActivate(NativeWindowOf(dialog));
            if (WaitUntilActive(dialog, kWindowManagerMs)) PressKeyWhereFocused(VK_ESCAPE);
            if (WaitUntil([&] { return Ended(dialog); }, 300)) return;
        }
        for (const char16_t* text : {u"Cancel", u"&Cancel", u"Close", u"&Close"})
            if (PressButton(dialog, text) && WaitUntil([&] { return Ended(dialog); }, 300)) return;
        faults_ += " neither Escape nor Cancel closed it;";
        EndModalWindow();
    }

    std::uint32_t main_;
    std::string faults_;
};

// ---- the boxes dialogs ask ----

// A box a dialog asks while it opens (provoke null) or on a button (provoke makes the dialog ask
// it): its text (empty: whatever box shows), its answer, the dialog's button the user clicks
// beneath the box while it is up, and what of the analysis that click must not change.
struct BoxRow {
    std::string name;
    const char* example;
    std::function<void(CMainFrame&)> open;
    QString dialogTitle;
    std::function<void(CWnd& dialog)> provoke;
    std::u16string text;
    int answer;
    QString beneath;
    std::function<std::string()> state;
    // Whether the dialog is still open once the box is answered (its command goes on else).
    bool dialogStays = true;
};

// The rule for the box on top over the dialog beneath it (null while the dialog is not shown
// yet): the faults found.
std::string BoxRule(CWnd& main, CWnd* dialog, const BoxRow& row) {
    std::string faults;
    const std::uint32_t box = ModalNativeWindow(), m = NativeWindowOf(main);
    if (!WaitUntil([&] { return Listed(box); }, kWindowManagerMs))
        return " the box was never mapped " + Stacking() + ";";
    faults += Above(box, m, "box");
    if (!dialog || !ShownVisible(*dialog)) return faults;
    const std::uint32_t d = NativeWindowOf(*dialog);
    faults += Above(box, d, "box");
    if (TransientFor(d) == box) faults += " the dialog is a transient of the box;";
    // The dialog activated as a click on it does: the box stays above it.
    ActivateAsAClick(d);
    faults += Above(box, d, "dialog activated under the box", 0);
    // A click on the dialog's button beneath, as the screen delivers it.
    if (QPushButton* button = ButtonOf(platform::qt::PeerOf(*dialog)->Widget(), row.beneath)) {
        if (CWnd* wnd = platform::qt::WindowOf(button)) {
            ClickOnScreen(*wnd, CPoint(button->width() / 2, button->height() / 2));
        } else {
            faults += " no window for the button \"" + row.beneath.toStdString() + "\";";
        }
    } else {
        faults += " no button \"" + row.beneath.toStdString() + "\" beneath;";
    }
    faults += Above(box, d, "clicked beneath");
    return faults;
}

class DialogTableStacking : public ProgramTest {
protected:
    DialogTableStacking() : ProgramTest("qzn60-dialog-table") {}
    void SetUp() override {
        if (!UnderWindowManager())
            GTEST_SKIP() << "no window manager here (offscreen): nothing stacks the windows";
    }

    // Opens the row's dialog and runs the rule on it; the faults, prefixed with the row's name.
    std::string RunRow(const DialogRow& row) {
        theCurrentDoc->SetModifiedFlag(false);
        std::string faults = " never opened;";
        auto done = std::make_shared<bool>(false);
        auto alive = std::make_shared<int>(0);
        std::weak_ptr<int> watch = alive;
        Poll(
            [this, &faults, done] {
                if (*done) return true;
                CWnd* top = ModalWindow();
                if (!top) {
                    // A box instead of the dialog: the row could not open it here.
                    if (!ModalText().empty()) {
                        faults = " a box instead: \"" + base::toUtf8(ModalText()) + "\";";
                        AnswerModal(IDOK) || AnswerModal(IDCANCEL) || AnswerModal(IDNO);
                        *done = true;
                    }
                    return *done;
                }
                if (!ShownVisible(*top)) return false;
                faults = DialogRule(frame()).Check(*top);
                *done = true;
                return true;
            },
            watch);
        CMainFrame& main = frame();
        bool returned = false;
        platform::qt::RunLater([open = row.open, &main, &returned] {
            open(main);
            returned = true;
        });
        if (!WaitUntil([&] { return returned && !ModalWindow() && ModalText().empty(); },
                       kOpenMs + 20000)) {
            faults += " still open at the end (on top: \"" + base::toUtf8(ModalTitle()) + "\" " +
                      Stacking() + ");";
            EndModalWindow() || AnswerModal(IDCANCEL) || AnswerModal(IDOK);
        }
        // Only the main window is left.
        const std::uint32_t m = NativeWindowOf(frame());
        const bool alone = WaitUntil(
            [&] {
                const std::vector<std::uint32_t> order = StackingOrder();
                return order.size() == 1 && order.front() == m;
            },
            kWindowManagerMs);
        if (!alone) faults += " left more than the main window " + Stacking() + ";";
        return faults.empty() ? std::string() : row.name + ":" + faults + "\n";
    }

    // Tries until it says it is done, every 20 ms for the time a dialog may take to open, from
    // whatever loop runs then (the dialog's own included).
    void Poll(std::function<bool()> tryOnce, std::weak_ptr<int> alive, int left = kOpenMs / 20) {
        platform::qt::RunLater(
            [this, tryOnce, alive, left] {
                if (alive.expired() || tryOnce()) return;
                // Whatever is still up then waits for the test: ended, so the test goes on to
                // fail on what it found instead of waiting for ever.
                if (left <= 0) {
                    ADD_FAILURE() << "gave up waiting; on top: \"" << base::toUtf8(ModalTitle())
                                  << "\" " << Stacking();
                    EndModalWindow() || AnswerModal(IDCANCEL) || AnswerModal(IDOK);
                    return;
                }
                Poll(tryOnce, alive, left - 1);
            },
            20);
    }

    // Opens the row's dialog, has it ask its box, and runs the box's rule; the faults.
    std::string RunBox(const BoxRow& row) {
        theCurrentDoc->SetModifiedFlag(false);
        std::string faults;
        bool boxSeen = false, boxAnswered = false, dialogDone = false, returned = false;
        std::string before;
        auto alive = std::make_shared<int>(0);
        // The box, from the loop of whatever shows it: its rule runs in a turn of its own, so
        // that this goes on looking meanwhile. Any other box is one the click beneath asked
        // (within the rule or once the box was answered): noted and answered, so the run goes on.
        std::uint32_t firstBox = 0;
        Poll(
            [&] {
                if (returned) return true;
                if (ModalWindow() || ModalText().empty()) return false;
                const std::uint32_t box = ModalNativeWindow();
                if (box == firstBox) return false;
                if (boxSeen) {
                    faults += " then the box \"" + base::toUtf8(ModalText()) + "\";";
                    AnswerModal(IDOK) || AnswerModal(IDCANCEL) || AnswerModal(IDNO);
                    return false;
                }
                if (!row.text.empty() && ModalText() != row.text) return false;
                boxSeen = true;
                firstBox = box;
                before = row.state();
                platform::qt::RunLater([&] {
                    faults += BoxRule(frame(), ShownWindowTitled(row.dialogTitle), row);
                    if (!AnswerModal(row.answer)) faults += " the box has no such answer;";
                    boxAnswered = true;
                });
                return false;
            },
            alive, 3 * kOpenMs / 20);
        // The dialog: provoked into asking, then looked at once the box is answered.
        auto afterBox = [&](CWnd& dialog) {
            // Whatever the click beneath did would show by now.
            WaitUntil([] { return false; }, 500);
            const bool open = !Ended(dialog);
            if (row.dialogStays && !open) faults += " the dialog closed after the box;";
            if (!row.dialogStays && open) faults += " the dialog stayed after the box;";
            if (row.state() != before)
                faults += " the click beneath changed " + before + " to " + row.state() + ";";
            if (open) {
                AskToActivate(NativeWindowOf(dialog));
                if (WaitUntilActive(dialog, kWindowManagerMs)) PressKeyWhereFocused(VK_ESCAPE);
                if (!WaitUntil([&] { return Ended(dialog); }, 300)) PressButton(dialog, u"Cancel");
            }
            dialogDone = true;
        };
        Poll(
            [&] {
                if (dialogDone) return true;
                CWnd* top = ModalWindow();
                if (!top || !ShownVisible(*top) || Ended(*top)) return false;
                if (!row.provoke) {
                    // The dialog that asked as it opened, once it has its answer.
                    if (!boxAnswered || !ModalText().empty()) return false;
                    afterBox(*top);
                    return true;
                }
                WaitUntilActive(*top, kWindowManagerMs);
                row.provoke(*top);
                if (!boxSeen) {
                    faults += " no box;";
                    dialogDone = true;
                    EndModalWindow();
                    return true;
                }
                afterBox(*top);
                return true;
            },
            alive, 3 * kOpenMs / 20);
        CMainFrame& main = frame();
        platform::qt::RunLater([open = row.open, &main, &returned] {
            open(main);
            returned = true;
        });
        if (!WaitUntil([&] { return returned && !ModalWindow() && ModalText().empty(); },
                       2 * kOpenMs)) {
            faults += " still open at the end (on top: \"" + base::toUtf8(ModalTitle()) + "\");";
            EndModalWindow() || AnswerModal(IDCANCEL) || AnswerModal(IDOK);
            WaitUntil([&] { return returned; }, kOpenMs);
        }
        if (!boxSeen)
            faults += " no box;";
        else if (!dialogDone)
            faults += " the dialog closed after the box, before taking input;";
        return faults.empty() ? std::string() : row.name + ":" + faults + "\n";
    }

    // Every row for the example, in one run of the program (QZN_DIALOG_TABLE_ROW, when set,
    // keeps to the rows whose name holds it, for a look at one).
    std::string RunExample(const char* example) {
        std::string faults;
        OpenExample(example);
        const char* only = std::getenv("QZN_DIALOG_TABLE_ROW");
        auto wanted = [&](const DialogRow& row) {
            return row.example == std::string(example) &&
                   (!only || row.name.find(only) != std::string::npos);
        };
        for (const auto& [id, row] : DialogRows())
            if (wanted(row)) faults += RunRow(row);
        for (const auto& [id, row] : PropertyRows())
            if (wanted(row)) faults += RunRow(row);
        return faults;
    }
};

// Every dialog and property dialog the registry holds has its row here: a dialog added to the
// program is checked, or this fails.
TEST(DialogTable, HoldsEveryRegisteredDialog) {
    // The registrations the program makes as it is composed.
    RegisterProgramParts();
    const std::map<int, DialogRow> rows = DialogRows();
    const std::map<std::uint16_t, DialogRow> properties = PropertyRows();
    std::string missing;
    const std::vector<int> dialogs = RegisteredDialogs();
    for (int id : dialogs)
        if (!rows.count(id)) missing += " dialog " + std::to_string(id);
    const std::vector<std::uint16_t> classes = RegisteredPropertyClasses();
    for (std::uint16_t c : classes)
        if (!properties.count(c)) missing += " properties of class " + std::to_string(c);
    EXPECT_EQ(missing, "");
    EXPECT_GT(dialogs.size(), 25u);
    EXPECT_GE(classes.size(), 6u);
}

TEST_F(DialogTableStacking, EveryDialogOnTheCarExample) {
    Start();
    EXPECT_EQ(RunExample(kCar), "");
}

TEST_F(DialogTableStacking, EveryDialogOnTheOtherExamples) {
    Start();
    std::string faults;
    for (const char* example : {kSupplier, kPortfolio, kTeam}) faults += RunExample(example);
    EXPECT_EQ(faults, "");
}

// The boxes the dialogs ask that a user can provoke, each over its dialog.
TEST_F(DialogTableStacking, BoxesAskedByDialogsStandAboveThem) {
    Start();
    std::string faults;

    // Change Measure Units: its OK refuses a zero multiplier and a text that is no number, and
    // asks before it converts.
    OpenExample(kCar);
    measure* converted = nullptr;
    const std::map<int, DialogRow> dialogs = DialogRows();
    const DialogRow& units = dialogs.at(kChgUnitsDlg);
    auto unitsState = [&converted] {
        if (!converted) converted = theAnalysis->curmeas();
        return base::toUtf8(converted->getunits()) + " " +
               base::toUtf8(base::format(u"%g", theAnalysis->a(0)->getlevel(converted)->cv()));
    };
    auto typeAndOk = [](const char16_t* multiplier) {
        return [multiplier](CWnd& dialog) {
            Retype(*dialog.GetDlgItem(IDC_UNITS_MULTIPLIER), multiplier);
            PressButton(dialog, u"OK");
        };
    };
    const QString unitsTitle = QStringLiteral("Change Measure Units");
    std::vector<BoxRow> rows = {
        {"Change Units, zero multiplier", kCar, units.open, unitsTitle, typeAndOk(u"0"),
         u"Can't have a zero multiplier", IDOK, QStringLiteral("OK"), unitsState},
        {"Change Units, no number", kCar, units.open, unitsTitle, typeAndOk(u"two"), u"", IDOK,
         QStringLiteral("OK"), unitsState},
        {"Change Units, asked to be sure", kCar, units.open, unitsTitle, typeAndOk(u"2"),
         u"Are you sure you want to change units?", IDNO, QStringLiteral("OK"), unitsState,
         false},
    };
    for (const BoxRow& row : rows) faults += RunBox(row);

    // Compute Efficient Frontier: a range the other way round is refused on Compute.
    OpenExample(kPortfolio);
    Scenario* scenario = theAnalysis->scen(theAnalysis->curscen);
    ASSERT_NE(scenario, nullptr);
    const double total = scenario->getTotalBudget();
    faults += RunBox(
        {"Efficient Frontier, range the other way round", kPortfolio,
         dialogs.at(kFrontierDlg).open, QStringLiteral("Compute Efficient Frontier"),
         [total](CWnd& dialog) {
             Click(*dialog.GetDlgItem(IDC_SCENARIO_METHOD_OPTIMIZE));
             Retype(*dialog.GetDlgItem(IDC_FRONTIER_START), base::format(u"%g", total));
             Retype(*dialog.GetDlgItem(IDC_FRONTIER_END), base::format(u"%g", total / 4));
             Retype(*dialog.GetDlgItem(IDC_FRONTIER_INCREMENT), base::format(u"%g", total / 8));
             Click(*dialog.GetDlgItem(IDC_FRONTIER_COMPUTE));
         },
         u"", IDOK, QStringLiteral("Compute Frontier"), [this] {
             return std::string(dynamic_cast<FrontierWin*>(frame().lastView) ? "a frontier"
                                                                              : "no frontier");
         }});

    // The group's results: a new answer changed the average since the consensus was taken,
    // and the dialog asks whether to change it as it opens.
    OpenExample(kTeam);
    tradeset* set = theAnalysis->curtrades();
    ASSERT_TRUE(set && (set->grpkind == 1 || set->grpkind == 2)) << "the team's set is no group";
    auto asked = std::make_shared<question>(nullptr, nullptr, qkind::pairwise, theAnalysis->m(0),
                                            theAnalysis->m(1), nullptr, -1);
    for (int r : {0, 1, 2}) asked->record(2 << r, r, true, false);
    {
        bool closed = false;
        auto alive = std::make_shared<int>(0);
        Poll(
            [&] {
                CWnd* top = ModalWindow();
                if (!top || !ShownVisible(*top)) return false;
                PressButton(*top, u"OK");
                return true;
            },
            alive);
        platform::qt::RunLater([&] {
            EXPECT_EQ(asked->close(), IDOK);
            closed = true;
        });
        ASSERT_TRUE(WaitUntil([&] { return closed; }, kOpenMs)) << "the results never closed";
    }
    asked->record(16, 3, true, false);
    int code = -1;
    faults += RunBox({"Assessment Question Results, average changed", kTeam,
                      [&](CMainFrame&) { code = asked->close(); },
                      QStringLiteral("Assessment Question Results"), nullptr,
                      u"Average has changed.  Change consensus?", IDNO, QStringLiteral("OK"),
                      [&] {
                          return "consensus " +
                                 base::toUtf8(base::format(u"%g", asked->responses->getv(0))) +
                                 ", ended " + std::to_string(code);
                      }});
    EXPECT_EQ(code, IDCANCEL) << "the results dialog was not left to its Cancel";
    EXPECT_EQ(faults, "");
}

} // namespace
} // namespace dialogtable
