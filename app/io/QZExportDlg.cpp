/*
 * Lets the user choose what an export writes and in which format. The checked radio button decides
 * which formats the list offers, so a click on a kind refills it. OK turns the selected row's text
 * and the checked button into ExportFormatCode and ExportKind. The format is recognised by its
 * display text, so the strings added to the list and those compared in FormatCodeOfText must stay
 * identical.
 */
#include "app/io/QZExportDlg.h"

#include <algorithm>

#include "app/io/ExportFormats.h"
#include "app/resources/ImportExportDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "platform/core/CListBox.h"

namespace {} // namespace

// A button's position is the ExportKind that OnOK stores, so reordering the entries changes what
// is exported: IDC_EXPORT_WEIGHTS at position 4 gives kind 4.
const int QZExportDlg::kKindButtons[9] = {IDC_EXPORT_LEVELS,
                                          IDC_EXPORT_UTILITIES,
                                          IDC_EXPORT_WORKING_UTILITY,
                                          IDC_EXPORT_STRUCTURE,
                                          IDC_EXPORT_WEIGHTS,
                                          IDC_EXPORT_PROBABILITIES,
                                          IDC_EXPORT_UTILITY_FUNCTIONS,
                                          IDC_EXPORT_GROUP,
                                          IDC_EXPORT_PORTFOLIO};

int io::FormatCodeOfText(std::u16string_view text) {
    if (text == u"Excel Spreadsheet") return kExcelFormat;
    if (text == u"Tab Delimited") return kTabFormat;
    if (text == u"Comma Delimited") return kCommaFormat;
    return 0;
}

void io::FillFormatList(CListBox& list, bool withText) {
    list.ResetContent();
    list.AddString(u"Excel Spreadsheet");
    if (withText) {
        list.AddString(u"Tab Delimited");
        list.AddString(u"Comma Delimited");
    }
    list.SetCurSel(0);
}

QZExportDlg::QZExportDlg(CWnd* parent) : QZDlg(IDD_EXPORT_OPTIONS, parent) {}

const CommandMap& QZExportDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        QZDlg::GetCommandMap(),
        {M::OnRangeEx(IDC_EXPORT_UTILITIES, IDC_EXPORT_PORTFOLIO, &QZExportDlg::OnKindClicked)});
    return map;
}

CListBox& QZExportDlg::Formats() const {
    return *GetDlgItemAs<CListBox>(IDC_EXPORT_FORMATS);
}

bool QZExportDlg::OnInitDialog() {
    CheckRadioButton(IDC_EXPORT_UTILITIES, IDC_EXPORT_PORTFOLIO, IDC_EXPORT_LEVELS);
    io::FillFormatList(Formats(), true);
    return QZDlg::OnInitDialog();
}

bool QZExportDlg::OnKindClicked(int id) {
    // The handler is bound to a range of IDs, so an ID inside it that is no kind button is turned
    // away here.
    if (std::find(std::begin(kKindButtons), std::end(kKindButtons), id) == std::end(kKindButtons))
        return false;
    // Refilling selects the first row again: Tab Delimited chosen for levels falls back to Excel
    // when utilities is clicked.
    io::FillFormatList(Formats(), id == IDC_EXPORT_LEVELS || id == IDC_EXPORT_UTILITIES);
    return true;
}

void QZExportDlg::OnOK() {
    int row = Formats().GetCurSel();
    // With no row selected, or a text that has no code, the earlier ExportFormatCode stays.
    if (int code = row >= 0 ? io::FormatCodeOfText(Formats().GetText(row)) : 0)
        ExportFormatCode = code;
    int checked = GetCheckedRadioButton(IDC_EXPORT_UTILITIES, IDC_EXPORT_PORTFOLIO);
    for (int kind = 0; kind < 9; ++kind)
        if (kKindButtons[kind] == checked) ExportKind = kind;
    QZDlg::OnOK();
}
