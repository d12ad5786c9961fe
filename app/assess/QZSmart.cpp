// The SMART swing-weight window: swings typed or dragged on bars, with undo.
#include "app/assess/QZSmart.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/assess/GroupQuestions.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "graphics/TGPoint.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/member.h"
#include "model/core/nvect.h"
#include "model/core/qzint.h"
#include "model/core/qzvect.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

using pxg::TGPoint;

QZSmart::QZSmart() {
    viewId = IDR_SMART_ASSESSMENT;
}

QZSmart::~QZSmart() = default;

// Sets the window's starting state. BuildPicture returns early while swings is null, so this must
// run before the first picture is made.
void QZSmart::InitMethod() {
    weightLower = 0.0;
    weightUpper = 100.0;
    smart = dynamic_cast<smartmuf*>(assessedMuf);
    // The window works on its own duplicate of the MUF's points, so typed and dragged swings leave
    // the MUF alone until StoreMethodData copies them back. A MUF that is not a smartmuf gives an
    // empty vector.
    swings.reset(smart ? smart->points.dup() : new nvect);
    valueColumnX = 375;
    firstRowY = 257;
    editOffsetY = 23;
    hoveredBar = -1;
    activeRow = -1;
    firstBuild = true;
    barDragging = false;
}

int QZSmart::SwingOfLength(int length) {
    // Integer division drops the fraction and the clamp catches a mouse beyond either end: 250
    // units give 62, 399 give 99, 430 give 107 and so 100, and -30 gives 0.
    return std::clamp(length * 100 / kSwingBarLength, 0, 100);
}

bool QZSmart::IsGroupValue(int member) {
    return swings && swings->isgrp(member);
}

// ---- picture ----

void QZSmart::AddInstructions() {
    const std::u16string goalName = assessedMuf->mgoal->name();
    AddInstruction(400, 25, 30, base::format(u"Please enter the swing weights for %s", goalName));
    AddInstruction(400, 60, 20,
                   u"Swing weights must be between 0 and 100.  One swing should equal 100.");
    AddInstruction(400, 90, 20,
                   u"Swings indicate importance of going from least to most preferred level");
}

namespace {

constexpr int kHeadingSize = 15;

std::vector<std::u16string> SwingHeadingLines() {
    return {u"Swing", u"Weight", u"(100 = most imp.)"};
}

} // namespace

void QZSmart::AddValueHeading(int y, int x) {
    // BuildPicture passes these same lines to ValueColumnAfter when it places the column, so the
    // room reserved and the text drawn stay in step.
    const std::vector<std::u16string> lines = SwingHeadingLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        AddInstruction(x, y + 22 * static_cast<int>(i), kHeadingSize, lines[i]);
}

// The ticks rise a little above the bar, and stop short of the value box of the row above
// (its foot is 7 units above this row).
void QZSmart::AddScale(int y, int x) {
    auxiliary->Add(pxg::makeline(x, y + 5, x + kSwingBarLength, y + 5, 1));
    // Eleven ticks, 40 units apart, mark each 10 points of swing, at the 4 units per point that
    // the bars use.
    for (int i = 0; i <= 10; ++i)
        auxiliary->Add(pxg::makeline(x + 40 * i, y - 4, x + 40 * i, y + 20, 1));
}

void QZSmart::BuildPicture() {
    if (!assessedMuf || stored || !swings) return;
    TGPoint remembered = BeginLayout();
    FreePictures();
    // Each WtBar points at a rectangle in the overlay, so the bars are dropped together with the
    // pictures. hoveredBar is an index into this list and has to be reset with it.
    bars.Flush();
    hoveredBar = -1;
    AddInstructions();
    doneButton = AddTextButton(0, 300, 125, 70, 40, kDone, u"Done", 0, true);
    cancelButton = AddTextButton(0, 425, 125, 70, 40, kCancel, u"Cancel", 0, true);
    rowStep = 55;
    const int n = assessedMuf->members.GetItemsInContainer();
    // Rows are sorted by swing on the first build or when the number of members has changed. Other
    // rebuilds, such as the one after a typed swing, keep the order so that rows do not jump under
    // the user.
    if (firstBuild || !rowOrder || Rows() != n) {
        std::vector<double> values;
        for (int k = 0; k < n; ++k)
            values.push_back(swings->d(k));
        SortRows(values);
        firstBuild = false;
    }
    // The column's place must be known before the rows are laid out: the boxes, bars and scales
    // all start from valueColumnX.
    valueColumnX =
        ValueColumnAfter(AddMemberColumns(180, 17, 15, 15), SwingHeadingLines(), kHeadingSize);
    AddValueHeading(180, valueColumnX);
    int y = firstRowY;
    for (int row = 0; row < Rows(); ++row, y += rowStep) {
        const int e = MemberOfRow(row);
        WtEdit* box = AddValueEdit(e, valueColumnX, y + editOffsetY, 70, 25, row, swings->d(e));
        // A swing point is 4 units wide, so a swing of 62.5 draws a bar of 250 units and 100 fills
        // kSwingBarLength.
        auto* rect = pxg::makerect(valueColumnX, y + 2,
                                   valueColumnX + static_cast<int>(4 * box->value), y + 20, 0,
                                   nullptr);
        member* m = assessedMuf->members.mem(e);
        rect->SetColorNum(m->isA() == cid::goal ? 9 : 11, 3, 2, monochrome, 0);
        overlay->Add(rect);
        AddScale(y, valueColumnX);
        auto* bar = new WtBar;
        bar->bar = rect;
        bar->mem = m;
        bar->SetZone(20, 15, 5);
        // Bars are added in row order, which makes a bar's index its row number. The code that
        // passes hoveredBar to MemberOfRow or uses it to index edits depends on this.
        bars.Add(bar);
    }
    AddAfterRows(y, Rows());
    // The bars were placed without the horizontal shift. Once the layout is ended each handle is
    // moved by it, and later calls of SetEnd add the same shift to valueColumnX.
    EndLayout(remembered);
    for (int i = 0; i < bars.GetItemsInContainer(); ++i)
        bars.wb(i)->ShiftHandle(horizontalShift);
}

