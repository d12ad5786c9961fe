/*
 * Seeds the form with a conversion that leaves values unchanged, then on OK passes the entered
 * numbers through checks and a final question. Only after a yes are the results put into the
 * public fields, the measure renamed and converted, and the change announced.
 */
#include "app/editing/ChgUnitsDlg.h"

#include <cmath>
#include <limits>

#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MeasureEdits.h"
#include "app/views/PropertyFields.h"
#include "model/core/measure.h"
#include "platform/core/WinConst.h"

namespace {

constexpr int kNumberChars = 19;

// The number in the field; NaN after ParseNumberOrKeep reported a text that is none.
double ReadNumberField(CDialog& dialog, int id) {
    // NaN marks a failed read because zero and negative numbers are valid entries; callers must
    // test it with isnan, since NaN never equals itself.
    return ParseNumberOrKeep(editing::ReadField(dialog, id, kNumberChars),
                             std::numeric_limits<double>::quiet_NaN());
}

} // namespace

ChgUnitsDlg::ChgUnitsDlg(CWnd* parentWnd, measure* subject)
    : QZDlg(IDD_CHANGE_UNITS, parentWnd), meas_(subject) {}

bool ChgUnitsDlg::OnInitDialog() {
    editing::HideAssessPanes();
    SetDlgItemText(IDC_UNITS_MEASURE, meas_->name());
    SetDlgItemText(IDC_UNITS_OLD, meas_->getunits());
    SetDlgItemText(IDC_UNITS_NEW, meas_->getunits());
    SetDlgItemText(IDC_UNITS_MULTIPLIER, u"1.0");
    SetDlgItemText(IDC_UNITS_ADDEND, u"0.0");
    return QZDlg::OnInitDialog();
}

void ChgUnitsDlg::OnOK() {
    double m = ReadNumberField(*this, IDC_UNITS_MULTIPLIER);
    if (std::isnan(m)) return;
    // Multiplying by zero would merge all values into one, and no later conversion could separate
    // them again.
    if (m == 0) {
        ShowError(u"Can't have a zero multiplier");
        return;
    }
    double a = ReadNumberField(*this, IDC_UNITS_ADDEND);
    if (std::isnan(a)) return;
    editing::UnitConversion conversion{m, a};
    if (!editing::ConversionStaysFinite(*analysis, *meas_, conversion)) {
        ShowError(u"These units would give numbers too large to hold. Nothing was changed.");
        return;
    }
    if (AskYesNoCancel(u"Are you sure you want to change units?") != IDYES) {
        OnCancel();
        return;
    }
    multiplier = m;
    addend = a;
    meas_->setunits(editing::ReadField(*this, IDC_UNITS_NEW, editing::kLongNameChars).c_str());
    editing::ConvertMeasureUnits(*analysis, *meas_, conversion);
    // Set before the announcement, so the changed measure is already in place when it goes out.
    if (theMainFrame) theMainFrame->changedMeasure = meas_;
    editing::Announce(16);
    EndDialog(IDOK);
}
