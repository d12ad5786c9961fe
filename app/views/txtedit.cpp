/*
 * Handles keys in a note box: movement keys go to the shared box navigation, the others to the
 * ordinary edit control.
 */
#include "app/views/txtedit.h"

#include "app/views/BoxKeys.h"
#include "app/views/CQZNAssess.h"
#include "graphics/TLabel.h"

txtedit::txtedit(CWnd* parentWnd, int id, const char16_t* text, int x, int y, int width,
                 int height, int maxLength, const char16_t* labelText, bool multi)
    : BoxEdit(parentWnd, id, text, x, y, width, height, maxLength, multi),
      index(id - CQZNAssess::kFirstEditId) {
    label->SetText(labelText ? labelText : u"");
}

void txtedit::OnKeyDown(int key, int repeat, unsigned flags) {
    auto* view = dynamic_cast<CQZNAssess*>(parent);
    if (view) view->activeEditIndex = index;
    const BoxKey move = BoxKeyOf(key);
    if (move == BoxKey::kOther) {
        // Once textSaved is set, an ordinary key is dropped here.
        if (!textSaved) CEdit::OnKeyDown(key, repeat, flags);
        return;
    }
    // Posted, so it is handled only after the move below has run.
    if (move == BoxKey::kEscape) PostMessage(WM_KILLFOCUS);
    MoveAmongBoxes(*this, view, move);
}
