// Menus at run time: a tree of items with their states, loaded from a menu template, brought up
// to date through update-UI handlers and shown as context menus through the dialog service.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/core/WinConst.h"

class CCmdTarget;
class CWnd;

inline constexpr unsigned kMenuNotFound = 0xFFFFFFFFu;

class CMenu {
public:
    struct Item {
        std::u16string text;
        int id = 0;         // -1 for a popup, 0 for a separator
        unsigned state = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED
        bool separator = false;
        std::unique_ptr<CMenu> popup;
    };

    CMenu() = default;
    CMenu(const CMenu& other);
    CMenu& operator=(const CMenu& other);
    CMenu(CMenu&&) noexcept = default;
    CMenu& operator=(CMenu&&) noexcept = default;

    bool LoadMenu(int resourceId); // false when the resource does not exist
    bool CreateMenu();
    bool CreatePopupMenu() { return CreateMenu(); }
    void DestroyMenu();
    bool IsCreated() const { return created_; }
    static CMenu FromTemplate(const std::vector<platform::MenuItemTemplate>& items);

    int GetMenuItemCount() const { return static_cast<int>(items_.size()); }
    int GetMenuItemID(int pos) const; // -1 popup, 0 separator
    CMenu* GetSubMenu(int pos) const;
    std::u16string GetMenuString(int idOrPos, unsigned flags) const;
    unsigned GetMenuState(int idOrPos, unsigned flags) const; // kMenuNotFound when missing
    unsigned EnableMenuItem(int idOrPos, unsigned flags);     // previous state or kMenuNotFound
    unsigned CheckMenuItem(int idOrPos, unsigned flags);
    bool ModifyMenu(int idOrPos, unsigned flags, int newId, std::u16string_view text);
    bool AppendMenu(unsigned flags, int id = 0, std::u16string_view text = {});
    bool AppendMenu(std::u16string_view text, CMenu popup);
    bool InsertMenu(int pos, unsigned flags, int id, std::u16string_view text);
    bool RemoveMenu(int idOrPos, unsigned flags);
    bool DeleteMenu(int idOrPos, unsigned flags) { return RemoveMenu(idOrPos, flags); }
    const std::vector<Item>& Items() const { return items_; }

    // Shows the menu as a context menu. With TPM_RETURNCMD the chosen command is returned;
    // otherwise it is posted to owner as WM_COMMAND and the result says whether one was chosen.
    int TrackPopupMenu(unsigned flags, int x, int y, CWnd* owner);

private:
    // The item a by-command or by-position reference names, and the menu that holds it.
    Item* Find(int idOrPos, unsigned flags, CMenu** holder = nullptr);
    const Item* Find(int idOrPos, unsigned flags) const;

    std::vector<Item> items_;
    bool created_ = false;
};

// Brings every item of menu and its popups up to date through target's update-UI handlers:
// separators are left alone, popups are walked, and with disableIfNoHandler an item that no
// handler knows is greyed.
void UpdateMenuUI(CMenu& menu, CCmdTarget* target, bool disableIfNoHandler);
