// The balance beam window: opening, the items and their bundles, the order, the picture.
#include "app/assess/BBAssess.h"

#include <algorithm>
#include <cmath>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/RankingShared.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "graphics/TGEllipse.h"
#include "graphics/TGPoint.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/member.h"
#include "model/prefs/BalanceMUF.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/CSliderCtrl.h"
#include "platform/core/Cursors.h"

using pxg::TSubpicture;

namespace {

constexpr COLORREF kSelectedName = RGB(25, 130, 25);
constexpr COLORREF kPreferredText = RGB(0, 125, 0);
constexpr COLORREF kLeastText = RGB(250, 0, 0);
constexpr COLORREF kGrey = RGB(210, 210, 210);
constexpr COLORREF kRatioLine = RGB(200, 50, 50);

// "%g" of a value, "?" while it is unknown.
std::u16string BeamShown(double value, bool known) {
    return known ? base::format(u"%g", value) : std::u16string(u"?");
}

} // namespace

BBAssess::BBAssess() {
    viewId = IDR_BALANCE_BEAM_ASSESSMENT;
}

BBAssess::~BBAssess() = default;

// Takes over the working copy this window can edit. The cast is tested before release, so a copy
// of another kind stays owned by start, and the unique_ptr here becomes the sole owner of a
// matching one.
void BBAssess::TakeStart(ViewStart& start) {
    if (auto* s = dynamic_cast<BalanceSUF*>(start.sufCopy.get())) {
        start.sufCopy.release();
        workingSuf.reset(s);
    }
    if (auto* m = dynamic_cast<BalanceMUF*>(start.mufCopy.get())) {
        start.mufCopy.release();
        workingMuf.reset(m);
    }
    frameWindow = start.frame;
}

// ---- opening ----

void BBAssess::ListShownObjects(ShownObjects& shown) {
    CQZNAssess::ListShownObjects(shown);
    shown.Add(assessed);
    shown.Add(items);
    shown.Refer(selected);
}

void BBAssess::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    CWaitCursor wait;
    // A MUF copy decides the mode. With neither copy sufMode is true but no branch below runs, and
    // without bounds BuildPicture draws nothing.
    sufMode = !workingMuf;
    items.clear();
    if (sufMode && workingSuf) {
        assessed = workingSuf->meas;
        // Points into the working copy and owns nothing, so it must not be used once that copy is
        // gone.
        bounds = workingSuf->bset;
        // The push order matters: alternative i must land at place i, because bounds, order and
        // bundles all refer to items by that index. Sorting or filtering this vector would attach
        // bounds to the wrong items.
        for (int i = 0; i < theAnalysis->numalts(); ++i)
            items.push_back(theAnalysis->a(i));
    } else if (workingMuf) {
        assessed = workingMuf->mgoal;
        bounds = workingMuf->bset;
        for (int i = 0; i < workingMuf->members.GetItemsInContainer(); ++i)
            items.push_back(workingMuf->members.mem(i));
    }
    // Must be cleared before BuildPicture, which returns early while done is set.
    done = false;
    selected = nullptr;
    BuildPicture();
    title = base::format(u"Assess Balance Beam for %s", assessed ? assessed->longname() : u"");
    SizeToPicture();
    if (theMainFrame && theMainFrame->facilitatorShown)
        theMainFrame->m_wndFacilitator.ShowHelpTopic(u"/html/hs23.htm ");
}

// ---- the items ----

int BBAssess::ItemCount() const {
    // The smallest of the three sizes limits every loop over positions, so that neither the order
    // nor the items are read past their end. With 5 items, a count of 4 and 5 order entries, 4
    // rows are shown.
    if (!bounds) return 0;
    return std::min<int>({static_cast<int>(items.size()), bounds->count,
                          bounds->order.GetItemsInContainer()});
}

// Goes from position to index to item. With the order 2, 0, 1 the top row (position 0) shows
// items[2]. An order entry outside the items gives null rather than a bad read.
namedclass* BBAssess::ItemAt(int position) const {
    if (position < 0 || position >= ItemCount()) return nullptr;
    const int index = bounds->order.i(position);
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : nullptr;
}

