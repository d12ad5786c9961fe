/*
 * Ranks the alternatives on one member and draws them as a table with plain or stacked bars, with
 * legends and the preference set's caption below. BuildPicture works out the ranking, segment
 * shares and group range first, and LayOut draws from those results. When no bar or spread can
 * force the axis to move, LayOut makes just the rows in the window and the last one; later_ tracks
 * the rest, which AddMissingRows adds on demand. A late row too wide for its column sends the
 * build through LayOutAgain, so columns_, columnRight_ and knownWidest_ must stay in step.
 */
#include "app/results/CQZStackWin.h"

#include <algorithm>
#include <cmath>

#include "app/resources/ResourceIds.h"
#include "app/results/RankBars.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/ViewGraphicArrays.h"
#include "app/shell/ViewStart.h"
#include "app/views/MFCPort.h"
#include "base/format.h"
#include "graphics/TGEllipse.h"
#include "graphics/TLabel.h"
#include "graphics/TPicture.h"
#include "graphics/TShape.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

// Names, not the namespace: the files compiled after this one in its batch see them too.
using pxg::TGraphic, pxg::TRectangle, pxg::makeellipse, pxg::makerect;
using rankbars::RowY;

namespace {

constexpr int kStackColours = 14;
constexpr int kLegendColumns = 3;

} // namespace

CQZStackWin::CQZStackWin() {
    viewId = IDR_STACKED_BAR_RANKING;
    optionsDialogId = IDD_STACKED_RANKING_OPTIONS;
    sortKind = SORT_KIND_ROWS_AND_COLUMNS;
    rowKind = cid::alter;
    columnKind = cid::member;
    // The first sort orders the alternatives in ComputeRanking; the second orders the bar segments
    // and the flag measures.
    sortKey1 = IDC_SORT_VALUE;
    sortDir1 = IDC_SORT_DESCENDING;
    sortKey2 = IDC_SORT_VALUE;
    sortDir2 = IDC_SORT_DESCENDING;
}

StackOptions CQZStackWin::Settings() const {
    return WindowStackSettings(*this, options);
}

void CQZStackWin::Apply(const StackOptions& settings) {
    ApplyStackSettings(*this, options, rankMember, settings);
}

void CQZStackWin::TakeStart(ViewStart& start) {
    // A start that carries another kind of dialog, or none, fails the cast and leaves the settings
    // alone; OnInitialUpdate then fills them in if there is still no member.
    if (auto* dialog = dynamic_cast<QZStackDlg*>(start.options)) Apply(dialog->options);
}

void CQZStackWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    // Settings that already name a member are kept. Without one the window's defaults are needed
    // before the build, because BuildPicture draws nothing while rankMember is null.
    if (!rankMember && analysisShown) Apply(StackOptions::ForWindow(*analysisShown));
    {
        CWaitCursor wait;
        BuildPicture();
    }
    title = MakeTitle();
    SizeToPicture(0);
}

bool CQZStackWin::ApplyOptions() {
    auto* dialog = theMainFrame ? dynamic_cast<QZStackDlg*>(theMainFrame->nextViewDialog) : nullptr;
    if (dialog && dialog->options.detailsAsSpreadsheet) {
        ViewStart start;
        theMainFrame->OpenView(IDR_RANKING_DETAILS, start, CMainFrame::CaptionFrom::kSpreadView);
        return false;
    }
    // With no stacked-bar dialog waiting, the settings go back to those ForWindow gives for the
    // analysis.
    if (dialog)
        Apply(dialog->options);
    else if (analysisShown)
        Apply(StackOptions::ForWindow(*analysisShown));
    return true;
}

CDialog* CQZStackWin::CreateOptionsDialog() {
    return new QZStackDlg(theMainFrame, Settings());
}

void CQZStackWin::BuildPicture() {
    if (!analysisShown || !rankMember) return;
    CWaitCursor wait; // the segment utilities, the group sweep and the simulations
    ComputeRanking();
    ComputeSegmentShares();
    ComputeGroupRange();
    // Reset here and not in LayOut, because LayOutAgain runs LayOut a second time and relies on
    // the widths noted so far. Three places are enough for names, levels and utilities, the
    // longest list ListColumnKinds gives.
    knownWidest_.assign(3, 0);
    LayOut();
}

void CQZStackWin::ComputeRanking() {
    // The set's weights are brought up to date before RankAgain works with them.
    if (tradeset* set = ViewPrefSet()) set->calcws();
    // The bar scale is taken anew only when RankAgain returns true; otherwise the scale of the
    // earlier ranking stays in force.
    if (RankAgain(ranking, *analysisShown, rankMember, sortKey1, sortDir1))
        topUtility = BarScaleTop(ranking.utilities);
}

