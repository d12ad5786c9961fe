// The dialog manager's keys in every dialog and property sheet of the dialog table
// (DialogTableRows.h), each opened as the program's commands open it, offscreen:
//
// - Alt with every letter from A to Z, the keyboard in each box of the dialog in turn (its text
//   selected, as Tab leaves it), leaves every box's text as it was; a letter no control carries
//   changes nothing, and one a control's text carries acts on that control. A push button's
//   letter is tried last, in the dialog opened again for it, as pressing the button may close
//   the dialog or open another window: the button must have been pressed (the dialog ended or
//   another window came) or at least taken the keyboard.
// - In every group of options: Tab enters the group at its checked option and Down checks the
//   next one; Return then runs OK, with the options the arrows checked still checked.
//
// On a display under a window manager the keys come through the X server as a hand types them:
// Alt+F in the boxes of Alternative Properties, Monte Carlo Simulation Parameters, Goal
// Properties and Setup QZN Network, where it was once typed; Tab into the options of Add an
// Object, Down and Return, which must add a measure; and in the main window, Alt with a letter
// while a cell of the matrix is edited.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QtWidgets/QApplication>

#include "app/group/networkentry.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQzn60Doc.h"
#include "app/shell/HelpWindow.h"
#include "app/tests/qt/DialogTableRows.h"
#include "app/tests/qt/KeyboardThroughX.h"
#include "app/tests/qt/ProgramTest.h"
#include "app/views/QZSpread.h"
#include "base/text.h"
#include "platform/core/CButton.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CEdit.h"
#include "platform/core/CPropertySheet.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtApplication.h"
#include "platform/qt/QtTesting.h"
#include "platform/qt/XInput.h"
#include "platform/qt/XStacking.h"

namespace dialogkeystable {
namespace {

using namespace dialogtable;
using namespace platform::qt::testing;
using namespace programtest;
using Clock = std::chrono::steady_clock;

// How long a dialog is given to open, and a row to be done with all it opened.
constexpr int kOpenMs = 15000;

// ---- what the test reads of a window ----

// The character a control's text marks with "&" ("&&" shows an ampersand), upper-cased.
char16_t Marked(std::u16string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] != u'&')
            return text[i + 1] >= u'a' && text[i + 1] <= u'z'
                       ? static_cast<char16_t>(text[i + 1] - 32)
                       : text[i + 1];
        ++i;
    }
    return 0;
}

bool Reachable(const CWnd& w) {
    return w.IsWindowVisible() && w.IsWindowEnabled();
}
bool IsBox(const CWnd* w) {
    return dynamic_cast<const CEdit*>(w) || dynamic_cast<const CComboBox*>(w);
}
const CButton* AsButton(const CWnd* w) {
    return dynamic_cast<const CButton*>(w);
}
bool IsRadio(const CWnd* w) {
    return AsButton(w) && AsButton(w)->IsRadio();
}
bool IsPush(const CWnd* w) {
    return AsButton(w) && AsButton(w)->GetButtonStyle() <= BS_DEFPUSHBUTTON;
}
bool IsLabel(const CWnd* w) {
    return dynamic_cast<const CStatic*>(w) ||
           (AsButton(w) && AsButton(w)->GetButtonStyle() == BS_GROUPBOX);
}

std::string Named(const CWnd* w) {
    if (!w) return "nothing";
    return std::to_string(w->GetDlgCtrlID()) + " \"" + base::toUtf8(w->GetWindowText()) + "\"";
}

// The windows whose controls the keys act on: the dialog itself, or the active page of a sheet.
CWnd* Scope(CWnd& window) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(&window)) return sheet->GetActivePage();
    return &window;
}

// What every box of the window shows, the pages of a sheet made so far included.
std::map<const CWnd*, std::u16string> BoxTexts(const CWnd& window) {
    std::map<const CWnd*, std::u16string> texts;
    for (const CWnd* child : window.Children()) {
        if (IsBox(child)) texts[child] = ShownText(*child);
        if (dynamic_cast<const CPropertyPage*>(child))
            for (const CWnd* control : child->Children())
                if (IsBox(control)) texts[control] = ShownText(*control);
    }
    return texts;
}

std::string Changed(const std::map<const CWnd*, std::u16string>& before,
                    const std::map<const CWnd*, std::u16string>& after) {
    std::string out;
    for (const auto& [box, text] : after)
        if (auto it = before.find(box); it != before.end() && it->second != text)
            out += " box " + std::to_string(box->GetDlgCtrlID()) + " \"" +
                   base::toUtf8(it->second) + "\" became \"" + base::toUtf8(text) + "\";";
    return out;
}

