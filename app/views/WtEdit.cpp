#include "app/views/WtEdit.h"

#include <cmath>

#include "app/shell/QuestionKinds.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/BoxKeys.h"
#include "app/views/CQZNAssess.h"
#include "base/format.h"
#include "graphics/TLabel.h"
#include "model/prefs/mavgrpinput.h"

namespace {

constexpr int kTextLimit = 256; // the box's text buffer, terminator included

std::u16string Shown(double value, std::size_t limit) {
    return base::format(u"%g", value).substr(0, limit - 1);
}

// The box's text as the checks read it: at most 255 characters, ending before a line break.
std::u16string TypedText(QZEdit& box) {
    std::u16string text = box.GetWindowText(kTextLimit);
    text.resize(kTextLimit, u'\0');
    box.TrimLineBreaks(text.data(), kTextLimit);
    return std::u16string(text.c_str());
}

// The typed number checked against the bounds: the value to keep (the stored one when the
// typed one fails), after the messages its failures give.
double CheckedNumber(std::u16string_view text, double stored, double lower, double upper,
                     bool wholeNumber) {
    double typed = ParseNumberOrKeep(text, stored);
    if (typed == stored) return stored;
    bool ok = true;
    if (typed < lower) {
        ShowError(u"Level below allowable range");
        ok = false;
    }
    if (typed > upper) {
        ShowError(u"Level above allowable range");
        ok = false;
    }
    if (wholeNumber && typed != std::floor(typed)) {
        ShowError(u"Integer value required.  Truncating.");
        typed = std::floor(typed);
    }
    return ok ? typed : stored;
}

// Shows the value in the box and its label.
void ShowValue(QZEdit& box, double value) {
    const std::u16string text = Shown(value, kTextLimit);
    box.SetText(text.c_str());
    box.label->SetText(text.c_str());
}

// The box an LProbEdit's key moves to: the target id, or, when that box is missing or hidden,
// the last shown box going up and the first box otherwise. The dialog hides the boxes of rows
// beyond its labels, and the keys must not leave the focus in a box the user cannot see.
CWnd* NeighbourBox(const LProbEdit& box, int target, bool upwards) {
    CWnd* dialog = box.parent;
    auto shown = [dialog](int id) {
        CWnd* w = dialog ? dialog->GetDlgItem(id) : nullptr;
        return w && w->IsWindowVisible() ? w : nullptr;
    };
    if (target >= LProbEdit::kFirstBox && target <= LProbEdit::kLastBox)
        if (CWnd* w = shown(target)) return w;
    if (upwards)
        for (int id = LProbEdit::kLastBox; id >= LProbEdit::kFirstBox; --id)
            if (CWnd* w = shown(id)) return w;
    return dialog ? dialog->GetDlgItem(LProbEdit::kFirstBox) : nullptr;
}

} // namespace

// ---- WtEdit ----

WtEdit::WtEdit(bool whole, double v, double low, double high, CWnd* parentWnd, int id,
               const char16_t* text, int x, int y, int width, int height, int maxLength,
               bool multi)
    : BoxEdit(parentWnd, id, text, x, y, width, height, maxLength, multi), lower(low), upper(high),
      wholeNumber(whole), index(id - CQZNAssess::kFirstEditId) {
    value = v;
    label->SetText(Shown(v, kTextLimit).c_str());
}

double WtEdit::GetValue() {
    if (busy) return value;
    busy = true;
    const std::u16string text = TypedText(*this);
    auto* window = dynamic_cast<GroupAnswerWindow*>(parent);
    if (analysis && analysis->group && window) {
        const double answer = GroupAnswer(*window, text);
        busy = false;
        return answer;
    }
    if (GetModify()) {
        Enter(CheckedNumber(text, value, lower, upper, wholeNumber));
        ShowValue(*this, value);
    }
    busy = false;
    return value;
}

double WtEdit::GroupAnswer(GroupAnswerWindow& window, const std::u16string& text) {
    mavgrpinput* device = analysis->grpsettings;
    window.SetCurrentAnswer(device ? device->FindEdit(this) : 0);
    if (text == u"none") return 0.0;
    if (!GetModify()) return value;
    std::u16string_view answer = text;
    if (window.QuestionKind() == qkind::pairwise && !answer.empty()) answer.remove_prefix(1);
    bool refused = false;
    Enter(ParseNumberOrKeep(answer, value, &refused));
    // A refused entry shows the answer on record again, so that nothing unseen is filed.
    SetText(refused ? window.AnswerText().c_str() : text.c_str());
    return value;
}

void WtEdit::OnKeyDown(int key, int repeat, unsigned flags) {
    auto* view = dynamic_cast<CQZNAssess*>(parent);
    if (view) view->activeEditIndex = index;
    const BoxKey move = BoxKeyOf(key);
    if (move == BoxKey::kOther) {
        if (!textSaved) CEdit::OnKeyDown(key, repeat, flags);
        return;
    }
    if (move == BoxKey::kEscape) PostMessage(WM_KILLFOCUS);
    GetValue();
    MoveAmongBoxes(*this, view, move);
}

void WtEdit::OnSetFocus(CWnd* oldWnd) {
    if (keepFocus) {
        SetText(Shown(value, 80).c_str());
        keepFocus = false;
    }
    BoxEdit::OnSetFocus(oldWnd);
}

// ---- LProbEdit ----

LProbEdit::LProbEdit(bool whole, double v, double low, double high, CWnd* parentWnd, int id,
                     const char16_t* text, int x, int y, int width, int height, int maxLength,
                     bool multi)
    : BoxEdit(parentWnd, id, text, x, y, width, height, maxLength, multi), lower(low), upper(high),
      wholeNumber(whole), index(id - kFirstBox) {
    value = v;
    label->SetText(Shown(v, kTextLimit).c_str());
}

double LProbEdit::GetValue() {
    if (busy || !GetModify()) return value;
    busy = true;
    value = CheckedNumber(TypedText(*this), value, lower, upper, wholeNumber);
    ShowValue(*this, value);
    busy = false;
    return value;
}

void LProbEdit::OnKeyDown(int key, int repeat, unsigned flags) {
    if (auto* host = dynamic_cast<LProbEditHost*>(parent)) host->SetCurrentBox(index);
    const BoxKey move = BoxKeyOf(key);
    if (move == BoxKey::kOther) {
        if (!textSaved) CEdit::OnKeyDown(key, repeat, flags);
        return;
    }
    if (move == BoxKey::kEscape) PostMessage(WM_KILLFOCUS);
    GetValue();
    int target = 0;
    switch (move) {
    case BoxKey::kTab:
        SaveBoxText(*this);
        target = controlId + 1;
        break;
    case BoxKey::kUp:
        target = controlId - 1;
        break;
    case BoxKey::kDown:
        target = controlId + 1;
        break;
    default:
        return;
    }
    if (auto* edit = dynamic_cast<CEdit*>(NeighbourBox(*this, target, move == BoxKey::kUp))) {
        edit->SetFocus();
        edit->SetSel(0, edit->GetWindowTextLength(), true);
    }
}

void LProbEdit::CheckTyped() {
    if (auto* host = dynamic_cast<LProbEditHost*>(parent)) host->SetCurrentBox(index);
    GetValue();
}

void LProbEdit::OnSetFocus(CWnd* oldWnd) {
    if (keepFocus) {
        SetText(Shown(value, 80).c_str());
        keepFocus = false;
    }
    BoxEdit::OnSetFocus(oldWnd);
}
