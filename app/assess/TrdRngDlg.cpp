/*
 * Fills four boxes with either the tradeoff's own levels or the whole ranges of its two members,
 * and on OK writes the numbers back through the tradeoff pointer. The doubles behind the boxes are
 * kept in shown_ because the text is rounded, so OnInitDialog has to run before OnOK.
 */
#include "app/assess/TrdRngDlg.h"

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "model/core/member.h"
#include "model/prefs/trade.h"

namespace {

std::u16string RangeNameAndUnits(member* m) {
    if (!m) return {};
    std::u16string name = m->name();
    const char16_t* units = m->getunits();
    return base::format(u"%s (%s)", name, std::u16string(units ? units : u""));
}

// A member's whole range, lower end first (a goal runs on utilities 0 to 1).
void FullRange(member* m, double& low, double& high) {
    // A null member keeps 0 to 1 as well.
    low = 0.0;
    high = 1.0;
    if (m && m->isMeas()) {
        low = m->rangelow;
        high = m->rangehigh;
    }
}

} // namespace

TrdRngDlg::TrdRngDlg(CWnd* parentWnd, trade* copy, int dialogMode)
    : QZDlg(IDD_TRADEOFF_RANGE, parentWnd), tradeoff(copy), mode(dialogMode) {}

const CommandMap& TrdRngDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(),
                       {
                           M::On(IDC_RANGE_OK, &TrdRngDlg::OnOK),
                           M::On(IDC_RANGE_CANCEL, &TrdRngDlg::OnCancelButton),
                       });
    return map;
}

bool TrdRngDlg::OnInitDialog() {
    SetDlgItemText(IDC_RANGE_FIRST_MEMBER, RangeNameAndUnits(tradeoff->mem1));
    SetDlgItemText(IDC_RANGE_SECOND_MEMBER, RangeNameAndUnits(tradeoff->mem2));
    // Indexes 0 and 1 belong to the first member, 2 and 3 to the second; OnOK's pointer array has
    // to keep this order.
    double v[4] = {tradeoff->levA1, tradeoff->levB1, tradeoff->levA2, tradeoff->levB2};
    if (mode == kDirect) {
        SetWindowText(u"Directly enter the tradeoff");
        SetDlgItemText(IDC_RANGE_LOW_HEADING, u"A");
        SetDlgItemText(IDC_RANGE_HIGH_HEADING, u"B");
    } else {
        FullRange(tradeoff->mem1, v[0], v[1]);
        FullRange(tradeoff->mem2, v[2], v[3]);
    }
    for (int i = 0; i < 4; ++i) {
        // The text has six significant digits: 1234567 shows as 1.23457e+06, so reading back an
        // untouched box would alter the value.
        shown_[i] = v[i];
        SetDlgItemText(IDC_RANGE_LEVELS[i], base::format(u"%g", v[i]));
    }
    return QZDlg::OnInitDialog();
}

void TrdRngDlg::OnOK() {
    double* levels[4] = {&tradeoff->levA1, &tradeoff->levB1, &tradeoff->levA2, &tradeoff->levB2};
    double v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = TextEdited(GetDlgItem(IDC_RANGE_LEVELS[i]))
                   ? ParseNumberOrKeep(GetDlgItemText(IDC_RANGE_LEVELS[i]), *levels[i])
                   : shown_[i];
    // Equal ends are refused too, such as 5 and 5. The test comes before the first write, so a
    // refusal leaves the copy as it was.
    if (mode == kRange && (v[0] >= v[1] || v[2] >= v[3])) {
        ShowError(u"Invalid range for tradeoffs");
        EndDialog(IDCANCEL);
        return;
    }
    for (int i = 0; i < 4; ++i)
        *levels[i] = v[i];
    EndDialog(IDOK);
}
