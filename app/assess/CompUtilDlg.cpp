/*
 * Converts between a measure's level and its utility through two edit boxes. Each update handler
 * reads one box, converts with the measure's u or invu and writes the other, while choosing a
 * measure refills both. The handlers share meas, which may be null, and then they do nothing.
 */
#include "app/assess/CompUtilDlg.h"

#include <cmath>
#include <limits>

#include "app/resources/AssessDialogIds.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "platform/core/CComboBox.h"

namespace {

// The whole text as a finite number; NaN, after the message, for anything else.
double ReadWhole(const std::u16string& text) {
    // NaN is the value to keep when parsing fails, so callers can tell a refused text from any
    // real number, 0 included.
    return ParseNumberOrKeep(text, std::numeric_limits<double>::quiet_NaN());
}

} // namespace

CompUtilDlg::CompUtilDlg(CWnd* parentWnd, measure* m) : QZDlg(kCompUtilDlg, parentWnd), meas(m) {}

CompUtilDlg::~CompUtilDlg() = default;

const CommandMap& CompUtilDlg::GetCommandMap() const {
    using M = CommandMap;
    using D = CompUtilDlg;
    // The map is built once and chained to the base dialog's, so the inherited commands still
    // work.
    static const M map(QZDlg::GetCommandMap(),
                       {
                           M::On(IDC_CALC_UPDATE_LEVEL, &D::OnUpdateLevel),
                           M::On(IDC_CALC_UPDATE_UTILITY, &D::OnUpdateUtility),
                           M::OnControl(CBN_SELCHANGE, IDC_CALC_MEASURE, &D::OnMeasureChosen),
                       });
    return map;
}

// The edit boxes are subclassed before ShowMeasure writes the first values into them.
bool CompUtilDlg::OnInitDialog() {
    levelBox = std::make_unique<UEdit>();
    levelBox->SubclassDlgItem(IDC_CALC_LEVEL, this);
    utilityBox = std::make_unique<UEdit>();
    utilityBox->SubclassDlgItem(IDC_CALC_UTILITY, this);
    if (auto* list = GetDlgItemAs<CComboBox>(IDC_CALC_MEASURE)) {
        for (int i = 0; i < theAnalysis->nummeas(); ++i)
            list->AddString(theAnalysis->m(i)->name());
        if (meas) list->SetCurSel(meas->index);
    }
    ShowMeasure();
    return QZDlg::OnInitDialog();
}

void CompUtilDlg::OnMeasureChosen() {
    auto* list = GetDlgItemAs<CComboBox>(IDC_CALC_MEASURE);
    if (!list || list->GetCurSel() < 0) return;
    // The measure is looked up by the chosen text; an unknown name leaves both the dialog and the
    // analysis as they were.
    const int index = theAnalysis->measures.getstrindex(list->GetLBText(list->GetCurSel()).c_str());
    if (index < 0) return;
    theAnalysis->setcurmeas(index);
    meas = theAnalysis->m(index);
    ShowMeasure();
}

void CompUtilDlg::ShowMeasure() {
    if (!meas) return;
    const char16_t* units = meas->getunits();
    SetDlgItemText(IDC_CALC_UNITS, base::format(u"Units: %s", std::u16string(units ? units : u"")));
    // Opens on a matching pair: the level whose utility is 1, and the top of the displayed scale,
    // which stands for that same utility.
    SetDlgItemText(IDC_CALC_LEVEL, base::format(u"%g", meas->invu(1.0, nullptr)));
    SetDlgItemText(IDC_CALC_UTILITY, base::format(u"%g", theAnalysis->uscalehigh));
}

void CompUtilDlg::OnUpdateLevel() {
    const double level = ReadWhole(GetDlgItemText(IDC_CALC_LEVEL));
    if (!meas || std::isnan(level)) return;
    SetDlgItemText(IDC_CALC_UTILITY, UtilityText(meas->u(level, nullptr), theAnalysis));
}

void CompUtilDlg::OnUpdateUtility() {
    const double shown = ReadWhole(GetDlgItemText(IDC_CALC_UTILITY));
    if (!meas || std::isnan(shown)) return;
    // The typed number is on the displayed scale, so du brings it to the scale invu expects.
    const double u = du(shown, theAnalysis, true);
    SetDlgItemText(IDC_CALC_LEVEL, base::format(u"%g", meas->invu(u, nullptr)));
}
