// Tradeoff storage: the commands through which the tradeoff, interaction and consistency
// windows hand an assessed tradeoff back to be stored, discarded or revised.
#include "app/shell/CMainFrame.h"

#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/TradeoffHandOver.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/typedarrs.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeiact.h"
#include "model/prefs/tradeset.h"

namespace {

// Assessment states the tradeoff windows leave.
enum TradeoffState : int {
    kGiveUp = 2,
    kContinue = 3,
    kConsistencyGiveUp = 6,
    kConsistencyAdjust = 7,
    kInteractionDone = 10,
    kKeep = ID_TRADEOFF_KEEP,
    kDelete = ID_TRADEOFF_DELETE,
    kRedo = ID_TRADEOFF_REDO,
    kMainFrameTradeoffCancel = ID_TRADEOFF_CANCEL,
    kNextWindow = ID_TRADEOFF_NEXT_WINDOW,
};

// theUserChoice after the start window.
constexpr int kReviewChoice = ID_TRADEOFF_CHOOSE_EQUAL;
constexpr int kFreeFloatChoice = ID_TRADEOFF_CHOOSE_REVISE;
constexpr int kAssessChoice = ID_TRADEOFF_CHOOSE_A;
constexpr int kYes = 6;

addmuf* TradeoffMuf(muf* m) {
    return dynamic_cast<addmuf*>(m);
}

// The MUF of the tradeoff's own goal in the current set.
muf* MufOfTradeoff(analysis& a, trade* t) {
    return t && t->tgoal ? t->tgoal->muffor(a.curtrades()) : nullptr;
}

} // namespace

void CMainFrame::RunTradeoffDialog() {
    DialogRequest request;
    request.parent = this;
    request.subject = CurrentGoalMuf();
    std::optional<int> ended = RunDialog(kTradeAssDlg, request);
    if (ended != 2) return;
    if (analysis->assessstate == 8) {
        theTradeoffIsNew = true;
        OpenTradeBegin(false);
    } else if (analysis->assessstate == 11) {
        // The windows work on a copy: the listed tradeoff changes only when the review is kept.
        HoldCopyOf(theHeldTradeoff);
        OpenTradeReview();
    }
}

// A tradeoff window on the current goal's MUF and the held tradeoff.
CView* CMainFrame::OpenOnHeldTradeoff(int templateId, bool consistencyMark, int method) {
    ViewStart start;
    start.mufAssessed = CurrentGoalMuf();
    start.tradeoff = theHeldTradeoff;
    start.consistencyMark = consistencyMark;
    start.method = method;
    return OpenView(templateId, start);
}

void CMainFrame::OpenTradeBegin(bool consistencyMark) {
    OpenOnHeldTradeoff(IDR_TRADEOFF_START, consistencyMark, 0);
}

void CMainFrame::OpenTradeReview() {
    OpenOnHeldTradeoff(IDR_TRADEOFF_REVIEW, false, 0);
}

// A held tradeoff that no MUF lists (a new one or a reviewed copy) is the hand-over's own:
// every discard destroys it.
static void DiscardNewTradeoff() {
    if (HeldTradeoffOwned()) DestroyHeldTradeoff();
}

// A kept review: the listed tradeoff takes the copy's members and levels, or the copy itself
// when group assessment made it another kind of tradeoff.
static void StoreReviewedCopy(addmuf* m) {
    trade* listed = theStoredTradeoff;
    int at = m ? m->trades.Find(listed) : -1;
    if (at < 0) return DestroyHeldTradeoff();
    if (theHeldTradeoff->isA() == listed->isA()) {
        listed->copynew(*theHeldTradeoff);
        return DestroyHeldTradeoff();
    }
    m->trades.Detach(listed); // the list deletes it
    m->trades.Add(theHeldTradeoff);
    theHeldTradeoff = nullptr;
    theStoredTradeoff = nullptr;
}

// The set's weights follow its tradeoffs at once, and the windows and the document hear of
// it: a tradeoff deleted is a change to save as much as one stored.
void CMainFrame::TradeoffsChanged(tradeset& set) {
    // The set recomputes its weights only while they are marked stale.
    analysis->wtsstale = true;
    set.calcws();
    changedSet = &set;
    AnalysisChanged(2, nullptr);
}

