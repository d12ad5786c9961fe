/*
 * Carries the choices for a comparison between the controls and a CompareSettings value. A
 * constructor fills settings, OnInitDialog shows them, and OnOK writes them back and closes the
 * dialog, after which the caller reads settings. The constructor with defaults is also useful
 * alone, as a source of settings for a window opened without the dialog.
 */
#include "app/results/CompAltDlg.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/resources/ResultsDialogIds.h"
#include "app/results/CompAltWin.h"
#include "app/results/OptionNumbers.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "platform/core/CListBox.h"

// With a single alternative both sides name it. The detail lines are the number of measures up to
// ten: 4 measures give 4 lines, 30 give 10. Without an analysis the pointers stay null, which the
// views test before drawing.
CompAltDlg::CompAltDlg(CWnd* parentWnd) : QZDlg(IDD_COMPARE_ALTERNATIVES_OPTIONS, parentWnd) {
    if (!analysis) return;
    settings.first = analysis->a(0);
    settings.second = analysis->numalts() >= 2 ? analysis->a(1) : analysis->a(0);
    settings.compared = analysis->g(0);
    settings.detailLines = std::min(analysis->nummeas(), 10);
}

// Works on a copy of the window's settings, so cancelling leaves the window as it was.
CompAltDlg::CompAltDlg(CWnd* parentWnd, const CompAltWin& window)
    : QZDlg(IDD_COMPARE_ALTERNATIVES_OPTIONS, parentWnd), settings(window.settings) {}

CListBox& CompAltDlg::List(int id) const {
    return *GetDlgItemAs<CListBox>(id);
}

void CompAltDlg::Select(int id, const char16_t* name) {
    if (name) List(id).SetCurSel(List(id).FindStringExact(-1, name));
}

// Goes from the selected text back to the object's position by name, so the order of the list box
// need not match the analysis. No selection gives -1.
int CompAltDlg::SelectedIndex(int id, namedarr& among) const {
    const int selected = List(id).GetCurSel();
    return selected < 0 ? -1 : among.getstrindex(List(id).GetText(selected).c_str());
}

bool CompAltDlg::OnInitDialog() {
    // The lists must be filled before Select is called, as it looks the current names up in them.
    for (int i = 0; i < analysis->numalts(); ++i) {
        List(IDC_COMPARE_FIRST).AddString(analysis->a(i)->name());
        List(IDC_COMPARE_SECOND).AddString(analysis->a(i)->name());
    }
    for (int i = 0; i < analysis->numgoals(); ++i)
        List(IDC_COMPARE_GOAL).AddString(analysis->g(i)->name());
    if (settings.first) Select(IDC_COMPARE_FIRST, std::u16string(settings.first->name()).c_str());
    if (settings.second)
        Select(IDC_COMPARE_SECOND, std::u16string(settings.second->name()).c_str());
    if (settings.compared)
        Select(IDC_COMPARE_GOAL, std::u16string(settings.compared->name()).c_str());
    SetDlgItemText(IDC_COMPARE_LINES, base::format(u"%d", settings.detailLines));
    // Only the first button of each pair is set from the setting, the second left clear.
    CheckDlgButton(IDC_COMPARE_BY_IMPORTANCE, settings.byImportance);
    CheckDlgButton(IDC_COMPARE_GRAPH, settings.graph);
    CheckDlgButton(IDC_COMPARE_MEASURES_UNDER, settings.measuresUnder);
    CheckDlgButton(IDC_COMPARE_LABEL_DIFFERENCES, settings.labelDifferences);
    return QZDlg::OnInitDialog();
}

// The line count is checked before any setting is touched, so a bad entry leaves settings whole.
void CompAltDlg::OnOK() {
    int lines = 0;
    if (!ReadWholeCount(GetDlgItemText(IDC_COMPARE_LINES), lines)) {
        ShowError(u"Data entry error");
        return;
    }
    const int first = SelectedIndex(IDC_COMPARE_FIRST, analysis->alts);
    const int second = SelectedIndex(IDC_COMPARE_SECOND, analysis->alts);
    const int compared = SelectedIndex(IDC_COMPARE_GOAL, analysis->goals);
    // A list with no selection keeps the earlier choice.
    if (first >= 0) settings.first = analysis->a(first);
    if (second >= 0) settings.second = analysis->a(second);
    if (compared >= 0) settings.compared = analysis->g(compared);
    // The count is held between 0 and the number of measures: 25 entered with 12 measures becomes
    // 12.
    settings.detailLines = std::clamp(lines, 0, analysis->nummeas());
    settings.byImportance = IsDlgButtonChecked(IDC_COMPARE_BY_IMPORTANCE) != 0;
    settings.graph = IsDlgButtonChecked(IDC_COMPARE_GRAPH) != 0;
    settings.measuresUnder = IsDlgButtonChecked(IDC_COMPARE_MEASURES_UNDER) != 0;
    settings.labelDifferences = IsDlgButtonChecked(IDC_COMPARE_LABEL_DIFFERENCES) != 0;
    EndDialog(IDOK);
}
