/*
 * Stacks child windows in one area next to a row of tabs and shows one at a time. Pages are kept
 * as window handles and looked up at each use; one whose lookup gives null is skipped, while its
 * tab keeps its index. Adding a tab, activating one and resizing the control all lay the pages out
 * again through FitPages.
 */
#include "platform/core/CMFCTabCtrl.h"

#include <algorithm>

#include "platform/core/Services.h"

bool CMFCTabCtrl::Create(int, const CRect& rect, CWnd* parent, int id, Location location, bool) {
    // Set before the window exists, so that any sizing during creation finds the right side.
    location_ = location;
    return CWnd::Create(u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id);
}

void CMFCTabCtrl::AddTab(CWnd* page, std::u16string_view label) {
    if (!page) return;
    tabs_.push_back({page->GetSafeHwnd(), std::u16string(label)});
    if (active_ < 0) {
        SetActiveTab(0);
    } else {
        page->ShowWindow(SW_HIDE);
        FitPages();
    }
    NotifyChanged(platform::WindowChange::Content);
}

CWnd* CMFCTabCtrl::GetTabWnd(int index) const {
    if (index < 0 || index >= GetTabsNum()) return nullptr;
    return CWnd::FromHandle(tabs_[static_cast<std::size_t>(index)].page);
}

std::u16string CMFCTabCtrl::GetTabLabel(int index) const {
    if (index < 0 || index >= GetTabsNum()) return {};
    return tabs_[static_cast<std::size_t>(index)].label;
}

bool CMFCTabCtrl::SetActiveTab(int index) {
    if (index < 0 || index >= GetTabsNum()) return false;
    bool changed = index != active_;
    // Set ahead of the loop and FitPages, which both compare with it.
    active_ = index;
    for (int i = 0; i < GetTabsNum(); ++i)
        if (CWnd* page = GetTabWnd(i)) page->ShowWindow(i == active_ ? SW_SHOW : SW_HIDE);
    FitPages();
    if (changed) NotifyChanged(platform::WindowChange::Selection);
    return true;
}

void CMFCTabCtrl::OnSize(int, int, int) {
    FitPages();
}

// The pages fill the control below (or above) the row of tabs.
void CMFCTabCtrl::FitPages() {
    constexpr int tabRowHeight = 24;
    CRect client;
    GetClientRect(&client);
    // A client area 300 high gives pages 24 to 300 with tabs on top and 0 to 276 with tabs below;
    // one 10 high gives an empty area, not an inverted one.
    CRect area = client;
    if (location_ == LOCATION_TOP)
        area.top = std::min(client.bottom, client.top + tabRowHeight);
    else
        area.bottom = std::max(client.top, client.bottom - tabRowHeight);
    for (int i = 0; i < GetTabsNum(); ++i)
        if (CWnd* page = GetTabWnd(i)) page->MoveWindow(area, i == active_);
}
