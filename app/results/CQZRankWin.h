// CQZRankWin: the ranking window: every alternative, best first, with its utility (and level)
// on one goal or measure and a bar as long as its utility, with optional uncertainty spreads
// and group ranges, failed cutoffs in a warning colour, and the ranking as text.
#pragma once

#include <vector>

#include "app/results/LaterRows.h"
#include "app/results/RankBars.h"
#include "app/results/RankingView.h"
#include "app/views/RankingShared.h"

class strvect;

class CQZRankWin : public RankingView {
public:
    CQZRankWin();

    // The settings of the "Ranking Selection" dialog the opening command hands over.
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    void BuildPicture() override;
    void BuildArea(const pxg::TMathRect& area) override;
    void CompletePicture() override;
    void FreePictures() override;
    // Asks whether to write every member's ranking; null on Cancel.
    strvect* GetTextLines() override;

    bool showUncertainties = false;
    bool showGroupRange = false;
    // The last build's utilities (by alternative) and order, best first by default.
    AltRanking ranking;
    double topUtility = 1;
    GroupRange groupRange;

private:
    // A long ranking is laid out with the rows on the screen only: the others wait until an
    // area to paint shows them or the whole drawing goes out. Spreads and group ranges may
    // reach left of the axis and move every bar, so those rankings are laid out whole.
    // The list columns are sized by sample while rows wait; rows laid out later that are
    // wider than their column widen it: the build is laid out again, its rows in the order they
    // came.
    // The rows a build makes at once: those in the window, or every row.
    rankbars::RowSpan FirstRows();
    void AddRows(rankbars::RowSpan rows);
    // Adds, run by run, the rows of span not built yet.
    void AddMissingRows(rankbars::RowSpan span);
    void NoteLaterRows(int barsX, rankbars::RowSpan made);
    void LayOut(rankbars::RowSpan made);
    // Notes the widest cells of the rows in the runs; true when a column must widen.
    bool NoteWidths(const std::vector<rankbars::RowSpan>& runs);
    void LayOutAgain();
    // The lines of one member's ranking in the last build's order.
    void AddTextBlock(strvect& lines, member* m);

    LaterRows later_{rankbars::RowY(0), rankbars::kRowStep};
    rankbars::RowSpan made_;   // the rows the build made at once
    std::vector<int> columnX_; // the list columns' x and right edges
    std::vector<int> columnRight_;
    // By column, the widest cell of the rows laid out later in this build.
    std::vector<std::int32_t> knownWidest_ = std::vector<std::int32_t>(3, 0);
    int barsX_ = 0;
    rankbars::LongestBarMemo longestBar_;
    rankbars::ColumnMemo memo_;
};
