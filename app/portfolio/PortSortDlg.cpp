#include "app/portfolio/PortSortDlg.h"

#include "app/portfolio/PortfolioWords.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/SortDlg.h"
#include "base/format.h"

PortSortDlg::PortSortDlg(CWnd* parentWnd, const int s[4])
    : QZDlg(templateId, parentWnd), settings{s[0], s[1], s[2], s[3]} {}

bool PortSortDlg::OnInitDialog() {
    CheckIn(*this, 111, 115, settings[0]);
    CheckIn(*this, 116, 117, settings[1]);
    CheckIn(*this, 120, 124, settings[2]);
    CheckIn(*this, 125, 126, settings[3]);
    SetDlgItemText(130, base::format(u"Sort %ss", VocabWord(theAnalysis, vocab::group, u"Group")));
    SetDlgItemText(131, base::format(u"Sort %ss", VocabWord(theAnalysis, vocab::alternative, u"Alternative")));
    return QZDlg::OnInitDialog();
}

void PortSortDlg::OnOK() {
    settings[0] = FirstChecked(*this, {115, 114, 113, 112}, 111);
    settings[2] = FirstChecked(*this, {124, 123, 122, 121}, 120);
    settings[1] = IsDlgButtonChecked(116) == BST_CHECKED ? 116 : 117;
    settings[3] = IsDlgButtonChecked(125) == BST_CHECKED ? 125 : 126;
    EndDialog(IDOK);
}
