// The SUF editor's questions: the midvalue question (which B splits A..C into two equally
// important changes) and the lottery question (which certain L equals a lottery between the
// ends), and the group assessment of the values they ask for.
#include "app/assess/SUFAssess.h"

#include <algorithm>
#include <cmath>

#include "app/assess/SufEdit.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/number.h"
#include "model/core/qzutil.h"
#include "model/prefs/grpnum.h"
#include "model/prefs/suf.h"

using pxg::TGPoint;

namespace {

// Puts a question about the selected range, or about the split point between two ranges, and turns
// the answer into a level m and a utility um. OnAssessValue and OnAssessUtility set the mode, let
// PrepareQuestion load the ends and the present point, then build the drawing and its boxes. While
// the question stands the ranges keep their numbers; FinishQuestion writes the answer into them.
// For group answers OnBeginGroupAssessment hands a question to the main frame, and
// OnEndGroupAssessment stores the result in the range and puts the midvalue or lottery question
// again.
constexpr int kQuestionsAsked = 287;

std::u16string Word(vocab w) {
    return theAnalysis->word(w);
}

// Every answer becomes scale * answer + shift. A group's mean follows its answers and the
// current respondent's answer is shown again.
void ConvertAnswers(number& answers, double scale, double shift) {
    answers.xform(scale, shift);
    auto* group = dynamic_cast<grpnum*>(&answers);
    if (!group) return;
    group->mean();
    group->setnum(theAnalysis->curind(), respcode::select);
}

} // namespace

// The menu greys the questions where they cannot be asked; a command that comes anyway is
// refused by PrepareQuestion with its reason.
void SUFAssess::OnAssessValue() {
    if (mode != kEditing) return;
    // Set before PrepareQuestion, which reads it to decide about group answers, and put back when
    // the question is refused.
    mode = kMidvalue;
    if (theMainFrame) theMainFrame->ClearUndo();
    if (!PrepareQuestion()) {
        mode = kEditing;
        return;
    }
    BuildMidvalueQuestion();
}

void SUFAssess::OnAssessUtility() {
    if (mode != kEditing) return;
    mode = kLottery;
    if (theMainFrame) theMainFrame->ClearUndo();
    if (!PrepareQuestion()) {
        mode = kEditing;
        return;
    }
    BuildLotteryQuestion();
}

bool SUFAssess::PrepareQuestion() {
    int respondent = theAnalysis->curind();
    if (selectedRange) {
        sufrng* r = selectedRange;
        m = r->midlev->v(respondent);
        x1 = r->xlo;
        x2 = r->xhi;
        u1 = r->u(x1);
        um = r->u(m);
        u2 = r->u(x2);
        // FinishQuestion gives a midvalue answer the utility halfway between the ends, so group
        // utilities can't stay, and group levels stay only if they belong to that utility. With
        // ends 0 and 1 a midpoint at 0.5 keeps them, one at 0.6 asks. reAsk skips this for answers
        // just given.
        if (!reAsk && mode == kMidvalue &&
            (r->grpu() || (r->grpl() && u1 + u2 != 2 * r->midu->v(respondent)))) {
            if (AskYesNoCancel(u"Replace group assessment?") != IDYES) return false;
            r->setnum(0, 0);
        }
    } else {
        if (!rangeBelow || !rangeAbove) {
            ShowError(u"Can't assess endpoints");
            return false;
        }
        // The answer moves the point both ranges share and sets both up anew, so group answers in
        // either must go first.
        for (sufrng* r : {rangeBelow, rangeAbove}) {
            if (!(r->grpl() || r->grpu())) continue;
            if (AskYesNoCancel(u"Replace group assessment?") != IDYES) return false;
            r->setnum(0, 0);
        }
        m = handleLevels[static_cast<std::size_t>(selectedSplit)];
        x1 = lowerBound;
        x2 = upperBound;
        if (m > x2 || m < x1) {
            ShowError(u"Range must be monotonic to assess");
            return false;
        }
        u1 = rangeBelow->u(x1);
        um = rangeAbove->u(m);
        u2 = rangeAbove->u(x2);
    }
    // The lottery's P is a share of the difference between u1 and u2, so equal ends would divide
    // by zero.
    if (u1 == u2) {
        ShowError(u"Range must have utility difference to assess");
        return false;
    }
    // Reached only when the question can be asked, so a refusal leaves the editing picture
    // standing.
    FreePictures();
    return true;
}

