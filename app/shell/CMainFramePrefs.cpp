// The main frame's Preferences commands: the option dialogs, the preference sets and saving and
// loading the preferences file.
#include "app/shell/CMainFrame.h"

#include "app/resources/ResourceIds.h"
#include "app/shell/BackupOptsDlg.h"
#include "app/shell/NameOptsDlg.h"
#include "app/shell/PreferencesFile.h"
#include "app/shell/SelPrefDlg.h"
#include "app/shell/UOptsDlg.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "platform/core/CommonDialogs.h"

namespace {

constexpr char16_t kPreferencesFilter[] =
    u"QZN Preferences Files (*.qzp)|*.qzp|All Files (*.*)|*.*||";
constexpr char16_t kPreferencesExtension[] = u"qzp";

} // namespace

void CMainFrame::OnNamePreferences() {
    NameOptsDlg dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnUtilityPreferences() {
    UOptsDlg dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnBackupPreferences() {
    BackupOptsDlg dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnSelectPrefSets() {
    HideWeightsPane();
    HideSufPane();
    SelPrefDlg dialog(this);
    dialog.DoModal();
}

// The file dialog asks before an existing file is replaced.
void CMainFrame::OnSavePreferences() {
    if (!analysis) return;
    CFileDialog dialog(false, kPreferencesExtension, {}, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       kPreferencesFilter, this);
    if (dialog.DoModal() != IDOK) return;
    if (!SavePreferencesFile(dialog.GetPathName(), *analysis, viewPrefs))
        ShowError(u"Failed to save preference data");
}

// New backup settings apply when the autosave timer is next started.
void CMainFrame::OnLoadPreferences() {
    if (!analysis) return;
    CFileDialog dialog(true, kPreferencesExtension, {}, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       kPreferencesFilter, this);
    if (dialog.DoModal() != IDOK) return;
    switch (LoadPreferencesFile(dialog.GetPathName(), *analysis, viewPrefs)) {
    case PreferencesLoad::unreadable:
        ShowError(u"Couldn't open preferences file");
        return;
    case PreferencesLoad::notPreferences:
        ShowError(u"Not an QZN Preferences file");
        return;
    case PreferencesLoad::loaded:
        AnalysisChanged(2, nullptr);
        return;
    }
}
