// The "Interactions" tab: the interaction term of the current MUF.
#include "app/assess/MUFSheet.h"

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/interact.h"
#include "model/prefs/muf.h"
#include "model/prefs/smallkiact.h"
#include "model/prefs/tradeiact.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

namespace {

// The row numbers are a contract: MultiplicativeRow returns them, OnMultiplicativeChange switches
// on them and OnAssess builds the assessment state from them. RefillLists fills both lists in one
// loop of five, so the two tables must keep the same length.
const char16_t* const kMultiplicativeRows[] = {u"No Interactions", u"Set all weights",
                                               u"Additional Tradeoff", u"Probability Method",
                                               u"Set a single weight"};
// Rows 1 to 4 double as the rule value stored in a multiact, so reordering them would change the
// meaning of rules already stored.
const char16_t* const kSpecialRows[] = {u"No Interactions", u"Product of Utilities (AND)",
                                        u"Union of Utilities (OR)", u"Minimum of Utilities",
                                        u"Maximum of Utilities"};

// A MUF without a term counts as one with the plain term: no interactions.
std::uint16_t TermKind(muf* m) {
    return m && m->iact ? m->iact->isA() : cid::interact;
}

bool IsNonAdditiveDirect(muf* m) {
    auto* direct = dynamic_cast<directmuf*>(m);
    return direct && !direct->additive;
}

int MultiplicativeRow(muf* m) {
    switch (TermKind(m)) {
    case cid::tradeiact:
        return 2;
    case cid::probiact:
        return 3;
    case cid::smallkiact:
        return 4;
    }
    // "Set all weights" is a property of the direct MUF, not of its term, so it shows only when
    // the term is none of the three kinds above.
    return IsNonAdditiveDirect(m) ? 1 : 0;
}

} // namespace

const CommandMap& MUFIact::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        CPaneDialog::GetCommandMap(),
        {
            M::On(IDC_INTERACT_ASSESS, &MUFIact::OnAssess),
            M::On(IDC_INTERACT_RESET, &MUFIact::OnReset),
            M::On(IDC_INTERACT_MULTIPLICATIVE_RADIO, &MUFIact::OnRadio),
            M::On(IDC_INTERACT_SPECIAL_RADIO, &MUFIact::OnRadio),
            M::OnControl(LBN_SELCHANGE, IDC_MUF_GOALS, &MUFIact::OnGoalChange),
            M::OnControl(LBN_SELCHANGE, IDC_INTERACT_MULTIPLICATIVE,
                         &MUFIact::OnMultiplicativeChange),
            M::OnControl(LBN_SELCHANGE, IDC_INTERACT_SPECIAL, &MUFIact::OnSpecialChange),
            M::OnUpdate(IDC_INTERACT_ASSESS, &MUFIact::OnUpdateAlways),
            M::OnUpdate(IDC_INTERACT_RESET, &MUFIact::OnUpdateAlways),
        });
    return map;
}

void MUFIact::Init() {
    // RefillLists returns at once while this flag is false, so it has to be set first.
    initialised = true;
    shownAnalysis = theAnalysis;
    RefillLists();
    FillGoalList();
    ShowStatus();
}

