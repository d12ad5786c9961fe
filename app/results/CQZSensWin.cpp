/*
 * Ranks the alternatives by overall utility as it would be with one member's weight set to a
 * chosen percentage. PreCreateWindow takes the options and OnInitialUpdate builds the picture.
 * ComputeUtilities changes the model's weights, reads the utilities and puts the weights back;
 * LayOut then draws the rows in the window, and AddRows supplies the others when BuildArea or
 * CompletePicture asks. Picture, later rows and text share utilities, indexed by alternative, and
 * order, which lists alternatives by rank.
 */
#include "app/results/CQZSensWin.h"

#include <algorithm>
#include <memory>

#include "app/resources/ResourceIds.h"
#include "app/results/QZRankDlg.h"
#include "app/results/RankBars.h"
#include "app/results/SensitivityShared.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "app/shell/qznanalysis.h"
#include "app/views/RankingShared.h"
#include "base/format.h"
#include "graphics/TMathRect.h"
#include "graphics/TPicture.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/core/measure.h"
#include "model/core/qzint.h"
#include "model/core/qzutil.h"
#include "model/core/qzvect.h"
#include "model/core/setsort.h"
#include "model/core/strvect.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

using rankbars::RowY;

CQZSensWin::CQZSensWin() {
    viewId = IDR_RANKING_RESULTS;
    optionsDialogId = IDD_RANKING_SELECTION;
    textOutput = true;
    sortKind = SORT_KIND_ALTERNATIVES;
    sortKey1 = IDC_SORT_VALUE;
    sortDir1 = IDC_SORT_DESCENDING;
    rowKind = columnKind = cid::alter;
}

void CQZSensWin::Take(const QZRankDlg& dialog) {
    rankMember = dialog.rankMember;
    // Held to 0 to 100, so 130 becomes 100 and senweight gets a fraction from 0 to 1.
    percentWeight = std::clamp(dialog.percentWeight, 0.0, 100.0);
    title = MakeTitle();
}

bool CQZSensWin::ApplyOptions() {
    auto* dialog = theMainFrame ? dynamic_cast<QZRankDlg*>(theMainFrame->nextViewDialog) : nullptr;
    if (dialog) Take(*dialog);
    return true;
}

bool CQZSensWin::PreCreateWindow(CREATESTRUCT& cs) {
    // The options come first, since the test below needs the member they bring.
    ApplyOptions();
    if (theAnalysis && rankMember == theAnalysis->g(0)) {
        ShowError(u"Sensitivity not meaningful for OVERALL goal");
        // False stops the window from being created.
        return false;
    }
    return CMavQZNView::PreCreateWindow(cs);
}

// The caller owns the dialog, which opens on the present member.
CDialog* CQZSensWin::CreateOptionsDialog() {
    return new QZRankDlg(theMainFrame, rankMember);
}

void CQZSensWin::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    if (!rankMember && analysisShown) rankMember = analysisShown->m(0);
    {
        CWaitCursor wait;
        BuildPicture();
    }
    title = MakeTitle();
    SizeToPicture(0);
}

// Needs both the member and the analysis. A weight of 12.5 ends the line with "= 12.5 %".
std::u16string CQZSensWin::Heading() const {
    return base::format(u"Overall ranking with %s %s = %g %%", rankMember->longname(),
                        analysisShown->word(vocab::weight), percentWeight);
}

void CQZSensWin::ComputeUtilities() {
    analysis& a = *analysisShown;
    tradeset* set = ViewPrefSet();
    if (set) set->calcws();
    // Takes a fraction: 25 percent goes in as 0.25. This changes the shared model, so each utility
    // must be read between here and RestoreWeights.
    rankMember->senweight(percentWeight / 100.0);
    goal* overall = a.g(0);
    utilities.clear();
    qzvect values;
    for (int x = 0; x < a.numalts(); ++x) {
        utilities.push_back(overall->pu(a.a(x), nullptr, nullptr));
        values.add(utilities.back());
    }
    // The varied weights served this table only: the other windows see the assessed ones.
    RestoreWeights(a, set);
    // Starts below any real utility, so that the maximum is right even when all are negative.
    topUtility = -1e99;
    for (double u : utilities)
        topUtility = std::max(topUtility, u);
    // Bar lengths are divided by this, so it must not be zero; without alternatives it would still
    // be -1e99.
    if (topUtility == 0 || utilities.empty()) topUtility = 1;
    // The sorter's result is freed on return, so its indices are copied into order.
    std::unique_ptr<qzint> sorted(
        setsort(&a, nullptr, sortlist::alternatives, sortKey1, sortDir1, &values));
    order.clear();
    for (int k = 0; k < sorted->GetItemsInContainer(); ++k)
        order.push_back(sorted->i(k));
}

void CQZSensWin::BuildPicture() {
    if (!analysisShown || !rankMember) return;
    FreePictures();
    // Fills utilities and order, which LayOut reads.
    ComputeUtilities();
    LayOut();
}

