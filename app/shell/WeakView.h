// WeakView: a reference to a view that may close: it answers the view only while its window
// exists (window handles are never reused in a run).
#pragma once

#include "platform/core/CView.h"

class WeakView {
public:
    WeakView() = default;
    explicit WeakView(CView* view) : handle_(view ? view->GetSafeHwnd() : HWND{}) {}
    // The view, or null once its window has gone.
    CView* Get() const { return dynamic_cast<CView*>(CWnd::FromHandle(handle_)); }
    bool Refers(const CView* view) const { return view && Get() == view; }

private:
    HWND handle_{};
};

// The graphic view most recently activated: the window whose edits the undo list holds.
extern WeakView theUndoView;
