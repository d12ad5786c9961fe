// The main frame's assessment commands: the SUF and weights panes, the SUF and weight method
// dispatch with its prompts, category multipliers and the start of the consistency check.
#include "app/shell/CMainFrame.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/resources/ResourceIds.h"
#include "app/shell/ImpliedTradeoffs.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/TradeoffHandOver.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/typedarrs.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/ahparray.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/smallkiact.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeiact.h"
#include "model/prefs/tradeset.h"

namespace {

// SUF methods of the SUF pane (theUserChoice).
enum SufMethod : int {
    kMethodSufGraph = 0,
    kMethodBalanceBeam = 1,
    kMethodAhpRepresentatives = 2,
    kMethodAhpPlain = 3,
    kMethodAhpIdeal = 5,
    kMethodDirect = 6,
};

// Weight step codes of the weights pane.
enum WeightStep : int {
    kStepSmart = 0,
    kStepSmarter = 1,
    kStepDirect = 2,
    kStepTradeoffs = 3,
    kStepBalanceBeam = 4,
    kStepRatios = 5,
    kStepAhp = 6,
    kStepWeightsDone = 10,
    kStepWindowClosed = 13,
    kStepTradeoffInteraction = 102,
    kStepProbabilityInteraction = 103,
    kStepSmallK = 104,
};

constexpr int kStepSufAssess = 8;
constexpr int kConsistencyState = 200;
constexpr int kMainFrameAssessAssessNew = 8;
constexpr int kReview = 11;

// The term of the MUF when it is exactly of the kind T; otherwise a new term of that kind
// takes the term's place.
template <class T, class Make> T* TermOfKind(muf* m, std::uint16_t classId, Make make) {
    if (m->iact && m->iact->isA() == classId) return static_cast<T*>(m->iact);
    T* term = make();
    m->setiact(term);
    return term;
}

member* FirstMember(trade* t) {
    return t->mufmem1 ? t->mufmem1 : t->mem1;
}

member* SecondMember(trade* t) {
    return t->mufmem2 ? t->mufmem2 : t->mem2;
}

} // namespace

// ---- panes ----

// A closed SUF window (state 13) is settled before the pane comes back; the state goes back
// to -1 first, so nothing posts this command again.
void CMainFrame::OnAssessSufs() {
    HideWeightsPane();
    if (analysis->assessstate == kStepWindowClosed) {
        analysis->assessstate = -1;
        FinishSufAssessment();
    }
    if (sufPaneShown) return;
    m_wndSufPane.ShowPane(true, true, true);
    sufPaneShown = true;
}

void CMainFrame::HandOverWeightStep() {
    weightStepHandedOver_ = true;
    PostMessage(WM_COMMAND, ID_ASSESS_WEIGHTS);
}

void CMainFrame::OnAssessWeights() {
    HideSufPane();
    const bool handedOver = std::exchange(weightStepHandedOver_, false);
    // A weight window's end (10 or 13) is settled whenever it comes.
    const int step = analysis->assessstate;
    const bool windowEnded = step == kStepWeightsDone || step == kStepWindowClosed;
    if (!weightsPaneShown) {
        if (windowEnded) ContinueWeightAssessment();
        analysis->assessstate = -1;
        m_wndWeightsPane.ShowPane(true, true, true);
        weightsPaneShown = true;
        return;
    }
    // Any other state is a method's step only when the pane handed it over: a pick or an
    // opener's answer left there is no request to open a window.
    if (windowEnded || (handedOver && step >= 0)) ContinueWeightAssessment();
}

// An interaction was given up (state 10): the weights are recomputed and the pane returns.
void CMainFrame::OnInteractionGivenUp() {
    ContinueWeightAssessment();
    OnAssessWeights();
}

void CMainFrame::EndAssessing() {
    analysis->assessing = false;
    UpdateStatusText();
}

// A posted command runs only when its update rule lets it, which needs the assessing flag
// clear: nothing is being assessed after a refusal.
void CMainFrame::ReturnToPane(int command) {
    EndAssessing();
    PostMessage(WM_COMMAND, command);
}

