// CQZSensWin: the sensitivity table: the overall ranking as it would be if one member (never
// the overall goal) had another overall weight, every other member rescaled to keep the whole,
// as rows with bars like the ranking window's.
#pragma once

#include <vector>

#include "app/results/LaterRows.h"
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
    // A long table is laid out with the rows in the window only; the others are added as they
    // are scrolled to, printed, saved or copied.
    void BuildArea(const pxg::TMathRect& area) override;
    void CompletePicture() override;
    void FreePictures() override;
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
    // The names, utilities and bars of the rows.
    void AddRows(rankbars::RowSpan rows);

    LaterRows later_{rankbars::RowY(0), rankbars::RowY(1) - rankbars::RowY(0)};
    int namesX_ = 25, utilitiesX_ = 0, barsX_ = 0; // where the last build's columns start
};