void CQZStackWin::ComputeSegmentShares() {
    auto* g = dynamic_cast<goal*>(rankMember);
    // Segments are the parts of a goal. For any other member stacking is switched off in options
    // itself, so FirstRows, LayOut and DrawBars all take the plain-bar path later in the build.
    if (!g) options.showStacked = false;
    std::vector<member*> members;
    if (options.showStacked)
        members = SegmentMembers(*analysisShown, g, options.segmentsAreMembers);
    ComputeSegmentSharesAgain(segments, *analysisShown, std::move(members), true,
                              options.segmentsToShow, sortKey2, sortDir2);
}

void CQZStackWin::ComputeGroupRange() {
    tradeset* set = ViewPrefSet();
    // Emptied first, so that a range swept for an earlier build does not linger when the option is
    // off or the set is no group.
    groupRange = {};
    if (options.showGroupRange && set && set->grpsize() > 0)
        groupRange = SweepGroupRange(*analysisShown, set, rankMember);
}

// Places an entry either down the columns or along the rows. With 7 entries there are (7 + 2) / 3
// = 3 rows: entry 5 goes to column 1, row 2 when filled by columns, and to row 1, column 2 when
// filled by rows. The minimum of one row keeps the division valid when there are no entries.
CQZStackWin::LegendCell CQZStackWin::GetLegendCell(int entry, int column) const {
    const int n = segments.ShownCount() + (segments.hasOther ? 1 : 0);
    const int rows = std::max(1, (n + kLegendColumns - 1) / kLegendColumns);
    LegendCell cell;
    if (options.legendByColumns) {
        cell.column = entry / rows;
        cell.row = entry - cell.column * rows;
    } else {
        cell.row = entry / kLegendColumns;
        cell.column = entry % kLegendColumns;
    }
    cell.inColumn = cell.column == column;
    return cell;
}

std::u16string CQZStackWin::StackColorName(int number) {
    // The remainder is taken before the final one is added: number 12 gives 13 % 14 + 1 = 14,
    // number 13 gives 14 % 14 + 1 = 1, and number 14 is back at 2.
    return base::format(u"Stack %d", (number + 1) % kStackColours + 1);
}

void CQZStackWin::SetStackColor(TGraphic* shape, int number) {
    SetFillColorByName(shape, StackColorName(number));
}

// Draws from the results already computed and computes none of them, so LayOutAgain can repeat it
// cheaply. The order matters: the columns fix where the bars start, the rows fix where the legends
// start, and the caption goes under the lowest of these.
void CQZStackWin::LayOut() {
    later_.Clear();
    laterCorner = {};
    AddTextLabel(25, 5, 25, base::format(u"Ranking for %s", rankMember->longname()), rankMember);
    const rankbars::RowSpan made = FirstRows();
    made_ = made;
    // The last row is laid out with the first: it counts in the columns' widths.
    if (const std::size_t n = ranking.order.size(); n > 0 && !made.Holds(n - 1))
        NoteWidths({{n - 1, n}});
    const int x0 = DrawListColumns(DrawFlagColumns(made), made) + 30;
    // Set to the axis before any bar is drawn, since the drawing methods only ever lower it.
    // KeepRightOfColumns compares it with x0 afterwards and gets firstBar as the place in the
    // picture where the bars begin.
    leftmost_ = x0;
    const int firstBar = picture->Count();
    DrawBars(x0, made);
    rankbars::KeepRightOfColumns(*this, firstBar, leftmost_, x0);
    NoteLaterRows(x0, made);
    // With no rows, the legends are placed as if the last row stood one step above the first.
    int lastY = ranking.order.empty() ? RowY(-1) : RowY(static_cast<int>(ranking.order.size()) - 1);
    if (!flags.empty()) lastY = DrawFlagLegend(lastY);
    if (options.showStacked) DrawSegmentLegend(lastY + 25);
    bool anyFailed = false;
    if (!options.showStacked && AnyScreening(*analysisShown))
        for (int x : ranking.order)
            anyFailed = anyFailed || analysisShown->a(x)->checkcut();
    if (anyFailed) rankbars::DrawFailedCutoffLegend(*this, *analysisShown, lastY);
    // Every label below the title was measured as its block was laid out, and the last row is
    // among the rows built: the bounds are those of the whole drawing.
    picture->FindBounds();
    // Bottom() depends on the bounds just found, so the caption has to come after FindBounds.
    AddPrefSetCaption(picture->Bottom() + 50, 25);
}

