// CompUtilDlg: a calculator over one measure's SUF in the current preference set: a typed
// level gives its utility, a typed utility the level that has it. Choosing another measure
// in its list makes that measure the analysis's current one; nothing else changes.
#pragma once

#include <memory>

#include "app/shell/QZDlg.h"
#include "app/views/UEdit.h"

class measure;

class CompUtilDlg : public QZDlg, public UtilityCalculator {
public:
    CompUtilDlg(CWnd* parent, measure* m);
    ~CompUtilDlg() override;

    bool OnInitDialog() override;
    measure* CalculatorMeasure() override { return meas; }

    // The level in IDC_CALC_LEVEL to its utility in IDC_CALC_UTILITY, and back; a text that is not
    // wholly a finite number is refused with a message and changes nothing.
    void OnUpdateLevel();
    void OnUpdateUtility();

    measure* meas;

protected:
    const CommandMap& GetCommandMap() const override;

private:
    void OnMeasureChosen();
    void ShowMeasure();
    std::unique_ptr<UEdit> levelBox;
    std::unique_ptr<UEdit> utilityBox;
};
