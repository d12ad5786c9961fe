// Device-independent bitmaps of the graphics library as platform pictures and back: what the
// port needs to draw a bitmap graphic, take a snapshot or paste a bitmap.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/GdiObjects.h"

namespace views {

// The picture a packed header (BITMAPINFOHEADER and colour table) and its pixel rows describe;
// nothing for a kind of bitmap it cannot read or rows shorter than the header asks.
std::optional<platform::Image> ImageFromDib(std::span<const std::uint8_t> header,
                                            std::span<const std::uint8_t> bits);
// A packed 32-bit bottom-up DIB (header, then rows) of the picture.
std::vector<std::uint8_t> PackedDibFromImage(const platform::Image& image);

} // namespace views
