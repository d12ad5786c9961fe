/*
 * Lets the user choose the member whose weight a sensitivity graph varies, the number of
 * alternatives drawn and the order of the labels. The constructors fill the public fields,
 * OnInitDialog shows them in the controls and OnOK reads the controls back for the caller to
 * collect.
 */
#include "app/results/CQZSensGrDlg.h"

#include <algorithm>

#include "app/resources/RankingDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/results/QZSensGr.h"
#include "app/results/SensitivityShared.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CListBox.h"

namespace {

// By label order 0, 1 and 2.
constexpr int kOrderButtons[] = {IDC_SENS_GRAPH_BY_LOCAL_RANK, IDC_SENS_GRAPH_BY_OVERALL_RANK,
                                 IDC_SENS_GRAPH_BY_NAME};

} // namespace

CQZSensGrDlg::CQZSensGrDlg(CWnd* parentWnd) : QZDlg(IDD_SENSITIVITY_GRAPH_OPTIONS, parentWnd) {
    if (!analysis) return;
    sensitivityMember = analysis->curmeas();
    if (!sensitivityMember) sensitivityMember = analysis->m(0);
    // Eight alternatives give 8 lines, forty give 15.
    lineCount = std::min(analysis->numalts(), 15);
}

CQZSensGrDlg::CQZSensGrDlg(QZSensGr* graph)
    : QZDlg(IDD_SENSITIVITY_GRAPH_OPTIONS, graph), sensitivityMember(graph->rankMember), lineCount(graph->lineCount),
      labelOrder(graph->labelOrder) {}

CListBox& CQZSensGrDlg::List() const {
    return *GetDlgItemAs<CListBox>(IDC_SENS_GRAPH_MEMBERS);
}

bool CQZSensGrDlg::OnInitDialog() {
    CListBox& list = List();
    goal* overall = analysis->g(0);
    for (int i = 0; i < analysis->nummembers(); ++i) {
        member* m = analysis->mem(i);
        // Leaving out the overall goal shifts the list against the member indices, so OnOK finds
        // the member by its name, not its position.
        if (m != overall) list.AddString(m->name());
    }
    if (sensitivityMember) list.SelectString(-1, sensitivityMember->name());
    SetDlgItemText(IDC_SENS_GRAPH_LINES, base::format(u"%d", lineCount));
    // The clamp keeps the table index valid: an order of 5 checks the button for 2.
    CheckRadioButton(IDC_SENS_GRAPH_BY_OVERALL_RANK, IDC_SENS_GRAPH_BY_LOCAL_RANK,
                     kOrderButtons[std::clamp(labelOrder, 0, 2)]);
    return QZDlg::OnInitDialog();
}

void CQZSensGrDlg::OnOK() {
    const int selected = List().GetCurSel();
    // Without a selection the earlier member stays.
    if (selected >= 0) {
        const std::u16string text = List().GetText(selected);
        if (member* m = analysis->mem(analysis->members.getstrindex(text.c_str())))
            sensitivityMember = m;
    }
    // Returning before EndDialog is what keeps the dialog open.
    if (!ReadCount(*this, IDC_SENS_GRAPH_LINES, lineCount)) return;
    lineCount = std::min(lineCount, analysis->numalts());
    // With no button checked the earlier order stays.
    labelOrder = IsDlgButtonChecked(IDC_SENS_GRAPH_BY_LOCAL_RANK)     ? 0
                 : IsDlgButtonChecked(IDC_SENS_GRAPH_BY_OVERALL_RANK) ? 1
                 : IsDlgButtonChecked(IDC_SENS_GRAPH_BY_NAME)         ? 2
                                                                      : labelOrder;
    EndDialog(IDOK);
}
