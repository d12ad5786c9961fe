/*
 * Builds menu item templates, strips access-key marks and keeps each kind of resource in its own
 * map. The Add methods store under an id, or a name for cursors, and a second entry with the same
 * key replaces the first. The Find methods return a pointer into the map, null when the key is
 * absent, so registration has to come before lookup.
 */
#include "platform/core/Resources.h"

#include "platform/core/WinConst.h"

namespace platform {

std::u16string WithoutMnemonics(std::u16string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The mark is skipped and the character after it is copied unexamined, so the second mark
        // of a pair survives: "A && &B" gives "A & B". A mark at the very end is dropped.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

MenuItemTemplate MenuItemTemplate::Item(std::u16string text, int id, unsigned flags) {
    return {std::move(text), id, flags, {}};
}

MenuItemTemplate MenuItemTemplate::Popup(std::u16string text, std::vector<MenuItemTemplate> items) {
    return {std::move(text), -1, MF_POPUP, std::move(items)};
}

MenuItemTemplate MenuItemTemplate::Separator() {
    return {{}, 0, MF_SEPARATOR, {}};
}

void ResourceTable::AddMenu(MenuTemplate menu) {
    // std::move is only a cast until the assignment runs, so menu.id is still intact when it picks
    // the slot.
    menus_[menu.id] = std::move(menu);
}

void ResourceTable::AddAccelerators(AcceleratorTable table) {
    accelerators_[table.id] = std::move(table);
}

void ResourceTable::AddToolbar(ToolbarTemplate toolbar) {
    toolbars_[toolbar.id] = std::move(toolbar);
}

void ResourceTable::AddString(int id, std::u16string text) {
    strings_[id] = std::move(text);
}

void ResourceTable::AddDialog(DialogTemplate dialog) {
    dialogs_[dialog.id] = std::move(dialog);
}

void ResourceTable::AddBitmap(int id, Image image) {
    bitmaps_[id] = std::move(image);
}

void ResourceTable::AddCursor(std::u16string name, CursorShape shape) {
    cursors_.insert_or_assign(std::move(name), shape);
}

namespace {

// Map nodes stay put when other entries are added, so the pointer holds until the table is
// cleared.
template <typename Map> const typename Map::mapped_type* Find(const Map& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

const MenuTemplate* ResourceTable::FindMenu(int id) const {
    return Find(menus_, id);
}

const AcceleratorTable* ResourceTable::FindAccelerators(int id) const {
    return Find(accelerators_, id);
}

const ToolbarTemplate* ResourceTable::FindToolbar(int id) const {
    return Find(toolbars_, id);
}

const std::u16string* ResourceTable::FindString(int id) const {
    return Find(strings_, id);
}

std::vector<int> ResourceTable::DialogIds() const {
    std::vector<int> ids;
    for (const auto& [id, dialog] : dialogs_)
        ids.push_back(id);
    return ids;
}

const DialogTemplate* ResourceTable::FindDialog(int id) const {
    return Find(dialogs_, id);
}

const Image* ResourceTable::FindBitmap(int id) const {
    return Find(bitmaps_, id);
}

const CursorShape* ResourceTable::FindCursor(std::u16string_view name) const {
    auto it = cursors_.find(name);
    return it == cursors_.end() ? nullptr : &it->second;
}

void ResourceTable::Clear() {
    *this = ResourceTable();
}

ResourceTable& Resources() {
    static ResourceTable table;
    return table;
}

} // namespace platform

std::u16string LoadResString(int id) {
    const std::u16string* s = platform::Resources().FindString(id);
    // A missing id and a registered empty text look the same to the caller.
    return s ? *s : std::u16string();
}
