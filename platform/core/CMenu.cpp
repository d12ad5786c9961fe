/*
 * Holds a menu as a tree in which each item owns its popup; queries and edits that name an item by
 * position or command id reach it through Find. UpdateMenuUI walks the tree, asks the target about
 * each command through a CCmdUI and writes the answers back into the items. TrackPopupMenu hands
 * the menu to the dialog service and returns or posts the choice. An Item pointer is good only
 * until the vector that holds it changes.
 */
#include "platform/core/CMenu.h"

#include "platform/core/CCmdTarget.h"
#include "platform/core/CWnd.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Services.h"

CMenu::CMenu(const CMenu& other) {
    *this = other;
}

CMenu& CMenu::operator=(const CMenu& other) {
    // Without this check, self-assignment would clear the items before copying them.
    if (this == &other) return *this;
    created_ = other.created_;
    items_.clear();
    for (const Item& item : other.items_) {
        // A unique_ptr cannot be copied, so the popup starts null and is cloned below, which
        // recurses through the copy constructor.
        Item copy{item.text, item.id, item.state, item.separator, nullptr};
        if (item.popup) copy.popup = std::make_unique<CMenu>(*item.popup);
        items_.push_back(std::move(copy));
    }
    return *this;
}

CMenu CMenu::FromTemplate(const std::vector<platform::MenuItemTemplate>& items) {
    CMenu menu;
    menu.created_ = true;
    for (const auto& t : items) {
        Item item;
        item.text = t.text;
        item.state = t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        if (t.IsPopup()) {
            item.id = -1;
            item.popup = std::make_unique<CMenu>(FromTemplate(t.items));
        } else if (t.flags & MF_SEPARATOR) {
            item.separator = true;
        } else {
            item.id = t.id;
        }
        menu.items_.push_back(std::move(item));
    }
    return menu;
}

bool CMenu::LoadMenu(int resourceId) {
    const platform::MenuTemplate* t = platform::Resources().FindMenu(resourceId);
    // Checked before the assignment, so a missing resource leaves the present menu as it was.
    if (!t) return false;
    *this = FromTemplate(t->items);
    return true;
}

bool CMenu::CreateMenu() {
    items_.clear();
    created_ = true;
    return true;
}

void CMenu::DestroyMenu() {
    items_.clear();
    created_ = false;
}

int CMenu::GetMenuItemID(int pos) const {
    if (pos < 0 || pos >= GetMenuItemCount()) return -1;
    const Item& item = items_[pos];
    if (item.popup) return -1;
    return item.separator ? 0 : item.id;
}

CMenu* CMenu::GetSubMenu(int pos) const {
    if (pos < 0 || pos >= GetMenuItemCount()) return nullptr;
    return items_[pos].popup.get();
}

CMenu::Item* CMenu::Find(int idOrPos, unsigned flags, CMenu** holder) {
    // A position counts in this menu alone; a command id is searched depth first through the
    // popups, and the first match wins.
    if (flags & MF_BYPOSITION) {
        if (idOrPos < 0 || idOrPos >= GetMenuItemCount()) return nullptr;
        if (holder) *holder = this;
        return &items_[idOrPos];
    }
    for (Item& item : items_) {
        // Separators hold id 0 and popups -1, so both are passed over lest a search for those
        // numbers find them.
        if (!item.popup && !item.separator && item.id == idOrPos) {
            if (holder) *holder = this;
            return &item;
        }
        if (item.popup)
            if (Item* found = item.popup->Find(idOrPos, flags, holder)) return found;
    }
    return nullptr;
}

const CMenu::Item* CMenu::Find(int idOrPos, unsigned flags) const {
    return const_cast<CMenu*>(this)->Find(idOrPos, flags, nullptr);
}

std::u16string CMenu::GetMenuString(int idOrPos, unsigned flags) const {
    const Item* item = Find(idOrPos, flags);
    return item ? item->text : std::u16string();
}

unsigned CMenu::GetMenuState(int idOrPos, unsigned flags) const {
    const Item* item = Find(idOrPos, flags);
    if (!item) return kMenuNotFound;
    unsigned state = item->state;
    if (item->separator) state |= MF_SEPARATOR;
    // The popup's item count sits above the low byte: three items give 0x300. Eight give 0x800,
    // the same bit as MF_SEPARATOR, so callers should test MF_POPUP first.
    if (item->popup)
        state |= MF_POPUP | (static_cast<unsigned>(item->popup->GetMenuItemCount()) << 8);
    return state;
}

