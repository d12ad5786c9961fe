// AltUncDlg: the simulation graph's options: the alternative, the member, what to draw and the
// number of histogram bars.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"

class CListBox;
class alter;
class member;

class AltUncDlg : public QZDlg {
public:
    static constexpr int kTemplate = IDD_SIMULATION_GRAPH_OPTIONS;
    static constexpr int kMinBars = 1, kMaxBars = 40;

    // The current alternative (else the first) and the current goal (else the overall goal),
    // 10 bars, everything shown.
    explicit AltUncDlg(CWnd* parent);

    bool OnInitDialog() override;
    // Takes the choices; a bar count that is not a number keeps the old one after a message,
    // any other is held to 1 ... 40.
    void OnOK() override;
    void OnSelChangeAlternative();
    void OnSelChangeMember();

    alter* alternative = nullptr;
    member* chosenMember = nullptr;
    int bars = 10;
    bool showUtilities = true;
    bool showCumulative = true;
    bool showHistogram = true;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CListBox& Alternatives() const;
    CListBox& Members() const;
};
