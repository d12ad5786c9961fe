/*
 * Runs a pane in which the user picks a measure, chooses the method that assesses its SUF, and
 * starts or resets that assessment. Filling the pane takes the current measure and SUF from
 * theAnalysis; later handlers mostly fetch the SUF again from the current tradeset, because the
 * pane holds only pointers to it. Choosing a method may adjust the SUF in place or put another
 * object in the tradeset, and either sets the edited flag. Hiding or closing the pane turns that
 * flag into recalculated weights and one change notice to the main window.
 */
#include "app/assess/SufAssDlg.h"

#include "app/resources/AssessDialogIds.h"
#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/HelpWindow.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/classids.h"
#include "model/core/measure.h"
#include "model/prefs/BalanceSUF.h"
#include "model/prefs/ahpsuf.h"
#include "model/prefs/directsuf.h"
#include "model/prefs/suf.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CListBox.h"

namespace {

// A row's position here is its meaning: SufForMethod switches on the list row, so reordering these
// texts means changing its cases too. Rows 3 to 5 share one SUF class and differ only in their
// adjustment.
const std::u16string kNumericMethods[] = {
    u"SUF",          u"Balance Beam SUF", u"AHP SUF",          u"Analytic Hierarchy Process",
    u"Adjusted AHP", u"Ideal AHP",        u"Direct Assessment"};
// Row 0 is the direct method and rows 1 to 3 are the AHP variants, as SufForMethod expects for
// labelled measures.
const std::u16string kLabelMethods[] = {u"Direct Assessment", u"Analytic Hierarchy Process",
                                        u"Adjusted AHP", u"Ideal AHP"};

const char16_t* StatusText(int status) {
    switch (status) {
    case 0:
        return u"Not Started";
    case 1:
        return u"Partial Assessment";
    case 2:
        return u"Completed";
    }
    // Any other status gives null, and UpdateStatus then leaves the text already shown.
    return nullptr;
}

} // namespace

const std::u16string* SufAssDlg::MethodTexts(bool labelled, int& count) {
    // The counts must equal the lengths of the two arrays, since FillMethods reads that many
    // entries through a bare pointer.
    count = labelled ? 4 : 7;
    return labelled ? kLabelMethods : kNumericMethods;
}

const CommandMap& SufAssDlg::GetCommandMap() const {
    using M = CommandMap;
    // Built once, on the first call, and chained to the base pane's map.
    static const M map(
        CPaneDialog::GetCommandMap(),
        {
            M::OnControl(LBN_SELCHANGE, IDC_SUF_MEASURES, &SufAssDlg::OnMeasureChange),
            M::OnControl(LBN_SELCHANGE, IDC_SUF_METHODS, &SufAssDlg::OnMethodChange),
            M::On(IDC_SUF_ASSESS, &SufAssDlg::OnAssess),
            M::On(IDC_SUF_RESET, &SufAssDlg::OnReset),
            M::On(IDHELP, &SufAssDlg::OnHelpButton),
            M::OnUpdate(IDC_SUF_ASSESS, &SufAssDlg::OnUpdateButtons),
            M::OnUpdate(IDC_SUF_RESET, &SufAssDlg::OnUpdateButtons),
            M::OnUpdate(IDHELP, &SufAssDlg::OnUpdateButtons),
        });
    return map;
}

bool SufAssDlg::OnInitDialog() {
    CPaneDialog::OnInitDialog();
    FillPane();
    return true;
}

void SufAssDlg::FillPane() {
    // Recorded before the early return, so it is up to date even when there is no tradeset to
    // show.
    shownAnalysis = theAnalysis;
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!set) return;
    measure* m = theAnalysis->curmeas();
    currentSuf = m ? theAnalysis->getcursuf(m) : nullptr;
    // Without a current measure, or a SUF for it, the pane falls back to the first measure.
    if (!currentSuf) currentSuf = theAnalysis->getcursuf(theAnalysis->m(0));
    currentMeasure = currentSuf ? currentSuf->meas : nullptr;
    SetDlgItemText(IDC_SUF_PREFSET,
                   base::format(u"%s: %s", theAnalysis->word(vocab::prefset), set->name()));
    SetWindowText(u"Assess SUFs");
    auto* measures = GetDlgItemAs<CListBox>(IDC_SUF_MEASURES);
    if (!measures || !currentMeasure) return;
    measures->ResetContent();
    for (int i = 0; i < theAnalysis->nummeas(); ++i)
        measures->AddString(theAnalysis->m(i)->name());
    measures->SetCurSel(measures->FindString(-1, currentMeasure->name()));
    FillMethods();
    UpdateStatus();
}

