// The data matrix: its settings, the fill, the cells' texts, read-only states and colours, the
// lookups and the partial refreshes.
//
// A fill sets the headings and row 0 and leaves the alternatives' rows to the grid, which asks
// for each row the first time it draws, measures, edits, copies, saves or sorts it: opening a
// matrix of many alternatives costs the rows on the screen and the sample its column widths are
// measured over, not every level's text.
#include "app/views/QZSpread.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/CQZNAssess.h"
#include "app/views/QZMatrixDlg.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/Cursors.h"
#include "platform/core/GdiConst.h"

bool theLabelDialogOpen = false;

namespace {

constexpr double kLeastCategoryInches = 1800.0 / 1440; // 1800 twips

bool ValidKey(int key) {
    return (key >= IDC_SORT_NAME && key <= IDC_SORT_NOMINAL) ||
           (key >= IDC_SORT_ROWS_NAME && key <= IDC_SORT_ROWS_NOMINAL);
}

bool ValidDirection(int direction) {
    return direction == IDC_SORT_ASCENDING || direction == IDC_SORT_DESCENDING ||
           direction == IDC_SORT_ROWS_ASCENDING || direction == IDC_SORT_ROWS_DESCENDING;
}

std::vector<int> OrderOf(analysis* a, int list, int key, int direction) {
    std::unique_ptr<qzint> order(setsort(a, nullptr, list, key, direction));
    std::vector<int> out;
    for (int i = 0; order && i < order->GetItemsInContainer(); ++i)
        out.push_back(order->i(i));
    return out;
}

bool IsGroupLevel(level* l) {
    return l && l->value && l->value->isA() == cid::grpnum;
}

} // namespace

QZSpread::QZSpread() {
    ResetMatrixSettings();
}

QZSpread::~QZSpread() = default;

void QZSpread::ResetMatrixSettings() {
    viewId = kTemplateId;
    optionsDialogId = kOptionsDialogId;
    sortKind = SORT_KIND_ROWS_AND_COLUMNS;
    sortStore = true;
    if (!analysisShown) return;
    sortKey1 = ValidKey(analysisShown->msortkey) ? analysisShown->msortkey : IDC_SORT_NAME;
    sortDir1 =
        ValidDirection(analysisShown->msortorder) ? analysisShown->msortorder : IDC_SORT_ASCENDING;
    // The alternatives' codes of the same choice (name, ascending), which their dialog shows.
    sortKey2 = ValidKey(analysisShown->asortkey) ? analysisShown->asortkey : IDC_SORT_ROWS_NAME;
    sortDir2 = ValidDirection(analysisShown->asortorder) ? analysisShown->asortorder
                                                         : IDC_SORT_ROWS_ASCENDING;
}

void QZSpread::TakeStart(ViewStart& start) {
    if (auto* options = dynamic_cast<QZMatrixDlg*>(start.options)) {
        showCategories = options->showCategories;
        goalShown = options->goalShown;
        theOpenWithOptions = false;
    }
}

std::u16string QZSpread::MakeTitle() {
    std::u16string name = goalShown ? goalShown->longname() : u"";
    return (u"Matrix: " + name).substr(0, 355);
}

void QZSpread::OnInitialUpdate() {
    // The stored sort choices of the analysis as it is now (a file is read after the view is
    // made).
    ResetMatrixSettings();
    if (analysisShown) {
        if (!goalShown) goalShown = analysisShown->g(0);
        if (!goalShown) goalShown = static_cast<goal*>(analysisShown->goals.getobj(0));
    }
    title = MakeTitle();
    MavCUGSpread::OnInitialUpdate();
}

// ---- lookups ----

namedclass* QZSpread::ObjectAt(int index, bool inColumns) const {
    if (inColumns)
        return index >= 0 && index < static_cast<int>(columnObjects.size()) ? columnObjects[index]
                                                                             : nullptr;
    return index >= 1 && index <= static_cast<int>(rowObjects.size()) ? rowObjects[index - 1]
                                                                      : nullptr;
}

