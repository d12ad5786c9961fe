// BubbleDiagram: how the measures of a preference set hang together through its tradeoffs.
// From a starting measure, every measure reached through the set's tradeoffs is a circle whose
// area follows its weight, joined to the measure it was reached from; rows are the distance
// from the start. BubbleDlg holds its options.
#pragma once

#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/shell/QZDlg.h"
#include "app/views/CMavQZNView.h"

class measure;

struct BubbleOptions {
    measure* start = nullptr;
    bool optimize = true;
    int colorMode = 1; // 0 none, 1 by goal, 2 by MUF
};

class BubbleDlg : public QZDlg {
public:
    static constexpr int kTemplate = IDD_TRADEOFF_SUMMARY_OPTIONS;

    explicit BubbleDlg(CWnd* parent, BubbleOptions start = {});
    bool OnInitDialog() override;
    void OnOK() override;

    BubbleOptions options;
};

// One circle of the graph.
struct TradeGraph {
    int parentX = 0, parentY = 0;
    int x = 0, y = 0;
    int radius = 0;
    bool hasLabel = false;
    std::u16string label;
    measure* meas = nullptr;
};

class BubbleDiagram : public CMavQZNView {
public:
    static constexpr int kTemplate = IDR_TRADEOFF_SUMMARY_GRAPH;
    static constexpr int kGap = 50, kRowGap = 15, kWidthLimit = 425;
    static constexpr double kAreaFactor = 46750;

    BubbleDiagram();
    ~BubbleDiagram() override;

    void OnInitialUpdate() override;
    void BuildPicture() override;
    bool ApplyOptions() override;
    CDialog* CreateOptionsDialog() override;
    // The window closes when its starting measure is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void OnObjectDeleted(namedclass* object) override;

    // The circle's radius for a weight.
    static int RadiusOf(double weight);

    std::vector<TradeGraph> elements;
    BubbleOptions options;

private:
    // The measures reached from the start, by level, siblings by descending weight.
    std::vector<std::vector<int>> WalkLevels(std::vector<int>& parent);
    void Layout(std::vector<std::vector<int>>& levels, const std::vector<int>& parent);
    void DrawElements();
    void DrawLegend();
};
