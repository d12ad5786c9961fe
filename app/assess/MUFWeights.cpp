// The "Weights" tab: the goal, the weight method of its MUF, representatives, status, Assess.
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
#include "model/prefs/BalanceMUF.h"
#include "model/prefs/addmuf.h"
#include "model/prefs/ahpmuf.h"
#include "model/prefs/directmuf.h"
#include "model/prefs/muf.h"
#include "model/prefs/smartmuf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

namespace {

struct Method {
    const char16_t* text;
    std::uint16_t classId;
};
// The row is the assessment-state code Assess stores.
constexpr Method kMethodRows[] = {
    {u"Smart Method (swing weights)", cid::smartmuf},
    {u"Smarter Method (rank order centroid)", cid::smartermuf},
    {u"Direct Entry (additive)", cid::directmuf},
    {u"Tradeoffs", cid::addmuf},
    {u"Balance Beam", cid::BalanceMUF},
    {u"Pairwise Weight Ratios", cid::ratiomuf},
    {u"Analytic Hierarchy Process (AHP)", cid::ahpmuf},
};
// Must equal the number of rows above, since it bounds RowOfKind and the row check in
// OnMethodChange.
constexpr int kMethodCount = 7;

// The inverse of the table: ratiomuf gives 5, and a kind that is not in the table gives 0, the
// Smart row.
int RowOfKind(std::uint16_t classId) {
    for (int row = 0; row < kMethodCount; ++row)
        if (kMethodRows[row].classId == classId) return row;
    return 0;
}

// An unknown class id gives null, which ReplaceMufByKind takes as a reason to keep the old MUF.
muf* MakeMufOfKind(int classId, goal* g, tradeset* set, analysis* a) {
    switch (classId) {
    case cid::smartmuf:
        return makesmartmuf(g, set);
    case cid::smartermuf:
        return makesmartermuf(g, set);
    case cid::directmuf:
        return makedirectmuf(g, set);
    case cid::addmuf:
        return makeaddmuf(g, set);
    case cid::BalanceMUF:
        return makeBalanceMUF(a, g, set);
    case cid::ratiomuf:
        return makeratiomuf(g, set);
    case cid::ahpmuf:
        return makeahpmuf(g, set);
    }
    return nullptr;
}

// The cut is made on the finished message, so a very long goal name pushes the words after it out
// of the text.
std::u16string CutWeightsText(std::u16string text) {
    if (text.size() > 335) text.resize(335);
    return text;
}

} // namespace

muf* ReplaceMufByKind(muf* old, int classId, analysis* a) {
    tradeset* set = old ? old->prefset : nullptr;
    muf* made = set ? MakeMufOfKind(classId, old->mgoal, set, a) : nullptr;
    // Nothing in the set has been touched at this point, so callers can tell a refusal by getting
    // their own pointer back.
    if (!made) return old;
    // The file holds no representatives option: the new MUF keeps the one its kind starts
    // with, which the file opened again gives it, so that the pane shows what it will show
    // then and the assessment asks for representatives as it will ask then.
    const std::uint8_t ownRepresentatives = made->allowreps;
    made->copydata(old);
    made->allowreps = ownRepresentatives;
    // The place is looked up while the old MUF is still in the list, so the new one lands at the
    // same index.
    int index = set->mufs.getindex(old);
    set->alloctrades();
    set->mufs.set(made, index);
    set->collecttrades(false);
    return made;
}

const CommandMap& MUFWeights::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        CPaneDialog::GetCommandMap(),
        {
            M::On(IDC_WEIGHTS_ASSESS, &MUFWeights::OnAssess),
            M::On(IDC_WEIGHTS_RESET, &MUFWeights::OnReset),
            M::On(IDC_WEIGHTS_REPRESENTATIVES, &MUFWeights::OnRepresentatives),
            M::OnControl(LBN_SELCHANGE, IDC_MUF_GOALS, &MUFWeights::OnGoalChange),
            M::OnControl(LBN_SELCHANGE, IDC_WEIGHTS_METHODS, &MUFWeights::OnMethodChange),
            M::OnUpdate(IDC_WEIGHTS_ASSESS, &MUFWeights::OnUpdateAlways),
            M::OnUpdate(IDC_WEIGHTS_RESET, &MUFWeights::OnUpdateAlways),
        });
    return map;
}

void MUFWeights::Init() {
    initialised = true;
    shownAnalysis = theAnalysis;
    if (auto* methods = GetDlgItemAs<CListBox>(IDC_WEIGHTS_METHODS)) {
        // Init runs again on each RefreshTabs, so the list is emptied before it is filled.
        methods->ResetContent();
        for (const Method& row : kMethodRows)
            methods->AddString(row.text);
    }
    SelectMethodRow();
    ShowStatus();
    FillGoalList();
}

void MUFWeights::SelectMethodRow() {
    muf* m = sheet.CurrentMUF();
    if (!m) return;
    if (auto* methods = GetDlgItemAs<CListBox>(IDC_WEIGHTS_METHODS))
        methods->SetCurSel(RowOfKind(m->isA()));
    CheckDlgButton(IDC_WEIGHTS_REPRESENTATIVES, m->allowreps ? 1 : 0);
}

