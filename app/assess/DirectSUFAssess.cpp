// The direct SUF window: rows, bars and their drags, typed utilities, Done and closing.
#include "app/assess/DirectSUFAssess.h"

#include <algorithm>
#include <cmath>

#include "app/assess/GroupQuestions.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/QuestionKinds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "app/views/ShownObjects.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "graphics/TGPoint.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"

using pxg::TGPoint;

// Shows one row per label or per alternative, each with a box and a draggable bar for its utility.
// Utilities are kept as 0 to 1 in workingSuf, while the boxes use the analysis's display scale;
// ToUnit and ToShown convert between them. Typing moves the bar and dragging rewrites the box, but
// the SUF gets these values only in OnDone, which then hands it over to be stored. A group answer
// goes into the SUF directly and rebuilds the picture. ItemOfRow links the sorted rows to the
// SUF's own order.
DirectSUFAssess::DirectSUFAssess() {
    viewId = IDR_DIRECT_SUF_ASSESSMENT;
}

DirectSUFAssess::~DirectSUFAssess() = default;

void DirectSUFAssess::TakeStart(ViewStart& start) {
    // The opener hands a duplicate of the measure's SUF, which the SUF pane made direct.
    if (auto* direct = dynamic_cast<directsuf*>(start.sufCopy.get())) {
        // Ownership moves only when the cast succeeded. Otherwise the start object keeps its SUF,
        // workingSuf stays null and OnInitialUpdate reports the wrong type.
        start.sufCopy.release();
        workingSuf.reset(direct);
    }
    frameWindow = start.frame;
}

const CommandMap& DirectSUFAssess::GetCommandMap() const {
    using M = CommandMap;
    using V = DirectSUFAssess;
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(kDone, &V::OnDone),
                           M::On(kCancel, &V::OnCancel),
                           M::On(ID_BEGIN_GROUP, &V::OnBeginGroupAssessment),
                           M::On(ID_END_GROUP, &V::OnEndGroupAssessment),
                           M::OnUpdate(kDone, &V::OnUpdateAlways),
                           M::OnUpdate(kCancel, &V::OnUpdateAlways),
                           M::OnUpdate(ID_END_GROUP, &V::OnUpdateEndGroup),
                           M::OnUpdate(ID_SORT, &V::OnUpdateSort),
                       });
    return map;
}

void DirectSUFAssess::OnUpdateSort(CCmdUI* ui) {
    // Label rows follow the label numbers, so sorting has a meaning only for alternatives.
    ui->Enable(!labelled);
}

// ---- opening ----

void DirectSUFAssess::ListShownObjects(ShownObjects& shown) {
    CQZNAssess::ListShownObjects(shown);
    shown.Add(assessedMeasure);
}

void DirectSUFAssess::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    if (!workingSuf || !workingSuf->meas) {
        ShowError(u"Incorrect SUF type");
        if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
        return;
    }
    assessedMeasure = workingSuf->meas;
    labelled = assessedMeasure->labelled;
    const int wanted = labelled ? assessedMeasure->numlabels() : theAnalysis->numalts();
    // Every row needs a utility to show and edit, so missing ones are filled with 1.0; extra ones
    // are left in place.
    while (workingSuf->utils.GetItemsInContainer() < wanted)
        workingSuf->utils.add(1.0);
    // The display scale may run downwards, for example from 100 to 0. Taking the smaller and
    // larger end gives the boxes a proper range in either case.
    editLow = std::min(theAnalysis->uscalelow, theAnalysis->uscalehigh);
    editHigh = std::max(theAnalysis->uscalelow, theAnalysis->uscalehigh);
    weightLower = editLow;
    weightUpper = editHigh;
    sortKey1 = theAnalysis->asortkey;
    sortDir1 = theAnalysis->asortorder;
    sortKind = labelled ? SORT_KIND_NONE : SORT_KIND_ALTERNATIVES;
    rowKind = cid::alter;
    hoveredBar = -1;
    horizontalShift = 0;
    BuildPicture();
    title = base::format(u"Assess %ss for %s", theAnalysis->word(vocab::utility),
                         assessedMeasure->name());
    SizeToPicture();
}

// ---- rows and scales ----

int DirectSUFAssess::Rows() const {
    if (!assessedMeasure) return 0;
    // Alternatives have no rows until BuildPicture has made the sort order, so callers get 0 and
    // not a null access before that.
    return labelled ? assessedMeasure->numlabels() : (order ? order->GetItemsInContainer() : 0);
}

// Gives the index into the SUF's utilities: the row itself for labels, the sorted alternative
// otherwise, and -1 outside the table.
int DirectSUFAssess::ItemOfRow(int row) const {
    if (row < 0 || row >= Rows()) return -1;
    return labelled ? row : order->i(row);
}

