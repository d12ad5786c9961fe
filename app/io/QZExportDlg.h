// QZExportDlg: "Export Options", what File Export writes and in which format. OK leaves the
// answer in ExportFormatCode and ExportKind.
#pragma once

#include "app/shell/QZDlg.h"

class CListBox;

class QZExportDlg : public QZDlg {
public:
    explicit QZExportDlg(CWnd* parent);

    bool OnInitDialog() override;
    void OnOK() override;

    // The radio buttons in the order of the export kinds 0 to 8.
    static const int kKindButtons[9];

protected:
    const CommandMap& GetCommandMap() const override;

private:
    bool OnKindClicked(int id);
    // Excel alone, or with the text formats for levels and utilities; the first row selected.
    void FillFormatList(bool withText);
    CListBox& Formats() const;
};

namespace io {
// The format list's texts and their codes: "Excel Spreadsheet" 3, "Tab Delimited" 1,
// "Comma Delimited" 2; 0 for any other text.
int FormatCodeOfText(std::u16string_view text);
// Empties the list and fills it with the formats offered: Excel, and the text formats too
// when withText is set; the first row is selected.
void FillFormatList(CListBox& list, bool withText);
} // namespace io
