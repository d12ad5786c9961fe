/*
 * Holds what the scenario spreadsheets share: title, sort defaults, grid set-up and cell writers.
 * A derived fill sets scenario_, calls StartFill with its column and row counts, writes cells
 * through Text and Number, and ends with EndFill, which sizes and redraws the finished grid.
 * scenario_ also names the object whose deletion closes the sheet, so each fill has to set it
 * anew.
 */
#include "app/portfolio/PortfolioSheet.h"

#include "app/portfolio/PortfolioWords.h"

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/WinConst.h"

PortfolioSheet::PortfolioSheet(int templateId, std::u16string titleFormat)
    : titleFormat_(std::move(titleFormat)) {
    viewId = templateId;
    // The Sort command offers both lists; the fill keeps model order whatever is chosen.
    sortKind = SORT_KIND_ROWS_AND_COLUMNS;
    sortKey2 = IDC_SORT_VALUE;
    sortDir2 = IDC_SORT_DESCENDING;
    sortKey1 = IDC_SORT_ROWS_VALUE;
    sortDir1 = IDC_SORT_ROWS_DESCENDING;
    rowKind = cid::alter;
    columnKind = cid::member;
    textOutput = true;
}

void PortfolioSheet::OnInitialUpdate() {
    title = MakeTitle();
    MavCUGSpread::OnInitialUpdate();
}

std::u16string PortfolioSheet::MakeTitle() {
    tradeset* set = ViewPrefSet();
    return base::format(titleFormat_, set ? set->name() : u"",
                        Word(static_cast<int>(vocab::prefset), u"Preference Set"));
}

void PortfolioSheet::ListShownObjects(ShownObjects& shown) {
    MavCUGSpread::ListShownObjects(shown);
    shown.Add(scenario_);
}

std::u16string PortfolioSheet::Word(int vocabIndex, std::u16string_view fallback) const {
    return VocabWord(analysisShown, static_cast<vocab>(vocabIndex), fallback);
}

void PortfolioSheet::StartFill(int columns, int rows) {
    SetDefaultCellStyle();
    // The default cell is copied, changed and put back, so the rest of the style set just above is
    // kept.
    grid::GridCell cell = grid.GetGridDefault();
    cell.SetReadOnly(true);
    cell.SetAlignment(grid::kAlignLeft);
    grid.SetGridDefault(cell);
    grid.ClearCells();
    dataCols = columns;
    dataRows = rows;
    grid.SetNumberCols(columns);
    grid.SetNumberRows(rows);
    if (!refill) SetGridFont(u"Arial", 12);
}

void PortfolioSheet::EndFill() {
    SetCellSizes();
    grid.RedrawAll();
    // Cleared after each fill; unless refill is set again before the next one, StartFill resets
    // the font.
    refill = false;
}

void PortfolioSheet::Text(int column, int row, std::u16string_view text) {
    grid.SetCellText(column, row, text);
}

void PortfolioSheet::Number(int column, int row, double value) {
    // The cell keeps the formatted text, not the double: with the usual six digits of %g, 1234567
    // becomes 1.23457e+06.
    grid.SetCellText(column, row, base::format(u"%g", value));
    grid.SetCellDataType(column, row, grid::kDataNumber);
}