measure* QZSpread::MeasureOf(int col) const {
    namedclass* o = ObjectAt(col, true);
    if (!o) return nullptr;
    if (o->isA() == cid::category) return static_cast<category*>(o)->catmeasure;
    return o->isA() == cid::measure ? static_cast<measure*>(o) : nullptr;
}

int QZSpread::FindObjectRow(namedclass* object, bool inColumns) {
    if (!object) return -1;
    if (inColumns) {
        auto it = std::find(columnObjects.begin(), columnObjects.end(), object);
        return it == columnObjects.end() ? -1 : static_cast<int>(it - columnObjects.begin());
    }
    if (object->isA() != cid::alter) return -1;
    auto it = std::find(rowObjects.begin(), rowObjects.end(), static_cast<alter*>(object));
    return it == rowObjects.end() ? -1 : static_cast<int>(it - rowObjects.begin()) + 1;
}

int QZSpread::CountEntries(int kind) const {
    analysis* a = analysisShown;
    if (!a) return 0;
    switch (kind) {
    case -3:
        return a->numgoals();
    case -2:
        return a->numalts();
    case -1: {
        int n = 0;
        for (int i = 0; i < a->nummeas(); ++i)
            if (goalShown && goalShown->isunder(a->m(i), false, nullptr))
                n += 1 + a->m(i)->numcats();
        return n;
    }
    }
    return 0;
}

level* QZSpread::LevelAt(int col, int row) const {
    auto* x = static_cast<alter*>(ObjectAt(row, false));
    namedclass* o = ObjectAt(col, true);
    return x && o ? x->getlevel(o) : nullptr;
}

QZSpread::CellLevel QZSpread::LevelFactsAt(int col, int row) const {
    auto* x = static_cast<alter*>(ObjectAt(row, false));
    namedclass* o = ObjectAt(col, true);
    CellLevel facts;
    if (!x || !o) return facts;
    if (o->isA() == cid::measure && !x->levels.stored(o->index)) {
        // Kept compactly, or no level at all: a plain number, never a group one.
        const std::uint16_t id = x->levelclass(o);
        facts.present = id != 0;
        facts.label = id == cid::labellevel;
        facts.kind = facts.label ? 8 : 0;
        facts.entered = facts.present && x->levelentered(o);
        return facts;
    }
    level* l = x->getlevel(o);
    if (!l) return facts;
    facts.present = true;
    facts.kind = l->kind;
    facts.label = l->isA() == cid::labellevel;
    facts.group = IsGroupLevel(l);
    facts.entered = l->entered;
    return facts;
}

// ---- the fill ----

void QZSpread::FillGrid() {
    analysis* a = analysisShown;
    if (!a) return;
    filling = true;
    SetViewPrefSet(a->curtrades());
    if (static_cast<int>(expandedMeasures.size()) != a->nummeas())
        expandedMeasures.assign(a->nummeas(), showCategories ? 1 : 0);
    const int columns = CountEntries(-1);
    alternativeOrder = OrderOf(a, sortlist::alternatives, sortKey2, sortDir2);
    measureOrder = OrderOf(a, sortlist::measures, sortKey1, sortDir1);
    columnObjects.clear();
    rowObjects.clear();

    CWaitCursor wait;
    grid.ClearCells();
    // A row shown later (the multipliers' row) stands as high as the zoom makes the others.
    grid.SetDefRowHeight(static_cast<int>(zoomFactor * rowHeight));
    grid.SetNumberCols(columns);
    grid.SetNumberRows(a->numalts() + 1);
    dataRows = a->numalts() + 1;
    dataCols = columns;
    if (!refill) SetGridFont(u"Arial", 12);
    SetDefaultCellStyle();

    tradeset* set = a->curtrades();
    int c = -1;
    for (int i : measureOrder) {
        measure* m = a->m(i);
        if (!m || !goalShown || !goalShown->isunder(m, false, nullptr)) continue;
        grid.SetCellText(++c, -1, m->name());
        grid.SetCellText(c, 0, u" ");
        columnObjects.push_back(m);
        // Row 0 here; the alternatives' rows are made read-only as they are filled.
        MarkMeasureColumn(c, false);
        for (int k = 0; k < m->numcats(); ++k) {
            category* cat = m->categories.c(k);
            columnObjects.push_back(cat);
            grid.SetCellText(++c, -1, cat->name());
            grid.SetCellColors(c, 0, kCategoryBack, kBlack);
            const double multiplier = set ? set->catvals.d(m->index, cat->index, 0) : 1.0;
            grid.SetCellText(c, 0, base::format(u"%g", multiplier).substr(0, 354));
        }
    }
    grid.SetCellText(-1, 0, u"Category Multipliers");
    for (int i : alternativeOrder)
        rowObjects.push_back(a->a(i));
    grid.SetRowsOnDemand(1);
    SetCellSizes();
    ShowCategoryColumns();
    refill = false;
    grid.RedrawAll();
    filling = false;
}

