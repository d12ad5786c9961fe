// A frame's message bar: the prompt of the menu item or toolbar button under the mouse, in
// the first pane of the status bar, and the text it covered back when the highlight ends.
#include "platform/core/CFrameWnd.h"

#include "platform/core/CControlBars.h"

namespace {

// WM_MENUSELECT carries this value in its high word, with a null menu handle, when the menu
// closes.
constexpr int kMenuClosed = 0xFFFF;

CMFCStatusBar* StatusBarOf(const CWnd& frame) {
    return dynamic_cast<CMFCStatusBar*>(frame.GetDlgItem(AFX_IDW_STATUS_BAR));
}

} // namespace

std::u16string CFrameWnd::GetMessageString(int id) const {
    if (id == 0) return {};
    std::u16string text = LoadResString(id);
    // The prompt ends at the newline; without one, find gives npos and the whole text is kept.
    return text.substr(0, text.find(u'\n'));
}

CWnd* CFrameWnd::GetMessageBar() const {
    // A frame with no status bar of its own borrows the one of its nearest parent frame that has
    // one.
    for (const CWnd* frame = this; frame; frame = frame->GetParentFrame())
        if (CMFCStatusBar* bar = StatusBarOf(*frame)) return bar;
    return nullptr;
}

void CFrameWnd::SetMessageText(std::u16string_view text) {
    if (auto* bar = dynamic_cast<CMFCStatusBar*>(GetMessageBar())) bar->SetPaneText(0, text);
}

void CFrameWnd::ShowPrompt(int id) {
    auto* bar = dynamic_cast<CMFCStatusBar*>(GetMessageBar());
    if (!bar || bar->GetCount() == 0) return;
    // Saved on the first prompt alone: going from "Ready" over two items must bring back "Ready",
    // not the first item's prompt.
    if (!prompting_) coveredText_ = bar->GetPaneText(0);
    prompting_ = true;
    shownPrompt_ = GetMessageString(id);
    bar->SetPaneText(0, shownPrompt_);
}

void CFrameWnd::EndPrompt() {
    if (!prompting_) return;
    prompting_ = false;
    auto* bar = dynamic_cast<CMFCStatusBar*>(GetMessageBar());
    // Text that other code put in the pane during the prompt is left standing.
    if (bar && bar->GetPaneText(0) == shownPrompt_) bar->SetPaneText(0, coveredText_);
}

bool CFrameWnd::OnWndMsg(unsigned msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (msg == WM_MENUSELECT) {
        // For a popup the low word is a position, not a command id, so popups and separators show
        // prompt 0, which is empty.
        const int id = LOWORD(wParam);
        const unsigned flags = static_cast<unsigned>(HIWORD(wParam));
        if (flags == kMenuClosed && lParam == 0)
            EndPrompt();
        else
            ShowPrompt(flags & (MF_POPUP | MF_SEPARATOR) ? 0 : id);
    } else if (msg == WM_SETMESSAGESTRING) {
        if (wParam == 0)
            EndPrompt();
        else
            ShowPrompt(static_cast<int>(wParam));
    } else {
        return CWnd::OnWndMsg(msg, wParam, lParam, result);
    }
    *result = 0;
    return true;
}
