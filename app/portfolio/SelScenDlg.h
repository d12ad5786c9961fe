// SelScenDlg: "Select/Change Scenarios", the list of the analysis's portfolio scenarios. The
// user makes one current, adds one (empty or a copy), deletes one, edits one in the scenario
// editor, or opens the model summary of the selected one. Every change goes to the analysis at
// once.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"

class CListBox;
class Scenario;

class SelScenDlg : public QZDlg {
public:
    static constexpr int kTemplateId = IDD_SELECT_SCENARIOS;

    explicit SelScenDlg(CWnd* parent);
    bool OnInitDialog() override;
    void OnOK() override;

    void OnAdd();
    void OnDelete();
    void OnProperties();
    void OnModelSummary();

protected:
    const CommandMap& GetCommandMap() const override;

private:
    CListBox* List();
    void FillList();
    // The scenario of the selected row, found by its text; null when none.
    int SelectedIndex();
    // Makes the selected scenario current and announces it; false when none is selected.
    bool SelectCurrent();
    void Announce(Scenario* s, int hint);
    void EditAdded(Scenario* s);
};
