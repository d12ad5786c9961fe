// Dynamic sensitivity: one window of two panes. The ranking pane (DynamicSensBottom, above) is
// the stacked-bar ranking under a working copy of the current preference set; the weights
// pane (DynamicSensTop, below) shows one bar per member whose length is its weight. Dragging a
// bar's end or typing a weight changes the working copy, the other weights rescaled to keep
// the whole, and the ranking follows. Restore Weights takes a fresh copy, Save Weights adds the
// copy to the analysis as a new preference set.
#pragma once

#include <memory>
#include <vector>

#include "app/results/CQZStackWin.h"
#include "app/shell/CSplitterFrame.h"
#include "app/views/CQZNAssess.h"
#include "app/views/WtBar.h"

class CDC;
class goal;
class member;
class muf;
class tradeset;
namespace pxg {
class TRectangle;
}

class DynamicSensBottom;

class DynamicSensTop : public CQZNAssess, public SplitterPane {
public:
    DynamicSensTop();
    ~DynamicSensTop() override;

    ViewKind GetViewKind() const override { return kDynamicSensitivity; }
    void SetSplitterFrame(CSplitterFrame* frame) override { splitter = frame; }
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void BuildPicture() override;
    void BuildLocalPicture();
    void UpdateActiveEdit() override;

    // ---- the working set ----
    // A full copy of the current set: in local mode each additive MUF without interactions
    // becomes a direct MUF with its weights; in global mode one direct MUF on the overall goal
    // holds every measure at its overall weight. The members' overall weights follow it.
    void MakeWorkingSet();
    // Remakes the working set when members or alternatives came or went since it was made.
    void FollowAnalysis();
    void ObjectsRemoved(const std::vector<const void*>& objects) override;
    // The member's weight in the MUF of the working set that holds it; in global mode a goal's
    // is the sum of the measures under it; -1 otherwise.
    double WorkingWeight(member* m);
    // Gives the member the weight x, the others rescaled so the weights stay a whole.
    void SetWeight(member* m, double x);
    // The dragged outline's length as a whole percentage, 0 to 1.
    double DraggedWeight() const;

    // ---- commands ----
    void OnRestoreWeights();
    void OnSaveWeights();
    void OnLocalWeights();
    void OnUpdateLocalWeights(CCmdUI* ui);

    // The ranking pane of the window (null while the frame is being made).
    DynamicSensBottom* RankingPane() const;

    std::unique_ptr<tradeset> working;
    bool localMode = false;
    wtbararr bars;
    int hoveredRow = -1;
    int editedRow = -1;
    int resortCount = 1;
    bool editOpen = false;
    bool applyingEdit = false;
    // The drag: the outline on a client DC held across the mouse messages.
    std::unique_ptr<pxg::TRectangle> dragOutline;
    std::unique_ptr<CDC> dragDC;
    pxg::TGPoint dragStart;
    std::unique_ptr<pxg::TGPoint> dragStartCopy;
    bool barDragging = false;
    CSplitterFrame* splitter = nullptr;
    DynamicSensBottom* pairedRanking = nullptr;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnMouseMove(unsigned flags, CPoint point) override;
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    // A bar drag whose capture went elsewhere ends at its last step.
    void OnCaptureChanged(CWnd* wnd) override;

private:
    void BeginDrag(CPoint point);
    // Ends a bar drag that lost its mouse (the capture went, or a move came without the
    // button): the weight stays as the last step left it.
    void AbandonDrag();
    void DragTo(CPoint point);
    void EndDrag();
    void ApplyDrag();
    // Applies the dragged weight to the weights as they were when the drag began and lets the
    // ranking pane follow at its next paint.
    void PreviewDrag();
    void OpenWeightEdit();
    void RebuildBoth();
    // Rows: every goal but the overall one in goal order, then every measure.
    void AddRow(member* m, int x, int y, double length, double shown);
    void ReportFailure(const char* what, const std::exception& e);

    std::unique_ptr<qzint> goalOrder_, measureOrder_, memberOrder_;
    // The working set's weights (every MUF's) when the drag began.
    std::vector<std::vector<double>> dragBase_;
    int madeAlternatives_ = -1, madeMembers_ = -1;
    // The working set names an object that has been deleted since it was made (a count alone
    // misses a deletion followed by an addition).
    bool workingStale_ = false;
};

class DynamicSensBottom : public CQZStackWin, public SplitterPane {
public:
    DynamicSensBottom();

    ViewKind GetViewKind() const override { return kDynamicSensitivity; }
    void SetSplitterFrame(CSplitterFrame* frame) override { splitter = frame; }
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;
    // The weights pane, whose working set this pane ranks under.
    DynamicSensTop* WeightsPane() const;
    // Links two panes made without a frame (benchmarks); a frame links its own panes.
    static void Pair(DynamicSensTop& weights, DynamicSensBottom& ranking);
    // Rebuilds at the next paint (the live drag asks at most once per paint).
    void RequestRebuild();

    CSplitterFrame* splitter = nullptr;
    DynamicSensTop* pairedWeights = nullptr;
    bool rebuildPending = false;

protected:
    const CommandMap& GetCommandMap() const override;
    void ComputeRanking() override;
    void ComputeSegmentShares() override;
    void OnLButtonDown(unsigned flags, CPoint point) override {}
    void OnLButtonUp(unsigned flags, CPoint point) override {}

    // The caption names the working set the ranking is built under.
    tradeset* CaptionPrefSet() override;

private:
    tradeset* WorkingSet() const;
    void OnRestoreWeights();
    void OnSaveWeights();
    void OnLocalWeights();
    void OnUpdateLocalWeights(CCmdUI* ui);
};
