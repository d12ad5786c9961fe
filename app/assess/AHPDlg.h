// AHPDlg: "Define Relative Importance", the pairwise question of the AHP window. The user
// says which of two items matters more and how much (1 to 9). OK leaves the answer in the
// analysis's assessment state (1 the first item, 2 the second) and theUserChoice (the
// strength, -1 when none is checked); Next does the same and asks the window to go on with
// the next pair.
#pragma once

#include <string>

#include "app/shell/QZDlg.h"

class AHPSpread;

class AHPDlg : public QZDlg {
public:
    AHPDlg(CWnd* parent, std::u16string firstItem, std::u16string secondItem);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnNext();

    std::u16string first;
    std::u16string second;
    bool next = false;

protected:
    const CommandMap& GetCommandMap() const override;
};
