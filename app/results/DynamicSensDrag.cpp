// The weights pane of dynamic sensitivity under the mouse: hovering over a bar's end or a
// weight, dragging the end (the ranking pane follows while the drag lasts) and typing a weight.
#include "app/results/DynamicSens.h"

#include <algorithm>
#include <exception>

#include "app/shell/UiFunctions.h"
#include "app/views/MFCPort.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "base/text.h"
#include "graphics/TGPen.h"
#include "graphics/TLabel.h"
#include "graphics/TShape.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/Cursors.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TGPoint, pxg::makerect;

namespace {

// The outline's pen draws with drawing mode 8 (not xor), so drawing it twice removes it.
constexpr int32_t kOutlineMode = 8;

} // namespace

void DynamicSensTop::ReportFailure(const char* what, const std::exception& e) {
    ShowError(base::format(u"%s failed: %s", base::fromUtf8(what), base::fromUtf8(e.what())));
}

void DynamicSensTop::OnMouseMove(unsigned flags, CPoint point) {
    if (editOpen) return;
    // A move without the left button means the release went unseen. The drag is closed first, and
    // the move then counts as plain hovering.
    if (barDragging && !(flags & MK_LBUTTON)) AbandonDrag();
    if (dragFlag && barDragging) {
        try {
            DragTo(point);
        } catch (const std::exception& e) {
            EndDrag();
            ReportFailure("Changing the weight", e);
        }
        return;
    }
    const TGPoint p = DrawingPointOf(point);
    // The search stops at the first row that is hit, and -1 stands for no row. The press, the drag
    // and the weight box find their row through this index.
    hoveredRow = -1;
    for (int i = 0; i < bars.GetItemsInContainer() && hoveredRow < 0; ++i) {
        WtBar* row = bars.wb(i);
        if (row->Grabs(p) || (row->label && row->label->Contains(&p))) hoveredRow = i;
    }
    SetCursor(hoveredRow >= 0 ? LoadCursor(u"finger") : LoadCursor(nullptr, IDC_ARROW));
    if (hoveredRow < 0) CQZNAssess::OnMouseMove(flags, point);
}

void DynamicSensTop::OnLButtonDown(unsigned flags, CPoint point) {
    // While a weight box is open a press does not reach the rows: the box takes the mouse back, or
    // the flag is cleared when the box is already gone.
    if (editOpen) {
        if (!edits.empty())
            edits.front()->SetCapture();
        else
            editOpen = false;
        return;
    }
    // The row under the pointer, also when no move came before the press.
    OnMouseMove(0, point);
    // With no row hit the index is -1, and the code relies on wb giving null for it.
    WtBar* row = bars.wb(hoveredRow);
    if (!row) return CQZNAssess::OnLButtonDown(flags, point);
    DeleteEdits();
    editOpen = false;
    const TGPoint p = DrawingPointOf(point);
    try {
        // The bar's end is tested before the label. The flag and the capture come after BeginDrag,
        // so an exception in there leaves neither set; the capture then keeps the moves and the
        // release coming when the pointer leaves the window.
        if (row->Grabs(p)) {
            SetCursor(LoadCursor(u"closedhand"));
            BeginDrag(point);
            dragFlag = true;
            SetCapture();
            return;
        }
        if (row->label && row->label->Contains(&p)) return OpenWeightEdit();
    } catch (const std::exception& e) {
        EndDrag();
        ReportFailure("Changing the weight", e);
        return;
    }
    CQZNAssess::OnLButtonDown(flags, point);
}

void DynamicSensTop::OnLButtonUp(unsigned flags, CPoint point) {
    if (!barDragging) return CQZNAssess::OnLButtonUp(flags, point);
    try {
        // The release position is taken in before EndDrag, which applies the outline as it then
        // stands.
        DragTo(point);
        EndDrag();
    } catch (const std::exception& e) {
        EndDrag();
        ReportFailure("Changing the weight", e);
    }
    dragFlag = false;
    // EndDrag has cleared barDragging by now, so the OnCaptureChanged that this release sets off
    // finds no drag to abandon.
    if (GetCapture() == this) ReleaseCapture();
    SetCursor(LoadCursor(u"finger"));
}

void DynamicSensTop::OnCaptureChanged(CWnd* wnd) {
    if (wnd != this) AbandonDrag();
    CQZNAssess::OnCaptureChanged(wnd);
}

void DynamicSensTop::AbandonDrag() {
    if (!barDragging) return;
    try {
        EndDrag();
    } catch (const std::exception& e) {
        ReportFailure("Changing the weight", e);
    }
    dragFlag = false;
    if (GetCapture() == this) ReleaseCapture();
}

