#include "app/assess/SufEdit.h"

#include <cmath>

#include "app/assess/SUFAssess.h"
#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "base/text.h"

SufEdit::SufEdit(int editKind, double v, double lower, double upper, CWnd* parentWnd, int id,
                 const CRect& r)
    : QZEdit(parentWnd, id, u"", r.left, r.top, r.Width(), r.Height(), 0, false),
      kind(editKind), lowerBound(lower), upperBound(upper) {
    value = v;
}

void SufEdit::ShowValue(double v) {
    value = v;
    std::u16string text = base::format(u"%g", v);
    SetText(text.c_str());
}

std::optional<double> SufEdit::ReadValue() {
    std::u16string text = GetWindowText();
    double typed = ParseNumberOrKeep(text, std::nan(""));
    if (!std::isfinite(typed)) return std::nullopt;
    if (typed < lowerBound) {
        ShowError(u"Level below allowable range");
        return std::nullopt;
    }
    if (typed > upperBound) {
        ShowError(u"Level above allowable range");
        return std::nullopt;
    }
    return typed;
}

double SufEdit::GetValue() {
    std::optional<double> typed = ReadValue();
    if (typed) value = *typed;
    return value;
}

void SufEdit::OnKeyDown(int key, int repeat, unsigned flags) {
    if (key != VK_TAB && key != VK_RETURN && key != VK_UP && key != VK_DOWN) {
        QZEdit::OnKeyDown(key, repeat, flags);
        return;
    }
    if (auto* view = dynamic_cast<SUFAssess*>(parent)) view->EditEntered(*this);
}

void SufEdit::OnSetFocus(CWnd* oldWnd) {
    if (auto* view = dynamic_cast<SUFAssess*>(parent)) view->activeEditId = controlId;
    QZEdit::OnSetFocus(oldWnd);
}
