#include "platform/core/ImageFiles.h"

#include "base/replacefile.h"

namespace platform {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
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
    const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
    const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(image.height);
    std::vector<std::uint8_t> out;
    out.reserve(kDibHeaderSize + pixelBytes);
    Put32(out, kDibHeaderSize); // BITMAPINFOHEADER
    Put32(out, static_cast<std::uint32_t>(image.width));
    Put32(out, static_cast<std::uint32_t>(image.height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0); // BI_RGB
    Put32(out, pixelBytes);
    Put32(out, 3780); // 96 pixels per inch
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            COLORREF c = image.At(x, y);
            out.push_back(static_cast<std::uint8_t>(GetBValue(c)));
            out.push_back(static_cast<std::uint8_t>(GetGValue(c)));
            out.push_back(static_cast<std::uint8_t>(GetRValue(c)));
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(image.width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmp(const Image& image) {
    std::vector<std::uint8_t> dib = EncodeDib(image);
    if (dib.empty()) return {};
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
    if (format != u"BMP") return false;
    std::vector<std::uint8_t> bytes = EncodeBmp(image);
    return !bytes.empty() && ReplaceFileContents(file, bytes);
}

} // namespace platform