// Shows the current MUF's term without changing the model. The term's kind picks the radio button
// and the list that gets a selection; the other list, just emptied and refilled, stays without
// one. A multiact's rule is itself the row, so rule 3 selects "Minimum of Utilities".
void MUFIact::RefillLists() {
    // The Weights tab calls this after checking only that the window exists, so the test for Init
    // is made here.
    if (!initialised) return;
    auto* multiplicative = GetDlgItemAs<CListBox>(IDC_INTERACT_MULTIPLICATIVE);
    auto* special = GetDlgItemAs<CListBox>(IDC_INTERACT_SPECIAL);
    muf* m = sheet.CurrentMUF();
    if (!multiplicative || !special || !m) return;
    multiplicative->ResetContent();
    special->ResetContent();
    for (int row = 0; row < 5; ++row) {
        multiplicative->AddString(kMultiplicativeRows[row]);
        special->AddString(kSpecialRows[row]);
    }
    if (!m->iact) {
        multiplicative->SetCurSel(0);
        special->SetCurSel(0);
        return;
    }
    if (auto* rule = dynamic_cast<multiact*>(m->iact)) {
        CheckRadioButton(IDC_INTERACT_MULTIPLICATIVE_RADIO, IDC_INTERACT_SPECIAL_RADIO,
                         IDC_INTERACT_SPECIAL_RADIO);
        special->SetCurSel(rule->rule);
    } else {
        CheckRadioButton(IDC_INTERACT_MULTIPLICATIVE_RADIO, IDC_INTERACT_SPECIAL_RADIO,
                         IDC_INTERACT_MULTIPLICATIVE_RADIO);
        multiplicative->SetCurSel(MultiplicativeRow(m));
    }
    EnableForRadio();
}

void MUFIact::ShowStatus() {
    muf* m = sheet.CurrentMUF();
    if (!m) return;
    if (!m->iact) {
        SetDlgItemText(IDC_INTERACT_STATUS, u"Status: No Interactions");
        return;
    }
    static const char16_t* const texts[] = {u"Status: Not Started", u"Status: Partial Assessment",
                                            u"Status: Completed"};
    int status = m->iact->status;
    if (status >= 0 && status <= 2) SetDlgItemText(IDC_INTERACT_STATUS, texts[status]);
}

void MUFIact::EnableForRadio() {
    bool multiplicative = IsDlgButtonChecked(IDC_INTERACT_MULTIPLICATIVE_RADIO) != 0;
    for (int id : {IDC_INTERACT_ASSESS, IDC_INTERACT_RESET, IDC_INTERACT_MULTIPLICATIVE})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(multiplicative);
    if (CWnd* w = GetDlgItem(IDC_INTERACT_SPECIAL)) w->EnableWindow(!multiplicative);
}

// A click only switches which controls are enabled; the term stays as it is until a row is picked
// in a list.
void MUFIact::OnRadio() {
    EnableForRadio();
}

void MUFIact::OnMultiplicativeChange() {
    auto* list = GetDlgItemAs<CListBox>(IDC_INTERACT_MULTIPLICATIVE);
    muf* m = sheet.CurrentMUF();
    if (!list || !m) return;
    int row = list->GetCurSel();
    // A direct MUF is changed in place: row 0 makes it additive and calls renorm, row 1 makes it
    // non-additive, and rows 2 to 4 are refused with the term untouched. None of these paths
    // reaches the term replacement below.
    if (auto* direct = dynamic_cast<directmuf*>(m)) {
        if (row == 0) {
            direct->additive = true;
            direct->renorm();
        } else if (row == 1) {
            direct->additive = false;
        } else if (row >= 2 && row <= 4) {
            ShowError(u"Method not compatible with direct entry weight assessment");
        }
        return;
    }
    // Picking the row of the kind already in place returns early in cases 0, 2, 3 and 4, since a
    // fresh term would throw away what was assessed in the old one.
    std::uint16_t kind = TermKind(m);
    switch (row) {
    case 0:
        // TermKind reports the plain kind for a missing term too, so the pointer is tested as
        // well; a MUF without a term goes on and gets a real one.
        if (m->iact && kind == cid::interact) return;
        m->setiact(makeinteract());
        break;
    case 1: {
        // Row 1 needs a direct MUF, so the whole MUF is swapped in its set. Work continues on the
        // returned one, because m may no longer be the set's MUF.
        muf* made = ReplaceMufByKind(m, cid::directmuf, theAnalysis);
        if (auto* direct = dynamic_cast<directmuf*>(made)) direct->additive = false;
        made->setiact(makeinteract());
        break;
    }
    case 2:
        if (kind == cid::tradeiact) return;
        m->setiact(maketradeiact(nullptr, theAnalysis));
        break;
    case 3:
        if (kind == cid::probiact) return;
        m->setiact(makeprobiact(nullptr, theAnalysis));
        break;
    case 4:
        if (kind == cid::smallkiact) return;
        m->setiact(makesmallkiact(nullptr, 0.0, theAnalysis));
        break;
    default:
        return;
    }
    // Only paths that gave the MUF a new term get here. StoreWeights also refreshes the tabs,
    // which refills these lists from the model.
    sheet.StoreWeights();
    ShowStatus();
}

