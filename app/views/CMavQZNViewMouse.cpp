// Choosing and moving graphics with the mouse, the selection handles, hovering, the double
// click that opens an object's properties, the context menu and the keyboard.
#include "app/views/CMavQZNView.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/views/MFCPort.h"
#include "graphics/TChooser.h"
#include "graphics/TPicture.h"
#include "graphics/TPolymark.h"
#include "model/core/namedclass.h"
#include "platform/core/CDC.h"
#include "platform/core/CMenu.h"
#include "platform/core/Cursors.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
namespace ClassId = pxg::ClassId;
using pxg::TChooser, pxg::TGPoint, pxg::TGRegion, pxg::TGraphic, pxg::TMathRect, pxg::makechooser,
    pxg::makeregion;

namespace {

constexpr unsigned kShift = MK_SHIFT;
constexpr unsigned kControl = MK_CONTROL;
// The move outline's pen-style symbol: outside the port's table, so the default style.
constexpr int32_t kOutlineStyle = 8;

} // namespace

// Converts through the DC attached to the port, so callers attach one first; without it the client
// coordinates come back unchanged.
TGPoint CMavQZNView::ToDrawing(CPoint client) {
    if (port->dc) port->dc->DPtoLP(&client);
    return TGPoint(client.x, client.y);
}

// Drawing the handles again is what takes them off the screen, so it has to come before FreeAll,
// while they still exist and the port has a DC.
void CMavQZNView::EraseHandles() {
    if (handles->Count() > 0) handles->Draw(port.get());
    handles->FreeAll();
}

void CMavQZNView::OnLButtonDown(unsigned flags, CPoint point) {
    try {
        // Held in a member because later mouse moves draw the outline through it; EndDrag releases
        // it.
        dragDC_ = std::make_unique<CClientDC>(this);
        OnPrepareDC(dragDC_.get());
        const TGPoint p = ToDrawing(point);
        port->SetAttachment(port.get());
        dragging = true;
        BeginDrag(flags, p);
        outline->Draw(port.get());
        SetCapture();
    } catch (...) {
        EndDrag();
    }
}

// Decides what the drag does. An empty selection, Shift, or a press outside the selection's bounds
// starts a chooser rectangle; a press inside them starts a move, in which only an outline follows
// the mouse until MoveEnd shifts the graphics.
void CMavQZNView::BeginDrag(unsigned flags, const TGPoint& p) {
    *dragAnchor = p;
    // Stays at the press point while dragAnchor follows the mouse; MoveEnd needs both for the
    // total shift.
    dragStart_ = CPoint(p.x, p.y);
    dragCopies_.clear();
    selection->FindBounds();
    TMathRect bounds;
    selection->GetBoundsRect(&bounds);
    const bool shift = flags & kShift;
    if (selection->Count() == 0 || shift || !bounds.Contains(&p)) {
        EraseHandles();
        outline.reset(makechooser(p.x, p.y));
        if (!shift) selection->RemoveAll();
        return;
    }
    // With Ctrl the copies take the originals' places in the selection, so the move carries the
    // copies and leaves the originals where they were. The pairs are kept so that CancelDrag can
    // swap them back.
    if (flags & kControl) {
        for (int i = 0; i < selection->Count(); ++i) {
            TGraphic* original = selection->At(i);
            TGraphic* copy = original->Copy();
            picture->Add(copy);
            selection->AtPut(i, copy);
            dragCopies_.emplace_back(copy, original);
        }
    }
    TGRegion* region = makeregion(0);
    selection->GetFastRegion(region);
    region->GetPen()->style = kOutlineStyle;
    outline.reset(region);
}

