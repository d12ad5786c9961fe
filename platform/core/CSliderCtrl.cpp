/*
 * Keeps the state of sliders, scroll bars and spin buttons and turns user actions into messages to
 * the parent. The range and position setters hold the position within its limits and tell the
 * parent nothing. The User methods send nothing from a disabled control. A slider moves before it
 * notifies, a scroll bar leaves the move to its parent, and a spin button asks first and then
 * moves. A parent's handler may destroy the control, so methods that go on after a message look
 * their own handle up again first.
 */
#include "platform/core/CSliderCtrl.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/Services.h"
#include "platform/core/WinConst.h"

// ---- CSliderCtrl ----

void CSliderCtrl::SetRange(int low, int high, bool) {
    min_ = low;
    // An upper end below the lower one collapses the range: (10, 5) becomes 10..10. Both ends are
    // set before the position is clamped to them.
    max_ = std::max(low, high);
    pos_ = std::clamp(pos_, min_, max_);
    NotifyChanged(platform::WindowChange::Content);
}

void CSliderCtrl::SetPos(int pos) {
    pos_ = std::clamp(pos, min_, max_);
    NotifyChanged(platform::WindowChange::Content);
}

int CSliderCtrl::SetLineSize(int size) {
    // At least 1, so that an arrow key cannot stand still or move the wrong way.
    return std::exchange(line_, std::max(1, size));
}

int CSliderCtrl::SetPageSize(int size) {
    return std::exchange(page_, std::max(1, size));
}

CWnd* CSliderCtrl::SetBuddy(CWnd* buddy, bool left) {
    HWND& slot = left ? leftBuddy_ : rightBuddy_;
    // Read before the slot is overwritten. Buddies are kept as handles, so the window is looked up
    // afresh on each use.
    CWnd* old = CWnd::FromHandle(slot);
    slot = buddy ? buddy->GetSafeHwnd() : HWND{};
    NotifyChanged(platform::WindowChange::Content);
    return old;
}

CWnd* CSliderCtrl::GetBuddy(bool left) const { return CWnd::FromHandle(left ? leftBuddy_ : rightBuddy_); }

std::u16string CSliderCtrl::GetToolTipText() const {
    if (!(GetStyle() & TBS_TOOLTIPS)) return {};
    std::string digits = std::to_string(pos_);
    return std::u16string(digits.begin(), digits.end());
}

// Plays a whole drag in one call: track, final position, end of tracking.
void CSliderCtrl::UserMoveTo(int pos) {
    if (!IsWindowEnabled()) return;
    HWND self = GetSafeHwnd();
    pos_ = std::clamp(pos, min_, max_);
    NotifyChanged(platform::WindowChange::Content);
    Notify(TB_THUMBTRACK, pos_);
    if (CWnd::FromHandle(self) != this) return;
    Notify(TB_THUMBPOSITION, pos_);
    if (CWnd::FromHandle(self) == this) Notify(TB_ENDTRACK, 0);
}

void CSliderCtrl::UserTrack(int pos) {
    if (!IsWindowEnabled()) return;
    if (!tracking_) {
        // The thumb taken by the mouse takes the focus, as a trackbar's press does: a cancel
        // notice (WM_CANCELMODE) reaches it there.
        trackStart_ = pos_;
        if (GetFocus() != this) SetFocus();
    }
    tracking_ = true;
    pos_ = std::clamp(pos, min_, max_);
    NotifyChanged(platform::WindowChange::Content);
    Notify(TB_THUMBTRACK, pos_);
}

void CSliderCtrl::UserReleaseThumb() {
    // Cleared before the enabled test, so a slider disabled in mid-drag does not stay in tracking,
    // and before the messages, so a cancel arriving during them does not bring back the old
    // position.
    tracking_ = false;
    if (!IsWindowEnabled()) return;
    HWND self = GetSafeHwnd();
    Notify(TB_THUMBPOSITION, pos_);
    if (CWnd::FromHandle(self) == this) Notify(TB_ENDTRACK, 0);
}

