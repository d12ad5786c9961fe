// The SUF editor's opening, picture and selection.
#include "app/assess/SUFAssess.h"

#include <algorithm>
#include <cmath>

#include "app/assess/SufEdit.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TPolyshape.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/measure.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/prefs/suf.h"
#include "platform/core/CButton.h"
#include "platform/core/CDC.h"
#include "platform/core/Cursors.h"

using pxg::TGPoint;

namespace {

// The edit boxes' utilities and bounds pass through here so that they share one scale. Drawing
// uses the raw utility, which YOf expects.
double DisplayUtility(double u) {
    return du(u, theAnalysis, false);
}

} // namespace

SUFAssess::SUFAssess() : selectionSet(pxg::makesubpicture(0)) {
    viewId = IDR_SUF_ASSESSMENT;
}

SUFAssess::~SUFAssess() = default;

void SUFAssess::TakeStart(ViewStart& start) {
    // Takes over the SUF copy, leaving the start without it. OnInitialUpdate reads workingSuf, so
    // this has to run first.
    workingSuf = std::move(start.sufCopy);
    frameWindow = start.frame;
}

int SUFAssess::XOf(double level) const {
    // lo falls at x 150 and hi at x 600: on a range of 0 to 200, level 50 gives 262.5, cut to 262.
    // Equal ends would divide by zero, which is why OnInitialUpdate refuses such a range.
    return static_cast<int>(150 + 450 * (level - lo) / (hi - lo));
}

int SUFAssess::YOf(double utility) const {
    // Drawing y grows downwards, so utility 0 is at 400, utility 1 at 75, and 0.5 gives 237.5, cut
    // to 237.
    return static_cast<int>(400 - 325 * utility);
}

void SUFAssess::ListShownObjects(ShownObjects& shown) {
    CQZNAssess::ListShownObjects(shown);
    shown.Add(shownMeasureOfSuf);
}

void SUFAssess::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    shownMeasureOfSuf = workingSuf ? workingSuf->meas : nullptr;
    // Without a measure or a first range there is nothing to draw or select, so the window is
    // refused before lo and hi are read.
    if (!shownMeasureOfSuf || workingSuf->ranges.GetItemsInContainer() == 0) {
        refused = true;
    } else {
        lo = shownMeasureOfSuf->rangelow;
        hi = shownMeasureOfSuf->rangehigh;
        // Equal ends leave no width to draw the levels on (a measure that had labels keeps
        // 1 to 1 until its range is set).
        refused = !(hi != lo) || !std::isfinite(hi - lo);
    }
    if (refused) {
        ShowError(base::format(u"The range of %s has equal ends: set its range before "
                               u"assessing its SUF.",
                               shownMeasureOfSuf ? shownMeasureOfSuf->name() : u""));
        // The close is posted, not sent, so the frame goes after this call has returned. Until
        // then refused keeps BuildPicture from drawing.
        if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
        return;
    }
    CWaitCursor wait;
    selectedRange = workingSuf->ranges.sr(0);
    BuildPicture();
    title = base::format(u"Assess SUF for %s", shownMeasureOfSuf->name());
    SizeToPicture();
}

void SUFAssess::FreePictures() {
    // The selection box is in both selectionSet and the picture, and the picture frees it. The set
    // is therefore emptied without freeing, before the base class frees the pictures; the pointers
    // below are cleared because their shapes go too.
    selectionSet->RemoveAll();
    CQZNAssess::FreePictures();
    handleMarkers.clear();
    handleLevels.clear();
    selectionBox = nullptr;
    highlight = nullptr;
    curve = nullptr;
    oneMinusPLabel = riskLabel = bValueLabel = aToBLabel = bToCLabel = nullptr;
}

void SUFAssess::DeleteEdits() {
    CQZNAssess::DeleteEdits();
    // These are plain pointers to boxes that the edits list owns, so they must not outlive it.
    utilityEdit = levelEdit = questionLevelEdit = probabilityEdit = nullptr;
}

TGPoint SUFAssess::ToDrawingUnits(CPoint client) {
    return DrawingPointOf(client);
}

SufEdit* SUFAssess::AddSufEdit(int kind, double value, double lower, double upper, int id, int x,
                               int y, int width, int height) {
    auto edit = std::make_unique<SufEdit>(kind, value, lower, upper, this, id, x, y, width, height);
    SufEdit* made = edit.get();
    // If the control cannot be created, nothing is added and the caller gets null, which is why
    // the selection code tests the edit pointers before using them.
    if (!made->CreateEdit()) return nullptr;
    // Moving the unique_ptr hands over ownership but leaves the object in place, so made stays
    // valid. The position and size lists run parallel to edits and must grow with it.
    edits.push_back(std::move(edit));
    editPositions.emplace_back(x, y);
    editSizes.emplace_back(width, height);
    SetControlFont(made);
    controlsPlaced = false;
    made->ShowValue(value);
    return made;
}

