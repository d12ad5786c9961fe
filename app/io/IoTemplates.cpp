// The dialog templates of File Export and the File Import wizard, and the registration of the
// area's parts with the program.
#include "app/io/IoParts.h"

#include <memory>

#include "app/io/QZExportDlg.h"
#include "app/resources/ImportExportDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "platform/core/CRichEditCtrl.h"
#include "platform/core/Resources.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

// Labels share IDC_STATIC and so cannot be told apart by id. A static whose text changes at run
// time, such as IDC_IMPORT_DESCRIPTION, is written out with an id of its own.
ControlTemplate Label(std::u16string text, unsigned style = 0) {
    return {IDC_STATIC, ControlKind::Static, std::move(text), style};
}
ControlTemplate Button(int id, std::u16string text, unsigned style = 0) {
    return {id, ControlKind::PushButton, std::move(text), style};
}
ControlTemplate RadioButton(int id, std::u16string text, unsigned style = 0) {
    return {id, ControlKind::RadioButton, std::move(text), style};
}
ControlTemplate CheckBox(int id, std::u16string text) {
    return {id, ControlKind::CheckBox, std::move(text)};
}
// A group box only draws a border and a heading. Which radio buttons belong together is settled by
// WS_GROUP, not by the frame around them.
ControlTemplate Frame(std::u16string text) {
    return {IDC_STATIC, ControlKind::GroupBox, std::move(text)};
}
// LBS_NOTIFY makes the list tell its dialog about selection changes. The entries are filled in at
// run time.
ControlTemplate List(int id) {
    return {id, ControlKind::ListBox, {}, LBS_NOTIFY | WS_VSCROLL};
}

// Only the first radio button has WS_GROUP, which makes the nine kinds of export one choice. A new
// kind belongs among them, before the format label.
DialogTemplate ExportOptions() {
    return {IDD_EXPORT_OPTIONS,
            u"Export Options",
            {Frame(u"Export:"), RadioButton(IDC_EXPORT_LEVELS, u"Measure Levels", WS_GROUP),
             RadioButton(IDC_EXPORT_UTILITIES, u"Utilities"),
             RadioButton(IDC_EXPORT_WORKING_UTILITY, u"Working Utility Function"),
             RadioButton(IDC_EXPORT_STRUCTURE, u"Structure"),
             RadioButton(IDC_EXPORT_WEIGHTS, u"Weights"),
             RadioButton(IDC_EXPORT_PROBABILITIES, u"Probabilities"),
             RadioButton(IDC_EXPORT_UTILITY_FUNCTIONS, u"Utility Functions"),
             RadioButton(IDC_EXPORT_GROUP, u"Group Info"),
             RadioButton(IDC_EXPORT_PORTFOLIO, u"Portfolio Info"), Label(u"Export File Format:"),
             List(IDC_EXPORT_FORMATS), Button(IDOK, u"OK", BS_DEFPUSHBUTTON),
             Button(IDCANCEL, u"Cancel"), Button(ID_HELP, u"&Help")}};
}

// The nine modes under both frames form a single choice because WS_GROUP stands on the first
// button alone; another one at the data table buttons would split them into two groups. The order
// shown differs from the mode numbers, which come from kModeButtons, so buttons may be moved here
// without renumbering the modes.
DialogTemplate ImportOptions() {
    return {IDD_IMPORT_OPTIONS,
            u"Import Options",
            {Frame(u"Import from a matrix:"),
             RadioButton(IDC_IMPORT_NEW_ANALYSIS, u"A new analysis ", WS_GROUP),
             RadioButton(IDC_IMPORT_NEW_STRUCTURE, u"A new analysis structure"),
             RadioButton(IDC_IMPORT_ADD_ALTERNATIVES, u"Add new alternatives"),
             RadioButton(IDC_IMPORT_UPDATE, u"Update"),
             RadioButton(IDC_IMPORT_UPDATE_AND_APPEND, u"Update and append "),
             Frame(u"Import from a data table:"),
             RadioButton(IDC_IMPORT_TABLE_STRUCTURE, u"A new analysis structure"),
             RadioButton(IDC_IMPORT_WEIGHTS, u"Weights"),
             RadioButton(IDC_IMPORT_PROBABILITIES, u"Probabilities"),
             RadioButton(IDC_IMPORT_UTILITY_FUNCTIONS, u"Utility Functions"),
             {IDC_IMPORT_DESCRIPTION, ControlKind::Static, {}, SS_CENTER},
             Label(u"Import File Format:"),
             List(IDC_IMPORT_FORMATS)}};
}

