// RankingDetails: the numbers behind the stacked-bar ranking in a grid: every alternative in
// ranking order with its utility and, for a goal, each member's contribution, once with the
// nominal weights and once with the effective weights the bars use; flags, percentiles of the
// simulated utility and the group range on request.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "app/results/QZStackDlg.h"
#include "app/results/RankingShared.h"
#include "app/views/MavCUGSpread.h"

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

    // The nominal block, then the effective one below it.
    void FillGrid() override;
    // One block below the row given; returns the last row written.
    virtual int FillBlock(bool effective, int before);
    // The shares of the members of the rank goal (none for a measure or without stacked
    // bars), nominal or effective, with their weight and display orders.
    void ComputeShares(bool effective);
    bool IsSegmentShown(int segment) const { return segments.IsShown(segment); }

    // The settings with the sorts as the Sort command left them.
    StackOptions Settings() const;
    void Apply(const StackOptions& settings);

    StackOptions options;
    member* rankMember = nullptr;
    // The last block's working data (the effective block's after a fill).
    AltRanking ranking;
    SegmentShares segments;
    GroupRange groupRange;
    std::vector<measure*> flags;

private:
    int WriteFlagColumns(int column, int heading);
    int WriteListColumns(int column, int heading);
    int WriteMemberColumns(int column, int heading);
    int WritePercentileColumns(int column, int heading);
    int WriteGroupColumns(int column, int heading);
    // Writes a cell and notes the widest column, which sizes the grid.
    void Put(int column, int row, const std::u16string& text);
    void SizeCells(std::initializer_list<int> titleRows);
    int RowOf(int heading, std::size_t rank) const { return heading + 2 + static_cast<int>(rank); }
    int widest_ = 0;
};
