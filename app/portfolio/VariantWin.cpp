/*
 * Edits one alternative's variants in one scenario on a private copy, working_, drawn as points of
 * cost and benefit; the variants stored in the scenario stay as they are until Done. TakeStart
 * must supply the pair before OnInitialUpdate, which makes the copy, draws it and keeps a second
 * one, shown_, to tell later whether anything changed. Typed amounts, drags, additions and
 * deletions alter working_, into which selected_ points, and end in Rebuild. OnDone stores the
 * copy, OnCancel throws it away, and both post the close that leads to OnDestroy.
 */
#include "app/portfolio/VariantWin.h"

#include <algorithm>
#include <cmath>

#include "app/portfolio/PortfolioHints.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/QZEdit.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "app/views/ShownObjects.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "base/parse.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/variant.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"
#include "platform/core/WinConst.h"

using pxg::TGPoint;

namespace {

// Upper bound for an amount with no neighbour above it, and for the boxes.
constexpr double kNoLimit = 1e99;
constexpr int kAssessmentClosed = 13;

// Compares the factors and costs exactly, with no tolerance, so a last digit shifted by a new
// calculation counts as a change. The benefit amount itself is not compared, only its factor.
bool SameVariant(variant* a, variant* b) {
    if (a->identity != b->identity || a->namestr() != b->namestr() || a->idstr() != b->idstr() ||
        a->comments != b->comments || a->benFactor != b->benFactor ||
        a->costFactor != b->costFactor || a->ratioFactor != b->ratioFactor ||
        a->fixedCosts != b->fixedCosts)
        return false;
    if (a->costs.GetItemsInContainer() != b->costs.GetItemsInContainer()) return false;
    for (int i = 0; i < a->costs.GetItemsInContainer(); ++i)
        if (a->costs.d(i) != b->costs.d(i)) return false;
    return true;
}

// Whether the two sets hold the same variants in the same order, the same flag.
bool SameSet(variantSet* a, variantSet* b) {
    if (!a || !b) return false;
    if (a->count() != b->count() || a->required != b->required) return false;
    for (int i = 0; i < a->count(); ++i)
        if (!SameVariant(a->v(i), b->v(i))) return false;
    return true;
}

// The total cost the variant would have with one budget's cost replaced, worked out without
// touching the variant so that it can be checked first. Costs 10, 20 and 30 with index 1 replaced
// by 25 give 65.
double SumWith(const variant* v, int replaced, double value) {
    double total = 0.0;
    for (int i = 0; i < v->costs.GetItemsInContainer(); ++i)
        total += i == replaced ? value : v->costs.d(i);
    return total;
}

} // namespace

CView* NewVariantWin() {
    return new VariantWin;
}

VariantWin::VariantWin() {
    viewId = kTemplateId;
    // The boxes take any amount from 0 on.
    weightLower = 0.0;
    weightUpper = kNoLimit;
}

VariantWin::~VariantWin() = default;

const CommandMap& VariantWin::GetCommandMap() const {
    using M = CommandMap;
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(kAddBelow, &VariantWin::OnAddBelow),
                           M::On(kAddAbove, &VariantWin::OnAddAbove),
                           M::On(kDelete, &VariantWin::OnDeleteVariant),
                           M::On(kDone, &VariantWin::OnDone),
                           M::On(kCancel, &VariantWin::OnCancel),
                       });
    return map;
}

void VariantWin::TakeStart(ViewStart& start) {
    alt_ = start.alternative;
    // The cast is unchecked: whoever fills the start must put a Scenario, or null, in subject.
    // Null falls back to the analysis's current scenario.
    scenario_ = static_cast<Scenario*>(start.subject);
    if (!scenario_ && analysisShown) scenario_ = analysisShown->scen(analysisShown->curscen);
}

// The gate for the handlers that edit. It turns false as soon as closing begins, since the window
// lives on until the posted close arrives while the working copy may already be gone.
bool VariantWin::Usable() const {
    return !closing_ && scenario_ && alt_ && working_ && selected_;
}

