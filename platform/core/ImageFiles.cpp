/*
 * Encodes a picture as uncompressed 24-bit data and writes it to a file. EncodeDib produces the
 * header and rows, EncodeBmp puts the 14-byte file header in front, and BmpImageWriter hands the
 * result to ReplaceFileContents. An empty picture gives empty bytes on the way, which the writer
 * reports as failure.
 */
#include "platform/core/ImageFiles.h"

#include "base/replacefile.h"

namespace platform {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Low byte first, as the format demands, whatever the byte order of the machine: 0x1234 is
    // stored as 34 12.
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::vector<std::uint8_t> EncodeDib(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    // Rounds the row up to a multiple of four bytes: 5 pixels take 15 bytes and give 16, while 4
    // pixels take 12 and stay at 12.
    const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(image.height);
    std::vector<std::uint8_t> out;
    out.reserve(kDibHeaderSize + pixelBytes);
    Put32(out, kDibHeaderSize); // BITMAPINFOHEADER
    Put32(out, static_cast<std::uint32_t>(image.width));
    // A positive height marks the rows as bottom up, so it must agree with the loop below.
    Put32(out, static_cast<std::uint32_t>(image.height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0); // BI_RGB
    Put32(out, pixelBytes);
    Put32(out, 3780); // 96 pixels per inch
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    // Rows bottom up, each padded with zeros to its stride: written in place, as a picture of
    // a long window holds tens of megabytes.
    const std::size_t header = out.size();
    out.resize(header + pixelBytes, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        // The image holds its rows top down without padding, so pixels must contain width * height
        // words. The last row is written first, right after the header.
        const std::uint32_t* pixel = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        std::uint8_t* row = out.data() + header +
                            static_cast<std::size_t>(image.height - 1 - y) * stride;
        for (int x = 0; x < image.width; ++x, ++pixel, row += 3) {
            row[0] = static_cast<std::uint8_t>(*pixel & 0xFF);         // blue
            row[1] = static_cast<std::uint8_t>((*pixel >> 8) & 0xFF);  // green
            row[2] = static_cast<std::uint8_t>((*pixel >> 16) & 0xFF); // red
        }
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmp(const Image& image) {
    std::vector<std::uint8_t> dib = EncodeDib(image);
    if (dib.empty()) return {};
    // The pixels start at byte 54, as no colour table follows the header. A 5 by 2 image has 32
    // pixel bytes and makes a file of 86.
    const std::uint32_t offset = 14 + kDibHeaderSize;
    std::vector<std::uint8_t> out;
    out.reserve(14 + dib.size());
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<std::uint32_t>(14 + dib.size()));
    Put32(out, 0);
    Put32(out, offset);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

bool ReplaceFileContents(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    return base::replacecontents(file, bytes);
}

bool BmpImageWriter::Write(const Image& image, const std::filesystem::path& file,
                           std::u16string_view format) {
    // The match is exact, so "bmp" is refused as well.
    if (format != u"BMP") return false;
    std::vector<std::uint8_t> bytes = EncodeBmp(image);
    // For an empty image the replacement is not attempted, and an existing file stays as it is.
    return !bytes.empty() && ReplaceFileContents(file, bytes);
}

} // namespace platform