void SUFAssess::BuildMidvalueQuestion() {
    // Here P is the place of B between the ends, not a probability, and c its x on a line from 100
    // to 500. With x1 = 0, x2 = 50 and m = 20, P is 0.4 and c is 260.
    P = (m - x1) / (x2 - x1);
    int c = static_cast<int>(P * 400) + 100;
    std::u16string level = Word(vocab::level);
    AddAlignedLabel(300, 50, 20,
                    base::format(u"Please set %s B so that the change from %s A to %s B", level,
                                 level, level),
                    6);
    AddAlignedLabel(300, 75, 20,
                    base::format(u"has the same %s as the change from B to C",
                                 Word(vocab::importance)),
                    6);
    picture->Add(pxg::makeline(100, 200, 500, 200, 0));
    auto colourLine = [&](int xa, int ya, int xb, int yb, int colour) {
        auto* line = pxg::makeline(xa, ya, xb, yb, 0);
        line->SetColorNum(colour, 3, 2, false, 0);
        picture->Add(line);
        return line;
    };
    colourLine(100, 175, 100, 225, 11);
    colourLine(500, 175, 500, 225, 1);
    AddAlignedLabel(100, 140, 30, u"A", 6)->SetColorNum(11, 3, 2, false, 0);
    AddAlignedLabel(500, 140, 30, u"C", 6)->SetColorNum(1, 3, 2, false, 0);
    AddAlignedLabel(100, 225, 20, base::format(u"%g", x1), 6);
    AddAlignedLabel(500, 225, 20, base::format(u"%g", x2), 6);
    // What belongs to B goes into selectionSet, so that UpdateMidvalueDrawing can shift it
    // together.
    selectionSet->Add(colourLine(c, 175, c, 225, 9));
    selectionBox = AddPointMarker(c, 200, 9, selectionSet.get());
    auto* b = AddAlignedLabel(c, 140, 30, u"B", 6);
    b->SetColorNum(9, 3, 2, false, 0);
    selectionSet->Add(b);
    bValueLabel = AddAlignedLabel(c, 205, 20, base::format(u"%g", m), 6);
    selectionSet->Add(bValueLabel);
    aToBLabel = AddAlignedLabel((c + 100) / 2, 175, 22, base::format(u"%g", m - x1), 6);
    bToCLabel = AddAlignedLabel((c + 500) / 2, 175, 22, base::format(u"%g", x2 - m), 6);
    bool group = selectedRange && selectedRange->grpl();
    AddTextLabel(group ? 205 : 225, 275, 20, group ? u"B (G) = " : u"B = ");
    AddButton(ID_SUF_DONE, u"Done", 675, 150);
    AddButton(ID_SUF_CANCEL, u"Cancel", 675, 190);
    questionLevelEdit = AddSufEdit(kLevelEdit, m, x1, x2, kLevelEdit, 275, 270, 80, 30);
    activeEditId = kLevelEdit;
    mayDrag = true;
    Invalidate(true);
}