void CSliderCtrl::OnCancelMode() {
    CWnd::OnCancelMode();
    if (!tracking_) return;
    tracking_ = false;
    // The range may have changed since the drag began, so the saved start is clamped to the
    // present one.
    pos_ = std::clamp(trackStart_, min_, max_);
    NotifyChanged(platform::WindowChange::Content);
    Notify(TB_ENDTRACK, 0);
}

void CSliderCtrl::UserKey(int virtualKey) {
    if (!IsWindowEnabled()) return;
    // Up and Left move towards the minimum, as on Windows; Page keys by the page size.
    switch (virtualKey) {
    case VK_LEFT:
    case VK_UP:
        MoveBy(-line_, TB_LINEUP);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        MoveBy(line_, TB_LINEDOWN);
        break;
    case VK_PRIOR:
        MoveBy(-page_, TB_PAGEUP);
        break;
    case VK_NEXT:
        MoveBy(page_, TB_PAGEDOWN);
        break;
    case VK_HOME:
        MoveBy(min_ - pos_, TB_TOP);
        break;
    case VK_END:
        MoveBy(max_ - pos_, TB_BOTTOM);
        break;
    default:
        return;
    }
}

// A step past an end stops there: in 0..100 at 98, a page of 5 gives 103, held at 100. The message
// goes out even when the position did not change, and it carries 0, so the parent has to ask the
// slider for its position.
void CSliderCtrl::MoveBy(int delta, int code) {
    HWND self = GetSafeHwnd();
    pos_ = std::clamp(pos_ + delta, min_, max_);
    NotifyChanged(platform::WindowChange::Content);
    Notify(code, 0);
    if (CWnd::FromHandle(self) == this) Notify(TB_ENDTRACK, 0);
}

void CSliderCtrl::Notify(int code, int pos) {
    CWnd* parent = GetParent();
    if (!parent) return;
    unsigned msg = GetStyle() & TBS_VERT ? WM_VSCROLL : WM_HSCROLL;
    // MAKEWPARAM keeps only the low 16 bits of pos, so 70000 arrives as 4464. The handle in lParam
    // lets the parent tell which control sent it.
    parent->SendMessage(msg, MAKEWPARAM(code, pos), static_cast<LPARAM>(GetSafeHwnd().value));
}

void CSliderCtrl::TakeStateFrom(CWnd& other) {
    // A control of another kind changes nothing here, and a drag in progress is not carried over.
    if (auto* s = dynamic_cast<CSliderCtrl*>(&other)) {
        min_ = s->min_;
        max_ = s->max_;
        pos_ = s->pos_;
        line_ = s->line_;
        page_ = s->page_;
        leftBuddy_ = s->leftBuddy_;
        rightBuddy_ = s->rightBuddy_;
    }
}

// ---- CScrollBar ----

void CScrollBar::SetScrollRange(int low, int high, bool) {
    min_ = low;
    max_ = std::max(low, high);
    pos_ = std::clamp(pos_, min_, GetScrollLimit());
    NotifyChanged(platform::WindowChange::Content);
}

void CScrollBar::GetScrollRange(int* low, int* high) const {
    if (low) *low = min_;
    if (high) *high = max_;
}

int CScrollBar::SetScrollPos(int pos, bool) {
    int old = pos_;
    pos_ = std::clamp(pos, min_, GetScrollLimit());
    NotifyChanged(platform::WindowChange::Content);
    return old;
}

void CScrollBar::SetPageSize(int page) {
    // Stored before the clamp, because GetScrollLimit depends on it.
    page_ = std::max(0, page);
    pos_ = std::clamp(pos_, min_, GetScrollLimit());
    NotifyChanged(platform::WindowChange::Content);
}

// The highest position that still shows a full page: 0..99 with a page of 10 gives 90, covering
// 90..99. A page larger than the range gives min_, and a page of 0 leaves max_ as the limit.
int CScrollBar::GetScrollLimit() const {
    return page_ > 0 ? std::max(min_, max_ - page_ + 1) : max_;
}