double DirectSUFAssess::ToUnit(double shown) const {
    return epschk(du(shown, theAnalysis, true));
}

double DirectSUFAssess::ToShown(double unit) const {
    return du(unit, theAnalysis, false);
}

// Turns a distance from the bar's left edge into a utility. Half of kBarLength gives 0.5; dragging
// left of the edge gives 0 and beyond the full length 1.
double DirectSUFAssess::UtilityOfLength(int length) {
    return std::clamp(static_cast<double>(length) / kBarLength, 0.0, 1.0);
}

number* DirectSUFAssess::UtilityNumber(int row) const {
    const int item = ItemOfRow(row);
    return item >= 0 ? workingSuf->utils.n(item) : nullptr;
}

// ---- picture ----

void DirectSUFAssess::BuildPicture() {
    // After Done or Cancel the working SUF may be gone, so a late rebuild must stop here.
    if (!workingSuf || closing) return;
    FreePictures();
    // The handles refer to rectangles of the previous picture, so they are dropped along with it.
    // The hovered index goes too, since the rows may come back in another order.
    bars.Flush();
    order.reset();
    hoveredBar = -1;
    if (!labelled)
        order.reset(setsort(theAnalysis, nullptr, sortlist::alternatives, sortKey1, sortDir1));
    const std::u16string utilityWord = theAnalysis->word(vocab::utility);
    AddAlignedLabel(400, 25, 30,
                    base::format(u"Please directly enter the %s for %s", utilityWord,
                                 assessedMeasure->name()),
                    6);
    AddTextButton(0, 300, 75, 70, 40, kDone, u"Done", 0, true);
    AddTextButton(0, 425, 75, 70, 40, kCancel, u"Cancel", 0, true);
    AddTextLabel(25, 155, 20, labelled ? u"Label" : theAnalysis->word(vocab::alternative));
    labelarr names;
    int y = kFirstRowY;
    for (int row = 0; row < Rows(); ++row, y += kRowStep) {
        const int item = ItemOfRow(row);
        alter* a = labelled ? nullptr : theAnalysis->a(item);
        std::u16string name = labelled ? assessedMeasure->labels->str(item) : a->name();
        const bool group = workingSuf->utils.isgrp(item);
        if (group) name += u" (G)";
        pxg::TLabel* label = AddTextLabel(25, y, 20, name, a);
        if (group) label->SetColorNum(9, 3, 2, monochrome, 0);
        names.Add(label);
    }
    // With names ending at 170, levels stand at 200, boxes at 275 and bars at 375. Labels have no
    // level column, so there the boxes stand at 200 and the bars at 300.
    int x = names.CalcCorners(space.get(), port.get()) + 30;
    if (!labelled) {
        AddTextLabel(x, 155, 20, theAnalysis->word(vocab::level));
        x += 75;
    }
    AddTextLabel(x, 155, 20, utilityWord);
    barOriginX = x + 100;
    y = kFirstRowY;
    for (int row = 0; row < Rows(); ++row, y += kRowStep) {
        const int item = ItemOfRow(row);
        if (!labelled)
            AddTextLabel(barOriginX - 175, y, 20,
                         base::format(u"%g", theAnalysis->a(item)->getlev(assessedMeasure)));
        const double u = workingSuf->utils.d(item);
        WtEdit* box = AddWeightEdit(barOriginX - 100, y - 5, 70, 30, row, ToShown(u));
        box->SetText(UtilityText(u, theAnalysis).c_str());
        // The bar's length is taken from the value the box now holds, so the two agree from the
        // start.
        const double shown = ToUnit(box->value);
        auto* rect = pxg::makerect(barOriginX, y + 2,
                                   barOriginX + static_cast<int>(kBarLength * shown), y + 20, 0,
                                   nullptr);
        rect->SetColorNum(11, 3, 2, monochrome, 0);
        overlay->Add(rect);
        auto* bar = new WtBar;
        // The handle only points at the rectangle, which was added to the overlay, so handles and
        // overlay have to be emptied together.
        bar->bar = rect;
        bar->mem = assessedMeasure;
        bar->SetZone(5, 5, 0);
        bars.Add(bar);
    }
    ShiftControls();
    // The pictures moved right by the shift; the handles are no graphics of theirs.
    for (int i = 0; i < bars.GetItemsInContainer(); ++i)
        bars.wb(i)->ShiftHandle(horizontalShift);
}

// ---- typing ----

void DirectSUFAssess::SetBarTo(int row, double unit) {
    WtBar* bar = bars.wb(row);
    if (!bar) return;
    // barOriginX is the position before the layout was shifted, so the shift is added here. With
    // an origin of 375 and a shift of 50, a bar starts at 425 and ends half of kBarLength further
    // right for 0.5.
    bar->SetEnd(barOriginX + horizontalShift + static_cast<int>(kBarLength * unit));
}

