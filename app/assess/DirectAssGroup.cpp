// The weight windows' Begin and End Group Assessment on the active row's constant.
#include "app/assess/DirectAssWin.h"

#include <algorithm>

#include "app/assess/GroupQuestions.h"
#include "app/shell/DialogRegistry.h"
#include "app/shell/qznanalysis.h"
#include "app/views/WtEdit.h"
#include "base/format.h"
#include "graphics/TPicture.h"
#include "model/core/member.h"
#include "model/core/number.h"
#include "model/core/nvect.h"
#include "model/prefs/muf.h"

// Puts the active row's constant to the group as a question and takes the answer back into the
// working constants. Beginning fixes questionRow and savedSlot; ending relies on both to close
// that question and find its member again.
void DirectAssWin::AskRowQuestion(int kind, member* about, number* value) {
    QuestionRequest request;
    request.owner = this;
    request.kind = kind;
    request.first = about;
    request.value = value;
    savedSlot = AskValueQuestion(request);
}

void DirectAssWin::OnBeginGroupAssessment() {
    if (review || Rows() == 0) return;
    questionRow = std::clamp(activeRow, 0, Rows() - 1);
    const int k = MemberOfRow(questionRow);
    AskRowQuestion(4, assessedMuf->members.mem(k), workingConstants->n(k));
}

void DirectAssWin::OnEndGroupAssessment() {
    std::unique_ptr<number> taken = CloseValueQuestion(savedSlot);
    const int k = MemberOfRow(questionRow);
    if (!taken || review || k < 0) return;
    workingConstants->set(taken.release(), k);
    // The instructions list points into the picture, so it is emptied before the graphics go. A
    // rebuild is needed because the new number can change the row order and the " (G)" mark.
    overlay->FreeAll();
    instructions.clear();
    picture->FreeAll();
    BuildPicture();
    Invalidate(true);
}