void MUFWeights::ShowStatus() {
    muf* m = sheet.CurrentMUF();
    if (!m) return;
    static const char16_t* const texts[] = {u"Status: Defaults Used", u"Status: Partial Assessment",
                                            u"Status: Assessment Completed"};
    // The status comes from what setstat returns, not from the stored field, and a value outside 0
    // to 2 leaves the old text.
    int status = m->setstat();
    if (status >= 0 && status <= 2) SetDlgItemText(IDC_WEIGHTS_STATUS, texts[status]);
}

void MUFWeights::OnGoalChange() {
    auto* list = GetDlgItemAs<CListBox>(IDC_MUF_GOALS);
    if (!list || !theAnalysis) return;
    int row = list->GetCurSel();
    // No selection counts as the first row.
    goal* g = GoalOfRow(IDC_MUF_GOALS, row < 0 ? 0 : row);
    if (!g) return;
    theAnalysis->setcurgoal(g->index);
    sheet.SelectGoal(g);
    SelectMethodRow();
}

void MUFWeights::OnMethodChange() {
    auto* methods = GetDlgItemAs<CListBox>(IDC_WEIGHTS_METHODS);
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    muf* m = sheet.CurrentMUF();
    if (!methods || !set || !m) return;
    // The weights are recomputed while the old MUF is still in the set, before copydata takes its
    // data over into the new one.
    set->calcws();
    int row = methods->GetCurSel();
    if (row < 0 || row >= kMethodCount) return;
    if (!ReplaceMuf(m, row)) return;
    // The change is only marked here; StoreWeights recomputes and announces it when the pane is
    // hidden. From this line on m may be out of the set, so the calls below ask CurrentMUF again.
    sheet.MarkEdited();
    if (sheet.interactions.IsWindow()) sheet.interactions.RefillLists();
    ShowStatus();
    SelectMethodRow();
}

bool MUFWeights::ReplaceMuf(muf* old, int row) {
    // The same kind keeps its MUF and with it the assessment. Row 0 still turns on smartflag where
    // it was off; as the result is then false, the edit is marked here and not by OnMethodChange.
    if (old->isA() == kMethodRows[row].classId) {
        if (auto* smart = dynamic_cast<smartmuf*>(old); smart && row == 0 && !smart->smartflag) {
            smart->smartflag = 1;
            sheet.MarkEdited();
        }
        return false;
    }
    // Only a move to the Smarter row asks, and only when the status is past 0, the defaults. A
    // refusal moves the list back to the row of the MUF that stays.
    if (row == 1 && old->status > 0 &&
        ConfirmBox(u"Some preference information may be lost. OK?") != IDOK) {
        SelectMethodRow();
        return false;
    }
    return ReplaceMufByKind(old, kMethodRows[row].classId, theAnalysis) != old;
}

void MUFWeights::OnRepresentatives() {
    muf* m = sheet.CurrentMUF();
    if (!m) return;
    if (m->isA() == cid::directmuf || m->isA() == cid::smartermuf) {
        ShowError(u"Representatives not allowed for direct entry or smarter method");
        CheckDlgButton(IDC_WEIGHTS_REPRESENTATIVES, 0);
        return;
    }
    m->allowreps = IsDlgButtonChecked(IDC_WEIGHTS_REPRESENTATIVES) ? 1 : 0;
    sheet.MarkEdited();
}

void MUFWeights::OnAssess() {
    muf* m = sheet.CurrentMUF();
    auto* methods = GetDlgItemAs<CListBox>(IDC_WEIGHTS_METHODS);
    if (!m || !methods || !theAnalysis) return;
    theAnalysis->assessstate = methods->GetCurSel();
    if (m->members.GetItemsInContainer() > 0) {
        theAnalysis->setcurgoal(m->mgoal->index);
        if (theMainFrame) theMainFrame->HandOverWeightStep();
        return;
    }
    ShowError(
        CutWeightsText(base::format(u"%s has no members. Nothing to assess", m->mgoal->name())));
    // The state stored above is withdrawn, because no step follows, and the MUF is given status 2,
    // completed.
    theAnalysis->assessstate = -1;
    m->status = 2;
    sheet.MarkEdited();
}

void MUFWeights::OnReset() {
    muf* m = sheet.CurrentMUF();
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!m || !set) return;
    int answer =
        AskYesNoCancel(CutWeightsText(base::format(u"Reset MUF for %s?", m->mgoal->name())));
    SetFocus();
    if (answer != IDYES) return;
    set->mufinit(m);
    sheet.MarkEdited();
    // The stale flag goes up before calcws, as in StoreWeights. The Interactions tab is refilled
    // afterwards because it shows the same MUF.
    theAnalysis->wtsstale = true;
    set->calcws();
    if (sheet.interactions.IsWindow()) sheet.interactions.RefillLists();
    ShowStatus();
}

void MUFWeights::OnUpdateAlways(CCmdUI* ui) {
    ui->Enable(true);
}
