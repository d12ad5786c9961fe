/*
 * Runs a set of dialog pages inside one modal window, as tabs or as a wizard. DoModal creates the
 * window, activates the start page and stays in the modal loop until EndDialog sets ended_.
 * Buttons arrive through PressButton, and the keys for OK, Cancel, Next and Finish lead there too.
 * A page change goes through SetActivePage, which asks the old page to let go, and Activate, which
 * makes the new page's window on first use. active_ indexes pages_ and is -1 while no page is
 * shown. The sheet holds plain pointers and deletes no page, so a page must outlive its stay here.
 */
#include "platform/core/CPropertySheet.h"

#include <algorithm>

#include "platform/core/CWinApp.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Resources.h"
#include "platform/core/Services.h"

CPropertyPage::CPropertyPage(int templateId, int captionId)
    : CDialog(templateId), captionId_(captionId) {}

// Storing is left to OnOK, which cannot report failure. A page whose input can be wrong overrides
// this and returns false, which stops Apply at that page.
bool CPropertyPage::OnApply() {
    OnOK();
    modified_ = false;
    return true;
}

void CPropertyPage::OnReset() {
    OnCancel();
}

std::u16string CPropertyPage::GetCaption() const {
    if (captionId_) return LoadResString(captionId_);
    const platform::DialogTemplate* t = Template();
    return t ? t->caption : std::u16string();
}

bool CPropertyPage::CreatePage(CPropertySheet& sheet) {
    // Set before the template is built, so code run during creation can already reach the sheet
    // through GetSheet. The read-only pass comes after creation, because the edit boxes do not
    // exist earlier.
    sheet_ = &sheet;
    if (!CreateFromTemplate(&sheet, true)) return false;
    if (sheet.IsReadOnly()) SetEditsReadOnly(*this);
    return true;
}

CPropertySheet::CPropertySheet(std::u16string_view caption, CWnd* parent, int selectPage)
    : title_(caption), parentWnd_(parent) {
    m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet() {
    if (IsWindow()) DestroyWindow();
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    // Null and a page already in the list are ignored, so GetPageIndex has one answer for each
    // page.
    if (!page || GetPageIndex(page) >= 0) return;
    page->sheet_ = this;
    pages_.push_back(page);
}

void CPropertySheet::RemovePage(int index) {
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = pages_[index];
    if (page->IsWindow()) page->DestroyWindow();
    pages_.erase(pages_.begin() + index);
    if (active_ == index) {
        // With active_ cleared, SetActivePage sees no old page and the removed one gets no
        // OnKillActive. The page that slid into the slot is shown, or else the new last one:
        // taking out page 2 of 0..2 shows page 1.
        active_ = -1;
        if (IsWindow() && !pages_.empty()) SetActivePage(std::min(index, GetPageCount() - 1));
    } else if (active_ > index) {
        // A page before the active one has gone, so the active page now sits one place lower.
        --active_;
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
    RemovePage(GetPageIndex(page));
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    return index >= 0 && index < GetPageCount() ? pages_[index] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void CPropertySheet::SetTitle(std::u16string_view title) {
    title_ = std::u16string(title);
    if (IsWindow()) SetWindowText(title_);
}

void CPropertySheet::SetFinishText(std::u16string_view text) {
    finishText_ = std::u16string(text);
    // Finish alone is left, so Step refuses both directions and PressDefaultButton picks Finish.
    wizardButtons_ = PSWIZB_FINISH;
    if (IsWindow()) NotifyChanged(platform::WindowChange::Style);
}

void CPropertySheet::CancelToClose() {
    cancelToClose_ = true;
    if (IsWindow()) NotifyChanged(platform::WindowChange::Style);
}

bool CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index)) return false;
    if (index == active_) return true;
    if (!IsWindow()) {
        // Without a window there is nothing to show yet; DoModal starts from the index kept here.
        m_psh.nStartPage = index;
        return true;
    }
    CPropertyPage* old = GetActivePage();
    if (old && !old->OnKillActive()) return false;
    if (Activate(index, index < active_ ? -1 : 1)) return true;
    // The old page has already agreed to leave in OnKillActive, so when no other page takes over
    // it is told that it is active again.
    if (old) old->OnSetActive();
    return false;
}