void CMavQZNView::OnMouseMove(unsigned flags, CPoint point) {
    // Without the button held nothing is dragged: a drag whose release never came ends here.
    if (!(flags & MK_LBUTTON)) {
        if (dragging) CancelDrag();
        TrackHover(point);
        return;
    }
    if (!dragging || !port->dc) return;
    const TGPoint p = ToDrawing(point);
    // The outline is drawn once at its old place to remove it and once more after the change to
    // show it, so the two FastDraw calls must stay paired.
    outline->FastDraw(port.get());
    if (selection->Count() == 0 || (flags & kShift)) {
        outline->SetCorner(&p);
    } else {
        // Each step is measured from the previous mouse position. A press at x 100 followed by
        // moves to 130 and 125 offsets the outline by 30 and then -5, and MoveEnd shifts the
        // graphics by 25.
        const TGPoint delta(p.x - dragAnchor->x, p.y - dragAnchor->y);
        outline->Offset(&delta);
        *dragAnchor = p;
    }
    outline->FastDraw(port.get());
}

// The release point is not used: the drag ends where the last mouse move left it. EndDrag runs
// even when finishing throws.
void CMavQZNView::OnLButtonUp(unsigned flags, CPoint point) {
    if (!dragging) return;
    try {
        dragging = false;
        outline->FastDraw(port.get());
        if (selection->Count() > 0 && !(flags & kShift))
            MoveEnd();
        else
            ChooseEnd(flags);
    } catch (...) {
    }
    EndDrag();
}

void CMavQZNView::MoveEnd() {
    Invalidate(true);
    const TGPoint delta(dragAnchor->x - dragStart_.x, dragAnchor->y - dragStart_.y);
    selection->Offset(&delta);
    picture->FindBounds();
    handles->SetMarker(nullptr);
    MarkSelection();
}

// Without Shift the chooser's result replaces the selection. With Shift each formerly selected
// graphic is toggled against it: if A and B were selected and the chooser picks B and C, B drops
// out, A returns, and C and A remain.
void CMavQZNView::ChooseEnd(unsigned flags) {
    std::vector<TGraphic*> kept;
    for (int i = 0; i < selection->Count(); ++i)
        kept.push_back(selection->At(i));
    selection->RemoveAll();
    if (auto* chooser = dynamic_cast<TChooser*>(outline.get()))
        chooser->Choose(picture.get(), selection.get(), port.get());
    if (flags & kShift) {
        for (TGraphic* g : kept) {
            if (selection->IndexOf(g) >= 0)
                selection->Remove(g);
            else
                selection->Add(g);
        }
    }
    if (selection->Count() == 0) return;
    MarkSelection();
    handles->Draw(port.get());
}

// The flag is cleared before ReleaseCapture because that call triggers OnCaptureChanged at once,
// and CancelDrag would otherwise undo a finished drag. Clearing dragCopies_ leaves the copies in
// the picture.
void CMavQZNView::EndDrag() {
    dragging = false;
    dragCopies_.clear();
    if (GetCapture() == this) ReleaseCapture();
    dragDC_.reset();
    port->dc = nullptr;
    port->SetAttachment(nullptr);
}

// Rebuilds the handles without drawing them; callers draw them or invalidate the view. A lone line
// uses its own marks, with id 0 on the first and 3 on the last; any other selection gets corner
// marks numbered from 0 in order.
void CMavQZNView::MarkSelection() {
    handles->FreeAll();
    if (selection->Count() == 1 && selection->At(0)->isA() == ClassId::TLine) {
        selection->At(0)->Mark(handles.get());
        if (handles->Count() > 0) {
            handles->First()->id = 0;
            handles->Last()->id = 3;
        }
        return;
    }
    for (int i = 0; i < selection->Count(); ++i)
        selection->At(i)->MarkCorners(handles.get());
    for (int i = 0; i < handles->Count(); ++i)
        handles->At(i)->id = i;
}

