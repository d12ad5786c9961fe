// The SUF editor's edits: the mouse, the keys, typed values, moving points, splitting,
// merging and resetting ranges, Done and Cancel.
#include "app/assess/SUFAssess.h"

#include <algorithm>
#include <exception>

#include "app/assess/SufEdit.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/text.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

using pxg::TGPoint;

namespace {

// Turns mouse, key and typed input into changes of the working SUF, applied to one selection: a
// split point with the ranges beside it, or a range with its midpoint. Point moves meet in
// MovePoint, which reads a marker corner back into level and utility, changes the ranges and
// redraws; drags and typed values reach it through MovePointChecked, which keeps a copy to return
// to. While dragStart is set, MovePoint writes an undo record from it. Splitting and merging
// change the list of ranges, so they drop the undo records and rebuild the picture. Done stores
// the copy and Cancel drops it.
constexpr int kEditEntered = 208;

void ReplaceByPlainNumbers(sufrng* range) {
    if (range && (range->grpl() || range->grpu())) range->setnum(0, 0);
}

// "Replace group assessment?" when either range holds group answers; false unless Yes.
bool MayReplaceGroupAnswers(sufrng* first, sufrng* second) {
    bool group = false;
    for (sufrng* r : {first, second})
        group = group || (r && (r->grpl() || r->grpu()));
    // No or Cancel returns before either range is touched, so the caller can simply stop; one Yes
    // covers both ranges.
    if (!group) return true;
    if (AskYesNoCancel(u"Replace group assessment?") != IDYES) return false;
    ReplaceByPlainNumbers(first);
    ReplaceByPlainNumbers(second);
    return true;
}

} // namespace

const CommandMap& SUFAssess::GetCommandMap() const {
    using M = CommandMap;
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(ID_SUF_DONE, &SUFAssess::OnDone),
                           M::On(ID_SUF_CANCEL, &SUFAssess::OnCancel),
                           M::On(ID_SUF_RESET_RANGE, &SUFAssess::OnResetRange),
                           M::On(ID_SUF_SPLIT_RANGE, &SUFAssess::OnSplitRange),
                           M::On(ID_SUF_DELETE_SPLIT, &SUFAssess::OnDeleteSplitPoint),
                           M::On(ID_ASSESS_UTILITY, &SUFAssess::OnAssessUtility),
                           M::On(ID_ASSESS_VALUE, &SUFAssess::OnAssessValue),
                           M::On(ID_BEGIN_GROUP, &SUFAssess::OnBeginGroupAssessment),
                           M::On(ID_END_GROUP, &SUFAssess::OnEndGroupAssessment),
                           M::OnUpdate(ID_SUF_DONE, &SUFAssess::OnUpdateDoneCancel),
                           M::OnUpdate(ID_SUF_CANCEL, &SUFAssess::OnUpdateDoneCancel),
                           M::OnUpdate(ID_SUF_SPLIT_RANGE, &SUFAssess::OnUpdateSplitReset),
                           M::OnUpdate(ID_SUF_RESET_RANGE, &SUFAssess::OnUpdateSplitReset),
                           M::OnUpdate(ID_SUF_DELETE_SPLIT, &SUFAssess::OnUpdateDeleteSplit),
                           M::OnUpdate(ID_ASSESS_UTILITY, &SUFAssess::OnUpdateAssess),
                           M::OnUpdate(ID_ASSESS_VALUE, &SUFAssess::OnUpdateAssess),
                           M::OnUpdate(ID_END_GROUP, &SUFAssess::OnUpdateEndGroup),
                       });
    return map;
}

void SUFAssess::OnUpdateDoneCancel(CCmdUI* ui) {
    ui->Enable(true);
}
void SUFAssess::OnUpdateSplitReset(CCmdUI* ui) {
    ui->Enable(CanSplitOrReset());
}
void SUFAssess::OnUpdateDeleteSplit(CCmdUI* ui) {
    ui->Enable(CanDeleteSplit());
}
void SUFAssess::OnUpdateAssess(CCmdUI* ui) {
    ui->Enable(CanAssess());
}

// ---- moving the selected point ----

