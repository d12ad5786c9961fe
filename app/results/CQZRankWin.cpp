/*
 * Draws the ranking on one goal or measure as list columns with bars, and writes it as text for
 * that member or for all. BuildPicture works out the numbers, LayOut draws a first span of rows,
 * and NoteLaterRows leaves the others to later_. BuildArea adds waiting rows as they come into
 * view and CompletePicture adds the remainder, both through AddMissingRows, which lays everything
 * out again if a new row needs a wider column. Rows added later reuse the ranking, bar scale and
 * column positions of the current build, so these have to stay in step with the picture.
 */
#include "app/results/CQZRankWin.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"
#include "app/results/QZRankDlg.h"
#include "app/results/RankBars.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/ViewStart.h"
#include "base/format.h"
#include "graphics/TMathRect.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/core/strvect.h"
#include "model/prefs/altutilities.h"
#include "model/prefs/tradeset.h"
#include "platform/core/CDC.h"
#include "platform/core/Cursors.h"

CQZRankWin::CQZRankWin() {
    viewId = IDR_RANKING_RESULTS;
    textOutput = true;
    sortKind = SORT_KIND_ALTERNATIVES;
    sortKey1 = IDC_SORT_VALUE;
    sortDir1 = IDC_SORT_DESCENDING;
    rowKind = columnKind = cid::alter;
}

void CQZRankWin::TakeStart(ViewStart& start) {
    // Any other kind of options dialog leaves the defaults, and OnInitialUpdate then falls back to
    // goal 0.
    if (auto* dialog = dynamic_cast<QZRankDlg*>(start.options)) {
        rankMember = dialog->rankMember;
        showUncertainties = dialog->showUncertainties;
        showGroupRange = dialog->showGroupRange;
    }
}

void CQZRankWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    if (!rankMember && analysisShown) rankMember = analysisShown->g(0);
    BuildPicture();
    title = MakeTitle();
    SizeToPicture(0);
}

void CQZRankWin::BuildPicture() {
    analysis* a = analysisShown;
    if (!a || !rankMember) return;
    CWaitCursor wait; // the utilities, the group sweep and the simulations may take a while
    tradeset* set = ViewPrefSet();
    if (set) set->calcws();
    // The bar scale is worked out again only when RankAgain reports true; otherwise the last one
    // still serves.
    if (RankAgain(ranking, *a, rankMember, sortKey1, sortDir1))
        topUtility = BarScaleTop(ranking.utilities);
    // Emptied first, so that turning the option off, or a set without a group, leaves no old range
    // for FirstRows and LayOut to find.
    groupRange = {};
    if (showGroupRange && set && set->grpsize() > 0)
        groupRange = SweepGroupRange(*a, set, rankMember);
    // One entry each for names, utilities and levels. A new build forgets the widths noted before,
    // whereas LayOutAgain calls LayOut directly in order to keep them.
    knownWidest_.assign(3, 0);
    // FirstRows looks at groupRange, so the sweep has to be done by now.
    LayOut(FirstRows());
}

