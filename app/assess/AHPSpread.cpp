// The AHP pairwise matrix window: grid, cells, typed and asked ratios, Done, Cancel, closing.
#include "app/assess/AHPSpread.h"

#include <algorithm>
#include <cmath>

#include "app/assess/AHPDlg.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/CQZNAssess.h"
#include "app/views/RankingShared.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "base/parse.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/namedarr.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/core/typenumarr.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CButton.h"
#include "platform/core/CFrameWnd.h"

namespace {

// A statistic of a consistent matrix is zero give or take the rounding of its computation; it
// shows as 0, never as "-0.000" or a power of ten, and so does anything else the three places
// shown round to zero.
double StatisticShown(double value) {
    // For example -0.0003 becomes 0, where the "%.3g" of the C.R. would print it with its sign.
    return std::fabs(value) < 0.0005 ? 0.0 : value;
}

} // namespace

AHPSpread::AHPSpread() {
    viewId = IDR_AHP_ASSESSMENT;
    CQZNAssess::AssessmentOpened(this);
    if (theMainFrame) theMainFrame->UpdateStatusText();
    sortKind = SORT_KIND_NONE;
}

AHPSpread::~AHPSpread() {
    CQZNAssess::AssessmentClosed(this);
    if (theMainFrame) theMainFrame->UpdateStatusText();
}

// The matrix is moved out of start, so the window owns it from here on and start is left without
// one. subject and items are plain pointers that the window does not delete.
void AHPSpread::TakeStart(ViewStart& start) {
    subject = start.subject;
    items = start.items;
    matrix = std::move(start.ahpMatrix);
    adjust = start.adjust;
    frameWindow = start.frame;
}