void QZSpread::GridProvideRow(int row) {
    FillRow(row);
}

// The heading column is as wide as the names are on average: a longer name wraps, and its row
// takes the lines, unless the user gave the row its height.
void QZSpread::FitRowHeading(int row) {
    auto* x = static_cast<alter*>(ObjectAt(row, false));
    if (x && x->rowheight > 0) return;
    grid.FitToText(-1, -1, row, row);
}

void QZSpread::FillRow(int row) {
    alter* x = static_cast<alter*>(ObjectAt(row, false));
    grid.SetCellText(-1, row, x ? std::u16string(x->name()) : std::u16string());
    // A row made on demand once the table is laid out fits its heading as the fill's rows did.
    if (!filling) FitRowHeading(row);
    for (int col = 0; col < static_cast<int>(columnObjects.size()); ++col) {
        namedclass* o = columnObjects[col];
        if (o && o->isA() == cid::measure && static_cast<measure*>(o)->numcats() > 0)
            grid.SetCellReadOnly(col, row, true);
        else if (o && o->isA() == cid::category)
            grid.SetCellColors(col, row, kCategoryBack, kBlack);
        FillCell(col, row);
    }
}

void QZSpread::FillCell(int col, int row) {
    if (!grid.RowProvided(row)) return;
    const CellLevel l = LevelFactsAt(col, row);
    measure* m = dynamic_cast<measure*>(ObjectAt(col, true));
    if (m && m->labelled && l.present && l.label) {
        SetLabelCell(col, row, true);
    } else if (const grid::GridCell* cell = grid.GetCell(col, row);
               cell && cell->Has(grid::GridCell::kType) && cell->Type() == grid::kCellDropList) {
        grid.SetCellType(col, row, grid::kCellNormal);
    }
    std::optional<std::u16string> text = LevelCellText(col, row);
    if (text) grid.SetCellText(col, row, *text);
}

std::optional<std::u16string> QZSpread::LevelCellText(int col, int row) {
    UpdateCellReadOnlyQuietly(col, row);
    namedclass* o = ObjectAt(col, true);
    auto* x = static_cast<alter*>(ObjectAt(row, false));
    if (!o || !x) return std::nullopt;
    // A measure's level kept compactly is read in place (a plain number: no group mark).
    const bool compact = o->isA() == cid::measure && !x->levels.stored(o->index);
    level* l = compact ? nullptr : x->getlevel(o);
    if (compact ? x->levelclass(o) == 0 : !l) return std::nullopt;
    std::u16string text;
    if (char16_t* s = compact ? x->strlev(o) : l->strlev()) {
        text = s;
        dllfree(s);
    }
    if (text.size() > 334) text.resize(334);
    if (l && l->value) l->value->addg(text);
    return text.substr(0, 334);
}

// ---- read-only states and colours ----

