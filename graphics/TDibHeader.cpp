/*
 * Copies a bitmap header field by field between a byte span and the struct, at fixed offsets, and
 * derives row and colour table sizes from the fields. The sizes are computed in 64 bits because
 * the numbers may come from a damaged image; isPlainRgb tells whether they describe a supported
 * one.
 */
#include "graphics/TDibHeader.h"

#include <cstring>

namespace pxg {

namespace {

// memcpy works at unaligned offsets; the caller checks the length first.
template <typename T> T take(std::span<const uint8_t> bytes, std::size_t at) {
    T v;
    std::memcpy(&v, bytes.data() + at, sizeof(T));
    return v;
}

template <typename T> void put(std::span<uint8_t> bytes, std::size_t at, T v) {
    std::memcpy(bytes.data() + at, &v, sizeof(T));
}

} // namespace

bool TDibHeader::read(std::span<const uint8_t> bytes) {
    // A short span leaves the fields as they were.
    if (bytes.size() < size) return false;
    headerSize = take<uint32_t>(bytes, 0);
    width = take<int32_t>(bytes, 4);
    height = take<int32_t>(bytes, 8);
    planes = take<uint16_t>(bytes, 12);
    bitsPixel = take<uint16_t>(bytes, 14);
    compression = take<uint32_t>(bytes, 16);
    imageSize = take<uint32_t>(bytes, 20);
    xPelsPerMeter = take<int32_t>(bytes, 24);
    yPelsPerMeter = take<int32_t>(bytes, 28);
    colorsUsed = take<uint32_t>(bytes, 32);
    colorsImportant = take<uint32_t>(bytes, 36);
    return true;
}

void TDibHeader::write(std::span<uint8_t> bytes) const {
    if (bytes.size() < size) return;
    put(bytes, 0, headerSize);
    put(bytes, 4, width);
    put(bytes, 8, height);
    put(bytes, 12, planes);
    put(bytes, 14, bitsPixel);
    put(bytes, 16, compression);
    put(bytes, 20, imageSize);
    put(bytes, 24, xPelsPerMeter);
    put(bytes, 28, yPelsPerMeter);
    put(bytes, 32, colorsUsed);
    put(bytes, 36, colorsImportant);
}

int64_t TDibHeader::stride() const {
    if (width < 0 || bitsPixel == 0) return -1;
    // Rounds the row's bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, hence 4
    // words or 16 bytes.
    return (int64_t{bitsPixel} * width + 31) / 32 * 4;
}

int64_t TDibHeader::colorTableBytes() const {
    if (bitsPixel == 24) return 0;
    // An explicit count wins over the depth's default; with a count of 0, 8 bits mean 256 entries
    // or 1024 bytes.
    if (colorsUsed != 0) return 4 * int64_t{colorsUsed};
    return bitsPixel <= 8 ? 4 * (int64_t{1} << bitsPixel) : 0;
}

bool TDibHeader::isPlainRgb() const {
    const bool indexed = bitsPixel == 1 || bitsPixel == 4 || bitsPixel == 8;
    const bool direct = bitsPixel == 16 || bitsPixel == 24 || bitsPixel == 32;
    if (!(indexed || direct) || planes != 1 || compression != 0 || width <= 0 || height <= 0)
        return false;
    return !indexed || colorsUsed <= (1u << bitsPixel);
}

} // namespace pxg
