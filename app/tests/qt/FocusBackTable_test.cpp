// The keyboard comes back to where the user came from, whichever way a window is closed: every
// dialog and property dialog of the dialog table (DialogTableRows.h), and the boxes the program
// asks over its dialogs, closed with OK, Cancel, Escape, Return and the window manager's close
// box, on a real display under a window manager (openbox in the xvfb runs; offscreen there is
// neither, and the tests are skipped), with keys and clicks given through the X server.
//
// Whatever the closing raises (a question, an error) is answered with Return, and a dialog left
// under a closed box is closed with Escape (a sheet with its Cancel, as a sheet ignores Escape;
// Compute Utilities with Done, as its Escape computes). After every window that goes, the window
// beneath it takes the keyboard (X's input focus and the window manager's active window), and
// once all are gone the main window has it and Alt+F opens the File menu.
//
// A way out that a window has and ignores is a fault: the user's click or key is lost. Only the
// ways a window leaves out by design are not: Escape in a sheet, Return in a box that takes it as
// a new line or under a greyed default button, and Escape and the close box in Compute
// Utilities, which must then stay open.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include "app/resources/ResourceIds.h"
#include "app/resources/UncertaintyDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/tests/qt/DialogTableRows.h"
#include "app/tests/qt/KeyboardThroughX.h"
#include "app/tests/qt/ProgramTest.h"
#include "platform/core/CPropertySheet.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/XInput.h"
#include "platform/qt/XStacking.h"

namespace focustable {
namespace {

using namespace dialogtable;
using namespace platform::qt::testing;
using namespace programtest;
using namespace typedinput;
using Clock = std::chrono::steady_clock;

// How long a window is given to go once the user closed it, before it is closed again (the
// window under test: before it counts as having ignored the way). A loaded machine's X server
// and window manager may take seconds to pass a click or a key on, and a second one sent sooner
// would go to the window beneath.
constexpr int kGoMs = 8000;
// How long the window under test is watched after a way it must stay open for, before it is
// closed the usual way.
constexpr int kStaysMs = 1500;
// How long one round may take, all its windows together.
constexpr int kRoundMs = 30000;

enum class Way { Ok, Cancel, Escape, Return, CloseBox };

const char* NameOf(Way way) {
    switch (way) {
    case Way::Ok:
        return "OK";
    case Way::Cancel:
        return "Cancel";
    case Way::Escape:
        return "Escape";
    case Way::Return:
        return "Return";
    case Way::CloseBox:
        return "the close box";
    }
    return "";
}

std::string Titled(const QWidget* w) {
    return w ? "\"" + w->windowTitle().toStdString() + "\"" : "the main window";
}

bool IsSheet(QWidget* w) {
    return dynamic_cast<CPropertySheet*>(platform::qt::WindowOf(w)) != nullptr;
}

// The shown, enabled button of the window that answers yes (accept) or no (reject): a box's by
// its role, a dialog's by its text; null when it has none.
QPushButton* AnswerButton(QWidget* window, bool yes) {
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        for (QAbstractButton* b : box->buttons()) {
            const QMessageBox::ButtonRole role = box->buttonRole(b);
            if (yes ? role == QMessageBox::AcceptRole || role == QMessageBox::YesRole
                    : role == QMessageBox::RejectRole || role == QMessageBox::NoRole)
                if (auto* button = qobject_cast<QPushButton*>(b)) return button;
        }
        return nullptr;
    }
    static const std::vector<QString> accept = {QStringLiteral("OK"), QStringLiteral("Done"),
                                                QStringLiteral("Select")},
                                      reject = {QStringLiteral("Cancel"), QStringLiteral("Close")};
    for (const QString& text : yes ? accept : reject)
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->isVisible() && b->isEnabled() && b->text().remove(QLatin1Char('&')) == text)
                return b;
    return nullptr;
}

// Why Return, where the keyboard is, is no way out of the window: it makes a new line in the
// box that has the keyboard, or the default button is greyed (a file dialog with no file
// named). Empty where Return reaches the default button.
std::string WhyReturnStays(QWidget* window) {
    // The key goes to the box the window gives the keyboard to, which the toolkit names only
    // once it has taken the window's activation in: the window's own focus child until then.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != window) focus = window->focusWidget();
    auto* box = qobject_cast<QPlainTextEdit*>(focus);
    if (box && !box->isReadOnly() && box->window() == window) return "Return, a new line";
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->isVisible() && b->isDefault() && !b->isEnabled())
            return "Return, its default greyed";
    return {};
}