// Makes the page at index the active one; a page that refuses and asks to be passed by hands
// on to its neighbour in the direction of travel.
bool CPropertySheet::Activate(int index, int direction) {
    CPropertyPage* page = GetPage(index);
    if (!page) return false;
    CPropertyPage* old = GetActivePage();
    if (!page->IsWindow() && !page->CreatePage(*this)) return false;
    page->passOn_ = false;
    if (!page->OnSetActive()) {
        bool passOn = page->passOn_ && IsWizard();
        page->passOn_ = false;
        // With page 1 active, a page 2 that passes on leads to page 3. Running past either end
        // makes GetPage return null, and that, like coming back to the active page, ends the
        // search with false.
        return passOn && index + direction != active_ && Activate(index + direction, direction);
    }
    // The old page is hidden only once the new one has accepted, so a refusal leaves it on screen.
    if (old) old->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
    active_ = index;
    FocusPage(false);
    return true;
}

bool CPropertySheet::FocusPage(bool last) {
    CPropertyPage* page = GetActivePage();
    if (CWnd* stop = page ? page->GetNextDlgTabItem(nullptr, last) : nullptr) {
        platform::GotoControl(*stop);
        return true;
    }
    // A page with nothing the user may change still leaves the sheet's own stops: the keyboard
    // goes there, never nowhere.
    HWND self = GetSafeHwnd();
    if (!platform::Windows().StepOwnFocus(*this, last, true)) return false;
    // The sheet is looked up again by its handle, in case the focus step has destroyed it.
    if (CWnd* still = FromHandle(self)) still->SetFocus();
    return true;
}

void CPropertySheet::Tab(bool back) {
    CPropertyPage* page = GetActivePage();
    CWnd* focus = platform::FocusWindow();
    HWND self = GetSafeHwnd();
    if (focus == this) {
        // One of the sheet's own stops has the keyboard: on among them, past their end into the
        // page, and round them again when the page has nowhere to go.
        if (platform::Windows().StepOwnFocus(*this, back, false)) return;
        if (!FocusPage(back) && FromHandle(self))
            platform::Windows().StepOwnFocus(*this, back, true);
        return;
    }
    // Focus that is nowhere, or not on a direct child of the page, gives no place to step from, so
    // the walk starts afresh at the first stop, or at the last when going back.
    if (!page || !focus || focus->GetParent() != page) {
        FocusPage(back);
        return;
    }
    // Past the page's last stop (its first going back) the sheet's own stops come.
    if (focus == page->GetNextDlgTabItem(nullptr, !back) &&
        platform::Windows().StepOwnFocus(*this, back, true)) {
        if (CWnd* still = FromHandle(self)) still->SetFocus();
        return;
    }
    if (CWnd* next = page->GetNextDlgTabItem(focus, back)) platform::GotoControl(*next);
}

void CPropertySheet::TurnPage(bool back) {
    const int count = GetPageCount();
    if (IsWizard() || count < 2 || active_ < 0) return;
    // Adding count - 1 steps back without going negative: with 3 pages and page 0 active, (0 + 2)
    // % 3 gives 2.
    SetActivePage((active_ + (back ? count - 1 : 1)) % count);
}

int CPropertySheet::DoModal() {
    if (pages_.empty()) return -1;
    CWnd* owner = parentWnd_;
    if (!owner)
        if (CWinApp* app = AfxGetApp()) owner = app->m_pMainWnd;
    // Reset before the window is made, since a page may call EndDialog while the first one is
    // being activated; the test of ended_ below then skips the modal loop.
    ended_ = false;
    result_ = IDCANCEL;
    active_ = -1;
    platform::CancelModes();
    if (!Create(title_, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, CRect(), owner, 0))
        return -1;
    int start = std::clamp(m_psh.nStartPage, 0, GetPageCount() - 1);
    if (!SetActivePage(start)) {
        DestroyWindow();
        return -1;
    }
    if (!ended_) platform::Dialogs().RunModal(*this);
    // A modal loop that returns without EndDialog counts as a cancel.
    if (!ended_) EndDialog(IDCANCEL);
    int result = result_;
    DestroyWindow();
    active_ = -1;
    return result;
}

void CPropertySheet::EndDialog(int result) {
    ended_ = true;
    result_ = result;
}

