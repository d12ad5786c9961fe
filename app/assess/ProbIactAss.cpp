/*
 * Asks for the probability P that makes two gambles equally attractive and stores it as levA1, a
 * fraction, in the trade of the MUF's interaction term. TakeStart hands in the MUF,
 * OnInitialUpdate finds the term and BuildPicture lays out labels, buttons and one edit box in
 * percent. When a key commits the box, ProbEdit updates the line with the remaining percentage;
 * OnEqual writes P back, marks the weights stale and tells the main frame, while Cancel stores
 * nothing. Either way the frame closes and OnDestroy asks for the weights pane again.
 */
#include "app/assess/ProbIactAss.h"

#include <cmath>
#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "base/parse.h"
#include "graphics/TLabel.h"
#include "model/core/goal.h"
#include "model/core/member.h"
#include "model/prefs/muf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeiact.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"
#include "platform/core/WinConst.h"

namespace {

constexpr std::size_t kNameLimit = 334;
constexpr std::size_t kProbIactAssTextLimit = 18;

std::u16string LongName(member* m) {
    return m ? std::u16string(m->longname()).substr(0, kNameLimit) : std::u16string();
}

std::u16string ProbUnits(member* m) {
    const char16_t* units = m ? m->getunits() : nullptr;
    return units ? units : u"";
}

std::u16string ComplementText(double percent) {
    // The fraction of P is cut before subtracting, so 37.5 gives 63.
    return base::format(u"and %d percent chance of", 100 - static_cast<int>(percent));
}

} // namespace

// ---- the box ----

ProbEdit::ProbEdit(ProbIactAss* owner, double percent, int x, int y, int width, int height)
    : WtEdit(false, percent, 0.0, 100.0, owner, CQZNAssess::kFirstEditId, u"", x, y, width, height,
             255, false),
      view(owner) {}

void ProbEdit::OnKeyDown(int key, int repeat, unsigned flags) {
    if (key == VK_RETURN) reformat = true;
    // Enter, Tab and the arrows commit the text here and are not passed to the base class; other
    // keys are plain typing.
    if (key != VK_RETURN && key != VK_TAB && key != VK_UP && key != VK_DOWN) {
        WtEdit::OnKeyDown(key, repeat, flags);
        return;
    }
    // The box's check shows its messages and puts the kept value back: the typed text is
    // read first.
    const std::u16string text = GetWindowText().substr(0, kProbIactAssTextLimit);
    GetValue();
    double percent = 0;
    // An unusable text leaves the complement line alone and reformat as it was, so after Enter the
    // next valid commit still rewrites the box.
    if (!ProbIactAss::ReadPercent(text, percent)) return;
    if (reformat) SetText(base::format(u"%g", percent).c_str());
    reformat = false;
    view->ShowComplement(percent);
}

// ---- the window ----

ProbIactAss::ProbIactAss() {
    viewId = IDR_INTERACTION_ASSESSMENT;
}

void ProbIactAss::TakeStart(ViewStart& start) {
    mufShown = start.mufAssessed;
    frameWindow = start.frame;
}

const CommandMap& ProbIactAss::GetCommandMap() const {
    using M = CommandMap;
    static const M map(CQZNAssess::GetCommandMap(),
                       {
                           M::On(kEqual, &ProbIactAss::OnEqual),
                           M::On(ID_TRADEOFF_CANCEL, &ProbIactAss::OnCancelButton),
                       });
    return map;
}

// Accepts numbers strictly between 0 and 100; for 0, 100 or anything unreadable it returns false
// and leaves percent at the caller's value.
bool ProbIactAss::ReadPercent(const std::u16string& text, double& percent) {
    double v = 0;
    if (!base::parseFiniteDouble(text, v) || !(v > 0 && v < 100)) return false;
    percent = v;
    return true;
}

void ProbIactAss::OnInitialUpdate() {
    CQZNAssess::OnInitialUpdate();
    term = mufShown ? dynamic_cast<tradeiact*>(mufShown->iact) : nullptr;
    if (!term || !term->trd || !term->trd->mem1 || !term->trd->mem2) {
        ShowError(u"probability data not initialized");
        CloseFrame();
        return;
    }
    std::u16string goalName = mufShown->mgoal ? mufShown->mgoal->name() : u"";
    title = base::format(u"Interactions by Probability for %s goal", goalName);
    CWaitCursor wait;
    controlsPlaced = false;
    BuildPicture();
    SizeToPicture();
}

void ProbIactAss::FreePictures() {
    CQZNAssess::FreePictures();
    // Both point to parts of the picture that they do not own, so they are cleared with it;
    // ShowComplement and OnEqual test for null.
    edit = nullptr;
    complement = nullptr;
}