void SUFAssess::AddButton(int id, const char16_t* text, int x, int y) {
    AddTextButton(0, x, y, 100, 30, id, text, 0, true);
    controlsPlaced = false;
}

// ---- the picture ----

void SUFAssess::AddRangeCurve(sufrng* range, pxg::TPolyline* line) {
    double a = range->xlo, b = range->xhi;
    int n = 2;
    // A range with c of 0 is drawn from its two ends. Otherwise the number of points follows the
    // range's share of the 450-unit axis: half the axis gives 225, capped at 50, and a tiny share
    // is raised to 2, which also keeps n - 1 from being zero below.
    if (range->c != 0) {
        n = static_cast<int>(std::fabs(450 * (shownMeasureOfSuf->measpct(b) -
                                               shownMeasureOfSuf->measpct(a))));
        n = std::min(n, 50);
        if (n <= 2) n = 2;
    }
    bool more = shownMeasureOfSuf->morebetter;
    for (int k = 0; k < n; ++k) {
        // Points run from the least to the most preferred level: upwards if more is better,
        // downwards if not.
        double level = more ? a + k * (b - a) / (n - 1) : b + k * (a - b) / (n - 1);
        int x = XOf(level), y = YOf(range->u(level));
        if (line->Count() > 0) {
            // A point that falls on the same unit as the last one is skipped, so the point where
            // two ranges meet is not added twice.
            const TGPoint* last = line->Last();
            if (last && last->x == x && last->y == y) continue;
        }
        line->Add(new TGPoint(x, y));
    }
}

void SUFAssess::RedrawCurve() {
    if (!curve) return;
    curve->FreeAll();
    // The ranges are stored from most to least preferred. Walking them backwards, with each range
    // drawn towards its preferred end, gives one unbroken line.
    for (int i = workingSuf->ranges.GetItemsInContainer() - 1; i >= 0; --i)
        AddRangeCurve(workingSuf->ranges.sr(i), curve);
}

void SUFAssess::AddEndHandle(int which, sufrng* range) {
    double level = which == 1 ? range->xhi : range->xlo;
    // The marker and its level go into parallel lists; their common index is the split point
    // number that SelectSplitPoint takes.
    handleMarkers.push_back(AddPointMarker(XOf(level), YOf(range->u(level)), 11));
    handleLevels.push_back(level);
}

void SUFAssess::BuildPicture() {
    if (closing || refused || !workingSuf) return;
    FreePictures();
    // Kept before the default selection replaces it, so that the old selection can be restored at
    // the end.
    sufrng* remembered = selectedRange;
    // Setting the first range here gives ShowEditCaptions a range to read. It also means that the
    // SelectRange call for the same range further down sees no change and leaves the undo list
    // alone.
    selectedRange = workingSuf->ranges.sr(0);
    measure* meas = shownMeasureOfSuf;
    qznanalysis& a = *theAnalysis;

    auto* axes = pxg::makepolyline(0);
    axes->Add(new TGPoint(150, 75));
    axes->Add(new TGPoint(150, 400));
    axes->Add(new TGPoint(600, 400));
    picture->Add(axes);
    AddAlignedLabel(125, 237, 22, a.word(vocab::utility), 2);
    std::u16string units = meas->getunits();
    AddAlignedLabel(375, 425, 22, base::format(u"%s (%s)", meas->name(), units), 6, meas);
    AddAlignedLabel(140, 75, 20, base::format(u"%g", a.uscalehigh), 2);
    AddAlignedLabel(140, 375, 20, base::format(u"%g", a.uscalelow), 2);
    AddTextLabel(150, 410, 20, base::format(u"%g", lo));
    AddAlignedLabel(600, 410, 20, base::format(u"%g", hi), 2);
    if (a.numalts() < 16) {
        for (int i = 0; i < a.numalts(); ++i) {
            double position = (a.a(i)->getlev(meas) - lo) / (hi - lo);
            // The slight slack keeps an alternative at either end of the range from losing its
            // tick through rounding. Levels further out get none.
            if (position >= -1e-10 && position <= 1.0000000001)
                AddVerticalTick(static_cast<int>(position * 450) + 150, 400, 10);
        }
    }
    curve = pxg::makepolyline(0);
    picture->Add(curve);
    RedrawCurve();
    int count = workingSuf->ranges.GetItemsInContainer();
    // Each range gives its low end and one range adds the highest end, so three ranges make four
    // handles and a shared split point gets one.
    for (int i = count - 1; i >= 0; --i)
        AddEndHandle(0, workingSuf->ranges.sr(i));
    // The range that reaches the highest level is first in the list if more is better, and last if
    // not.
    AddEndHandle(1, workingSuf->ranges.sr(meas->morebetter ? 0 : count - 1));

    levelEdit = AddSufEdit(kMidpoint, 0, lo, hi, kLevelEdit, 340, 475, 100, 30);
    utilityEdit = AddSufEdit(kMidpoint, 0, 0, 1, kUtilityEdit, 550, 475, 100, 30);
    AddAlignedLabel(75, 475, 20, u"Selected Point --", 0);
    ShowEditCaptions(kMidpoint);
    highlight = pxg::makepolyline(0);
    highlight->GetPen()->width = 2;
    highlight->SetColorNum(9, 3, 2, false, 0);
    picture->Add(highlight);
    AddAlignedLabel(75, 525, 15, u"Use arrow keys to change selected point", 0);
    AddButton(ID_SUF_DONE, u"Done", 675, 150);
    AddButton(ID_SUF_SPLIT_RANGE, u"Split Range", 675, 190);
    AddButton(ID_SUF_DELETE_SPLIT, u"Delete Split", 675, 230);
    AddButton(ID_SUF_RESET_RANGE, u"Reset Range", 675, 270);
    AddButton(ID_SUF_CANCEL, u"Cancel", 675, 310);

    activeEditId = kUtilityEdit;
    SelectRange(workingSuf->ranges.sr(0));
    if (restoreSelection) {
        restoreSelection = false;
        // The remembered range may have left the list since it was selected, so it is looked up
        // first. A null one means that a split point was selected, and its index must still fit
        // the new handles.
        if (remembered && workingSuf->ranges.Find(remembered) >= 0)
            SelectRange(remembered);
        else if (!remembered && selectedSplit >= 0 &&
                 selectedSplit < static_cast<int>(handleLevels.size()))
            SelectSplitPoint(selectedSplit, true);
    }
    EnableRangeButtons();
    Invalidate(true);
}