// Where the window stands on the screen, as the user sees it: the window manager may have
// moved it after it showed, and the toolkit hears of it only as the move's event comes in.
QPoint ShownOrigin(QWidget* window) {
    int x = 0, y = 0;
    if (ServerOrigin(NativeOf(window), x, y)) return QPoint(x, y);
    return window->geometry().topLeft();
}

// The user closes the window the way; false when it has no such way (no such button).
bool CloseThe(QWidget* window, Way way) {
    switch (way) {
    case Way::Ok:
    case Way::Cancel: {
        QPushButton* button = AnswerButton(window, way == Way::Ok);
        if (!button) return false;
        ClickAt(ShownOrigin(window) + button->mapTo(window, button->rect().center()));
        return true;
    }
    case Way::Escape:
        Chord({kEscape});
        return true;
    case Way::Return:
        Chord({kReturn});
        return true;
    case Way::CloseBox: {
        // The close box stands at the right end of the window manager's title bar.
        const FrameExtents frame = FrameOf(NativeOf(window));
        if (frame.top == 0) return false;
        const QRect client(ShownOrigin(window), window->size());
        ClickAt(QPoint(client.right() + frame.right - frame.top / 2, client.top() - frame.top / 2));
        return true;
    }
    }
    return false;
}

// Whether the window's cancel command keeps it open by design (Compute Utilities).
bool KeptOpenByCancel(QWidget* w) {
    CWnd* wnd = platform::qt::WindowOf(w);
    return wnd && CancelKeepsOpen(*wnd);
}

// Whether the window must stay open, by design, when given the way: Compute Utilities, whose
// Escape and close box compute.
bool StaysByDesign(QWidget* window, Way way) {
    return KeptOpenByCancel(window) && (way == Way::Escape || way == Way::CloseBox);
}

// The usual way out of a window that follows the one under test: Return answers a box, Escape
// leaves a dialog, Cancel a sheet (which ignores Escape), Done Compute Utilities (whose Escape
// computes).
void CloseUsually(QWidget* window) {
    if (qobject_cast<QMessageBox*>(window))
        Chord({kReturn});
    else if (IsSheet(window))
        CloseThe(window, Way::Cancel);
    else if (KeptOpenByCancel(window))
        CloseThe(window, Way::Ok);
    else
        Chord({kEscape});
}

// A row: the window the program opens first, and, for a box, what makes that window ask it.
struct Row {
    std::string name;
    const char* example;
    std::function<void(CMainFrame&)> open;
    // Null when the window opened is the one closed the ways; else the act on it that raises
    // the box that is.
    std::function<void(QWidget* dialog)> provoke;
    // Whether the window under test is a property sheet, which ignores Escape.
    bool sheet = false;
};

// One round: the row's window opened, the window under test closed the way, and every window
// that follows closed the usual way, each once it has the keyboard.
class Round {
public:
    Round(const Row& row, Way way) : row_(row), way_(way) {}

    // The faults found; the ways the window under test has not, or leaves out by design, go to
    // ignored.
    std::string Run(CMainFrame& main, std::set<std::string>& ignored) {
        auto state = std::make_shared<State>();
        state->until = Clock::now() + std::chrono::milliseconds(kRoundMs);
        Look(state);
        platform::qt::RunLater([open = row_.open, &main, state] {
            open(main);
            state->returned = true;
        });
        if (!WaitUntil([&] { return state->over; }, kRoundMs + 5000) || !state->returned) {
            state->faults += " stuck with " + Titled(QApplication::activeModalWidget()) + " up (" +
                             KeyboardState() + ");";
            for (int i = 0; i < 5 && !state->returned; ++i) {
                EndModalWindow() || AnswerModal(IDCANCEL) || AnswerModal(IDOK);
                WaitUntil([&] { return state->returned; }, 1000);
            }
        }
        state->over = true;
        for (const std::string& way : state->ignored)
            ignored.insert(row_.name + ": " + way);
        if (!state->metTarget) state->faults += " the window to close never showed;";
        // Compute Utilities' Escape and close box compute and leave it open.
        if (state->staysByDesign && !state->stayed)
            state->faults += std::string(" ") + NameOf(way_) + " closed it;";
        return state->faults;
    }

private:
    struct State {
        Clock::time_point until;
        bool returned = false, over = false;
        std::vector<QPointer<QWidget>> met;
        QPointer<QWidget> current;
        Clock::time_point since, actedAt;
        bool acted = false, complained = false, provoked = false, closedTarget = false;
        // Whether the window under test met the way it is closed, and it did nothing so far.
        bool metTarget = false, wayPending = false;
        // Whether the window under test must stay open given the way, and it did.
        bool staysByDesign = false, stayed = false;
        int tries = 0;
        // What went last, for the faults.
        std::string last = "opened";
        std::string faults;
        std::vector<std::string> ignored;
    };