int BBAssess::IndexOf(const namedclass* item) const {
    auto at = std::find(items.begin(), items.end(), item);
    return item && at != items.end() ? static_cast<int>(at - items.begin()) : -1;
}

// The reverse of ItemAt, found by walking the rows. It gives -1 for an item that no row shows,
// which the callers use as their "not in the list" test.
int BBAssess::PositionOf(const namedclass* item) const {
    for (int p = 0; p < ItemCount(); ++p)
        if (ItemAt(p) == item) return p;
    return -1;
}

bool BBAssess::RanksAbove(const namedclass* a, const namedclass* b) const {
    if (!a || !b) return false;
    const int pa = PositionOf(a), pb = PositionOf(b);
    return pa >= 0 && pb >= 0 && pa < pb;
}

// Looked up by item index, not by row, so a bound stays with its item when the order changes. A
// null item has index -1 and so gets no bound; the callers rely on that when nothing is selected.
Bound* BBAssess::BoundOf(const namedclass* item) const {
    const int index = IndexOf(item);
    return index >= 0 && bounds ? bounds->bounds.b(index) : nullptr;
}

// A negative result means the score is not known; the drawing code shows it as "?".
double BBAssess::Score(const namedclass* item) const {
    return bounds ? bounds->getScore(IndexOf(item)) : -1.0;
}

// The bundles store item indices, so other is translated before the search. A null item has no
// bound and therefore no bundle, which lets DrawBoundColumn ask about the selected item even when
// there is none.
bool BBAssess::InBundle(const namedclass* item, const namedclass* other, bool lower) const {
    Bound* b = BoundOf(item);
    const int index = IndexOf(other);
    if (!b || index < 0) return false;
    const qzint& list = lower ? b->lower : b->upper;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        if (list.i(i) == index) return true;
    return false;
}

void BBAssess::ToggleBundleMember(namedclass* item, namedclass* other, bool lower) {
    Bound* b = BoundOf(item);
    const int index = IndexOf(other);
    if (!b || index < 0) return;
    qzint& list = lower ? b->lower : b->upper;
    for (int i = 0; i < list.GetItemsInContainer(); ++i)
        if (list.i(i) == index) {
            // Leaves at once, since the erase has shifted the list under the loop. As an index is
            // added only when it is absent, toggling never stores it twice.
            list.erase(i);
            return;
        }
    list.add(index);
}

// Swaps two neighbouring entries of the order; the items vector and the indices stay as they are.
// With the order 2, 0, 1 and items[0] selected at position 1, moving up gives a = 0 and b = 2 and
// leaves the order 0, 2, 1. At either end of the list nothing happens.
void BBAssess::MoveSelected(bool up) {
    const int from = PositionOf(selected);
    if (from < 0) return;
    const int to = up ? from - 1 : from + 1;
    if (to < 0 || to >= ItemCount()) return;
    const int a = bounds->order.i(from), b = bounds->order.i(to);
    bounds->order.set(b, from);
    bounds->order.set(a, to);
    // A bundle may name only items ranked below its owner, and the swap has just reversed the rank
    // of these two. Their bundle entries are dropped so that none contradicts the new order.
    bounds->purge(a);
    bounds->purge(b);
    RebuildSoon();
}

void BBAssess::Select(namedclass* item) {
    // A second click on the selected item costs no rebuild, and does not clear the selection.
    if (item == selected) return;
    selected = item;
    RebuildSoon();
}

// ---- the picture ----

int BBAssess::RowTop(int position) const {
    // Rows below the selected one are pushed down to make room for its slider, which reaches to 60
    // below the row's top while rows are 55 apart. With position 1 selected, the first three tops
    // are 150, 205 and 280.
    const int chosen = PositionOf(selected);
    return kTopY + kRowStep * position + (chosen >= 0 && position > chosen ? kSelectedGap : 0);
}

void BBAssess::FreePictures() {
    CQZNAssess::FreePictures();
    // The shapes were added to these sets as well as to the picture, so the sets are emptied too;
    // otherwise a hit test could meet shapes of the previous picture.
    for (auto* set : {namesSet.get(), lowerSet.get(), upperSet.get(), scoresSet.get()})
        if (set) set->RemoveAll();
    // The control's window is destroyed before its object is deleted.
    if (orderControl && orderControl->GetSafeHwnd()) orderControl->DestroyWindow();
    orderControl.reset();
    if (scoreSlider && scoreSlider->GetSafeHwnd()) scoreSlider->DestroyWindow();
    scoreSlider.reset();
}

