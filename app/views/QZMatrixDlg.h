// QZMatrixDlg: "Matrix Options", the data matrix's options: the goal whose measures are its
// columns and whether the measures' category columns start shown.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"

class CListBox;
class goal;

class QZMatrixDlg : public QZDlg {
public:
    static constexpr int kGoalList = IDC_MATRIX_GOALS;
    static constexpr int kShowCategories = IDC_MATRIX_SHOW_CATEGORIES;

    // The overall goal, categories not shown; callers may set both before DoModal.
    explicit QZMatrixDlg(CWnd* parent);

    // Lists every goal and selects the goal by its exact name.
    bool OnInitDialog() override;
    // Takes the check box and the goal named by the selected item (the first goal of that
    // name, else of that long name; the overall goal when none is selected or found).
    void OnOK() override;

    bool showCategories = false;
    goal* goalShown = nullptr;

private:
    CListBox& Goals() const;
};