void VariantWin::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    CWaitCursor wait;
    if (scenario_ && alt_) {
        variantSet* stored = scenario_->variantSets.getSet(alt_);
        // The edits go to a duplicate, or to a new set where the scenario has none, so Cancel has
        // nothing to restore.
        working_.reset(stored ? stored->dup() : new variantSet(alt_, scenario_, analysisShown));
        selected_ = working_->getIdent();
    }
    BuildPicture();
    // The build works the amounts out anew from today's levels and benefit: that is how the
    // window shows the set, and Done compares with it.
    if (working_) shown_.reset(working_->dup());
    if (alt_) title = base::format(u"Variants for %s", alt_->longname());
}

int VariantWin::SelectedPosition() const {
    return working_ && selected_ ? working_->getIdx(selected_) : -1;
}

void VariantWin::ListShownObjects(ShownObjects& shown) {
    CQZNAssess::ListShownObjects(shown);
    shown.Add(scenario_);
    shown.Add(alt_);
}

void VariantWin::OnObjectDeleted(namedclass* object) {
    // The working copy belongs to what went: nothing is brought back on closing.
    closing_ = true;
    // Besides stopping further use, the null scenario and alternative keep OnDestroy from asking
    // for the variants dialog again, though closing_ is set.
    scenario_ = nullptr;
    alt_ = nullptr;
    selected_ = nullptr;
    working_.reset();
    shown_.reset();
    CQZNAssess::OnObjectDeleted(object);
}

// ---- selection and editing ----

void VariantWin::SelectVariant(int position) {
    if (!Usable() || position < 0 || position >= working_->count()) return;
    if (theMainFrame) theMainFrame->ClearUndo();
    // Must run before selected_ moves on, or the typed name and comments would go to the newly
    // selected variant.
    StoreNameAndComments();
    selected_ = working_->v(position);
    Rebuild();
}

void VariantWin::StoreNameAndComments() {
    if (!selected_) return;
    // A box the user did not type into shows the variant's own text, which it may hold cut to
    // the box's length: the variant keeps it.
    QZEdit* name = FindEditById(kFirstEditId + kNameBox);
    if (name && name->GetModify()) {
        const std::u16string text = name->GetWindowText().substr(0, 254);
        // An emptied name box leaves the old name; the comments below may be emptied.
        if (!text.empty()) selected_->setname(text.c_str());
    }
    QZEdit* comments = FindEditById(kFirstEditId + kCommentsBox);
    if (comments && comments->GetModify())
        selected_->comments = comments->GetWindowText().substr(0, 32766);
}

// The amount typed in a box, or the fallback when the text is not wholly one finite number:
// "12abc" parses up to position 2 of 5 and is refused.
double VariantWin::BoxValue(int box, double fallback) {
    QZEdit* e = FindEditById(kFirstEditId + box);
    // A box the user did not type into shows the amount rounded: the amount stays.
    if (!e || !e->GetModify()) return fallback;
    const std::u16string text = e->GetWindowText().substr(0, 78);
    std::size_t end = 0;
    const double v = base::parseDouble(text, &end);
    return end > 0 && end == text.size() && std::isfinite(v) ? v : fallback;
}

// Keeps the variants ordered by cost and benefit: the value for position k must lie between those
// of its neighbours, both ends allowed. Where a neighbour is missing the limit is 0 below and
// kNoLimit above. With a total cost of 200 and neighbours at cost factors 0.5 and 1.0, a cost from
// 100 to 200 passes.
bool VariantWin::InAllowedRange(double value, int k, bool benefit) {
    const int n = working_->count();
    const double C = scenario_->totalCost(alt_);
    auto bound = [&](int position, double none) {
        if (position < 0 || position >= n) return none;
        variant* v = working_->v(position);
        if (!benefit) return v->costFactor * C;
        v->calcBen();
        return v->benefit;
    };
    const double low = bound(k - 1, 0.0);
    const double high = bound(k + 1, kNoLimit);
    return low <= value && value <= high;
}

