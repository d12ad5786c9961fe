/*
 * Runs the backup options dialog with scripted user actions and checks what reaches the global
 * analysis. A test sets autobackup, keepbackup and backupmins, queues a script for the dialog's
 * template and then runs the dialog modally. The script clicks and types while DoModal is running,
 * so the stored settings are checked after it returns.
 */
#include "app/shell/BackupOptsDlg.h"

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "app/resources/PreferenceDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "base/text.h"

namespace {

class BackupOptsDlgTest : public shelltest::ShellTest {
protected:
    BackupOptsDlgTest() { Start(); }

    // Runs the dialog with the script and gives its end code.
    int Run(std::function<void(CDialog&)> script) {
        // Queued before DoModal, which does not return until the script's last click ends the
        // dialog.
        user.RunDialog(IDD_BACKUP_OPTIONS, std::move(script));
        BackupOptsDlg dialog(&frame());
        return dialog.DoModal();
    }

    qznanalysis& a() { return *theAnalysis; }
};

TEST_F(BackupOptsDlgTest, ShowsTheSettingsAndEnablesTheIntervalWithTimedBackup) {
    a().autobackup = false;
    a().keepbackup = true;
    a().backupmins = 25;
    Run([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_BACKUP_MINUTES), u"25");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_BACKUP_TIMED), BST_UNCHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_BACKUP_KEEP_COPY), BST_CHECKED);
        // Timed backup starts off, so the interval starts disabled; each click below flips both.
        EXPECT_FALSE(d.GetDlgItem(IDC_BACKUP_MINUTES)->IsWindowEnabled());
        d.ClickButton(IDC_BACKUP_TIMED);
        EXPECT_TRUE(d.GetDlgItem(IDC_BACKUP_MINUTES)->IsWindowEnabled());
        d.ClickButton(IDC_BACKUP_TIMED);
        EXPECT_FALSE(d.GetDlgItem(IDC_BACKUP_MINUTES)->IsWindowEnabled());
        d.ClickButton(IDCANCEL);
    });
    EXPECT_EQ(theDialogResult, 2);
    EXPECT_FALSE(a().autobackup);
    EXPECT_EQ(a().backupmins, 25);
}

// The interval is brought into 1 to 60 minutes; text that is no number, or none, keeps the
// interval set before, after the data-entry message.
TEST_F(BackupOptsDlgTest, TheIntervalIsKeptWithinAnHour) {
    struct Case {
        std::u16string typed;
        int minutes;
        // True when the typed text should bring up the data-entry message; those rows expect the
        // 30 set before the dialog ran.
        bool told = false;
    };
    for (const Case& c : std::vector<Case>{{u"0", 1},
                                           {u"-5", 1},
                                           {u"1", 1},
                                           {u"60", 60},
                                           {u"61", 60},
                                           {u"15", 15},
                                           {u"7.9", 7},
                                           {u" 7 minutes", 30, true},
                                           {u"abc", 30, true},
                                           {u"", 30, true},
                                           {u"99999999999999999999", 60}}) {
        // Set afresh for each row, since the row before flipped both flags: the two clicks must
        // turn timed backup on and the kept copy off, and 30 is what a refused text falls back to.
        a().autobackup = false;
        a().keepbackup = true;
        a().backupmins = 30;
        user.RunDialog(IDD_BACKUP_OPTIONS, [&](CDialog& d) {
            d.ClickButton(IDC_BACKUP_TIMED);
            d.ClickButton(IDC_BACKUP_KEEP_COPY);
            d.SetDlgItemText(IDC_BACKUP_MINUTES, c.typed);
            d.ClickButton(IDOK);
        });
        if (c.told) user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
        BackupOptsDlg dialog(&frame());
        // A refused interval does not hold the dialog open: OK still ends it and both check boxes
        // are stored.
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(a().autobackup);
        EXPECT_FALSE(a().keepbackup);
        EXPECT_EQ(a().backupmins, c.minutes) << base::toUtf8(c.typed);
        EXPECT_TRUE(user.Done());
    }
}

// Only 79 characters are read: a long run of blanks hides the number, and what is read is no
// number.
TEST_F(BackupOptsDlgTest, OnlyTheFirst79CharactersAreRead) {
    a().autobackup = true;
    a().backupmins = 12;
    user.RunDialog(IDD_BACKUP_OPTIONS, [](CDialog& d) {
        // 81 characters in all: the first 79 are blanks, so the 30 behind them is cut off and the
        // earlier 12 stays.
        d.SetDlgItemText(IDC_BACKUP_MINUTES, std::u16string(79, u' ') + u"30");
        d.ClickButton(IDOK);
    });
    user.ExpectMessageBox(u"Data entry error.  Old value kept", IDOK);
    BackupOptsDlg dialog(&frame());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(a().backupmins, 12);
}

TEST_F(BackupOptsDlgTest, WithoutTimedBackupTheIntervalIsNotRead) {
    a().autobackup = true;
    a().backupmins = 12;
    Run([](CDialog& d) {
        // Timed backup starts on, so this click clears it. The 0 typed next would be stored as 1
        // if it were read; an unchanged 12 shows the field was skipped.
        d.ClickButton(IDC_BACKUP_TIMED);
        d.SetDlgItemText(IDC_BACKUP_MINUTES, u"0");
        d.ClickButton(IDOK);
    });
    EXPECT_FALSE(a().autobackup);
    EXPECT_EQ(a().backupmins, 12);
}

} // namespace
