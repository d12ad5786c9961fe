// The assessment window's commands: direct entry, a new range, ranges from alternatives, free
// float, group assessment; and the interaction window's own picture and answers.
#include <memory>

#include "app/assess/GroupQuestions.h"
#include "app/assess/TradeAssess.h"
#include "app/assess/TrdRngDlg.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/TradeoffHandOver.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/classids.h"
#include "model/core/member.h"
#include "model/core/number.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/grptrade.h"
#include "model/prefs/trade.h"
#include "model/prefs/tradeiact.h"
#include "model/prefs/tradeset.h"

namespace {

// Carries out the assessment window's commands that change the working tradeoff, its levels or its
// axes. Direct entry and a new range are edited in a dialog on a copy and written back only after
// OK. The range commands set the tradeoff and the range together and then call Restart, so points
// and axes agree. Group assessment takes two steps: OnBeginGroup leaves a question with the main
// frame, and OnEndGroup closes it and feeds the answer in as a level for focusedLevel. When the
// tradeoff object itself is exchanged, ReplaceTradeoff moves the shared pointers over first.
constexpr int kTradeAssessCommandsQuestionsAsked = 287;

// The end of the member's range with the lower (low = true) or higher utility.
double EndByUtility(member* m, double a, double b, bool low) {
    // With utilities 0.2 for a and 0.8 for b, low gives a and high gives b. On equal utilities low
    // gives b and high gives a, so the two calls still return different ends.
    const bool aLower = m->u(a, nullptr) < m->u(b, nullptr);
    return aLower == low ? a : b;
}

// The alternative with the highest utility on the member; the first on ties.
alter* BestOn(member* m) {
    // Stays null when the analysis has no alternatives; OnUseAlternatives reports that as an
    // error.
    alter* best = nullptr;
    double top = -1e99;
    for (int i = 0; i < theAnalysis->numalts(); ++i) {
        alter* x = theAnalysis->a(i);
        const double u = m->u(x, nullptr, nullptr);
        if (u > top) {
            top = u;
            best = x;
        }
    }
    return best;
}

} // namespace

void TradeAssess::OnDirectEntry() {
    if (!tradeoff) return;
    // The dialog works on a copy, so Cancel or an inconsistent entry leaves the tradeoff as it
    // was.
    trade copy(*tradeoff);
    TrdRngDlg dialog(this, &copy, TrdRngDlg::kDirect);
    if (dialog.DoModal() != IDOK) return;
    if (!copy.consistant()) {
        ShowError(u"Inconsistent tradeoff entered");
        return;
    }
    tradeoff->levA1 = copy.levA1;
    tradeoff->levA2 = copy.levA2;
    tradeoff->levB1 = copy.levB1;
    tradeoff->levB2 = copy.levB2;
    // The entered pair counts as a pair judged equal, so it takes the same path as the Equal
    // button.
    OnAnswer(ID_TRADEOFF_EQUAL);
}

void TradeAssess::OnReviseRange() {
    if (!tradeoff) return;
    trade copy(*tradeoff);
    TrdRngDlg dialog(this, &copy, TrdRngDlg::kRange);
    if (dialog.DoModal() != IDOK) return;
    // The dialog leaves each member's minimum and maximum.
    const double min1 = copy.levA1, max1 = copy.levB1, min2 = copy.levA2, max2 = copy.levB2;
    // The second member goes in reversed: ranges 0..10 and 100..200 give A = (0, 200) and B = (10,
    // 100). The axes don't depend on this, since they take the lower and higher of the two levels.
    range->levA1 = min1;
    range->levB1 = max1;
    range->levA2 = max2;
    range->levB2 = min2;
    // The points go by utility, not by number: A gets the worse end of the first member and the
    // better end of the second, B the reverse, so neither wins on both. For a cost of 10..50 where
    // less is better, A gets 50.
    tradeoff->levA1 = EndByUtility(tradeoff->mem1, min1, max1, true);
    tradeoff->levB1 = EndByUtility(tradeoff->mem1, min1, max1, false);
    tradeoff->levA2 = EndByUtility(tradeoff->mem2, min2, max2, false);
    tradeoff->levB2 = EndByUtility(tradeoff->mem2, min2, max2, true);
    Restart();
}

void TradeAssess::OnUseAlternatives() {
    if (!tradeoff || !theAnalysis) return;
    if (tradeset* set = theAnalysis->curtrades()) set->calcws();
    alter* first = BestOn(tradeoff->mem1);
    alter* second = BestOn(tradeoff->mem2);
    if (!first || !second) {
        ShowError(u"No alternatives to set the range from");
        return;
    }
    const double a1 = first->getlev(tradeoff->mem1), a2 = first->getlev(tradeoff->mem2);
    const double b1 = second->getlev(tradeoff->mem1), b2 = second->getlev(tradeoff->mem2);
    // Equal levels on either member would leave an axis without length. This also catches one
    // alternative being best on both members, since then all levels agree.
    if (a1 == b1 || a2 == b2) {
        ShowError(u"Computed ranges can't be used for tradeoff assessment");
        return;
    }
    // Both objects get the same levels, so A and B start at the ends of both axes.
    for (trade* t : {tradeoff, range.get()}) {
        t->levA1 = a1;
        t->levA2 = a2;
        t->levB1 = b1;
        t->levB2 = b2;
    }
    Restart();
}

void TradeAssess::OnFreeFloat() {
    // Set before Rebuild so that the new picture is made with it. It holds until Restart clears
    // it.
    freeFloat = true;
    Rebuild();
}

void TradeAssess::RemoveControls() {
    setA->RemoveAll();
    setB->RemoveAll();
    DeleteEdits();
    DeleteButtons();
}