void SUFAssess::ShowEditCaptions(int kind) {
    // The captions are the picture's labels left of the edits; they are made again each time.
    static constexpr int kCaptionTag = 0x5355;
    // Going backwards, a removal does not shift the labels still to be checked.
    for (int i = picture->Count() - 1; i >= 0; --i)
        if (picture->At(i)->id == kCaptionTag) picture->AtFree(i);
    bool levelGroup = false, utilityGroup = false;
    // The group mark is shown for a range's midpoint only; with a split point selected both flags
    // stay false.
    if (kind == kMidpoint && selectedRange) {
        levelGroup = selectedRange->grpl();
        utilityGroup = selectedRange->grpu();
    }
    std::u16string level = base::format(u"%s:", theAnalysis->word(vocab::level));
    std::u16string utility = base::format(u"%s:", theAnalysis->word(vocab::utility));
    if (levelGroup) level += u" (G)";
    if (utilityGroup) utility += u" (G)";
    AddAlignedLabel(330, 475, 20, level, 2)->id = kCaptionTag;
    AddAlignedLabel(540, 475, 20, utility, 2)->id = kCaptionTag;
}

// ---- selection ----

void SUFAssess::DrawSelectionBox(pxg::TRectangle* marker, int kind) {
    // The box copies the marker's bounds and keeps no link to it, so SelectRange can free its
    // temporary marker straight afterwards.
    auto* box = pxg::makerect(marker->Left(), marker->Top(), marker->Right(), marker->Bottom(), 0,
                              nullptr);
    box->SetColorNum(9, 3, 2, false, 0);
    box->GetPen()->width = 2;
    picture->Add(box);
    selectionSet->Add(box);
    selectionBox = box;
    if (firstSelection) {
        mayDrag = true;
        firstSelection = false;
    }
    selectedKind = kind;
    ShowEditCaptions(kind);
}

void SUFAssess::SelectRange(sufrng* range) {
    // Choosing another range, or none, empties the undo list, so its records do not carry over to
    // a different selection.
    if (range != selectedRange && theMainFrame) theMainFrame->ClearUndo();
    selectedRange = range;
    if (highlight) highlight->FreeAll();
    // The picture frees the old box; selectionSet then just drops its pointer to it.
    if (selectionBox) picture->Free(selectionBox);
    selectionBox = nullptr;
    selectionSet->RemoveAll();
    // A null range clears the selection and stops here. SelectSplitPoint uses this before drawing
    // its own box.
    if (!range) return;
    if (highlight) AddRangeCurve(range, highlight);
    int respondent = theAnalysis->curind();
    // The midpoint's level is the current respondent's, and its utility is read from the curve at
    // that level.
    double level = range->midlev->v(respondent);
    double utility = range->u(level);
    pxg::TRectangle* marker = AddPointMarker(XOf(level), YOf(utility), 11);
    DrawSelectionBox(marker, kMidpoint);
    picture->Free(marker);
    double uLow = range->u(range->xlo), uHigh = range->u(range->xhi);
    if (levelEdit) {
        levelEdit->kind = kMidpoint;
        levelEdit->SetBounds(range->xlo, range->xhi);
        levelEdit->ShowValue(level);
    }
    if (utilityEdit) {
        utilityEdit->kind = kMidpoint;
        // Utility falls as the level rises when less is better, so the ends are put in order: 0.8
        // at the low end and 0.3 at the high end give bounds of 0.3 to 0.8.
        utilityEdit->SetBounds(DisplayUtility(std::min(uLow, uHigh)),
                               DisplayUtility(std::max(uLow, uHigh)));
        utilityEdit->ShowValue(DisplayUtility(utility));
    }
}