bool QZSpread::UpdateCellReadOnly(int col, int row) {
    if (col < 0 || row <= 0) return false;
    auto* a = dynamic_cast<qznanalysis*>(analysisShown);
    if (a && a->assessing) {
        if (!filling && !quietReadOnly) ShowError(CQZNAssess::RefusalWhileAssessing());
        grid.SetCellReadOnly(col, row, true);
        return true;
    }
    namedclass* o = ObjectAt(col, true);
    const CellLevel l = LevelFactsAt(col, row);
    if (!o || !l.present) return false;
    const bool readOnly = (o->isA() == cid::measure && static_cast<measure*>(o)->numcats() > 0) ||
                          (l.kind != 0 && l.kind != 8) || l.group;
    grid.SetCellReadOnly(col, row, readOnly);
    return readOnly;
}

bool QZSpread::UpdateCellReadOnlyQuietly(int col, int row) {
    const bool was = quietReadOnly;
    quietReadOnly = true;
    const bool readOnly = UpdateCellReadOnly(col, row);
    quietReadOnly = was;
    return readOnly;
}

void QZSpread::GridReadOnlyChanged(int col, int row) {
    if (col < 0 || row < 1) return;
    const CellLevel l = LevelFactsAt(col, row);
    namedclass* o = ObjectAt(col, true);
    COLORREF back = kWhite, text = kBlack;
    if (l.present && o) {
        const COLORREF status = l.entered ? kEnteredText : kNotEnteredText;
        if (grid.IsCellReadOnly(col, row)) {
            back = kReadOnlyBack;
            text = dataEntryStatus ? status : kBlack;
        } else if (dataEntryStatus) {
            text = status;
        } else if (o->isA() == cid::category) {
            back = kCategoryBack;
        }
    }
    grid.SetCellColors(col, row, back, text);
}

bool QZSpread::MarkMeasureColumn(int col, bool wholeColumn) {
    namedclass* o = ObjectAt(col, true);
    if (!o || o->isA() != cid::measure) return false;
    auto* m = static_cast<measure*>(o);
    grid.SetCellReadOnly(col, 0, true);
    if (wholeColumn && m->numcats() > 0) grid.SetColumnReadOnly(col, true);
    return m->numcats() > 0;
}

void QZSpread::MarkEntered(int col, int row, bool value) {
    if (row < 1 || col < 0) return;
    level* l = LevelAt(col, row);
    if (!l) return;
    l->entered = value;
    UpdateCellReadOnly(col, row);
}

void QZSpread::SetLabelCell(int col, int row, bool makeList) {
    auto* m = dynamic_cast<measure*>(ObjectAt(col, true));
    if (makeList && m && m->labelled && m->labels) {
        const std::u16string text(grid.CellText(col, row));
        grid.SetCellType(col, row, grid::kCellDropList, grid::kStyleHideDropButton);
        std::u16string choices;
        for (int i = 0; i < m->labels->GetItemsInContainer(); ++i)
            choices += std::u16string(m->labels->str(i)) + u"\n";
        grid.SetCellLabelText(col, row, choices);
        grid.SetCellText(col, row, text);
        return;
    }
    const grid::GridCell* cell = grid.GetCell(col, row);
    if (!cell || cell->Type() != grid::kCellDropList) return;
    grid.SetCellType(col, row, grid::kCellDropList, cell->TypeStyle());
    if (grid.CellText(col, row).empty() && m && m->labels && m->labels->GetItemsInContainer() > 0)
        grid.SetCellText(col, row, m->labels->str(0));
}

// ---- sizes ----

bool QZSpread::CategoryColumnExpanded(int col) const {
    auto* cat = dynamic_cast<category*>(columnObjects[col]);
    measure* m = cat ? cat->catmeasure : nullptr;
    return m && m->index < static_cast<int>(expandedMeasures.size()) &&
           expandedMeasures[m->index] == 1;
}