std::vector<int> CheckStates(const CWnd& scope) {
    std::vector<int> states;
    for (const CWnd* child : scope.Children())
        if (const CButton* b = AsButton(child)) states.push_back(b->GetCheck());
    return states;
}

// The reachable controls of scope whose text marks the letter.
std::vector<CWnd*> Carriers(const CWnd& scope, char16_t letter) {
    std::vector<CWnd*> found;
    for (CWnd* child : scope.Children())
        if ((AsButton(child) || dynamic_cast<const CStatic*>(child)) && Reachable(*child) &&
            Marked(child->GetWindowText()) == letter)
            found.push_back(child);
    return found;
}

// The dialog made the active window again where it no longer is: offscreen, nothing stacks
// the windows, and the activation a window that went (the row before, or one a key opened)
// handed to the main window can come after the dialog took it. The user would click the dialog.
// (Qt counts a dialog active while its owner is, so the test asks which window is.) False when
// it could not be made the active one.
bool Activate(CWnd& window) {
    platform::qt::QtPeer* peer = platform::qt::PeerOf(window);
    QWidget* w = peer ? peer->Widget() : nullptr;
    if (!w) return false;
    if (QApplication::activeWindow() == w) return true;
    w->activateWindow();
    return WaitUntil([w] { return QApplication::activeWindow() == w; }, 5000);
}

// The keyboard in the box with its whole text selected, as Tab leaves it.
void KeyboardInto(CWnd& box) {
    box.SetFocus();
    if (auto* edit = dynamic_cast<CEdit*>(&box)) edit->SetSel(0, -1);
}

// ---- one open of a row ----

// How many windows came over a row's dialog and were answered or cancelled: a key's act that
// opened one is seen by it even once the window has gone again.
int othersMet = 0;

// A row's dialog opened, the act run on it in its own loop, and whatever else opens meanwhile
// or after it (a question, a box, another dialog, the help) answered no or cancelled, until the
// command that opened it has returned. The act's faults, or why it never ran.
std::string InRow(const DialogRow& row, CMainFrame& main,
                  const std::function<std::string(CWnd& window)>& act) {
    struct State {
        CWnd* window = nullptr;
        bool acted = false, acting = false, returned = false;
        std::string faults;
        Clock::time_point until;
    };
    auto state = std::make_shared<State>();
    state->until = Clock::now() + std::chrono::milliseconds(kOpenMs);
    // Looks every 20 ms, from whatever loop runs then, until the command has returned.
    auto look = std::make_shared<std::function<void()>>();
    *look = [state, act, weak = std::weak_ptr<std::function<void()>>(look)] {
        if (state->returned) return;
        // The next look is queued first: the act may open a loop of its own (a box its keys
        // ask), and the looks answer it from there.
        if (auto again = weak.lock()) platform::qt::RunLater(*again, 20);
        if (Clock::now() > state->until) {
            EndModalWindow() || AnswerModal(IDCANCEL) || AnswerModal(IDOK);
            state->until = Clock::now() + std::chrono::milliseconds(kOpenMs);
        }
        CWnd* top = ModalWindow();
        const bool dialog =
            top && (dynamic_cast<CDialog*>(top) || dynamic_cast<CPropertySheet*>(top));
        if (!state->acted && dialog && ShownVisible(*top)) {
            state->acted = state->acting = true;
            state->window = top;
            // The keys go where the keyboard is, once the dialog is the active window.
            if (!Activate(*top)) state->faults += " never active;";
            state->faults += act(*top);
            state->acting = false;
        } else if (!ModalText().empty()) {
            if (!state->acted)
                state->faults += " a box first: \"" + base::toUtf8(ModalText()) + "\";";
            ++othersMet;
            AnswerModal(IDNO) || AnswerModal(IDCANCEL) || AnswerModal(IDOK);
        } else if (!top && state->acted && !ModalTitle().empty()) {
            ++othersMet; // a file dialog, say, that an OK asked
            EndModalWindow();
        } else if (top && state->acted &&
                   (top != state->window || (!state->acting && Ended(*top)))) {
            if (top != state->window) ++othersMet;
            EndModalWindow();
        }
        if (HelpWindow* help = HelpWindow::Current()) help->SendMessage(WM_CLOSE);
    };
    platform::qt::RunLater(*look, 20);
    platform::qt::RunLater([open = row.open, &main, state] {
        open(main);
        state->returned = true;
    });
    if (!WaitUntil([&] { return state->returned; }, 4 * kOpenMs))
        state->faults += " the command never returned;";
    if (!state->acted) state->faults += " no dialog opened;";
    return state->faults;
}