void BBAssess::BuildPicture() {
    // Recomputed at each build, so a toggled bundle, a new ratio or a moved item shows its effect
    // on all scores without the commands having to recalculate.
    if (bounds) bounds->calcScores();
    if (done || !bounds) return;
    FreePictures();
    // The sets are made once; later builds reuse them after FreePictures has emptied them.
    if (!namesSet) {
        namesSet = std::make_unique<TSubpicture>();
        lowerSet = std::make_unique<TSubpicture>();
        upperSet = std::make_unique<TSubpicture>();
        scoresSet = std::make_unique<TSubpicture>();
    }
    const bool chosen = selected != nullptr;
    AddTextButton(0, 10, 60, 60, 40, ID_SUF_DONE, u"Done", 0, true);
    AddTextButton(0, 85, 60, 60, 40, ID_SUF_CANCEL, u"Cancel", 0, true);
    // Ratio and Set Score act on the selected item only: without one they are greyed.
    AddTextButton(0, 160, 60, 60, 40, kRatio, u"Ratio", 0, chosen);
    AddTextButton(0, 235, 60, 60, 40, kSetScore, u"Set Score", 0, chosen);
    AddTextLabel(10, 25, 25,
                 base::format(u"Assess Balance Beam for %s", assessed ? assessed->longname() : u""));
    // The columns are laid out from left to right: each text part returns the x at which the next
    // one starts, so long names push the ellipses to the right.
    int x = DrawNames();
    if (!sufMode) x = DrawBundleTexts(x);
    lowerColumnX = x;
    DrawBundleLines(x);
    DrawBoundColumn(x, true);
    // Ellipses are 100 wide and their columns 150 apart, which leaves 50 between them for the
    // bundle lines. DrawBundleLines counts on the same offsets.
    DrawScoresColumn(x + 150);
    DrawBoundColumn(x + 300, false);
    // The sets answer hit tests only inside their own bounds.
    for (auto* set : {namesSet.get(), lowerSet.get(), upperSet.get(), scoresSet.get()})
        set->FindBounds();
    // The controls were made anew with rectangles in drawing units, and PositionControls still has
    // to convert these to device units.
    controlsPlaced = false;
}

int BBAssess::DrawNames() {
    const std::u16string heading =
        sufMode ? theAnalysis->word(vocab::alternative)
                : base::format(u"%s/%s", theAnalysis->word(vocab::goal),
                               theAnalysis->word(vocab::measure));
    labelarr column;
    column.Add(AddTextLabel(30, 115, 25, heading));
    for (int p = 0; p < ItemCount(); ++p) {
        namedclass* item = ItemAt(p);
        const int y = RowTop(p);
        pxg::TLabel* name = AddTextLabel(30, y + 10, 20, item->name(), item);
        namesSet->Add(name);
        column.Add(name);
        // Only the selected row gets the green name and the order buttons, so there is at most one
        // such control, and its notifications always concern the selected item.
        if (item != selected) continue;
        SetLineColor(name, kSelectedName);
        orderControl = std::make_unique<CSpinButtonCtrl>();
        orderRect = CRect(5, y + 5, 25, y + 40);
        orderControl->Create(WS_CHILD | WS_VISIBLE, orderRect, this, kOrder);
    }
    return column.CalcCorners(space.get(), port.get()) + 30;
}

