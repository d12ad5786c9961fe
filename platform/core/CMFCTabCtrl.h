// CMFCTabCtrl: a tab control whose tabs are child windows (pane dialogs, typically); the
// active tab's window fills the control and the others are hidden.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CWnd.h"

class CMFCTabCtrl : public CWnd {
public:
    enum Style { STYLE_3D_ROUNDED = 1, STYLE_FLAT = 2 };
    enum Location { LOCATION_TOP = 0, LOCATION_BOTTOM = 1 };

    bool Create(int style, const CRect& rect, CWnd* parent, int id,
                Location location = LOCATION_TOP, bool closeButton = false);
    // Appends a tab showing the window (a child of this control); the first tab becomes active.
    void AddTab(CWnd* page, std::u16string_view label);
    int GetTabsNum() const { return static_cast<int>(tabs_.size()); }
    CWnd* GetTabWnd(int index) const;
    std::u16string GetTabLabel(int index) const;
    int GetActiveTab() const { return active_; }
    // Shows the tab's window and hides the others; false for an index out of range.
    bool SetActiveTab(int index);
    void SetActiveTabBoldFont(bool bold = true) { boldActive_ = bold; }
    void EnableTabDocumentsMenu(bool) {}
    int GetLocation() const { return location_; }

protected:
    void OnSize(int type, int cx, int cy) override;
    void OnDestroy() override { tabs_.clear(); }

private:
    struct Tab {
        HWND page;
        std::u16string label;
    };
    void FitPages();
    std::vector<Tab> tabs_;
    int active_ = -1;
    int location_ = LOCATION_TOP;
    bool boldActive_ = false;
};