// Leaves the dialog with Escape, or its Cancel when it takes no Escape (a sheet).
void Leave(CWnd& window) {
    if (Ended(window)) return;
    Activate(window);
    PressKeyWhereFocused(VK_ESCAPE);
    if (!Ended(window)) PressButton(window, u"Cancel");
    if (!Ended(window)) EndModalWindow();
}

// ---- Alt and the letters ----

// Every letter in scope, the keyboard in its boxes in turn; the letters of push buttons go to
// pushes, to be tried apart. Letters that typed are told together, with the first box they
// changed.
std::string Letters(CWnd& window, CWnd& scope, std::vector<char16_t>& pushes) {
    std::string faults, typedLetters, firstTyped;
    std::vector<CWnd*> boxes;
    for (CWnd* child : scope.Children())
        if (IsBox(child) && Reachable(*child)) boxes.push_back(child);
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter) {
        const std::vector<CWnd*> carriers = Carriers(scope, letter);
        if (carriers.size() == 1 && IsPush(carriers.front())) {
            pushes.push_back(letter);
            continue;
        }
        if (!boxes.empty())
            KeyboardInto(*boxes[static_cast<std::size_t>(letter - u'A') % boxes.size()]);
        const auto texts = BoxTexts(window);
        const std::vector<int> checks = CheckStates(scope);
        CWnd* focus = CWnd::GetFocus();
        Activate(window);
        PressAltKeyWhereFocused(letter);
        const std::string alt = " Alt+" + std::string(1, static_cast<char>(letter));
        if (Ended(window) || ModalWindow() != &window)
            return faults + alt + " closed the window or opened another;";
        if (const std::string typed = Changed(texts, BoxTexts(window)); !typed.empty()) {
            typedLetters += static_cast<char>(letter);
            if (firstTyped.empty()) firstTyped = typed;
        }
        CWnd* now = CWnd::GetFocus();
        if (carriers.empty()) {
            if (now != focus) faults += alt + " moved the keyboard to " + Named(now) + ";";
            if (CheckStates(scope) != checks) faults += alt + " checked or cleared an option;";
        } else if (std::find(carriers.begin(), carriers.end(), now) == carriers.end() &&
                   !(IsLabel(carriers.front()) && now != focus)) {
            faults += alt + " left the keyboard on " + Named(now) + ", not on " +
                      Named(carriers.front()) + " or what it names;";
        }
    }
    if (!typedLetters.empty())
        faults +=
            " Alt with " + typedLetters + " typed into the boxes (the first:" + firstTyped + ")";
    return faults;
}

// The push button's letter, the keyboard in the first box: the button is pressed (the dialog
// ended, another window came over it, the help showed) or, where its press shows nothing of
// the kind (a list reset, say), at least took the keyboard, as a pressed button does. That the
// letter presses the button, and not only moves the keyboard, the dialog manager's own tests
// show.
std::string Push(CWnd& window, char16_t letter) {
    CWnd* scope = Scope(window);
    if (!scope) return " no page;";
    const std::vector<CWnd*> carriers = Carriers(*scope, letter);
    if (carriers.size() != 1) return " no button carries " + std::string(1, char(letter)) + ";";
    CWnd* button = carriers.front();
    for (CWnd* child : scope->Children())
        if (IsBox(child) && Reachable(*child)) {
            KeyboardInto(*child);
            break;
        }
    const HWND h = button->GetSafeHwnd();
    const int others = othersMet;
    Activate(window);
    PressAltKeyWhereFocused(letter);
    // A button that Qt pressed would show its press a moment before it acts.
    const bool acted = WaitUntil(
        [&] {
            return Ended(window) || ModalWindow() != &window || !ModalText().empty() ||
                   othersMet != others || HelpWindow::Current() ||
                   CWnd::GetFocus() == CWnd::FromHandle(h);
        },
        500);
    return acted
               ? std::string()
               : " Alt+" + std::string(1, char(letter)) + " did nothing to " + Named(button) + ";";
}

