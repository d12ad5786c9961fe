/*
 * Routes the keyboard and focus of a value box to the SUFAssess that holds it: the four entry keys
 * go to EditEntered, and taking focus records the box in activeEditId. With a parent of another
 * type neither happens.
 */
#include "app/assess/SufEdit.h"

#include "app/assess/SUFAssess.h"
#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "graphics/TLabel.h"

SufEdit::SufEdit(int editKind, double v, double low, double high, CWnd* parentWnd, int id, int x,
                 int y, int width, int height)
    : WtEdit(false, v, low, high, parentWnd, id, u"", x, y, width, height, 255, false),
      kind(editKind) {}

// The window keeps the full number; "%g" shows six significant digits, so 0.12345678 appears as
// 0.123457.
void SufEdit::ShowValue(double v) {
    value = v;
    shownValue = v;
    std::u16string text = base::format(u"%g", v);
    SetText(text.c_str());
    label->SetText(text.c_str());
}

// Entry keys stop here and never reach WtEdit, whatever the parent is.
void SufEdit::OnKeyDown(int key, int repeat, unsigned flags) {
    if (key != VK_TAB && key != VK_RETURN && key != VK_UP && key != VK_DOWN) {
        WtEdit::OnKeyDown(key, repeat, flags);
        return;
    }
    if (auto* view = dynamic_cast<SUFAssess*>(parent)) view->EditEntered(*this);
}

void SufEdit::OnSetFocus(CWnd* oldWnd) {
    if (auto* view = dynamic_cast<SUFAssess*>(parent)) view->activeEditId = controlId;
    WtEdit::OnSetFocus(oldWnd);
}
