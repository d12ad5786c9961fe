// The BITMAPINFOHEADER at the start of a device-independent bitmap, read from and written to
// its 40 little-endian bytes, with the sizes derived from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pxg {

struct TDibHeader {
    static constexpr std::size_t size = 40;

    uint32_t headerSize = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitsPixel = 1;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t colorsUsed = 0;
    uint32_t colorsImportant = 0;

    // False when bytes holds fewer than 40 bytes.
    bool read(std::span<const uint8_t> bytes);
    // Needs 40 bytes.
    void write(std::span<uint8_t> bytes) const;

    // Bytes of one padded pixel row; -1 when the header's numbers make no sense.
    int64_t stride() const;
    // Bytes of the colour table the header announces (0 for 24 bits per pixel; deeper images
    // carry only the entries they count).
    int64_t colorTableBytes() const;
    // True for the kinds of image this library handles: BI_RGB, 1, 4, 8, 16, 24 or 32 bits
    // per pixel, one plane, positive width and height, an indexed image's colour table no
    // longer than 2^bits entries.
    bool isPlainRgb() const;
};

} // namespace pxg
