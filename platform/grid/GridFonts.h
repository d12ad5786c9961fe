// A grid's font list: cells name their font by its index here. Removing a font leaves its index
// empty, so the indexes other cells hold keep meaning the same fonts.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/GdiObjects.h"

namespace grid {

class GridFonts {
public:
    // The index of the font; a font equal to one in the list gives that one's index.
    int Add(const LOGFONT& font);
    // A font of the face, cell height in pixels and weight (FW_NORMAL, FW_BOLD ...).
    int Add(std::u16string_view face, int height, int weight, bool italic = false);
    bool Remove(int index);
    void Clear() { fonts_.clear(); }
    // Null for an index that holds no font.
    const CFont* Get(int index) const;
    int Count() const { return static_cast<int>(fonts_.size()); }

private:
    std::vector<std::optional<CFont>> fonts_;
};

} // namespace grid
