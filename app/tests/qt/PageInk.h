// Where a page rendered by an outside program (poppler) holds ink: what the print tests judge a
// page by.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/core/GdiObjects.h"
#include "platform/core/WinTypes.h"

namespace pageink {

// The smallest rectangle that holds every pixel that is not white; empty for a blank page.
inline CRect InkedBox(const platform::Image& page) {
    CRect box(page.width, page.height, -1, -1);
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            const std::uint32_t p = page.pixels[static_cast<std::size_t>(y) * page.width + x];
            if ((p & 0xFF) > 0xF0 && ((p >> 8) & 0xFF) > 0xF0 && ((p >> 16) & 0xFF) > 0xF0)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    return box.right < 0 ? CRect() : box;
}

} // namespace pageink