// 571: the review window's accept, delete, redo or cancel.
void CMainFrame::OnStoreTradeoff() {
    tradeset* set = analysis->curtrades();
    switch (analysis->assessstate) {
    case kKeep:
        if (theTradeoffIsNew && theHeldTradeoff) {
            if (addmuf* m = TradeoffMuf(CurrentGoalMuf()); m && set) {
                m->trades.Add(theHeldTradeoff);
                m->setstat();
                theTradeoffIsNew = false;
                TradeoffsChanged(*set);
                analysis->assessstate = kContinue;
            } else {
                DiscardNewTradeoff();
            }
        } else if (theStoredTradeoff && theHeldTradeoff && set) {
            addmuf* m = TradeoffMuf(MufOfTradeoff(*analysis, theStoredTradeoff));
            StoreReviewedCopy(m);
            if (m) m->setstat();
            TradeoffsChanged(*set);
            analysis->assessstate = kContinue;
        }
        DiscardNewTradeoff();
        theHeldTradeoff = nullptr;
        return RunTradeoffDialog();
    case kDelete:
        if (theUserChoice == kYes && theHeldTradeoff && theStoredTradeoff) {
            // The listed tradeoff leaves its list (which deletes it); the copy goes with it.
            addmuf* m = TradeoffMuf(MufOfTradeoff(*analysis, theStoredTradeoff));
            if (m && m->trades.Find(theStoredTradeoff) >= 0) {
                m->trades.Detach(theStoredTradeoff);
                m->setstat();
                if (set) TradeoffsChanged(*set);
            }
            theStoredTradeoff = nullptr;
            DestroyHeldTradeoff();
        } else if (theUserChoice == kYes && theHeldTradeoff) {
            muf* own = MufOfTradeoff(*analysis, theHeldTradeoff);
            addmuf* m = TradeoffMuf(own);
            // Leaving the owning list destroys the tradeoff; a new one has no list.
            if (m && m->trades.Find(theHeldTradeoff) >= 0) {
                m->trades.Detach(theHeldTradeoff);
                theHeldTradeoff = nullptr;
                m->setstat();
                if (set) TradeoffsChanged(*set);
            }
            DiscardNewTradeoff();
        }
        DiscardNewTradeoff();
        theHeldTradeoff = nullptr;
        analysis->assessstate = kContinue;
        return RunTradeoffDialog();
    case kRedo:
        return OpenTradeBegin(false);
    case kMainFrameTradeoffCancel:
        DiscardNewTradeoff();
        return RunTradeoffDialog();
    }
}

// 572: the start window's choice of the next window, or its Cancel.
void CMainFrame::OnTradeoffStart() {
    if (analysis->assessstate == kMainFrameTradeoffCancel) {
        analysis->assessstate = kContinue;
        DiscardNewTradeoff();
        return RunTradeoffDialog();
    }
    if (analysis->assessstate != kNextWindow) return;
    if (theUserChoice == kReviewChoice) return OpenTradeReview();
    if (theUserChoice == kFreeFloatChoice) theUserChoice = kAssessChoice;
    OpenOnHeldTradeoff(IDR_TRADEOFF_ASSESSMENT, false, theUserChoice);
}

// 574: the assessment window's Equal or Cancel.
void CMainFrame::OnTradeoffAssessed() {
    if (analysis->assessstate == kKeep) return OpenTradeReview();
    if (analysis->assessstate != kMainFrameTradeoffCancel) return;
    analysis->assessstate = kContinue;
    DiscardNewTradeoff();
    RunTradeoffDialog();
}

// 580: the interaction windows' accept, or their giving up.
void CMainFrame::OnInteractionAssessed() {
    muf* m = CurrentGoalMuf();
    if (analysis->assessstate == kGiveUp) {
        if (m) m->setiact(maketradeiact(nullptr, analysis));
        analysis->wtsstale = true;
        analysis->assessstate = kInteractionDone;
        theUserChoice = 13;
        PostMessage(WM_COMMAND, ID_INTERACTION_GIVEN_UP);
        return;
    }
    if (analysis->assessstate != kKeep) return;
    if (CView* view = OpenOnHeldTradeoff(IDR_INTERACTION_TRADEOFF_REVIEW, false, 0))
        view->PostMessage(WM_COMMAND, ID_VIEW_BEGIN);
}

