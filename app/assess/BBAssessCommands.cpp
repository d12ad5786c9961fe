// The balance beam window's commands: clicks, keys, the slider and the order buttons, Ratio,
// Set Score, Reset Range, Done, Cancel and closing.
#include <cmath>
#include <limits>

#include "app/assess/BBAssess.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/MFCPort.h"
#include "app/views/MeasureEdits.h"
#include "base/format.h"
#include "graphics/TGPoint.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/prefs/BalanceMUF.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/BoundSet.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/CSliderCtrl.h"

namespace {
constexpr int kLeftButtonKey = 0x01; // the left mouse button's virtual key
} // namespace

const CommandMap& BBAssess::GetCommandMap() const {
    using M = CommandMap;
    using V = BBAssess;
    // Built on the first call and shared by all windows of this class. The entries tied to
    // OnNothing take their commands here without any effect.
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(ID_SUF_DONE, &V::OnDone),
                           M::On(ID_SUF_CANCEL, &V::OnCancel),
                           M::On(kRatio, &V::OnRatio),
                           M::On(kSetScore, &V::OnSetScore),
                           M::On(ID_SUF_RESET_RANGE, &V::OnResetRange),
                           M::On(kRebuildNow, &V::OnRebuildNow),
                           M::On(kEditEnded, &V::OnNothing),
                           M::On(ID_BEGIN_GROUP, &V::OnNothing),
                           M::On(ID_END_GROUP, &V::OnNothing),
                           M::OnNotify(UDN_DELTAPOS, kOrder, &V::OnOrderDelta),
                           M::OnUpdate(ID_SUF_DONE, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(ID_SUF_CANCEL, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(ID_SUF_RESET_RANGE, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(kRebuildNow, &V::OnUpdateAlwaysOn),
                           M::OnUpdate(kRatio, &V::OnUpdateNeedsSelection),
                           M::OnUpdate(kSetScore, &V::OnUpdateNeedsSelection),
                           // Group assessment has no value to ask about here.
                           M::OnUpdate(ID_BEGIN_GROUP, &V::OnUpdateAlwaysOff),
                           M::OnUpdate(ID_END_GROUP, &V::OnUpdateAlwaysOff),
                       });
    return map;
}

void BBAssess::OnUpdateNeedsSelection(CCmdUI* ui) {
    ui->Enable(selected != nullptr && BoundOf(selected) != nullptr);
}

std::u16string BBAssess::GetToolTipText(int controlId) {
    switch (controlId) {
    case kOrder:
        return u"Move the item up or down in the order";
    case kRatio:
        return u"Enter the ratio between the item and the lower bound";
    case kSetScore:
        return u"Set the score for the selected item";
    case kSlider:
        // A negative key state means the button is held down, so no tip covers the slider during a
        // drag.
        if (GetKeyState(kLeftButtonKey) < 0) return {};
        return u"Adjust the item score between the upper and lower bounds";
    case ID_SUF_CANCEL:
        return u"Cancel the assessment without saving";
    case ID_SUF_DONE:
        return u"Complete and save the assessment";
    default:
        return {};
    }
}

// A control's notification must not delete the control under it: the rebuild comes after.
void BBAssess::RebuildSoon() {
    Invalidate(true);
    // Posted rather than sent: the message is handled only after the current handler has returned,
    // when FreePictures may destroy the slider or the order buttons. Handlers should therefore
    // call this and not BuildPicture.
    PostMessage(WM_COMMAND, kRebuildNow, 0);
}

// ---- mouse, keys, slider, order ----

void BBAssess::OnLButtonUp(unsigned flags, CPoint point) {
    CQZNAssess::OnLButtonUp(flags, point);
    // The sets exist only after a first build, and after Done or Cancel clicks no longer change
    // anything.
    if (done || !namesSet) return;
    const pxg::TGPoint p = DrawingPointOf(point);
    auto hit = [&](pxg::TSubpicture* set) -> namedclass* {
        pxg::TGraphic* g = set ? set->ThatContains(&p, port.get()) : nullptr;
        return g ? static_cast<namedclass*>(g->modelObject) : nullptr;
    };
    if (namedclass* item = hit(namesSet.get())) return Select(item);
    // A click in a bound column edits the selected item's bundle and leaves the selection alone.
    // With nothing selected RanksAbove is false, so the click does nothing.
    for (bool lower : {true, false})
        if (namedclass* item = hit(lower ? lowerSet.get() : upperSet.get())) {
            // Only items below the selected one can weigh against it.
            if (!RanksAbove(selected, item)) return;
            ToggleBundleMember(selected, item, lower);
            return RebuildSoon();
        }
    if (namedclass* item = hit(scoresSet.get())) Select(item);
}

void BBAssess::OnKeyDown(int key, int repeat, unsigned flags) {
    // The key still goes on to the base class after the move.
    if (key == VK_UP || key == VK_DOWN) MoveSelected(key == VK_UP);
    CQZNAssess::OnKeyDown(key, repeat, flags);
}

void BBAssess::OnOrderDelta(NMHDR* header, LRESULT* result) {
    const auto* info = reinterpret_cast<NMUPDOWN*>(header);
    // A negative step means up, towards the most important item. The result 0 lets the control
    // accept the change; its own position is not used.
    MoveSelected(info->iDelta < 0);
    if (result) *result = 0;
}

void BBAssess::OnHScroll(int code, int pos, CWnd* bar) {
    // Scroll messages from anything but the score slider belong to the base class.
    if (!scoreSlider || bar != scoreSlider.get()) return CQZNAssess::OnHScroll(code, pos, bar);
    // The score follows the thumb once it is let go or moved by keys.
    if (code == TB_THUMBTRACK || GetKeyState(kLeftButtonKey) < 0) return;
    const int min = scoreSlider->GetRangeMin(), max = scoreSlider->GetRangeMax();
    // Guards the division below. Narrow limits can truncate to one slider value: 2.01 and 2.05
    // both become 20.
    if (max <= min) return;
    const double fraction = static_cast<double>(scoreSlider->GetPos() - min) / (max - min);
    Bound* b = BoundOf(selected);
    // An unmoved thumb causes no rebuild.
    if (!b || fraction == sliderFraction) return;
    sliderFraction = fraction;
    // Kept in the bound because the slider is made anew at each rebuild and AddSlider reads its
    // thumb position from here.
    b->pos = fraction;
    // Places the score linearly between the two sums: with bounds 20 and 80, a fraction of 0.25
    // gives 20 + 60 * 0.25 = 35. Only the fraction is used, so the slider's tenfold scale does not
    // matter here.
    b->score = b->lbound + (b->ubound - b->lbound) * fraction;
    // Takes the focus off the slider before it is destroyed, so that the arrow keys reach this
    // window.
    SetFocus();
    RebuildSoon();
}

// ---- Ratio, Set Score, Reset Range ----

bool BBAssess::AskNumber(const std::u16string& caption, const std::u16string& prompt,
                         std::u16string start, double& value) {
    CInputDlg dialog(this, caption, prompt, start, 80, true);
    if (dialog.DoModal() != IDOK) return false;
    // The caller has already put the current value into value. Rereading the "%g" text would round
    // it to six digits, for example 33.33333333 to 33.3333, so an unedited text is not parsed.
    if (!dialog.Edited()) return true;
    // NaN cannot be a typed number, so as the fallback it marks text that failed to parse.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double typed = ParseNumberOrKeep(start, nan);
    // Text that is no number was reported and changes nothing.
    if (std::isnan(typed)) return false;
    value = typed;
    return true;
}

void BBAssess::OnRatio() {
    Bound* b = BoundOf(selected);
    if (!b || done) return;
    const bool has = b->factor > 0;
    double ratio = has ? b->factor : 1.0;
    if (!AskNumber(u"Enter Ratio",
                   has ? u"Please enter the ratio to the lower bound. -1 to delete ratio"
                       : u"Please enter the ratio to the lower bound",
                   has ? base::format(u"%g", b->factor) : u"1.0", ratio))
        return;
    // Any entry of 0 or less is stored as -1, which means no ratio. The rest of the window tests
    // only for a factor above 0.
    b->factor = ratio > 0 ? ratio : -1.0;
    RebuildSoon();
}

void BBAssess::OnSetScore() {
    Bound* b = BoundOf(selected);
    if (!b || done) return;
    // A negative score means none is known yet, and 100 is offered instead.
    double score = b->score >= 0 ? b->score : 100.0;
    if (!AskNumber(u"Enter Score",
                   b->fixed ? u"Please enter the score to set. -1 to undo set score"
                            : u"Please enter the score to set",
                   b->score >= 0 ? base::format(u"%g", b->score) : u"100.0", score))
        return;
    if (score > 0) {
        // At most one item carries a set score.
        for (int i = 0; i < bounds->bounds.GetItemsInContainer(); ++i)
            if (Bound* other = bounds->bounds.b(i)) other->fixed = false;
        // Set after the loop, which clears the flag on this bound too.
        b->score = score;
        b->fixed = true;
    } else {
        // Only the flag is dropped; the rebuild recalculates the scores.
        b->fixed = false;
    }
    RebuildSoon();
}

void BBAssess::OnResetRange() {
    if (!bounds || done) return;
    // Applies to the bounds of all items, not just the selected one.
    for (int i = 0; i < bounds->bounds.GetItemsInContainer(); ++i)
        if (Bound* b = bounds->bounds.b(i)) b->init();
    RebuildSoon();
}

// ---- Done, Cancel, closing ----

void BBAssess::OnDone() {
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (done || !set || !bounds) return;
    theMainFrame->ClearUndo();
    bounds->calcScores();
    // Set before the analysis changes, so that a BuildPicture call in between does not tear down
    // and redraw the picture.
    done = true;
    if (sufMode) {
        auto* m = static_cast<measure*>(assessed);
        workingSuf->calcranges();
        workingSuf->status = 2;
        // Only Yes writes the levels; after No or Cancel the SUF is still saved.
        if (AskYesNoCancel(u"Convert scores to measure levels?") == IDYES) {
            double largest = 0;
            for (std::size_t i = 0; i < items.size(); ++i) {
                // An unknown score is negative and becomes level 0. Scores of -1, 40 and 100 give
                // the levels 0, 40 and 100 and the range 0 to 100; if no score is above 0, the
                // range stays as it was.
                const double s = std::max(0.0, bounds->getScore(static_cast<int>(i)));
                static_cast<alter*>(items[i])->setlev(m, s);
                largest = std::max(largest, s);
            }
            // A new range puts every set's SUF for the measure back to its start, as the
            // measure's own range change does; the current set then gets the assessed one.
            if (largest > 0) editing::SetMeasureRange(*theAnalysis, *m, largest, 0.0);
        }
        set->sufs.set(workingSuf.release(), m->index);
    } else {
        workingMuf->solvek();
        workingMuf->status = 2;
        workingMuf->prefset = set;
        // The set lists its MUFs in the order the goals were given them, not by goal index:
        // the goal's own MUF is replaced where it stands.
        const int at = set->mufs.getindex(static_cast<goal*>(assessed)->muffor(set));
        // If the goal's MUF is not in the set, the copy is not handed over and stays with this
        // window.
        if (at >= 0) set->mufs.set(workingMuf.release(), at);
    }
    theAnalysis->wtsstale = true;
    set->calcws();
    theMainFrame->changedSet = set;
    theMainFrame->AnalysisChanged(2, this);
    // Posted, so that the frame closes after this handler has finished with the window.
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

void BBAssess::OnCancel() {
    if (theMainFrame) theMainFrame->ClearUndo();
    done = true;
    workingSuf.reset();
    workingMuf.reset();
    // It pointed into the copy just deleted; with null here ItemCount gives 0 and the commands
    // return early.
    bounds = nullptr;
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

void BBAssess::OnDestroy() {
    // Set first, so that a message arriving during the teardown starts no new picture or edit.
    done = true;
    FreePictures();
    CQZNAssess::OnDestroy();
    // The steps below need both the analysis and the main frame, so closing stops here when either
    // is gone or the analysis itself is ending.
    if (!theAnalysis || !theMainFrame) return;
    if (CQZNAssess::EndedWithTheAnalysis(*this)) return;
    theAnalysis->assessing = false;
    theAnalysis->assessstate = 13;
    theMainFrame->PostMessage(WM_COMMAND, ID_UPDATE_TOOLBAR, 0);
    // Leads back to the assessment this window belongs to, SUFs or weights. It is posted so that
    // the command runs after this window's destruction is over.
    theMainFrame->PostMessage(WM_COMMAND, sufMode ? ID_ASSESS_SUFS : ID_ASSESS_WEIGHTS, 0);
}