void SufAssDlg::FillMethods() {
    auto* methods = GetDlgItemAs<CListBox>(IDC_SUF_METHODS);
    if (!methods || !currentMeasure) return;
    methods->ResetContent();
    int count = 0;
    const std::u16string* texts = MethodTexts(currentMeasure->labelled, count);
    for (int i = 0; i < count; ++i)
        methods->AddString(texts[i]);
    // With no SUF the selection is cleared by -1.
    methods->SetCurSel(currentSuf ? methods->FindString(-1, currentSuf->nameOf()) : -1);
}

void SufAssDlg::UpdateStatus() {
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!set || !currentMeasure) return;
    // Fetched anew because the SUF in the set may have been replaced since the pane last looked.
    currentSuf = set->sufs.s(currentMeasure->index);
    if (!currentSuf) return;
    if (const char16_t* text = StatusText(currentSuf->status)) SetDlgItemText(IDC_SUF_STATUS, text);
}

// The pane's Help button shows the page that tells how to assess a SUF in it (F1 goes to the
// main window's keys first, and shows the page of the window worked on).
void SufAssDlg::OnHelpButton() {
    HelpWindow::Show(kCommonUnitsTopic, nullptr);
}

void SufAssDlg::OnMeasureChange() {
    auto* measures = GetDlgItemAs<CListBox>(IDC_SUF_MEASURES);
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!measures || !set) return;
    int row = measures->GetCurSel();
    if (row < 0) {
        row = 0;
        measures->SetCurSel(0);
    }
    std::u16string text = measures->GetText(row);
    // The row is turned into a measure through its name, not its position in the list.
    theAnalysis->setcurmeas(theAnalysis->measures.getstrindex(text.c_str()));
    measure* m = theAnalysis->curmeas();
    if (suf* s = m ? set->sufs.s(m->index) : nullptr) {
        currentSuf = s;
        currentMeasure = s->meas;
    }
    FillMethods();
    UpdateStatus();
}

// Returns the SUF that a method row stands for, or null for a row out of range, including -1 for
// no selection. When made comes back true, the object is new and not yet in the tradeset, so the
// caller must store or delete it.
suf* SufAssDlg::SufForMethod(int row, bool& made) {
    measure* m = currentMeasure;
    std::uint16_t kind = currentSuf ? currentSuf->isA() : 0;
    made = false;
    // Keeps the current SUF when its class already fits, so its answers survive; make runs only on
    // a mismatch. This is also why the casts below hold: the result either matched the class id or
    // came from that class's maker.
    auto fresh = [&](std::uint16_t wanted, auto make) -> suf* {
        if (kind == wanted) return currentSuf;
        made = true;
        return make();
    };
    if (m->labelled) {
        if (row == 0) return fresh(cid::directsuf, [&] { return makedirectsuf(m); });
        if (row < 1 || row > 3) return nullptr;
        auto* ahp = static_cast<ahplabsuf*>(fresh(cid::ahplabsuf, [&] { return makeahplabsuf(m); }));
        // Labelled row 2, Adjusted AHP, gives adjustment 1, the same value that numeric row 4
        // gives below.
        ahp->setadjust(row - 1);
        return ahp;
    }
    switch (row) {
    case 0:
        return fresh(cid::suf, [&] { return makesuf(m); });
    case 1:
        return fresh(cid::BalanceSUF, [&] { return new BalanceSUF(m, theAnalysis); });
    case 2:
        return fresh(cid::ahpsuf, [&] { return makeahpsuf(m); });
    case 6:
        return fresh(cid::directsuf, [&] { return makedirectsuf(m); });
    }
    if (row < 3 || row > 5) return nullptr;
    auto* ahp = static_cast<ahpaltsuf*>(fresh(cid::ahpaltsuf, [&] { return makeahpaltsuf(m); }));
    ahp->setadjust(row - 3);
    return ahp;
}

