// TrdRngDlg: dialog 342 on a copy of a tradeoff, in range mode (each member's new minimum and
// maximum) or in direct mode (the four levels of A and B typed at once).
#pragma once

#include "app/shell/QZDlg.h"

class trade;

class TrdRngDlg : public QZDlg {
public:
    enum Mode { kDirect = 0, kRange = 1 };

    // The copy stays the caller's; OK writes the four values into it.
    TrdRngDlg(CWnd* parent, trade* copy, int mode);

    bool OnInitDialog() override;
    // Reads the four values (a bad one keeps the copy's, a box the user left as it is the value
    // it shows); in range mode a minimum that is not below its maximum shows "Invalid range for
    // tradeoffs" and ends as cancelled.
    void OnOK() override;

    trade* tradeoff;
    int mode;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnCancelButton() { OnCancel(); }

    double shown_[4] = {}; // the values the boxes show, exactly
};
