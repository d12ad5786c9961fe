#include "app/views/UEdit.h"

#include <cmath>

#include "app/resources/AssessDialogIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "base/parse.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"

bool UEdit::Convert() {
    const std::u16string text = GetWindowText(256);
    std::size_t end = 0;
    const double typed = base::parseDouble(text, &end);
    // Only a whole, finite number counts; "inf" or "nan" would spread through the results.
    if (end != text.size() || !std::isfinite(typed)) return false;
    CWnd* dialog = GetParent();
    auto* calculator = dynamic_cast<UtilityCalculator*>(dialog);
    measure* m = calculator ? calculator->CalculatorMeasure() : nullptr;
    if (!m || !theAnalysis) return true;
    if (GetDlgCtrlID() == IDC_CALC_LEVEL) {
        const double u = m->u(typed, nullptr);
        dialog->SetDlgItemText(IDC_CALC_UTILITY, UtilityText(u, theAnalysis));
    } else {
        const double u = du(typed, theAnalysis, true);
        dialog->SetDlgItemText(IDC_CALC_LEVEL,
                               base::format(u"%g", m->invu(u, nullptr)).substr(0, 255));
    }
    return true;
}

void UEdit::OnKeyDown(int key, int repeat, unsigned flags) {
    if (key != VK_RETURN && key != VK_UP && key != VK_DOWN) {
        CEdit::OnKeyDown(key, repeat, flags);
        return;
    }
    // A box the user did not type into holds a number the calculator showed: converting it
    // back would put a rounded number over the user's entry in the other box.
    if (GetModify() && !Convert()) return;
    if (key == VK_RETURN) return;
    CWnd* dialog = GetParent();
    const int other = GetDlgCtrlID() == IDC_CALC_LEVEL ? IDC_CALC_UTILITY : IDC_CALC_LEVEL;
    if (auto* next = dynamic_cast<CEdit*>(dialog ? dialog->GetDlgItem(other) : nullptr)) {
        next->SetFocus();
        next->SetSel(0, -1);
    }
}
