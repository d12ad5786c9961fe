// CSplitterFrame: the MDI child window of dynamic sensitivity, two views one above the other.
#pragma once

#include <functional>

#include "app/shell/CChildFrame.h"

class CSplitterFrame;

// The views of a splitter frame keep a pointer back to it; the lower one handles Restore
// Weights (212) and Save Weights (210).
class SplitterPane {
public:
    virtual ~SplitterPane() = default;
    virtual void SetSplitterFrame(CSplitterFrame* frame) = 0;
};

// A child frame like the others: its caption is the one its opener gives, never the
// document's title, and it is told apart from windows of the same caption.
class CSplitterFrame : public CChildFrame {
public:
    using ViewFactory = std::function<CView*()>;

    // lowerPane makes the view of row 1; the template's view goes in row 0.
    explicit CSplitterFrame(ViewFactory lowerPane);

    bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* context) override;
    bool CanShowOnTaskBarTabs() const override { return true; }

    // Restore Weights and Save Weights act on the lower pane whichever pane is active.
    void RestoreWeights();
    void SaveWeights();

    CSplitterWnd& Splitter() { return splitter_; }
    CView* UpperPane() const { return upper_; }
    CView* LowerPane() const { return lower_; }

protected:
    void OnSize(int type, int cx, int cy) override;

private:
    void ForwardToLowerPane(int command);

    ViewFactory lowerFactory_;
    CSplitterWnd splitter_;
    bool created_ = false;
    CView* upper_ = nullptr;
    CView* lower_ = nullptr;
};
