// HierarchyDlg: the goals hierarchy options (starting goal, orientation, levels, status,
// shadows, description line). OK stores the orientation, and for the overall goal the levels
// and the description, as the analysis's defaults.
#pragma once

#include "app/shell/QZDlg.h"

class goal;

class HierarchyDlg : public QZDlg {
public:
    // Starts from the analysis's stored settings, from the overall goal; a caller may
    // overwrite them before running the dialog.
    explicit HierarchyDlg(CWnd* parent);

    bool OnInitDialog() override;
    // Without a starting goal chosen the dialog ends as if cancelled.
    void OnOK() override;

    // A levels text read as the number of levels: anything below 2, or no number, is 1.
    static int ReadLevels(const std::u16string& text);

    goal* startGoal;
    bool horizontal;
    bool shadows = true;
    bool status = false;
    int description;
    int levels;

protected:
    // Its Help button is the system's Help id (9), not the framework's Help command.
    const CommandMap& GetCommandMap() const override;
};

// The objects the Edit commands ask about: 1 add, 3 change, 0x10000 delete. OK leaves the
// chosen kind (1 alternative ... 5 preference set) in the analysis's assessment state.
class AddDlg : public QZDlg {
public:
    AddDlg(CWnd* parent, unsigned mode);
    bool OnInitDialog() override;
    void OnOK() override;
    unsigned mode;
};

// Insert a measure, or a goal (goal mode) or category: the state is 1 for a measure, else 0.
class InsDlg : public QZDlg {
public:
    InsDlg(bool goalMode, CWnd* parent);
    bool OnInitDialog() override;
    void OnOK() override;
    bool goalMode;
};
