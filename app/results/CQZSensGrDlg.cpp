#include "app/results/CQZSensGrDlg.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/results/QZSensGr.h"
#include "app/results/SensitivityShared.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kList = 119;
constexpr int kSensGrDlgCount = 114;
constexpr int kLocalRank = 113;
constexpr int kOverallRank = 111;
constexpr int kSensGrDlgName = 112;
constexpr int kOrderButtons[] = {kLocalRank, kOverallRank, kSensGrDlgName};

} // namespace

CQZSensGrDlg::CQZSensGrDlg(CWnd* parentWnd) : QZDlg(IDD_SENSITIVITY_GRAPH_OPTIONS, parentWnd) {
    if (!analysis) return;
    sensitivityMember = analysis->curmeas();
    if (!sensitivityMember) sensitivityMember = analysis->m(0);
    lineCount = std::min(analysis->numalts(), 15);
}

CQZSensGrDlg::CQZSensGrDlg(QZSensGr* graph)
    : QZDlg(IDD_SENSITIVITY_GRAPH_OPTIONS, graph), sensitivityMember(graph->rankMember), lineCount(graph->lineCount),
      labelOrder(graph->labelOrder) {}

CListBox& CQZSensGrDlg::List() const {
    return *GetDlgItemAs<CListBox>(kList);
}

bool CQZSensGrDlg::OnInitDialog() {
    CListBox& list = List();
    goal* overall = analysis->g(0);
    for (int i = 0; i < analysis->nummembers(); ++i) {
        member* m = analysis->mem(i);
        if (m != overall) list.AddString(m->name());
    }
    if (sensitivityMember) list.SelectString(-1, sensitivityMember->name());
    SetDlgItemText(kSensGrDlgCount, base::format(u"%d", lineCount));
    CheckRadioButton(kOverallRank, kLocalRank, kOrderButtons[std::clamp(labelOrder, 0, 2)]);
    return QZDlg::OnInitDialog();
}

void CQZSensGrDlg::OnOK() {
    const int selected = List().GetCurSel();
    if (selected >= 0) {
        const std::u16string text = List().GetText(selected);
        if (member* m = analysis->mem(analysis->members.getstrindex(text.c_str())))
            sensitivityMember = m;
    }
    if (!ReadCount(*this, kSensGrDlgCount, lineCount)) return;
    lineCount = std::min(lineCount, analysis->numalts());
    labelOrder = IsDlgButtonChecked(kLocalRank)       ? 0
                 : IsDlgButtonChecked(kOverallRank)   ? 1
                 : IsDlgButtonChecked(kSensGrDlgName) ? 2
                                                      : labelOrder;
    EndDialog(IDOK);
}
