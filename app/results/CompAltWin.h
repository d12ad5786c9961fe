// CompAltWin and CompAltTbl: the comparison of two alternatives as a graph of bars growing
// right for what favours the better one and left for the other, or as a table.
#pragma once

#include "app/results/AltComparison.h"

class CompAltWin : public AltComparisonView {
public:
    CompAltWin();

    void TakeStart(ViewStart& start) override;
    bool ApplyOptions() override;
    CDialog* CreateOptionsDialog() override;
    // The graph, or the table when graph is off.
    void BuildPicture() override;

private:
    void Apply(const CompAltDlg* dialog);
    void DrawGraph(const Comparison& c);
};

class CompAltTbl : public AltComparisonView {
public:
    CompAltTbl();

    void TakeStart(ViewStart& start) override;
    void BuildPicture() override;
    strvect* GetTextLines() override;
};
