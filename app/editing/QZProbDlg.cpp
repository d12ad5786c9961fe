/*
 * Lets the user turn one level into a plain value or a distribution, working on a duplicate. A
 * radio button or Edit leads to ChooseKind, which makes a level of the new kind if needed, runs
 * the matching parameter dialog on it and checks the result. A bad result throws the duplicate
 * away for a fresh one of the original. OnOK hands the duplicate to the model, so the model's own
 * level is not edited in between.
 */
#include "app/editing/QZProbDlg.h"

#include <cmath>

#include "app/editing/Prob1Dlg.h"
#include "app/editing/Prob2Dlg.h"
#include "app/editing/Prob3Dlg.h"
#include "app/resources/PropertyDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/PropertyFields.h"
#include "model/core/alter.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/problevel.h"
#include "model/prefs/tradeset.h"
#include "platform/core/WinConst.h"

namespace {

bool InRange(int count) { return count >= 1 && count <= 10; }

bool ValidDiscrete(const disc& d) {
    // The count is checked before the loop because it bounds the array access.
    if (!InRange(d.count)) return false;
    double sum = 0;
    for (int i = 0; i < d.count; ++i) sum += d.probs[i];
    // Rounded entries pass: three times 0.33333 is off by 0.00001, while three times 0.333 is off
    // by 0.001 and fails.
    return std::fabs(sum - 1) <= 1e-4;
}

bool ValidPlc(const plc& p) {
    if (!InRange(p.count)) return false;
    for (int i = 1; i < p.count; ++i)
        if (p.values[i] < p.values[i - 1] || p.cumprobs[i] < p.cumprobs[i - 1]) return false;
    // The ends are compared exactly, which the PLC rows built by Prob3Dlg::Rebuild meet. A single
    // point fails, since one entry cannot be both 0 and 1.
    return p.cumprobs[0] == 0 && p.cumprobs[p.count - 1] == 1;
}

} // namespace

bool ValidProbParameters(level& l) {
    switch (l.isA()) {
    case cid::norm:
        return static_cast<norm&>(l).stddev >= 0;
    case cid::unif:
        return static_cast<unif&>(l).low <= static_cast<unif&>(l).high;
    case cid::disc:
        return ValidDiscrete(static_cast<disc&>(l));
    case cid::plc:
        return ValidPlc(static_cast<plc&>(l));
    case cid::threept: {
        auto& t = static_cast<threept&>(l);
        return t.low <= t.mid && t.mid <= t.high;
    }
    case cid::Triangle: {
        auto& t = static_cast<Triangle&>(l);
        return t.low <= t.mode && t.mode <= t.high;
    }
    default:
        return true;
    }
}

// A label level also lands on the point button, which is why ChooseKind tests for that class
// separately.
int KindButton(const level& l) {
    switch (l.isA()) {
    case cid::unif:
        return IDC_PROB_UNIFORM;
    case cid::disc:
        return IDC_PROB_DISCRETE;
    case cid::plc:
        return IDC_PROB_PLC;
    case cid::norm:
        return IDC_PROB_NORMAL;
    case cid::threept:
        return IDC_PROB_THREE_POINT;
    case cid::Triangle:
        return IDC_PROB_TRIANGLE;
    default:
        return IDC_PROB_POINT;
    }
}

QZProbDlg::QZProbDlg(CWnd* parentWnd, namedclass* object, alter* alternative, level* current)
    : QZDlg(IDD_PROBABILISTIC_LEVEL, parentWnd), object_(object), alt_(alternative), level_(current),
      working_(current ? current->dup() : nullptr) {}

// Defined here, where level is a complete type; the header's forward declaration would not let
// unique_ptr delete it properly.
QZProbDlg::~QZProbDlg() = default;

bool QZProbDlg::OnInitDialog() {
    editing::HideAssessPanes();
    SetDlgItemText(IDC_PROB_ALTERNATIVE, alt_ ? alt_->name() : u"");
    SetDlgItemText(IDC_PROB_MEASURE, object_ ? object_->name() : u"");
    SetDlgItemText(IDC_PROB_COMMENTS, level_ ? level_->comments : u"");
    ShowValue();
    CheckRadioButton(kFirstKind, kLastKind, working_ ? KindButton(*working_) : IDC_PROB_POINT);
    return QZDlg::OnInitDialog();
}

void QZProbDlg::ShowValue() {
    SetDlgItemText(IDC_PROB_LEVEL, editing::NumberText(working_ ? working_->cv() : 0.0));
}

