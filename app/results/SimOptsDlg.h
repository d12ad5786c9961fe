// SimOptsDlg: the Monte Carlo simulation's number of trials and random seed.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"

class SimOptsDlg : public QZDlg {
public:
    static constexpr int kTemplate = IDD_SIMULATION_OPTIONS;
    static constexpr int kMinTrials = 2, kMaxTrials = 5000;
    static constexpr int kMinSeed = 0, kMaxSeed = 32000;

    explicit SimOptsDlg(CWnd* parent);

    bool OnInitDialog() override;
    // Stores the trials (2 to 5000) and the seed (0 to 32000); a field that is not a number
    // keeps its value after a message. A change marks the document and rebuilds every window
    // (hint 13); no change sends nothing.
    void OnOK() override;
};
