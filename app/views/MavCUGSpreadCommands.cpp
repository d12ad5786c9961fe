// The spreadsheet view base's commands: font, zoom, sort, saving the table, printing refused.
#include "app/views/MavCUGSpread.h"

#include <cmath>
#include <optional>
#include <utility>

#include "app/resources/ResourceIds.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "base/parse.h"
#include "platform/core/CommonDialogs.h"

const CommandMap& MavCUGSpread::GetCommandMap() const {
    using M = CommandMap;
    using V = MavCUGSpread;
    // The map is built once, at the first call, on top of the base view's map. The print and
    // preview entries go through small forwarding methods to the virtual refusals, so a derived
    // table can answer them differently without a map of its own.
    static const M map(CMavQZNView::GetCommandMap(),
                       {
                           M::On(ID_SPREADSHEET_FONT, &V::OnChangeFont),
                           M::On(ID_ZOOM, &V::OnZoomCommand),
                           M::On(ID_ZOOM_IN, &V::OnZoomInCommand),
                           M::On(ID_ZOOM_OUT, &V::OnZoomOutCommand),
                           M::On(ID_SAVE_AS_SPREADSHEET, &V::OnSaveAsSpreadsheet),
                           M::On(ID_SAVE_AS_TEXT, &V::OnSaveAsTextCommand),
                           M::On(ID_SORT, &V::OnSortCommand),
                           M::On(ID_EDIT_COPY, &V::OnCopyCells),
                           M::On(ID_FILE_PRINT, &V::OnPrintRefused),
                           M::On(ID_FILE_PRINT_DIRECT, &V::OnPrintRefused),
                           M::On(ID_FILE_PRINT_PREVIEW, &V::OnPreviewRefused),
                           M::OnUpdate(ID_SORT, &V::OnUpdateSortAlways),
                           M::OnUpdate(ID_SPREADSHEET_FONT, &V::OnUpdateEnabled),
                           M::OnUpdate(ID_SAVE_AS_SPREADSHEET, &V::OnUpdateEnabled),
                       });
    return map;
}

// Sort stays enabled even for a table without sorting; OnSortCommand then returns without doing
// anything.
void MavCUGSpread::OnUpdateSortAlways(CCmdUI* ui) {
    ui->Enable(true);
}

void MavCUGSpread::OnUpdateEnabled(CCmdUI* ui) {
    ui->Enable(true);
}

// ---- refusals ----

void MavCUGSpread::RefusePrint() {
    ShowError(u"Please print spreadsheet views in Excel or GoogleSheets after using File::Save "
              u"Window::Save As Spreadsheet option");
}

void MavCUGSpread::RefusePreview() {
    ShowError(u"Please print preview spreadsheet views in Excel or GoogleSheets after using "
              u"File::Save Window::Save As Spreadsheet option");
}

// ---- font and zoom ----

void MavCUGSpread::OnChangeFont() {
    const CFont* first = grid.Fonts().Get(gridFontIndex);
    LOGFONT font = first ? first->Log() : LOGFONT{};
    CFontDialog dialog(&font, CF_EFFECTS | CF_INITTOLOGFONTSTRUCT | CF_SCREENFONTS, nullptr, this);
    // A LOGFONT carries no colour, so the colour goes into the dialog separately and is read back
    // with GetColor.
    dialog.m_cf.color = fontColor;
    if (dialog.DoModal() != IDOK) return;
    LOGFONT chosen;
    dialog.GetCurrentFont(&chosen);
    ApplyFont(chosen, dialog.GetColor());
    // The font now has exactly the size the user chose, so that size becomes the base from which
    // later zooms are counted.
    zoomFactor = 1.0f;
    grid.RedrawAll();
}

void MavCUGSpread::OnZoomCommand() {
    const float previous = zoomFactor;
    // The percentage is that of the area, the square of the factor: a factor of 1.5 is shown as
    // 225, and an entry of 400 gives a factor of 2. A cancelled or unusable entry keeps the
    // factor, and ApplyZoom then works with ratio 1.
    std::u16string text = base::format(u"%g", zoomFactor * zoomFactor * 100.0);
    CInputDlg dialog(this, u"Zoom Percentage", u"Enter new zoom percentage:", text, 10, true);
    double percent = 0;
    if (dialog.DoModal() == IDOK && base::parseFiniteDouble(text, percent) && percent > 0 &&
        percent < 1000)
        zoomFactor = static_cast<float>(std::sqrt(percent / 100.0));
    // The remembered steps hold sizes from before this change, so taking one back later would undo
    // more than a single step.
    gridZoomSteps_.Forget();
    ApplyZoom(previous);
}

