// PortSortDlg: the portfolio window's sort options, the keys and orders of its group rows and
// of the cells within a row. The settings are the radio buttons' control ids, which are the
// sort codes of the group and alternative orders.
#pragma once

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"

class PortSortDlg : public QZDlg {
public:
    static constexpr int templateId = IDD_PORTFOLIO_SORT;

    // settings: row key, row order, column key, column order.
    PortSortDlg(CWnd* parent, const int settings[4]);
    bool OnInitDialog() override;
    void OnOK() override;

    int settings[4];
};
