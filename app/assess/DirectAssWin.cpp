// The direct weight entry window: layout, Done, Redo, OK, Cancel and closing.
#include "app/assess/DirectAssWin.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "graphics/TGPoint.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/member.h"
#include "model/core/nvect.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/muf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CButton.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"

using pxg::TGPoint;

// Lets the user type one constant per member of a MUF, review them as bars and store them.
// OnInitialUpdate copies the MUF's constants into workingConstants, and BuildPicture sorts them
// into rows with one box each. Done runs CollectValues, which reads the boxes by row into
// displayValues, scales them and writes them back by member; Redo rebuilds the boxes from there.
// Only OK touches the MUF itself. Two index spaces run through the code: rows on screen and member
// positions in the MUF, joined by rowOrder.
DirectAssWin::DirectAssWin() {
    viewId = IDR_DIRECT_WEIGHT_ENTRY;
}

DirectAssWin::~DirectAssWin() = default;

void DirectAssWin::TakeStart(ViewStart& start) {
    assessedMuf = start.mufAssessed;
    frameWindow = start.frame;
}

int DirectAssWin::CurrentSlot() {
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    return set ? set->curmem : 0;
}

const CommandMap& DirectAssWin::GetCommandMap() const {
    using M = CommandMap;
    using V = DirectAssWin;
    // The map is a static local, built at the first call and shared by later windows. It is given
    // the base class's map, so the assessment window's own commands stay reachable beside these.
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(kDone, &V::OnDone),
                           M::On(kRedo, &V::OnRedo),
                           M::On(kOK, &V::OnOK),
                           M::On(kCancel, &V::OnCancel),
                           M::On(ID_BEGIN_GROUP, &V::OnBeginGroupAssessment),
                           M::On(ID_END_GROUP, &V::OnEndGroupAssessment),
                           M::OnUpdate(kDone, &V::OnUpdateAlways),
                           M::OnUpdate(kRedo, &V::OnUpdateAlways),
                           M::OnUpdate(kOK, &V::OnUpdateAlways),
                           M::OnUpdate(kCancel, &V::OnUpdateAlways),
                           M::OnUpdate(ID_END_GROUP, &V::OnUpdateEndGroup),
                       });
    return map;
}

// ---- opening ----

void DirectAssWin::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    CWaitCursor wait;
    doneButton = cancelButton = redoButton = nullptr;
    displayValues = std::make_unique<qzvect>();
    // Without a MUF there is nothing to lay out. The close is posted, so this call finishes before
    // the frame handles it, and BuildPicture also returns at once on a null MUF.
    if (!assessedMuf) {
        if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
        return;
    }
    // The isA test comes first, so the cast is made only on a directmuf. Scaling to a sum of 1
    // applies to the additive form alone; any other MUF keeps its constants as typed.
    adjust = assessedMuf->isA() == cid::directmuf &&
             static_cast<directmuf*>(assessedMuf)->additive;
    // The window edits a duplicate, so Cancel can drop everything without touching the MUF's own
    // constants.
    workingConstants.reset(assessedMuf->weights.dup());
    weightLower = 0.0;
    // Values that will be divided by their sum may be of any size, such as 2, 3 and 5, so the
    // upper bound is practically open. Unadjusted constants must each fit in 0 to 1 as typed.
    weightUpper = adjust ? 1e99 : 1.0;
    weightEditFlag = false;
    review = cancelled = stored = false;
    instructions.clear();
    rowOrder.reset();
    valueColumnX = 650;
    firstRowY = 285;
    activeRow = 0;
    // Runs after the defaults above, so a subclass can replace them, and before the first build,
    // which already uses them.
    InitMethod();
    BuildPicture();
    title = base::format(u"Assess %ss for %s", theAnalysis->word(vocab::weight),
                         assessedMuf->mgoal->name());
    SizeToPicture();
}

