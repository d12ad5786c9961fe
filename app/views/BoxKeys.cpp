/*
 * Moves the focus among edit boxes whose control ids follow one another. PreTranslateBoxKeys
 * rewrites or takes a key message before it is dispatched, BoxKeyOf turns the key into a move, and
 * MoveAmongBoxes works out the target id, gives the box being left to the view and then focuses
 * the target.
 */
#include "app/views/BoxKeys.h"

#include <algorithm>

#include "app/shell/QZEdit.h"
#include "app/views/CQZNAssess.h"

namespace {

// Null only when there is no parent, or when neither the id nor the first box exists.
CWnd* ChildOr3000(CWnd* parent, int id) {
    if (!parent) return nullptr;
    CWnd* child = parent->GetDlgItem(id);
    return child ? child : parent->GetDlgItem(CQZNAssess::kFirstEditId);
}

} // namespace

BoxKey BoxKeyOf(int key) {
    switch (key) {
    case VK_TAB:
        return GetKeyState(VK_SHIFT) < 0 ? BoxKey::kUp : BoxKey::kTab;
    case VK_ESCAPE:
        return BoxKey::kEscape;
    case VK_UP:
        return BoxKey::kUp;
    case VK_DOWN:
        return BoxKey::kDown;
    default:
        return BoxKey::kOther;
    }
}

void SaveBoxText(QZEdit& box) {
    const std::u16string text = box.GetWindowText(QZEdit::savedTextSize);
    // Clearing the whole buffer first leaves no tail of a longer earlier text behind a shorter
    // one.
    std::fill(std::begin(box.savedText), std::end(box.savedText), u'\0');
    std::copy(text.begin(), text.end(), box.savedText);
    box.textSaved = true;
}

void MoveAmongBoxes(QZEdit& box, CQZNAssess* view, BoxKey key) {
    const int id = box.controlId;
    int target = 0;
    switch (key) {
    case BoxKey::kTab:
        SaveBoxText(box);
        target = id + 1;
        break;
    case BoxKey::kUp:
        target = id - 1;
        // Up from box 3000 gives 2999, which wraps to the last box's id. Without a view or boxes
        // 2999 stays, and ChildOr3000 falls back to 3000 if no such control exists.
        if (target < CQZNAssess::kFirstEditId && view && !view->edits.empty())
            target = view->edits.back()->controlId;
        break;
    case BoxKey::kDown:
        target = id + 1;
        break;
    default:
        break;
    }
    // Read before EditLeft, like the id above, so that the move below needs nothing more from the
    // box.
    CWnd* parent = box.parent;
    if (view) {
        // The view takes the box after this key's handler, as it takes any box the user
        // leaves: taking may build the boxes anew, this one with them.
        view->EditLeft(box);
        // Stays -1 when the key moves nowhere or no edit box is found.
        view->refocusId = -1;
    }
    if (target == 0) return;
    auto* next = dynamic_cast<CEdit*>(ChildOr3000(parent, target));
    if (!next) return;
    next->SetFocus();
    next->SetSel(0, next->GetWindowTextLength());
    if (view) view->refocusId = next->GetDlgCtrlID();
}

bool PreTranslateBoxKeys(CWnd& box, MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return false;
    if (msg->wParam == VK_DELETE) {
        // SendMessage goes straight to the box's window procedure, so the key does not come
        // through this pretranslation again.
        box.SendMessage(WM_KEYDOWN, VK_DELETE, msg->lParam);
        return true;
    }
    if (msg->wParam == VK_RETURN) msg->wParam = VK_TAB;
    return false;
}

void BoxEdit::OnChar(int ch, int repeat, unsigned flags) {
    if (ch == u'\t') return;
    CEdit::OnChar(ch, repeat, flags);
}
