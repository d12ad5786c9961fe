/*
 * Fills a grid with the ranking of the alternatives for one rank member, twice over: a block using
 * nominal weights and below it a block using effective weights. Settings arrive from a dialog or
 * from the window's defaults, and nothing is written until a rank member is set. FillGrid then
 * computes the figures once, writes titles, headings and the rows that fit the window, and sizes
 * the cells. Later rows are written when the grid asks for them, from the figures and column
 * positions kept by the last fill, so these two must stay in step with each other.
 */
#include "app/results/RankingDetails.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "app/views/ShownObjects.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/CFrameWnd.h"
#include "platform/core/Cursors.h"

namespace {

constexpr const char16_t* kPercentileHeads[] = {u"PMin", u"P05", u"P25", u"PMedian",
                                                u"P75",  u"P95", u"PMax"};
// One entry fewer than the headings: the seventh column, PMax, is read straight from the last
// sorted result.
constexpr double kPercentiles[] = {0.0, 0.05, 0.25, 0.5, 0.75, 0.95};
constexpr int kPercentileColumns = 7;

std::u16string GNumber(double value) {
    return base::format(u"%g", value);
}

} // namespace

RankingDetails::RankingDetails() {
    viewId = IDR_RANKING_DETAILS;
    optionsDialogId = IDD_STACKED_RANKING_OPTIONS;
    sortKind = SORT_KIND_ROWS_AND_COLUMNS;
    rowKind = cid::alter;
    columnKind = cid::member;
    textOutput = true;
    // The first sort ranks the alternatives; the second orders the segments and the flag columns.
    // Both hold until Apply brings in the sorts of the settings.
    sortKey1 = IDC_SORT_BENEFIT_COST;
    sortDir1 = IDC_SORT_DESCENDING;
    sortKey2 = IDC_SORT_ROWS_VALUE;
    sortDir2 = IDC_SORT_ROWS_DESCENDING;
}

StackOptions RankingDetails::Settings() const {
    return WindowStackSettings(*this, options);
}

void RankingDetails::Apply(const StackOptions& settings) {
    ApplyStackSettings(*this, options, rankMember, settings);
}

void RankingDetails::TakeStart(ViewStart& start) {
    // Without such a dialog the rank member stays as it is, and OnInitialUpdate supplies the
    // defaults if it is still null.
    if (auto* dialog = dynamic_cast<QZStackDlg*>(start.options)) Apply(dialog->options);
}

void RankingDetails::OnInitialUpdate() {
    // Done ahead of the base class's update, because FillGrid returns without writing anything
    // while there is no rank member.
    if (!rankMember && analysisShown) Apply(StackOptions::ForWindow(*analysisShown));
    MavCUGSpread::OnInitialUpdate();
}

// False means the stacked-bar ranking was opened instead and this window's settings were left
// alone; true means this window goes on with the dialog's settings, or with the defaults when
// there is no dialog.
bool RankingDetails::ApplyOptions() {
    auto* dialog =
        theMainFrame ? dynamic_cast<QZStackDlg*>(theMainFrame->nextViewDialog) : nullptr;
    if (dialog && !dialog->options.detailsAsSpreadsheet) {
        ViewStart start;
        theMainFrame->OpenView(IDR_STACKED_BAR_RANKING, start);
        return false;
    }
    if (dialog)
        Apply(dialog->options);
    else if (analysisShown)
        Apply(StackOptions::ForWindow(*analysisShown));
    return true;
}

CDialog* RankingDetails::CreateOptionsDialog() {
    return new QZStackDlg(theMainFrame, Settings());
}

std::u16string RankingDetails::MakeTitle() {
    if (!rankMember) return title;
    return base::format(u"Ranking for %s", rankMember->longname());
}

void RankingDetails::ListShownObjects(ShownObjects& shown) {
    MavCUGSpread::ListShownObjects(shown);
    shown.Add(rankMember);
}

