/*
 * Lets the user choose what a ranking graph draws. The constructor takes the settings from the
 * graph window that opens it, or works out defaults, so the public fields are usable even if the
 * dialog is never shown. OnInitDialog puts them into the controls, and OnOK reads the controls
 * back into the same fields for the window to copy.
 */
#include "app/results/ResGraphDlg.h"

#include <algorithm>

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/ResGraphWin.h"
#include "app/results/SensitivityShared.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "platform/core/CListBox.h"

ResGraphDlg::ResGraphDlg(CWnd* parentWnd, bool graphMode)
    : QZDlg(IDD_RANKING_GRAPH_OPTIONS, parentWnd), resultsGraphMode(graphMode) {
    if (auto* window = dynamic_cast<ResGraphWin*>(parentWnd)) {
        // A rank member that is not a goal leaves graphGoal null.
        graphGoal = dynamic_cast<goal*>(window->rankMember);
        alternativesToShow = window->alternativesToShow;
        axesAreMembers = window->axesAreMembers;
        axisKey = window->sortKey1;
        axisOrder = window->sortDir1;
    } else if (analysis) {
        graphGoal = analysis->g(0);
        // With 4 alternatives the default is 4, with 20 it is 6.
        alternativesToShow = std::min(analysis->numalts(), 6);
    }
}

CListBox& ResGraphDlg::List() const {
    return *GetDlgItemAs<CListBox>(IDC_RES_GRAPH_GOALS);
}

void ResGraphDlg::ShowCount() {
    SetDlgItemText(IDC_RES_GRAPH_COUNT, base::format(u"%d", alternativesToShow));
}

bool ResGraphDlg::OnInitDialog() {
    CListBox& list = List();
    for (int i = 0; i < analysis->numgoals(); ++i)
        list.AddString(analysis->g(i)->name());
    if (graphGoal) list.SelectString(-1, graphGoal->name());
    ShowCount();
    CheckRadioButton(IDC_RES_GRAPH_MEASURES, IDC_RES_GRAPH_MEMBERS,
                     axesAreMembers ? IDC_RES_GRAPH_MEMBERS : IDC_RES_GRAPH_MEASURES);
    // The axes are offered by weight each time the options open.
    axisKey = IDC_SORT_VALUE;
    axisOrder = IDC_SORT_DESCENDING;
    CheckRadioButton(IDC_RES_GRAPH_BY_NAME, IDC_RES_GRAPH_BY_WEIGHT, IDC_RES_GRAPH_BY_WEIGHT);
    if (resultsGraphMode) {
        SetWindowText(u"Ranking Results Graph Options");
        SetDlgItemText(IDC_RES_GRAPH_COUNT_LABEL, u"Number of alternatives to show");
    }
    return QZDlg::OnInitDialog();
}

void ResGraphDlg::OnOK() {
    const int selected = List().GetCurSel();
    // The list gives back a name, so the goal is looked up by it. With no selection, or no goal
    // found, the earlier one stays.
    if (selected >= 0) {
        const std::u16string text = List().GetText(selected);
        if (goal* g = analysis->g(analysis->goals.getstrindex(text.c_str()))) graphGoal = g;
    }
    // Returning without EndDialog keeps the dialog open; the axis settings below are then not read
    // yet.
    if (!ReadCount(*this, IDC_RES_GRAPH_COUNT, alternativesToShow, 79)) return;
    axesAreMembers = IsDlgButtonChecked(IDC_RES_GRAPH_MEMBERS) != 0;
    if (IsDlgButtonChecked(IDC_RES_GRAPH_BY_NAME))
        axisKey = IDC_SORT_NAME, axisOrder = IDC_SORT_ASCENDING;
    if (IsDlgButtonChecked(IDC_RES_GRAPH_BY_ID))
        axisKey = IDC_SORT_ID, axisOrder = IDC_SORT_ASCENDING;
    if (IsDlgButtonChecked(IDC_RES_GRAPH_BY_WEIGHT))
        axisKey = IDC_SORT_VALUE, axisOrder = IDC_SORT_DESCENDING;
    EndDialog(IDOK);
}