// Both lists hold plain pointers to graphics in the picture. They are emptied first so that none
// outlives its graphic, and the button pointers are nulled for the same reason.
void DirectAssWin::FreePictures() {
    instructions.clear();
    reviewBars.clear();
    CQZNAssess::FreePictures();
    doneButton = cancelButton = redoButton = nullptr;
}

QZEdit* DirectAssWin::SetActiveEdit(QZEdit* edit) {
    CQZNAssess::SetActiveEdit(edit);
    // A negative index means no box is active. activeRow then keeps the last row used, so a group
    // command chosen from a menu still knows which constant is meant.
    if (activeEditIndex >= 0) activeRow = activeEditIndex;
    return edit;
}

// ---- rows ----

int DirectAssWin::Rows() const {
    return rowOrder ? rowOrder->GetItemsInContainer() : 0;
}

// Answers -1 for a row outside the table, or before the first sort when there is no row order;
// callers must test for it before indexing the MUF.
int DirectAssWin::MemberOfRow(int row) const {
    return row >= 0 && row < Rows() ? rowOrder->i(row) : -1;
}

double DirectAssWin::DisplayValue(int row) const {
    return row >= 0 && row < displayValues->GetItemsInContainer() ? displayValues->d(row) : 0.0;
}

// The MUF's own members, largest value first, equal values in member order (the order the
// sort of a goal's MUF members gives, taken from the MUF the window holds).
void DirectAssWin::SortRows(const std::vector<double>& memberValues) {
    std::vector<int> order(memberValues.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = static_cast<int>(k);
    // The vector being sorted holds member positions, compared by their values. Values 0.2, 0.5,
    // 0.5 for members 0, 1, 2 give the row order 1, 2, 0; the stable sort keeps member 1 ahead of
    // its equal, member 2.
    std::stable_sort(order.begin(), order.end(), [&memberValues](int a, int b) {
        return memberValues[static_cast<std::size_t>(a)] > memberValues[static_cast<std::size_t>(b)];
    });
    rowOrder = std::make_unique<qzint>();
    for (int k : order)
        rowOrder->add(k);
    // Display values are stored by row, so those of the previous order would now belong to the
    // wrong members.
    displayValues->Flush();
}

bool DirectAssWin::IsGroupValue(int member) {
    return workingConstants && workingConstants->isgrp(member);
}

// ---- picture ----

pxg::TGraphic* DirectAssWin::AddInstruction(int x, int y, int size, std::u16string_view text) {
    pxg::TGraphic* label = AddAlignedLabel(x, y, size, text, 6);
    instructions.push_back(label);
    return label;
}

TGPoint DirectAssWin::BeginLayout() {
    TGPoint remembered = ClientToDrawing();
    ScrollToDrawingPoint(TGPoint(0, 0));
    return remembered;
}

void DirectAssWin::EndLayout(const TGPoint& remembered) {
    ShiftControls();
    ScrollToDrawingPoint(remembered);
}

void DirectAssWin::AddInstructions() {
    const std::u16string goalName = assessedMuf->mgoal->name();
    AddInstruction(400, 25, 30,
                   base::format(u"Please directly enter the scaling constants for %s", goalName));
    if (adjust) {
        AddInstruction(400, 90, 25, u"Scaling constants will be adjusted to sum to 1.0");
    } else {
        AddInstruction(400, 60, 25, u"Scaling constants must be between 0.0 and 1.0");
        AddInstruction(400, 90, 25, u"Scaling constants will not be adjusted. 0.0 not allowed");
    }
}

std::vector<std::u16string> DirectAssWin::ValueHeadingLines() const {
    return {u"Scaling", u"Constant", base::format(u"(%s)", theAnalysis->word(vocab::weight))};
}

void DirectAssWin::AddValueHeading(int y, int x) {
    const std::vector<std::u16string> lines = ValueHeadingLines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        AddInstruction(x, y + 22 * static_cast<int>(i), 20, lines[i]);
}

// The heading is centred on the column's left edge: the column starts far enough right that
// the heading's left half clears the level columns.
int DirectAssWin::ValueColumnAfter(int columnsRight, const std::vector<std::u16string>& heading,
                                   int size) {
    int widest = 0;
    for (const std::u16string& line : heading)
        widest = std::max(widest, TextWidth(line, size));
    // With a widest line of 100 units the column starts 65 to the right: 50 for the heading's left
    // half and 15 of clearance. Lines up to 30 wide get the minimum of 30.
    return columnsRight + std::max(30, widest / 2 + 15);
}

int DirectAssWin::AddMemberColumns(int headingY, int headingStep, int headingSize,
                                   int unitsSize) {
    tradeset* set = theAnalysis->curtrades();
    labelarr column;
    int y = firstRowY;
    for (int row = 0; row < Rows(); ++row, y += rowStep) {
        const int k = MemberOfRow(row);
        member* m = assessedMuf->members.mem(k);
        std::u16string name = std::u16string(m->longname()).substr(0, 256);
        // A unitsSize of 0 puts the units in brackets after the name; a positive size puts them in
        // a label of their own, 22 units below. The row step must leave room for that second line.
        if (unitsSize == 0) name = base::format(u"%s (%s)", name, m->getunits());
        if (IsGroupValue(k)) name += u" (G)";
        pxg::TLabel* label = AddTextLabel(25, y, 20, name, m);
        if (IsGroupValue(k)) label->SetColorNum(9, 3, 2, monochrome, 0);
        column.Add(label);
        if (unitsSize > 0)
            column.Add(AddTextLabel(25, y + 22, unitsSize, base::format(u"(%s)", m->getunits())));
    }
    // All columns collect in the same labelarr, so each CalcCorners call gives the right edge of
    // everything placed so far, and 30 is the gap before the next column.
    int x = column.CalcCorners(space.get(), port.get()) + 30;
    const std::u16string levelWord = theAnalysis->word(vocab::level);
    for (int kind : {0, 1}) {
        column.Add(AddTextLabel(x, headingY, headingSize, kind == 0 ? u"Least" : u"Most"));
        column.Add(AddTextLabel(x, headingY + headingStep, headingSize, u"Preferred"));
        column.Add(AddTextLabel(x, headingY + 2 * headingStep, headingSize, levelWord));
        y = firstRowY;
        for (int row = 0; row < Rows(); ++row, y += rowStep) {
            member* m = assessedMuf->members.mem(MemberOfRow(row));
            column.Add(AddTextLabel(x, y, 20, TakeText(m->upref(kind, set))));
        }
        x = column.CalcCorners(space.get(), port.get()) + 30;
    }
    // Takes off the gap added after the last column, so the caller gets the true right edge.
    return x - 30;
}

void DirectAssWin::BuildPicture() {
    // Once the values are stored the window is on its way out, and a late rebuild would only bring
    // the boxes back.
    if (!assessedMuf || stored) return;
    TGPoint remembered = BeginLayout();
    FreePictures();
    AddInstructions();
    doneButton = AddTextButton(0, 300, 125, 70, 40, kDone, u"Done", 0, true);
    cancelButton = AddTextButton(0, 425, 125, 70, 40, kCancel, u"Cancel", 0, true);
    rowStep = 40;
    // Boxes are matched to members by their row, so the old ones must go before SortRows changes
    // which member a row shows.
    DeleteEdits();
    const int n = assessedMuf->members.GetItemsInContainer();
    std::vector<double> values;
    for (int k = 0; k < n; ++k)
        values.push_back(workingConstants->d(k));
    // SortRows expects the value of member k at index k, which is how the loop above fills the
    // vector.
    SortRows(values);
    valueColumnX = ValueColumnAfter(AddMemberColumns(180, 22, 20, 0), ValueHeadingLines(), 20);
    editOffsetY = -5;
    AddValueHeading(180, valueColumnX);
    int y = firstRowY;
    for (int row = 0; row < Rows(); ++row, y += rowStep) {
        const int k = MemberOfRow(row);
        // The row is passed as the box's index, so the collecting loops can pair edits[row] with
        // MemberOfRow(row). The boxes must be added in row order for that to hold.
        AddValueEdit(k, valueColumnX, y + editOffsetY, 70, 30, row, workingConstants->d(k));
    }
    AddAfterRows(y, Rows());
    EndLayout(remembered);
    // A MUF without members has no boxes, hence the test before the first one takes the focus.
    if (!edits.empty()) edits.front()->SetFocus();
}

WtEdit* DirectAssWin::AddValueEdit(int, int x, int y, int width, int height, int row,
                                   double value) {
    return AddWeightEdit(x, y, width, height, row, value);
}

// ---- values ----

// Values that sum to 1 within rounding are kept as they are: weights entered in an earlier
// session and taken again without a change keep their every bit.
void DirectAssWin::AdjustValues() {
    const int m = static_cast<int>(edits.size());
    double sum = 0.0;
    for (int i = 0; i < m && i < displayValues->GetItemsInContainer(); ++i)
        sum += displayValues->d(i);
    // A sum that is zero, negative or not a number cannot be a divisor, so such values stay as
    // they are. Otherwise 2, 3 and 5 sum to 10 and become 0.2, 0.3 and 0.5.
    if (!adjust || !(sum > 0) || sumsto1(sum, displayValues->GetItemsInContainer())) return;
    for (int i = 0; i < displayValues->GetItemsInContainer(); ++i)
        displayValues->set(displayValues->d(i) / sum, i);
}

void DirectAssWin::ReadPlainRows(nvect& values) {
    for (int row = 0; row < Rows() && row < static_cast<int>(edits.size()); ++row) {
        const int k = MemberOfRow(row);
        auto* box = dynamic_cast<WtEdit*>(edits[static_cast<std::size_t>(row)].get());
        // Members with a group number are passed over, since writing a plain number here would
        // replace their respondents' answers.
        if (box && !values.isgrp(k)) values.set(box->GetValue(), k);
    }
}

void DirectAssWin::CollectTypedValues() {
    displayValues->Flush();
    for (int row = 0; row < Rows() && row < static_cast<int>(edits.size()); ++row) {
        auto* box = dynamic_cast<WtEdit*>(edits[static_cast<std::size_t>(row)].get());
        // A row whose box is not a WtEdit keeps its working constant, so displayValues still gets
        // exactly one entry per row read.
        displayValues->add(box ? box->GetValue() : workingConstants->d(MemberOfRow(row)));
    }
    // The scaling comes between reading and writing back, so the working constants receive the
    // adjusted values and not the typed ones.
    AdjustValues();
    for (int row = 0; row < Rows(); ++row) {
        const int k = MemberOfRow(row);
        // A constant that was a group number in a single-respondent set becomes plain.
        if (workingConstants->isgrp(k)) workingConstants->set(makenumber(0.0), k);
        workingConstants->set(displayValues->d(row), k);
    }
}

namespace {

bool AnyGroupValue(const nvect& values) {
    for (int k = 0; k < values.GetItemsInContainer(); ++k)
        if (values.isgrp(k)) return true;
    return false;
}

// Every plain number of the vector becomes a group number holding its value.
void MakeAllGroup(nvect& values) {
    for (int k = 0; k < values.GetItemsInContainer(); ++k)
        if (!values.isgrp(k)) values.set(makegrpnum(values.d(k), 0, theAnalysis), k);
}

// The cast is unchecked: call this only after MakeAllGroup has turned every constant of the vector
// into a group number.
grpnum* GroupAt(nvect& values, int k) {
    return static_cast<grpnum*>(values.n(k));
}

} // namespace

void DirectAssWin::CollectValues() {
    tradeset* set = theAnalysis->curtrades();
    const int slots = set ? set->grpsize() : 0;
    // With fewer than two respondents, or no group number at all, there is one set of values and
    // the plain path is enough.
    if (slots < 2 || !AnyGroupValue(*workingConstants)) {
        CollectTypedValues();
        return;
    }
    // The boxes of members without group answers hold what the user typed for them.
    ReadPlainRows(*workingConstants);
    // From here each constant can be read and written per respondent. ReadPlainRows must come
    // first, because it skips group numbers and would find no row left to read.
    MakeAllGroup(*workingConstants);
    // Each respondent's values are gathered and scaled apart. Counting down ends on slot 0, so
    // afterwards displayValues hold that slot's values, and these are what DrawReview draws.
    for (int j = slots - 1; j >= 0; --j) {
        workingConstants->setnum(j, respcode::select);
        displayValues->Flush();
        bool answered = false;
        for (int row = 0; row < Rows(); ++row) {
            grpnum* g = GroupAt(*workingConstants, MemberOfRow(row));
            const bool assessed = g->getass(j);
            answered = answered || assessed;
            // A member this respondent has not answered takes part with v(0). In an additive MUF
            // an answer of 3 beside such a value of 1 becomes 0.75 and 0.25.
            displayValues->add(assessed ? g->getv(j) : g->v(0));
        }
        AdjustValues();
        // A respondent who answered nothing is left alone, so the slot is not marked as assessed.
        // One answer is enough to store all rows for that respondent and mark them.
        if (!answered) continue;
        for (int row = 0; row < Rows(); ++row) {
            grpnum* g = GroupAt(*workingConstants, MemberOfRow(row));
            g->set(displayValues->d(row), j);
            g->setass(true, j);
        }
    }
    // The loop moved the selection through the slots; this sets it back to the one the preference
    // set shows.
    workingConstants->setnum(CurrentSlot(), respcode::select);
}

// ---- Done, Redo, OK, Cancel ----

void DirectAssWin::RemoveInstructions() {
    for (pxg::TGraphic* g : instructions)
        picture->Free(g);
    instructions.clear();
    for (pxg::TGraphic* g : reviewBars)
        picture->Free(g);
    reviewBars.clear();
    overlay->FreeAll();
}

void DirectAssWin::DrawReview() {
    // Starting below zero lets a row of zeros give a maximum of 0. The test in the loop then draws
    // the texts without bars and avoids dividing by it.
    double max = -1;
    for (int row = 0; row < displayValues->GetItemsInContainer(); ++row)
        max = std::max(max, displayValues->d(row));
    const int x = valueColumnX + horizontalShift;
    // Rows 55 units apart have room for the value lower down and a taller bar; at any other step
    // both sit closer together.
    const int textDy = rowStep == 55 ? 22 : 15;
    const int barBottom = rowStep == 55 ? 20 : 15;
    int y = firstRowY;
    for (int row = 0; row < displayValues->GetItemsInContainer(); ++row, y += rowStep) {
        const double v = displayValues->d(row);
        reviewBars.push_back(AddTextLabel(x, y + textDy, 20, WeightText(v, false, theAnalysis)));
        if (!(max > 0)) continue;
        // Lengths are relative to the largest value: with a maximum of 0.5, a value of 0.2 gets
        // 0.2 * 400 / 0.5 = 160 units and the maximum itself 400.
        const int length = static_cast<int>(v * kBarLength / max);
        auto* bar = pxg::makerect(x, y + 2, x + length, y + barBottom, 0, nullptr);
        bar->SetColorNum(11, 3, 2, monochrome, 0);
        picture->Add(bar);
        reviewBars.push_back(bar);
    }
}

void DirectAssWin::OnDone() {
    if (review) return;
    // Unadjusted constants are collected early so they can be checked while the boxes still stand.
    // After a refusal the user goes on typing in the same window.
    if (!adjust) {
        CollectValues();
        for (int row = 0; row < displayValues->GetItemsInContainer(); ++row)
            if (displayValues->d(row) <= 0) {
                ShowError(u"All constants must be >= 0");
                return;
            }
    }
    SetFocus();
    ScrollToDrawingPoint(TGPoint(0, 0));
    // From here a second Done and the group commands return at once, while Redo and OK begin to
    // work.
    review = true;
    RemoveInstructions();
    DeleteButtons();
    doneButton = AddTextButton(0, horizontalShift + 265, 125, 70, 40, kOK, u"OK", 0, true);
    redoButton = AddTextButton(0, horizontalShift + 365, 125, 70, 40, kRedo, u"Redo", 0, true);
    cancelButton =
        AddTextButton(0, horizontalShift + 465, 125, 70, 40, kCancel, u"Cancel", 0, true);
    // The layout already on screen was moved right by horizontalShift, so parts added now must
    // include the shift themselves to line up with the member columns.
    AddValueHeading(180, valueColumnX + horizontalShift);
    // Must run before DeleteEdits: the typed values are read from the boxes, and AdjustValues
    // counts the boxes when it sums.
    CollectValues();
    DeleteEdits();
    DrawReview();
    AddConfirmQuestion();
    controlsPlaced = false;
    ShiftControls();
    Invalidate(true);
}

void DirectAssWin::AddConfirmQuestion() {
    AddAlignedLabel(400, 25, 30, kConfirmText, 6);
}

// Goes back to the boxes without undoing the collection. They are refilled from workingConstants,
// so 2, 3 and 5 in an additive MUF come back as 0.5, 0.3 and 0.2, sorted again.
void DirectAssWin::OnRedo() {
    if (!review) return;
    DeleteButtons();
    DeleteEdits();
    review = false;
    instructions.clear();
    picture->FreeAll();
    BuildPicture();
    Invalidate(true);
}

void DirectAssWin::OnOK() {
    // OK counts only in review, when the values have been collected, and only once, because the
    // frame closes later through a posted message.
    if (!review || stored) return;
    tradeset* set = theAnalysis->curtrades();
    assessedMuf->weights.Flush();
    // The MUF gets copies, so the numbers in workingConstants stay with the window and go when it
    // does.
    for (int k = 0; k < workingConstants->GetItemsInContainer(); ++k)
        assessedMuf->weights.Add(workingConstants->n(k)->dup());
    StoreMethodData();
    assessedMuf->weights.setnum(CurrentSlot(), respcode::select);
    assessedMuf->status = 2;
    theAnalysis->wtsstale = true;
    // The set is recalculated only after the constants, the method's own data and the selected
    // slot are in place, since it works from them.
    if (set) set->calcws();
    // Set before the main frame is told of the change, so that a rebuild asked of this window in
    // reply ends at once in BuildPicture.
    stored = true;
    if (theMainFrame) {
        theMainFrame->changedSet = set;
        theMainFrame->AnalysisChanged(2, this);
    }
    CloseWindow();
}

void DirectAssWin::OnCancel() {
    cancelled = true;
    SetFocus();
    CloseWindow();
}

// Posting lets the command handler that called this return before the window is destroyed.
void DirectAssWin::CloseWindow() {
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

// The weights flow hears of every end, stored or not: state 10, then the menus follow the
// window now active. The assessing flag is cleared first so the posted commands pass.
void DirectAssWin::OnDestroy() {
    DeleteEdits();
    DeleteButtons();
    CQZNAssess::OnDestroy();
    if (!theAnalysis || !theMainFrame) return;
    // When the analysis itself is ending, its state is left alone and no further assessment step
    // is posted.
    if (CQZNAssess::EndedWithTheAnalysis(*this)) return;
    theAnalysis->assessing = false;
    theAnalysis->assessstate = 10;
    theUserChoice = 13;
    theMainFrame->PostMessage(WM_COMMAND, ID_ASSESS_WEIGHTS, 0);
    theMainFrame->PostMessage(WM_COMMAND, ID_UPDATE_TOOLBAR, 0);
}
