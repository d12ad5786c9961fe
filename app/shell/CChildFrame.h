// CChildFrame: the MDI child window that holds one view of the program.
#pragma once

#include "platform/core/CFrameWnd.h"

// The window-opening commands set the caption to the view's title, so the frame never adds
// the document's title to it.
class CChildFrame : public CMDIChildWndEx {
public:
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    // Child windows are not shown as tabs of their own in the desktop's task bar.
    virtual bool CanShowOnTaskBarTabs() const { return false; }
};
