/*
 * Builds dialogs from templates and runs them modal or modeless through one creation path.
 * CreateFromTemplate makes the window, builds the controls and calls OnInitDialog; DoModal adds
 * the modal run, the end code and the return of the focus. EndDialog only records a flag and a
 * code, which DoModal reads later. Enter, Escape and ClickButton become clicks or WM_COMMAND
 * messages, which the command map routes to OnOK and OnCancel.
 */
#include "platform/core/CDialog.h"

#include <algorithm>

#include "platform/core/CButton.h"
#include "platform/core/CWinApp.h"
#include "platform/core/Controls.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

CDialog::CDialog(int templateId, CWnd* parent) : templateId_(templateId), parentWnd_(parent) {}

CDialog::~CDialog() {
    if (IsWindow()) DestroyWindow();
}

const CommandMap& CDialog::GetCommandMap() const {
    using M = CommandMap;
    static const M map(CWnd::GetCommandMap(), {
                                                  M::On(IDOK, &CDialog::OnOK),
                                                  M::On(IDCANCEL, &CDialog::OnCancel),
                                              });
    return map;
}

const platform::DialogTemplate* CDialog::Template() const {
    return platform::Resources().FindDialog(templateId_);
}

bool CDialog::CreateFromTemplate(CWnd* parent, bool child) {
    const platform::DialogTemplate* t = Template();
    // An existing window is refused as well as a missing template, so DoModal on a dialog that is
    // already open returns -1.
    if (!t || IsWindow()) return false;
    // Cleared before OnInitDialog runs, because an EndDialog call made there must still be visible
    // to DoModal afterwards.
    ended_ = false;
    unsigned style = t->style | WS_VISIBLE;
    style |= child ? WS_CHILD : (WS_POPUP | WS_CAPTION | WS_SYSMENU);
    if (!CWnd::Create(t->caption, style, CRect(), parent, child ? templateId_ : 0)) return false;
    if (!controls_.Build(*this, *t)) {
        DestroyWindow();
        return false;
    }
    // OnInitDialog may destroy the window, so its handle is kept in a local and looked up again
    // before any member is read.
    HWND self = GetSafeHwnd();
    bool setFocus = OnInitDialog();
    if (FromHandle(self) != this) return false;
    if (setFocus && !ended_ && !child) {
        if (CWnd* first = GetNextDlgTabItem(nullptr)) first->SetFocus();
    }
    return true;
}

int CDialog::DoModal() {
    CWnd* owner = parentWnd_;
    if (!owner)
        if (CWinApp* app = AfxGetApp()) owner = app->m_pMainWnd;
    result_ = IDCANCEL;
    platform::CancelModes();
    // Kept as a handle, not a pointer: the focused window may be destroyed while the dialog runs,
    // and the lookup at the end then finds nothing to return to.
    CWnd* focus = platform::FocusWindow();
    HWND previousFocus = focus ? focus->GetSafeHwnd() : HWND{};
    if (!CreateFromTemplate(owner, false)) return -1;
    modal_ = true;
    if (!ended_) platform::Dialogs().RunModal(*this);
    if (!ended_) EndDialog(IDCANCEL);
    modal_ = false;
    int result = result_;
    DestroyWindow();
    // The focus goes back where it was before the dialog, if that window is still there.
    if (CWnd* back = CWnd::FromHandle(previousFocus); back && platform::FocusWindow() == nullptr)
        back->SetFocus();
    return result;
}

bool CDialog::Create(int templateId, CWnd* parent) {
    templateId_ = templateId;
    parentWnd_ = parent;
    return CreateFromTemplate(parent, false);
}

void CDialog::EndDialog(int result) {
    ended_ = true;
    result_ = result;
}

int CDialog::GetDefID() const {
    for (CWnd* child : Children())
        if (auto* b = dynamic_cast<CButton*>(child))
            if (b->GetButtonStyle() == BS_DEFPUSHBUTTON) return b->GetDlgCtrlID();
    return IDOK;
}

bool CDialog::OnInitDialog() {
    return true;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// With no such control the command goes out with a zero lParam and the result is true whatever the
// handler did, so IDCANCEL works in a template without a Cancel button. A control that is not a
// button gives false.
bool CDialog::ClickButton(int id) {
    CWnd* item = GetDlgItem(id);
    if (!item) {
        SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        return true;
    }
    auto* button = dynamic_cast<CButton*>(item);
    if (!button || !button->IsWindowEnabled() || !button->IsWindowVisible()) return false;
    button->Click();
    return true;
}

void CDialog::NextDlgCtrl() {
    if (CWnd* next = GetNextDlgTabItem(platform::FocusWindow())) next->SetFocus();
}

void CDialog::PrevDlgCtrl() {
    if (CWnd* prev = GetNextDlgTabItem(platform::FocusWindow(), true)) prev->SetFocus();
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control) platform::GotoControl(*control);
}

std::unique_ptr<CWnd> CDialog::ReleaseOwnedChild(CWnd* child) {
    return controls_.Release(child);
}

void CDialog::PostNcDestroy() {
    controls_.Clear();
}

bool CDialog::PreTranslateMessage(MSG* msg) {
    HWND self = GetSafeHwnd();
    return platform::HandleDialogKeys(
        *this, msg,
        [&] {
            // Without a default button GetDefID yields IDOK, which is sent even when no control
            // has that id. A disabled button swallows the key.
            int id = GetDefID();
            CWnd* button = GetDlgItem(id);
            if (button && !button->IsWindowEnabled()) return;
            if (CWnd* me = FromHandle(self))
                me->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                button ? static_cast<LPARAM>(button->GetSafeHwnd().value) : 0);
        },
        [&] {
            CWnd* button = GetDlgItem(IDCANCEL);
            if (button && !button->IsWindowEnabled()) return;
            if (CWnd* me = FromHandle(self))
                me->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                button ? static_cast<LPARAM>(button->GetSafeHwnd().value) : 0);
        });
}