// Takes over what was typed in several boxes at once. A refused amount is reported and skipped
// while the others still count. The identity takes a name and comments but no amounts.
void VariantWin::StoreAllBoxes() {
    StoreNameAndComments();
    if (!Usable() || selected_->identity) return;
    const int k = SelectedPosition();
    const double benefit = BoxValue(kBenefitBox, selected_->benefit);
    if (benefit != selected_->benefit) {
        if (InAllowedRange(benefit, k, true))
            selected_->benefit = benefit;
        else
            ShowError(u"benefit outside of allowable range");
    }
    for (int i = 0; i < selected_->costs.GetItemsInContainer(); ++i) {
        // Costs are checked one by one against the total, each with those accepted before it, so
        // the order of the boxes can decide which one is refused.
        const double cost = BoxValue(kCostBox + i, selected_->costs.d(i));
        if (cost == selected_->costs.d(i)) continue;
        if (InAllowedRange(SumWith(selected_, i, cost), k, false))
            selected_->costs.set(cost, i);
        else
            ShowError(u"cost outside of allowable range");
    }
    selected_->calcFracts();
}

void VariantWin::Step(int by) {
    const int n = working_->count();
    // Adding n before the second remainder keeps the position from going negative: from 0 of 4, a
    // step of -1 gives (-1 + 4) % 4 = 3, so the selection wraps round. The caller must have
    // checked Usable.
    SelectVariant(((SelectedPosition() + by) % n + n) % n);
}

void VariantWin::AddVariant(bool above) {
    if (!Usable()) return;
    if (theMainFrame) theMainFrame->ClearUndo();
    const int k = SelectedPosition();
    const int n = working_->count();
    auto made = std::make_unique<variant>(0, analysisShown);
    made->alt = alt_;
    made->scenario = scenario_;
    variant* s = selected_;
    // At either end there is no neighbour to lie between, so the new variant takes half or double
    // the selected one's factors. Elsewhere it takes the means: cost factors 0.5 and 1.0 give
    // 0.75.
    if ((k == 0 && !above) || (k == n - 1 && above)) {
        const double f = above ? 2.0 : 0.5;
        made->benFactor = s->benFactor * f;
        made->costFactor = s->costFactor * f;
        made->ratioFactor = s->ratioFactor * f;
    } else {
        variant* o = working_->v(above ? k + 1 : k - 1);
        made->benFactor = (s->benFactor + o->benFactor) / 2.0;
        made->costFactor = (s->costFactor + o->costFactor) / 2.0;
        made->ratioFactor = (s->ratioFactor + o->ratioFactor) / 2.0;
    }
    // Replaces the ratio set above by the quotient, as a mean of ratios does not match the means
    // of its parts. Between benefit 0.6 at cost 0.5 and benefit 1.0 at cost 1.0, the mean ratio is
    // 1.1, but 0.8 / 0.75 is about 1.07.
    made->ratioFactor = made->costFactor != 0.0 ? made->benFactor / made->costFactor : 1.0;
    made->calcCosts();
    // The boxes still belong to the variant selected so far, so their text is stored before
    // selected_ changes.
    StoreNameAndComments();
    selected_ = made.get();
    // The pointer was noted first because release empties made. The sort then puts the variant in
    // its place, and positions worked out before it no longer hold.
    working_->variants.add(made.release());
    working_->variants.sort();
    Rebuild();
}

void VariantWin::OnDeleteVariant() {
    if (!Usable()) return;
    if (theMainFrame) theMainFrame->ClearUndo();
    // The identity has to stay: it is what the selection falls back to after a deletion, and what
    // the set opens with.
    if (selected_->identity) {
        ShowError(u"Can't delete Identity variant");
        return;
    }
    working_->variants.Remove(selected_);
    working_->variants.sort();
    selected_ = working_->getIdent();
    Rebuild();
}