unsigned CMenu::EnableMenuItem(int idOrPos, unsigned flags) {
    Item* item = Find(idOrPos, flags);
    if (!item) return kMenuNotFound;
    unsigned previous = item->state & (MF_GRAYED | MF_DISABLED);
    // MF_ENABLED is zero, so passing it clears both bits.
    item->state = (item->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

unsigned CMenu::CheckMenuItem(int idOrPos, unsigned flags) {
    Item* item = Find(idOrPos, flags);
    if (!item) return kMenuNotFound;
    unsigned previous = item->state & MF_CHECKED;
    item->state = (item->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

bool CMenu::ModifyMenu(int idOrPos, unsigned flags, int newId, std::u16string_view text) {
    Item* item = Find(idOrPos, flags);
    if (!item) return false;
    item->separator = flags & MF_SEPARATOR;
    // The state is replaced, not merged: a caller that wants to keep a check mark must pass
    // MF_CHECKED again.
    item->state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    // A popup keeps its id and its submenu whatever newId says.
    if (!item->popup) item->id = item->separator ? 0 : newId;
    item->text = std::u16string(text);
    return true;
}

bool CMenu::AppendMenu(unsigned flags, int id, std::u16string_view text) {
    // The count is one past the last position, which InsertMenu takes as the end.
    return InsertMenu(GetMenuItemCount(), flags | MF_BYPOSITION, id, text);
}

bool CMenu::AppendMenu(std::u16string_view text, CMenu popup) {
    Item item;
    item.text = std::u16string(text);
    item.id = -1;
    item.popup = std::make_unique<CMenu>(std::move(popup));
    items_.push_back(std::move(item));
    created_ = true;
    return true;
}

bool CMenu::InsertMenu(int pos, unsigned flags, int id, std::u16string_view text) {
    // Remains the end when the position is out of range or the command id is not found.
    std::size_t at = items_.size();
    if (flags & MF_BYPOSITION) {
        if (pos >= 0 && pos < GetMenuItemCount()) at = static_cast<std::size_t>(pos);
    } else {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].id == pos && !items_[i].popup) at = i;
    }
    Item item;
    item.separator = flags & MF_SEPARATOR;
    item.id = item.separator ? 0 : id;
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    item.text = std::u16string(text);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    created_ = true;
    return true;
}

bool CMenu::RemoveMenu(int idOrPos, unsigned flags) {
    CMenu* holder = nullptr;
    Item* item = Find(idOrPos, flags, &holder);
    if (!item) return false;
    // The item may lie in a nested popup, so its index is worked out from, and erased in, the
    // vector of the menu that holds it.
    holder->items_.erase(holder->items_.begin() + (item - holder->items_.data()));
    return true;
}

int CMenu::TrackPopupMenu(unsigned flags, int x, int y, CWnd* owner) {
    platform::CancelModes();
    int chosen = platform::Dialogs().TrackPopupMenu(*this, flags, CPoint(x, y), owner);
    if (flags & TPM_RETURNCMD) return chosen;
    // Posted rather than sent, so the command is handled after this call, from the message queue.
    if (chosen != 0 && owner && !(flags & TPM_NONOTIFY))
        owner->PostMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return chosen != 0;
}

void UpdateMenuUI(CMenu& menu, CCmdTarget* target, bool disableIfNoHandler) {
    for (int pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
        int id = menu.GetMenuItemID(pos);
        if (id == 0) continue;
        if (id == -1) {
            if (CMenu* sub = menu.GetSubMenu(pos)) UpdateMenuUI(*sub, target, disableIfNoHandler);
            continue;
        }
        CCmdUI ui;
        ui.m_nID = id;
        ui.m_nIndex = pos;
        ui.m_pMenu = &menu;
        ui.DoUpdate(target, disableIfNoHandler);
        // An answer the handlers left unset changes nothing. The item is named by position,
        // because an id that occurs twice would lead to the first one both times.
        if (ui.enabled)
            menu.EnableMenuItem(pos, MF_BYPOSITION | (*ui.enabled ? MF_ENABLED : MF_GRAYED));
        if (ui.checked)
            menu.CheckMenuItem(pos, MF_BYPOSITION | (*ui.checked ? MF_CHECKED : MF_UNCHECKED));
        if (ui.text) {
            // Read after the two updates above, because ModifyMenu overwrites the state: an item
            // just greyed and checked would otherwise lose both.
            unsigned state = menu.GetMenuState(pos, MF_BYPOSITION);
            menu.ModifyMenu(pos, MF_BYPOSITION | state, id, *ui.text);
        }
    }
}
