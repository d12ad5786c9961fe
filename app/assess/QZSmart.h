// QZSmart: the SMART swing-weight window. Each member's swing, from its least to its most
// preferred level, is typed (0 to 100) or set by dragging the end of its bar (400 units at
// 100); the weights are the swings over their sum. Swing changes go on the main frame's undo
// list (kinds 16 typed, 17 dragged) for as long as the window is open.
#pragma once

#include <memory>

#include "app/assess/DirectAssWin.h"
#include "app/shell/UndoItem.h"
#include "app/views/WtBar.h"

class smartmuf;

class QZSmart : public DirectAssWin, public AssessUndoTarget {
public:
    static constexpr int kSwingBarLength = 400;

    QZSmart();
    ~QZSmart() override;

    void BuildPicture() override;
    void UpdateActiveEdit() override;
    void AddInstructions() override;
    void AddValueHeading(int y, int x) override;
    bool IsGroupValue(int member) override;
    void CollectValues() override;
    void StoreMethodData() override;
    void InitMethod() override;
    void OnBeginGroupAssessment() override;
    void OnEndGroupAssessment() override;

    // ---- the swing operations: the bars' scale, and the drag that sets a member's swing ----
    virtual void NormalizeConstants(int slot);
    virtual void AddScale(int y, int x);
    virtual void DragTo(CPoint point);
    virtual void StartDrag(CPoint point, unsigned flags);
    virtual void EndDrag();
    // The swing the dragged bar's length gives: whole, 0 to 100.
    virtual int SwingFromDrag();
    virtual void ApplyDrag();
    // A bar of that length in drawing units stands for this swing.
    static int SwingOfLength(int length);

    // ---- undo (kinds 16 and 17) ----
    void SetSwing(double swing, int member) override;
    void SetBarSwing(double swing, int row) override;

    // ---- state ----
    int hoveredBar = -1;
    wtbararr bars;
    smartmuf* smart = nullptr;
    std::unique_ptr<nvect> swings;
    bool firstBuild = true;
    bool barDragging = false;
    int dragLength = 0; // the rubber band's length while dragging

protected:
    void OnDestroy() override;
    void OnMouseMove(unsigned flags, CPoint point) override;
    void OnLButtonDown(unsigned flags, CPoint point) override;
    void OnLButtonUp(unsigned flags, CPoint point) override;
    // A bar drag whose capture went elsewhere ends where it began.
    void OnCaptureChanged(CWnd* wnd) override;

private:
    void ShowSwing(int row, double swing);
    // The bar goes back to the swing its box shows; nothing is recorded.
    void CancelBarDrag();
    double dragStartSwing_ = 0.0; // the box's swing when the drag began, for Undo
};
