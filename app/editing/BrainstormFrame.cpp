/*
 * Builds a child window split into an outline on the left and a brainstorming board on the right,
 * and links the two panes to each other and to the frame. Resizing keeps the columns at a quarter
 * and three quarters, and the closing flag stops pane switches once the window starts to close.
 */
#include "app/editing/BrainstormFrame.h"

#include "app/editing/TreeWnd.h"
#include "app/editing/brainstormWin.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"

namespace {

constexpr int kMinimumWidth = 10;

} // namespace

bool BrainstormFrame::OnCreateClient(CREATESTRUCT*, CCreateContext* context) {
    if (!context || !context->newView) return false;
    if (!splitter_.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return false;
    if (!splitter_.CreateView(0, 0, context->newView, CSize(130, 50), context)) return false;
    if (!splitter_.CreateView(0, 1, [] { return static_cast<CView*>(new brainstormWin); },
                              CSize(0, 0), context))
        return false;
    auto* left = dynamic_cast<CView*>(splitter_.GetPane(0, 0));
    tree_ = dynamic_cast<TreeWnd*>(left);
    board_ = dynamic_cast<brainstormWin*>(splitter_.GetPane(0, 1));
    // The left pane may be any view, but the board must exist; otherwise creation fails.
    if (!left || !board_) return false;
    // The board works on its own when the left pane is another view.
    if (tree_) {
        tree_->splitter = this;
        tree_->board = board_;
    }
    board_->splitter = this;
    board_->tree = tree_;
    // The window's view is the outline: it takes the start and gives the caption.
    if (theMainFrame) theMainFrame->lastView = left;
    SetActiveView(left, false);
    // Set last, so that a size message arriving before both panes exist goes no further than the
    // base class in OnSize.
    created_ = true;
    return true;
}

void BrainstormFrame::ActivatePane(CView* pane) {
    if (closing || !pane || GetActiveView() == pane) return;
    SetActiveView(pane, false);
    if (theMainFrame) theMainFrame->UpdateToolbar();
}

void BrainstormFrame::OnSize(int type, int cx, int cy) {
    CMDIChildWndEx::OnSize(type, cx, cy);
    if (!created_) return;
    CRect outer;
    GetWindowRect(&outer);
    // A width of 800 gives columns of 200 and 600.
    const int w = outer.Width();
    splitter_.SetColumnInfo(0, w / 4, kMinimumWidth);
    splitter_.SetColumnInfo(1, 3 * w / 4, kMinimumWidth);
    CRect client;
    GetClientRect(&client);
    splitter_.MoveWindow(client);
    splitter_.RecalcLayout();
}

void BrainstormFrame::OnClose() {
    // Raised before the base call, so that ActivatePane ignores requests made while the window
    // closes.
    closing = true;
    CMDIChildWndEx::OnClose();
}
