#include "app/shell/CChildFrame.h"

bool CChildFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIChildWndEx::PreCreateWindow(cs)) return false;
    cs.style &= ~FWS_ADDTOTITLE;
    return true;
}