void CQZSensWin::LayOut() {
    analysis& a = *analysisShown;
    AddTextLabel(25, 5, 25, Heading(), rankMember);
    AltRanking ranking{utilities, order};
    const rankbars::RowSpan made = later_.InWindow(*this);
    // Each column's right edge plus 30 starts the next. Both positions are kept in members so that
    // AddRows can put later rows in line.
    utilitiesX_ = rankbars::DrawListColumn(*this, namesX_, a.word(vocab::alternative), a, ranking,
                                           rankbars::ListColumn::names, nullptr, made) +
                  30;
    barsX_ = rankbars::DrawListColumn(*this, utilitiesX_, a.word(vocab::utility), a, ranking,
                                      rankbars::ListColumn::utilities, nullptr, made) +
             30;
    // Without a cutoff or label no alternative can fail one: nothing to check.
    const bool screening = AnyScreening(a);
    bool anyFailed = false;
    // Without alternatives this puts the interaction note at 150 and the caption at 200.
    int y = 100;
    int longest = 0;
    // Goes through every row, drawn or not, because the legend and the scroll sizes depend on all
    // of them.
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int x = order[k];
        y = RowY(static_cast<int>(k));
        const bool failed = screening && a.a(x)->checkcut();
        anyFailed = anyFailed || failed;
        if (made.Holds(k))
            rankbars::DrawPlainBar(*this, barsX_, y, utilities[x], topUtility, failed);
        // A utility of 0.5 against a top of 0.8 gives 0.625 of the full bar length. Zero and
        // negative utilities still count as 3 units.
        longest = std::max(longest, std::max(3, rankbars::BarUnits(rankbars::kBarLength *
                                                                   utilities[x] / topUtility)));
    }
    // The scroll sizes reach the longest bar and the last row, built or not.
    later_.Note(*this, order.size(), made, picture->Count(), CPoint(barsX_ + longest, y + 20));
    // The legend moves y down, so the note and caption below it keep their distance.
    if (anyFailed) y = rankbars::DrawFailedCutoffLegend(*this, a, y);
    AddInteractionNote(25, y + 50);
    AddPrefSetCaption(y + 100, 25);
}

// Draws at the positions LayOut stored and scales by the same topUtility, so later bars compare
// with those already there.
void CQZSensWin::AddRows(rankbars::RowSpan rows) {
    analysis& a = *analysisShown;
    AltRanking ranking{utilities, order};
    rankbars::AddListRows(*this, namesX_, a, ranking, rankbars::ListColumn::names, nullptr, rows);
    rankbars::AddListRows(*this, utilitiesX_, a, ranking, rankbars::ListColumn::utilities, nullptr,
                          rows);
    const bool screening = AnyScreening(a);
    for (std::size_t k = rows.first; k < rows.last; ++k) {
        const int x = order[k];
        rankbars::DrawPlainBar(*this, barsX_, RowY(static_cast<int>(k)), utilities[x], topUtility,
                               screening && a.a(x)->checkcut());
    }
}

void CQZSensWin::BuildArea(const pxg::TMathRect& area) {
    // Turns the painted area's top and bottom into rows; later_ passes on just those not built
    // yet.
    later_.AddMissing(*this, later_.Between(area.Top(), area.Bottom()),
                      [this](rankbars::RowSpan rows) { AddRows(rows); });
}

void CQZSensWin::CompletePicture() {
    // The empty span stands for every row.
    later_.AddMissing(*this, {}, [this](rankbars::RowSpan rows) { AddRows(rows); });
    later_.Clear();
}

void CQZSensWin::FreePictures() {
    RankingView::FreePictures();
    // The rows noted as waiting went with the picture.
    later_.Clear();
}

// Writes the utilities and order of the last build without computing them again, so the text
// agrees with the picture. The caller owns the lines.
strvect* CQZSensWin::GetTextLines() {
    if (!analysisShown || !rankMember) return nullptr;
    analysis& a = *analysisShown;
    auto* lines = new strvect;
    AddTextLine(*lines, Heading());
    lines->add(u"");
    AddTextLine(*lines, base::format(u"%s\t\t\t%s", a.word(vocab::alternative),
                                     a.word(vocab::utility)));
    lines->add(u"");
    bool anyFailed = false;
    for (int x : order) {
        alter* alt = a.a(x);
        if (!alt) continue;
        const bool failed = alt->checkcut();
        anyFailed = anyFailed || failed;
        // The asterisk or space takes one place, and the name is padded to 25 characters.
        AddTextLine(*lines, base::format(u"%s%-25s\t\t%s", failed ? u"*" : u" ", alt->name(),
                                         UtilityText(utilities[x], &a)));
    }
    if (anyFailed) {
        lines->add(u"");
        AddTextLine(*lines, base::format(u"* = %s failed at least one cutoff",
                                         a.word(vocab::alternative)));
    }
    AddInteractionNote(0, 0, lines);
    lines->add(u"");
    lines->add(u"");
    AddPrefSetCaption(0, 25, lines);
    return lines;
}
