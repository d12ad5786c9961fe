/*
 * Shows the analysis's automatic-backup settings in a dialog and writes them back on OK. The
 * minutes box is enabled only while timed backup is checked, at the start and after each click.
 */
#include "app/shell/BackupOptsDlg.h"

#include <algorithm>
#include <cmath>

#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"

namespace {

constexpr int kBackupOptsDlgReadLimit = 80; // 79 characters and the terminator

} // namespace

BackupOptsDlg::BackupOptsDlg(CWnd* parentWnd) : QZDlg(IDD_BACKUP_OPTIONS, parentWnd) {}

const CommandMap& BackupOptsDlg::GetCommandMap() const {
    using M = CommandMap;
    // Built once, on first use, on top of the base dialog's map, so the inherited commands keep
    // working.
    static const M map(QZDlg::GetCommandMap(),
                       {M::On(IDC_BACKUP_TIMED, &BackupOptsDlg::OnTimedBackupClicked)});
    return map;
}

bool BackupOptsDlg::OnInitDialog() {
    SetDlgItemText(IDC_BACKUP_MINUTES, base::format(u"%d", analysis->backupmins));
    CheckDlgButton(IDC_BACKUP_TIMED, analysis->autobackup ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_BACKUP_KEEP_COPY, analysis->keepbackup ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_BACKUP_MINUTES)->EnableWindow(analysis->autobackup);
    return QZDlg::OnInitDialog();
}

void BackupOptsDlg::OnTimedBackupClicked() {
    GetDlgItem(IDC_BACKUP_MINUTES)
        ->EnableWindow(IsDlgButtonChecked(IDC_BACKUP_TIMED) == BST_CHECKED);
}

void BackupOptsDlg::OnOK() {
    analysis->autobackup = IsDlgButtonChecked(IDC_BACKUP_TIMED) == BST_CHECKED;
    analysis->keepbackup = IsDlgButtonChecked(IDC_BACKUP_KEEP_COPY) == BST_CHECKED;
    // With timed backup off the minutes box is not read, and the stored interval stays.
    if (analysis->autobackup) {
        // Text that is no number, or none, keeps the interval set until now.
        const double minutes = std::trunc(ParseNumberOrKeep(
            GetDlgItem(IDC_BACKUP_MINUTES)->GetWindowText(kBackupOptsDlgReadLimit),
            analysis->backupmins));
        // The fraction is cut before the limits apply: 90.7 becomes 90 and then 60, while 0.5
        // becomes 0 and then 1.
        analysis->backupmins = static_cast<std::int32_t>(
            std::clamp(minutes, double(kMinMinutes), double(kMaxMinutes)));
    }
    EndDialog(IDOK);
}