void DirectSUFAssess::ShowInEdit(int row, double unit) {
    if (row < 0 || row >= static_cast<int>(edits.size())) return;
    QZEdit& box = *edits[static_cast<std::size_t>(row)];
    box.SetText(UtilityText(unit, theAnalysis).c_str());
    // Set after the text, so the box ends with the full converted number whatever the text shows
    // or SetText does to the value.
    box.value = ToShown(unit);
}

void DirectSUFAssess::UpdateActiveEdit() {
    if (activeEdit && activeEditIndex >= 0) {
        // A number typed so far may lie outside the scale. The bar is held between empty and full
        // length, while the box keeps what was typed.
        SetBarTo(activeEditIndex, std::clamp(ToUnit(activeEdit->value), 0.0, 1.0));
        Invalidate(true);
    }
    CQZNAssess::UpdateActiveEdit();
}

// ---- the mouse ----

TGPoint DirectSUFAssess::ToDrawingUnits(CPoint client) {
    return DrawingPointOf(client);
}

void DirectSUFAssess::OnMouseMove(unsigned flags, CPoint point) {
    const TGPoint p = ToDrawingUnits(point);
    // A drag whose release never came (the button is up) stops where its last move left it.
    if (barDragging && !(flags & MK_LBUTTON)) barDragging = false;
    if (barDragging) {
        WtBar* bar = bars.wb(hoveredBar);
        // Measured from the bar's own left edge, which already includes the shift, so no
        // correction is needed.
        const double u = UtilityOfLength(p.x - bar->bar->Left());
        SetBarTo(hoveredBar, u);
        ShowInEdit(hoveredBar, u);
        Invalidate(true);
        // Returning here keeps hoveredBar fixed for the whole drag, even when the pointer strays
        // over another row's bar.
        return;
    }
    hoveredBar = bars.FindGrabbed(p);
    SetCursor(hoveredBar >= 0 ? LoadCursor(u"finger") : LoadCursor(nullptr, IDC_ARROW));
    CQZNAssess::OnMouseMove(flags, point);
}

void DirectSUFAssess::OnLButtonDown(unsigned flags, CPoint point) {
    const TGPoint p = ToDrawingUnits(point);
    // hoveredBar dates from the last mouse move, so the grab is tested again at the point of the
    // press before a drag begins.
    if (hoveredBar >= 0 && bars.wb(hoveredBar) && bars.wb(hoveredBar)->Grabs(p)) {
        number* u = UtilityNumber(hoveredBar);
        // One bar cannot stand for several respondents' answers, so a group utility refuses the
        // drag. OnDone likewise leaves such rows out.
        if (u && u->isgrp()) {
            ShowError(u"Can't adjust group level here");
        } else {
            SetCursor(LoadCursor(u"closedhand"));
            barDragging = true;
        }
    }
    CQZNAssess::OnLButtonDown(flags, point);
}

void DirectSUFAssess::OnCaptureChanged(CWnd* wnd) {
    // If another window takes the capture, the release may never arrive here, so the drag ends
    // now. Capture passing to this window itself leaves it running.
    if (wnd != this) barDragging = false;
    CQZNAssess::OnCaptureChanged(wnd);
}

void DirectSUFAssess::OnLButtonUp(unsigned flags, CPoint point) {
    if (barDragging) {
        barDragging = false;
        WtBar* bar = bars.wb(hoveredBar);
        // The release point is read again because the pointer may have moved since the last move
        // message; box and bar both take this final value.
        const double u = UtilityOfLength(ToDrawingUnits(point).x - bar->bar->Left());
        ShowInEdit(hoveredBar, u);
        SetBarTo(hoveredBar, u);
        controlsPlaced = false;
        Invalidate(true);
        SetCursor(LoadCursor(u"finger"));
    }
    CQZNAssess::OnLButtonUp(flags, point);
}

// ---- Done, Cancel, closing ----

