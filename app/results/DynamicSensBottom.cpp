// The ranking pane of dynamic sensitivity: the stacked-bar ranking under the weights pane's
// working set, which it takes afresh for every build (the working set is not one of the
// analysis's preference sets, so the view base never makes it current).
#include "app/results/DynamicSens.h"

#include "app/resources/ResourceIds.h"
#include "app/results/SensitivityShared.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/core/goal.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Cursors.h"

DynamicSensBottom::DynamicSensBottom() {
    textOutput = false;
    sortKind = SORT_KIND_ROWS_AND_COLUMNS;
    rowKind = cid::alter;
    columnKind = cid::goal;
    viewId = IDR_STACKED_BAR_RANKING;
}

DynamicSensTop* DynamicSensBottom::WeightsPane() const {
    if (pairedWeights) return pairedWeights;
    return splitter ? dynamic_cast<DynamicSensTop*>(splitter->LowerPane()) : nullptr;
}

void DynamicSensBottom::Pair(DynamicSensTop& weights, DynamicSensBottom& ranking) {
    weights.pairedRanking = &ranking;
    ranking.pairedWeights = &weights;
}

tradeset* DynamicSensBottom::WorkingSet() const {
    DynamicSensTop* weights = WeightsPane();
    return weights ? weights->working.get() : nullptr;
}

tradeset* DynamicSensBottom::CaptionPrefSet() {
    tradeset* set = WorkingSet();
    return set ? set : CQZStackWin::CaptionPrefSet();
}

void DynamicSensBottom::OnInitialUpdate() {
    CMavQZNView::OnInitialUpdate();
    if (!rankMember && analysisShown) Apply(StackOptions::ForWindow(*analysisShown));
    {
        CWaitCursor wait;
        BuildPicture();
    }
    title = u"Dynamic Sensitivity";
    SizeToPicture(0);
}

void DynamicSensBottom::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    // The weights pane remakes its working set first when the analysis lost what it names.
    if (hint != 0)
        if (DynamicSensTop* weights = WeightsPane()) weights->FollowAnalysis();
    CQZStackWin::OnUpdate(sender, hint, hintObject);
}

void DynamicSensBottom::RequestRebuild() {
    rebuildPending = true;
    Invalidate(true);
}

void DynamicSensBottom::OnDraw(CDC* dc) {
    if (rebuildPending && !IsClosingForLoss()) {
        rebuildPending = false;
        FreePictures();
        BuildPicture();
    }
    CQZStackWin::OnDraw(dc);
}

void DynamicSensBottom::ComputeRanking() {
    tradeset* set = WorkingSet();
    if (!set || !analysisShown) return CQZStackWin::ComputeRanking();
    // The members' overall weights are the working set's while the window shows it.
    RestoreWeights(*analysisShown, set);
    ranking = RankAlternativesUnder(*analysisShown, rankMember, set, sortKey1, sortDir1);
    topUtility = BarScaleTop(ranking.utilities);
}

void DynamicSensBottom::ComputeSegmentShares() {
    tradeset* set = WorkingSet();
    auto* g = dynamic_cast<goal*>(rankMember);
    if (!g) options.showStacked = false;
    std::vector<member*> members;
    if (options.showStacked) members = SegmentMembers(*analysisShown, g, options.segmentsAreMembers);
    segments = ::ComputeSegmentShares(*analysisShown, std::move(members), true,
                                      options.segmentsToShow, sortKey2, sortDir2, set);
}

// ---- commands: the weights pane acts for both panes ----

const CommandMap& DynamicSensBottom::GetCommandMap() const {
    using M = CommandMap;
    using V = DynamicSensBottom;
    static const M map(CQZStackWin::GetCommandMap(),
                       {
                           M::On(ID_RESTORE_WEIGHTS, &V::OnRestoreWeights),
                           M::On(ID_SAVE_WEIGHTS, &V::OnSaveWeights),
                           M::On(ID_LOCAL_WEIGHTS, &V::OnLocalWeights),
                           M::OnUpdate(ID_LOCAL_WEIGHTS, &V::OnUpdateLocalWeights),
                       });
    return map;
}

void DynamicSensBottom::OnRestoreWeights() {
    if (splitter) splitter->RestoreWeights();
}

void DynamicSensBottom::OnSaveWeights() {
    if (splitter) splitter->SaveWeights();
}

void DynamicSensBottom::OnLocalWeights() {
    if (DynamicSensTop* weights = WeightsPane()) weights->OnLocalWeights();
}

void DynamicSensBottom::OnUpdateLocalWeights(CCmdUI* ui) {
    if (DynamicSensTop* weights = WeightsPane()) weights->OnUpdateLocalWeights(ui);
}