// What is being weighed: each shown member's best (green) or worst (red) level.
int BBAssess::DrawBundleTexts(int x) {
    // Used in weights mode only, where the items come from the MUF's members; the cast to member
    // below depends on that.
    tradeset* set = theAnalysis->curtrades();
    struct Column {
        const char16_t* heading;
        int headingX, bundleX, textX;
        int kind; // 0 lower bundle, 1 the selected item, 2 upper bundle
    };
    const Column columns[] = {{u"Lower Bound", 5, 25, 45, 0},
                              {u"Current", -5, -5, 10, 1},
                              {u"Upper Bound", -15, 0, 15, 2}};
    // The two lines a line's height apart (a size 25 text stands about 28 high), the second
    // ending where the rows begin.
    for (const Column& c : columns) {
        labelarr texts;
        texts.Add(AddTextLabel(x + c.headingX, 105, 25, c.heading));
        texts.Add(AddTextLabel(x + c.bundleX, 133, 25, u"Bundle"));
        // Without a selection only the headings are added, so the columns still take up their
        // width.
        for (int p = 0; p < ItemCount() && selected; ++p) {
            auto* item = static_cast<member*>(ItemAt(p));
            const bool lowerMember = InBundle(selected, item, true);
            const bool upperMember = InBundle(selected, item, false);
            if (item != selected && !lowerMember && !upperMember) continue;
            // Each column describes one alternative to compare. Say A is selected, its lower
            // bundle is B and its upper bundle B and C. The lower column then shows B at its best
            // with A and C at their worst, the current column A at its best with B and C at their
            // worst, and the upper column B and C at their best with A at its worst.
            const bool best = c.kind == 0 ? lowerMember : c.kind == 1 ? item == selected
                                                                       : upperMember;
            pxg::TLabel* text = AddTextLabel(x + c.textX, RowTop(p) + 12, 15,
                                             TakeText(item->upref(best ? 1 : 0, set)), item);
            SetLineColor(text, best ? kPreferredText : kLeastText);
            texts.Add(text);
        }
        x = texts.CalcCorners(space.get(), port.get()) + 30;
    }
    return x;
}

// Draws the bundles of every item, not just the selected one. A line runs from the bundled item's
// ellipse in a bound column to the owner's ellipse in the scores column.
void BBAssess::DrawBundleLines(int x) {
    const int cx = x + kEllipseWidth / 2;
    auto centre = [this](int position) { return RowTop(position) + kEllipseHeight / 2; };
    for (int a = 0; a < ItemCount(); ++a) {
        namedclass* item = ItemAt(a);
        Bound* b = BoundOf(item);
        // A ratio ties the score to the lower sum alone, so the lower lines turn red and the upper
        // ones are left out.
        const bool hasRatio = b && b->factor > 0;
        for (int d = 0; d < ItemCount(); ++d) {
            namedclass* other = ItemAt(d);
            auto addLine = [&](int fromX, bool red) {
                auto* line = new pxg::TLine(fromX, centre(d), cx + 150, centre(a));
                if (item == selected) line->GetPen()->width = 3;
                if (red) SetLineColor(line, kRatioLine);
                picture->Add(line);
            };
            if (InBundle(item, other, true)) addLine(cx, hasRatio);
            if (!hasRatio && InBundle(item, other, false)) addLine(cx + 300, false);
        }
    }
}

pxg::TGraphic* BBAssess::AddEllipse(int x, int y, namedclass* item, TSubpicture* set,
                                    COLORREF fill) {
    auto* e = new pxg::TGEllipse(x, y, x + kEllipseWidth, y + kEllipseHeight);
    // The link back to the model: OnLButtonUp reads the clicked item from here.
    e->modelObject = item;
    SetFillColor(e, fill);
    picture->Add(e);
    set->Add(e);
    return e;
}

void BBAssess::AddEllipseText(int x, int y, std::u16string_view text, namedclass* item,
                              TSubpicture* set) {
    // The text joins the set and carries the item as well, so a click on the number counts like
    // one on the ellipse around it.
    set->Add(AddAlignedLabel(x + kEllipseWidth / 2, y + 10, 20, text, 6, item));
}

