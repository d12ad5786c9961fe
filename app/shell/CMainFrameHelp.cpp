// The main frame's help commands: help on what the user is doing, the contents, the index and
// the page on using help, each in the help window.
#include "app/shell/CMainFrame.h"

#include "app/shell/CHHCtrl.h"
#include "app/shell/HelpWindow.h"
#include "platform/core/CPropertySheet.h"
#include "platform/core/CWinApp.h"

namespace {

// A modal dialog or property sheet that is running.
bool IsOpenModal(CWnd* w) {
    if (auto* dialog = dynamic_cast<CDialog*>(w)) return dialog->IsModal() && !dialog->IsEnded();
    if (auto* sheet = dynamic_cast<CPropertySheet*>(w)) return !sheet->IsEnded();
    return false;
}

// Looks through the windows below w for the modal dialog opened over the most others.
void FindModal(CWnd* w, int depth, CWnd*& best, int& bestDepth) {
    for (CWnd* child : w->Children()) {
        int d = depth;
        if (IsOpenModal(child) && ++d > bestDepth) {
            best = child;
            bestDepth = d;
        }
        FindModal(child, d, best, bestDepth);
    }
}

// The innermost modal dialog open over the window (a dialog opened from a dialog is inside
// it), or null.
CWnd* InnermostModal(CWnd* top) {
    CWnd* best = nullptr;
    int depth = 0;
    FindModal(top, 0, best, depth);
    return best;
}

// A dialog's template; a property sheet's is the page it shows.
int TemplateOf(CWnd* modal) {
    if (auto* sheet = dynamic_cast<CPropertySheet*>(modal)) {
        CPropertyPage* page = sheet->GetActivePage();
        return page ? page->GetTemplateId() : 0;
    }
    auto* dialog = dynamic_cast<CDialog*>(modal);
    return dialog ? dialog->GetTemplateId() : 0;
}

std::u16string HelpFolder() {
    CWinApp* app = AfxGetApp();
    std::u16string found;
    if (app && CHHCtrl::FindHelpFile(app->m_pszHelpFilePath, found)) return found;
    return {};
}

} // namespace

std::u16string CMainFrame::ContextHelpTopic(CWnd*& owner) {
    owner = InnermostModal(this);
    std::u16string help = HelpFolder();
    if (owner) {
        std::u16string topic = DialogTopic(TemplateOf(owner));
        if (HelpHasTopic(help, topic)) return topic;
    }
    if (CMDIChildWnd* active = MDIGetActive()) {
        std::u16string topic = WindowTopic(active->GetResourceId());
        if (HelpHasTopic(help, topic)) return topic;
    }
    return kContentsTopic;
}

void CMainFrame::OnHelp() {
    CWnd* owner = nullptr;
    std::u16string topic = ContextHelpTopic(owner);
    HelpWindow::Show(topic, owner);
}

void CMainFrame::OnHelpContents() {
    HelpWindow::Show(kContentsTopic, InnermostModal(this));
}

void CMainFrame::OnHelpIndex() {
    HelpWindow::Show(kIndexTopic, InnermostModal(this));
}

void CMainFrame::OnHelpUsing() {
    HelpWindow::Show(kUsingHelpTopic, InnermostModal(this));
}