void CScrollBar::UserScroll(int code) {
    // The thumb codes need a position, so they are turned away here and sent by UserDragTo
    // instead.
    if (!IsWindowEnabled() || code < SB_LINEUP || code > SB_BOTTOM || code == SB_THUMBPOSITION ||
        code == SB_THUMBTRACK)
        return;
    HWND self = GetSafeHwnd();
    // pos_ is not touched: the bar moves only when SetScrollPos is called.
    Notify(code, 0);
    if (CWnd::FromHandle(self) == this) Notify(SB_ENDSCROLL, 0);
}

void CScrollBar::UserDragTo(int pos) {
    if (!IsWindowEnabled()) return;
    HWND self = GetSafeHwnd();
    // Only the value sent is clamped; as in UserScroll, the bar's own position stays put.
    pos = std::clamp(pos, min_, GetScrollLimit());
    Notify(SB_THUMBTRACK, pos);
    if (CWnd::FromHandle(self) != this) return;
    Notify(SB_THUMBPOSITION, pos);
    if (CWnd::FromHandle(self) == this) Notify(SB_ENDSCROLL, 0);
}

void CScrollBar::Notify(int code, int pos) {
    CWnd* parent = GetParent();
    if (!parent) return;
    unsigned msg = GetStyle() & SBS_VERT ? WM_VSCROLL : WM_HSCROLL;
    parent->SendMessage(msg, MAKEWPARAM(code, pos), static_cast<LPARAM>(GetSafeHwnd().value));
}

void CScrollBar::TakeStateFrom(CWnd& other) {
    if (auto* s = dynamic_cast<CScrollBar*>(&other)) {
        min_ = s->min_;
        max_ = s->max_;
        pos_ = s->pos_;
        page_ = s->page_;
    }
}

// ---- CSpinButtonCtrl ----

void CSpinButtonCtrl::SetRange32(int low, int high) {
    low_ = low;
    high_ = high;
    // The ends are kept as given and low_ may exceed high_, so they are put in order here, as
    // std::clamp requires.
    pos_ = std::clamp(pos_, std::min(low_, high_), std::max(low_, high_));
    NotifyChanged(platform::WindowChange::Content);
}

void CSpinButtonCtrl::GetRange32(int& low, int& high) const {
    low = low_;
    high = high_;
}

int CSpinButtonCtrl::SetPos32(int pos) {
    const int old = pos_;
    pos_ = std::clamp(pos, std::min(low_, high_), std::max(low_, high_));
    NotifyChanged(platform::WindowChange::Content);
    return old;
}

void CSpinButtonCtrl::UserClick(bool up) {
    if (!IsWindowEnabled()) return;
    // The upper arrow moves towards the range's first end, which the default reversed range
    // puts at the top.
    const int towardsHigh = high_ >= low_ ? 1 : -1;
    NMUPDOWN info;
    info.hdr.hwndFrom = GetSafeHwnd();
    info.hdr.idFrom = GetDlgCtrlID();
    info.hdr.code = UDN_DELTAPOS;
    info.iPos = pos_;
    info.iDelta = up ? towardsHigh : -towardsHigh;
    HWND self = GetSafeHwnd();
    LRESULT refused = 0;
    if (CWnd* parent = GetParent())
        refused = parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(info.hdr.idFrom),
                                      reinterpret_cast<LPARAM>(&info));
    // A nonzero answer from the parent vetoes the step. The parent can also change iDelta, which
    // is read back below, and SetPos32 holds the sum within the range.
    if (refused != 0 || CWnd::FromHandle(self) != this) return;
    SetPos32(pos_ + info.iDelta);
}

void CSpinButtonCtrl::TakeStateFrom(CWnd& other) {
    if (auto* s = dynamic_cast<CSpinButtonCtrl*>(&other)) {
        low_ = s->low_;
        high_ = s->high_;
        pos_ = s->pos_;
    }
}