// Applies one typed value to the selected variant, percentages arriving as fractions (150 as 1.5).
// The range is checked before anything is written, so a false answer means the variant is
// unchanged. An id that matches no amount box changes nothing and answers true.
bool VariantWin::ApplyTyped(int id, double v) {
    variant* x = selected_;
    const int k = SelectedPosition();
    const double R = scenario_->benCost(alt_), B = scenario_->benefit(alt_);
    const double C = scenario_->totalCost(alt_);
    const int costBox = kFirstEditId + kCostBox;
    const int costPercent = costBox + kPercentOffset;
    const int budgets = x->costs.GetItemsInContainer();
    auto benefit = [&](double value, const char16_t* refusal) {
        if (!InAllowedRange(value, k, true)) return ShowError(refusal), false;
        x->benefit = value;
        return true;
    };
    auto total = [&](double value) {
        if (!InAllowedRange(value, k, false)) return ShowError(u"cost outside of allowable range"), false;
        return true;
    };
    auto budgetCost = [&](int i, double value) {
        if (!total(SumWith(x, i, value))) return false;
        x->costs.set(value, i);
        // Marks the costs as set budget by budget. Typing a total clears the mark again and has
        // calcCosts work the costs out from the factor.
        x->fixedCosts = true;
        x->calcFracts();
        return true;
    };
    switch (id - kFirstEditId) {
    case kRatioBox:
        // A ratio is entered by way of the benefit it implies at the present cost: ratio 3 with
        // total cost 200 and cost factor 0.5 means a benefit of 300.
        if (!benefit(v * C * x->costFactor, u"ratio outside of allowable range")) return false;
        x->calcFracts();
        return true;
    case kBenefitBox:
        if (!benefit(v, u"benefit outside of allowable range")) return false;
        x->calcFracts();
        return true;
    case kTotalCostBox:
        if (!total(v)) return false;
        x->costFactor = C != 0.0 ? v / C : 0.0;
        x->fixedCosts = false;
        x->calcCosts();
        return true;
    case kRatioBox + kPercentOffset:
        // Here v is a share of the alternative's own ratio: with R at 2 and v at 1.5, the same
        // cost of 100 gives a benefit of 300.
        if (!benefit(R * v * C * x->costFactor, u"ratio outside of allowable range")) return false;
        x->ratioFactor = v;
        x->calcFracts();
        return true;
    case kBenefitBox + kPercentOffset:
        if (!benefit(B * v, u"benefit outside of allowable range")) return false;
        x->benFactor = v;
        x->calcFracts();
        return true;
    case kTotalCostBox + kPercentOffset:
        if (!total(C * v)) return false;
        x->costFactor = v;
        x->fixedCosts = false;
        x->calcCosts();
        return true;
    }
    // The number of budget boxes depends on the variant, so they are told by range and not by
    // case: three budgets take costBox to costBox + 2, and their percentages the same span from
    // costPercent.
    if (id >= costBox && id < costBox + budgets) return budgetCost(id - costBox, v);
    if (id >= costPercent && id < costPercent + budgets)
        return budgetCost(id - costPercent, scenario_->cost(alt_, id - costPercent) * v);
    return true;
}

void VariantWin::UpdateActiveEdit() {
    if (!Usable()) return;
    auto* box = dynamic_cast<WtEdit*>(activeEdit);
    // A box only passed through leaves the variant as it is, and the keyboard where the user
    // took it: its text is put back as the base does for every box.
    if (box && !box->GetModify() && !box->Entered()) return CQZNAssess::UpdateActiveEdit();
    SetFocus();
    if (!box) return;
    double v = box->GetValue();
    // The percentage boxes are numbered from 1201 on.
    if (box->controlId > kFirstEditId + kRatioBox + kPercentOffset - 1) v /= 100.0;
    // A refused entry (the box kept its value) changes nothing; a refused value shows the
    // value from before again, as every rebuild does.
    if (box->Entered()) ApplyTyped(box->controlId, v);
    activeEdit = nullptr;
    Rebuild();
}

// ---- closing ----

void VariantWin::OnDone() {
    if (!Usable()) return;
    if (theMainFrame) theMainFrame->ClearUndo();
    StoreNameAndComments();
    closing_ = true;
    variantSet* stored = scenario_->variantSets.getSet(alt_);
    // Both counts are taken before storing, which may replace or delete the stored set and gives
    // the working copy away.
    const int before = stored ? stored->count() : 0;
    const int after = working_->count();
    // A window left as it showed the set is no change: the scenario keeps what it holds, and
    // with it the portfolio and the frontier found for it.
    const bool changed = !SameSet(shown_.get(), working_.get()) && StoreWorkingSet();
    working_.reset();
    shown_.reset();
    // Item numbers count the variants of every set with more than one: a stored portfolio or
    // frontier would select other items now.
    if (changed && (before > 1 || after > 1)) scenario_->dropresults();
    if (changed && theMainFrame) {
        theMainFrame->changedSet = analysisShown->curtrades();
        theMainFrame->changedScenario = scenario_;
        theMainFrame->AnalysisChanged(kVariantsStored, this);
    }
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE);
}

