/*
 * Splits a child frame into two rows, the upper view coming from the creation context and the
 * lower from the constructor's factory. Resizing shares the height equally between the rows, and
 * the weight commands go straight to the lower view.
 */
#include "app/shell/CSplitterFrame.h"

#include <algorithm>

#include "app/resources/ResourceIds.h"

namespace {

constexpr int kMinimumRowHeight = 10;

void LinkPane(CView* view, CSplitterFrame* frame) {
    // A view that does not implement SplitterPane is accepted and simply gets no link.
    if (auto* pane = dynamic_cast<SplitterPane*>(view)) pane->SetSplitterFrame(frame);
}

} // namespace

CSplitterFrame::CSplitterFrame(ViewFactory lowerPane) : lowerFactory_(std::move(lowerPane)) {}

bool CSplitterFrame::OnCreateClient(CREATESTRUCT*, CCreateContext* context) {
    if (!context || !context->newView || !lowerFactory_) return false;
    if (!splitter_.CreateStatic(this, 2, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return false;
    if (!splitter_.CreateView(0, 0, context->newView, CSize(130, 50), context)) return false;
    if (!splitter_.CreateView(1, 0, lowerFactory_, CSize(0, 0), context)) return false;
    upper_ = dynamic_cast<CView*>(splitter_.GetPane(0, 0));
    lower_ = dynamic_cast<CView*>(splitter_.GetPane(1, 0));
    if (!upper_ || !lower_) return false;
    SetActiveView(upper_, false);
    LinkPane(upper_, this);
    LinkPane(lower_, this);
    created_ = true;
    return true;
}

void CSplitterFrame::OnSize(int type, int cx, int cy) {
    CChildFrame::OnSize(type, cx, cy);
    // Sizes can arrive while the window is still being created; created_ is set last, once both
    // panes exist.
    if (!created_) return;
    CRect outer;
    GetWindowRect(&outer);
    // Measured on the whole window, not the client area: an outer height of 401 asks for 200 per
    // row.
    int half = outer.Height() / 2;
    splitter_.SetRowInfo(0, half, kMinimumRowHeight);
    splitter_.SetRowInfo(1, half, kMinimumRowHeight);
    CRect client;
    GetClientRect(&client);
    splitter_.MoveWindow(client);
    splitter_.RecalcLayout();
}

void CSplitterFrame::RestoreWeights() {
    ForwardToLowerPane(ID_RESTORE_WEIGHTS);
}

void CSplitterFrame::SaveWeights() {
    ForwardToLowerPane(ID_SAVE_WEIGHTS);
}

void CSplitterFrame::ForwardToLowerPane(int command) {
    // Before the panes exist the command is dropped.
    if (!lower_) return;
    CmdArgs args;
    lower_->OnCmdMsg(command, CN_COMMAND, args);
}