// ---- SUFs ----

void CMainFrame::AssessCurrentSuf() {
    HideSufPane();
    qznanalysis& a = *analysis;
    measure* m = a.curmeas();
    tradeset* set = a.curtrades();
    suf* s = m ? a.getcursuf(m) : nullptr;
    if (!s || !set) return;
    if (a.assessstate == kStepWindowClosed) {
        a.assessstate = -1;
        FinishSufAssessment();
        PostMessage(WM_COMMAND, ID_ASSESS_SUFS);
        return;
    }
    if (a.assessstate != kStepSufAssess) return;
    int method = theUserChoice;
    auto openCopy = [&](int templateId) {
        ViewStart start;
        start.sufCopy.reset(s->dup());
        OpenView(templateId, start);
    };
    if (m->labelled) {
        if (method == 0) return openCopy(IDR_DIRECT_SUF_ASSESSMENT);
        if (m->numlabels() < 2) {
            ShowError(u"Not enough labels for this method");
            return ReturnToPane(ID_ASSESS_SUFS);
        }
    } else {
        switch (method) {
        case kMethodSufGraph:
            return openCopy(IDR_SUF_ASSESSMENT);
        case kMethodBalanceBeam:
            // The balance beam weighs alternatives against each other: it needs some.
            if (a.numalts() == 0) {
                ShowError(u"Not enough alternatives for this method");
                return ReturnToPane(ID_ASSESS_SUFS);
            }
            return openCopy(IDR_BALANCE_BEAM_ASSESSMENT);
        case kMethodDirect:
            return openCopy(IDR_DIRECT_SUF_ASSESSMENT);
        case kMethodAhpRepresentatives:
            AssessAhpSuf(m, s);
            return;
        }
        if (method < kMethodAhpPlain || method > kMethodAhpIdeal) return;
        if (a.numalts() < 2) {
            ShowError(u"Not enough alternatives for this method");
            return ReturnToPane(ID_ASSESS_SUFS);
        }
    }
    auto* ahp = dynamic_cast<mavahpsuf*>(s);
    if (!ahp) {
        ShowError(u"Incorrect SUF type");
        return ReturnToPane(ID_ASSESS_SUFS);
    }
    OpenAhpWindow(m->labelled ? nullptr : &a.alts, ahp->ahpmat, ahp->ahpmat->adjust, m);
}

void CMainFrame::FinishSufAssessment() {
    EndAssessing();
    measure* m = analysis->curmeas();
    tradeset* set = analysis->curtrades();
    suf* s = m ? analysis->getcursuf(m) : nullptr;
    if (!s || !set) return;
    s->calcranges();
    set->calcce();
    changedSet = set;
    AnalysisChanged(12, nullptr);
}

void CMainFrame::OpenAhpWindow(namedarr* items, const ahparray* matrix, int adjust,
                               namedclass* subject) {
    ViewStart start;
    start.items = items;
    if (matrix) start.ahpMatrix.reset(matrix->dup());
    start.adjust = adjust;
    start.subject = subject;
    OpenView(IDR_AHP_ASSESSMENT, start);
}