// Cell texts go through here so that widest_ ends up as the highest column written, from which
// FillGrid takes the column count.
void RankingDetails::Put(int column, int row, const std::u16string& text) {
    widest_ = std::max(widest_, column);
    grid.SetCellText(column, row, text);
}

void RankingDetails::FillGrid() {
    analysis* a = analysisShown;
    if (!a || !rankMember) return;
    CWaitCursor wait; // the simulations and the group sweep may take a while
    if (tradeset* set = ViewPrefSet()) set->calcws();
    // A refill starts empty: fewer alternatives or columns than before leave nothing behind.
    grid.ClearCells();
    widest_ = 0;
    // Must be known before the blocks are filled, since FillBlock stops writing rows at this
    // limit.
    atOnce_ = RowsInWindow(static_cast<int>(zoomFactor * rowHeight));
    ComputeFigures();
    // With 10 alternatives the first block has its title in row 0 and its heading in row 2, and
    // returns 13. The second then gets 14 as its starting point, which puts its title in row 15
    // and its heading in row 17. SizeCells below relies on the same sum, last + 2, to find that
    // second title.
    const int last = FillBlock(false, -1);
    FillBlock(true, last + 1);
    // Sized from the columns written: many flag measures and members need more columns than
    // the analysis's member count gives.
    dataCols = widest_ + 1;
    dataRows = 2 * a->numalts() + 25;
    grid.SetNumberCols(dataCols);
    grid.SetNumberRows(dataRows);
    if (atOnce_ < dataRows) grid.SetRowsOnDemand(atOnce_);
    SizeCells({0, last + 2});
}

void RankingDetails::GridProvideRow(int row) {
    // A row asked for before the refill of a changed analysis stays empty.
    if (!analysisShown || figures_.alternatives != analysisShown->numalts()) return;
    for (const Block& block : blocks_) {
        // Titles, headings and the blank rows around them give a k outside the ranking for both
        // blocks, so such a row falls through the loop and nothing is written.
        const int k = row - RowOf(block.heading, 0);
        if (k < 0 || k >= static_cast<int>(figures_.ranking.order.size())) continue;
        WriteRow(block, k);
        return;
    }
}

void RankingDetails::SizeCells(std::initializer_list<int> titleRows) {
    // Every name and number on one line; the titles' column keeps the base width, and their
    // rows grow to the lines the titles wrap onto.
    const int width = static_cast<int>(zoomFactor * 150);
    const int height = static_cast<int>(zoomFactor * rowHeight);
    for (int r = -1; r < dataRows; ++r)
        grid.SetRowHeight(r, height);
    grid.BestFit(1, dataCols - 1, 0, grid::kFitTopHeading);
    grid.SetColWidth(0, width);
    CClientDC dc(&grid);
    for (int row : titleRows) {
        const CSize best = grid.CellBestSize(dc, 0, row);
        // One line more than the width alone asks: words wrap whole.
        const int lines = (static_cast<int>(best.cx) + width - 1) / width + 1;
        grid.SetRowHeight(row, std::max(grid.GetRowHeight(row), lines * static_cast<int>(best.cy)));
    }
}

void RankingDetails::ComputeFigures() {
    analysis& a = *analysisShown;
    // GridProvideRow compares this count with the analysis before it uses the kept figures.
    figures_.alternatives = a.numalts();
    auto* g = dynamic_cast<goal*>(rankMember);
    std::vector<member*> members;
    // For a measure, or with the stacked option off, the list stays empty.
    if (options.showStacked && g) members = SegmentMembers(a, g, options.segmentsAreMembers);
    figures_.members = ComputeSegmentShares(a, std::move(members), false, options.segmentsToShow,
                                            sortKey2, sortDir2);
    figures_.ranking = RankAlternatives(a, rankMember, sortKey1, sortDir1);
    tradeset* set = ViewPrefSet();
    // Emptied first, so that a refill with the option off or without a group drops the earlier
    // range; the emptiness is what later leaves out the group columns.
    figures_.groupRange = {};
    if (options.showGroupRange && set && set->grpsize() > 0)
        figures_.groupRange = SweepGroupRange(a, set, rankMember);
    figures_.spreads.clear();
    if (options.showUncertainties) SimulateSpreads();
}