void SUFAssess::BuildLotteryQuestion() {
    // P is the chance of x2 whichever way the utility runs. With u1 = 0.8, u2 = 0.2 and um = 0.65
    // it is 1 - 0.45 / 0.6 = 0.25, and FinishQuestion gets 0.65 back as 0.25 * 0.2 + 0.75 * 0.8.
    P = u2 > u1 ? (um - u1) / (u2 - u1) : 1 - (um - u2) / (u1 - u2);
    AddAlignedLabel(300, 50, 20,
                    base::format(u"Please set %s L and probability P so that certain %s A",
                                 Word(vocab::level), Word(vocab::alternative)),
                    6);
    AddAlignedLabel(300, 75, 20,
                    base::format(u"and lottery %s B are equally preferred",
                                 Word(vocab::alternative)),
                    6);
    AddAlignedLabel(150, 150, 50, u"A", 6)->SetColorNum(11, 3, 2, false, 0);
    AddAlignedLabel(375, 150, 50, u"B", 6)->SetColorNum(1, 3, 2, false, 0);
    bool levelGroup = selectedRange && selectedRange->grpl();
    bool utilityGroup = selectedRange && selectedRange->grpu();
    AddTextLabel(levelGroup ? 55 : 75, 290, 20, levelGroup ? u"L (G) = " : u"L = ");
    for (int y : {225, 375}) {
        auto* branch = pxg::makeline(275, 300, 475, y, 0);
        branch->SetColorNum(1, 3, 2, false, 0);
        picture->Add(branch);
    }
    AddTextLabel(utilityGroup ? 280 : 300, 255, 20, utilityGroup ? u"P (G) = " : u"P = ");
    AddTextLabel(480, 215, 20, base::format(u"%g", x2));
    oneMinusPLabel = AddTextLabel(300, 325, 20, base::format(u"1 - P = % .3f", 1 - P));
    AddTextLabel(480, 365, 20, base::format(u"%g", x1));
    AddButton(ID_SUF_DONE, u"Done", 675, 150);
    AddButton(ID_SUF_CANCEL, u"Cancel", 675, 190);
    questionLevelEdit = AddSufEdit(kLevelEdit, m, x1, x2, kLevelEdit, 125, 285, 80, 30);
    probabilityEdit = AddSufEdit(kUtilityEdit, P, 0, 1, kUtilityEdit, 350, 250, 80, 30);
    riskLabel = AddTextLabel(300, 450, 20, u"");
    ShowRiskPremium();
    Invalidate(true);
}

void SUFAssess::ShowRiskPremium() {
    // With x1 = 0, x2 = 100, P = 0.25 and m = 20 the lottery is worth 25 on average, a premium of
    // 5.
    double expected = P * x2 + (1 - P) * x1;
    double premium = expected - m;
    // Fitted on a range of its own, so the SUF stays unchanged until Done.
    std::unique_ptr<sufrng> fitted(makesufrng(x1, x2, u1, u2));
    fitted->midlev->set(m);
    fitted->midu->set(um);
    fitted->calcsuf();
    double r = fitted->c;
    if (riskLabel) {
        std::u16string text =
            base::format(u"Risk Premium = %g, Local Risk Aversion (r) = %g", premium, r);
        riskLabel->SetText(text.c_str());
    }
}

void SUFAssess::UpdateMidvalueDrawing() {
    if (!questionLevelEdit) return;
    m = questionLevelEdit->value;
    P = (m - x1) / (x2 - x1);
    int c = static_cast<int>(P * 400) + 100;
    auto place = [](pxg::TLabel* label, int x, int y, const std::u16string& text) {
        if (!label) return;
        // The text goes in first because the centring below uses the label's width, which depends
        // on it.
        label->SetText(text.c_str());
        TGPoint delta(x - label->Left() - label->Width() / 2, y - label->Top());
        label->Offset(&delta);
    };
    place(aToBLabel, (c + 100) / 2, aToBLabel ? aToBLabel->Top() : 0, base::format(u"%g", m - x1));
    place(bToCLabel, (c + 500) / 2, bToCLabel ? bToCLabel->Top() : 0, base::format(u"%g", x2 - m));
    if (bValueLabel) {
        std::u16string text = base::format(u"%g", m);
        bValueLabel->SetText(text.c_str());
    }
    if (selectionBox) {
        // Measured from the marker before the loop shifts anything: with c going from 260 to 300
        // its left edge goes from 255 to 295, a shift of 40 for each member.
        TGPoint delta(c - 5 - selectionBox->Left(), 0);
        for (int i = 0; i < selectionSet->Count(); ++i)
            if (selectionSet->At(i) != bValueLabel || true) selectionSet->At(i)->Offset(&delta);
    }
}

void SUFAssess::DropMidvalue(const TGPoint& release) {
    if (!dragStart || !questionLevelEdit) return;
    int dx = dragCorner.x - dragStart->x;
    if (dx == 0) return;
    if (selectedRange && selectedRange->grpl()) {
        ShowError(u"Can't change group assessment here.");
        return;
    }
    // The line is 400 units long for x2 - x1, so with ends 0 and 50 a drag of 40 units adds 5. The
    // clamp keeps B between A and C.
    double value = std::clamp(questionLevelEdit->value + (x2 - x1) * dx / 400.0, x1, x2);
    questionLevelEdit->ShowValue(value);
    UpdateMidvalueDrawing();
    Invalidate(true);
}