    std::size_t TargetIndex() const { return row_.provoke ? 1 : 0; }

    void Look(std::shared_ptr<State> s) {
        platform::qt::RunLater(
            [this, weak = std::weak_ptr<State>(s)] {
                auto s = weak.lock();
                if (!s || s->over) return;
                if (Clock::now() > s->until) {
                    s->over = true;
                    return;
                }
                Step(*s);
                if (!s->over) Look(s);
            },
            20);
    }

    void Step(State& s) {
        QWidget* top = QApplication::activeModalWidget();
        if (!top || !top->isVisible()) {
            if (s.returned) s.over = true;
            return;
        }
        const Clock::time_point now = Clock::now();
        if (top != s.current) {
            s.current = top;
            s.since = now;
            s.acted = s.complained = false;
            s.tries = 0;
            if (std::find(s.met.begin(), s.met.end(), top) == s.met.end()) s.met.push_back(top);
        }
        const std::uint32_t id = NativeOf(top);
        // The user answers a question once it is on the screen to be read.
        if (qobject_cast<QMessageBox*>(top) && !Drawn(top)) return;
        if (!HasKeyboard(id)) {
            if (now - s.since > std::chrono::milliseconds(kHandOverMs)) {
                if (!s.complained)
                    s.faults += " " + s.last + ", " + Titled(top) + " has not the keyboard (" +
                                KeyboardState() + ");";
                s.complained = true;
                // The user clicks the window to go on.
                AskToActivate(id);
                s.since = now;
            }
            return;
        }
        const std::size_t index = std::find(s.met.begin(), s.met.end(), top) - s.met.begin();
        const int goMs = index == TargetIndex() && s.staysByDesign ? kStaysMs : kGoMs;
        if (s.acted && now - s.actedAt < std::chrono::milliseconds(goMs)) return;
        // Still up after what was done: the next way, and at last the program's own means.
        if (++s.tries > 3) {
            EndModalWindow() || AnswerModal(IDCANCEL) || AnswerModal(IDOK);
            s.actedAt = now;
            return;
        }
        s.acted = true;
        s.actedAt = now;
        if (index == 0 && row_.provoke && !s.provoked) {
            s.provoked = true;
            row_.provoke(top);
        } else if (index == TargetIndex() && !s.closedTarget) {
            s.closedTarget = s.metTarget = true;
            s.staysByDesign = StaysByDesign(top, way_);
            if (way_ == Way::Escape && IsSheet(top)) s.ignored.push_back("a sheet, given Escape");
            s.last = Titled(top) + " closed by " + NameOf(way_);
            const std::string stays = way_ == Way::Return ? WhyReturnStays(top) : std::string();
            s.wayPending = stays.empty() && CloseThe(top, way_);
            if (!s.wayPending) {
                s.ignored.push_back(stays.empty() ? std::string("has no ") + NameOf(way_) : stays);
                s.acted = false;
            }
        } else {
            if (index == TargetIndex() && s.wayPending) {
                if (s.staysByDesign)
                    s.stayed = true;
                else if (!(way_ == Way::Escape && IsSheet(top)))
                    s.faults += " " + Titled(top) + " ignored " + NameOf(way_) + ";";
            }
            s.wayPending = false;
            s.last = Titled(top) + " closed";
            CloseUsually(top);
        }
    }

    const Row& row_;
    Way way_;
};

// The ways a window has not, or leaves out by design, for the one who reads the run: not faults
// of this rule.
void Tell(const std::set<std::string>& ignored) {
    for (const std::string& way : ignored)
        std::cout << "  not a way out: " << way << "\n";
}

class FocusBackTable : public ProgramTest {
protected:
    FocusBackTable() : ProgramTest("qzn60-focus-table") {}
    void SetUp() override {
        if (!UnderWindowManager() || !CanFakeInput())
            GTEST_SKIP() << "no window manager or no X server to type through (offscreen)";
    }

