#include "app/io/QZExportDlg.h"

#include <algorithm>

#include "app/io/ExportFormats.h"
#include "app/resources/ResourceIds.h"
#include "platform/core/CListBox.h"

namespace {

constexpr int kExportDlgFormats = 1108;
constexpr int kExportDlgLevels = 1110;
constexpr int kUtilities = 1104;

} // namespace

const int QZExportDlg::kKindButtons[9] = {1110, 1104, 1109, 1111, 1106, 1107, 1105, 1112, 1113};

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
    static const M map(QZDlg::GetCommandMap(),
                       {M::OnRangeEx(1104, 1113, &QZExportDlg::OnKindClicked)});
    return map;
}

CListBox& QZExportDlg::Formats() const {
    return *GetDlgItemAs<CListBox>(kExportDlgFormats);
}

bool QZExportDlg::OnInitDialog() {
    CheckRadioButton(1104, 1113, kExportDlgLevels);
    io::FillFormatList(Formats(), true);
    return QZDlg::OnInitDialog();
}

bool QZExportDlg::OnKindClicked(int id) {
    if (std::find(std::begin(kKindButtons), std::end(kKindButtons), id) == std::end(kKindButtons))
        return false;
    io::FillFormatList(Formats(), id == kExportDlgLevels || id == kUtilities);
    return true;
}

void QZExportDlg::OnOK() {
    int row = Formats().GetCurSel();
    if (int code = row >= 0 ? io::FormatCodeOfText(Formats().GetText(row)) : 0) ExportFormatCode = code;
    int checked = GetCheckedRadioButton(1104, 1113);
    for (int kind = 0; kind < 9; ++kind)
        if (kKindButtons[kind] == checked) ExportKind = kind;
    QZDlg::OnOK();
}
