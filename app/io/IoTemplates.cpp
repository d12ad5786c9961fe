// The dialog templates of File Export and the File Import wizard, and the registration of the
// area's parts with the program.
#include "app/io/IoParts.h"

#include <memory>

#include "app/io/QZExportDlg.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/DialogRegistry.h"
#include "platform/core/CRichEditCtrl.h"
#include "platform/core/Resources.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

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
ControlTemplate Frame(std::u16string text) {
    return {IDC_STATIC, ControlKind::GroupBox, std::move(text)};
}
ControlTemplate List(int id) {
    return {id, ControlKind::ListBox, {}, LBS_NOTIFY | WS_VSCROLL};
}

DialogTemplate ExportOptions() {
    return {IDD_EXPORT_OPTIONS,
            u"Export Options",
            {Frame(u"Export:"), RadioButton(1110, u"Measure Levels", WS_GROUP),
             RadioButton(1104, u"Utilities"), RadioButton(1109, u"Working Utility Function"),
             RadioButton(1111, u"Structure"), RadioButton(1106, u"Weights"),
             RadioButton(1107, u"Probabilities"), RadioButton(1105, u"Utility Functions"),
             RadioButton(1112, u"Group Info"), RadioButton(1113, u"Portfolio Info"),
             Label(u"Export File Format:"), List(1108), Button(IDOK, u"OK", BS_DEFPUSHBUTTON),
             Button(IDCANCEL, u"Cancel"), Button(ID_HELP, u"&Help")}};
}

DialogTemplate ImportOptions() {
    return {IDD_IMPORT_OPTIONS,
            u"Import Options",
            {Frame(u"Import from a matrix:"),
             RadioButton(1110, u"A new analysis ", WS_GROUP),
             RadioButton(1106, u"A new analysis structure"),
             RadioButton(1104, u"Add new alternatives"),
             RadioButton(1103, u"Update"),
             RadioButton(1105, u"Update and append "),
             Frame(u"Import from a data table:"),
             RadioButton(1111, u"A new analysis structure"),
             RadioButton(1107, u"Weights"),
             RadioButton(1109, u"Probabilities"),
             RadioButton(1112, u"Utility Functions"),
             {1076, ControlKind::Static, {}, SS_CENTER},
             Label(u"Import File Format:"),
             List(1108)}};
}

DialogTemplate ImportFile() {
    return {IDD_IMPORT_FILE,
            u"Import Data File",
            {Label(u"Import data file name:"), {1109, ControlKind::Edit, {}, ES_AUTOHSCROLL},
             Button(117, u"Browse...")}};
}

DialogTemplate ImportPairing() {
    return {IDD_IMPORT_PAIRING,
            u"Select Measures to Update",
            {Label(u"Measures:"), List(1011), Label(u"*Selected for Updating"),
             Label(u"Database Fields:"), List(1012), Label(u"*Used for updating"),
             Button(104, u"&Reset")}};
}

DialogTemplate ImportUpdateOptions() {
    return {IDD_IMPORT_UPDATE_OPTIONS,
            u"Update and Append Options",
            {Frame(u"Update options"),
             CheckBox(1111, u"Select alternative for each record"),
             CheckBox(1112, u"Select alternative when no match found"),
             Frame(u"Append options"),
             CheckBox(1115, u"Append records matching existing alternatives"),
             CheckBox(1114, u"Apply cutoffs"),
             Label(u"Maximum number of alternatives to append"),
             {1116, ControlKind::Edit, {}, ES_AUTOHSCROLL},
             Label(u"(highest ranking alternatives will be appended)")}};
}

DialogTemplate ImportResults() {
    return {IDD_IMPORT_RESULTS,
            u"Import Results",
            {{5018, ControlKind::Custom, {}, ES_MULTILINE | ES_READONLY | WS_VSCROLL, false,
              CRichEditCtrl::kClassName}}};
}

} // namespace

void RegisterIoParts() {
    platform::RegisterRichEditClass();
    for (const DialogTemplate& t : {ExportOptions(), ImportOptions(), ImportFile(), ImportPairing(),
                                    ImportUpdateOptions(), ImportResults()})
        platform::Resources().AddDialog(t);
    RegisterDialog(kQZExportDlg, [](const DialogRequest& r) {
        return std::make_unique<QZExportDlg>(r.parent);
    });
}