void ProbIactAss::BuildPicture() {
    if (!term || !term->trd) return;
    trade* t = term->trd;
    const std::u16string n1 = LongName(t->mem1), n2 = LongName(t->mem2);
    // Gamble A gives one member its level for 1 and the other its level for 0, either way round at
    // 50 percent; gamble B gives both their level for 1 with P percent and otherwise both their
    // level for 0. With an additive utility the two are equal at P = 50, and interaction moves P
    // away from that.
    const double b1 = t->mem1->measpref(1), w1 = t->mem1->measpref(0);
    const double b2 = t->mem2->measpref(1), w2 = t->mem2->measpref(0);
    const std::u16string alt = theAnalysis ? theAnalysis->word(vocab::alternative) : u"Alternative";
    AddAlignedLabel(400, 25, 25, u"Please enter P so that A and B are equally preferred", 6);
    AddTextButton(0, 300, 75, 70, 40, kEqual, u"Equal", 0, true);
    AddTextButton(0, 425, 75, 70, 40, ID_TRADEOFF_CANCEL, u"Cancel", 0, true);
    AddTextLabel(100, 150, 25, base::format(u"%s A", alt));
    AddTextLabel(150, 185, 20, u"50 percent chance of");
    AddTextLabel(200, 215, 20, base::format(u"%s = %g (%s)", n1, b1, ProbUnits(t->mem1)));
    AddTextLabel(200, 245, 20, base::format(u"and %s = %g (%s)", n2, w2, ProbUnits(t->mem2)));
    AddTextLabel(150, 280, 20, u"and 50 percent chance of");
    AddTextLabel(200, 310, 20, base::format(u"%s = %g and %s = %g", n1, w1, n2, b2));
    AddTextLabel(100, 350, 25, base::format(u"%s B", alt));
    AddTextLabel(240, 385, 20, u"percent chance of");
    AddTextLabel(200, 415, 20, base::format(u"%s = %g and %s = %g ", n1, b1, n2, b2));
    // levA1 is kept as a fraction: 0.4 is shown as 40.
    const double percent = 100 * t->levA1;
    complement = AddTextLabel(150, 450, 20, ComplementText(percent));
    AddTextLabel(200, 480, 20, base::format(u"%s = %g and %s = %g ", n1, w1, n2, w2));
    auto box = std::make_unique<ProbEdit>(this, percent, 150, 385, 60, 30);
    edit = box.get();
    // On failure the local pointer destroys the box on return, so edit must not keep its address.
    if (!edit->CreateEdit()) {
        edit = nullptr;
        return;
    }
    // Ownership moves to edits while edit keeps pointing to the same object. The three lists run
    // in parallel, one entry per box.
    edits.push_back(std::move(box));
    editPositions.emplace_back(150, 385);
    editSizes.emplace_back(60, 30);
    SetControlFont(edit);
    edit->SetText(base::format(u"%g", percent).c_str());
    edit->SetFocus();
}

void ProbIactAss::ShowComplement(double percent) {
    if (complement) complement->SetText(ComplementText(percent).c_str());
    Invalidate();
}

void ProbIactAss::OnEqual() {
    if (!edit || !term) return CloseFrame();
    // A box the user did not type into shows the probability rounded: it stays exactly.
    const bool entered = edit->GetModify() || edit->Entered();
    const std::u16string typed = edit->GetWindowText().substr(0, kProbIactAssTextLimit);
    edit->GetValue();
    double percent = 100 * term->trd->levA1;
    // An untouched box counts as agreement: levA1 stays exact, but the status still becomes 2. A
    // typed 40 is stored as 0.4, and a typed text out of range leaves the term as it was before
    // the window closes.
    if (!entered || ReadPercent(typed, percent)) {
        if (entered) term->trd->levA1 = percent / 100;
        term->status = 2;
        theAnalysis->wtsstale = true;
        if (theMainFrame) {
            theMainFrame->changedSet = ViewPrefSet();
            theMainFrame->AnalysisChanged(2, this);
        }
        if (tradeset* set = theAnalysis->curtrades()) set->calcws();
    } else {
        ShowError(u"Invalid probability not used.");
    }
    CloseFrame();
}

void ProbIactAss::OnCancelButton() {
    CloseFrame();
}

void ProbIactAss::CloseFrame() {
    // Posted, not sent, so the running handler finishes before the frame and this window go.
    if (CFrameWnd* frame = GetParentFrame()) frame->PostMessage(WM_CLOSE, 0, 0);
}

// The weights pane comes back after the window, as after the other weight windows.
void ProbIactAss::OnDestroy() {
    CQZNAssess::OnDestroy();
    if (!theAnalysis) return;
    theAnalysis->assessstate = 10;
    theUserChoice = 13;
    // Posted as well, so the command runs after this handler has returned.
    if (theMainFrame) theMainFrame->PostMessage(WM_COMMAND, ID_ASSESS_WEIGHTS, 0);
}
