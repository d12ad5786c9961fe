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
    static constexpr int kMeasureList = 1009;
    static constexpr int kUnits = 1013;
    // "Update Level" has its own id: Escape and the close box close the dialog.
    static constexpr int kUpdateLevel = 1015;
    static constexpr int kUpdateUtility = 4;

    CompUtilDlg(CWnd* parent, measure* m);
    ~CompUtilDlg() override;

    bool OnInitDialog() override;
    measure* CalculatorMeasure() override { return meas; }

    // The level in 1011 to its utility in 1012, and back; a text that is not wholly a finite
    // number is refused with a message and changes nothing.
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
