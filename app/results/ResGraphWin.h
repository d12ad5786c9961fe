// ResGraphWin: the ranking results graph: for the best few alternatives overall, a line across
// a row of vertical axes, the goal's utility and its members' (or measures') utilities.
#pragma once

#include <vector>

#include "app/results/RankingView.h"

class ResGraphDlg;

class ResGraphWin : public RankingView {
public:
    ResGraphWin();

    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    bool ApplyOptions() override;
    CDialog* CreateOptionsDialog() override;
    void BuildPicture() override;

    int alternativesToShow = 0;
    bool axesAreMembers = true;
    // The last build's axes (the goal first) and their display order.
    std::vector<member*> axes;
    std::vector<int> axisOrder;
    // The alternatives best first overall.
    std::vector<int> alternativeOrder;
    int axisNameSize = 20;

private:
    void Take(const ResGraphDlg& dialog);
    void MakeAxes();
    int MeasureAxisNames();
    void DrawFrame();
    void DrawLines();
    void DrawLegend(int count);
};
