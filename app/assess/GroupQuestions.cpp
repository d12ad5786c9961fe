/*
 * Puts one value to the group and later takes the answer back. AskValueQuestion switches the
 * current set to the consensus and returns the slot shown before; the caller keeps it and hands it
 * to CloseValueQuestion, which restores it before reading the answer. In between, the question
 * belongs to the main frame, which holds one at a time. Collecting is started by a posted command,
 * so asking returns before the answers are in.
 */
#include "app/assess/GroupQuestions.h"

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "model/core/number.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CView.h"

namespace {

constexpr int kCancelled = 2;
constexpr int kPlainAnswer = 112;
constexpr int kAskAgain = 114;

} // namespace

int SelectConsensusSlot() {
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!set) return 0;
    const int saved = set->curmem;
    set->curmem = 0;
    set->setcurmem(true);
    return saved;
}

void RestoreAnswerSlot(int slot) {
    if (!theAnalysis) return;
    if (tradeset* set = theAnalysis->curtrades()) {
        set->curmem = slot;
        set->setcurmem(true);
    }
    theAnalysis->assessing = true;
    if (theMainFrame) theMainFrame->UpdateStatusText();
}

// The current question goes only once the new one exists: a refused question leaves the one
// being put to the group, and its answers, as they were.
GroupQuestion* MakeCurrentQuestion(const QuestionRequest& request) {
    if (!theMainFrame) return nullptr;
    std::unique_ptr<GroupQuestion> made = MakeQuestion(request);
    if (!made) return nullptr;
    theMainFrame->groupQuestion = std::move(made);
    return theMainFrame->groupQuestion.get();
}

int AskValueQuestion(const QuestionRequest& request) {
    const int saved = SelectConsensusSlot();
    GroupQuestion* question = MakeCurrentQuestion(request);
    // No question was made, so no close will follow: the slot must be put back here or the set
    // would go on showing the consensus.
    if (!question) {
        RestoreAnswerSlot(saved);
        return saved;
    }
    auto* value = dynamic_cast<number*>(request.value);
    if (value && value->isgrp()) {
        if (request.owner) request.owner->PostMessage(WM_COMMAND, ID_END_GROUP, 0);
        return saved;
    }
    if (question->Ask()) theMainFrame->PostMessage(WM_COMMAND, ID_GROUP_QUESTION, 0);
    return saved;
}

std::unique_ptr<number> CloseValueQuestion(int savedSlot) {
    RestoreAnswerSlot(savedSlot);
    if (!theMainFrame || !theMainFrame->groupQuestion) return nullptr;
    GroupQuestion& question = *theMainFrame->groupQuestion;
    const int code = question.Close();
    if (code == kCancelled) return nullptr;
    if (code == kAskAgain) {
        if (question.Ask()) theMainFrame->PostMessage(WM_COMMAND, ID_GROUP_QUESTION, 0);
        return nullptr;
    }
    // A plain answer, or a question without an answer number, yields a new number from
    // PlainAnswer. The group's number is duplicated because the question keeps its own, while the
    // caller owns what is returned.
    number* group = code == kPlainAnswer ? nullptr : question.AnswerNumber();
    std::unique_ptr<number> taken(group ? group->dup() : makenumber(question.PlainAnswer()));
    if (taken) taken->setnum(savedSlot, respcode::select);
    return taken;
}
