// CChildFrame: the MDI child window that holds one view of the program.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/CFrameWnd.h"

// The window-opening commands set the caption to the view's title, so the frame never adds
// the document's title to it.
class CChildFrame : public CMDIChildWndEx {
public:
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    // Child windows are not shown as tabs of their own in the desktop's task bar.
    virtual bool CanShowOnTaskBarTabs() const { return false; }

    // The view's title, as the view gives it. The main frame shows it, with what tells the
    // window apart from others of that title when it has to (CMainFrame::ShowDistinctCaptions).
    void SetWindowText(std::u16string_view text) override;
    const std::u16string& ViewTitle() const { return viewTitle_; }
    // Shows the caption itself.
    void ShowCaption(std::u16string_view caption);

private:
    std::u16string viewTitle_;
};