// AHP over representative alternatives; false when the user is sent back to the pane.
bool CMainFrame::AssessAhpSuf(measure* m, suf* s) {
    auto* ahp = dynamic_cast<ahpsuf*>(s);
    if (!ahp) {
        ShowError(u"Incorrect SUF type");
        ReturnToPane(ID_ASSESS_SUFS);
        return false;
    }
    if (ahp->status == 0) {
        ahp->alts.Flush();
        for (int i = ahp->ahpmat->items() - 1; i >= 0; --i)
            ahp->ahpmat->delrow(i);
        std::unique_ptr<altarr> inRange(makealtarr());
        inRange->SetOwnsElements(false);
        double low = std::min(m->rangelow, m->rangehigh);
        double high = std::max(m->rangelow, m->rangehigh);
        for (int i = 0; i < analysis->numalts(); ++i) {
            alter* x = analysis->a(i);
            double level = x->getlev(m);
            if (level >= low && level <= high) inRange->Add(x);
        }
        GetMany choose(inRange.get(), &ahp->alts, false, u"Select representatives for AHP SUF:");
        if (choose.DoModal() != IDOK) {
            // The half-made comparison gives way to a plain AHP SUF.
            analysis->curtrades()->sufs.set(makeahpsuf(m), m->index);
            ReturnToPane(ID_ASSESS_SUFS);
            return false;
        }
        if (ahp->alts.GetItemsInContainer() < 2) {
            ShowError(u"Not enough alternatives selected for this method");
            ReturnToPane(ID_ASSESS_SUFS);
            return false;
        }
        for (int i = 0; i < ahp->alts.GetItemsInContainer(); ++i)
            ahp->ahpmat->addrow();
    }
    OpenAhpWindow(&ahp->alts, ahp->ahpmat, ahparray::plain, m);
    return true;
}

void CMainFrame::OnSufDone() {
    if (tradeset* set = analysis->curtrades()) EditObjectProperties(set, !analysis->assessing);
}

// ---- weights ----

muf* CMainFrame::CurrentGoalMuf() {
    goal* g = analysis->curgoal();
    return g ? g->muffor(analysis->curtrades()) : nullptr;
}

void CMainFrame::OpenAssessment(int templateId, muf* m) {
    ViewStart start;
    start.mufAssessed = m;
    OpenView(templateId, start);
}

void CMainFrame::ContinueWeightAssessment() {
    HideWeightsPane();
    muf* m = CurrentGoalMuf();
    int step = analysis->assessstate;
    analysis->assessstate = -1;
    if (!m) return;
    switch (step) {
    case kStepSmart:
        if (m->isA() != cid::smartmuf) {
            ShowError(u"Incorrect MUF type");
            return ReturnToPane(ID_ASSESS_WEIGHTS);
        }
        if (m->status == 0 && m->allowreps && !ChooseSmartRepresentatives(m)) return;
        return OpenAssessment(IDR_SMART_ASSESSMENT, m);
    case kStepSmarter:
        // The pane stays away here, as the method's choice left it.
        if (m->isA() != cid::smartermuf) {
            ShowError(u"Incorrect MUF type");
            return;
        }
        return OpenAssessment(IDR_SMARTER_ASSESSMENT, m);
    case kStepDirect:
        return OpenAssessment(IDR_DIRECT_WEIGHT_ENTRY, m);
    case kStepTradeoffs:
        return RunTradeoffDialog();
    case kStepBalanceBeam: {
        if (m->members.GetItemsInContainer() == 0) {
            ShowError(u"not enough members to use this method");
            return ReturnToPane(ID_ASSESS_WEIGHTS);
        }
        ViewStart start;
        start.mufCopy.reset(m->dup());
        OpenView(IDR_BALANCE_BEAM_ASSESSMENT, start);
        return;
    }
    case kStepRatios:
        return AssessWeightRatios(m);
    case kStepAhp: {
        if (m->members.GetItemsInContainer() < 2) {
            ShowError(u"not enough members to use this method");
            return ReturnToPane(ID_ASSESS_WEIGHTS);
        }
        auto* ahp = dynamic_cast<ahpmuf*>(m);
        if (!ahp) {
            ShowError(u"Incorrect MUF type");
            return ReturnToPane(ID_ASSESS_WEIGHTS);
        }
        if (m->status == 0 && m->allowreps && !ChooseSmartRepresentatives(m)) return;
        OpenAhpWindow(&ahp->ahpmat->reps, ahp->ahpmat, ahparray::plain, analysis->curgoal());
        return;
    }
    case kStepWeightsDone:
        if (tradeset* set = analysis->curtrades()) {
            set->calcws();
            changedSet = set;
        }
        AnalysisChanged(11, nullptr);
        return;
    case kStepWindowClosed:
        return EndAssessing();
    case kStepTradeoffInteraction:
    case kStepProbabilityInteraction:
        if (!SetUpInteraction(m, step == kStepTradeoffInteraction)) return;
        if (step == kStepTradeoffInteraction) {
            ViewStart start;
            start.mufAssessed = m;
            start.tradeoff = static_cast<tradeiact*>(m->iact)->trd;
            start.method = kStepTradeoffInteraction;
            if (CView* view = OpenView(IDR_INTERACTION_TRADEOFF, start)) {
                view->PostMessage(WM_COMMAND, ID_VIEW_BEGIN);
                view->PostMessage(WM_COMMAND, ID_TRADEOFF_FREE_FLOAT);
            }
        } else {
            OpenAssessment(IDR_INTERACTION_ASSESSMENT, m);
        }
        return;
    case kStepSmallK:
        return AssessSmallK(m);
    }
}