void SUFAssess::UpdateActiveEdit() {
    CQZNAssess::UpdateActiveEdit();
    SetFocus();
    if (reAsk) return;
    if (mode == kLottery && probabilityEdit && questionLevelEdit) {
        P = probabilityEdit->value;
        if (oneMinusPLabel) {
            std::u16string text = base::format(u"1 - P = % .3f", 1 - P);
            oneMinusPLabel->SetText(text.c_str());
        }
        m = questionLevelEdit->value;
        ShowRiskPremium();
    } else if (mode == kMidvalue && questionLevelEdit) {
        // One typed value can't stand for a group's answers; the box goes back to the level the
        // range holds.
        if (selectedRange && selectedRange->grpl()) {
            ShowError(u"Can't update group level here");
            questionLevelEdit->ShowValue(selectedRange->midlev->v(theAnalysis->curind()));
        } else {
            UpdateMidvalueDrawing();
        }
    }
    Invalidate(true);
}

void SUFAssess::FinishQuestion(bool apply) {
    if (theMainFrame) theMainFrame->ClearUndo();
    if (mode == kMidvalue) {
        selectionSet->RemoveAll();
        if (selectionBox) picture->Free(selectionBox);
        selectionBox = nullptr;
    }
    if (apply) {
        int respondent = theAnalysis->curind();
        // Group answers are already in the range from OnEndGroupAssessment, so their boxes are not
        // read and those numbers are not set below.
        bool uG = selectedRange && selectedRange->grpu();
        bool lG = selectedRange && selectedRange->grpl();
        if (!lG && questionLevelEdit) m = questionLevelEdit->GetValue();
        // B makes two equally important changes, so its utility is the mean of the ends: 0.2 and
        // 0.8 give 0.5.
        if (mode == kMidvalue) um = (u1 + u2) / 2;
        if (mode == kLottery && !uG && probabilityEdit) {
            P = probabilityEdit->GetValue();
            um = P * u2 + (1 - P) * u1;
        }
        if (selectedRange) {
            if (!uG) selectedRange->midu->set(um, respondent);
            if (!lG) selectedRange->midlev->set(m, respondent);
            selectedRange->calcsuf();
        } else if (rangeAbove && rangeBelow) {
            // A split point has no numbers of its own: its level and utility are the shared end of
            // both ranges. handleLevels follows, so its entry agrees with the ranges.
            rangeAbove->initrng(m, rangeAbove->xhi, um, rangeAbove->u(rangeAbove->xhi));
            rangeBelow->initrng(rangeBelow->xlo, m, rangeBelow->u(rangeBelow->xlo), um);
            handleLevels[static_cast<std::size_t>(selectedSplit)] = m;
        }
    }
    restoreSelection = true;
    mode = kEditing;
    RebuildWithControls();
    if (!selectedRange && selectedSplit >= 0) {
        // The split point moved: the one now at the answer's level is selected again.
        SelectPointAtLevel(apply ? m : handleLevels[static_cast<std::size_t>(selectedSplit)]);
    }
    Invalidate(true);
}

// ---- group assessment ----

