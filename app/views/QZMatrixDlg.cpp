/*
 * Offers the goals by name and hands the choice back as a goal pointer. The caller's goal and
 * category setting are read while the dialog opens and written here only on OK.
 */
#include "app/views/QZMatrixDlg.h"

#include <string>

#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "model/core/goal.h"
#include "platform/core/CButton.h"
#include "platform/core/CListBox.h"

QZMatrixDlg::QZMatrixDlg(CWnd* parentWnd)
    : QZDlg(IDD_MATRIX_OPTIONS, parentWnd), goalShown(theAnalysis ? theAnalysis->g(0) : nullptr) {}

CListBox& QZMatrixDlg::Goals() const {
    return *GetDlgItemAs<CListBox>(kGoalList);
}

bool QZMatrixDlg::OnInitDialog() {
    CListBox& list = Goals();
    for (int i = 0; analysis && i < analysis->numgoals(); ++i)
        list.AddString(analysis->g(i)->name());
    if (goalShown) {
        // The goal itself, not the first whose name merely begins with its name ("Cost" must
        // not pick "Cost overrun"), nor one that differs only in letter case.
        const std::u16string name = goalShown->name();
        // Stays -1 when no entry matches, which leaves the list without a selection; OnOK then
        // falls back to goal 0.
        int exact = -1;
        for (int i = 0; i < list.GetCount() && exact < 0; ++i)
            if (list.GetText(i) == name) exact = i;
        list.SetCurSel(exact);
    }
    CheckDlgButton(kShowCategories, showCategories ? BST_CHECKED : BST_UNCHECKED);
    return QZDlg::OnInitDialog();
}

void QZMatrixDlg::OnOK() {
    showCategories = IsDlgButtonChecked(kShowCategories) == BST_CHECKED;
    const int selected = Goals().GetCurSel();
    goal* chosen = nullptr;
    if (selected >= 0 && analysis) {
        // The goal is found by the item's text, so the result does not depend on the list keeping
        // the analysis's order.
        const std::u16string text = Goals().GetText(selected);
        chosen = analysis->g(analysis->goals.getstrindex(text.c_str()));
    }
    // Null remains possible here when there is no analysis.
    goalShown = chosen ? chosen : (analysis ? analysis->g(0) : nullptr);
    EndDialog(IDOK);
}