// Answers whether the scenario was changed. A set of two or more is handed over by release, so
// working_ is empty afterwards; with fewer, a stored set is deleted.
bool VariantWin::StoreWorkingSet() {
    variantSet* stored = scenario_->variantSets.getSet(alt_);
    if (working_->count() > 1) {
        if (SameSet(stored, working_.get())) return false;
        scenario_->variantSets.savSet(alt_, working_.release());
        return true;
    }
    // The identity alone is no set.
    if (!stored) return false;
    scenario_->delVariants(alt_);
    return true;
}

void VariantWin::OnCancel() {
    if (theMainFrame) theMainFrame->ClearUndo();
    closing_ = true;
    working_.reset();
    shown_.reset();
    selected_ = nullptr;
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE);
}

void VariantWin::OnDestroy() {
    // Read before closing_ is set below: it is true here when Done or Cancel began the closing,
    // and false when the window was closed some other way, which then does not bring the dialog
    // back.
    const bool bringBack = closing_ && scenario_ && alt_;
    closing_ = true;
    if (theMainFrame) theMainFrame->ClearUndo();
    DeleteEdits();
    DeleteButtons();
    CQZNAssess::OnDestroy();
    if (!analysisShown || !theMainFrame) return;
    analysisShown->assessstate = kAssessmentClosed;
    theMainFrame->PostMessage(WM_COMMAND, ID_UPDATE_TOOLBAR, 0);
    // Done and Cancel lead back to the variants dialog for the next alternative.
    if (bringBack) theMainFrame->PostMessage(WM_COMMAND, ID_DEFINE_VARIANTS, 0);
}

// ---- the mouse and the keys ----

void VariantWin::OnLButtonDown(unsigned flags, CPoint point) {
    if (!Usable()) return;
    const TGPoint p = DrawingPointOf(point);
    // Tested before the markers, so a press on the selected variant's box starts a drag and does
    // not select it again. The identity cannot be dragged.
    if (highlight_ && dragEnabled_ && !selected_->identity && highlight_->Contains(&p)) {
        SetDragBounds();
        // corner_ follows the box during the drag, start_ remembers where it was for putting it
        // back and for undo, and last_ is the previous mouse position.
        corner_ = TGPoint(highlight_->Left(), highlight_->Top());
        start_ = corner_;
        last_ = p;
        dragging_ = true;
        SetCapture();
        SetCursor(LoadCursor(u"closedhand"));
        return;
    }
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        if (markers_[i]->Contains(&p)) {
            // The markers stand in the order of the set, so a marker's index serves as the
            // variant's position.
            SelectVariant(static_cast<int>(i));
            return;
        }
    }
    CQZNAssess::OnLButtonDown(flags, point);
}

void VariantWin::CancelPointDrag() {
    if (!dragging_) return;
    // Cleared before the capture is released: losing the capture calls OnCaptureChanged, which
    // comes back here and must find no drag.
    dragging_ = false;
    if (GetCapture() == this) ReleaseCapture();
    corner_ = start_;
    if (highlight_) highlight_->SetBounds(start_.x, start_.y, start_.x + 10, start_.y + 10);
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    Invalidate(true);
}

void VariantWin::OnCaptureChanged(CWnd* wnd) {
    if (wnd != this) CancelPointDrag();
    CQZNAssess::OnCaptureChanged(wnd);
}