void QZSpread::ShowCategoryColumns() {
    int count = 0;
    for (int c = 0; c < static_cast<int>(columnObjects.size()); ++c) {
        if (!dynamic_cast<category*>(columnObjects[c])) continue;
        if (!CategoryColumnExpanded(c)) {
            grid.ShowColumn(c, false);
            continue;
        }
        SizeCategoryColumn(c);
        ++count;
    }
    ShowMultipliersRow(count > 0);
    categoryColumnsShown = count;
}

void QZSpread::SizeCategoryColumn(int col) {
    auto* cat = dynamic_cast<category*>(columnObjects[col]);
    if (!cat) return;
    // A width the user gave the column is kept; otherwise it fits its contents, and is never
    // narrower than 1.25 inch at the zoom.
    if (cat->colwidth > 0) {
        grid.SetColWidth(col, static_cast<int>(zoomFactor * cat->colwidth));
        return;
    }
    CClientDC dc(&grid);
    const double least = zoomFactor * kLeastCategoryInches * dc.GetDeviceCaps(LOGPIXELSX);
    grid.SetColWidth(col, std::max(static_cast<int>(least), grid.MeasureColumn(col).cx));
}

void QZSpread::ShowMultipliersRow(bool shown) {
    grid.ShowRow(0, shown);
    // Shown at the height of a row of one line, where its heading may take two.
    if (shown) FitRowHeading(0);
}

void QZSpread::SetCellSizes() {
    analysis* a = analysisShown;
    if (!a) return;
    const float z = zoomFactor; // the factor the stored heading sizes were taken at
    const float ratio = zoomFactor / z;
    // The multipliers' heading names no alternative: the side headings fit the names alone,
    // whether it shows or not, and it takes the lines it wraps to. So Expand, which shows it,
    // and the next fill lay the headings out alike.
    bool multipliersShown = false;
    for (int c = 0; c < static_cast<int>(columnObjects.size()); ++c)
        multipliersShown = multipliersShown || CategoryColumnExpanded(c);
    grid.ShowRow(0, false);
    if (a->matrixscaley > 0)
        grid.SetRowHeight(-1, static_cast<int>(ratio * a->matrixscaley));
    else
        grid.BestFit(-1, -1, 0, grid::kFitAverage);
    grid.ShowRow(0, multipliersShown);
    for (int c = 0; c < static_cast<int>(columnObjects.size()); ++c) {
        float stored = -1;
        if (auto* m = dynamic_cast<measure*>(columnObjects[c])) stored = m->colwidth;
        if (auto* cat = dynamic_cast<category*>(columnObjects[c])) stored = cat->colwidth;
        if (stored > 0)
            grid.SetColWidth(c, static_cast<int>(zoomFactor * stored));
        else
            grid.BestFit(c, c, 0, grid::kFitTopHeading);
    }
    if (a->matrixscalex > 0) {
        grid.SetColWidth(-1, static_cast<int>(ratio * a->matrixscalex));
    } else {
        const int h = std::max(grid.GetRowHeight(0), static_cast<int>(ratio * rowHeight));
        grid.SetRowHeight(-1, h);
        grid.SetRowHeight(0, h);
    }
    for (int r = 1; r <= static_cast<int>(rowObjects.size()); ++r) {
        const int stored = rowObjects[r - 1] ? static_cast<int>(rowObjects[r - 1]->rowheight) : 0;
        if (stored > 0) {
            grid.SetRowHeight(r, static_cast<int>(stored * zoomFactor));
        } else {
            grid.SetRowHeight(r, std::max(grid.GetRowHeight(r), static_cast<int>(ratio * rowHeight)));
            if (grid.RowProvided(r)) FitRowHeading(r);
        }
    }
    FitRowHeading(0);
    grid.SetUserSizingMode(1);
}

void QZSpread::ShowLevelWhole(int col, int row) {
    const int before = grid.GetColWidth(col);
    grid.FitCell(col, row);
    const int after = grid.GetColWidth(col);
    // Kept as a width the user gave the column, so that the next fill shows it whole too.
    if (after != before) GridColumnSized(col, after);
}

