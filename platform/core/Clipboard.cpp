/*
 * Collects a copy in a pending map between Open and Close and publishes it in one step, so readers
 * go on seeing the previous contents until the clipboard closes. The calls must run in the order
 * Open, Empty, SetData, Close; SetData out of that order returns false and changes nothing. The
 * global functions forward to the current clipboard service. Format ids live apart from this, in a
 * process-wide table from names to numbers.
 */
#include "platform/core/Clipboard.h"

#include <algorithm>
#include <utility>

#include "platform/core/Services.h"
#include "platform/core/WinConst.h"

namespace platform {

bool Clipboard::Open(CWnd*) {
    if (open_) return false;
    open_ = true;
    emptied_ = false;
    return true;
}

void Clipboard::Close() {
    // Without Empty nothing is published and the old contents stay. Empty followed at once by
    // Close publishes an empty map, which in MemoryClipboard clears them.
    if (open_ && emptied_) Publish(std::exchange(pending_, {}));
    pending_.clear();
    open_ = false;
    emptied_ = false;
}

bool Clipboard::Empty() {
    if (!open_) return false;
    pending_.clear();
    emptied_ = true;
    return true;
}

bool Clipboard::SetData(std::u16string_view format, ClipboardData data) {
    if (!open_ || !emptied_ || format.empty()) return false;
    pending_.insert_or_assign(std::u16string(format), std::move(data));
    return true;
}

std::optional<ClipboardData> MemoryClipboard::GetData(std::u16string_view format) const {
    auto it = data_.find(format);
    if (it == data_.end()) return std::nullopt;
    return it->second;
}

bool MemoryClipboard::IsFormatAvailable(std::u16string_view format) const {
    return data_.find(format) != data_.end();
}

std::vector<std::u16string> MemoryClipboard::Formats() const {
    std::vector<std::u16string> out;
    for (const auto& [name, data] : data_)
        out.push_back(name);
    return out;
}

namespace {

std::map<std::u16string, unsigned, std::less<>>& FormatIds() {
    static std::map<std::u16string, unsigned, std::less<>> ids = {
        {kTextFormat, CF_UNICODETEXT},
        {kBitmapFormat, CF_BITMAP},
        {kMetafileFormat, CF_ENHMETAFILE}};
    return ids;
}

} // namespace

unsigned RegisterClipboardFormat(std::u16string_view name) {
    if (name.empty()) return 0;
    auto& ids = FormatIds();
    if (auto it = ids.find(name); it != ids.end()) return it->second;
    // The new id is one above the largest in the table, but at least 0xC000: once 0xC000 and
    // 0xC001 are taken, the next name gets 0xC002.
    unsigned next = 0xC000;
    for (const auto& [n, id] : ids)
        next = std::max(next, id + 1);
    ids.emplace(std::u16string(name), next);
    return next;
}

std::u16string ClipboardFormatName(unsigned id) {
    // The table is keyed by name, so an id is found by a scan; an unknown id gives an empty
    // string.
    for (const auto& [name, value] : FormatIds())
        if (value == id) return name;
    return {};
}

} // namespace platform

bool OpenClipboard(CWnd* owner) {
    return platform::CurrentClipboard().Open(owner);
}

bool CloseClipboard() {
    platform::CurrentClipboard().Close();
    return true;
}

bool EmptyClipboard() {
    return platform::CurrentClipboard().Empty();
}

bool SetClipboardData(std::u16string_view format, platform::ClipboardData data) {
    return platform::CurrentClipboard().SetData(format, std::move(data));
}

std::optional<platform::ClipboardData> GetClipboardData(std::u16string_view format) {
    return platform::CurrentClipboard().GetData(format);
}

bool IsClipboardFormatAvailable(std::u16string_view format) {
    return platform::CurrentClipboard().IsFormatAvailable(format);
}