// A default RowSpan means every row. Partial layout needs an axis that is final from the start, as
// rows added later are drawn at the same x0.
rankbars::RowSpan CQZStackWin::FirstRows() {
    // A repeated layout takes the rows of the first one, even if the window has since been
    // scrolled.
    if (layingOutAgain_) return made_;
    if (options.showUncertainties || !groupRange.Empty()) return {};
    if (!options.showStacked)
        barsReach_ = longestBar_.Of(ranking, topUtility);
    else if (!StackedBarsStayRight())
        return {};
    return later_.InWindow(*this);
}

// Goes through the segments of all alternatives, not just the visible ones, since a hidden row
// could still move the axis. A negative part counts only if it ends below zero: 30 then -10 ends
// at 20 and stays right, while -10 first ends at -10. The search stops at the first such bar; the
// reach is then incomplete, but FirstRows does not use it.
bool CQZStackWin::StackedBarsStayRight() {
    if (SameBits({reach_.top}, {topUtility}) &&
        SameUtilities(reach_.utilities, reach_.mark, ranking.utilities, ranking.mark) &&
        reach_.segments.SameParts(segments)) {
        barsReach_ = reach_.reach;
        return !reach_.left;
    }
    int reach = 0;
    bool left = false;
    for (std::size_t x = 0; x < ranking.utilities.size() && !left; ++x)
        ForEachSegment(static_cast<int>(x), [&](int from, int width, int) {
            left = left || from + width < 0;
            reach = std::max(reach, std::max(from, from + width));
        });
    reach_ = {topUtility, ranking.utilities, ranking.mark, segments, reach, left};
    barsReach_ = reach;
    return !left;
}

void CQZStackWin::NoteLaterRows(int x0, rankbars::RowSpan made) {
    const std::size_t n = ranking.order.size();
    later_.Note(*this, n, made, picture->Count(), {});
    if (!later_.Waiting()) return;
    // Must be set before AddMissingRows, because AddRows draws the last row's bar from it.
    barsX_ = x0;
    // The last row is built as well: the legends and the caption go below it. The scroll
    // sizes reach the longest bar and that row.
    AddMissingRows({n - 1, n});
    // Bars end 20 below their row's y, so this corner takes in the last row as well as the longest
    // bar.
    laterCorner = CPoint(x0 + barsReach_, RowY(static_cast<int>(n) - 1) + 20);
}

void CQZStackWin::AddRows(rankbars::RowSpan rows) {
    DrawFlagCells(rows);
    for (const auto& [x, kind] : columns_)
        rankbars::AddListRows(*this, x, *analysisShown, ranking, kind,
                              dynamic_cast<measure*>(rankMember), rows, &memo_);
    DrawBars(barsX_, rows);
}

// Widths are checked before anything is added, so the new rows go into columns that already fit
// them. LayOutAgain clears and refills later_, which is why the span is handed to later_ once more
// instead of using the runs found earlier.
void CQZStackWin::AddMissingRows(rankbars::RowSpan span) {
    if (!analysisShown) return;
    const std::vector<rankbars::RowSpan> runs = later_.Missing(*this, span);
    if (runs.empty()) return;
    if (NoteWidths(runs)) LayOutAgain();
    later_.AddMissing(*this, span, [this](rankbars::RowSpan run) { AddRows(run); });
}

// The order must match the column calls in DrawListColumns: NoteWidths uses one index for these
// kinds, knownWidest_, columns_ and columnRight_.
std::vector<rankbars::ListColumn> CQZStackWin::ListColumnKinds() const {
    using rankbars::ListColumn;
    if (dynamic_cast<measure*>(rankMember))
        return {ListColumn::names, ListColumn::levels, ListColumn::utilities};
    return {ListColumn::names, ListColumn::utilities};
}

bool CQZStackWin::NoteWidths(const std::vector<rankbars::RowSpan>& runs) {
    const std::vector<rankbars::ListColumn> kinds = ListColumnKinds();
    bool wider = false;
    for (std::size_t c = 0; c < kinds.size(); ++c) {
        const std::int32_t widest =
            rankbars::WidestCell(*this, *analysisShown, ranking, kinds[c],
                                 dynamic_cast<measure*>(rankMember), runs, &memo_);
        knownWidest_[c] = std::max(knownWidest_[c], widest);
        // Columns not laid out yet take the width when they are.
        if (c < columns_.size())
            wider = wider || pxg::sat32(int64_t{columns_[c].first} + widest) > columnRight_[c];
    }
    return wider;
}