// Like the other wizard pages it has no OK or Cancel, since the sheet supplies the buttons.
// ES_AUTOHSCROLL lets a path run past the width of the box.
DialogTemplate ImportFile() {
    return {IDD_IMPORT_FILE,
            u"Import Data File",
            {Label(u"Import data file name:"),
             {IDC_IMPORT_FILE_NAME, ControlKind::Edit, {}, ES_AUTOHSCROLL},
             Button(IDC_IMPORT_BROWSE, u"Browse...")}};
}

// Both lists come from List and so report selection changes, which the pairing page needs to
// follow the user from a measure to a field.
DialogTemplate ImportPairing() {
    return {IDD_IMPORT_PAIRING,
            u"Select Measures to Update",
            {Label(u"Measures:"), List(IDC_IMPORT_PAIR_MEASURES), Label(u"*Selected for Updating"),
             Label(u"Database Fields:"), List(IDC_IMPORT_PAIR_FIELDS), Label(u"*Used for updating"),
             Button(IDC_IMPORT_PAIR_RESET, u"&Reset")}};
}

// Holds the controls for modes 1 to 3 together; UpdateOptsPage::OnSetActive enables those that fit
// the mode and fills in the limit, which is blank here.
DialogTemplate ImportUpdateOptions() {
    return {IDD_IMPORT_UPDATE_OPTIONS,
            u"Update and Append Options",
            {Frame(u"Update options"),
             CheckBox(IDC_UPDATE_SELECT_EACH, u"Select alternative for each record"),
             CheckBox(IDC_UPDATE_SELECT_NO_MATCH, u"Select alternative when no match found"),
             Frame(u"Append options"),
             CheckBox(IDC_APPEND_MATCHING, u"Append records matching existing alternatives"),
             CheckBox(IDC_APPEND_APPLY_CUTOFFS, u"Apply cutoffs"),
             Label(u"Maximum number of alternatives to append"),
             {IDC_APPEND_LIMIT, ControlKind::Edit, {}, ES_AUTOHSCROLL},
             Label(u"(highest ranking alternatives will be appended)")}};
}

// A custom control is created by its window class name, so the rich edit class has to be
// registered before this page is opened. ES_READONLY lets the user select and copy the report but
// not change it.
DialogTemplate ImportResults() {
    return {IDD_IMPORT_RESULTS,
            u"Import Results",
            {{IDC_IMPORT_RESULTS_TEXT,
              ControlKind::Custom,
              {},
              ES_MULTILINE | ES_READONLY | WS_VSCROLL,
              false,
              CRichEditCtrl::kClassName}}};
}

} // namespace

// Has to run before an export or import dialog is opened, because the dialogs look up their
// templates by id.
void RegisterIoParts() {
    platform::RegisterRichEditClass();
    for (const DialogTemplate& t : {ExportOptions(), ImportOptions(), ImportFile(), ImportPairing(),
                                    ImportUpdateOptions(), ImportResults()})
        platform::Resources().AddDialog(t);
    // Export Options is built on request through the dialog registry, a new object each time. The
    // import wizard needs no entry, as io::RunImportWizard creates its own sheet and pages.
    RegisterDialog(kQZExportDlg,
                   [](const DialogRequest& r) { return std::make_unique<QZExportDlg>(r.parent); });
}
