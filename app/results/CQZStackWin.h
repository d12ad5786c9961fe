// CQZStackWin: the stacked-bar ranking: every alternative, best first, with its utility on a
// goal or measure and a bar divided into the contributions of the goal's members, with
// flags, legends, uncertainty spreads, group ranges and failed cutoffs. The dynamic
// sensitivity pane derives from it and may replace BuildPicture or its steps.
#pragma once

#include <string>
#include <vector>

#include "app/results/QZStackDlg.h"
#include "app/results/RankingView.h"
#include "app/views/RankingShared.h"

class measure;

class CQZStackWin : public RankingView {
public:
    CQZStackWin();

    // Settings from the options dialog of the opening command, without handing over.
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    // The Update command: details as spreadsheet opens the ranking details and keeps this
    // window as it is (false); otherwise the dialog's settings (true, rebuild).
    bool ApplyOptions() override;
    CDialog* CreateOptionsDialog() override;
    void BuildPicture() override;

    // Entry i of the legend: its row and column, and whether that column is the given one.
    struct LegendCell {
        int row = 0, column = 0;
        bool inColumn = false;
    };
    LegendCell GetLegendCell(int entry, int column) const;
    bool IsSegmentShown(int segment) const { return segments.IsShown(segment); }
    // The colour of the i-th shown segment: "Stack 2" first, "Stack 14" thirteenth, then
    // "Stack 1", round again.
    void SetStackColor(pxg::TGraphic* shape, int number);
    static std::u16string StackColorName(int number);

    // The settings with the sorts as the Sort command left them.
    StackOptions Settings() const;
    void Apply(const StackOptions& settings);

    StackOptions options;
    AltRanking ranking;
    double topUtility = 1;
    SegmentShares segments;
    GroupRange groupRange;
    std::vector<measure*> flags;

protected:
    // The steps of a build, in order. The ranking's utilities are worked out under the current
    // preference set (the view base makes the window's own current for a build); a pane that
    // ranks under another set replaces ComputeRanking.
    virtual void ComputeRanking();
    virtual void ComputeSegmentShares();
    virtual void ComputeGroupRange();
    virtual void LayOut();

private:
    int DrawFlagColumns();
    int DrawListColumns(int x);
    void DrawBars(int x0);
    void DrawStackedBar(int x0, int y, int alternative);
    int DrawFlagLegend(int y);
    void DrawSegmentLegend(int baseY);
    int leftmost_ = 0; // the leftmost x the bars and spreads reached in this build
    void AddLegendEntry(int x, int baseY, int row, int number, const std::u16string& text,
                        namedclass* model, class labelarr& column);
};
