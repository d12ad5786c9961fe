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
constexpr double kPercentiles[] = {0.0, 0.05, 0.25, 0.5, 0.75, 0.95};
constexpr int kPercentileColumns = 7;

std::u16string GNumber(double value) {
    return base::format(u"%g", value);
}

} // namespace

RankingDetails::RankingDetails() {
    viewId = IDR_RANKING_DETAILS;
    optionsDialogId = 304;
    sortKind = 2;
    rowKind = 260;
    columnKind = 257;
    textOutput = true;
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
    if (auto* dialog = dynamic_cast<QZStackDlg*>(start.options)) Apply(dialog->options);
}

void RankingDetails::OnInitialUpdate() {
    if (!rankMember && analysisShown) Apply(StackOptions::ForWindow(*analysisShown));
    MavCUGSpread::OnInitialUpdate();
}

bool RankingDetails::ApplyOptions() {
    auto* dialog =
        theMainFrame ? dynamic_cast<QZStackDlg*>(theMainFrame->nextViewDialog) : nullptr;
    if (dialog && !dialog->options.detailsAsSpreadsheet) {
        ViewStart start;
        theMainFrame->OpenView(114, start);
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
    const int last = FillBlock(false, -1);
    FillBlock(true, last + 1);
    // Sized from the columns written: many flag measures and members need more columns than
    // the analysis's member count gives.
    dataCols = widest_ + 1;
    dataRows = 2 * a->numalts() + 25;
    grid.SetNumberCols(dataCols);
    grid.SetNumberRows(dataRows);
    SizeCells({0, last + 2});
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

int RankingDetails::FillBlock(bool effective, int before) {
    analysis& a = *analysisShown;
    const int heading = before + 3;
    ComputeShares(effective);
    ranking = RankAlternatives(a, rankMember, sortKey1, sortDir1);
    tradeset* set = ViewPrefSet();
    groupRange = {};
    if (options.showGroupRange && set && set->grpsize() > 0)
        groupRange = SweepGroupRange(a, set, rankMember);
    // A refill keeps the font the user may have chosen since.
    if (!refill && !effective) SetGridFont(u"Arial", 12);
    Put(0, before + 1,
        base::format(effective ? u"Ranking for %s using effective weights (corresponds to "
                                 u"ranking results bar lengths)"
                               : u"Ranking for %s using nominal weights (effects of "
                                 u"interactions excluded)",
                     rankMember->longname()));
    int column = WriteFlagColumns(1, heading);
    column = WriteListColumns(column, heading);
    column = WriteMemberColumns(column, heading);
    if (options.showUncertainties) column = WritePercentileColumns(column, heading);
    if (!groupRange.Empty()) WriteGroupColumns(column, heading);
    return heading + 1 + a.numalts();
}

void RankingDetails::ComputeShares(bool effective) {
    auto* g = dynamic_cast<goal*>(rankMember);
    std::vector<member*> members;
    if (options.showStacked && g)
        members = SegmentMembers(*analysisShown, g, options.segmentsAreMembers);
    segments = ComputeSegmentShares(*analysisShown, std::move(members), effective,
                                    options.segmentsToShow, sortKey2, sortDir2);
}

int RankingDetails::WriteFlagColumns(int column, int heading) {
    analysis& a = *analysisShown;
    if (options.showFlags && a.numflags() == 0) options.showFlags = false;
    flags.clear();
    if (!options.showFlags) return column;
    flags = FlagMeasures(a, sortKey2, sortDir2);
    for (measure* m : flags) {
        Put(column, heading, m->name());
        for (std::size_t k = 0; k < ranking.order.size(); ++k) {
            alter* x = a.a(ranking.order[k]);
            const int label = FlagLabel(x, m);
            if (label >= 0 && FlagColour(m, label) != kNoFlagColour)
                Put(column, RowOf(heading, k), TakeText(x->strlev(m)));
        }
        ++column;
    }
    // The alternatives' column stands after as many columns as the analysis counts flags.
    return 1 + a.numflags();
}

int RankingDetails::WriteListColumns(int column, int heading) {
    analysis& a = *analysisShown;
    auto* meas = dynamic_cast<measure*>(rankMember);
    Put(column, heading, a.word(vocab::alternative));
    if (meas) Put(column + 1, heading, a.word(vocab::level));
    const int utilityColumn = column + (meas ? 2 : 1);
    Put(utilityColumn, heading, a.word(vocab::utility));
    for (std::size_t k = 0; k < ranking.order.size(); ++k) {
        const int row = RowOf(heading, k);
        alter* x = a.a(ranking.order[k]);
        Put(column, row, x->name());
        if (meas) Put(column + 1, row, TakeText(x->strlev(meas)));
        Put(utilityColumn, row, UtilityText(ranking.utilities[ranking.order[k]], &a));
    }
    return utilityColumn + 1;
}

int RankingDetails::WriteMemberColumns(int column, int heading) {
    for (int i : segments.displayOrder) {
        Put(column, heading, segments.members[i]->name());
        if (IsSegmentShown(i))
            for (std::size_t k = 0; k < ranking.order.size(); ++k)
                Put(column, RowOf(heading, k), GNumber(segments.Part(i, ranking.order[k])));
        ++column;
    }
    if (!segments.hasOther) return column;
    Put(column, heading, u"Other");
    for (std::size_t k = 0; k < ranking.order.size(); ++k)
        Put(column, RowOf(heading, k), GNumber(segments.OtherPart(ranking.order[k])));
    return column + 1;
}

int RankingDetails::WritePercentileColumns(int column, int heading) {
    analysis& a = *analysisShown;
    for (int p = 0; p < kPercentileColumns; ++p)
        Put(column + p, heading, kPercentileHeads[p]);
    for (std::size_t k = 0; k < ranking.order.size(); ++k) {
        const int row = RowOf(heading, k);
        const int i = ranking.order[k];
        alter* x = a.a(i);
        const qzvect* v = nullptr;
        if (x->findprobs(rankMember)) {
            x->simulate(rankMember, true, ViewPrefSet());
            if (x->results && x->results->GetItemsInContainer() > 0) v = x->results;
        }
        if (v) {
            for (int p = 0; p < kPercentileColumns - 1; ++p)
                Put(column + p, row, GNumber(SimulatedPercentile(*v, kPercentiles[p])));
            Put(column + kPercentileColumns - 1, row, GNumber(v->d(v->GetItemsInContainer() - 1)));
            continue;
        }
        const std::u16string shown = UtilityText(ranking.utilities[i], &a);
        for (int p = 0; p < kPercentileColumns; ++p)
            Put(column + p, row, shown);
    }
    return column + kPercentileColumns;
}

int RankingDetails::WriteGroupColumns(int column, int heading) {
    Put(column, heading, u"Group Min");
    Put(column + 1, heading, u"Group Max");
    for (std::size_t k = 0; k < ranking.order.size(); ++k) {
        const int row = RowOf(heading, k);
        Put(column, row, GNumber(groupRange.low[ranking.order[k]]));
        Put(column + 1, row, GNumber(groupRange.high[ranking.order[k]]));
    }
    return column + 2;
}