void QZSpread::GridColumnSized(int col, int width) {
    if (col < 0 || zoomFactor <= 0) return;
    namedclass* o = ObjectAt(col, true);
    const float stored = width / zoomFactor;
    if (auto* m = dynamic_cast<measure*>(o)) m->colwidth = stored;
    if (auto* cat = dynamic_cast<category*>(o)) cat->colwidth = stored;
}

void QZSpread::GridRowSized(int row, int height) {
    if (auto* x = static_cast<alter*>(ObjectAt(row, false)); x && zoomFactor > 0)
        x->rowheight = height / zoomFactor;
}

bool QZSpread::GridTopHeadingSized(int height) {
    if (analysisShown) analysisShown->matrixscaley = static_cast<float>(height);
    return true;
}

bool QZSpread::GridSideHeadingSized(int width) {
    if (analysisShown) analysisShown->matrixscalex = static_cast<float>(width);
    return true;
}

// ---- partial refreshes: each cell as a fill shows it ----

void QZSpread::RefreshObjectCells(namedclass* object) {
    const int col = FindObjectRow(object, true);
    if (col < 0) return;
    if (auto* cat = dynamic_cast<category*>(object)) {
        tradeset* set = analysisShown ? analysisShown->curtrades() : nullptr;
        measure* m = cat->catmeasure;
        const double multiplier = set && m ? set->catvals.d(m->index, cat->index, 0) : 1.0;
        grid.SetCellText(col, 0, base::format(u"%g", multiplier).substr(0, 19));
    }
    for (int r = 1; r <= static_cast<int>(rowObjects.size()); ++r)
        FillCell(col, r);
}

void QZSpread::RefreshAlternativeRow(int row, alter* x) {
    if (row < 1 || !x) return;
    CWaitCursor wait;
    // A row not yet asked for is made whole, from the model as it is now, when it is.
    if (grid.RowProvided(row)) {
        grid.SetCellText(-1, row, x->name());
        for (int c = 0; c < static_cast<int>(columnObjects.size()); ++c)
            FillCell(c, row);
    }
    ShowCategoryColumns();
    grid.RedrawAll();
}

void QZSpread::RefreshAllColumns() {
    analysis* a = analysisShown;
    for (int i = 0; a && i < a->nummeas(); ++i) {
        measure* m = a->m(i);
        for (int k = 0; k < m->numcats(); ++k)
            RefreshObjectCells(m->categories.c(k));
        RefreshObjectCells(m);
    }
}

void QZSpread::RefreshProbabilityCells() {
    analysis* a = analysisShown;
    // Each alternative's row, found once rather than by a search per cell.
    std::unordered_map<const alter*, int> rows;
    for (int r = 1; r <= static_cast<int>(rowObjects.size()); ++r)
        rows.emplace(rowObjects[r - 1], r);
    for (int i = 0; a && i < a->nummeas(); ++i) {
        measure* m = a->m(i);
        if (FindObjectRow(m, true) < 0) continue;
        std::vector<namedclass*> objects;
        for (int k = 0; k < m->numcats(); ++k)
            objects.push_back(m->categories.c(k));
        m->calccats();
        objects.push_back(m);
        for (namedclass* o : objects) {
            const int col = FindObjectRow(o, true);
            if (col < 0) continue;
            for (int j = 0; j < a->numalts(); ++j) {
                alter* x = a->a(j);
                auto found = rows.find(x);
                const int row = found == rows.end() ? -1 : found->second;
                // Rows not asked for yet are left alone, without making their level objects.
                if (row <= 0 || !grid.RowProvided(row)) continue;
                // A level kept compactly is certain and plain.
                if (o == m && !x->levels.stored(m->index)) continue;
                level* l = x->getlevel(o);
                if (l && row > 0 && (l->isprob() || IsGroupLevel(l))) FillCell(col, row);
            }
        }
    }
}
