// ResGraphDlg: the ranking results graph's options: the goal, how many of the best
// alternatives to draw, whether the axes are the goal's members or the measures under it, and
// the order of the axes.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"

class CListBox;
class goal;

class ResGraphDlg : public QZDlg {
public:
    // Settings from the parent when it is a ranking results graph, else the defaults; the
    // results-graph mode gives the dialog its own caption and count label.
    ResGraphDlg(CWnd* parent, bool resultsGraphMode);

    bool OnInitDialog() override;
    // The count must be a number of 0 or more, or the dialog stays open.
    void OnOK() override;

    goal* graphGoal = nullptr;
    int alternativesToShow = 0;
    bool axesAreMembers = true;
    int axisKey = IDC_SORT_VALUE, axisOrder = IDC_SORT_DESCENDING;
    bool resultsGraphMode = false;

private:
    CListBox& List() const;
    void ShowCount();
};
