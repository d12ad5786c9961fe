// The dialog keys: Tab, Enter, Escape and F1, the arrows within a group of controls, and Alt
// with a letter as the mnemonic of the control whose text carries it.
#include "platform/core/CDialog.h"

#include <algorithm>

#include "platform/core/Beep.h"
#include "platform/core/CButton.h"
#include "platform/core/CEdit.h"
#include "platform/core/MessageQueue.h"

namespace platform {

namespace {

bool WantsReturn(CWnd* w) {
    auto* edit = dynamic_cast<CEdit*>(w);
    return edit && (edit->GetStyle() & ES_MULTILINE) && (edit->GetStyle() & ES_WANTRETURN);
}

void Deliver(const MSG& msg) {
    if (CWnd* target = CWnd::FromHandle(msg.hwnd))
        target->SendMessage(msg.message, msg.wParam, msg.lParam);
}

bool IsGroupBox(const CWnd* w) {
    auto* button = dynamic_cast<const CButton*>(w);
    return button && button->GetButtonStyle() == BS_GROUPBOX;
}

// Labels and group boxes show a text and never take the keyboard.
bool IsLabel(const CWnd* w) {
    return dynamic_cast<const CStatic*>(w) || IsGroupBox(w);
}

bool Reachable(const CWnd* w) {
    return w->IsWindowVisible() && w->IsWindowEnabled();
}

// The keyboard to the control, and an option that was not checked is checked (its parent
// hears the click).
void FocusAndCheck(CWnd& control) {
    HWND h = control.GetSafeHwnd();
    control.SetFocus();
    auto* button = dynamic_cast<CButton*>(CWnd::FromHandle(h));
    if (button && button->IsRadio() && button->GetCheck() != BST_CHECKED) button->Click();
}

// The arrow keys are the dialog's on the controls that do nothing with them themselves (the
// buttons of every kind and the labels); boxes, lists, trees and the rest keep them.
bool ArrowsAreTheDialogs(const CWnd* w) {
    return dynamic_cast<const CButton*>(w) || dynamic_cast<const CStatic*>(w);
}

bool IsArrow(int key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

// Alt with a key that stands for a character a mnemonic can carry.
bool IsMnemonicKey(int key) {
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

} // namespace

void GotoControl(CWnd& control) {
    control.SetFocus();
    if (auto* edit = dynamic_cast<CEdit*>(&control)) edit->SetSel(0, -1);
}

char16_t MnemonicOf(std::u16string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] != u'&') return Upper(text[i + 1]);
        ++i; // "&&" shows one ampersand
    }
    return 0;
}

CWnd* NextInGroup(const CWnd& scope, CWnd& control, bool previous) {
    const std::vector<CWnd*> group = scope.GroupOf(&control);
    const auto n = static_cast<std::ptrdiff_t>(group.size());
    const std::ptrdiff_t at = std::find(group.begin(), group.end(), &control) - group.begin();
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        CWnd* w = group[static_cast<std::size_t>(((previous ? at - step : at + step) % n + n) % n)];
        if (Reachable(w) && !IsLabel(w)) return w;
    }
    return nullptr;
}

bool MoveInGroup(CWnd& scope, CWnd& control, bool previous) {
    if (control.GetParent() != &scope || !ArrowsAreTheDialogs(&control)) return false;
    if (CWnd* next = NextInGroup(scope, control, previous)) FocusAndCheck(*next);
    return true;
}

namespace {

// The controls of scope whose text carries the mnemonic, in the order Tab goes, starting
// after the control that has the keyboard.
std::vector<CWnd*> CarryingMnemonic(const CWnd& scope, char16_t mnemonic) {
    const std::vector<CWnd*>& children = scope.Children();
    const auto n = static_cast<std::ptrdiff_t>(children.size());
    const auto focus = std::find(children.begin(), children.end(), FocusWindow());
    const std::ptrdiff_t from = focus != children.end() ? focus - children.begin() : -1;
    std::vector<CWnd*> found;
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        CWnd* w = children[static_cast<std::size_t>((from + step) % n)];
        const bool carries = dynamic_cast<CButton*>(w) || dynamic_cast<CStatic*>(w);
        if (carries && Reachable(w) && MnemonicOf(w->GetWindowText()) == mnemonic)
            found.push_back(w);
    }
    return found;
}

} // namespace

bool PressMnemonic(CWnd& scope, char16_t mnemonic) {
    const std::vector<CWnd*> found = CarryingMnemonic(scope, Upper(mnemonic));
    if (found.empty()) return false;
    CWnd& control = *found.front();
    if (IsLabel(&control)) {
        // A label names the control after it.
        if (CWnd* next = scope.GetNextDlgTabItem(&control)) GotoControl(*next);
    } else if (found.size() > 1) {
        // Controls that share the letter take the keyboard in turn; none acts.
        control.SetFocus();
    } else {
        HWND h = control.GetSafeHwnd();
        control.SetFocus();
        if (auto* button = dynamic_cast<CButton*>(CWnd::FromHandle(h))) button->Click();
    }
    return true;
}

bool HandleDialogKeys(CWnd& scope, MSG* msg, const std::function<void()>& onEnter,
                      const std::function<void()>& onEscape) {
    if (msg->message == WM_CHAR) {
        // Enter and Escape arrive as characters too; the key-down already acted on them.
        CWnd* target = CWnd::FromHandle(msg->hwnd);
        if ((msg->wParam == u'\r' && !WantsReturn(target)) || msg->wParam == 0x1B ||
            msg->wParam == u'\t')
            return true;
        // A button has no use for a character: the letter is a mnemonic without Alt, as the
        // user of a dialog whose keyboard is on a button expects; one nothing carries is lost.
        const auto ch = static_cast<char16_t>(msg->wParam);
        if (dynamic_cast<CButton*>(target) && IsMnemonicKey(Upper(ch)) && !IsKeyDown(VK_CONTROL)) {
            PressMnemonic(scope, ch);
            return true;
        }
        Deliver(*msg);
        return true;
    }
    const int key = static_cast<int>(msg->wParam);
    if (msg->message == WM_SYSKEYDOWN && IsMnemonicKey(key) && !IsKeyDown(VK_CONTROL)) {
        // Alt and a letter is a mnemonic, never text; one that nothing carries only beeps.
        if (!PressMnemonic(scope, static_cast<char16_t>(key))) MessageBeep();
        return true;
    }
    if (msg->message != WM_KEYDOWN) return false;
    CWnd* target = CWnd::FromHandle(msg->hwnd);
    switch (key) {
    case VK_TAB: {
        CWnd* focus = FocusWindow();
        CWnd* next = scope.GetNextDlgTabItem(
            focus && focus->GetParent() == &scope ? focus : nullptr, IsKeyDown(VK_SHIFT));
        if (next) GotoControl(*next);
        return true;
    }
    case VK_RETURN:
        if (WantsReturn(target)) {
            Deliver(*msg);
        } else if (auto* button = dynamic_cast<CButton*>(target);
                   button && button->GetButtonStyle() <= BS_DEFPUSHBUTTON) {
            button->Click();
        } else {
            onEnter();
        }
        return true;
    case VK_ESCAPE:
        onEscape();
        return true;
    case VK_F1:
        // Help on the dialog, as Windows asks for it.
        if (IsKeyDown(VK_SHIFT) || IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU)) break;
        scope.SendMessage(WM_HELP);
        return true;
    default:
        if (IsArrow(key) && target && MoveInGroup(scope, *target, key == VK_LEFT || key == VK_UP))
            return true;
        break;
    }
    Deliver(*msg);
    return true;
}

} // namespace platform
