#include "app/portfolio/SolverDlg.h"

#include "app/resources/PortfolioDialogIds.h"

SolverDlg::SolverDlg() : QZDlg(kTemplate, nullptr) {}

bool SolverDlg::Open(platform::ProgressRun& run) {
    run_ = &run;
    cancelled_ = false;
    return Create(kTemplate, nullptr);
}

void SolverDlg::Show(const platform::ProgressSnapshot& snapshot) {
    if (!snapshot.status.empty()) SetStatus(snapshot.status);
}

void SolverDlg::Close() {
    if (IsWindow()) DestroyWindow();
    run_ = nullptr;
}

void SolverDlg::SetStatus(std::u16string_view text) {
    if (!cancelled_ && IsWindow()) SetDlgItemText(IDC_SOLVER_STATUS, text);
}

void SolverDlg::OnCancel() {
    // The run stops at the solver's next event; the dialog goes when the run has ended.
    cancelled_ = true;
    if (run_) run_->Cancel();
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->EnableWindow(false);
}
