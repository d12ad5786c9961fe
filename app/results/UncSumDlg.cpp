/*
 * Lets the user pick a member and choose between utilities and levels. The choices start from
 * defaults or from an existing summary window, and OK leaves them in the dialog's public fields;
 * the window itself is not written to here.
 */
#include "app/results/UncSumDlg.h"

#include "app/resources/UncertaintyDialogIds.h"
#include "app/results/CUncSumWin.h"
#include "app/results/MemberChoice.h"
#include "app/shell/qznanalysis.h"
#include "model/core/goal.h"
#include "platform/core/CListBox.h"

UncSumDlg::UncSumDlg(CWnd* parentWnd) : QZDlg(kTemplate, parentWnd) {
    chosenMember = analysis->g(0);
}

UncSumDlg::UncSumDlg(CUncSumWin* window)
    : QZDlg(kTemplate, window), chosenMember(window->shownOn),
      showUtilities(window->showUtilities) {}

const CommandMap& UncSumDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(), {M::OnControl(LBN_SELCHANGE, IDC_UNC_MEMBERS,
                                                             &UncSumDlg::OnSelChangeMember)});
    return map;
}

CListBox& UncSumDlg::Members() const {
    return *GetDlgItemAs<CListBox>(IDC_UNC_MEMBERS);
}

bool UncSumDlg::OnInitDialog() {
    // Fills the list first, because the levels update below works from it. The chosen member is
    // passed by its long name, or as empty text if there is none.
    FillMemberList(Members(), *analysis,
                   chosenMember ? std::u16string(chosenMember->longname()) : std::u16string());
    CheckDlgButton(IDC_UNC_UTILITIES, showUtilities);
    CheckDlgButton(IDC_UNC_LEVELS, !showUtilities);
    UpdateLevelsChoice(*this, Members(), *analysis);
    return QZDlg::OnInitDialog();
}

void UncSumDlg::OnSelChangeMember() {
    UpdateLevelsChoice(*this, Members(), *analysis);
}

void UncSumDlg::OnOK() {
    // With no member selected, the earlier choice stays.
    if (member* m = SelectedMember(Members(), *analysis)) chosenMember = m;
    // Only the utilities button is read; when it is unchecked, the choice is levels.
    showUtilities = IsDlgButtonChecked(IDC_UNC_UTILITIES) != 0;
    EndDialog(IDOK);
}