void TradeAssess::Restart() {
    RemoveControls();
    freeFloat = false;
    Rebuild();
}

// ---- group assessment ----

void TradeAssess::ReplaceTradeoff(trade* replacement) {
    trade* old = tradeoff;
    // The hand-over, the consistency copy and the shown interaction term may each point at the old
    // object; they must move to the replacement before the delete, or they would dangle.
    if (theHeldTradeoff == old) theHeldTradeoff = replacement;
    if (theConsistencyCopy == old) theConsistencyCopy = replacement;
    if (auto* term = mufShown ? dynamic_cast<tradeiact*>(mufShown->iact) : nullptr;
        term && term->trd == old)
        term->trd = replacement;
    tradeoff = replacement;
    delete old; // the working tradeoff is never one of a MUF's list
}

void TradeAssess::OnBeginGroup() {
    if (!tradeoff || !theMainFrame) return;
    // A group tradeoff records which level its answers replace. Asking about another level means
    // giving those answers up, so any reply but Yes ends the command.
    if (tradeoff->isgrp() && tradeoff->getreplace() != focusedLevel) {
        if (AskYesNoCancel(u"Replace group tradeoff?") != IDYES) return;
        auto* plain = new trade(theAnalysis);
        plain->copynew(*tradeoff);
        ReplaceTradeoff(plain);
    }
    QuestionRequest request;
    request.owner = this;
    request.kind = focusedLevel;
    // Filled in only now because ReplaceTradeoff above may have deleted the object tradeoff
    // pointed at before.
    request.tradeoff = tradeoff;
    request.range = range.get();
    // The question is made showing the consensus; the current question goes only once the new
    // one exists, and a refusal leaves the shown slot as it was.
    const int shown = SelectConsensusSlot();
    std::unique_ptr<GroupQuestion> question = MakeQuestion(request);
    if (!question) {
        if (tradeset* set = theAnalysis->curtrades()) {
            set->curmem = shown;
            set->setcurmem(true);
        }
        return;
    }
    theMainFrame->groupQuestion = std::move(question);
    // A tradeoff that is already a group one isn't asked again: the end step is posted and runs
    // after this handler returns.
    if (tradeoff->isgrp()) {
        PostMessage(WM_COMMAND, ID_END_GROUP, 0);
        return;
    }
    if (theMainFrame->groupQuestion->Ask())
        theMainFrame->PostMessage(WM_COMMAND, kTradeAssessCommandsQuestionsAsked, 0);
}

void TradeAssess::OnEndGroup() {
    if (!tradeoff || !theMainFrame || !theMainFrame->groupQuestion) return;
    theAnalysis->assessing = true;
    GroupQuestion& question = *theMainFrame->groupQuestion;
    // Cancel leaves the tradeoff alone, 114 posts the same command as a successful Ask, 112 takes
    // the plain answer, and other results use the group's answers.
    const int result = question.Close();
    if (result == IDCANCEL) return;
    if (result == 114) {
        theMainFrame->PostMessage(WM_COMMAND, kTradeAssessCommandsQuestionsAsked, 0);
        return;
    }
    double value = question.PlainAnswer();
    if (result == 112) {
        if (tradeoff->isgrp()) {
            tradeoff->setnum(0, 129);
            auto* plain = new trade(theAnalysis);
            plain->copynew(*tradeoff);
            ReplaceTradeoff(plain);
        }
    } else if (auto* answers = dynamic_cast<grpnum*>(question.AnswerNumber())) {
        if (auto* group = dynamic_cast<grptrade*>(tradeoff)) {
            // The group tradeoff owns its responses, so the old ones are deleted and a duplicate
            // is stored; the question keeps its own number.
            delete group->responses;
            group->responses = static_cast<grpnum*>(answers->dup());
        } else if (grptrade* group = makegrptrade(tradeoff, answers, focusedLevel)) {
            ReplaceTradeoff(group); // it keeps a copy of the answers
        }
        tradeoff->setnum(theAnalysis->curtrades() ? theAnalysis->curtrades()->curmem : 0, 129);
        value = answers->v(0);
    }
    // The value goes in as text, through the same function as a level typed into the window.
    CommitTypedLevel(focusedLevel, base::format(u"%g", value), true);
}

// ---- the interaction window ----

void TradeIAss::AddTextAndButtons() {
    choice = ID_TRADEOFF_CHOOSE_A;
    TradeAssess::AddTextAndButtons();
    auto* additive = dynamic_cast<addmuf*>(mufShown);
    // The exact class is tested as well as the cast, so a MUF of a class derived from addmuf draws
    // no extra curves.
    if (additive && mufShown->isA() == cid::addmuf) {
        for (int i = 0; i < additive->trades.GetItemsInContainer(); ++i) {
            trade* t = additive->trades.tr(i);
            // Only tradeoffs on the same two members in the same order fit these axes; a pair
            // stored the other way round is passed over.
            if (t && t->mem1 == tradeoff->mem1 && t->mem2 == tradeoff->mem2)
                DrawTradeoffCurves(x0, t, range.get());
        }
    }
    // Set after the base call, so it overrides whatever the base chose.
    movableA = movableB = true;
}

void TradeIAss::AnswerEqual() {
    // The hand-over is filled before the answer is posted, because the next step runs after this
    // window has been told to close. AnswerCancel leaves it untouched.
    theHeldTradeoff = tradeoff;
    theTradeoffIsNew = false;
    Answer(ID_TRADEOFF_KEEP, ID_INTERACTION_ASSESSED);
}

void TradeIAss::AnswerCancel() {
    Answer(2, ID_INTERACTION_ASSESSED);
}

void TradeIAss::AnswerOnClose() {
    Answer(2, ID_INTERACTION_ASSESSED);
}
