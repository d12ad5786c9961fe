/*
 * Shows four sort choices as radio buttons and reads them back when the user accepts. The dialog
 * works on its own copy of the four ids, so cancelling leaves the caller's array as it was, and
 * the caller takes the new values out of settings after IDOK.
 */
#include "app/portfolio/PortSortDlg.h"

#include "app/portfolio/PortfolioWords.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "app/views/SortDlg.h"
#include "base/format.h"

PortSortDlg::PortSortDlg(CWnd* parentWnd, const int s[4])
    : QZDlg(templateId, parentWnd), settings{s[0], s[1], s[2], s[3]} {}

bool PortSortDlg::OnInitDialog() {
    CheckIn(*this, IDC_SORT_NAME, IDC_SORT_BENEFIT_COST, settings[0]);
    CheckIn(*this, IDC_SORT_ASCENDING, IDC_SORT_DESCENDING, settings[1]);
    CheckIn(*this, IDC_SORT_ROWS_NAME, IDC_SORT_ROWS_BENEFIT_COST, settings[2]);
    CheckIn(*this, IDC_SORT_ROWS_ASCENDING, IDC_SORT_ROWS_DESCENDING, settings[3]);
    // The format adds the plural s to the analysis's own word, so the fallback Group gives Sort
    // Groups.
    SetDlgItemText(IDC_SORT_UPPER_HEADING,
                   base::format(u"Sort %ss", VocabWord(theAnalysis, vocab::group, u"Group")));
    SetDlgItemText(
        IDC_SORT_LOWER_HEADING,
        base::format(u"Sort %ss", VocabWord(theAnalysis, vocab::alternative, u"Alternative")));
    return QZDlg::OnInitDialog();
}

void PortSortDlg::OnOK() {
    settings[0] =
        FirstChecked(*this, {IDC_SORT_BENEFIT_COST, IDC_SORT_NOMINAL, IDC_SORT_VALUE, IDC_SORT_ID},
                     IDC_SORT_NAME);
    settings[2] = FirstChecked(
        *this,
        {IDC_SORT_ROWS_BENEFIT_COST, IDC_SORT_ROWS_NOMINAL, IDC_SORT_ROWS_VALUE, IDC_SORT_ROWS_ID},
        IDC_SORT_ROWS_NAME);
    // Only the ascending button is tested: if neither button of the pair is checked, the order
    // becomes descending.
    settings[1] = IsDlgButtonChecked(IDC_SORT_ASCENDING) == BST_CHECKED ? IDC_SORT_ASCENDING
                                                                        : IDC_SORT_DESCENDING;
    settings[3] = IsDlgButtonChecked(IDC_SORT_ROWS_ASCENDING) == BST_CHECKED
                      ? IDC_SORT_ROWS_ASCENDING
                      : IDC_SORT_ROWS_DESCENDING;
    EndDialog(IDOK);
}
