// CProgressDlg: the progress service's own view, a modeless dialog with the status, the steps
// done and a bar, and a Cancel button; CProgressCtrl, the bar.
#pragma once

#include <cstdint>

#include "platform/core/CDialog.h"
#include "platform/core/Progress.h"

// A bar filled in proportion to its position within its range; empty while the range is 0.
// Templates name it as the custom class "msctls_progress32".
class CProgressCtrl : public CWnd {
public:
    void SetRange(std::int64_t total);
    void SetPos(std::int64_t done);
    std::int64_t GetRange() const { return total_; }
    std::int64_t GetPos() const { return done_; }
    // The filled width of a client area w wide.
    int FilledWidth(int w) const;

protected:
    void OnPaint() override;

private:
    std::int64_t total_ = 0;
    std::int64_t done_ = 0;
};

class CProgressDlg : public CDialog, public platform::ProgressView {
public:
    // The template the dialog uses; the service adds it to the resource table when the program
    // has not put its own there.
    static constexpr int kTemplate = 30100;
    static constexpr int kStatus = 1000; // static: the status text
    static constexpr int kSteps = 1001;  // static: "3 of 10", or "3" while the total is unknown
    static constexpr int kBar = 1002;    // CProgressCtrl

    CProgressDlg();

    bool Open(platform::ProgressRun& run) override;
    void Show(const platform::ProgressSnapshot& snapshot) override;
    void Close() override;

    // The text of the steps line.
    static std::u16string StepsText(std::int64_t done, std::int64_t total);

protected:
    void OnOK() override {} // Enter does not end the run
    void OnCancel() override;

private:
    // The top-level window with the focus, where the run was asked for; else the main window.
    static CWnd* WorkingWindow();
    void KeepRoom(const platform::ProgressOptions& options);

    platform::ProgressRun* run_ = nullptr;
};
