// ChgUnitsDlg: "Change Measure units": converts a numeric measure to new units by a multiplier
// and an addend.
#pragma once

#include "app/shell/QZDlg.h"

class measure;

// OK checks both numbers before anything changes: a bad or zero multiplier, a bad addend or a
// conversion to non-finite numbers is reported and the dialog stays open. A declined question
// ends it with IDCANCEL, nothing changed.
class ChgUnitsDlg : public QZDlg {
public:
    ChgUnitsDlg(CWnd* parentWnd, measure* subject);

    bool OnInitDialog() override;
    void OnOK() override;

    double multiplier = 1.0;
    double addend = 0.0;

private:
    measure* meas_;
};