// ---- swings shown and undone ----

void QZSmart::ShowSwing(int row, double swing) {
    // Sets the box's text and its value together, but not swings. The new figure reaches swings
    // when UpdateActiveEdit or CollectValues reads the box.
    if (row < 0 || row >= static_cast<int>(edits.size())) return;
    QZEdit& box = *edits[static_cast<std::size_t>(row)];
    box.SetText(base::format(u"% -.2f", swing).c_str());
    box.value = swing;
}

// Takes a row, where SetSwing takes a member. It changes the box and the bar without rebuilding
// the picture, so it also serves to put back a cancelled drag.
void QZSmart::SetBarSwing(double swing, int row) {
    ShowSwing(row, swing);
    if (WtBar* bar = bars.wb(row))
        bar->SetEnd(valueColumnX + static_cast<int>(4 * swing) + horizontalShift);
    Invalidate(true);
}

void QZSmart::SetSwing(double swing, int member) {
    if (!swings || member < 0 || member >= swings->GetItemsInContainer()) return;
    swings->set(swing, member);
    if (WtBar* bar = bars.wb(activeRow))
        bar->SetEnd(valueColumnX + static_cast<int>(4 * swing) + horizontalShift);
    Invalidate(true);
    // The rebuild makes new boxes, so the one to go on in is looked up by its id afterwards and
    // not held by pointer across the call. Its text is selected so that typing replaces it.
    BuildPicture();
    if (QZEdit* next = FindEditById(refocusId)) {
        next->SetFocus();
        next->SetSel(0, next->GetWindowTextLength(), true);
    }
}

void QZSmart::UpdateActiveEdit() {
    if (!review && activeRow >= 0 && activeRow < static_cast<int>(edits.size())) {
        const double x = edits[static_cast<std::size_t>(activeRow)]->value;
        const int e = MemberOfRow(activeRow);
        // A box value that differs from the stored swing is an entry not yet taken over. Equal
        // values add no undo record and cause no rebuild.
        if (e >= 0 && x != swings->d(e)) {
            // The record must be made before SetSwing, which overwrites the old swing that is read
            // here.
            if (theMainFrame)
                theMainFrame->AddUndoItem(
                    std::make_unique<UndoItem>(swings->d(e), e, UndoItem::kChangeSwing));
            SetSwing(x, e);
        }
    }
    DirectAssWin::UpdateActiveEdit();
}

// ---- dragging ----

void QZSmart::OnMouseMove(unsigned flags, CPoint point) {
    if (review) return CQZNAssess::OnMouseMove(flags, point);
    // A drag whose release never came (the button is up) ends where it began.
    if (barDragging && !(flags & MK_LBUTTON)) CancelBarDrag();
    // Returning here keeps hoveredBar fixed during a drag, so the bar stays held even when the
    // mouse strays off its handle.
    if (barDragging) return DragTo(point);
    hoveredBar = bars.FindGrabbed(DrawingPointOf(point));
    SetCursor(hoveredBar >= 0 ? LoadCursor(u"finger") : LoadCursor(nullptr, IDC_ARROW));
    CQZNAssess::OnMouseMove(flags, point);
}