void SUFAssess::MovePoint(const TGPoint& corner, bool apply) {
    if (!workingSuf || !mayDrag || mode != kEditing) return;
    // A press and release in place leaves dragCorner equal to dragStart, so a plain click on the
    // marker stores nothing and makes no undo record.
    if (dragStart && corner.x == dragStart->x && corner.y == dragStart->y) return;
    // Records are written for drags and typed values, which set dragStart. Undo comes here without
    // one, so going back does not record a new move.
    if (dragStart && theMainFrame)
        theMainFrame->AddUndoItem(std::make_unique<UndoItem>(*dragStart, UndoItem::kChangeSuf));
    double u = 1 - rangepct(corner.y + 5, 400, 75);
    // The corner is 5 units up and left of the marker's centre, hence + 5. With lo = 0 and hi =
    // 100 a corner at x = 325 has its centre at 330, which is 180 / 450 = 0.4 of the axis, so v =
    // 40.
    double v = lo + (hi - lo) * rangepct(corner.x + 5, 150, 600);
    int respondent = theAnalysis->curind();
    if (selectedKind == kSplitPoint) {
        if (!ConfirmOverwriteGroupSuf(rangeAbove, rangeBelow)) return;
        double current = handleLevels[static_cast<std::size_t>(selectedSplit)];
        u = std::clamp(u, 0.0, 1.0);
        // The outer points stay on the ends of the measure and move only up and down. An inner
        // point is held between lowerBound and upperBound.
        if (current <= lo)
            v = lo;
        else if (current >= hi)
            v = hi;
        else
            v = std::clamp(v, lowerBound, upperBound);
        if (apply) {
            // Both ranges get the same new point (v, u) and keep their far end, which holds the
            // curve together at the split. At an outer point one of the two is null.
            if (rangeAbove)
                rangeAbove->initrng(v, rangeAbove->xhi, u, rangeAbove->u(rangeAbove->xhi));
            if (rangeBelow)
                rangeBelow->initrng(rangeBelow->xlo, v, rangeBelow->u(rangeBelow->xlo), u);
            handleLevels[static_cast<std::size_t>(selectedSplit)] = v;
        }
    } else if (selectedRange) {
        sufrng* r = selectedRange;
        if (apply) {
            v = std::clamp(v, r->xlo, r->xhi);
            double a = r->u(r->xlo), b = r->u(r->xhi);
            // A midpoint dropped above or below both ends is refused whole, before either number
            // is set. With end utilities 0.2 and 0.8, a drop at 0.9 changes neither level nor
            // utility.
            if (u > std::max(a, b) || u < std::min(a, b)) return;
            // One group number blocks both: when only the level or only the utility holds group
            // answers, one message appears and neither number is set. When both do, nothing is set
            // and no message appears.
            if (!r->grpl()) {
                if (r->grpu())
                    ShowError(u"Can't adjust group assessment here");
                else
                    r->midu->set(u, respondent);
            }
            if (!r->grpu()) {
                if (r->grpl())
                    ShowError(u"Can't adjust group assessment here");
                else
                    r->midlev->set(v, respondent);
            }
            r->calcsuf();
        }
        u = r->midu->v(respondent);
        v = r->midlev->v(respondent);
    }
    AfterPointMoved();
    RedrawCurve();
    if (selectedKind == kSplitPoint) {
        pxg::TRectangle* marker = handleMarkers[static_cast<std::size_t>(selectedSplit)];
        TGPoint delta(XOf(v) - 5 - marker->Left(), YOf(u) - 5 - marker->Top());
        marker->Offset(&delta);
        SelectSplitPoint(selectedSplit, apply);
    } else {
        SelectRange(selectedRange);
    }
    EnableRangeButtons();
    Invalidate(true);
}

// ---- the mouse ----

void SUFAssess::ReportMouseFault(const char* what) {
    std::u16string text = u"The point could not be moved: " + base::fromUtf8(what);
    if (text == lastMouseFault) return;
    lastMouseFault = text;
    if (theMainFrame) theMainFrame->m_wndStatusBar.SetPaneText(0, text);
}

// A failure while a point moves leaves the SUF as it was before the move.
void SUFAssess::MovePointChecked(const TGPoint& corner, bool apply) {
    // The copy is taken before the move because MovePoint can fail after it has already changed a
    // range.
    std::unique_ptr<suf> before(workingSuf->dup());
    try {
        MovePoint(corner, apply);
    } catch (const std::exception& e) {
        workingSuf = std::move(before);
        // selectedRange pointed into the SUF just replaced, so it is cleared before Rebuild can
        // read it.
        selectedRange = nullptr;
        Rebuild();
        ReportMouseFault(e.what());
    }
}

