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
#include "model/core/alter.h"
#include "model/core/analysis.h"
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
    optionsDialogId = 303;
    textOutput = true;
    sortKind = -2;
    sortKey1 = IDC_SORT_VALUE;
    sortDir1 = IDC_SORT_DESCENDING;
    rowKind = columnKind = 260;
}

void CQZSensWin::Take(const QZRankDlg& dialog) {
    rankMember = dialog.rankMember;
    percentWeight = std::clamp(dialog.percentWeight, 0.0, 100.0);
    title = MakeTitle();
}

bool CQZSensWin::ApplyOptions() {
    auto* dialog = theMainFrame ? dynamic_cast<QZRankDlg*>(theMainFrame->nextViewDialog) : nullptr;
    if (dialog) Take(*dialog);
    return true;
}

bool CQZSensWin::PreCreateWindow(CREATESTRUCT& cs) {
    ApplyOptions();
    if (theAnalysis && rankMember == theAnalysis->g(0)) {
        ShowError(u"Sensitivity not meaningful for OVERALL goal");
        return false;
    }
    return CMavQZNView::PreCreateWindow(cs);
}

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

std::u16string CQZSensWin::Heading() const {
    return base::format(u"Overall ranking with %s %s = %g %%", rankMember->longname(),
                        analysisShown->word(vocab::weight), percentWeight);
}

void CQZSensWin::ComputeUtilities() {
    analysis& a = *analysisShown;
    tradeset* set = ViewPrefSet();
    if (set) set->calcws();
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
    topUtility = -1e99;
    for (double u : utilities)
        topUtility = std::max(topUtility, u);
    if (topUtility == 0 || utilities.empty()) topUtility = 1;
    std::unique_ptr<qzint> sorted(
        setsort(&a, nullptr, sortlist::alternatives, sortKey1, sortDir1, &values));
    order.clear();
    for (int k = 0; k < sorted->GetItemsInContainer(); ++k)
        order.push_back(sorted->i(k));
}

void CQZSensWin::BuildPicture() {
    if (!analysisShown || !rankMember) return;
    FreePictures();
    ComputeUtilities();
    LayOut();
}

void CQZSensWin::LayOut() {
    analysis& a = *analysisShown;
    AddTextLabel(25, 5, 25, Heading(), rankMember);
    AltRanking ranking{utilities, order};
    int right = rankbars::DrawListColumn(*this, 25, a.word(vocab::alternative), a, ranking,
                                         rankbars::ListColumn::names);
    right = rankbars::DrawListColumn(*this, right + 30, a.word(vocab::utility), a, ranking,
                                     rankbars::ListColumn::utilities);
    const int x0 = right + 30;
    bool anyFailed = false;
    int y = 100;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int x = order[k];
        y = RowY(static_cast<int>(k));
        const bool failed = a.a(x)->checkcut();
        anyFailed = anyFailed || failed;
        rankbars::DrawPlainBar(*this, x0, y, utilities[x], topUtility, failed);
    }
    if (anyFailed) y = rankbars::DrawFailedCutoffLegend(*this, a, y);
    AddInteractionNote(25, y + 50);
    AddPrefSetCaption(y + 100, 25);
}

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