void QZSmart::OnLButtonDown(unsigned flags, CPoint point) {
    if (review) return;
    WtBar* bar = bars.wb(hoveredBar);
    if (bar && bar->Grabs(DrawingPointOf(point))) {
        // CollectValues takes a group swing from the respondents' answers and not from the box, so
        // dragging its bar would have no effect on the weights.
        if (swings->isgrp(MemberOfRow(hoveredBar))) {
            ShowError(u"Can't adjust group level here");
        } else {
            SetCursor(LoadCursor(u"closedhand"));
            StartDrag(point, flags);
        }
    }
    CQZNAssess::OnLButtonDown(flags, point);
}

void QZSmart::OnLButtonUp(unsigned flags, CPoint point) {
    if (review) return;
    if (barDragging) {
        // The release point counts as the last move. DragTo has to come before EndDrag, because it
        // does nothing once barDragging is cleared.
        DragTo(point);
        EndDrag();
    }
    SetCursor(LoadCursor(u"finger"));
    CQZNAssess::OnLButtonUp(flags, point);
}

void QZSmart::StartDrag(CPoint, unsigned) {
    WtBar* bar = bars.wb(hoveredBar);
    if (!bar) return;
    if (barDragging) ShowError(u"starting drag error");
    // The start is read from the box and not from swings, since an earlier drag may so far have
    // changed the box alone.
    dragStartSwing_ = hoveredBar < static_cast<int>(edits.size())
                          ? edits[static_cast<std::size_t>(hoveredBar)]->value
                          : 0.0;
    dragLength = bar->Length();
    barDragging = true;
}

void QZSmart::CancelBarDrag() {
    if (!barDragging) return;
    barDragging = false;
    // DragTo moves the bar and leaves the box alone, so the box still holds the swing from before
    // the drag.
    if (hoveredBar >= 0 && hoveredBar < static_cast<int>(edits.size()))
        SetBarSwing(edits[static_cast<std::size_t>(hoveredBar)]->value, hoveredBar);
}

void QZSmart::OnCaptureChanged(CWnd* wnd) {
    // EndDrag clears barDragging before the base button-up handler runs, so capture given up in
    // that handler finds no drag to cancel.
    if (wnd != this) CancelBarDrag();
    DirectAssWin::OnCaptureChanged(wnd);
}

// The bar follows the mouse between its start and 400 units, the box shows the whole swing.
void QZSmart::DragTo(CPoint point) {
    WtBar* bar = bars.wb(hoveredBar);
    if (!barDragging || review || !bar) return;
    // The length is kept unclamped while the bar is held to its scale: a mouse 450 units from the
    // left end gives a length of 450, a bar of 400 and, in SwingOfLength, a swing of 100.
    dragLength = DrawingPointOf(point).x - bar->bar->Left();
    bar->SetEnd(bar->bar->Left() + std::clamp(dragLength, 0, kSwingBarLength));
    Invalidate(true);
}

// The drag is recorded for Undo once it is let go: a drag cut short leaves no record.
void QZSmart::EndDrag() {
    barDragging = false;
    // This record carries the row, whereas the one for a typed swing carries the member. They
    // match the arguments of SetBarSwing and SetSwing.
    if (theMainFrame)
        theMainFrame->AddUndoItem(
            std::make_unique<UndoItem>(dragStartSwing_, hoveredBar, UndoItem::kChangeBarSwing));
    ApplyDrag();
}

int QZSmart::SwingFromDrag() {
    if (hoveredBar < 0) return 0;
    const int swing = SwingOfLength(dragLength);
    ShowSwing(hoveredBar, swing);
    return swing;
}

void QZSmart::ApplyDrag() {
    const int swing = SwingFromDrag();
    // The bar snaps to the whole swing now in the box: a length of 251 gives 62, so the bar ends
    // at 248 units.
    if (WtBar* bar = bars.wb(hoveredBar))
        bar->SetEnd(valueColumnX + 4 * swing + horizontalShift);
    Invalidate(true);
}

// ---- values ----

// The constants hold the slot's swings as their values: the respondent the set shows may be
// another, so what the set shows (cv) is not what is normalised.
void QZSmart::NormalizeConstants(int slot) {
    double sum = 0.0;
    for (int k = 0; k < workingConstants->GetItemsInContainer(); ++k)
        sum += workingConstants->n(k)->value;
    // If all swings are zero, dividing by 1 leaves all weights at zero. Otherwise swings of 100,
    // 60 and 40 add up to 200 and become 0.5, 0.3 and 0.2.
    if (sum == 0) sum = 1;
    for (int k = 0; k < workingConstants->GetItemsInContainer(); ++k) {
        number* x = workingConstants->n(k);
        const double v = x->value / sum;
        if (x->isgrp())
            x->set(v, slot);
        else
            x->set(v);
    }
}

namespace {

double BoxValue(std::vector<std::unique_ptr<QZEdit>>& edits, int row, double fallback) {
    if (row < 0 || row >= static_cast<int>(edits.size())) return fallback;
    auto* box = dynamic_cast<WtEdit*>(edits[static_cast<std::size_t>(row)].get());
    return box ? box->GetValue() : fallback;
}

} // namespace

