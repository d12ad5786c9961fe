// CQZStackWin: the stacked-bar ranking: every alternative, best first, with its utility on a
// goal or measure and a bar divided into the contributions of the goal's members, with
// flags, legends, uncertainty spreads, group ranges and failed cutoffs. The dynamic
// sensitivity pane derives from it and may replace BuildPicture or its steps.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/results/LaterRows.h"
#include "app/results/QZStackDlg.h"
#include "app/results/RankBars.h"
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
    void BuildArea(const pxg::TMathRect& area) override;
    void CompletePicture() override;
    void FreePictures() override;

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
    // A long ranking is laid out with the rows on the screen and the last row only, the
    // others as an area to paint shows them or the whole drawing goes out. Spreads, group
    // ranges and stacked bars that reach left of the axis move every bar, so those rankings are
    // laid out whole.
    // The rows a build makes at once: those in the window, or every row. Finds meanwhile how
    // far right of the axis the bars reach.
    rankbars::RowSpan FirstRows();
    // Whether no stacked bar reaches left of the axis; finds meanwhile how far right they
    // reach.
    bool StackedBarsStayRight();
    void NoteLaterRows(int x0, rankbars::RowSpan made);
    void AddRows(rankbars::RowSpan rows);
    // Adds, run by run, the rows of span not built yet.
    void AddMissingRows(rankbars::RowSpan span);
    // The list columns are sized by sample while rows wait; rows laid out later that are
    // wider than their column widen it: the build is laid out again, its rows in the order they
    // came. Notes the widest cells of the rows in the runs; true when a column must widen.
    bool NoteWidths(const std::vector<rankbars::RowSpan>& runs);
    void LayOutAgain();
    std::vector<rankbars::ListColumn> ListColumnKinds() const;

    int DrawFlagColumns(rankbars::RowSpan made);
    void DrawFlagCells(rankbars::RowSpan rows);
    static int FlagX(std::size_t k);
    int DrawListColumns(int x, rankbars::RowSpan made);
    void DrawBars(int x0, rankbars::RowSpan rows);
    void DrawStackedBar(int x0, int y, int alternative);
    // Each shown segment of the alternative's stacked bar, and the other members' together:
    // each(from, width, number) with from its start right of the axis and number its place.
    template <class Each> void ForEachSegment(int alternative, Each&& each) const {
        double sum = 0;
        for (int i = 0; i < segments.Count(); ++i)
            sum += segments.Part(i, alternative);
        // A zero sum leaves the bar empty rather than dividing by zero.
        const double scale =
            sum == 0 ? 0.0
                     : ranking.utilities[alternative] / sum * rankbars::kBarLength / topUtility;
        int used = 0, placed = 0;
        auto place = [&](double part) {
            const int width = rankbars::BarUnits(scale * part);
            each(used, width, placed++);
            used += width;
        };
        for (int i : segments.displayOrder)
            if (segments.IsShown(i)) place(segments.Part(i, alternative));
        if (segments.hasOther) place(segments.OtherPart(alternative));
    }
    int DrawFlagLegend(int y);
    void DrawSegmentLegend(int baseY);
    int leftmost_ = 0; // the leftmost x the bars and spreads reached in this build
    void AddLegendEntry(int x, int baseY, int row, int number, const std::u16string& text,
                        namedclass* model, class labelarr& column);

    LaterRows later_{rankbars::RowY(0), rankbars::kRowStep};
    int barsX_ = 0;
    int barsReach_ = 0; // how far right of the axis the longest bar reaches
    rankbars::LongestBarMemo longestBar_;
    // What the stacked bars were last found to reach and what from: their lengths follow from
    // the utilities, the scale and the segments' parts alone, so while those are the same to
    // the bit, so is the answer.
    struct StackedReach {
        double top = 0; // no scale a ranking has
        std::vector<double> utilities;
        std::uint64_t mark = 0; // the kept answer the utilities are, or 0
        SegmentShares segments;
        int reach = 0;
        bool left = false;
    } reach_;
    std::vector<std::pair<int, rankbars::ListColumn>> columns_; // each list column's x and kind
    std::vector<int> columnRight_;                              // and right edge
    // By column, the widest cell of the rows laid out later in this build.
    std::vector<std::int32_t> knownWidest_ = std::vector<std::int32_t>(3, 0);
    rankbars::RowSpan made_;   // the rows the build made at once
    bool layingOutAgain_ = false;
    rankbars::ColumnMemo memo_;
};