// ---- the groups of options ----

// The control an arrow reaches from the control in its group: the next reachable one that is
// no label, wrapping round.
CWnd* NextInGroup(const CWnd& scope, CWnd& control) {
    const std::vector<CWnd*> group = scope.GroupOf(&control);
    const auto at = std::find(group.begin(), group.end(), &control) - group.begin();
    const auto n = static_cast<std::ptrdiff_t>(group.size());
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        CWnd* w = group[static_cast<std::size_t>((at + step) % n)];
        if (Reachable(*w) && !IsLabel(w)) return w;
    }
    return nullptr;
}

// Where Tab must enter the group of the option: its checked option, its first reachable one
// when none is checked.
CWnd* EntryOf(const CWnd& scope, CWnd& option) {
    CWnd* first = nullptr;
    for (CWnd* w : scope.GroupOf(&option)) {
        if (!IsRadio(w) || !Reachable(*w)) continue;
        if (AsButton(w)->GetCheck() == BST_CHECKED) return w;
        if (!first) first = w;
    }
    return first;
}

// Tab into every group of options of scope in turn, and Down once in each; the options Down
// checked go to checked.
std::string Options(CWnd& window, CWnd& scope, std::vector<CWnd*>& checked, bool& any) {
    std::string faults;
    std::set<CWnd*> groups; // by their first control
    for (CWnd* child : scope.Children())
        if (IsRadio(child) && Reachable(*child)) groups.insert(scope.GroupOf(child).front());
    if (groups.empty()) return faults;
    any = true;
    std::set<CWnd*> visited;
    std::string path; // where Tab went, for a fault
    const int tabs = static_cast<int>(scope.Children().size()) + 8;
    for (int tab = 0; tab < tabs && visited.size() < groups.size(); ++tab) {
        Activate(window);
        PressKeyWhereFocused(VK_TAB);
        CWnd* focus = CWnd::GetFocus();
        path += " > " + Named(focus) + (focus && focus->GetParent() == &scope ? "" : " (outside)");
        if (!focus || focus->GetParent() != &scope || !IsRadio(focus)) continue;
        CWnd* group = scope.GroupOf(focus).front();
        if (visited.count(group)) continue;
        visited.insert(group);
        if (CWnd* entry = EntryOf(scope, *focus); entry != focus)
            faults +=
                " Tab entered the options at " + Named(focus) + ", not at " + Named(entry) + ";";
        // Alone in its group (the others hidden or disabled), the option keeps the keyboard.
        CWnd* next = NextInGroup(scope, *focus);
        if (!next) next = focus;
        Activate(window);
        PressKeyWhereFocused(VK_DOWN);
        if (CWnd::GetFocus() != next)
            faults += " Down from " + Named(focus) + " went to " + Named(CWnd::GetFocus()) +
                      ", not to " + Named(next) + ";";
        else if (IsRadio(next) && AsButton(next)->GetCheck() != BST_CHECKED)
            faults += " Down to " + Named(next) + " did not check it;";
        else if (IsRadio(next))
            checked.push_back(next);
    }
    for (CWnd* group : groups)
        if (!visited.count(group))
            faults +=
                " Tab never reached the options of " + Named(group) + " (it went" + path + ");";
    return faults;
}

// Return runs OK: the window ends with OK, the options the arrows checked still checked.
std::string ReturnRunsOk(CWnd& window, const std::vector<CWnd*>& checked) {
    std::vector<HWND> options;
    for (CWnd* w : checked)
        options.push_back(w->GetSafeHwnd());
    Activate(window);
    PressKeyWhereFocused(VK_RETURN);
    WaitUntil([&] { return Ended(window); }, 5000);
    std::string faults;
    const int result = dynamic_cast<CDialog*>(&window)
                           ? dynamic_cast<CDialog*>(&window)->GetResult()
                           : dynamic_cast<CPropertySheet*>(&window)->GetResult();
    if (!Ended(window) || result != IDOK) faults += " Return did not run OK;";
    for (HWND h : options) {
        auto* option = dynamic_cast<CButton*>(CWnd::FromHandle(h));
        if (option && option->GetCheck() != BST_CHECKED)
            faults += " OK ran with " + Named(option) + " cleared;";
    }
    return faults;
}

// ---- a row ----

