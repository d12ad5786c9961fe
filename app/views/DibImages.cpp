/*
 * Converts between Windows DIB bytes and platform pictures, whose pixels are 0xRRGGBB with the top
 * row first. Reading checks the header and the byte count, then fetches pixels one at a time
 * through PixelAt, which goes by way of the colour table at 8 bits and below. Writing emits 32-bit
 * rows. Both directions flip the rows, because the DIB side holds the bottom row first.
 */
#include "app/views/DibImages.h"

#include "graphics/TDibHeader.h"

namespace views {

namespace {

// Table entries are four bytes, blue first, so index 2 reads bytes 8 to 10. An index past the
// table gives black instead of a read out of range.
std::uint32_t TableColour(std::span<const std::uint8_t> table, std::size_t index) {
    const std::size_t at = index * 4;
    if (at + 3 > table.size()) return 0;
    return std::uint32_t{table[at + 2]} << 16 | std::uint32_t{table[at + 1]} << 8 | table[at];
}

std::uint32_t PixelAt(const pxg::TDibHeader& h, std::span<const std::uint8_t> row, int x,
                      std::span<const std::uint8_t> table) {
    switch (h.bitsPixel) {
    case 1:
        // The leftmost pixel sits in the highest bit: x = 10 reads bit 5 of byte 1.
        return TableColour(table, (row[x / 8] >> (7 - x % 8)) & 1);
    case 4:
        return TableColour(table, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
    case 8:
        return TableColour(table, row[x]);
    case 16: {
        // Five bits per channel, scaled so that 31 becomes 255 and 16 becomes 131.
        const unsigned v = row[2 * x] | row[2 * x + 1] << 8;
        return ((v >> 10) & 31) * 255 / 31 << 16 | ((v >> 5) & 31) * 255 / 31 << 8 |
               (v & 31) * 255 / 31;
    }
    case 24:
        return std::uint32_t{row[3 * x + 2]} << 16 | std::uint32_t{row[3 * x + 1]} << 8 |
               row[3 * x];
    default:
        return std::uint32_t{row[4 * x + 2]} << 16 | std::uint32_t{row[4 * x + 1]} << 8 |
               row[4 * x];
    }
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

std::optional<platform::Image> ImageFromDib(std::span<const std::uint8_t> header,
                                            std::span<const std::uint8_t> bits) {
    pxg::TDibHeader h;
    if (!h.read(header) || !h.isPlainRgb()) return std::nullopt;
    const std::int64_t stride = h.stride();
    // Tested before rows are cut out, because subspan does not check its range.
    if (stride <= 0 || stride * h.height > static_cast<std::int64_t>(bits.size()))
        return std::nullopt;
    const auto table = header.subspan(std::min<std::size_t>(header.size(), h.headerSize));
    platform::Image image(h.width, h.height);
    for (int y = 0; y < h.height; ++y) {
        const auto row = bits.subspan(static_cast<std::size_t>(stride * (h.height - 1 - y)),
                                      static_cast<std::size_t>(stride));
        for (int x = 0; x < h.width; ++x)
            image.pixels[static_cast<std::size_t>(y) * h.width + x] = PixelAt(h, row, x, table);
    }
    return image;
}

std::vector<std::uint8_t> PackedDibFromImage(const platform::Image& image) {
    pxg::TDibHeader h;
    h.width = image.width;
    h.height = image.height;
    h.bitsPixel = 32;
    h.imageSize = static_cast<std::uint32_t>(image.width * image.height * 4);
    std::vector<std::uint8_t> out(pxg::TDibHeader::size + h.imageSize);
    h.write(out);
    std::size_t at = pxg::TDibHeader::size;
    // The write position runs on from row to row: 4-byte pixels need no row padding.
    for (int y = image.height - 1; y >= 0; --y)
        for (int x = 0; x < image.width; ++x, at += 4)
            Put32(out, at, image.pixels[static_cast<std::size_t>(y) * image.width + x]);
    return out;
}

} // namespace views