// Serves both a fresh build and a repeat with wider columns. The columns are drawn left to right
// because each starts 30 units past the right edge of the one before, and the bars start 30 past
// the last.
void CQZRankWin::LayOut(rankbars::RowSpan made) {
    using namespace rankbars;
    analysis& a = *analysisShown;
    auto* meas = dynamic_cast<measure*>(rankMember);
    later_.Clear();
    laterCorner = {};
    AddTextLabel(25, 5, 25, base::format(u"Ranking for %s", rankMember->longname()), rankMember);
    if (meas) AddTextLabel(25, 35, 25, base::format(u"(%s)", meas->getunits()));

    made_ = made;
    columnX_.clear();
    columnRight_.clear();
    auto column = [&](int x, const std::u16string& header, ListColumn kind) {
        // Pushed before the drawing call, whose width lookup uses the new size less one as this
        // column's index.
        columnX_.push_back(x);
        columnRight_.push_back(DrawListColumn(*this, x, header, a, ranking, kind, meas, made,
                                              &memo_, Sizing::sampled,
                                              knownWidest_[columnX_.size() - 1]));
        return columnRight_.back();
    };
    int right = column(25, a.word(vocab::alternative), ListColumn::names);
    right = column(right + 30, a.word(vocab::utility), ListColumn::utilities);
    if (meas) right = column(right + 30, a.word(vocab::level), ListColumn::levels);
    const int x0 = right + 30;

    bool anyFailed = false;
    int leftmost = x0;
    // Marks where the bars begin in the picture, after the list columns, for KeepRightOfColumns
    // below.
    const int firstBar = picture->Count();
    const std::size_t n = ranking.order.size();
    // Without alternatives the caption still sits at 150.
    int y = n == 0 ? 100 : RowY(static_cast<int>(n) - 1);
    const bool screening = AnyScreening(a);
    const BarColours colours(*this);
    // Only screening needs to see every row: the legend tells of failures off the screen too.
    const RowSpan visited = screening ? RowSpan{} : made;
    for (std::size_t k = visited.first; k < std::min(visited.last, n); ++k) {
        // A row off the screen is checked for the legend, which needs one failure only.
        if (anyFailed && !made.Holds(k)) continue;
        const int x = ranking.order[k];
        alter* alt = a.a(x);
        const int rowY = RowY(static_cast<int>(k));
        const bool failed = screening && alt->checkcut();
        anyFailed = anyFailed || failed;
        // From here on only rows being built now. With rows 0 to 19 built out of 200, row 50 gets
        // this far just for its cutoff check, and only while no failure has been found.
        if (!made.Holds(k)) continue;
        DrawPlainBar(*this, x0, rowY, ranking.utilities[x], topUtility, failed, &colours);
        if (showUncertainties && alt->findprobs(rankMember)) {
            alt->simulate(rankMember, true, nullptr);
            // The simulation may leave no results, in which case the row has its plain bar alone.
            if (alt->results)
                leftmost = std::min(
                    leftmost, DrawUncertaintySpread(*this, x0, rowY, topUtility, *alt->results));
        }
        // The ranges are indexed by alternative, not by rank.
        if (!groupRange.Empty())
            leftmost = std::min(leftmost, DrawGroupRange(*this, x0, rowY, topUtility,
                                                         groupRange.low[x], groupRange.high[x]));
    }
    // How far the spreads and ranges reach left is known only after the last row; leftmost still
    // equal to x0 means that none passed the axis.
    KeepRightOfColumns(*this, firstBar, leftmost, x0);
    // Comes before the legend and caption, because it hands later_ the picture's present count of
    // graphics.
    NoteLaterRows(x0, made);
    if (anyFailed) y = DrawFailedCutoffLegend(*this, a, y);
    AddPrefSetCaption(y + 50, 25);
}

rankbars::RowSpan CQZRankWin::FirstRows() {
    // Simulating or sweeping rankings return the empty span, which stands for every row.
    if (showUncertainties || !groupRange.Empty()) return {};
    return later_.InWindow(*this);
}

void CQZRankWin::NoteLaterRows(int barsX, rankbars::RowSpan made) {
    const std::size_t n = ranking.order.size();
    later_.Note(*this, n, made, picture->Count(), {});
    // With every row built, laterCorner keeps the zero that LayOut gave it.
    if (!later_.Waiting()) return;
    barsX_ = barsX;
    // The scroll sizes reach the longest bar and the last row, built or not.
    laterCorner = CPoint(barsX + longestBar_.Of(ranking, topUtility), rankbars::RowY(static_cast<int>(n) - 1) + 20);
}

void CQZRankWin::AddRows(rankbars::RowSpan rows) {
    using namespace rankbars;
    analysis& a = *analysisShown;
    auto* meas = dynamic_cast<measure*>(rankMember);
    // In the order LayOut adds its columns. A goal has two columns and a measure three, so levels
    // are reached only when meas is set.
    const ListColumn kinds[] = {ListColumn::names, ListColumn::utilities, ListColumn::levels};
    for (std::size_t c = 0; c < columnX_.size(); ++c)
        AddListRows(*this, columnX_[c], a, ranking, kinds[c], meas, rows, &memo_);
    const bool screening = AnyScreening(a);
    const BarColours colours(*this);
    // The span must lie within the ranking, as its end isn't clipped here. Plain bars are enough,
    // since rankings with spreads or group ranges never leave rows waiting.
    for (std::size_t k = rows.first; k < rows.last; ++k) {
        const int x = ranking.order[k];
        DrawPlainBar(*this, barsX_, RowY(static_cast<int>(k)), ranking.utilities[x], topUtility,
                     screening && a.a(x)->checkcut(), &colours);
    }
}

void CQZRankWin::AddMissingRows(rankbars::RowSpan span) {
    if (!analysisShown) return;
    const std::vector<rankbars::RowSpan> runs = later_.Missing(*this, span);
    if (runs.empty()) return;
    // Widths are settled before any row is added; otherwise a long cell would run into the next
    // column.
    if (NoteWidths(runs)) LayOutAgain();
    // Asks later_ about the whole span again, because a new layout has cleared and refilled it
    // since runs was taken.
    later_.AddMissing(*this, span, [this](rankbars::RowSpan run) { AddRows(run); });
}

