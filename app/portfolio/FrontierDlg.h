// FrontierDlg: "Compute Efficient Frontier". The user picks a scenario, the budget to vary and
// the method (a budget sweep between two amounts, or one of the benefit/cost orders); Compute
// Frontier fills a new frontier record of the scenario, which the frontier window then draws.
// Opened from the Portfolio menu, or as the options dialog of a frontier window.
//
// The scenario's frontier is replaced only once the new one is computed: amounts that cannot
// be swept, a cancelled sweep that kept nothing, or a scenario without budgets leave the old
// one as it was.
#pragma once

#include <string>

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"

class CComboBox;
class FrontierWin;
class Scenario;
class sensitivity;

class FrontierDlg : public QZDlg {
public:
    static constexpr int kTemplateId = IDD_FRONTIER;

    // The Portfolio menu's dialog: no parent, the analysis's current scenario.
    FrontierDlg();
    // A frontier window's options dialog: the window's scenario.
    explicit FrontierDlg(FrontierWin* window);

    bool OnInitDialog() override;
    // Done: the scenario's current frontier record becomes the result.
    void OnOK() override;
    void OnComputeFrontier();

    Scenario* scenario() const { return scenario_; }
    // The frontier record to show; null when none.
    sensitivity* record() const { return record_; }

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CComboBox* Combo(int id);
    void FillScenarios();
    void FillBudgets();
    void ShowRecord(int a);
    void EnableAmounts();
    void OnMethod() { EnableAmounts(); }
    void OnScenarioChange();
    int CheckedMode();
    // The three amounts of a sweep; false (the user told why) when they cannot be swept. A box
    // the user left as the record showed it gives the record's amount exactly.
    bool ReadSweep(double& start, double& end, double& step);
    // Runs the solver's sequence on a new record; null (the user told why) when nothing is
    // worth keeping.
    sensitivity* Compute(int mode, double start, double end, double step);
    void StoreRecord(sensitivity* made);

    Scenario* scenario_ = nullptr;
    sensitivity* record_ = nullptr;
    // The start, end and increment the boxes show, from the record shown (NaN: none).
    double shownSweep_[3] = {};
};
