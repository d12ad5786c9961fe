/*
 * Fills the group question window with edit boxes for the respondents' answers, starting from
 * those the question already holds. BeginInWindow keeps the window pointer, which clearinput then
 * works through until endass drops it. Nothing here reads the boxes back: each is handed to the
 * window along with its slot number.
 */
#include "app/group/directentry.h"

#include "app/group/AskedQuestion.h"
#include "app/group/GroupWindow.h"
#include "app/shell/QuestionKinds.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/prefs/groupsets.h"
#include "model/prefs/grpnum.h"

namespace {

constexpr int kEditWidth = 60;
constexpr int kEditHeight = 30;
constexpr int kFirstX = 200;
constexpr int kColumnStep = 300;
constexpr int kDirectentryRowHeight = 35;
constexpr int kNameOffset = 150;
constexpr int kNameSize = 20;

// Respondent slots plus the two summary slots, and whether the set names them.
int slotCount(tradeset* set, bool& named) {
    named = false;
    if (auto* n = dynamic_cast<namedgroup*>(set)) {
        named = true;
        return n->respnames.GetItemsInContainer();
    }
    // A null set fails both casts and gives 0, so the caller lays out no boxes.
    if (auto* a = dynamic_cast<anongroup*>(set)) return a->nslots;
    return 0;
}

} // namespace

std::uint16_t directentry::isA() const {
    return grpid::directentry;
}

int directentry::BeginInWindow(GroupWindow* window, int y) {
    asswin = window;
    setActive(true);
    if (!asswin) return y;
    tradeset* set = ana ? ana->curtrades() : nullptr;
    bool named = false;
    int n = slotCount(set, named);
    AskedQuestion* q = question();
    grpnum* responses = q ? q->Responses() : nullptr;
    int x = kFirstX;
    // Slots 0 and 1 are the summary slots, so respondents start at 2: slot 2 is name index 0, or
    // "Member 1" in an unnamed set.
    for (int s = 2; s < n; ++s) {
        bool answered = responses && responses->getass(s);
        double value = answered ? responses->getv(s) * q->Scaling() : 0.0;
        if (answered && q->Kind() == qkind::pairwise) value = TypedPairwise(value);
        if (q) asswin->SetEditBounds(q->LowBound(), q->HighBound());
        WtEdit* edit = asswin->AddWeightEdit(x, y, kEditWidth, kEditHeight, s, value);
        asswin->SetEditText(edit, q ? AnswerBoxText(*q, s) : u"none");
        std::u16string name = named ? respondentName(s - 2) : base::format(u"Member %d", s - 1);
        asswin->AddTextLabel(x - kNameOffset, y, kNameSize, name);
        x += kColumnStep;
        // A row ends at its third box or at the last slot, and y moves once even when both hold.
        // With n = 6, slots 2 to 4 fill a row, slot 5 stands alone and y has grown by 70.
        if ((s - 2) % 3 == 2 || s == n - 1) {
            x = kFirstX;
            y += kDirectentryRowHeight;
        }
    }
    return y;
}

void directentry::endass() {
    setActive(false);
    asswin = nullptr;
}

void directentry::clearinput() {
    if (asswin) asswin->ClearInput();
}

void directentry::setup(CWnd*) {
    ConfirmBox(u"No setup needed.");
}
