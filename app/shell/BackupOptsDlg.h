// BackupOptsDlg: the automatic-backup options of the analysis (timed backup, its interval and
// the backup copy kept on save).
#pragma once

#include "app/shell/QZDlg.h"

class BackupOptsDlg : public QZDlg {
public:
    static constexpr int kMinMinutes = 1;
    static constexpr int kMaxMinutes = 60;

    explicit BackupOptsDlg(CWnd* parent);

    bool OnInitDialog() override;
    // Stores the choices; the interval only while timed backup is on. The autosave timer keeps
    // its period until it is next started.
    void OnOK() override;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnTimedBackupClicked();
};