// The row's dialog: the letters and the options in one opening, then once more for each push
// button's letter. Its faults, with the row's name.
std::string CheckRow(const DialogRow& row, CMainFrame& main) {
    std::vector<std::pair<int, char16_t>> pushes; // (page, letter)
    std::string faults = InRow(row, main, [&](CWnd& window) {
        std::string found;
        auto* sheet = dynamic_cast<CPropertySheet*>(&window);
        const int pages = sheet ? sheet->GetPageCount() : 1;
        std::vector<CWnd*> checked;
        bool any = false;
        const int others = othersMet;
        for (int page = 0; page < pages && !Ended(window); ++page) {
            if (sheet) ChooseTab(*sheet, page);
            CWnd* scope = Scope(window);
            if (!scope) continue;
            std::vector<char16_t> letters;
            found += Letters(window, *scope, letters);
            for (char16_t letter : letters)
                pushes.emplace_back(page, letter);
            if (!Ended(window) && ModalWindow() == &window)
                found += Options(window, *scope, checked, any);
        }
        // Return runs OK where OK is the default button, and where the options the arrows
        // checked opened no window of their own (whose cancel the dialog may take as a refusal).
        auto* dialog = dynamic_cast<CDialog*>(&window);
        const bool okIsDefault = sheet ? sheet->IsOKEnabled()
                                       : dialog->GetDefID() == IDOK && dialog->GetDlgItem(IDOK) &&
                                             Reachable(*dialog->GetDlgItem(IDOK));
        if (any && okIsDefault && othersMet == others && !Ended(window) && ModalWindow() == &window)
            found += ReturnRunsOk(window, checked);
        Leave(window);
        return found;
    });
    for (auto [page, letter] : pushes)
        faults += InRow(row, main, [page, letter](CWnd& window) {
            if (auto* sheet = dynamic_cast<CPropertySheet*>(&window)) ChooseTab(*sheet, page);
            std::string found = Push(window, letter);
            Leave(window);
            return found;
        });
    return faults.empty() ? std::string() : row.name + ":" + faults + "\n";
}

class DialogKeysTable : public ProgramTest {
protected:
    DialogKeysTable() : ProgramTest("qzn60-dialog-keys") {}
};

TEST_F(DialogKeysTable, AltLettersAndOptionArrowsInEveryDialog) {
    // The walk offscreen: on a display the window manager would only slow it.
    if (UnderWindowManager()) GTEST_SKIP() << "walked offscreen; the display run types through X";
    Start();
    std::map<std::string, std::vector<const DialogRow*>> byExample;
    const std::map<int, DialogRow> dialogs = DialogRows();
    const std::map<std::uint16_t, DialogRow> properties = PropertyRows();
    for (const auto& [id, row] : properties)
        byExample[row.example].push_back(&row);
    for (const auto& [id, row] : dialogs)
        byExample[row.example].push_back(&row);
    std::string faults;
    for (const auto& [example, rows] : byExample) {
        theCurrentDoc->SetModifiedFlag(false);
        OpenExample(example.c_str());
        for (const DialogRow* row : rows)
            faults += CheckRow(*row, frame());
    }
    EXPECT_EQ(faults, "");
}

// ---- through the X server ----

// Whether the keys typed through the X server reach the window: X's focus on it and the window
// manager's active window, as the window manager hands them over in its own time.
bool TakesKeys(CWnd& window) {
    const std::uint32_t native = NativeWindowOf(window);
    return WaitUntil([native] { return typedinput::HasKeyboard(native); }, typedinput::kHandOverMs);
}

// Alt+F typed into the box that has the keyboard as the dialog opens, its text selected, then
// x: the box shows x alone (Alt+F typed nothing; x took the place of the selection).
std::string AltFTypesNothing(CWnd& dialog) {
    using namespace typedinput;
    if (!TakesKeys(dialog)) return " never had the keyboard (" + typedinput::KeyboardState() + ");";
    CWnd* box = CWnd::GetFocus();
    if (!IsBox(box)) return " the keyboard is on " + Named(box) + ", no box;";
    const std::u16string before = ShownText(*box);
    Chord({kAlt, 'f'});
    Chord({'x'});
    WaitUntil([&] { return ShownText(*box) != before; }, kHandOverMs);
    const std::u16string after = ShownText(*box);
    Leave(dialog);
    return after == u"x" ? std::string()
                         : " Alt+F, x made \"" + base::toUtf8(before) + "\" into \"" +
                               base::toUtf8(after) + "\";";
}