void RankingDetails::SimulateSpreads() {
    analysis& a = *analysisShown;
    const std::vector<int>& order = figures_.ranking.order;
    // Spreads are indexed by rank k, unlike the utilities and the group range, which are indexed
    // by the alternative's position in the analysis.
    figures_.spreads.resize(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        alter* x = a.a(order[k]);
        // An alternative skipped here, or one without results below, keeps its spread marked as
        // not simulated, and its percentile cells show its plain utility.
        if (!x->findprobs(rankMember)) continue;
        x->simulate(rankMember, true, ViewPrefSet());
        const qzvect* v = x->results;
        if (!v || v->GetItemsInContainer() == 0) continue;
        Spread& spread = figures_.spreads[k];
        spread.simulated = true;
        // The figures are copied out of the alternative's results, so rows written later need no
        // new simulation.
        for (int p = 0; p < kPercentileColumns - 1; ++p)
            spread.figures[p] = SimulatedPercentile(*v, kPercentiles[p]);
        spread.figures[kPercentileColumns - 1] = v->d(v->GetItemsInContainer() - 1);
    }
}

// Writes one block below row `before`: title at before + 1, heading at before + 3. Returns the
// heading row plus one plus the number of alternatives, from which the caller places the next
// block.
int RankingDetails::FillBlock(bool effective, int before) {
    analysis& a = *analysisShown;
    last_ = effective ? 1 : 0;
    Block& block = blocks_[last_];
    block.heading = before + 3;
    // A copy, so that sharing by nominal or effective weights starts from the same figures in both
    // blocks.
    block.segments = figures_.members;
    ShareSegments(block.segments, effective, options.segmentsToShow, sortKey2, sortDir2);
    // A refill keeps the font the user may have chosen since.
    if (!refill && !effective) SetGridFont(u"Arial", 12);
    Put(0, before + 1,
        base::format(effective ? u"Ranking for %s using effective weights (corresponds to "
                                 u"ranking results bar lengths)"
                               : u"Ranking for %s using nominal weights (effects of "
                                 u"interactions excluded)",
                     rankMember->longname()));
    const int heading = block.heading;
    // Each step returns the next free column, and the block keeps these starts for WriteRow. With
    // 2 flags and a goal of 3 segments plus Other, names stand in column 3, utilities in 4,
    // segments in 5 to 8, percentiles in 9 to 15 and the group range in 16 and 17.
    block.listColumn = WriteFlagHeadings(1, heading);
    block.memberColumn = WriteListHeadings(block.listColumn, heading);
    int column = WriteMemberHeadings(block, block.memberColumn);
    block.percentileColumn = column;
    if (options.showUncertainties) column = WritePercentileHeadings(column, heading);
    block.groupColumn = column;
    if (!figures_.groupRange.Empty()) WriteGroupHeadings(column, heading);
    // Titles and headings are written wherever they fall; only the alternatives' rows stop at the
    // limit and are left to GridProvideRow.
    for (std::size_t k = 0; k < figures_.ranking.order.size() && RowOf(heading, k) < atOnce_; ++k)
        WriteRow(block, k);
    return heading + 1 + a.numalts();
}

int RankingDetails::WriteFlagHeadings(int column, int heading) {
    analysis& a = *analysisShown;
    // Switches the option itself off, so the options dialog opened later shows it off too.
    if (options.showFlags && a.numflags() == 0) options.showFlags = false;
    flags.clear();
    if (!options.showFlags) return column;
    flags = FlagMeasures(a, sortKey2, sortDir2);
    for (measure* m : flags)
        Put(column++, heading, m->name());
    // The alternatives' column stands after as many columns as the analysis counts flags.
    return 1 + a.numflags();
}