void SUFAssess::OnBeginGroupAssessment() {
    sufrng* r = selectedRange;
    if (!r) {
        ShowError(u"Can't do group assessment on range endpoint");
        return;
    }
    bool askUtility = mode == kEditing ? activeEditId == kUtilityEdit
                                       : mode == kLottery && activeEditId == kUtilityEdit;
    int respondent = theAnalysis->curind();
    // Turns a group number into a plain one holding the current respondent's value, made before
    // the old number is deleted because it is read from it. The result is true also when there was
    // nothing to replace.
    auto replace = [&](number*& n, const char16_t* text) {
        if (!n->isgrp()) return true;
        if (AskYesNoCancel(text) != IDYES) return false;
        number* plain = makenumber(n->v(respondent));
        delete n;
        n = plain;
        return true;
    };
    // The number not asked for must be plain, so from here on only the asked one can hold group
    // answers.
    if (askUtility || mode == kMidvalue) {
        if (!replace(mode == kMidvalue ? r->midu : r->midlev,
                     mode == kMidvalue ? u"Replace group assesssment for utility?"
                                       : u"Replace group assesssment for level?"))
            return;
    } else if (!replace(r->midu, u"Replace group assesssment for utility?")) {
        return;
    }
    if (mode == kMidvalue) r->midu->set((u1 + u2) / 2);
    number* asked = askUtility ? r->midu : r->midlev;
    QuestionRequest request;
    request.owner = this;
    // In editing the active box names the question, otherwise the mode does, and extra then says
    // which of the lottery's two boxes is meant.
    request.kind = mode == kEditing ? activeEditId : mode;
    request.piece = r;
    request.value = asked;
    request.extra = mode == kLottery ? activeEditId : 0;
    std::unique_ptr<GroupQuestion> question = MakeQuestion(request);
    if (!question || !theMainFrame) return;
    theMainFrame->groupQuestion = std::move(question);
    if (!asked->isgrp()) {
        if (theMainFrame->groupQuestion->Ask())
            theMainFrame->PostMessage(WM_COMMAND, kQuestionsAsked, 0);
        return;
    }
    // The answers already given are reviewed at once, in the terms the question is put in:
    // a utility on the display scale, the lottery's probability as P. The range keeps its own
    // answers until the review ends.
    if (number* shown = theMainFrame->groupQuestion->AnswerNumber(); shown && askUtility) {
        if (mode == kEditing) {
            const double low = theAnalysis->uscalelow, high = theAnalysis->uscalehigh;
            ConvertAnswers(*shown, high - low, low);
        } else if (mode == kLottery && u2 != u1) {
            // With u1 = 0.2 and u2 = 0.7 a utility of 0.3 becomes 2 * 0.3 - 0.4 = 0.2, the
            // probability that gives it.
            ConvertAnswers(*shown, 1 / (u2 - u1), -u1 / (u2 - u1));
        }
    }
    // Keeps UpdateActiveEdit from reading the boxes until OnEndGroupAssessment clears it.
    if (mode != kEditing) reAsk = true;
    PostMessage(WM_COMMAND, ID_END_GROUP, 0);
}

void SUFAssess::OnEndGroupAssessment() {
    if (!theMainFrame || !theMainFrame->groupQuestion || !selectedRange) return;
    GroupQuestion& question = *theMainFrame->groupQuestion;
    int r = question.Close();
    if (r == IDCANCEL) {
        reAsk = false;
        return;
    }
    if (r == 114) {
        if (question.Ask()) theMainFrame->PostMessage(WM_COMMAND, kQuestionsAsked, 0);
        return;
    }
    number* answer = nullptr;
    // The answers are copied because the question keeps its own number, while the range deletes
    // the one it holds when it is replaced.
    if (r != 112)
        if (number* group = question.AnswerNumber()) answer = group->dup();
    if (!answer) answer = makenumber(question.PlainAnswer());
    sufrng* range = selectedRange;
    bool utility = activeEditId == kUtilityEdit;
    // Undoes the conversion to the display scale: 25 on a scale from 0 to 100 is stored as 0.25.
    // Group answers are left unconverted when the scale's ends are equal, as the division would be
    // by zero.
    if (mode == kEditing && utility) {
        const double low = theAnalysis->uscalelow, high = theAnalysis->uscalehigh;
        if (!answer->isgrp())
            answer->set(du(answer->v(0), theAnalysis, true));
        else if (high != low)
            ConvertAnswers(*answer, 1 / (high - low), -low / (high - low));
    }
    // The reverse of the conversion to P: with u1 = 0.2 and u2 = 0.7, P = 0.2 is stored as 0.5 *
    // 0.2 + 0.2 = 0.3.
    if (mode == kLottery && utility) ConvertAnswers(*answer, u2 - u1, u1);
    // A reference to the range's own pointer, so the assignment below replaces the number in the
    // range. The midvalue question asks for a level whatever box was active last.
    number*& slot = (mode == kMidvalue || !utility) ? range->midlev : range->midu;
    delete slot;
    slot = answer;
    range->calcsuf();
    if (mode == kEditing) {
        Rebuild();
        return;
    }
    reAsk = false;
    if (mode == kMidvalue) {
        reAsk = true;
        // OnAssessValue returns at once unless the mode is kEditing. reAsk keeps PrepareQuestion
        // from offering to replace the answers that have just been stored.
        mode = kEditing;
        OnAssessValue();
        reAsk = false;
    } else {
        reAsk = true;
        mode = kEditing;
        OnAssessUtility();
        reAsk = false;
        SetFocus();
    }
}