// Serves both OK (close set) and Apply. The active page's OnKillActive check comes first, then the
// pages that have a window are applied in order. At the first refusal the sheet tries to show that
// page and stops; pages before it have already been applied.
bool CPropertySheet::Apply(bool close) {
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnKillActive()) return false;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = pages_[i];
        if (!page->IsWindow()) continue;
        if (!page->OnApply()) {
            SetActivePage(i);
            return false;
        }
    }
    if (close) EndDialog(IDOK);
    return true;
}

bool CPropertySheet::Cancel() {
    CPropertyPage* active = GetActivePage();
    if (active && !active->OnQueryCancel()) return false;
    // The loop walks a copy, so an OnReset that adds or removes pages does not upset the
    // iteration.
    for (CPropertyPage* page : std::vector<CPropertyPage*>(pages_))
        if (page->IsWindow()) page->OnReset();
    EndDialog(IDCANCEL);
    return true;
}

bool CPropertySheet::Step(bool forward) {
    CPropertyPage* active = GetActivePage();
    if (!active || !(wizardButtons_ & (forward ? PSWIZB_NEXT : PSWIZB_BACK))) return false;
    LRESULT r = forward ? active->OnWizardNext() : active->OnWizardBack();
    if (r == -1) return false;
    int target = active_ + (forward ? 1 : -1);
    if (r != 0) {
        // If no page has the template id asked for, target stays -1. SetActivePage refuses that,
        // as it does a step past the first or last page.
        target = -1;
        for (int i = 0; i < GetPageCount(); ++i)
            if (pages_[i]->GetTemplateId() == static_cast<int>(r)) target = i;
    }
    return SetActivePage(target);
}

bool CPropertySheet::Finish() {
    CPropertyPage* active = GetActivePage();
    if (!active || !(wizardButtons_ & PSWIZB_FINISH)) return false;
    if (!active->OnWizardFinish()) return false;
    EndDialog(ID_WIZFINISH);
    return true;
}

void CPropertySheet::EnableOK(bool enable) {
    okEnabled_ = enable;
    NotifyChanged(platform::WindowChange::Content);
}

bool CPropertySheet::PressButton(int button) {
    // Once the sheet has ended, a late press cannot overwrite result_.
    if (!IsWindow() || ended_) return false;
    switch (button) {
    case PSBTN_OK:
        return !IsWizard() && okEnabled_ && Apply(true);
    case PSBTN_APPLYNOW:
        return !IsWizard() && !(m_psh.dwFlags & PSH_NOAPPLYNOW) && Apply(false);
    case PSBTN_CANCEL:
        return Cancel();
    case PSBTN_BACK:
        return IsWizard() && Step(false);
    case PSBTN_NEXT:
        return IsWizard() && Step(true);
    case PSBTN_FINISH:
        return IsWizard() && Finish();
    default:
        return false;
    }
}

void CPropertySheet::PressDefaultButton() {
    if (!IsWizard())
        PressButton(PSBTN_OK);
    else if (wizardButtons_ & PSWIZB_FINISH)
        PressButton(PSBTN_FINISH);
    else
        PressButton(PSBTN_NEXT);
}

bool CPropertySheet::PreTranslateMessage(MSG* msg) {
    CPropertyPage* active = GetActivePage();
    if (!active) return false;
    if (msg->message == WM_KEYDOWN) {
        const int key = static_cast<int>(msg->wParam);
        const bool shift = platform::IsKeyDown(VK_SHIFT);
        // The Ctrl combinations are tested before plain Tab; otherwise Ctrl+Tab would move the
        // focus instead of turning the page.
        if (platform::IsKeyDown(VK_CONTROL) &&
            (key == VK_TAB || key == VK_NEXT || key == VK_PRIOR)) {
            TurnPage(key == VK_PRIOR || (key == VK_TAB && shift));
            return true;
        }
        if (key == VK_TAB) {
            Tab(shift);
            return true;
        }
        // Enter on the sheet's own stops is theirs: a focused button presses itself.
        if (key == VK_RETURN && msg->hwnd == GetSafeHwnd()) {
            SendMessage(msg->message, msg->wParam, msg->lParam);
            return true;
        }
    }
    return platform::HandleDialogKeys(
        *active, msg, [&] { PressDefaultButton(); }, [&] { PressButton(PSBTN_CANCEL); });
}
