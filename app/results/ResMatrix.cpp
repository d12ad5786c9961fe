/*
 * Fills a grid with the alternatives' utilities, members across and alternatives down, with the
 * members' weights in row 0. FillGrid does it in one pass: it recalculates, sizes the grid,
 * fetches both sort orders, then writes headings, weights and utility rows. Headings sit at index
 * -1 and the first alternative at row 1, a layout GridDoubleClick depends on to find the object
 * behind a heading.
 */
#include "app/results/ResMatrix.h"

#include <memory>
#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/member.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/prefs/altutilities.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

ResMatrix::ResMatrix() {
    viewId = IDR_RANKING_RESULTS_MATRIX;
    sortKind = SORT_KIND_ROWS_AND_COLUMNS;
    rowKind = cid::alter;
    columnKind = cid::member;
    textOutput = true;
    sortKey1 = IDC_SORT_BENEFIT_COST;
    sortDir1 = IDC_SORT_DESCENDING;
    sortKey2 = IDC_SORT_ROWS_VALUE;
    sortDir2 = IDC_SORT_ROWS_DESCENDING;
    rowHeight = 40.0f;
}

void ResMatrix::OnInitialUpdate() {
    title = MakeTitle();
    MavCUGSpread::OnInitialUpdate();
}

std::u16string ResMatrix::MakeTitle() {
    if (!analysisShown) return title;
    tradeset* set = ViewPrefSet();
    return base::format(u"Results Matrix for %s %s", set ? set->name() : u"",
                        analysisShown->word(vocab::prefset).c_str());
}

void ResMatrix::FillGrid() {
    analysis* a = analysisShown;
    if (!a) return;
    CWaitCursor wait;
    // Opened ahead of curtrades and alive until the method returns, so the recalculation and the
    // later reads of weights and utilities all happen inside it.
    ViewPrefSetScope scope(*this);
    if (tradeset* set = a->curtrades()) set->calcws();
    grid.ClearCells();
    dataCols = a->nummembers();
    // The extra row holds the weights.
    dataRows = a->numalts() + 1;
    grid.SetNumberCols(dataCols);
    grid.SetNumberRows(dataRows);
    SetDefaultCellStyle();
    // Set on the first fill only, so a refill does not put the font back to this one.
    if (!filledOnce_) SetGridFont(u"Arial", 12);
    filledOnce_ = true;
    std::unique_ptr<qzint> rows(setsort(a, nullptr, sortlist::alternatives, sortKey2, sortDir2));
    std::unique_ptr<qzint> columns(setsort(a, nullptr, sortlist::members, sortKey1, sortDir1));
    grid.SetCellText(-1, 0, u"Weight");
    // A sort that returns null counts as empty, and the loops below then write nothing.
    const int rowCount = rows ? rows->GetItemsInContainer() : 0;
    const int columnCount = columns ? columns->GetItemsInContainer() : 0;
    std::vector<int> rowOrder(static_cast<std::size_t>(rowCount));
    for (int j = 1; j <= rowCount; ++j) {
        rowOrder[j - 1] = rows->i(j - 1);
        grid.SetCellText(-1, j, a->a(rowOrder[j - 1])->name());
    }
    const int centred = grid::kAlignCenter | grid::kAlignVCenter;
    // The cells go in row by row, one block each: one text per column, its storage kept.
    std::vector<std::u16string> texts(static_cast<std::size_t>(columnCount));
    // Indexed by display column, then by the alternative's own index: the cell in column 2, row 3
    // shows utilities[2][rowOrder[2]].
    std::vector<std::vector<double>> utilities(static_cast<std::size_t>(columnCount));
    for (int i = 0; i < columnCount; ++i) {
        member* m = a->mem(columns->i(i));
        grid.SetCellText(i, -1, m->longname());
        // Centred through the column's default: one setting instead of one per cell.
        grid::GridCell column = grid.GetGridDefault();
        column.SetAlignment(centred);
        grid.SetColumnDefault(i, column);
        texts[i] = WeightText(m->overallweight, false, a);
        // Every alternative's utility on the member in one pass, then placed by the row order.
        utilities[i] = altutilities(a, m);
    }
    // At this point texts holds the weights. They must be written before the loop below reuses the
    // same strings for the utilities.
    grid.SetRowTexts(0, 0, texts);
    for (int j = 1; j <= rowCount; ++j) {
        for (int i = 0; i < columnCount; ++i)
            UtilityText(utilities[i][rowOrder[j - 1]], a, texts[i]);
        grid.SetRowTexts(j, 0, texts);
    }
    SetCellSizes();
}

void ResMatrix::SetCellSizes() {
    SizeCellsUniformly();
}

void ResMatrix::GridDoubleClick(int col, int row, const CRect&, CPoint, bool) {
    analysis* a = analysisShown;
    if (!a) return;
    namedclass* object = nullptr;
    // Row 0 of the heading column reads "Weight" and has no alternative behind it, so it is left
    // out. A double-click there, on the corner or on a cell finds no object and does nothing.
    if (col < 0 && row >= 1)
        object = FindHeadingObject(row, false, &a->alts);
    else if (col >= 0 && row < 0)
        object = FindHeadingObject(col, true, &a->members);
    if (object && theMainFrame) theMainFrame->EditObjectProperties(object, false);
}