void CQZStackWin::LayOutAgain() {
    // Copied out first, because FreePictures clears later_ and with it the record of the rows
    // added since the build.
    const std::vector<rankbars::RowSpan> added = later_.Added();
    FreePictures();
    layingOutAgain_ = true;
    LayOut();
    layingOutAgain_ = false;
    // These rows go straight to later_ and not through AddMissingRows: their widths were noted
    // when they first came, and another width check could start a layout within this one.
    for (const rankbars::RowSpan run : added)
        later_.AddMissing(*this, run, [this](rankbars::RowSpan r) { AddRows(r); });
    // The scroll sizes reach the bars moved right.
    SizeToPicture(0);
}

void CQZStackWin::BuildArea(const pxg::TMathRect& area) {
    AddMissingRows(later_.Between(area.Top(), area.Bottom()));
}

void CQZStackWin::CompletePicture() {
    // Once every row is in the picture, clearing later_ leaves nothing for a later BuildArea to
    // add.
    AddMissingRows({});
    later_.Clear();
}

void CQZStackWin::FreePictures() {
    RankingView::FreePictures();
    later_.Clear();
}

// The flag columns' headers and the flags of the rows in made; returns where the list columns
// start.
int CQZStackWin::DrawFlagColumns(rankbars::RowSpan made) {
    flags.clear();
    // An analysis without flags switches the option off in the window's settings, not just for
    // this build.
    if (options.showFlags && analysisShown->numflags() == 0) options.showFlags = false;
    if (!options.showFlags) return 25;
    flags = FlagMeasures(*analysisShown, sortKey2, sortDir2);
    labelarr headers;
    for (std::size_t k = 0; k < flags.size(); ++k)
        headers.Add(AddTextLabel(FlagX(k), rankbars::kHeaderY, 25,
                                 base::format(u"F%d", static_cast<int>(k) + 1), flags[k]));
    DrawFlagCells(made);
    // The 20 added also clears the flag circles, which are 20 wide and start at the same x as
    // their header.
    return headers.CalcCorners(space.get(), port.get()) + 20;
}

void CQZStackWin::DrawFlagCells(rankbars::RowSpan rows) {
    for (std::size_t k = 0; k < flags.size(); ++k) {
        const int x = FlagX(k);
        measure* m = flags[k];
        // A span for every row can run past the ranking, so its end is cut to the number of
        // alternatives.
        for (std::size_t row = rows.first; row < std::min(rows.last, ranking.order.size()); ++row) {
            const int label = FlagLabel(analysisShown->a(ranking.order[row]), m);
            // A negative label means there is no flag to show and the cell stays empty; a label
            // without a colour still gets a circle, in the background colour.
            if (label < 0) continue;
            const int colour = FlagColour(m, label);
            const int y = RowY(static_cast<int>(row));
            rankbars::AddFilled(*this, makeellipse(x, y, x + 20, y + 20, 0, nullptr),
                                colour == kNoFlagColour ? GetViewColor(u"Background")
                                                        : static_cast<COLORREF>(colour),
                                true);
        }
    }
}

int CQZStackWin::FlagX(std::size_t k) {
    return 25 + 40 * static_cast<int>(k);
}

// Alternatives, levels (for a measure) and utilities; returns the right edge.
int CQZStackWin::DrawListColumns(int x, rankbars::RowSpan made) {
    analysis& a = *analysisShown;
    auto* meas = dynamic_cast<measure*>(rankMember);
    using rankbars::ListColumn;
    columns_.clear();
    columnRight_.clear();
    auto column = [&](int at, const std::u16string& header, ListColumn kind) {
        // The column is recorded before it is drawn, so that columns_.size() - 1 is its own place
        // in knownWidest_.
        columns_.emplace_back(at, kind);
        columnRight_.push_back(rankbars::DrawListColumn(
            *this, at, header, a, ranking, kind, meas, made, &memo_, rankbars::Sizing::sampled,
            knownWidest_[columns_.size() - 1]));
        return columnRight_.back();
    };
    int right = column(x, a.word(vocab::alternative), ListColumn::names);
    if (meas) right = column(right + 30, a.word(vocab::level), ListColumn::levels);
    return column(right + 30, a.word(vocab::utility), ListColumn::utilities);
}