int RankingDetails::WriteListHeadings(int column, int heading) {
    analysis& a = *analysisShown;
    auto* meas = dynamic_cast<measure*>(rankMember);
    Put(column, heading, a.word(vocab::alternative));
    if (meas) Put(column + 1, heading, a.word(vocab::level));
    // The utility is the last of the list columns, with or without a level column before it:
    // WriteRow finds it at memberColumn - 1.
    const int utilityColumn = column + (meas ? 2 : 1);
    Put(utilityColumn, heading, a.word(vocab::utility));
    return utilityColumn + 1;
}

int RankingDetails::WriteMemberHeadings(const Block& block, int column) {
    const SegmentShares& segments = block.segments;
    for (int i : segments.displayOrder)
        Put(column++, block.heading, segments.members[i]->name());
    if (!segments.hasOther) return column;
    Put(column, block.heading, u"Other");
    return column + 1;
}

int RankingDetails::WritePercentileHeadings(int column, int heading) {
    for (int p = 0; p < kPercentileColumns; ++p)
        Put(column + p, heading, kPercentileHeads[p]);
    return column + kPercentileColumns;
}

void RankingDetails::WriteGroupHeadings(int column, int heading) {
    Put(column, heading, u"Group Min");
    Put(column + 1, heading, u"Group Max");
}

void RankingDetails::WriteRow(const Block& block, std::size_t k) {
    analysis& a = *analysisShown;
    const int row = RowOf(block.heading, k);
    const AltRanking& ranking = figures_.ranking;
    // k is the rank, i the alternative's position in the analysis. Utilities, segment parts and
    // group figures are looked up by i, percentiles by k.
    const int i = ranking.order[k];
    alter* x = a.a(i);
    for (std::size_t f = 0; f < flags.size(); ++f) {
        const int label = FlagLabel(x, flags[f]);
        // The cell stays empty unless the alternative has a label for this measure and that label
        // has a flag colour.
        if (label >= 0 && FlagColour(flags[f], label) != kNoFlagColour)
            Put(1 + static_cast<int>(f), row, TakeText(x->strlev(flags[f])));
    }
    auto* meas = dynamic_cast<measure*>(rankMember);
    Put(block.listColumn, row, x->name());
    if (meas) Put(block.listColumn + 1, row, TakeText(x->strlev(meas)));
    Put(block.memberColumn - 1, row, UtilityText(ranking.utilities[i], &a));
    WriteMemberCells(block, row, i);
    if (!figures_.spreads.empty()) WritePercentileCells(block, row, k);
    const GroupRange& group = figures_.groupRange;
    if (!group.Empty()) {
        Put(block.groupColumn, row, GNumber(group.low[i]));
        Put(block.groupColumn + 1, row, GNumber(group.high[i]));
    }
}

void RankingDetails::WriteMemberCells(const Block& block, int row, int x) {
    const SegmentShares& segments = block.segments;
    int column = block.memberColumn;
    for (int i : segments.displayOrder) {
        if (segments.IsShown(i)) Put(column, row, GNumber(segments.Part(i, x)));
        // Moves on even when the segment is not shown for this block, since its heading holds a
        // column and later values must stay under theirs.
        ++column;
    }
    if (segments.hasOther) Put(column, row, GNumber(segments.OtherPart(x)));
}

void RankingDetails::WritePercentileCells(const Block& block, int row, std::size_t k) {
    const Spread& spread = figures_.spreads[k];
    const std::u16string shown =
        spread.simulated
            ? std::u16string()
            : UtilityText(figures_.ranking.utilities[figures_.ranking.order[k]], analysisShown);
    for (int p = 0; p < kPercentileColumns; ++p)
        Put(block.percentileColumn + p, row, spread.simulated ? GNumber(spread.figures[p]) : shown);
}
