/*
 * Turns the user's choice of scenario, budget row and method into a solver run, and swaps the
 * result in for the scenario's stored frontier records. A scenario change refills the budget list
 * before a record is shown, because showing a record selects a row in that list. Compute works on
 * a record of its own, and StoreRecord empties the scenario's list only after Compute has returned
 * one. Both buttons that end the dialog here leave the record to draw in record_ and say in
 * theDialogResult which of them it was.
 */
#include "app/portfolio/FrontierDlg.h"

#include <cmath>
#include <limits>
#include <memory>

#include "app/portfolio/FrontierWin.h"
#include "app/portfolio/PortfolioHints.h"
#include "app/portfolio/PortfolioWords.h"
#include "app/portfolio/ScenarioEntries.h"
#include "app/portfolio/SolverCBC.h"
#include "app/resources/PortfolioDialogIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"
#include "model/core/sensitivity.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "platform/core/CComboBox.h"
#include "platform/core/CWinApp.h"
#include "platform/core/Cursors.h"
#include "platform/core/WinConst.h"

namespace {

constexpr int kDone = 0;

// What a Cancel the user gave left undone: news for him, not an error.
void TellCancelled(std::u16string_view text) {
    MessageBox(nullptr, text, u"", MB_ICONINFORMATION | MB_OK);
}

} // namespace

FrontierDlg::FrontierDlg() : QZDlg(kTemplateId, nullptr) {}

// A null window leaves scenario_ null, and OnInitDialog then falls back on the analysis's current
// scenario.
FrontierDlg::FrontierDlg(FrontierWin* window)
    : QZDlg(kTemplateId, window), scenario_(window ? window->ShownScenario() : nullptr) {}

const CommandMap& FrontierDlg::GetCommandMap() const {
    using M = CommandMap;
    static const M map(
        QZDlg::GetCommandMap(),
        {
            M::On(IDC_FRONTIER_COMPUTE, &FrontierDlg::OnComputeFrontier),
            M::On(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, &FrontierDlg::OnMethod),
            M::On(IDC_SCENARIO_METHOD_PARTIAL_CONSTRAINTS, &FrontierDlg::OnMethod),
            M::On(IDC_SCENARIO_METHOD_OPTIMIZE, &FrontierDlg::OnMethod),
            M::OnControl(CBN_SELCHANGE, IDC_FRONTIER_SCENARIOS, &FrontierDlg::OnScenarioChange),
        });
    return map;
}

CComboBox* FrontierDlg::Combo(int id) {
    return GetDlgItemAs<CComboBox>(id);
}

bool FrontierDlg::OnInitDialog() {
    if (!scenario_) scenario_ = analysis->scen(analysis->curscen);
    FillScenarios();
    FillBudgets();
    SetDlgItemText(IDC_FRONTIER_SCENARIO_LABEL,
                   VocabWord(analysis, vocab::scenario, u"Scenario") + u":");
    // Needs the budget list filled, since it sets the selection there. It also makes record 0 the
    // scenario's current one when there is such a record.
    ShowRecord(0);
    // Runs after ShowRecord, so the amount boxes open enabled under every method; the next change
    // of method or scenario sets them by the method again.
    for (int id : {IDC_FRONTIER_BUDGETS, IDC_FRONTIER_COMPUTE, IDC_SCENARIO_METHOD_NO_CONSTRAINTS,
                   IDC_SCENARIO_METHOD_PARTIAL_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE,
                   IDC_FRONTIER_START, IDC_FRONTIER_END, IDC_FRONTIER_INCREMENT})
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(true);
    return QZDlg::OnInitDialog();
}

void FrontierDlg::FillScenarios() {
    CComboBox* list = Combo(IDC_FRONTIER_SCENARIOS);
    list->ResetContent();
    for (int i = 0; i < analysis->scenarios.GetItemsInContainer(); ++i)
        list->AddString(analysis->scen(i)->name());
    if (scenario_) list->SetCurSel(list->FindStringExact(-1, scenario_->name()));
}

void FrontierDlg::FillBudgets() {
    CComboBox* list = Combo(IDC_FRONTIER_BUDGETS);
    list->ResetContent();
    if (!scenario_) return;
    const BudgetList rows(scenario_);
    for (const std::u16string& text : rows.texts())
        list->AddString(text);
}