void MUFIact::OnSpecialChange() {
    auto* list = GetDlgItemAs<CListBox>(IDC_INTERACT_SPECIAL);
    muf* m = sheet.CurrentMUF();
    if (!list || !m) return;
    int row = list->GetCurSel();
    if (row == 0) {
        if (m->iact && TermKind(m) == cid::interact) return;
        m->setiact(makeinteract());
    } else if (row >= 1 && row <= 4) {
        // An existing multiact keeps its place and only its rule changes: going from row 1 to row
        // 3 writes 3 into the same object.
        auto* rule = dynamic_cast<multiact*>(m->iact);
        if (!rule) {
            rule = makemultiact();
            m->setiact(rule);
        }
        rule->rule = row;
    } else {
        return;
    }
    sheet.StoreWeights();
    ShowStatus();
}

void MUFIact::OnAssess() {
    auto* list = GetDlgItemAs<CListBox>(IDC_INTERACT_MULTIPLICATIVE);
    muf* m = sheet.CurrentMUF();
    if (!list || !m || !theAnalysis) return;
    // Row 0 gives 100, which means nothing to assess, and rows 2 to 4 give 102 to 104. Row 1
    // becomes 2, the state the Weights tab stores for its Direct Entry row.
    int state = 100 + list->GetCurSel();
    if (state == 101) state = 2;
    bool rule = dynamic_cast<multiact*>(m->iact) != nullptr;
    if (state != 100 && !rule && m->members.GetItemsInContainer() > 0) {
        theAnalysis->assessstate = state;
        theAnalysis->setcurgoal(m->mgoal->index);
        if (theMainFrame) theMainFrame->HandOverWeightStep();
        return;
    }
    ShowError(u"No assessment needed");
    SetFocus();
}

void MUFIact::OnReset() {
    muf* m = sheet.CurrentMUF();
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!m || !set) return;
    std::u16string text = base::format(u"Reset Interactions for %s?", m->mgoal->name());
    if (text.size() > 335) text.resize(335);
    int answer = AskYesNoCancel(text);
    SetFocus();
    if (answer != IDYES) return;
    // Read before the switch, because setiact replaces the term and the test after the switch
    // still needs the old kind.
    const auto kind = TermKind(m);
    switch (kind) {
    case cid::smallkiact:
        m->setiact(makesmallkiact(nullptr, 0.0, theAnalysis));
        break;
    case cid::tradeiact:
        m->setiact(maketradeiact(nullptr, theAnalysis));
        break;
    case cid::probiact:
        m->setiact(makeprobiact(nullptr, theAnalysis));
        break;
    case cid::multiact:
        break;
    default:
        m->setiact(makeinteract());
    }
    if (kind != cid::multiact) sheet.MarkEdited();
    theAnalysis->wtsstale = true;
    set->calcws();
    ShowStatus();
}

void MUFIact::OnGoalChange() {
    auto* list = GetDlgItemAs<CListBox>(IDC_MUF_GOALS);
    if (!list || !theAnalysis) return;
    goal* g = GoalOfRow(IDC_MUF_GOALS, list->GetCurSel());
    sheet.SelectGoal(g ? g : theAnalysis->g(0));
    RefillLists();
}

void MUFIact::OnUpdateAlways(CCmdUI* ui) {
    ui->Enable(true);
}