const CommandMap& AHPSpread::GetCommandMap() const {
    using M = CommandMap;
    using V = AHPSpread;
    static const M map(MavCUGSpread::GetCommandMap(),
                       {
                           M::On(ID_AHP_DONE, &V::OnDone),
                           M::On(ID_AHP_CANCEL, &V::OnCancelAssessment),
                           M::On(ID_AHP_HIDE_WEIGHTS, &V::OnHideWeights),
                           M::On(ID_AHP_CR_ONLY, &V::OnCrOnly),
                           M::On(ID_AHP_HIDE_STATISTICS, &V::OnHideStatistics),
                           M::On(ID_AHP_ESTIMATE, &V::OnEstimateRatios),
                           M::On(ID_AHP_OUTLIERS, &V::OnIdentifyOutliers),
                           M::On(ID_SAVE_AS_TEXT, &V::OnSaveAsTextAhp),
                           M::On(ID_BEGIN_GROUP, &V::OnBeginGroupAssessment),
                           M::On(ID_END_GROUP, &V::OnEndGroupAssessment),
                           M::On(ID_QUESTIONNAIRE, &V::OnQuestionnaire),
                           M::OnUpdate(ID_AHP_DONE, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(ID_AHP_CANCEL, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(ID_AHP_HIDE_WEIGHTS, &V::OnUpdateHideWeights),
                           M::OnUpdate(ID_AHP_CR_ONLY, &V::OnUpdateCrOnly),
                           M::OnUpdate(ID_AHP_HIDE_STATISTICS, &V::OnUpdateHideStatistics),
                           M::OnUpdate(ID_AHP_ESTIMATE, &V::OnUpdateEstimate),
                           M::OnUpdate(ID_AHP_OUTLIERS, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(ID_SAVE_AS_TEXT, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(ID_BEGIN_GROUP, &V::OnUpdateBeginGroup),
                           M::OnUpdate(ID_END_GROUP, &V::OnUpdateEndGroup),
                           M::OnUpdate(ID_QUESTIONNAIRE, &V::OnUpdateAlwaysOn),
                       });
    return map;
}

// This test is what makes the casts of subject to measure valid; OnDone treats a subject that
// fails it as a goal.
bool AHPSpread::IsMeasure() const {
    return subject && subject->isA() == cid::measure;
}

// ---- opening ----

void AHPSpread::ListShownObjects(ShownObjects& shown) {
    MavCUGSpread::ListShownObjects(shown);
    shown.Add(subject);
}

void AHPSpread::OnInitialUpdate() {
    auto* m = IsMeasure() ? static_cast<measure*>(subject) : nullptr;
    labelsMode = m && m->labelled;
    if (!matrix || !subject) {
        // n stays 0 here and nothing is computed; FillGrid also returns at once when the matrix is
        // missing.
        closeAtCreate = true;
    } else {
        n = labelsMode ? m->numlabels() : (items ? items->GetItemsInContainer() : 0);
        // The smaller count bounds the grid: 6 items with a matrix of 5 show 5 rows, so no cell
        // reads past the matrix.
        n = std::min(n, matrix->items());
        estimate = false;
        Recompute();
    }
    hideWeights = crOnly = hideStatistics = false;
    sortDir2 = IDC_SORT_ASCENDING;
    rowHeight = 40;
    title = base::format(u"AHP Matrix for %s", subject ? subject->longname() : u"");
    MavCUGSpread::OnInitialUpdate();
}

// The model may change under the window only by names; the grid follows, the matrix stays.
void AHPSpread::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (sender == this || !matrix) return;
    MavCUGSpread::OnUpdate(sender, hint, hintObject);
}

void AHPSpread::FillGrid() {
    if (!matrix) return;
    doneButton = std::make_unique<CButton>();
    doneButton->Create(u"Done", WS_CHILD | WS_VISIBLE, CRect(15, 15, 90, 50), this, ID_AHP_DONE);
    cancelButton = std::make_unique<CButton>();
    cancelButton->Create(u"Cancel", WS_CHILD | WS_VISIBLE, CRect(15, 65, 90, 100), this,
                         ID_AHP_CANCEL);
    SetDefaultCellStyle();
    grid.EnableMultiSelect(false);
    grid.SetNumberRows(n);
    grid.SetNumberCols(n);
    dataRows = dataCols = n;
    SetGridFont(u"Arial", 12);
    // The analysis's alternatives follow its sort; a goal's members and chosen representatives
    // keep their own order.
    itemOrder.reset();
    // setsort returns item indexes in display order and the window owns the result. From here a
    // grid position and a matrix index can differ, and ItemAt translates between them.
    if (!labelsMode && items == &theAnalysis->alts)
        itemOrder.reset(setsort(theAnalysis, nullptr, sortlist::alternatives,
                                theAnalysis->asortkey, sortDir2));
    // An order of another length cannot be matched to the n rows: ItemAt would give -1 or leave
    // items out. The plain order 0 to n - 1 replaces it, as it does when there was no sort.
    if (!labelsMode && (!itemOrder || itemOrder->GetItemsInContainer() != n)) {
        itemOrder = std::make_unique<qzint>();
        for (int k = 0; k < n; ++k)
            itemOrder->add(k);
    }
    // Row -1 and column -1 are the headings; the same name goes to both because rows and columns
    // share one order.
    for (int k = 0; k < n; ++k) {
        const std::u16string name = ItemName(ItemAt(k));
        grid.SetCellText(-1, k, name);
        grid.SetCellText(k, -1, name);
    }
    RefreshCells();
    SetCellSizes();
}

void AHPSpread::OnSize(int type, int cx, int cy) {
    CMavQZNView::OnSize(type, cx, cy);
    // The 105 units on the left stay free for Done and Cancel, whose right edge is at 90. The
    // width is held at 0 or more when the window is narrower than that strip.
    if (grid.GetSafeHwnd()) grid.MoveWindow(105, 0, std::max(cx - 105, 0), cy);
}

// ---- the matrix ----

int AHPSpread::ItemAt(int position) const {
    // Positions come from the grid, items index the matrix. In labels mode they are the same
    // number and are not range checked; otherwise a position outside the order gives -1.
    if (labelsMode || !itemOrder) return position;
    return position >= 0 && position < itemOrder->GetItemsInContainer() ? itemOrder->i(position)
                                                                        : -1;
}

std::u16string AHPSpread::ItemName(int item) const {
    if (labelsMode) return static_cast<measure*>(subject)->labels->str(item);
    namedclass* object = items ? items->nc(item) : nullptr;
    return object ? std::u16string(object->name()) : std::u16string();
}

double AHPSpread::PairValue(int r, int c) const {
    return r == c ? matrix->priority(r) : matrix->ratio(r, c);
}

bool AHPSpread::PairIsGroup(int a, int b) const {
    // A pair's value is kept once, above the diagonal, so (5, 2) and (2, 5) both look at n(2, 5).
    number* x = matrix->n(std::min(a, b), std::max(a, b));
    return x && x->isgrp();
}

void AHPSpread::Recompute() {
    if (!matrix) return;
    // The figures are copied after both calculations, so the corner describes the same state of
    // the matrix as the cells. Call this after a change to a ratio or to estimate, and before
    // RefreshCells.
    matrix->calcahp(estimate);
    matrix->calclmax();
    lmax = matrix->lmax;
    ci = matrix->ci;
    cr = matrix->cr;
}

void AHPSpread::RefreshCells() {
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            // Lower case is the place in the grid, upper case the item in the matrix. Values and
            // marks are looked up by item, while outlierCells is looked up by grid place.
            const int R = ItemAt(r), C = ItemAt(c);
            if (r == c && hideWeights) {
                grid.SetCellText(c, r, u" ");
                grid.SetCellColors(c, r, kDiagonal, RGB(0, 0, 0));
                continue;
            }
            const double v = epschk(PairValue(R, C));
            // On the diagonal a measure shows a utility and a goal a weight, hence the two
            // formats.
            const bool utility = r == c && IsMeasure();
            grid.SetCellText(c, r, utility ? UtilityText(v, theAnalysis)
                                           : WeightText(v, false, theAnalysis));
            // The first match wins: an outlier keeps its colour even if the pair is assessed or
            // answered by a group, and the group colour applies just to assessed pairs.
            COLORREF back = kPlain;
            if (r == c)
                back = kDiagonal;
            else if (outlierCells.count({r, c}))
                back = kOutlier;
            else if (matrix->assessed(R, C))
                back = PairIsGroup(R, C) ? kGroupAssessed : kAssessed;
            grid.SetCellColors(c, r, back, RGB(0, 0, 0));
        }
    }
    // With both flags off the corner has three figures, with crOnly the C.R. alone, and with
    // hideStatistics it is empty.
    std::u16string corner;
    if (!crOnly && !hideStatistics)
        corner = base::format(u"l-max = %.3f\r\nC.I. = %.3f\r\n", lmax, StatisticShown(ci));
    if (!hideStatistics) corner += base::format(u"C.R. = %.3g", StatisticShown(cr));
    grid.SetCellText(-1, -1, corner);
    grid.FitToText(-1, -1, -1, -1);
    grid.RedrawAll();
}

// The ratio is stored above the diagonal and the mirrored cell serves as the assessed mark.
// Setting 4 for item 3 over item 1 stores n(1, 3) = 0.25 and n(3, 1) = 1. x must be above zero
// because it may be inverted; the callers see to that.
bool AHPSpread::SetRatio(double x, int a, int b, bool mark) {
    if (x > kMaxRatio) {
        ShowError(u"Max AHP ratio is 1000");
        return false;
    }
    // An item against itself has no ratio to store, and the diagonal shows a computed priority, so
    // this counts as success without a change.
    if (a == b) return true;
    if (a > b) {
        x = 1 / x;
        std::swap(a, b);
    }
    matrix->n(a, b)->set(x);
    if (mark) matrix->n(b, a)->set(1.0);
    return true;
}

void AHPSpread::AfterChange() {
    // The marked outliers were found for the old ratios, so they go before the cells are redrawn.
    // Recompute must come before RefreshCells, which reads the priorities and the copied figures.
    outlierCells.clear();
    Recompute();
    RefreshCells();
    theAnalysis->wtsstale = true;
    grid.RedrawAll();
}

std::pair<int, int> AHPSpread::NextPair(int row, int col) const {
    // Below the diagonal the walk goes along the row, then to the start of the next, and wraps at
    // the end. With n = 4 it runs (1,0), (2,0), (2,1), (3,0), (3,1), (3,2) and back to (1,0).
    if (col < row) {
        if (col + 1 < row) return {row, col + 1};
        return row + 1 <= n - 1 ? std::pair{row + 1, 0} : std::pair{1, 0};
    }
    // Above the diagonal a new row starts just right of the diagonal: with n = 4, (0,3) leads to
    // (1,2), (1,3) to (2,3), and (2,3) back to (0,1).
    if (col + 1 <= n - 1) return {row, col + 1};
    return row + 1 <= n - 2 ? std::pair{row + 1, row + 2} : std::pair{0, 1};
}

// True means the caller may go on to change the pair, which includes pairs without group answers,
// where no question is asked. No and Cancel both count as a refusal.
bool AHPSpread::ReplaceGroupLevel(int a, int b) {
    if (!PairIsGroup(a, b)) return true;
    if (AskYesNoCancel(u"Replace group level?") != IDYES) return false;
    const int lo = std::min(a, b), hi = std::max(a, b);
    // The current value is read before the new number takes the slot, so the pair keeps its ratio.
    // Setting the mirrored cell then keeps it marked as assessed.
    matrix->set(makenumber(matrix->n(lo, hi)->cv()), lo, hi);
    matrix->n(hi, lo)->set(1.0);
    if (tradeset* set = theAnalysis->curtrades()) set->savgrplevs();
    return true;
}

// ---- typing into a cell ----

bool AHPSpread::MayEditCell(int col, int row, int) {
    // Headings have a negative index and the diagonal holds computed priorities, so neither can be
    // typed into.
    if (!matrix || col < 0 || row < 0 || col == row) return false;
    if (!ReplaceGroupLevel(ItemAt(row), ItemAt(col))) return false;
    // The text and value at the start of the edit are kept so that GridEditFinished can tell a
    // real change from none.
    editText = std::u16string(grid.CellText(col, row)).substr(0, 79);
    // The cell's own text, not an entry: a blank cell is no error of the user's.
    editValue = editText.empty() ? 0.0 : ParseNumberOrKeep(editText, 0);
    return true;
}

bool AHPSpread::GridEditFinished(int col, int row, CWnd*, std::u16string_view text,
                                 bool cancelled) {
    if (cancelled || col < 0 || row < 0) return true;
    // Untouched text is not parsed and stored again, so formatting the ratio for display cannot
    // alter it or mark the pair as assessed.
    if (text == editText) return true;
    const double x = ParseNumberOrKeep(text, editValue);
    // Nothing at or below zero is a ratio: the cell keeps its value.
    if (x <= 0) return false;
    // The same number written differently, such as 2.0 over 2, gets its old text back and leaves
    // the matrix alone.
    if (x == editValue) {
        grid.SetCellText(col, row, editText);
        return true;
    }
    if (!SetRatio(x, ItemAt(row), ItemAt(col), true)) return false;
    AfterChange();
    return true;
}

bool AHPSpread::GridEditContinue(int, int, int nextCol, int nextRow) {
    // A diagonal target is turned down here, as MayEditCell would also refuse it.
    return nextCol != nextRow;
}

// ---- the pairwise question ----

void AHPSpread::GridDoubleClick(int col, int row, const CRect&, CPoint, bool) {
    // Equal indexes cover the diagonal and also the corner, which is (-1, -1).
    if (!matrix || col == row) return;
    if (col >= 0 && row >= 0 && !ReplaceGroupLevel(ItemAt(row), ItemAt(col))) return;
    // One double click can ask a chain of questions through Next. The guard ends it after n * n +
    // 1 rounds, 10 for n = 3, because NextPair wraps and has no end of its own.
    for (int guard = 0; guard < n * n + 1; ++guard) {
        // A heading has one negative index, and the other names the item whose properties open.
        // This can happen in the first round alone, since NextPair returns cells inside the grid.
        if (col < 0 || row < 0) {
            nextPair = false;
            if (labelsMode || !items) return;
            const int item = ItemAt(col < 0 ? row : col);
            if (namedclass* object = items->nc(item); object && theMainFrame)
                theMainFrame->EditObjectProperties(object, false);
            return;
        }
        const int R = ItemAt(row), C = ItemAt(col);
        // Cleared before the dialog, so a flag left from the round before cannot be taken for this
        // one's answer.
        nextPair = false;
        AHPDlg dialog(this, ItemName(R), ItemName(C));
        if (dialog.DoModal() != IDOK || theUserChoice < 1) return;
        // A choice for the second item inverts the strength: 5 in its favour gives 1 / 5 = 0.2 for
        // the row item over the column item.
        const double x = theAnalysis->assessstate == 1 ? theUserChoice : 1.0 / theUserChoice;
        SetRatio(x, R, C, true);
        AfterChange();
        if (!nextPair || n < 2) return;
        std::tie(row, col) = NextPair(row, col);
    }
}

// ---- toggles ----

void AHPSpread::OnHideWeights() {
    hideWeights = !hideWeights;
    RefreshCells();
}

void AHPSpread::OnCrOnly() {
    crOnly = !crOnly;
    // C.R. only and hidden statistics exclude each other. Clearing the other flag here makes the
    // C.R. appear; OnHideStatistics clears crOnly in turn, so showing the statistics again brings
    // back the three figures.
    hideStatistics = false;
    RefreshCells();
}

void AHPSpread::OnHideStatistics() {
    hideStatistics = !hideStatistics;
    if (hideStatistics) crOnly = false;
    RefreshCells();
}

void AHPSpread::OnEstimateRatios() {
    // Unlike the display toggles this one changes an input of calcahp, so the priorities and
    // figures are computed again before the redraw.
    estimate = !estimate;
    Recompute();
    RefreshCells();
}

void AHPSpread::OnIdentifyOutliers() {
    std::u16string text = u"1";
    CInputDlg input(this, u"Show Outliers", u"Number of outliers to show:", text, 20, true);
    if (input.DoModal() != IDOK) return;
    std::size_t end = 0;
    const long long count = base::parseInteger(std::u16string_view(text).substr(0, 19), &end);
    // The count is clamped before it is narrowed to int, so 5000000000 becomes 1048576 instead of
    // wrapping. Input without a number gives 0, which ShowOutliers ignores.
    ShowOutliers(end > 0 ? static_cast<int>(std::clamp<long long>(count, -1, 1 << 20)) : 0);
    SetFocus();
}

void AHPSpread::ShowOutliers(int count) {
    // Leaving here keeps the earlier marks, as the set is cleared further down.
    if (count < 1 || !matrix) return;
    std::unique_ptr<cellrefarr> list(matrix->findoutliers(count));
    outlierCells.clear();
    // This is the inverse of ItemAt: findoutliers reports matrix items, but the marks are grid
    // places. An item that no row shows gives -1 and is passed over.
    auto position = [this](int item) {
        for (int k = 0; k < n; ++k)
            if (ItemAt(k) == item) return k;
        return -1;
    };
    for (int i = 0; i < list->GetItemsInContainer(); ++i) {
        const int r = position(list->cr(i)->row), c = position(list->cr(i)->column);
        if (r >= 0 && c >= 0) outlierCells.insert({r, c});
    }
    RefreshCells();
}

// ---- Done, Cancel, closing ----

void AHPSpread::OnDone() {
    tradeset* set = theAnalysis->curtrades();
    if (!matrix || !set) return;
    if (IsMeasure()) {
        auto* s = dynamic_cast<mavahpsuf*>(set->sufs.s(static_cast<measure*>(subject)->index));
        if (!s) return;
        delete s->ahpmat;
        // A copy is stored because the window owns its matrix until it is destroyed. The old
        // stored matrix is deleted first, since the model holds it by plain pointer.
        s->ahpmat = matrix->dup();
    } else {
        auto* m = dynamic_cast<ahpmuf*>(static_cast<goal*>(subject)->muffor(set));
        auto* copy = dynamic_cast<ahpreparray*>(matrix->dup());
        // Nothing has been replaced yet, so a failure leaves the stored matrix as it was and the
        // window open. The copy may be null here, which delete accepts.
        if (!m || !copy) {
            delete copy;
            return;
        }
        delete m->ahpmat;
        m->ahpmat = copy;
        // The weights are solved only for a MUF whose status says it is assessed: it follows
        // the new marks before anything recomputes them, or a MUF still at its defaults would
        // keep them until something else asked for its status.
        m->setstat();
    }
    // Estimated ratios reach the stored matrix without an edit that marks the weights stale.
    theAnalysis->wtsstale = true;
    Recompute();
    if (theMainFrame) {
        // changedSet must be set before AnalysisChanged is called, so that it is in place while
        // the change is handled.
        theMainFrame->changedSet = set;
        theMainFrame->AnalysisChanged(2, this);
    }
    // SendMessage handles the close before it returns, and the window may be gone by then, so no
    // member may be used after this line.
    if (CFrameWnd* frame = GetParentFrame()) frame->SendMessage(WM_CLOSE, 0, 0);
}

void AHPSpread::OnCancelAssessment() {
    Recompute();
    // Nothing is stored, so the edited copy goes with the window. The close is posted and runs
    // after this handler has returned.
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

void AHPSpread::OnDestroy() {
    // Read before the base class tears the view down, because the choice of the follow-up command
    // below depends on it.
    const bool measureWindow = IsMeasure();
    MavCUGSpread::OnDestroy();
    doneButton.reset();
    cancelButton.reset();
    if (!theAnalysis || !theMainFrame) return;
    // When the window closes along with the analysis, there is no assessment to return to, and the
    // state below is left alone.
    if (CQZNAssess::EndedWithTheAnalysis(*this)) return;
    theAnalysis->wtsstale = true;
    theAnalysis->assessing = false;
    // Done and Cancel both end here, so either way the matching assessment command follows. It is
    // posted so that it runs after this window's destruction, and the state it may read is set
    // first.
    if (measureWindow) {
        theAnalysis->assessstate = 13;
        theMainFrame->PostMessage(WM_COMMAND, ID_ASSESS_SUFS, 0);
    } else {
        theUserChoice = 13;
        theAnalysis->assessstate = 10;
        theMainFrame->PostMessage(WM_COMMAND, ID_ASSESS_WEIGHTS, 0);
    }
}

void AHPSpread::OnUpdateEndGroup(CCmdUI* ui) {
    ui->Enable(GroupQuestionToEnd(this));
}

void AHPSpread::OnUpdateBeginGroup(CCmdUI* ui) {
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    // A set whose grpkind is 0 is not a group set, and a question already in progress also blocks
    // a new one.
    ui->Enable(set && set->grpkind != 0 && !GroupQuestionBusy());
}

void AHPSpread::OnQuestionnaire() {
    if (theMainFrame) theMainFrame->OpenQuestionnaireForAhp(this);
}
