// CQZSensGrDlg: "Sensitivity Graph Options": the member whose weight the graph varies (never
// the overall goal), how many alternatives it draws and how its legend is ordered.
#pragma once

#include "app/shell/QZDlg.h"

class CListBox;
class QZSensGr;
class member;

class CQZSensGrDlg : public QZDlg {
public:
    // From the menu: the current measure (measure 0 without one), up to 15 alternatives.
    explicit CQZSensGrDlg(CWnd* parent);
    // From an open graph: its settings, the graph as parent.
    explicit CQZSensGrDlg(QZSensGr* graph);

    bool OnInitDialog() override;
    // The line count must be a number of 0 or more, or the dialog stays open; it never
    // exceeds the number of alternatives.
    void OnOK() override;

    member* sensitivityMember = nullptr;
    int lineCount = 0;
    int labelOrder = 0;

private:
    CListBox& List() const;
};