void CMavQZNView::TrackHover(CPoint point) {
    CClientDC dc(this);
    OnPrepareDC(&dc);
    TGPoint p = ToDrawing(point);
    // The hot set is searched before the picture and wins where both have a graphic under the
    // mouse. OnHoverObject gets only the hot set's result, null included.
    TGraphic* hot = hotSet->ThatContains(&p, port.get());
    OnHoverObject(p, hot);
    TGraphic* found = hot ? hot : picture->ThatContains(&p, port.get());
    // The DC is local to this call, so the port must not keep pointing to it.
    port->dc = nullptr;
    if (!found)
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    else if (found->modelObject)
        SetCursor(LoadCursor(u"finger"));
}

// Hit testing uses a port of its own, with the zoom applied. The selection is dropped first, since
// the first click of the pair may have chosen something.
void CMavQZNView::OnLButtonDblClk(unsigned, CPoint point) {
    try {
        MFCPort scratch(this);
        CClientDC dc(this);
        PrepareZoomDC(&dc, &scratch);
        port->dc = nullptr;
        CPoint logical = point;
        dc.DPtoLP(&logical);
        const TGPoint p(logical.x, logical.y);
        if (selection->Count() > 0) {
            handles->FreeAll();
            selection->RemoveAll();
            Invalidate(true);
        }
        TGraphic* found = picture->ThatContains(&p, &scratch);
        if (!found || !found->modelObject) return;
        // The cast is unchecked: a graphic's modelObject has to be a namedclass.
        auto* object = static_cast<namedclass*>(found->modelObject);
        if (theMainFrame) theMainFrame->EditObjectProperties(object, false);
        SetFocus();
    } catch (...) {
    }
}

void CMavQZNView::OnRButtonDown(unsigned flags, CPoint point) {
    CMenu menu;
    if (menu.LoadMenu(IDR_VIEW_CONTEXT)) {
        if (CMenu* popup = menu.GetSubMenu(0)) {
            UpdateMenuCommandUI(this, popup);
            CPoint screen = point;
            // TrackPopupMenu takes screen coordinates, while the mouse message gives client ones.
            ClientToScreen(&screen);
            popup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
        }
    }
    Default();
}

void CMavQZNView::CancelDrag() {
    if (!dragging) return;
    dragging = false;
    // The drag ends as if it never began: the outline goes, Ctrl copies are taken back.
    if (port->dc) outline->FastDraw(port.get());
    for (auto& [copy, original] : dragCopies_) {
        // The original goes back into the selection before the copy is freed, so the selection
        // never holds a freed graphic.
        selection->AtPut(selection->IndexOf(copy), original);
        picture->Free(copy);
    }
    EndDrag();
    Invalidate(true);
}

// Losing the capture to another window abandons the drag. After a normal end dragging is already
// false, so CancelDrag does nothing.
void CMavQZNView::OnCaptureChanged(CWnd* wnd) {
    if (wnd != this) CancelDrag();
}

void CMavQZNView::OnKeyDown(int key, int repeat, unsigned flags) {
    if (key == VK_ESCAPE && dragging) {
        CancelDrag();
        return;
    }
    struct Step {
        int key;
        int bar;
        int code;
    };
    // The horizontal entries can use the line-up and line-down codes because Windows gives
    // line-left and line-right the same values.
    static constexpr Step steps[] = {
        {VK_UP, SB_VERT, SB_LINEUP},       {VK_DOWN, SB_VERT, SB_LINEDOWN},
        {VK_PRIOR, SB_VERT, SB_PAGEUP},    {VK_NEXT, SB_VERT, SB_PAGEDOWN},
        {VK_LEFT, SB_HORZ, SB_LINEUP},     {VK_RIGHT, SB_HORZ, SB_LINEDOWN},
        {VK_HOME, SB_VERT, SB_TOP},        {VK_END, SB_VERT, SB_BOTTOM},
    };
    for (const Step& s : steps) {
        if (s.key != key) continue;
        if (s.bar == SB_VERT)
            OnVScroll(s.code, 0, nullptr);
        else
            OnHScroll(s.code, 0, nullptr);
        return;
    }
    CScrollView::OnKeyDown(key, repeat, flags);
}