// An index outside the scenario's records, or no scenario, shows the blank state: no constraints,
// empty amounts and the first budget row. A valid index also becomes the scenario's curSens.
void FrontierDlg::ShowRecord(int a) {
    CheckRadioButton(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE, 0);
    sensitivity* shown = scenario_ && a >= 0 && a < scenario_->sensitivities.GetItemsInContainer()
                             ? scenario_->sensitivities.s(a)
                             : nullptr;
    const bool budgets = scenario_ && scenario_->getNumBudgets() > 0;
    if (!shown) {
        CheckRadioButton(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE,
                         IDC_SCENARIO_METHOD_NO_CONSTRAINTS);
        for (int id : {IDC_FRONTIER_START, IDC_FRONTIER_END, IDC_FRONTIER_INCREMENT})
            SetDlgItemText(id, u"");
        // NaN says that no record stands behind the boxes, so ReadSweep has to parse their text.
        for (double& amount : shownSweep_)
            amount = std::numeric_limits<double>::quiet_NaN();
        if (budgets) Combo(IDC_FRONTIER_BUDGETS)->SetCurSel(0);
    } else {
        // Indexed by frontiermethod: 0 is the sweep, 1 no constraints, 2 partial constraints.
        // CheckedMode is the inverse and must change with it. A method outside 0 to 2 checks no
        // button, which CheckedMode reads back as 1.
        const int modes[] = {IDC_SCENARIO_METHOD_OPTIMIZE, IDC_SCENARIO_METHOD_NO_CONSTRAINTS,
                             IDC_SCENARIO_METHOD_PARTIAL_CONSTRAINTS};
        const int mode = shown->frontiermethod;
        CheckRadioButton(IDC_SCENARIO_METHOD_NO_CONSTRAINTS, IDC_SCENARIO_METHOD_OPTIMIZE,
                         mode >= 0 && mode <= 2 ? modes[mode] : 0);
        // Kept in full because %g shows six significant digits: 1234567 appears as 1.23457e+06,
        // and parsing that back would give 1234570.
        shownSweep_[0] = shown->startamount;
        shownSweep_[1] = shown->endamount;
        shownSweep_[2] = shown->increment;
        SetDlgItemText(IDC_FRONTIER_START, base::format(u"%g", shown->startamount));
        SetDlgItemText(IDC_FRONTIER_END, base::format(u"%g", shown->endamount));
        SetDlgItemText(IDC_FRONTIER_INCREMENT, base::format(u"%g", shown->increment));
        if (budgets)
            Combo(IDC_FRONTIER_BUDGETS)->SetCurSel(BudgetList(scenario_).rowOf(shown->budgetindex));
        scenario_->curSens = a;
    }
    EnableAmounts();
}

void FrontierDlg::EnableAmounts() {
    const bool optimize = IsDlgButtonChecked(IDC_SCENARIO_METHOD_OPTIMIZE) != 0;
    for (int id : {IDC_FRONTIER_START, IDC_FRONTIER_END, IDC_FRONTIER_INCREMENT})
        if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(optimize);
}

void FrontierDlg::OnScenarioChange() {
    CComboBox* list = Combo(IDC_FRONTIER_SCENARIOS);
    const int row = list->GetCurSel();
    if (row < 0) return;
    // The row is turned into a scenario index by its text, so the lookup doesn't depend on the
    // list's order.
    const int index = analysis->scenarios.getstrindex(list->GetLBText(row).c_str());
    if (index < 0) return;
    scenario_ = analysis->scen(index);
    // The whole analysis moves to the chosen scenario at once, not when the dialog closes.
    analysis->curscen = index;
    if (theMainFrame) {
        theMainFrame->changedScenario = scenario_;
        theMainFrame->AnalysisChanged(kCurrentScenario, nullptr);
    }
    FillBudgets();
    ShowRecord(0);
}

int FrontierDlg::CheckedMode() {
    if (IsDlgButtonChecked(IDC_SCENARIO_METHOD_OPTIMIZE)) return 0;
    if (IsDlgButtonChecked(IDC_SCENARIO_METHOD_PARTIAL_CONSTRAINTS)) return 2;
    return 1;
}