void DynamicSensTop::BeginDrag(CPoint point) {
    WtBar* row = bars.wb(hoveredRow);
    if (!row || !row->bar) return;
    dragDC = std::make_unique<CClientDC>(this);
    OnPrepareDC(dragDC.get());
    port->SetAttachment(port.get());
    CPoint logical = point;
    dragDC->DPtoLP(&logical);
    dragStart = TGPoint(logical.x, logical.y);
    dragStartCopy = std::make_unique<TGPoint>(dragStart);
    // The outline starts as a copy of the bar's rectangle and alone is stretched during the drag;
    // the bar itself stays until the picture is rebuilt.
    dragOutline.reset(makerect(row->bar->Left(), row->bar->Top(), row->bar->Right(),
                               row->bar->Bottom(), 0, nullptr));
    dragOutline->GetPen()->mode = kOutlineMode;
    // Entry [i][j] is weight j of MUF i, in the order of the working set, so PreviewDrag can write
    // it back by the same indices.
    dragBase_.clear();
    for (int i = 0; i < working->mufs.GetItemsInContainer(); ++i) {
        muf* f = working->mufs.mu(i);
        std::vector<double>& w = dragBase_.emplace_back();
        for (int j = 0; j < f->weights.GetItemsInContainer(); ++j)
            w.push_back(f->weights.d(j));
    }
    // Set once the DC, the outline and the saved weights exist. If one of those steps throws,
    // EndDrag finds the flag false and cleans up without applying a weight.
    barDragging = true;
    dragOutline->Draw(port.get());
}

void DynamicSensTop::DragTo(CPoint point) {
    if (!dragDC || !dragStartCopy) return;
    port->dc = dragDC.get();
    CPoint logical = point;
    dragDC->DPtoLP(&logical);
    // The height stays that of the press, so vertical movement changes nothing.
    const TGPoint p(logical.x, dragStartCopy->y);
    if (p.x == dragOutline->Right()) return;
    // The first draw removes the outline at its old place and the second shows it at the new one.
    // Changing the edge before the first draw would leave the old outline on the screen.
    dragOutline->FastDraw(port.get());
    // The right edge stops at the left one, so the length cannot go below zero. Too long an
    // outline is cut to 100 percent in DraggedWeight.
    dragOutline->SetRight(std::max(p.x, dragOutline->Left()));
    dragOutline->FastDraw(port.get());
    dragStart = p;
    PreviewDrag();
}

void DynamicSensTop::PreviewDrag() {
    // Take weights 0.5, 0.3 and 0.2 with the first dragged to 1 and back to 0.5. Starting from the
    // last step, where the others were 0, would return 0.25 and 0.25; starting from the saved
    // weights returns 0.3 and 0.2.
    WtBar* row = bars.wb(hoveredRow);
    if (!row || !working) return;
    // Each step starts from the weights the drag began with, never from the last step's.
    for (int i = 0; i < working->mufs.GetItemsInContainer() && i < static_cast<int>(dragBase_.size()); ++i) {
        muf* f = working->mufs.mu(i);
        for (int j = 0; j < f->weights.GetItemsInContainer() && j < static_cast<int>(dragBase_[i].size()); ++j)
            f->weights.set(dragBase_[i][j], j);
    }
    SetWeight(row->mem, DraggedWeight());
    if (DynamicSensBottom* ranking = RankingPane()) ranking->RequestRebuild();
}

void DynamicSensTop::EndDrag() {
    // The flag is cleared before the work is done. A second call, such as OnLButtonUp makes after
    // an exception, finds it false and does the cleanup without drawing or applying again.
    const bool was = barDragging;
    barDragging = false;
    if (dragDC) {
        port->dc = dragDC.get();
        if (was) dragOutline->FastDraw(port.get());
    }
    if (was) ApplyDrag();
    // The port lets go of the DC before the DC is destroyed, or it would keep a dangling pointer.
    port->SetAttachment(nullptr);
    port->dc = nullptr;
    dragDC.reset();
    dragStartCopy.reset();
}

void DynamicSensTop::ApplyDrag() {
    if (!bars.wb(hoveredRow)) return;
    // The previews applied the weight already; the release applies it once to the weights
    // as they were when the drag began.
    PreviewDrag();
    RebuildBoth();
}

void DynamicSensTop::OpenWeightEdit() {
    WtBar* row = bars.wb(hoveredRow);
    weightLower = 0;
    weightUpper = 100;
    weightEditFlag = false;
    WtEdit* box = AddWeightEdit(row->label->Left(), row->label->Top(), 70, 25, 0,
                                100 * WorkingWeight(row->mem));
    {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        PositionControls(&dc);
        // The DC ends with this block, so the port must not go on pointing at it.
        port->dc = nullptr;
    }
    editOpen = true;
    box->SetSel(0, -1);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (GetCapture() == this) ReleaseCapture();
    box->SetFocus();
    box->SetCapture();
    // Kept apart from hoveredRow, which follows the pointer, so that the typed value goes to the
    // row the box was opened on.
    editedRow = hoveredRow;
}

void DynamicSensTop::UpdateActiveEdit() {
    // Taking the focus or deleting the box below may lead back here; the flag makes such a nested
    // call return at once.
    if (applyingEdit) return;
    applyingEdit = true;
    editOpen = false;
    if (!edits.empty()) {
        // The box holds a percentage: 25 becomes 0.25, 0 becomes 0.001 and 100 becomes 0.999.
        // Staying off 0 and 1 keeps the proportions among the other weights, which a weight of
        // exactly 1 would wipe out.
        const double x = std::clamp(edits.front()->value / 100, 0.001, 0.999);
        // The row is used before RebuildBoth, which flushes the bars and makes new records.
        if (WtBar* row = bars.wb(editedRow)) SetWeight(row->mem, x);
        SetFocus();
        DeleteEdits();
        RebuildBoth();
    }
    applyingEdit = false;
}
