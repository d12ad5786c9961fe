/*
 * Shows the analysis's trial count and seed for editing and writes them back on OK, telling the
 * main frame only when one of them differs.
 */
#include "app/results/SimOptsDlg.h"

#include "app/resources/UncertaintyDialogIds.h"
#include "app/results/MemberChoice.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/qznanalysis.h"
#include "base/format.h"

namespace {

constexpr int kFieldLimit = 10; // 9 characters and the terminator
constexpr int kSimulationHint = 13;

} // namespace

SimOptsDlg::SimOptsDlg(CWnd* parentWnd) : QZDlg(kTemplate, parentWnd) {}

bool SimOptsDlg::OnInitDialog() {
    SetDlgItemText(IDC_SIM_TRIALS, base::format(u"%d", analysis->simruns));
    SetDlgItemText(IDC_SIM_SEED, base::format(u"%d", analysis->simseed));
    return QZDlg::OnInitDialog();
}

void SimOptsDlg::OnOK() {
    int trials = ReadWholeNumber(*this, IDC_SIM_TRIALS, kFieldLimit, analysis->simruns, kMinTrials,
                                 kMaxTrials);
    int seed =
        ReadWholeNumber(*this, IDC_SIM_SEED, kFieldLimit, analysis->simseed, kMinSeed, kMaxSeed);
    // The comparison has to come before the two assignments below, which overwrite the old values
    // it needs.
    bool changed = trials != analysis->simruns || seed != analysis->simseed;
    analysis->simruns = trials;
    analysis->simseed = seed;
    // Sent after both values are stored, so that whatever responds to the hint reads the new ones.
    if (changed && theMainFrame) theMainFrame->AnalysisChanged(kSimulationHint, nullptr);
    EndDialog(IDOK);
}
