// The File Import wizard: what to import and from which format, the file, the pairing of file
// fields with measures and the options (update and append modes only), and a report of what
// was done. The page on which the user presses Finish runs the import and then shows the
// report instead of closing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CPropertySheet.h"

class CListBox;
class QZExport;
class qznanalysis;

class ImportSheet : public CPropertySheet {
public:
    ImportSheet(std::u16string_view caption, CWnd* parent);
    ~ImportSheet() override;

    bool done = false; // an update or append import has run
    // The format object of this import, made by the first page; every later page works on it.
    std::unique_ptr<QZExport> formatObject;
};

// Base of the wizard's pages: the sheet and the analysis they work on.
class ImportPage : public CPropertyPage {
public:
    explicit ImportPage(int templateId);

protected:
    ImportSheet* Sheet() const;
    QZExport* Format() const;
    // Runs the import of the chosen mode and shows the report; the sheet stays open.
    void ShowResults();
    qznanalysis* analysis;
};

// Page [0], "Import Options": the mode and the format.
class QZImportDlg : public ImportPage {
public:
    QZImportDlg();
    bool OnInitDialog() override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;

    // The radio buttons in the order of the modes 0 to 8.
    static const int kModeButtons[9];

protected:
    const CommandMap& GetCommandMap() const override;

private:
    bool OnModeClicked(int id);
    int Mode() const;
};

// Page [1]: the file to import.
class ImportFilePage : public ImportPage {
public:
    ImportFilePage();
    bool OnInitDialog() override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;
    bool OnWizardFinish() override;
    void OnBrowse();

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void TakePath();
};

// Page [2], "Select Measures to Update": pairs the file's fields with measures and categories.
class GetDBMeasuresDlg : public ImportPage {
public:
    GetDBMeasuresDlg();
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;
    void OnReset() override;
    void OnSelchangeMeasures();
    void OnSelchangeFields();

    std::vector<int> itemRow; // per column: the paired field row, 0 for none
    std::vector<int> rowItem; // per field row: the paired column, -1 for none
    int currentItem = 0;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CListBox& Measures() const;
    CListBox& Fields() const;
    void FillLists();
    void PairAutomatically();
    bool PairByText(int column, const std::u16string& text, bool exact);
    void Pair(int column, int fieldRow);
    void Unpair(int column);
    static void MarkRow(CListBox& list, bool mark, int row, bool isFieldList);
    int MeasureRowOf(int column) const;

    std::vector<int> measureColumn_; // per measure row: its column
    std::vector<int> fieldOfRow_;    // per field row: its field (-1 for "Don't Update")
};

// Page [3], "Update and Append Options".
class UpdateOptsPage : public ImportPage {
public:
    UpdateOptsPage();
    bool OnSetActive() override;
    bool OnWizardFinish() override;

private:
    static constexpr std::size_t kAppendLimitChars = 78;
    int AppendLimit(int old);
};

// Page [4], "Import Results".
class ImportResDlg : public ImportPage {
public:
    ImportResDlg();
    bool OnSetActive() override;
    bool OnWizardFinish() override { return true; }
};

namespace io {
// The report of an import: "Imported from", the path, "Import type = " and the mode's lines,
// each ended by CR LF.
std::u16string ImportReport(const QZExport& format, const qznanalysis& a);
// Runs the File Import wizard on the main frame, modally; true when it was shown.
void RunImportWizard(CWnd* parent);
} // namespace io
