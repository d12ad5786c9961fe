// WeightGr: the overall weights of one preference set's goals and measures as horizontal bars,
// sorted by weight, with names and percentages; for a group set each bar can carry the range
// of that weight over the respondents. WtGrDlg holds its options.
#pragma once

#include <memory>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"
#include "app/views/CMavQZNView.h"

class member;
class strvect;
class tradeset;

struct WeightGraphOptions {
    bool showGoals = true;
    bool showMeasures = true;
    bool oneList = true; // goals and measures sorted together
    bool showGroupRange = true;
};

class WtGrDlg : public QZDlg {
public:
    static constexpr int kTemplate = IDD_WEIGHT_GRAPH_OPTIONS;

    explicit WtGrDlg(CWnd* parent, WeightGraphOptions start = {});
    bool OnInitDialog() override;
    void OnOK() override;

    WeightGraphOptions options;
};

class WeightGr : public CMavQZNView {
public:
    static constexpr int kTemplate = IDR_WEIGHT_GRAPH;
    static constexpr int kLongestBar = 400;
    static constexpr int kShortestBar = 3;

    WeightGr();
    ~WeightGr() override;

    void OnInitialUpdate() override;
    std::u16string MakeTitle() override;
    void BuildPicture() override;
    strvect* GetTextLines() override;
    bool ApplyOptions() override;
    CDialog* CreateOptionsDialog() override;

    // The member shown in a row (sorted) or at a raw index.
    member* ItemAt(int row, bool sorted = true) const;
    int Rows() const { return itemCount; }
    // A bar's length for a weight.
    int BarLength(double weight) const;

    WeightGraphOptions options;
    bool membersMode = true;
    std::vector<int> goalOrder, measureOrder, memberOrder;
    double largestWeight = 1.0;
    int itemCount = 0;
    // Per row (sorted), the lowest and highest weight over the respondents.
    std::vector<double> lowest, highest;

private:
    void CollectRows();
    // The lowest and highest weights per row over the set's respondents; the set's current
    // respondent and weights are restored afterwards.
    void ComputeRanges(tradeset* set);
    bool HasGroupMembers(tradeset* set) const;
    void DrawLegend(int y);
};
