// RankingDetails: the numbers behind the stacked-bar ranking in a grid: every alternative in
// ranking order with its utility and, for a goal, each member's contribution, once with the
// nominal weights and once with the effective weights the bars use; flags, percentiles of the
// simulated utility and the group range on request.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "app/results/QZStackDlg.h"
#include "app/views/MavCUGSpread.h"
#include "app/views/RankingShared.h"

class measure;
class member;

class RankingDetails : public MavCUGSpread {
public:
    RankingDetails();

    // Settings from the options dialog of the opening command.
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    // Unchecked "Show details as spreadsheet" opens a stacked-bar ranking with the dialog's
    // settings and keeps this window as it is (false); otherwise the settings (true, refill).
    bool ApplyOptions() override;
    CDialog* CreateOptionsDialog() override;
    // The window closes when the rank member is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    // "Ranking for" and the rank member's long name.
    std::u16string MakeTitle() override;

    // The nominal block, then the effective one below it. The rows a window of the grid's
    // height shows from the top are written at once; the others when the grid asks for them
    // (to draw, measure, copy, save or sort them), from the figures of the fill.
    void FillGrid() override;
    void GridProvideRow(int row) override;
    // One block below the row given from the fill's figures: its shares, title, headings and
    // the rows written at once; returns the last row.
    virtual int FillBlock(bool effective, int before);
    bool IsSegmentShown(int segment) const { return Segments().IsShown(segment); }

    // The settings with the sorts as the Sort command left them.
    StackOptions Settings() const;
    void Apply(const StackOptions& settings);

    // The fill's ranking, and the last block's shares (the effective block's after a fill).
    const AltRanking& Ranking() const { return figures_.ranking; }
    const SegmentShares& Segments() const { return blocks_[last_].segments; }

    StackOptions options;
    member* rankMember = nullptr;
    std::vector<measure*> flags;

private:
    // A simulated alternative's percentiles and maximum, or none (its utility stands instead).
    struct Spread {
        bool simulated = false;
        double figures[7] = {};
    };
    // What both blocks show alike, worked out once a fill.
    struct Figures {
        int alternatives = -1; // the analysis's count at the fill
        AltRanking ranking;
        SegmentShares members; // the members' utilities
        GroupRange groupRange;
        std::vector<Spread> spreads; // by rank; empty without uncertainties
    };
    // One block's shares and where its rows and columns start.
    struct Block {
        int heading = 0; // the headings' row
        SegmentShares segments;
        int listColumn = 0, memberColumn = 0, percentileColumn = 0, groupColumn = 0;
    };

    void ComputeFigures();
    void SimulateSpreads();
    int WriteFlagHeadings(int column, int heading);
    int WriteListHeadings(int column, int heading);
    int WriteMemberHeadings(const Block& block, int column);
    int WritePercentileHeadings(int column, int heading);
    void WriteGroupHeadings(int column, int heading);
    // The cells of the alternative at rank k of the block.
    void WriteRow(const Block& block, std::size_t k);
    void WriteMemberCells(const Block& block, int row, int x);
    void WritePercentileCells(const Block& block, int row, std::size_t k);
    // Writes a cell and notes the widest column, which sizes the grid.
    void Put(int column, int row, const std::u16string& text);
    void SizeCells(std::initializer_list<int> titleRows);
    static int RowOf(int heading, std::size_t rank) { return heading + 2 + static_cast<int>(rank); }
    int widest_ = 0;
    int atOnce_ = 0;
    Figures figures_;
    Block blocks_[2]; // nominal, effective
    int last_ = 1;
};