// Just the plain value and the normal mean take over the old value; the other kinds start with
// what their makers set.
std::unique_ptr<level> QZProbDlg::MakeKind(int button, double value) {
    std::unique_ptr<level> made;
    switch (button) {
    case IDC_PROB_POINT:
        made.reset(makelevel(object_, alt_));
        if (made) made->value->set(value);
        break;
    case IDC_PROB_NORMAL: {
        norm* n = makenorm(object_, alt_);
        if (n) n->mean = value;
        made.reset(n);
        break;
    }
    case IDC_PROB_UNIFORM:
        made.reset(makeunif(object_, alt_));
        break;
    case IDC_PROB_DISCRETE:
        made.reset(makedisc(object_, alt_));
        break;
    case IDC_PROB_PLC:
        made.reset(makeplc(object_, alt_));
        break;
    case IDC_PROB_THREE_POINT:
        made.reset(makethreept(object_, alt_));
        break;
    case IDC_PROB_TRIANGLE:
        made.reset(makeTriangle(object_, alt_));
        break;
    default: break;
    }
    return made;
}

bool QZProbDlg::EditParameters(int button) {
    std::unique_ptr<CDialog> dialog;
    switch (button) {
    case IDC_PROB_NORMAL:
    case IDC_PROB_UNIFORM:
        dialog = std::make_unique<Prob1Dlg>(this, nullptr, working_.get());
        break;
    case IDC_PROB_THREE_POINT:
    case IDC_PROB_TRIANGLE:
        dialog = std::make_unique<Prob2Dlg>(this, nullptr, working_.get());
        break;
    case IDC_PROB_DISCRETE:
    case IDC_PROB_PLC:
        theProbCountActive = true;
        dialog = std::make_unique<Prob3Dlg>(this, nullptr, working_.get());
        break;
    default:
        return true;
    }
    // The code DoModal returns is not used: the dialog writes straight into the working copy on
    // OK, and a cancelled one leaves it as it was, so the one check covers both.
    dialog->DoModal();
    return ValidProbParameters(*working_);
}

void QZProbDlg::Revert() {
    // Goes back to the level the dialog was opened on, so choices accepted earlier in the same
    // session are dropped too.
    working_.reset(level_ ? level_->dup() : nullptr);
    CheckRadioButton(kFirstKind, kLastKind, working_ ? KindButton(*working_) : IDC_PROB_POINT);
    ShowValue();
}

void QZProbDlg::ChooseKind(int button) {
    if (!working_) return;
    // Choosing the present kind again keeps the copy and its parameters for further editing; a
    // different kind, such as uniform after normal, replaces the copy.
    if (KindButton(*working_) != button || working_->isA() == cid::labellevel) {
        std::unique_ptr<level> made = MakeKind(button, working_->cv());
        if (!made) return;
        working_ = std::move(made);
    }
    if (!EditParameters(button)) {
        MessageBox(u"Invalid Probability Parameters.  Please Try Again", u"Error",
                   MB_OK | MB_ICONERROR);
        Revert();
        return;
    }
    // A distribution is recalculated with the current trades, if there are any, before ShowValue
    // reads the copy.
    if (button != IDC_PROB_POINT)
        if (tradeset* t = analysis->curtrades()) working_->calcce(t);
    CheckRadioButton(kFirstKind, kLastKind, button);
    ShowValue();
}

void QZProbDlg::OnEdit() {
    if (!working_) return;
    ChooseKind(KindButton(*working_));
    if (tradeset* t = analysis->curtrades()) t->calcce();
    SetFocus();
}

bool QZProbDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= kFirstKind && id <= kLastKind) {
        ChooseKind(id);
        return true;
    }
    if (HIWORD(wParam) == BN_CLICKED && id == IDC_PROB_EDIT) {
        OnEdit();
        return true;
    }
    return QZDlg::OnCommand(wParam, lParam);
}

void QZProbDlg::OnOK() {
    if (!working_ || !alt_) return;
    // Ownership leaves the dialog here, so its destructor does not delete a level the model now
    // holds.
    level* placed = working_.release();
    // A category keeps its levels by alternative index; for other objects the level is set through
    // the alternative.
    if (object_ && object_->isA() == cid::category)
        static_cast<category*>(object_)->levels.set(placed, alt_->index);
    else
        alt_->setlevel(object_, placed);
    placed->setcomments(editing::ReadWholeField(*this, IDC_PROB_COMMENTS).c_str());
    editing::MarkModified();
    EndDialog(IDOK);
}

// The framework's cancel: closing leaves no dialog result behind.
void QZProbDlg::OnCancel() { CDialog::OnCancel(); }
