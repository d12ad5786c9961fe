#include "app/shell/BackupOptsDlg.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "base/parse.h"

namespace {

constexpr int kMinutes = 1015;
constexpr int kTimedBackup = 1016;
constexpr int kKeepBackup = 1017;
constexpr int kBackupOptsDlgReadLimit = 80; // 79 characters and the terminator

} // namespace

BackupOptsDlg::BackupOptsDlg(CWnd* parentWnd) : QZDlg(IDD_BACKUP_OPTIONS, parentWnd) {}

const CommandMap& BackupOptsDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(QZDlg::GetCommandMap(),
                       {M::On(kTimedBackup, &BackupOptsDlg::OnTimedBackupClicked)});
    return map;
}

bool BackupOptsDlg::OnInitDialog() {
    SetDlgItemText(kMinutes, base::format(u"%d", analysis->backupmins));
    CheckDlgButton(kTimedBackup, analysis->autobackup ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kKeepBackup, analysis->keepbackup ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(kMinutes)->EnableWindow(analysis->autobackup);
    return QZDlg::OnInitDialog();
}

void BackupOptsDlg::OnTimedBackupClicked() {
    GetDlgItem(kMinutes)->EnableWindow(IsDlgButtonChecked(kTimedBackup) == BST_CHECKED);
}

void BackupOptsDlg::OnOK() {
    analysis->autobackup = IsDlgButtonChecked(kTimedBackup) == BST_CHECKED;
    analysis->keepbackup = IsDlgButtonChecked(kKeepBackup) == BST_CHECKED;
    if (analysis->autobackup) {
        // Text that is no number reads as 0 and so becomes the shortest interval.
        long long minutes =
            base::parseInteger(GetDlgItem(kMinutes)->GetWindowText(kBackupOptsDlgReadLimit));
        analysis->backupmins =
            static_cast<std::int32_t>(std::clamp<long long>(minutes, kMinMinutes, kMaxMinutes));
    }
    EndDialog(IDOK);
}