// A representative for every member of a SMART or AHP MUF; false (back to the pane) when the
// user cancels one.
bool CMainFrame::ChooseSmartRepresentatives(muf* m) {
    memberarr* reps = nullptr;
    if (auto* smart = dynamic_cast<smartmuf*>(m)) reps = &smart->reps;
    if (auto* ahp = dynamic_cast<ahpmuf*>(m)) reps = &ahp->ahpmat->reps;
    if (!reps) return true;
    for (int i = 0; i < m->members.GetItemsInContainer(); ++i) {
        member* own = m->members.mem(i);
        member* chosen =
            ChooseRepresentative(own, i < reps->GetItemsInContainer() ? reps->mem(i) : own);
        if (!chosen) {
            ReturnToPane(ID_ASSESS_WEIGHTS);
            return false;
        }
        if (i < reps->GetItemsInContainer())
            reps->set(chosen, i);
        else
            reps->Add(chosen);
    }
    return true;
}

void CMainFrame::AssessWeightRatios(muf* m) {
    auto* ratios = dynamic_cast<addmuf*>(m);
    if (!ratios) {
        ShowError(u"Incorrect MUF type");
        return ReturnToPane(ID_ASSESS_WEIGHTS);
    }
    for (;;) {
        // Only Assess and Review set a state: Escape or the close box, which set none, must
        // not find the state and the tradeoff the last round left and take them for a choice.
        analysis->assessstate = -1;
        DialogRequest request;
        request.parent = this;
        request.subject = m;
        std::optional<int> ended = RunDialog(kTradeAssDlg, request);
        int state = analysis->assessstate;
        if (ended != 2 || (state != kMainFrameAssessAssessNew && state != kReview) ||
            !theHeldTradeoff)
            break;
        AskRatio(ratios, state == kMainFrameAssessAssessNew);
    }
    analysis->assessstate = -1;
}

// One ratio of the loop: typed, or on Cancel deleted after asking (reviewed) or dropped
// (new). False when nothing was stored.
bool CMainFrame::AskRatio(addmuf* m, bool isNew) {
    trade* t = theHeldTradeoff;
    // Long names share the analysis's buffer: each is copied before the next.
    std::u16string first = FirstMember(t) ? FirstMember(t)->longname() : u"";
    std::u16string second = SecondMember(t) ? SecondMember(t)->longname() : u"";
    std::u16string prompt = base::format(u"%s:%s", first, second);
    std::u16string text = base::format(u"%g", t->levA1);
    CInputDlg input(this, u"Enter Weight Ratio", prompt, text, 80, true);
    if (input.DoModal() != IDOK) {
        if (isNew) {
            DestroyHeldTradeoff();
            return false;
        }
        // A reviewed ratio is the MUF's own: the hand-over lets go of it, kept or deleted.
        theHeldTradeoff = nullptr;
        if (AskYesNoCancel(u"Delete this ratio?") != IDYES) return false;
        m->trades.Remove(t);
        m->setstat();
        // A ratio deleted is a change to save, as one typed is.
        analysis->wtsstale = true;
        changedSet = analysis->curtrades();
        AnalysisChanged(11, nullptr);
        return false;
    }
    // The ratio shown and left as it is stays exactly: its text is rounded.
    double ratio = input.Edited() ? ParseNumberOrKeep(text, t->levA1) : t->levA1;
    if (ratio <= 0) {
        ShowError(u"Data entry error.  Old value kept");
        ratio = t->levA1;
    }
    t->levA1 = ratio;
    if (isNew) {
        m->trades.Add(t);
        m->setstat();
        theTradeoffIsNew = false;
    }
    theHeldTradeoff = nullptr;
    analysis->wtsstale = true;
    changedSet = analysis->curtrades();
    AnalysisChanged(11, nullptr);
    return true;
}