void VariantWin::OnMouseMove(unsigned flags, CPoint point) {
    if (!Usable()) return;
    // A drag whose release never came (the button is up) ends where it began.
    if (dragging_ && !(flags & MK_LBUTTON)) CancelPointDrag();
    TGPoint p = DrawingPointOf(point);
    if (!dragging_) {
        // The base's handling: the rubber band of a press beside the variants, the hovering.
        CQZNAssess::OnMouseMove(flags, point);
        const bool over = highlight_ && !selected_->identity && highlight_->Contains(&p);
        SetCursor(over ? LoadCursor(u"finger") : LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    // The mouse position is held within the bounds, and the box moves by its change since the last
    // event. This keeps the grip: a box taken near its edge does not jump to centre on the
    // pointer.
    p.x = std::max(boundLeft_, std::min(p.x, boundRight_));
    p.y = std::max(boundTop_, std::min(p.y, boundBottom_));
    corner_ = TGPoint(corner_.x + p.x - last_.x, corner_.y + p.y - last_.y);
    last_ = p;
    if (highlight_) {
        highlight_->SetBounds(corner_.x, corner_.y, corner_.x + 10, corner_.y + 10);
        Invalidate(true);
    }
}

void VariantWin::OnLButtonUp(unsigned flags, CPoint point) {
    // A press that dragged no variant went to the base, which took the mouse: it hears the
    // release and lets go.
    if (!dragging_) return CQZNAssess::OnLButtonUp(flags, point);
    // Moves the box to the point of release. The button is already up, so MK_LBUTTON is passed by
    // hand; without it the move would count as a lost release and cancel the drag.
    OnMouseMove(MK_LBUTTON, point);
    // Must come before ReleaseCapture. Otherwise the capture change would put corner_ back to
    // start_, and the test below would drop the move.
    dragging_ = false;
    if (GetCapture() == this) ReleaseCapture();
    // A point put back where it was taken from is not moved: the fractions the drawing's
    // units would give stay as they are.
    if (corner_ == start_) return;
    if (theMainFrame)
        theMainFrame->AddUndoItem(std::make_unique<UndoItem>(start_, UndoItem::kChangeSuf));
    DropAt(corner_);
}

// Limits the drag to the rectangle between the neighbours' points. Drawing y grows downwards, so
// the next variant, with more benefit, gives the top and the previous one the bottom. The first
// variant is bounded by the drawing's zero point (150, 400), the last by its own point.
void VariantWin::SetDragBounds() {
    const int k = SelectedPosition();
    const int n = working_->count();
    const TGPoint previous = k > 0 ? VariantPoint(working_->v(k - 1)) : TGPoint(150, 400);
    const TGPoint next = k < n - 1 ? VariantPoint(working_->v(k + 1)) : VariantPoint(selected_);
    boundLeft_ = previous.x;
    boundTop_ = next.y;
    boundRight_ = next.x;
    boundBottom_ = previous.y;
}

void VariantWin::DropAt(const TGPoint& corner) {
    if (!Usable() || selected_->identity) return;
    // Strictly between the neighbours, so the order of cost and benefit holds.
    const int x = std::max(boundLeft_ + 1, std::min(corner.x, boundRight_ - 1));
    const int y = std::max(boundTop_ + 1, std::min(corner.y, boundBottom_ - 1));
    // Turns the box's centre, 5 units in from its corner, back into factors: y from 75 to 400
    // spans bmax_ down to 0, x from 150 to 600 spans 0 to cmax_. A corner at (370, 265) has its
    // centre at (375, 270), which gives 0.4 of bmax_ and 0.5 of cmax_.
    selected_->benFactor = bmax_ * (1.0 - (y + 5 - 75) / 325.0);
    selected_->costFactor = cmax_ * (x + 5 - 150) / 450.0;
    selected_->fixedCosts = false;
    selected_->calcCosts();
    selected_->calcFracts();
    Rebuild();
}

// Takes a corner of the kind OnLButtonUp puts into its undo item. The bounds are worked out
// afresh, as those of the last drag may belong to another variant or to neighbours since moved.
void VariantWin::MovePoint(const TGPoint& corner, bool apply) {
    if (!apply || !Usable() || selected_->identity) return;
    SetDragBounds();
    DropAt(corner);
}

void VariantWin::OnKeyDown(int key, int repeat, unsigned flags) {
    StoreNameAndComments();
    if (Usable()) {
        switch (key) {
        case VK_LEFT:
        case VK_DOWN:
            // Amounts typed so far go to the variant being left, before the step selects another
            // and the boxes are rebuilt.
            StoreAllBoxes();
            Step(-1);
            break;
        case VK_UP:
        case VK_RIGHT:
            StoreAllBoxes();
            Step(1);
            break;
        }
    }
    CQZNAssess::OnKeyDown(key, repeat, flags);
}
