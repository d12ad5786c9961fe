// BrainstormFrame: the brainstorming window, the outline (TreeWnd, the template's view) on the
// left and the board (brainstormWin) on the right. The pane under the mouse becomes the active
// view, so menus and toolbar follow it.
#pragma once

#include "platform/core/CFrameWnd.h"

class TreeWnd;
class brainstormWin;

class BrainstormFrame : public CMDIChildWndEx {
public:
    bool OnCreateClient(CREATESTRUCT* cs, CCreateContext* context) override;
    // Makes the pane the frame's active view (when it is not already) and refreshes the
    // toolbar; nothing while the frame closes.
    void ActivatePane(CView* pane);

    TreeWnd* Tree() const { return tree_; }
    brainstormWin* Board() const { return board_; }
    bool closing = false;

protected:
    void OnSize(int type, int cx, int cy) override;
    void OnClose() override;

private:
    CSplitterWnd splitter_;
    TreeWnd* tree_ = nullptr;
    brainstormWin* board_ = nullptr;
    bool created_ = false;
};