void SUFAssess::BeginDrag(const TGPoint& p) {
    dragStart = std::make_unique<TGPoint>(selectionBox->Left(), selectionBox->Top());
    dragCorner = *dragStart;
    dragFrom = p;
    dragging = true;
    SetCapture();
    SetCursor(LoadCursor(u"closedhand"));
}

// Shows in the boxes where the point would land, with the same limits on the level as MovePoint,
// and leaves the SUF alone. A midpoint's utility is held only to 0 to 1 here; MovePoint decides at
// the drop whether it lies between the ends.
void SUFAssess::ShowLiveEdits(const TGPoint& corner) {
    if (!levelEdit || !utilityEdit) return;
    double u = std::clamp(1 - rangepct(corner.y + 5, 400, 75), 0.0, 1.0);
    double v = lo + (hi - lo) * rangepct(corner.x + 5, 150, 600);
    if (selectedKind == kSplitPoint) {
        double current = handleLevels[static_cast<std::size_t>(selectedSplit)];
        v = current <= lo ? lo : current >= hi ? hi : std::clamp(v, lowerBound, upperBound);
    } else if (selectedRange) {
        v = std::clamp(v, selectedRange->xlo, selectedRange->xhi);
    }
    levelEdit->ShowValue(v);
    utilityEdit->ShowValue(du(u, theAnalysis, false));
}

void SUFAssess::EndDrag(const TGPoint& p) {
    TGPoint corner = dragCorner;
    // Cleared before ReleaseCapture, whose capture change reaches OnCaptureChanged: with dragging
    // still true, CancelPointDrag would reset dragStart and end the drag before its drop is
    // applied.
    dragging = false;
    ReleaseCapture();
    if (mode == kEditing)
        MovePointChecked(corner, true);
    else if (mode == kMidvalue)
        DropMidvalue(p);
    // Kept until here because MovePoint takes the undo corner from it and DropMidvalue measures
    // the distance from it.
    dragStart.reset();
    SetCursor(LoadCursor(u"finger"));
}

void SUFAssess::OnLButtonDown(unsigned, CPoint point) {
    if (!workingSuf || closing) return;
    try {
        TGPoint p = ToDrawingUnits(point);
        if (selectionBox && mayDrag && selectionBox->Contains(&p)) {
            BeginDrag(p);
            return;
        }
        for (std::size_t i = 0; i < handleMarkers.size(); ++i) {
            if (handleMarkers[i] != selectionBox && handleMarkers[i]->Contains(&p)) {
                SelectSplitPoint(static_cast<int>(i), true);
                EnableRangeButtons();
                return;
            }
        }
        // What remains is the plotting area, where a press picks the range under the mouse. With
        // lo = 0 and hi = 100, x = 375 is halfway along the axis and asks for the range at level
        // 50.
        if (mode == kEditing && p.x > 150 && p.x <= 600 && p.y > 75 && p.y <= 400) {
            sufrng* r = workingSuf->rangein(lo + (hi - lo) * rangepct(p.x, 150, 600));
            if (r && r != selectedRange) {
                SelectRange(r);
                EnableRangeButtons();
                Invalidate(true);
            }
        }
    } catch (const std::exception& e) {
        ReportMouseFault(e.what());
    }
}

void SUFAssess::OnMouseMove(unsigned flags, CPoint point) {
    // A drag whose release never came (the button is up) ends where it began.
    if (dragging && !(flags & MK_LBUTTON)) CancelPointDrag();
    try {
        TGPoint p = ToDrawingUnits(point);
        if (!dragging || !dragStart) {
            bool over = selectionBox && selectionBox->Contains(&p);
            SetCursor(over ? LoadCursor(u"finger") : LoadCursor(nullptr, IDC_ARROW));
            return;
        }
        int dx = p.x - dragFrom.x;
        int dy = mode == kMidvalue ? 0 : p.y - dragFrom.y;
        // Adding up the steps keeps the mouse at the spot of the marker where it was pressed;
        // setting the corner from the mouse position would make the marker jump.
        dragCorner = TGPoint(dragCorner.x + dx, dragCorner.y + dy);
        dragFrom = p;
        if (mode == kEditing) ShowLiveEdits(dragCorner);
    } catch (const std::exception& e) {
        ReportMouseFault(e.what());
    }
}

void SUFAssess::OnLButtonUp(unsigned, CPoint point) {
    if (!dragging || !dragStart) return;
    try {
        // The release can be at a place no move reported, so it is taken as a last move.
        // MK_LBUTTON is passed by hand because the button is already up, and without it
        // OnMouseMove would cancel the drag.
        OnMouseMove(MK_LBUTTON, point);
        EndDrag(ToDrawingUnits(point));
    } catch (const std::exception& e) {
        dragStart.reset();
        dragging = false;
        ReportMouseFault(e.what());
    }
}