// The two members and the tradeoff of a tradeoff or probability interaction that is not
// assessed yet; false (back to the pane) when the user cancels or there is nothing to trade.
bool CMainFrame::SetUpInteraction(muf* m, bool tradeoffTerm) {
    tradeiact* term = tradeoffTerm
                          ? TermOfKind<tradeiact>(m, cid::tradeiact,
                                                  [&] { return maketradeiact(nullptr, analysis); })
                          : TermOfKind<tradeiact>(m, cid::probiact,
                                                  [&] { return makeprobiact(nullptr, analysis); });
    if (!term->trd) term->trd = new trade(analysis);
    if (term->status != 0) return true;
    auto giveUp = [this] {
        ReturnToPane(ID_ASSESS_WEIGHTS);
        return false;
    };
    // A MUF weighted by tradeoffs lends one of them; the probability method does without.
    auto* additive = dynamic_cast<addmuf*>(m);
    if (additive && additive->trades.GetItemsInContainer() == 0) {
        if (tradeoffTerm) {
            ShowError(u"Please assess weight tradeoff(s) first");
            return giveUp();
        }
        additive = nullptr;
    }
    if (additive) {
        int picked = PickObjectByName(&additive->trades, true, nullptr, nullptr);
        if (picked < 0) return giveUp();
        term->trd->copynew(*additive->trades.tr(picked));
    } else {
        if (SelectTwoMeasures(&m->members, true) != 1) return giveUp();
        trade* t = term->trd;
        t->tgoal = m->mgoal;
        t->mufmem1 = t->mem1 = m->members.mem(analysis->assessstate);
        t->mufmem2 = t->mem2 = m->members.mem(theUserChoice);
    }
    trade* t = term->trd;
    if (m->allowreps) {
        member* first = ChooseRepresentative(t->mufmem1, t->mufmem1);
        member* second = first ? ChooseRepresentative(t->mufmem2, t->mufmem2) : nullptr;
        SetFocus();
        if (!second) return giveUp();
        t->mem1 = first;
        t->mem2 = second;
    }
    if (tradeoffTerm) {
        if (trade* computed = analysis->curtrades()->calctrade(t->mem1, t->mem2)) {
            delete term->trd;
            term->trd = computed;
        }
    } else {
        t->levA1 = 0.5;
        t->setname(nullptr);
    }
    return true;
}

void CMainFrame::AssessSmallK(muf* m) {
    auto* term = TermOfKind<smallkiact>(m, cid::smallkiact,
                                        [&] { return makesmallkiact(nullptr, 0.0, analysis); });
    if (!term->member) {
        int picked = PickObjectByName(&m->members, true, nullptr, nullptr);
        if (picked < 0) return ReturnToPane(ID_ASSESS_WEIGHTS);
        term->member = m->members.mem(picked);
        term->kval = m->weightof(term->member);
    }
    std::u16string prompt = base::format(u"Small k for %s = ", term->member->longname());
    std::u16string text = base::format(u"%g", term->kval);
    CInputDlg input(this, u"Enter Small k", prompt, text, 160, true);
    if (input.DoModal() == IDOK) {
        double k = input.Edited() ? ParseNumberOrKeep(text, term->kval) : term->kval;
        if (k < 0 || k > 1) {
            ShowError(u"Small k out of allowable range");
        } else {
            term->kval = k;
            term->status = 2;
            changedSet = analysis->curtrades();
            AnalysisChanged(11, nullptr);
            analysis->wtsstale = true;
        }
    }
    ReturnToPane(ID_ASSESS_WEIGHTS);
}

