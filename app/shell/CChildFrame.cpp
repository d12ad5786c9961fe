/*
 * Keeps a child window's view title apart from the caption it shows.
 */
#include "app/shell/CChildFrame.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/ShellGlobals.h"

bool CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIChildWndEx::PreCreateWindow(cs)) return false;
    cs.style &= ~FWS_ADDTOTITLE;
    return true;
}

void CChildFrame::SetWindowText(std::u16string_view text) {
    // Stored before the main frame is asked to rework the captions, so that ViewTitle already
    // gives the new title.
    viewTitle_ = text;
    ShowCaption(text);
    if (CMainFrame* main = theMainFrame) main->ShowDistinctCaptions();
}

void CChildFrame::ShowCaption(std::u16string_view caption) {
    // An unchanged caption is not set again.
    if (GetWindowText() != caption) CMDIChildWndEx::SetWindowText(caption);
}
