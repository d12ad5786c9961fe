// UOptsDlg: how utilities are shown: the decimal places and the utilities shown for the worst
// and the best level.
#pragma once

#include <cmath>

#include "app/shell/QZDlg.h"

// Whether a worst and a best utility make a scale that can be divided by: both finite, apart,
// and their distance finite.
inline bool UsableUtilityScale(double worst, double best) {
    return std::isfinite(worst) && std::isfinite(best) && std::isfinite(best - worst) &&
           best != worst;
}

class UOptsDlg : public QZDlg {
public:
    static constexpr int kMaxDecimals = 10;

    explicit UOptsDlg(CWnd* parent);

    bool OnInitDialog() override;
    // Stores the decimal places (0 to 10) and the two ends of the scale and announces the new
    // display. Ends that would make no scale are refused with a message; the dialog stays
    // open and nothing is stored.
    void OnOK() override;
};
