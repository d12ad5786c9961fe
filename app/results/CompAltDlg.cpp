#include "app/results/CompAltDlg.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/results/CompAltWin.h"
#include "app/results/OptionNumbers.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kCompAltDlgFirst = 111, kCompAltDlgSecond = 110, kGoal = 113, kLines = 112;
constexpr int kImportance = 103, kGraph = 105, kMeasuresUnder = 107, kLabelDifferences = 293;

} // namespace

CompAltDlg::CompAltDlg(CWnd* parentWnd) : QZDlg(IDD_COMPARE_ALTERNATIVES_OPTIONS, parentWnd) {
    if (!analysis) return;
    settings.first = analysis->a(0);
    settings.second = analysis->numalts() >= 2 ? analysis->a(1) : analysis->a(0);
    settings.compared = analysis->g(0);
    settings.detailLines = std::min(analysis->nummeas(), 10);
}

CompAltDlg::CompAltDlg(CWnd* parentWnd, const CompAltWin& window)
    : QZDlg(IDD_COMPARE_ALTERNATIVES_OPTIONS, parentWnd), settings(window.settings) {}

CListBox& CompAltDlg::List(int id) const {
    return *GetDlgItemAs<CListBox>(id);
}

void CompAltDlg::Select(int id, const char16_t* name) {
    if (name) List(id).SetCurSel(List(id).FindStringExact(-1, name));
}

int CompAltDlg::SelectedIndex(int id, namedarr& among) const {
    const int selected = List(id).GetCurSel();
    return selected < 0 ? -1 : among.getstrindex(List(id).GetText(selected).c_str());
}

bool CompAltDlg::OnInitDialog() {
    for (int i = 0; i < analysis->numalts(); ++i) {
        List(kCompAltDlgFirst).AddString(analysis->a(i)->name());
        List(kCompAltDlgSecond).AddString(analysis->a(i)->name());
    }
    for (int i = 0; i < analysis->numgoals(); ++i)
        List(kGoal).AddString(analysis->g(i)->name());
    if (settings.first) Select(kCompAltDlgFirst, std::u16string(settings.first->name()).c_str());
    if (settings.second) Select(kCompAltDlgSecond, std::u16string(settings.second->name()).c_str());
    if (settings.compared) Select(kGoal, std::u16string(settings.compared->name()).c_str());
    SetDlgItemText(kLines, base::format(u"%d", settings.detailLines));
    // Only the first button of each pair is set from the setting, the second left clear.
    CheckDlgButton(kImportance, settings.byImportance);
    CheckDlgButton(kGraph, settings.graph);
    CheckDlgButton(kMeasuresUnder, settings.measuresUnder);
    CheckDlgButton(kLabelDifferences, settings.labelDifferences);
    return QZDlg::OnInitDialog();
}

void CompAltDlg::OnOK() {
    int lines = 0;
    if (!ReadWholeCount(GetDlgItemText(kLines), lines)) {
        ShowError(u"Data entry error");
        return;
    }
    const int first = SelectedIndex(kCompAltDlgFirst, analysis->alts);
    const int second = SelectedIndex(kCompAltDlgSecond, analysis->alts);
    const int compared = SelectedIndex(kGoal, analysis->goals);
    if (first >= 0) settings.first = analysis->a(first);
    if (second >= 0) settings.second = analysis->a(second);
    if (compared >= 0) settings.compared = analysis->g(compared);
    settings.detailLines = std::clamp(lines, 0, analysis->nummeas());
    settings.byImportance = IsDlgButtonChecked(kImportance) != 0;
    settings.graph = IsDlgButtonChecked(kGraph) != 0;
    settings.measuresUnder = IsDlgButtonChecked(kMeasuresUnder) != 0;
    settings.labelDifferences = IsDlgButtonChecked(kLabelDifferences) != 0;
    EndDialog(IDOK);
}
