#include "app/assess/CompUtilDlg.h"

#include <cmath>
#include <limits>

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
    return ParseNumberOrKeep(text, std::numeric_limits<double>::quiet_NaN());
}

} // namespace

CompUtilDlg::CompUtilDlg(CWnd* parentWnd, measure* m) : QZDlg(kCompUtilDlg, parentWnd), meas(m) {}

CompUtilDlg::~CompUtilDlg() = default;

const CommandMap& CompUtilDlg::GetCommandMap() const {
    using M = CommandMap;
    using D = CompUtilDlg;
    static const M map(QZDlg::GetCommandMap(),
                       {
                           M::On(kUpdateLevel, &D::OnUpdateLevel),
                           M::On(kUpdateUtility, &D::OnUpdateUtility),
                           M::OnControl(CBN_SELCHANGE, kMeasureList, &D::OnMeasureChosen),
                       });
    return map;
}

bool CompUtilDlg::OnInitDialog() {
    levelBox = std::make_unique<UEdit>();
    levelBox->SubclassDlgItem(UEdit::kLevelBox, this);
    utilityBox = std::make_unique<UEdit>();
    utilityBox->SubclassDlgItem(UEdit::kUtilityBox, this);
    if (auto* list = GetDlgItemAs<CComboBox>(kMeasureList)) {
        for (int i = 0; i < theAnalysis->nummeas(); ++i)
            list->AddString(theAnalysis->m(i)->name());
        if (meas) list->SetCurSel(meas->index);
    }
    ShowMeasure();
    return QZDlg::OnInitDialog();
}

void CompUtilDlg::OnMeasureChosen() {
    auto* list = GetDlgItemAs<CComboBox>(kMeasureList);
    if (!list || list->GetCurSel() < 0) return;
    const int index = theAnalysis->measures.getstrindex(list->GetLBText(list->GetCurSel()).c_str());
    if (index < 0) return;
    theAnalysis->setcurmeas(index);
    meas = theAnalysis->m(index);
    ShowMeasure();
}

void CompUtilDlg::ShowMeasure() {
    if (!meas) return;
    const char16_t* units = meas->getunits();
    SetDlgItemText(kUnits, base::format(u"Units: %s", std::u16string(units ? units : u"")));
    SetDlgItemText(UEdit::kLevelBox, base::format(u"%g", meas->invu(1.0, nullptr)));
    SetDlgItemText(UEdit::kUtilityBox, base::format(u"%g", theAnalysis->uscalehigh));
}

void CompUtilDlg::OnUpdateLevel() {
    const double level = ReadWhole(GetDlgItemText(UEdit::kLevelBox));
    if (!meas || std::isnan(level)) return;
    SetDlgItemText(UEdit::kUtilityBox, UtilityText(meas->u(level, nullptr), theAnalysis));
}

void CompUtilDlg::OnUpdateUtility() {
    const double shown = ReadWhole(GetDlgItemText(UEdit::kUtilityBox));
    if (!meas || std::isnan(shown)) return;
    const double u = du(shown, theAnalysis, true);
    SetDlgItemText(UEdit::kLevelBox, base::format(u"%g", meas->invu(u, nullptr)));
}
