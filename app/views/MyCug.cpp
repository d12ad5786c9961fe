#include "app/views/MyCug.h"

#include <exception>

#include "app/shell/UiFunctions.h"
#include "app/views/MavCUGSpread.h"
#include "base/format.h"
#include "base/text.h"
#include "platform/workbook/CsvWriter.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/XlsxWriter.h"

namespace {

std::filesystem::path PathOf(const std::u16string& path) {
    return std::filesystem::path(base::toUtf8(path));
}

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && text.front() == u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ')
        text.remove_suffix(1);
    return text;
}

// The cells as the sheet holds them: a text that is a number once its blanks are gone (the
// utilities are shown with a leading blank) becomes a number; an empty cell stays empty. The
// table's first row and column are the grid's headings, kept as the texts they are.
void FillSheet(workbook::Worksheet& sheet, const workbook::TextTable& table) {
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c) {
            std::u16string_view text = table.text(r, c);
            if (text.empty()) continue;
            double value = 0;
            if (r > 0 && c > 0 && workbook::ParseDecimal(Trimmed(text), value))
                sheet.SetNumber(r + 1, c + 1, value);
            else
                sheet.SetText(r + 1, c + 1, std::u16string(text));
        }
}

} // namespace

void MyCug::OnSetup() {
    table = dynamic_cast<MavCUGSpread*>(GetParent());
    weightView = dynamic_cast<MyCugClickHandler*>(GetParent());
    gridFont_ = AddFont(u"Arial", 20, 500);
    SetDefaultFont(gridFont_);
    EnableHints(true);
}

// ---- events: to the table, or allowed without one ----

void MyCug::GridCellChanged(int oldCol, int newCol, int oldRow, int newRow) {
    if (table) table->GridCellChanged(oldCol, newCol, oldRow, newRow);
}

bool MyCug::MayEditCell(int col, int row, int key) {
    return !table || table->MayEditCell(col, row, key);
}

int MyCug::GridEditStarting(int col, int row, CWnd* editor) {
    return table ? table->GridEditStarting(col, row, editor) : 0;
}

bool MyCug::GridEditFinished(int col, int row, CWnd* editor, std::u16string_view text,
                             bool cancelled) {
    return !table || table->GridEditFinished(col, row, editor, text, cancelled);
}

bool MyCug::GridEditContinue(int col, int row, int nextCol, int nextRow) {
    return !table || table->GridEditContinue(col, row, nextCol, nextRow);
}

bool MyCug::GridCellTypeNotify(int typeId, int col, int row, int message,
                               std::u16string_view text) {
    return !table || table->GridCellTypeNotify(typeId, col, row, message, text);
}

void MyCug::GridReadOnlyChanged(int col, int row) {
    if (table) table->GridReadOnlyChanged(col, row);
}

void MyCug::GridProvideRow(int row) {
    if (table) table->GridProvideRow(row);
}

void MyCug::GridLeftClick(int col, int row, bool down, const CRect& rect, CPoint p,
                          bool processed) {
    HWND self = GetSafeHwnd();
    if (table) table->GridLeftClick(col, row, down, rect, p, processed);
    if (weightView && FromHandle(self) == this)
        weightView->OnGridLeftClick(col, row, down, rect, p, processed);
}

void MyCug::GridRightClick(int col, int row, bool down, const CRect& rect, CPoint p,
                           bool processed) {
    if (table) table->GridRightClick(col, row, down, rect, p, processed);
}

void MyCug::GridDoubleClick(int col, int row, const CRect& rect, CPoint p, bool processed) {
    if (table) table->GridDoubleClick(col, row, rect, p, processed);
}

void MyCug::GridColumnSized(int col, int width) {
    if (table) table->GridColumnSized(col, width);
}

void MyCug::GridRowSized(int row, int height) {
    if (table) table->GridRowSized(row, height);
}

bool MyCug::GridTopHeadingSized(int height) {
    return !table || table->GridTopHeadingSized(height);
}

bool MyCug::GridSideHeadingSized(int width) {
    return !table || table->GridSideHeadingSized(width);
}

std::optional<std::u16string> MyCug::GridHint(int col, int row) {
    return base::format(u"Col:%d Row:%ld", col, row);
}

// ---- files ----

workbook::TextTable MyCug::TableWithHeadings() const {
    return {GetNumberRows() + 1, GetNumberCols() + 1,
            [this](int r, int c) { return CellText(c - 1, r - 1); }};
}

workbook::TextTable MyCug::DataCells() const {
    return {GetNumberRows(), GetNumberCols(), [this](int r, int c) { return CellText(c, r); }};
}

bool MyCug::SaveText(const std::u16string& path) {
    workbook::Status written = workbook::Status::Failure({});
    try {
        written = workbook::WriteCsv(TableWithHeadings(), PathOf(path));
    } catch (const std::exception&) {
        // Out of memory while encoding: reported as any other failure, the old file intact.
    }
    if (written.ok()) return true;
    ShowError(base::format(u"Could not openn file %s", path));
    return false;
}

bool MyCug::SaveXlsx(const std::u16string& path) {
    workbook::Status written = workbook::Status::Success();
    try {
        workbook::Workbook book;
        // With its headings, as the text file has them: a matrix handed on is read by its
        // row and column names, not as a block of bare numbers.
        FillSheet(book.AddSheet(u"Sheet1"), TableWithHeadings());
        written = workbook::WriteXlsx(book, PathOf(path));
    } catch (const std::exception& e) {
        written = workbook::Status::Failure(base::format(
            u"Could not write %s: %s", path, base::fromUtf8(e.what())));
    }
    if (written.ok()) return true;
    ShowError(written.message());
    return false;
}