void CQZStackWin::DrawBars(int x0, rankbars::RowSpan rows) {
    for (std::size_t k = rows.first; k < std::min(rows.last, ranking.order.size()); ++k) {
        const int x = ranking.order[k];
        const int y = RowY(static_cast<int>(k));
        alter* alt = analysisShown->a(x);
        if (options.showStacked)
            DrawStackedBar(x0, y, x);
        else
            rankbars::DrawPlainBar(*this, x0, y, ranking.utilities[x], topUtility, alt->checkcut());
        // Only alternatives with probabilities on this member are simulated, and the spread is
        // skipped if the simulation leaves no results. The spread may run left of the axis, so it
        // takes part in leftmost_.
        if (options.showUncertainties && alt->findprobs(rankMember)) {
            alt->simulate(rankMember, true, ViewPrefSet());
            if (alt->results)
                leftmost_ = std::min(leftmost_, rankbars::DrawUncertaintySpread(
                                                    *this, x0, y, topUtility, *alt->results));
        }
        if (!groupRange.Empty())
            leftmost_ = std::min(leftmost_,
                                 rankbars::DrawGroupRange(*this, x0, y, topUtility,
                                                          groupRange.low[x], groupRange.high[x]));
    }
}

void CQZStackWin::DrawStackedBar(int x0, int y, int alternative) {
    // Parts follow one another from the axis, each starting where the last ended, so checking the
    // end of each part is enough to find the leftmost point.
    ForEachSegment(alternative, [&](int from, int width, int number) {
        leftmost_ = std::min(leftmost_, x0 + from + width); // a negative part runs left
        TRectangle* r = makerect(x0 + from, y + 2, x0 + from + width, y + 20, 0, nullptr);
        SetStackColor(r, number);
        picture->Add(r);
    });
}

// The flag legend below the rows; returns the y of its last line.
int CQZStackWin::DrawFlagLegend(int y) {
    y += 50;
    for (std::size_t k = 0; k < flags.size(); ++k, y += 25) {
        measure* m = flags[k];
        labelarr line;
        line.Add(AddTextLabel(25, y, 20,
                              base::format(u"Flag %d: %s, ", static_cast<int>(k) + 1, m->name())));
        int x = line.CalcCorners(space.get(), port.get()) + 10;
        for (int label = 0; label < m->numlabels(); ++label) {
            const int colour = FlagColour(m, label);
            // Levels without a flag colour are left out of the legend, although their cells in the
            // table do get a circle.
            if (colour == kNoFlagColour) continue;
            rankbars::AddFilled(*this, makeellipse(x, y, x + 20, y + 20, 0, nullptr),
                                static_cast<COLORREF>(colour), true);
            x += 25;
            line.Add(AddTextLabel(x, y, 20, m->labels->str(label)));
            x = line.CalcCorners(space.get(), port.get()) + 10;
        }
    }
    return y - 25;
}

void CQZStackWin::AddLegendEntry(int x, int baseY, int row, int number, const std::u16string& text,
                                 namedclass* model, labelarr& column) {
    const int top = baseY + 25 * row;
    TRectangle* r = makerect(x, top + 40, x + 20, top + 55, 0, nullptr);
    SetStackColor(r, number);
    picture->Add(r);
    column.Add(AddTextLabel(x + 30, top + 35, 20, text, model));
}

// Entries are numbered as ForEachSegment numbers the parts, shown segments in display order and
// then the rest together, so an entry's number picks the same colour as its part of the bar. Both
// must change together.
void CQZStackWin::DrawSegmentLegend(int baseY) {
    std::vector<int> shown;
    for (int i : segments.displayOrder)
        if (segments.IsShown(i)) shown.push_back(i);
    const int entries = static_cast<int>(shown.size()) + (segments.hasOther ? 1 : 0);
    int x = 25;
    for (int column = 0; column < kLegendColumns; ++column) {
        labelarr labels;
        for (int entry = 0; entry < entries; ++entry) {
            const LegendCell cell = GetLegendCell(entry, column);
            if (!cell.inColumn) continue;
            // Reached only when hasOther added the extra entry; it has no member behind it, so its
            // label gets a null model.
            const bool other = entry == static_cast<int>(shown.size());
            member* m = other ? nullptr : segments.members[shown[entry]];
            AddLegendEntry(x, baseY, cell.row, entry, other ? u"Other" : m->name(), m, labels);
        }
        // The next column starts right of this one's widest label. Empty columns come last under
        // either way of filling, so their measure places nothing.
        x = labels.CalcCorners(space.get(), port.get()) + 30;
    }
}
