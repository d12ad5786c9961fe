// SolverDlg: the progress dialog of every optimal solve and budget sweep ("Finding Optimum
// Portfolio", dialog 390): the solver's status line and a Cancel button.
#pragma once

#include <string_view>

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"
#include "platform/core/Progress.h"

class SolverDlg : public QZDlg, public platform::ProgressView {
public:
    static constexpr int kTemplate = IDD_SOLVER_PROGRESS;

    SolverDlg();

    // Opens modeless on the screen's centre, with no parent.
    bool Open(platform::ProgressRun& run) override;
    void Show(const platform::ProgressSnapshot& snapshot) override;
    void Close() override;

    // Shows the text in the status line, unless Cancel was pressed.
    void SetStatus(std::u16string_view text);
    bool Cancelled() const { return cancelled_; }

protected:
    void OnOK() override {} // Enter does not end the run
    void OnCancel() override;

private:
    platform::ProgressRun* run_ = nullptr;
    bool cancelled_ = false;
};