// On false the three outputs may be partly filled, so the caller must not use them.
bool FrontierDlg::ReadSweep(double& start, double& end, double& step) {
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    double* amounts[] = {&start, &end, &step};
    const int ids[] = {IDC_FRONTIER_START, IDC_FRONTIER_END, IDC_FRONTIER_INCREMENT};
    for (int k = 0; k < 3; ++k) {
        if (!std::isnan(shownSweep_[k]) && !TextEdited(GetDlgItem(ids[k]))) {
            *amounts[k] = shownSweep_[k];
            continue;
        }
        *amounts[k] = ParseNumberOrKeep(GetDlgItemText(ids[k]).substr(0, 255), notANumber);
        if (std::isnan(*amounts[k])) return false; // the parser said so
    }
    // An equal start and end is refused too: 100 to 100 is no sweep, whatever the step.
    if (!(start < end) || !(step > 0.0)) {
        ShowError(u"Bad optimize parameters.  Plrease re-enter");
        return false;
    }
    // The order of the amounts and the sign of the step are settled by now, so an empty list is
    // reported as too many steps.
    if (sweepAmounts(start, end, step).empty()) {
        ShowError(base::format(u"The sweep from %g to %g by %g would take more than %d steps.  "
                               u"Please enter a larger increment.",
                               start, end, step, kMaxSweepSteps));
        return false;
    }
    return true;
}

void FrontierDlg::OnComputeFrontier() {
    if (!scenario_) return;
    if (scenario_->getNumBudgets() == 0) {
        ShowError(u"No budgets defined, Can't compute efficient frontier");
        return;
    }
    const int mode = CheckedMode();
    double start = 0.0, end = 0.0, step = 0.0;
    // The two other methods skip the boxes and record 0 for all three amounts. A refusal here
    // leaves the dialog open for another try.
    if (mode == 0 && !ReadSweep(start, end, step)) return;
    sensitivity* made = Compute(mode, start, end, step);
    if (!made) return;
    StoreRecord(made);
    theDialogResult = IDC_FRONTIER_COMPUTE;
    EndDialog(IDOK);
}

// The caller owns the record returned. Until the release at the end the unique_ptr holds it, so
// each early return frees it.
sensitivity* FrontierDlg::Compute(int mode, double start, double end, double step) {
    auto made = std::make_unique<sensitivity>(0, analysis);
    made->setname(u"New Sensitivity");
    made->frontiermethod = mode;
    made->startamount = start;
    made->endamount = end;
    made->increment = step;
    // -1 is a valid choice, which the frontier window reads as all budgets together; a lower value
    // leaves the index the record was constructed with.
    const int budget = BudgetList(scenario_).budgetOf(Combo(IDC_FRONTIER_BUDGETS)->GetCurSel());
    if (budget >= -1) made->budgetindex = budget;
    SolverCBC solver;
    {
        // The block ends the wait cursor before any message below appears.
        CWaitCursor wait;
        solver.computeSequence(scenario_, made.get());
    }
    const SweepReport& sweep = solver.lastSweep();
    const int kept = made->portfolios.GetItemsInContainer();
    if (mode == 0 && !sweep.error.empty()) {
        ShowError(sweep.error);
        return nullptr;
    }
    if (mode == 0 && sweep.cancelled && kept == 0) {
        TellCancelled(u"The computation was cancelled before any step was solved.  "
                      u"The frontier was not changed.");
        return nullptr;
    }
    // A partial sweep is still kept: with 20 steps and 17 proven the message says 3 of 20, and the
    // record goes on to be stored.
    if (mode == 0 && sweep.proven < sweep.steps) {
        const std::u16string text = base::format(
            u"%d of %d budget steps have no proven optimum%s and were left out of the frontier.",
            sweep.steps - sweep.proven, sweep.steps,
            sweep.cancelled ? u" (the computation was cancelled)" : u"");
        // Steps the user cancelled are what he asked for; steps the solver could not prove are
        // a failure.
        if (sweep.cancelled)
            TellCancelled(text);
        else
            ShowError(text);
    }
    // Numbers the kept portfolios by their place in the list, so steps that were left out make no
    // gaps.
    for (int i = 0; i < kept; ++i) {
        portfolio* p = made->portfolios.p(i);
        p->index = i;
        p->fixname();
    }
    return made.release();
}

void FrontierDlg::StoreRecord(sensitivity* made) {
    // The list is emptied first, so the new record stands at position 0, which curSens then names.
    // The scenario's list holds the record from here on.
    scenario_->sensitivities.Flush();
    scenario_->sensitivities.add(made);
    scenario_->curSens = 0;
    record_ = made;
    if (!theMainFrame) return;
    theMainFrame->changedScenario = scenario_;
    theMainFrame->AnalysisChanged(kCurrentScenario, nullptr);
}

void FrontierDlg::OnOK() {
    // Stays null when curSens names no record; a frontier window then keeps what it shows.
    record_ = nullptr;
    if (scenario_ && scenario_->curSens >= 0 &&
        scenario_->curSens < scenario_->sensitivities.GetItemsInContainer())
        record_ = scenario_->sensitivities.s(scenario_->curSens);
    theDialogResult = kDone;
    EndDialog(IDOK);
}