void SUFAssess::SelectSplitPoint(int index, bool updateEdits) {
    if (index < 0 || index >= static_cast<int>(handleLevels.size())) return;
    if (theMainFrame) theMainFrame->ClearUndo();
    selectedSplit = index;
    double v = handleLevels[static_cast<std::size_t>(index)];
    rangeAbove = rangeBelow = nullptr;
    for (int i = 0; i < workingSuf->ranges.GetItemsInContainer(); ++i) {
        sufrng* r = workingSuf->ranges.sr(i);
        // Exact comparison works because the handle's level was copied from the end of a range. At
        // either end of the scale one neighbour stays null.
        if (!rangeAbove && r->xlo == v) rangeAbove = r;
        if (!rangeBelow && r->xhi == v) rangeBelow = r;
    }
    // A split point can move between the far ends of its two neighbours. At an end of the scale
    // the missing neighbour leaves v itself as the bound on that side.
    lowerBound = rangeBelow ? rangeBelow->xlo : v;
    upperBound = rangeAbove ? rangeAbove->xhi : v;
    // This must come before DrawSelectionBox, since it frees the current box. It also leaves
    // selectedRange null, which the Can... tests read as a split point being selected.
    SelectRange(nullptr);
    DrawSelectionBox(handleMarkers[static_cast<std::size_t>(index)], kSplitPoint);
    if (updateEdits && levelEdit && utilityEdit) {
        levelEdit->kind = kSplitPoint;
        levelEdit->SetBounds(lowerBound, upperBound);
        levelEdit->ShowValue(v);
        sufrng* owner = rangeAbove ? rangeAbove : rangeBelow;
        utilityEdit->kind = kSplitPoint;
        // A split point may take any utility from 0 to 1, unlike a midpoint, which is held between
        // the utilities of its range's ends.
        utilityEdit->SetBounds(DisplayUtility(0), DisplayUtility(1));
        utilityEdit->ShowValue(DisplayUtility(owner ? owner->u(v) : 0));
    }
    Invalidate(true);
}

void SUFAssess::EnableRangeButtons() {
    for (auto& button : buttons) {
        int id = button->GetDlgCtrlID();
        // Both tests depend on the current selection, so the buttons have to be set after it has
        // changed, as BuildPicture does.
        if (id == ID_SUF_SPLIT_RANGE || id == ID_SUF_RESET_RANGE)
            button->EnableWindow(CanSplitOrReset());
        else if (id == ID_SUF_DELETE_SPLIT)
            button->EnableWindow(CanDeleteSplit());
    }
}

bool SUFAssess::CanSplitOrReset() const {
    return mode == kEditing && selectedRange;
}

bool SUFAssess::CanDeleteSplit() const {
    // The ends of the scale have a neighbour on one side only and cannot be deleted.
    if (mode != kEditing || selectedRange || !rangeBelow || !rangeAbove) return false;
    // Without the split, one range would run from lowerBound to upperBound, so the utilities there
    // must differ. If both are 0.2, the split has to stay.
    return rangeBelow->u(lowerBound) != rangeAbove->u(upperBound);
}

bool SUFAssess::CanAssess() const {
    if (mode != kEditing) return false;
    // A range with the same utility at both ends leaves nothing to assess between them.
    if (selectedRange) return selectedRange->u(selectedRange->xlo) != selectedRange->u(selectedRange->xhi);
    if (!rangeBelow || !rangeAbove || selectedSplit < 0) return false;
    double v = handleLevels[static_cast<std::size_t>(selectedSplit)];
    double first = rangeBelow->u(lowerBound), second = rangeAbove->u(upperBound);
    double point = rangeAbove->u(v);
    bool aboveBoth = point > first && point > second;
    bool belowBoth = point < first && point < second;
    // The split point's utility must not lie outside those of the outer ends, which must differ.
    // With ends of 0.2 and 0.8, a point at 0.5 or exactly 0.8 passes and one at 0.9 does not.
    return !aboveBoth && !belowBoth && first != second;
}