// ---- keys ----

void SUFAssess::SelectPointAtLevel(double level) {
    for (std::size_t i = 0; i < handleLevels.size(); ++i) {
        // The comparison is exact, so callers must pass a level as it is stored, not a
        // recalculated one. The first match wins; without a match the selection stays as it is.
        if (handleLevels[i] == level) {
            SelectSplitPoint(static_cast<int>(i), true);
            return;
        }
    }
}

void SUFAssess::CancelPointDrag() {
    if (!dragging) return;
    // Cleared before ReleaseCapture, so that the capture change it causes comes back here and
    // returns at once.
    dragging = false;
    dragStart.reset();
    if (GetCapture() == this) ReleaseCapture();
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    if (selectedKind == kSplitPoint)
        SelectSplitPoint(selectedSplit, true);
    else
        SelectRange(selectedRange);
    Invalidate(true);
}

void SUFAssess::OnCaptureChanged(CWnd* wnd) {
    if (wnd != this) CancelPointDrag();
    CQZNAssess::OnCaptureChanged(wnd);
}

void SUFAssess::OnKeyDown(int key, int repeat, unsigned flags) {
    if (key == VK_ESCAPE && dragging) {
        // The drag ends where it began.
        CancelPointDrag();
        return;
    }
    bool moved = true;
    bool split = selectedKind == kSplitPoint && !selectedRange;
    switch (key) {
    case VK_HOME:
        SelectPointAtLevel(lo);
        break;
    case VK_END:
        SelectPointAtLevel(hi);
        break;
    case VK_LEFT:
    case VK_UP:
        // Left steps down through points and ranges in turn and wraps at the bottom; Right is its
        // mirror. With points at 0, 50 and 100, Left from point 50 gives the range 0..50, then
        // point 0, then point 100.
        if (!split && selectedRange)
            SelectPointAtLevel(selectedRange->xlo);
        else if (rangeBelow)
            SelectRange(rangeBelow);
        else
            SelectPointAtLevel(hi);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (!split && selectedRange)
            SelectPointAtLevel(selectedRange->xhi);
        else if (rangeAbove)
            SelectRange(rangeAbove);
        else
            SelectPointAtLevel(lo);
        break;
    default:
        moved = false;
    }
    if (moved) {
        Invalidate(true);
        EnableRangeButtons();
        return;
    }
    CQZNAssess::OnKeyDown(key, repeat, flags);
}

// ---- typed values ----

// A refused value leaves the old one, which is applied again.
bool SUFAssess::TakeEdit(QZEdit& box) {
    // Done has stored the working SUF, or Cancel dropped it: a box the closing window takes
    // has nothing left to move.
    if (closing || !workingSuf) return true;
    auto* edit = dynamic_cast<SufEdit*>(&box);
    if (!edit || mode != kEditing) return CQZNAssess::TakeEdit(box);
    EditEntered(*edit);
    return true;
}

void SUFAssess::EditEntered(SufEdit& edit) {
    double typed = edit.GetValue();
    // Remembered before anything can return, because OnBeginGroupAssessment tells by activeEditId
    // whether the level or the utility is asked.
    activeEditId = edit.controlId;
    if (mode != kEditing) {
        PostMessage(WM_COMMAND, kEditEntered, 0);
        return;
    }
    // A box only passed through stands for the point as it is: taken back, its rounded
    // utility would become the midpoint's and the piece would be fitted again, moving the
    // curve; a split point would straighten the pieces beside it. The keys go on as after a
    // value taken.
    if (typed == edit.shownValue) {
        if (GetFocus() == &edit) SetFocus();
        return;
    }
    TypedEditing(edit, typed);
}