// A bound column: the selected item's bound, the scores of its bundle's members, grey else.
void BBAssess::DrawBoundColumn(int x, bool lower) {
    AddAlignedLabel(x + 50, 115, 25, lower ? u"Lower Bound" : u"Upper Bound", 6);
    TSubpicture* set = lower ? lowerSet.get() : upperSet.get();
    for (int p = 0; p < ItemCount(); ++p) {
        namedclass* item = ItemAt(p);
        const int y = RowTop(p);
        if (item == selected) {
            AddEllipse(x, y, item, set, lower ? RGB(90, 250, 180) : RGB(250, 180, 50));
            const int index = IndexOf(item);
            const double bound = lower ? bounds->getLBound(index) : bounds->getUBound(index);
            // A bound counts as known only above 0, while a score of 0 is a known value and is
            // shown as 0.
            AddEllipseText(x, y, BeamShown(bound, bound > 0), item, set);
        } else if (InBundle(selected, item, lower)) {
            AddEllipse(x, y, item, set, lower ? RGB(40, 200, 130) : RGB(250, 130, 0));
            const double s = Score(item);
            AddEllipseText(x, y, BeamShown(s, s >= 0), item, set);
        } else {
            // Grey ellipses also belong to the set, since clicking one is how an item gets into a
            // bundle.
            AddEllipse(x, y, item, set, kGrey);
        }
    }
}

void BBAssess::DrawScoresColumn(int x) {
    AddAlignedLabel(x + 50, 115, 25, u"Scores", 6);
    for (int p = 0; p < ItemCount(); ++p) {
        namedclass* item = ItemAt(p);
        const int y = RowTop(p);
        const bool isSelected = item == selected;
        pxg::TGraphic* e =
            AddEllipse(x, y, item, scoresSet.get(), isSelected ? RGB(250, 250, 0) : kGrey);
        Bound* b = BoundOf(item);
        // The red outline for a set score appears only while its item is selected.
        if (isSelected && b && b->fixed) {
            SetLineColor(e, kRatioLine);
            e->GetPen()->width = 3;
        }
        const double s = Score(item);
        AddEllipseText(x, y, BeamShown(s, s >= 0), item, scoresSet.get());
        if (isSelected) AddSlider(x, y);
    }
}

void BBAssess::AddSlider(int x, int y) {
    Bound* b = BoundOf(selected);
    if (!b) return;
    // A missing limit falls back to 0 below and to 100 above.
    const double lo = std::max(0.0, b->lbound);
    const double hi = b->ubound > 0 ? b->ubound : 100.0;
    // No slider without a positive score or a range to move in, nor when a ratio or a set score
    // already determines the value. The negated comparisons also turn away NaN.
    if (!(Score(selected) > 0) || !(hi - lo > 0) || b->factor > 0 || b->fixed) return;
    // The slider holds whole numbers, so a range of 10 or less is stretched tenfold. Limits 2 and
    // 5 become 20 to 50, and a fraction of 0.5 puts the thumb at 35, which stands for 3.5; limits
    // 20 and 80 are used as they are.
    const double scale = hi - lo <= 10 ? 10.0 : 1.0;
    const int min = static_cast<int>(lo * scale), max = static_cast<int>(hi * scale);
    sliderFraction = b->pos;
    scoreSlider = std::make_unique<CSliderCtrl>();
    sliderRect = CRect(x - 10, y + 45, x + 110, y + 60);
    scoreSlider->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_TOOLTIPS, sliderRect, this,
                        kSlider);
    scoreSlider->SetRange(min, max);
    scoreSlider->SetLineSize(1);
    scoreSlider->SetPos(static_cast<int>((max - min) * sliderFraction + min));
}

void BBAssess::PositionControls(CDC* dc) {
    CQZNAssess::PositionControls(dc);
    if (!dc) return;
    // The rectangle is passed by value, so the stored one stays in drawing units and can be
    // converted again after a scroll or zoom. The shift is applied before LPtoDP because it is in
    // those units too, and NormalizeRect puts the edges in order if the mapping flips an axis.
    auto place = [this, dc](CWnd* control, CRect r) {
        if (!control || !control->GetSafeHwnd()) return;
        r.OffsetRect(horizontalShift, 0);
        dc->LPtoDP(&r);
        r.NormalizeRect();
        control->MoveWindow(r, true);
    };
    place(orderControl.get(), orderRect);
    place(scoreSlider.get(), sliderRect);
}

// Without a slider the three outputs are left untouched, so the result must be checked first.
bool BBAssess::SliderState(int& min, int& max, int& pos) const {
    if (!scoreSlider) return false;
    min = scoreSlider->GetRangeMin();
    max = scoreSlider->GetRangeMax();
    pos = scoreSlider->GetPos();
    return true;
}