// ---- category multipliers and consistency checks ----

void CMainFrame::OnCategoryMultipliers() {
    std::unique_ptr<measarr> withCategories(makemeasarr());
    withCategories->SetOwnsElements(false);
    for (int i = 0; i < analysis->nummeas(); ++i)
        if (analysis->m(i)->numcats() > 0) withCategories->Add(analysis->m(i));
    if (withCategories->GetItemsInContainer() == 0) {
        ShowError(u"No measures with categories");
        return;
    }
    measure* m = withCategories->m(PickObjectByName(withCategories.get(), true, nullptr, nullptr));
    if (!m) return;
    ViewStart start;
    start.subject = m;
    OpenView(IDR_CATEGORY_MULTIPLIERS, start);
}

void CMainFrame::OnConsistencyChecks() {
    analysis->assessstate = kConsistencyState;
    PostMessage(WM_COMMAND, ID_CONSISTENCY_START);
}

namespace {

bool Involves(trade* t, member* m) {
    return t->trdmemfor(m) || t->trdmeas(m);
}

} // namespace

void CMainFrame::OnConsistencyCheckStart() {
    qznanalysis& a = *analysis;
    tradeset* set = a.curtrades();
    if (!set) return;
    // The check works with the tradeoffs the weights imply as well; a check that ends before
    // its window opens leaves the set its own list.
    ImpliedTradeoffs implied(*set);
    if (set->settrades.GetItemsInContainer() == 0) {
        ShowError(u"No tradeoffs found. can't do consistency checks");
        return;
    }
    a.assessing = true;
    UpdateStatusText();
    memberarr offered;
    for (int i = 1; i < a.numgoals(); ++i)
        if (set->hasmuf(a.g(i))) offered.Add(a.g(i));
    for (int i = 0; i < a.nummeas(); ++i)
        offered.Add(a.m(i));
    if (SelectTwoMeasures(&offered, true) != 1) return EndAssessing();
    member* first = offered.mem(a.assessstate);
    member* second = offered.mem(theUserChoice);
    auto refuse = [&](const char16_t* text) {
        ShowError(text);
        EndAssessing();
    };
    if (!first || !second || first == second || first->isunder(second, false, nullptr) ||
        second->isunder(first, false, nullptr))
        return refuse(u"Sorry, can't compute this tradeoff");
    a.wtsstale = true;
    set->calcws();
    if (first->overallweight == 0 && second->overallweight == 0)
        return refuse(u"can't do consistency check when both members weighted zero");
    trade* direct = nullptr;
    trade* withFirst = nullptr;
    trade* withSecond = nullptr;
    for (int i = 0; i < set->settrades.GetItemsInContainer() && !direct; ++i) {
        trade* t = set->settrades.tr(i);
        bool one = Involves(t, first);
        bool two = Involves(t, second);
        if (one && two) direct = t;
        if (one && !withFirst) withFirst = t;
        if (two && !withSecond) withSecond = t;
    }
    if (!direct && (!withFirst || !withSecond))
        return refuse(u"couldn't find tradeoffs for members");
    std::unique_ptr<trade> working(direct ? direct->dup() : set->calctrade(first, second));
    if (!working) return refuse(u"Sorry, can't compute this tradeoff");
    theDirectMatch = direct ? 1 : 0;
    theTradeoffToRevise = direct;
    theTradeoffToReviseKnown = direct != nullptr;
    working->fixupgoals(set);
    DestroyHeldTradeoff();
    theHeldTradeoff = working->dup();
    ViewStart start;
    start.mufAssessed = theHeldTradeoff->tgoal ? theHeldTradeoff->tgoal->muffor(set) : nullptr;
    start.tradeoff = theHeldTradeoff;
    start.review = true;
    implied.Keep();
    if (CView* view = OpenView(IDR_CONSISTENCY_REVIEW, start))
        view->PostMessage(WM_COMMAND, ID_VIEW_BEGIN);
}
