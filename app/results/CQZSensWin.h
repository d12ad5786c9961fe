// CQZSensWin: the sensitivity table: the overall ranking as it would be if one member (never
// the overall goal) had another overall weight, every other member rescaled to keep the whole,
// as rows with bars like the ranking window's.
#pragma once

#include <vector>

#include "app/results/RankingView.h"

class QZRankDlg;

class CQZSensWin : public RankingView {
public:
    CQZSensWin();

    // Takes the dialog's member and weight; refuses to be made for the overall goal.
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    bool ApplyOptions() override;
    CDialog* CreateOptionsDialog() override;
    void BuildPicture() override;
    strvect* GetTextLines() override;

    double percentWeight = 0; // 0 .. 100
    // The last build's utilities (by alternative), their order and the bar scale.
    std::vector<double> utilities;
    std::vector<int> order;
    double topUtility = 1;

private:
    void Take(const QZRankDlg& dialog);
    std::u16string Heading() const;
    void ComputeUtilities();
    void LayOut();
};