void DirectSUFAssess::OnDone() {
    if (!workingSuf || closing) return;
    for (int row = 0; row < Rows() && row < static_cast<int>(edits.size()); ++row) {
        const int item = ItemOfRow(row);
        // Group utilities were stored when their question ended, so the box must not overwrite
        // them with a single number.
        if (workingSuf->utils.isgrp(item)) continue;
        auto* box = dynamic_cast<WtEdit*>(edits[static_cast<std::size_t>(row)].get());
        const double shown = box ? box->GetValue() : 0.0;
        // A box that still stands for the stored utility keeps it to the bit: read back
        // through a utility scale other than 0 to 1 it could move in its last digit.
        if (box && shown == ToShown(workingSuf->utils.d(item))) continue;
        workingSuf->utils.set(ToUnit(shown), item);
    }
    workingSuf->status = 2;
    if (labelled && workingSuf->utils.GetItemsInContainer() >= 2) {
        // Labels have to span the whole unit range. Utilities of 0.2, 0.5 and 0.8 give lo 0.2 and
        // hi 0.8, so the user is asked; 0, 0.4 and 1 pass without a question.
        double lo = 1e99, hi = -1e99;
        for (int i = 0; i < assessedMeasure->numlabels(); ++i) {
            lo = std::min(lo, workingSuf->utils.d(i));
            hi = std::max(hi, workingSuf->utils.d(i));
        }
        if ((lo != 0 || hi != 1) &&
            AskYesNoCancel(base::format(u"%s must range from %g to %g. Adjust?",
                                        theAnalysis->word(vocab::utility),
                                        theAnalysis->uscalelow, theAnalysis->uscalehigh)) != IDYES)
            return;
    }
    if (labelled) workingSuf->renorm();
    // The ranges depend on the utilities, so they are worked out last, after any renormalising.
    workingSuf->calcranges();
    // The SUF is offered through a local pointer, and workingSuf is null during the call. If it is
    // not stored, closing stays false and the SUF is taken back so the user can go on.
    std::unique_ptr<suf> stored(workingSuf.release());
    closing = StoreSufAndClose(stored, assessedMeasure->index);
    if (!closing) workingSuf.reset(static_cast<directsuf*>(stored.release()));
}

void DirectSUFAssess::OnCancel() {
    SetFocus();
    // Set before the SUF is deleted, so BuildPicture and OnDone do nothing while the posted close
    // is still waiting.
    closing = true;
    theAnalysis->assessstate = 13;
    workingSuf.reset();
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

// The working SUF, unless Done stored it, goes with the window; the SUF pane comes back once
// the assessing flag is clear, so the posted commands pass.
void DirectSUFAssess::OnDestroy() {
    closing = true;
    workingSuf.reset();
    bars.Flush();
    DeleteEdits();
    DeleteButtons();
    CQZNAssess::OnDestroy();
    if (!theAnalysis || !theMainFrame) return;
    // When the analysis itself is ending there is no SUF pane to come back to, so its state is
    // left alone and nothing is posted.
    if (CQZNAssess::EndedWithTheAnalysis(*this)) return;
    theAnalysis->assessing = false;
    theAnalysis->assessstate = 13;
    theMainFrame->PostMessage(WM_COMMAND, ID_ASSESS_SUFS, 0);
    theMainFrame->PostMessage(WM_COMMAND, ID_UPDATE_TOOLBAR, 0);
}

// ---- group questions ----

void DirectSUFAssess::OnBeginGroupAssessment() {
    if (Rows() == 0) return;
    // Without an active box the first row is asked about. The row is remembered because the active
    // box may have changed by the time the answers come back.
    questionRow = activeEditIndex >= 0 && activeEditIndex < Rows() ? activeEditIndex : 0;
    const int item = ItemOfRow(questionRow);
    QuestionRequest request;
    request.owner = this;
    request.kind = qkind::utility;
    request.first = assessedMeasure;
    request.value = workingSuf->utils.n(item);
    // A label is passed by its index and an alternative as an object, so the request names the
    // item in one of two ways.
    if (labelled)
        request.labelI = item;
    else
        request.second = theAnalysis->a(item);
    // True only when the utility was already a group number before the question; a first question
    // on a plain utility leaves it false.
    groupQuestionOpen = workingSuf->utils.isgrp(item);
    savedSlot = AskValueQuestion(request);
}

// The respondents answer on the display scale; the SUF holds 0..1.
void DirectSUFAssess::OnEndGroupAssessment() {
    groupQuestionOpen = false;
    // The question is closed before the checks, so it does not stay open even when there is no
    // answer or row to store.
    std::unique_ptr<number> taken = CloseValueQuestion(savedSlot);
    const int item = ItemOfRow(questionRow);
    if (!taken || item < 0 || !workingSuf) return;
    const double low = theAnalysis->uscalelow, high = theAnalysis->uscalehigh;
    // Maps the display scale onto 0 to 1. With a scale from 20 to 120 the factor is 0.01 and the
    // offset -0.2, so an answer of 70 becomes 0.5. Equal ends would divide by zero, so the answers
    // then stay unchanged.
    if (high != low) taken->xform(1.0 / (high - low), -low / (high - low));
    workingSuf->utils.set(taken.release(), item);
    // Rebuilding refreshes the box, the bar and the " (G)" mark of the row from the number just
    // stored.
    BuildPicture();
    Invalidate(true);
}