void SUFAssess::TypedEditing(SufEdit& edit, double value) {
    int respondent = theAnalysis->curind();
    bool utility = edit.controlId == kUtilityEdit;
    double u = 0, v = 0;
    if (edit.kind == kSplitPoint && selectedSplit >= 0) {
        if (!ConfirmOverwriteGroupSuf(rangeAbove, rangeBelow)) return;
        double current = handleLevels[static_cast<std::size_t>(selectedSplit)];
        sufrng* owner = rangeAbove ? rangeAbove : rangeBelow;
        double pointUtility = owner ? owner->u(current) : 0;
        if (utility) {
            v = current;
            // Only the typed coordinate changes. Its old value is kept, a utility as 0 to 1, for
            // the old corner worked out below.
            edit.oldValue = pointUtility;
            u = std::clamp(du(value, theAnalysis, true), 0.0, 1.0);
        } else {
            u = pointUtility;
            edit.oldValue = current;
            v = current <= lo ? lo : current >= hi ? hi : std::clamp(value, lowerBound, upperBound);
        }
        edit.ShowValue(utility ? du(u, theAnalysis, false) : v);
    } else if (selectedRange) {
        sufrng* r = selectedRange;
        double a = r->u(r->xlo), b = r->u(r->xhi);
        if (utility) {
            v = r->midlev->v(respondent);
            edit.oldValue = r->u(v);
            u = du(value, theAnalysis, true);
            // The utility must lie strictly between the ends, otherwise the curve's present value
            // is kept. The test is negated so that a value that is not a number is refused too.
            if (!(u > std::min(a, b) && u < std::max(a, b))) u = r->u(v);
            if (r->grpl() || (r->grpu() && respondent < 2))
                ShowError(u"Can't adjust group assessment here");
            else
                r->midu->set(u, respondent);
            r->calcsuf();
            u = r->midu->v(respondent);
            edit.ShowValue(du(u, theAnalysis, false));
        } else {
            v = std::clamp(value, r->xlo, r->xhi);
            edit.oldValue = r->midlev->v(respondent);
            if (r->grpu() || (r->grpl() && respondent < 2))
                ShowError(u"Can't adjust group assessment here");
            else
                r->midlev->set(v, respondent);
            r->calcsuf();
            v = r->midlev->v(respondent);
            u = r->u(v);
            edit.ShowValue(v);
        }
    } else {
        return;
    }
    // The marker follows, and the old position is recorded for Undo.
    int boxLeft = selectionBox ? selectionBox->Left() : XOf(v) - 5;
    int boxTop = selectionBox ? selectionBox->Top() : YOf(u) - 5;
    // 145 and 395 are the axis origins 150 and 400 less the 5 units from corner to centre. A
    // utility of 0.6 gives 0.6 * -325 + 395 = 200, a marker from 200 to 210 around y = 205. The
    // coordinate not typed comes from the marker as drawn.
    TGPoint oldCorner = utility ? TGPoint(boxLeft, static_cast<int>(edit.oldValue * -325 + 395))
                                : TGPoint(static_cast<int>(450 * (edit.oldValue - lo) / (hi - lo) + 145),
                                          boxTop);
    TGPoint corner = utility ? TGPoint(boxLeft, static_cast<int>(u * -325 + 395))
                             : TGPoint(static_cast<int>(450 * (v - lo) / (hi - lo) + 145), boxTop);
    // A split point is moved by MovePoint; a midpoint has its numbers already and is redrawn.
    dragStart = std::make_unique<TGPoint>(oldCorner);
    MovePointChecked(corner, edit.kind == kSplitPoint);
    // Left set, dragStart would make the next Undo record its own step as a new move.
    dragStart.reset();
    SetFocus();
}

// ---- split, delete, reset ----

void SUFAssess::OnSplitRange() {
    sufrng* r = selectedRange;
    if (!r || mode != kEditing) return;
    if (r->grpl() || r->grpu()) {
        if (AskYesNoCancel(u"Replace group assessment?") != IDYES) return;
        r->setnum(0, 0);
    }
    // Undo records hold a marker corner that is applied to the selected point, and would move the
    // wrong point once the ranges have changed.
    if (theMainFrame) theMainFrame->ClearUndo();
    int respondent = theAnalysis->curind();
    // These four numbers are read before initrng, which gives r a new upper end.
    double mid = r->midlev->v(respondent);
    double midU = r->u(mid);
    double highU = r->u(r->xhi);
    double lowU = r->u(r->xlo);
    sufrng* upper = makesufrng(mid, r->xhi, midU, highU);
    r->initrng(r->xlo, mid, lowU, midU);
    int at = workingSuf->ranges.Find(r);
    bool more = shownMeasureOfSuf->morebetter;
    // The list runs from high levels to low when more is better, and from low to high otherwise.
    // Splitting 0..100 at 40 with more better puts 40..100 in front of 0..40.
    workingSuf->ranges.insert(more ? at : at + 1, upper);
    restoreSelection = false;
    selectedRange = nullptr;
    Rebuild();
    SelectPointAtLevel(mid);
    EnableRangeButtons();
}

