// CQZRankWin: the ranking window: every alternative, best first, with its utility (and level)
// on one goal or measure and a bar as long as its utility, with optional uncertainty spreads
// and group ranges, failed cutoffs in a warning colour, and the ranking as text.
#pragma once

#include <vector>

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
    // Asks whether to write every member's ranking; null on Cancel.
    strvect* GetTextLines() override;

    bool showUncertainties = false;
    bool showGroupRange = false;
    // The last build's utilities (by alternative) and order, best first by default.
    AltRanking ranking;
    double topUtility = 1;
    GroupRange groupRange;

private:
    void LayOut();
    // The lines of one member's ranking in the last build's order.
    void AddTextBlock(strvect& lines, member* m);
};