void MavCUGSpread::OnZoomInCommand() {
    StepZoom(true);
}

void MavCUGSpread::OnZoomOutCommand() {
    StepZoom(false);
}

MavCUGSpread::ZoomState MavCUGSpread::ZoomNow() const {
    return {zoomFactor, grid.CellFont(grid.GetGridDefault()).Log(), grid.Sizes()};
}

void MavCUGSpread::StepZoom(bool in) {
    // The state is read before anything changes, because it is what the opposite step must bring
    // back.
    ZoomState now = ZoomNow();
    if (std::optional<ZoomState> before = gridZoomSteps_.TakeBack(in, now)) {
        PutZoomBack(*before);
        return;
    }
    const float previous = zoomFactor;
    // The limits are tested before the step, so the factor can end a little beyond them: from 1,
    // the seventh step in goes from about 2.99 to 3.58, and the next one leaves it there.
    if (in && zoomFactor < 3.16f) zoomFactor *= 1.2f;
    if (!in && zoomFactor > 0.1f) zoomFactor /= 1.2f;
    ApplyZoom(previous);
    gridZoomSteps_.Took(in, std::move(now), ZoomNow());
}

void MavCUGSpread::PutZoomBack(const ZoomState& state) {
    zoomFactor = state.factor;
    // The colour is not part of the saved state, so one chosen since that step is kept.
    ApplyFont(state.font, fontColor);
    grid.SetSizes(state.sizes);
    grid.RedrawAll();
}

// ---- sort ----

void MavCUGSpread::OnSortCommand() {
    if (sortKind == SORT_KIND_NONE) return;
    // The dialog works on copies, so cancelling it leaves the view's keys untouched.
    int key1 = sortKey1, dir1 = sortDir1, key2 = sortKey2, dir2 = sortDir2;
    if (!ChooseSortKeys(key1, dir1, key2, dir2)) return;
    // With a single key the second pair is derived from the first: key 112 gives 121.
    if (sortKind != SORT_KIND_ROWS_AND_COLUMNS) {
        // One key orders both lists: the alternatives' codes are the measures' plus 9.
        key2 = key1 + 9;
        dir2 = dir1 + 9;
    }
    // The comparison must come before the assignments below; an unchanged choice then costs no
    // refill.
    const bool changed =
        key1 != sortKey1 || dir1 != sortDir1 || key2 != sortKey2 || dir2 != sortDir2;
    sortKey1 = key1;
    sortDir1 = dir1;
    sortKey2 = key2;
    sortDir2 = dir2;
    if (changed) Rebuild();
}

// ---- saving the table ----

std::u16string MavCUGSpread::ChooseOutputFile(std::u16string_view filter,
                                              std::u16string_view extension) {
    CFileDialog dialog(false, {}, {}, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER,
                       filter, this);
    // The filter index counts from 1.
    dialog.m_ofn.filterIndex = 1;
    if (dialog.DoModal() != IDOK) return {};
    std::u16string path = dialog.GetPathName();
    // The extension is added only when the user typed none: "report" becomes "report.xlsx", while
    // "report.txt" stays as it is.
    if (!path.empty() && dialog.GetFileExt().empty()) path += extension;
    return path;
}

void MavCUGSpread::OnSaveAsSpreadsheet() {
    // The table is written under the view's own preference set; the current one comes back.
    ViewPrefSetScope scope(*this);
    const std::u16string path = ChooseOutputFile(u"Excel file (*.xlsx)|*.xlsx||", u".xlsx");
    if (path.empty()) return;
    // The analysis is updated only after a successful save, and its datafile is held to 255
    // characters.
    if (grid.SaveXlsx(path) && theAnalysis) theAnalysis->datafile = theAnalysis->fullpath.substr(0, 255);
}

void MavCUGSpread::OnSaveAsTextCommand() {
    // The scope covers the dialog as well as the writing, and it ends on a cancel too.
    ViewPrefSetScope scope(*this);
    const std::u16string path =
        ChooseOutputFile(u"Comma separated Text file (*.csv)|*.csv||", u".csv");
    if (!path.empty()) grid.SaveText(path);
}

void MavCUGSpread::OnCopyCells() {
    // The selection can span several cells, as SetDefaultCellStyle turns multiple selection on.
    grid.CopySelected();
}