void SUFAssess::OnDeleteSplitPoint() {
    if (!CanDeleteSplit()) return;
    if (!MayReplaceGroupAnswers(rangeBelow, rangeAbove)) return;
    if (theMainFrame) theMainFrame->ClearUndo();
    double point = handleLevels[static_cast<std::size_t>(selectedSplit)];
    double a = rangeBelow->u(rangeBelow->xlo);
    double b = rangeAbove->u(rangeAbove->xhi);
    double c = rangeAbove->u(point);
    sufrng* merged = rangeBelow;
    merged->initrng(merged->xlo, rangeAbove->xhi, a, b);
    // The removed point becomes the midpoint of the merged range when its utility lies strictly
    // between the ends, so the curve still goes through it. Merging 0..40..100 with end utilities
    // 0 and 0.5, a point at 0.3 is kept as (40, 0.3), while one at 0.8 gives way to (50, 0.25).
    if (c > std::min(a, b) && c < std::max(a, b)) {
        merged->midlev->set(point);
        merged->midu->set(c);
    } else {
        merged->midlev->set((merged->xlo + merged->xhi) / 2);
        merged->midu->set((a + b) / 2);
    }
    merged->calcsuf();
    // The range below was widened to cover both, so the one above leaves the list. The pointers
    // are cleared before Rebuild so that nothing reads it there.
    workingSuf->ranges.Detach(rangeAbove);
    rangeAbove = rangeBelow = nullptr;
    selectedSplit = -1;
    selectedRange = nullptr;
    Rebuild();
    SelectRange(merged);
    EnableRangeButtons();
}

void SUFAssess::OnResetRange() {
    sufrng* r = selectedRange;
    if (!r || mode != kEditing) return;
    if (r->grpl() || r->grpu()) {
        if (AskYesNoCancel(u"Replace group assessment?") != IDYES) return;
        r->setnum(0, 0);
    }
    // Unlike a split, a reset keeps the undo records: the range stays the same, and its old
    // midpoint corner is enough to bring the point back.
    if (selectionBox && theMainFrame)
        theMainFrame->AddUndoItem(std::make_unique<UndoItem>(
            TGPoint(selectionBox->Left(), selectionBox->Top()), UndoItem::kChangeSuf));
    r->initrng(r->xlo, r->xhi, r->u(r->xlo), r->u(r->xhi));
    RedrawCurve();
    SelectRange(r);
    Invalidate(true);
    SetFocus();
}

// ---- ending ----

void SUFAssess::OnDone() {
    if (mode != kEditing) {
        FinishQuestion(true);
        return;
    }
    // Done from the menu or the toolbar leaves the keyboard in its box: what it holds is
    // taken first, as leaving the box would take it.
    TakeFocusedEdit();
    // Cleared after TakeFocusedEdit, because a value taken there can move a point and write a new
    // record.
    if (theMainFrame) theMainFrame->ClearUndo();
    tradeset* set = theAnalysis->curtrades();
    if (!workingSuf || !set) return;
    // From here TakeEdit and OnLButtonDown ignore input, so a box taken while the window closes
    // can't change the SUF being stored.
    closing = true;
    workingSuf->renorm();
    workingSuf->status = 2;
    StoreSufAndClose(workingSuf, shownMeasureOfSuf->index);
}

void SUFAssess::OnCancel() {
    if (mode != kEditing) {
        FinishQuestion(false);
        return;
    }
    if (theMainFrame) theMainFrame->ClearUndo();
    closing = true;
    // The selection points into the working SUF: the menus and toolbar asked before the
    // window closes must not read it.
    selectedRange = rangeAbove = rangeBelow = nullptr;
    selectedSplit = -1;
    workingSuf.reset();
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

// The window is gone: its point records with it, and the main frame settles the SUF (state
// 13, command 509) once the assessing flag is clear, so the posted command is let through.
void SUFAssess::OnDestroy() {
    closing = true;
    if (theMainFrame) theMainFrame->ClearUndo();
    DeleteEdits();
    DeleteButtons();
    CQZNAssess::OnDestroy();
    if (!theAnalysis || !theMainFrame) return;
    if (CQZNAssess::EndedWithTheAnalysis(*this)) return;
    theAnalysis->assessing = false;
    theAnalysis->assessstate = 13;
    theMainFrame->PostMessage(WM_COMMAND, ID_UPDATE_TOOLBAR, 0);
    theMainFrame->PostMessage(WM_COMMAND, ID_ASSESS_SUFS, 0);
}