void CMainFrame::EndConsistency() {
    DestroyHeldTradeoff();
    DestroyConsistencyCopy();
    EndAssessing();
}

// 577: the consistency review gives up or asks for an adjustment.
void CMainFrame::OnConsistencyAdjust() {
    int state = analysis->assessstate;
    if (state == kGiveUp || state == kConsistencyGiveUp || state == kMainFrameTradeoffCancel)
        return EndConsistency();
    if (state != kConsistencyAdjust || !theHeldTradeoff) return;
    muf* own = MufOfTradeoff(*analysis, theHeldTradeoff);
    if (!own || (own->isA() != cid::addmuf && own->isA() != cid::ratiomuf)) {
        ShowError(u"can't do consistency adjustments for assessment method");
        return EndAssessing();
    }
    DestroyConsistencyCopy();
    theConsistencyCopy = new trade(analysis);
    theConsistencyCopy->copynew(*theHeldTradeoff);
    ViewStart start;
    start.mufAssessed = MufOfTradeoff(*analysis, theConsistencyCopy);
    start.tradeoff = theConsistencyCopy;
    start.consistencyMark = true;
    if (CView* view = OpenView(IDR_TRADEOFF_START, start))
        view->PostMessage(WM_COMMAND, ID_VIEW_BEGIN);
}

// 578: the consistency assessment accepts (the tradeoff to revise is chosen) or gives up.
void CMainFrame::OnConsistencyRevise() {
    if (analysis->assessstate == kGiveUp) return EndConsistency();
    ReviseByConsistency();
}

void CMainFrame::ReviseByConsistency() {
    tradeset* set = analysis->curtrades();
    trade* copy = theConsistencyCopy;
    if (!set || !copy || !theHeldTradeoff) return EndConsistency();
    // The links the set finds go into a list the analysis lends out for the search.
    std::unique_ptr<tradearr> links(maketradearr());
    links->SetOwnsElements(false);
    analysis->linktrades = links.get();
    trade* chosen = nullptr;
    if (theTradeoffToReviseKnown) {
        chosen = theTradeoffToRevise;
    } else {
        set->linkmeas(copy->mem1, copy->mem2, nullptr);
        if (links->GetItemsInContainer() == 0) {
            ShowError(u"No tradeoffs to revise");
        } else {
            int picked = PickObjectByName(links.get(), true, u"Select a tradeoff to revise", copy);
            chosen = links->tr(picked);
        }
    }
    analysis->linktrades = nullptr;
    theTradeoffToRevise = chosen;
    if (!chosen) return EndConsistency();
    if (chosen->tgoal == theHeldTradeoff->tgoal) {
        std::u16string chosenName = chosen->longname();
        std::u16string heldName = theHeldTradeoff->longname();
        int answer = AskYesNoCancel(base::format(u"Replace %s with %s?", chosenName, heldName));
        if (answer == IDCANCEL) return EndConsistency();
        if (answer == IDYES) chosen->copynew(*theHeldTradeoff);
    }
    DestroyHeldTradeoff();
    // The consistency window adjusts by the copy and frees it when it closes.
    ViewStart start;
    start.tradeoff = chosen;
    if (!OpenView(IDR_CONSISTENCY_CHECK, start)) DestroyConsistencyCopy();
}

// 579: the start window of a consistency adjustment chose its next window, or cancelled.
void CMainFrame::OnConsistencyAssess() {
    int state = analysis->assessstate;
    if (state == kMainFrameTradeoffCancel ||
        (state == kNextWindow && theUserChoice == kReviewChoice))
        return EndConsistency();
    if (state != kNextWindow) return;
    if (theUserChoice == kFreeFloatChoice) theUserChoice = kAssessChoice;
    ViewStart start;
    muf* own = MufOfTradeoff(*analysis, theConsistencyCopy);
    start.mufAssessed = own ? own : CurrentGoalMuf();
    start.tradeoff = theConsistencyCopy;
    start.method = theUserChoice;
    if (CView* view = OpenView(IDR_CONSISTENCY_ASSESSMENT, start))
        view->PostMessage(WM_COMMAND, ID_VIEW_BEGIN);
}