// In the main window, a cell of the matrix being edited: Alt with a letter no menu carries
// types nothing into the cell, and Alt+F opens the File menu.
std::string MenusWhileACellIsEdited(CMainFrame& frame) {
    using namespace typedinput;
    QZSpread* matrix = nullptr;
    for (CMDIChildWnd* child : frame.MDIChildren())
        if ((matrix = dynamic_cast<QZSpread*>(child->GetActiveView())) != nullptr) {
            frame.MDIActivate(child);
            break;
        }
    if (!matrix) return " no matrix;";
    // A cell of numbers: the first of a measure without labels or categories.
    int column = -1;
    for (int c = 0; c < static_cast<int>(matrix->columnObjects.size()) && column < 0; ++c) {
        auto* m = dynamic_cast<measure*>(matrix->columnObjects[static_cast<std::size_t>(c)]);
        if (m && !m->labelled && m->numcats() == 0 && !matrix->grid.IsCellReadOnly(c, 1))
            column = c;
    }
    if (column < 0) return " no cell of numbers;";
    // The main window has the keyboard back from the dialogs, on the display and in the
    // program, before the edit starts: its coming back would end the edit.
    const std::uint32_t main = NativeWindowOf(frame);
    if (!WaitUntil([main] { return HasKeyboard(main); }, kHandOverMs) ||
        !WaitUntilActive(frame, kHandOverMs))
        return " the main window has not the keyboard (" + KeyboardState() + ");";
    matrix->grid.SetFocus();
    matrix->grid.GotoCell(column, 1);
    matrix->grid.StartEditWithKey(u'1');
    CWnd* editor = matrix->grid.IsEditing() ? matrix->grid.Editor() : nullptr;
    if (!editor) return " the cell took no edit;";
    const HWND h = editor->GetSafeHwnd();
    Chord({kAlt, 'q'});
    Chord({'2'});
    WaitUntil([&] { return CWnd::FromHandle(h) && ShownText(*editor) != u"1"; }, kHandOverMs);
    std::string faults;
    if (!CWnd::FromHandle(h))
        faults += " Alt+Q ended the cell's edit;";
    else if (ShownText(*editor) != u"12")
        faults += " Alt+Q, 2 made the cell's \"1\" \"" + base::toUtf8(ShownText(*editor)) + "\";";
    faults += FileMenuOpens(frame);
    if (CWnd::FromHandle(h)) PressKeyWhereFocused(VK_ESCAPE);
    return faults;
}

TEST_F(DialogKeysTable, ThroughXAltFTypesNothingAndTheArrowsCheckAnOption) {
    if (!UnderWindowManager() || !CanFakeInput())
        GTEST_SKIP() << "no window manager or no X server to type through (offscreen)";
    using namespace typedinput;
    Start();
    OpenExample(kCar);
    std::string faults;
    const std::map<int, DialogRow> dialogs = DialogRows();
    const std::map<std::uint16_t, DialogRow> properties = PropertyRows();
    const std::vector<DialogRow> named = {
        properties.at(cid::alter),
        dialogs.at(kSimOptsDlg),
        properties.at(cid::goal),
        {"Setup QZN Network", kCar, [](CMainFrame&) { networkentry().setup(nullptr); }}};
    for (const DialogRow& row : named)
        if (std::string found = InRow(row, frame(), AltFTypesNothing); !found.empty())
            faults += row.name + ":" + found + "\n";
    // Add an Object opens with the keyboard on OK: Tab, Tab into the options, Down to
    // "A Measure", Return; the question whether to copy one is answered no.
    const int measures = theAnalysis->nummeas(), alternatives = theAnalysis->numalts();
    faults += InRow(dialogs.at(kAddDlg), frame(), [](CWnd& dialog) -> std::string {
        if (!TakesKeys(dialog))
            return " never had the keyboard (" + typedinput::KeyboardState() + ");";
        Chord({kTab});
        Chord({kTab});
        Chord({kDown});
        Chord({kReturn});
        WaitUntil([&] { return Ended(dialog); }, kHandOverMs);
        return Ended(dialog) ? std::string() : " Return left it open;";
    });
    faults += MenusWhileACellIsEdited(frame());
    EXPECT_EQ(theAnalysis->numalts(), alternatives);
    EXPECT_EQ(theAnalysis->nummeas(), measures + 1) << "Tab, Tab, Down, Return added no measure";
    EXPECT_EQ(faults, "");
}

} // namespace
} // namespace dialogkeystable