    // The row closed every way that applies; the faults, each with the row and the way.
    std::string RunRow(const Row& row, std::set<std::string>& ignored) {
        std::string faults;
        const std::uint32_t main = NativeWindowOf(frame());
        for (Way way : {Way::Ok, Way::Cancel, Way::Escape, Way::Return, Way::CloseBox}) {
            theCurrentDoc->SetModifiedFlag(false);
            // A sheet ignores Escape by design: the row of a sheet leaves it out.
            if (way == Way::Escape && row.sheet) continue;
            std::string found = Round(row, way).Run(frame(), ignored);
            if (!WaitUntil([main] { return HasKeyboard(main); }, kHandOverMs)) {
                found += " then the main window has not the keyboard (" + KeyboardState() + ");";
                AskToActivate(main);
                WaitUntil([main] { return HasKeyboard(main); }, kHandOverMs);
            } else {
                found += FileMenuOpens(frame());
            }
            if (!found.empty()) faults += row.name + ", " + NameOf(way) + ":" + found + "\n";
        }
        return faults;
    }
};

TEST_F(FocusBackTable, EveryWayOutOfEveryDialogGivesTheKeyboardBack) {
    Start();
    std::map<std::string, std::vector<Row>> byExample;
    // The property rows first: Edit > Properties works on the goal selected as the example
    // opens, before the dialogs' OKs open other windows.
    for (const auto& [id, row] : PropertyRows())
        byExample[row.example].push_back({row.name, row.example, row.open, nullptr, true});
    for (const auto& [id, row] : DialogRows())
        byExample[row.example].push_back({row.name, row.example, row.open, nullptr});
    // And the common dialogs the File menu opens.
    for (auto [name, command] : {std::pair{"Open", ID_FILE_OPEN},
                                 {"Save As", ID_FILE_SAVE_AS},
                                 {"Print", ID_FILE_PRINT},
                                 {"Print Setup", ID_FILE_PRINT_SETUP}})
        byExample[kCar].push_back({name, kCar, ByCommand(command), nullptr});
    std::string faults;
    std::set<std::string> ignored;
    // QZN_FOCUS_TABLE_ROW, when set, keeps to the rows whose name holds it, for a look at one.
    const char* only = std::getenv("QZN_FOCUS_TABLE_ROW");
    for (const auto& [example, rows] : byExample) {
        theCurrentDoc->SetModifiedFlag(false);
        OpenExample(example.c_str());
        for (const Row& row : rows)
            if (!only || row.name.find(only) != std::string::npos) faults += RunRow(row, ignored);
    }
    Tell(ignored);
    EXPECT_EQ(faults, "");
}

// The boxes the program asks over its dialogs, each closed every way: a question whose answer
// closes the dialog beneath too (Change Measure Units' "are you sure", Save As's "replace it?"
// when answered Yes), an error after which the dialog goes on and closes (a number the
// simulation's parameters cannot read), and one after which it stays (a zero multiplier).
TEST_F(FocusBackTable, EveryWayOutOfTheBoxesGivesTheKeyboardBack) {
    Start();
    theCurrentDoc->SetModifiedFlag(false);
    OpenExample(kCar);
    // The field retyped and OK clicked, as the user gives the dialog what it refuses or asks
    // about.
    auto typedThenOk = [](int field, const char16_t* text) {
        return [field, text](QWidget* dialog) {
            CWnd* wnd = platform::qt::WindowOf(dialog);
            if (CWnd* box = wnd ? wnd->GetDlgItem(field) : nullptr) Retype(*box, text);
            CloseThe(dialog, Way::Ok);
        };
    };
    const std::map<int, DialogRow> dialogs = DialogRows();
    const std::vector<Row> rows = {
        {"Change Measure Units' question", kCar, dialogs.at(kChgUnitsDlg).open,
         typedThenOk(IDC_UNITS_MULTIPLIER, u"2")},
        {"Change Measure Units' zero multiplier", kCar, dialogs.at(kChgUnitsDlg).open,
         typedThenOk(IDC_UNITS_MULTIPLIER, u"0")},
        {"Monte Carlo Simulation Parameters' error", kCar, dialogs.at(kSimOptsDlg).open,
         typedThenOk(IDC_SIM_TRIALS, u"many")},
        // Return in Save As takes the name it proposes, the file's own.
        {"Save As's question to replace the file", kCar, ByCommand(ID_FILE_SAVE_AS),
         [](QWidget*) { Chord({kReturn}); }},
    };
    std::string faults;
    std::set<std::string> ignored;
    // The box and the dialog beneath close together, and how the window manager's answer
    // to the one meets the other's going varies from round to round: three rounds of each.
    for (int round = 0; round < 3; ++round)
        for (const Row& row : rows)
            faults += RunRow(row, ignored);
    Tell(ignored);
    EXPECT_EQ(faults, "");
}

} // namespace
} // namespace focustable