// Reads the swings, turns them into weights in workingConstants and lists the weights in row order
// in displayValues. One group swing is enough to send all members down the second path.
void QZSmart::CollectValues() {
    const int n = workingConstants->GetItemsInContainer();
    bool group = false;
    for (int k = 0; k < swings->GetItemsInContainer(); ++k)
        group = group || swings->isgrp(k);
    displayValues->Flush();
    if (!group) {
        // With no group swing the weights are plain numbers, so constants left as group numbers
        // are replaced, keeping the value they show.
        for (int k = 0; k < n; ++k)
            if (workingConstants->isgrp(k))
                workingConstants->set(makenumber(workingConstants->d(k)), k);
        for (int row = 0; row < Rows(); ++row) {
            const int e = MemberOfRow(row);
            const double x = BoxValue(edits, row, swings->d(e));
            swings->set(x, e);
            workingConstants->set(x, e);
        }
        NormalizeConstants(0);
        for (int row = 0; row < Rows(); ++row)
            displayValues->add(workingConstants->d(MemberOfRow(row)));
        return;
    }
    // Each weight is divided by the sum of the swings, so a single group swing makes all the
    // weights differ by respondent. That is why all constants become group numbers here.
    for (int k = 0; k < n; ++k)
        if (!workingConstants->isgrp(k))
            workingConstants->set(makegrpnum(workingConstants->d(k), 0, theAnalysis), k);
    tradeset* set = theAnalysis->curtrades();
    // Read before the loop, which selects one slot after another; both vectors are set back to
    // this slot at the end.
    const int current = CurrentSlot();
    // Slot 0 is worked out even when there is no trade set or its group is empty.
    const int slots = set ? std::max(set->grpsize(), 1) : 1;
    for (int j = 0; j < slots; ++j) {
        swings->setnum(j, respcode::select);
        workingConstants->setnum(j, respcode::select);
        bool answered = false;
        for (int row = 0; row < Rows(); ++row) {
            const int e = MemberOfRow(row);
            double x;
            if (swings->isgrp(e)) {
                auto* g = static_cast<grpnum*>(swings->n(e));
                answered = answered || g->getass(j);
                // A respondent without an answer of his own takes the swing of slot 0.
                x = g->getass(j) ? g->getv(j) : g->v(0);
            } else {
                // A swing that is not a group's is the same for all respondents, so the box's
                // value goes into each slot.
                x = BoxValue(edits, row, swings->d(e));
                swings->set(x, e);
            }
            workingConstants->n(e)->set(x, j);
        }
        NormalizeConstants(j);
        // A respondent who answered a swing has weights of his own, and his computations read
        // them only when they are marked his; one who answered none keeps the consensus'.
        if (answered)
            for (int k = 0; k < n; ++k)
                static_cast<grpnum*>(workingConstants->n(k))->setass(true, j);
        if (j == 0)
            for (int row = 0; row < Rows(); ++row)
                displayValues->add(workingConstants->d(MemberOfRow(row)));
    }
    swings->setnum(current, respcode::select);
    workingConstants->setnum(current, respcode::select);
}

void QZSmart::StoreMethodData() {
    if (!smart) return;
    smart->points.Flush();
    // Duplicates are stored, so that the MUF and the window do not share numbers and either can be
    // freed on its own.
    for (int k = 0; k < swings->GetItemsInContainer(); ++k)
        smart->points.Add(swings->n(k)->dup());
}

// ---- group questions ----

void QZSmart::OnBeginGroupAssessment() {
    if (review || Rows() == 0) return;
    if (activeRow < 0) activeRow = 0;
    // The row is remembered because OnEndGroupAssessment needs it to know whose swing the answer
    // is. With no active row the question is about the first one.
    questionRow = std::min(activeRow, Rows() - 1);
    const int e = MemberOfRow(questionRow);
    AskRowQuestion(3, assessedMuf->members.mem(e), swings->n(e));
}

void QZSmart::OnEndGroupAssessment() {
    std::unique_ptr<number> taken = CloseValueQuestion(savedSlot);
    const int e = MemberOfRow(questionRow);
    // When no number was taken the old swing stays. Otherwise swings takes over the number, and
    // the rebuild shows it in the box and bar.
    if (!taken || review || e < 0) return;
    swings->set(taken.release(), e);
    activeRow = questionRow;
    BuildPicture();
    Invalidate(true);
}

// The swing records act on this window only: they go with it.
void QZSmart::OnDestroy() {
    bars.Flush();
    if (theMainFrame) theMainFrame->ClearUndo();
    DirectAssWin::OnDestroy();
}