bool CQZRankWin::NoteWidths(const std::vector<rankbars::RowSpan>& runs) {
    const rankbars::ListColumn kinds[] = {rankbars::ListColumn::names,
                                          rankbars::ListColumn::utilities,
                                          rankbars::ListColumn::levels};
    bool wider = false;
    for (std::size_t c = 0; c < columnX_.size(); ++c) {
        const std::int32_t widest = WidestCell(*this, *analysisShown, ranking, kinds[c],
                                               dynamic_cast<measure*>(rankMember), runs, &memo_);
        // Noted for every column before the answer is returned, so one new layout covers all that
        // must widen.
        knownWidest_[c] = std::max(knownWidest_[c], widest);
        // A column at 25 with its right edge at 180 must widen for a cell of 170, since 195 is
        // past the edge. The sum is taken in 64 bits so that it can't overflow.
        wider = wider || pxg::sat32(int64_t{columnX_[c]} + widest) > columnRight_[c];
    }
    return wider;
}

void CQZRankWin::LayOutAgain() {
    // Copied first, because FreePictures clears later_.
    const std::vector<rankbars::RowSpan> added = later_.Added();
    const rankbars::RowSpan made = made_;
    FreePictures();
    LayOut(made);
    // Goes to later_ directly: AddMissingRows would check the widths again and could come back
    // here.
    for (const rankbars::RowSpan run : added)
        later_.AddMissing(*this, run, [this](rankbars::RowSpan r) { AddRows(r); });
    // The scroll sizes reach the bars moved right.
    SizeToPicture(0);
}

void CQZRankWin::BuildArea(const pxg::TMathRect& area) {
    // Only the vertical extent matters, as rows are built across their full width.
    AddMissingRows(later_.Between(area.Top(), area.Bottom()));
}

void CQZRankWin::CompletePicture() {
    // The empty span asks for every row still waiting.
    AddMissingRows({});
    later_.Clear();
}

void CQZRankWin::FreePictures() {
    RankingView::FreePictures();
    // The waiting rows belonged to the picture just dropped.
    later_.Clear();
}

strvect* CQZRankWin::GetTextLines() {
    // Yes writes every member, No only the window's own, and Cancel nothing.
    const int answer = AskYesNoCancel(u"Save results for all goals and measures?");
    if (answer == IDCANCEL || !analysisShown || !rankMember) return nullptr;
    auto* lines = new strvect;
    if (answer == IDYES) {
        for (int i = 0; i < analysisShown->nummembers(); ++i) {
            AddTextBlock(*lines, analysisShown->mem(i));
            lines->add(u"");
            lines->add(u"");
        }
    } else {
        AddTextBlock(*lines, rankMember);
    }
    AddPrefSetCaption(0, 25, lines);
    return lines;
}

// Every block lists the alternatives in the window's own order, even for another member, so the
// rows of different blocks line up but need not descend by that member's utility.
void CQZRankWin::AddTextBlock(strvect& lines, member* m) {
    analysis& a = *analysisShown;
    auto* meas = dynamic_cast<measure*>(m);
    const std::u16string& alternatives = a.word(vocab::alternative);
    if (meas) {
        AddTextLine(lines, base::format(u"Ranking for %s", meas->name()));
        AddTextLine(lines, base::format(u"(%s)", meas->getunits()));
        lines.add(u"");
        AddTextLine(lines, base::format(u"%s\t\t\t%s\t\t%s", alternatives, a.word(vocab::utility),
                                    a.word(vocab::level)));
    } else {
        AddTextLine(lines, base::format(u"Ranking for %s", m->longname()));
        lines.add(u"");
        AddTextLine(lines, base::format(u"%s\t\t\t%s", alternatives, a.word(vocab::utility)));
    }
    lines.add(u"");
    // The window's own member keeps the last build's utilities; others are worked out once.
    std::vector<double> utilities =
        m == rankMember ? ranking.utilities : altutilities(&a, m);
    bool anyFailed = false;
    for (int x : ranking.order) {
        alter* alt = a.a(x);
        const bool failed = alt->checkcut();
        anyFailed = anyFailed || failed;
        std::u16string line = base::format(u"%s%-25s\t\t%s", failed ? u"*" : u" ", alt->name(),
                                           UtilityText(utilities[x], &a));
        if (meas) line += base::format(u"\t\t%s", TakeText(alt->strlev(meas)));
        AddTextLine(lines, line);
    }
    if (anyFailed) {
        lines.add(u"");
        AddTextLine(lines, base::format(u"* = %s failed at least one cutoff", alternatives));
    }
}
