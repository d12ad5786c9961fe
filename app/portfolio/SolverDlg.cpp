#include "app/portfolio/SolverDlg.h"

#include "app/resources/PortfolioDialogIds.h"
#include "platform/core/CButton.h"

SolverDlg::SolverDlg() : QZDlg(kTemplate, nullptr) {}

bool SolverDlg::Open(platform::ProgressRun& run) {
    run_ = &run;
    cancelled_ = false;
    if (!Create(kTemplate, nullptr)) return false;
    // Sized once, for the longest status of the run: the dialog does not grow under a user
    // aiming at CANCEL as the status comes to take another line.
    if (auto* status = GetDlgItemAs<CStatic>(IDC_SOLVER_STATUS))
        status->SetRoomFor(run.Options().statusRoom);
    return true;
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