// Another method replaces the SUF. An assessed SUF is only given up after the user agrees,
// since its answers cannot be brought back.
void SufAssDlg::OnMethodChange() {
    auto* methods = GetDlgItemAs<CListBox>(IDC_SUF_METHODS);
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!methods || !set || !currentMeasure) return;
    // Must precede SufForMethod, which compares the class of currentSuf with the one wanted.
    currentSuf = set->sufs.s(currentMeasure->index);
    int row = methods->GetCurSel();
    bool made = false;
    suf* chosen = SufForMethod(row, made);
    // The row may have changed the adjustment of the SUF it keeps.
    if (chosen) edited = true;
    // A kept SUF is already in the set, so nothing needs storing or confirming.
    if (!made) return;
    if (currentSuf && currentSuf->status > 0 &&
        ConfirmBox(u"Some preference information may be lost. OK?") != IDOK) {
        // The refused SUF never entered the set, so it is deleted here and the list goes back to
        // the method still in use.
        delete chosen;
        methods->SetCurSel(methods->FindString(-1, currentSuf->nameOf()));
        return;
    }
    set->sufs.set(chosen, currentMeasure->index);
    currentSuf = chosen;
    UpdateStatus();
}

void SufAssDlg::OnAssess() {
    auto* methods = GetDlgItemAs<CListBox>(IDC_SUF_METHODS);
    if (!methods || !theAnalysis || !theMainFrame) return;
    // The chosen row and the state are set before the main window is asked to assess, so both are
    // in place when it starts.
    theUserChoice = methods->GetCurSel();
    theAnalysis->assessstate = 8;
    theMainFrame->AssessCurrentSuf();
}

void SufAssDlg::OnReset() {
    tradeset* set = theAnalysis ? theAnalysis->curtrades() : nullptr;
    if (!set || !currentMeasure) return;
    currentSuf = set->sufs.s(currentMeasure->index);
    int answer = AskYesNoCancel(base::format(u"Reset SUF for %s?", currentMeasure->name()));
    SetFocus();
    // Anything but Yes leaves the SUF as it was.
    if (answer != IDYES || !currentSuf) return;
    currentSuf->initsuf();
    UpdateStatus();
    if (!theMainFrame) return;
    // Names the affected set before the notice goes out.
    theMainFrame->changedSet = set;
    theMainFrame->AnalysisChanged(12, nullptr);
}

void SufAssDlg::OnUpdateButtons(CCmdUI* ui) {
    ui->Enable(true);
}

void SufAssDlg::ShowPane(bool show, bool delay, bool activate) {
    CPaneDialog::ShowPane(show, delay, activate);
    if (show) {
        // Cleared on each showing, so only choices made from now on count as edits.
        edited = false;
        FillPane();
    } else {
        Leave();
    }
}

void SufAssDlg::OnClose() {
    // Runs before the base class closes the pane. Should closing also hide it, a second Leave
    // finds edited already cleared and sends no second notice.
    Leave();
    CPaneDialog::OnClose();
}

// A method chosen here replaced or adjusted a SUF: the windows hear of it and the analysis is
// marked changed, so that the choice is saved.
void SufAssDlg::Leave() {
    // Copied first because StoreWeights clears edited, and the notice below still depends on it.
    const bool changed = edited;
    // Stale weights are recalculated even when no method was chosen, but that alone sends no
    // notice.
    if (changed || (theAnalysis && theAnalysis->wtsstale)) StoreWeights();
    if (!theMainFrame) return;
    theMainFrame->sufPaneShown = false;
    if (!changed || !theAnalysis) return;
    theMainFrame->changedSet = theAnalysis->curtrades();
    theMainFrame->AnalysisChanged(12, nullptr);
}

void SufAssDlg::StoreWeights() {
    if (!theAnalysis) return;
    edited = false;
    // Raised before calcws is called; the analysis is marked modified even when there is no
    // current tradeset.
    theAnalysis->wtsstale = true;
    if (tradeset* set = theAnalysis->curtrades()) set->calcws();
    theAnalysis->modified = true;
}
