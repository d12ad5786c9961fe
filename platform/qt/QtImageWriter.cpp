/*
 * Turns a picture into file bytes in memory and calls ReplaceFileContents only once encoding has
 * succeeded, so a failed encoding leaves the file on disk alone. PNG, JPEG and BMP go through
 * QImageWriter into a buffer. GIF goes through giflib, which needs a palette and one index per
 * pixel: an exact palette is tried first, and a quantized one takes over beyond 256 colours. An
 * empty byte vector stands for failure.
 */
#include "platform/qt/QtImageWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <unordered_map>

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

#include "platform/core/ImageFiles.h"
#include "platform/qt/QtImages.h"

namespace platform::qt {

namespace {

// giflib passes its output here piece by piece; UserData is the vector given to EGifOpen.
// Returning less than the length would count as a write error.
int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Rounds up to a power of two, as a GIF colour table requires: 5 colours give 8, 256 stay 256, and
// 1 gives 2.
int MapSize(int colours) {
    int size = 2;
    while (size < colours)
        size *= 2;
    return size;
}

// The image's own palette when it has no more than 256 colours.
bool ExactPalette(const Image& image, std::vector<GifColorType>& palette,
                  std::vector<GifByteType>& indexes) {
    std::unordered_map<std::uint32_t, GifByteType> seen;
    indexes.resize(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        std::uint32_t p = image.pixels[i] & 0xFFFFFF;
        auto it = seen.find(p);
        if (it == seen.end()) {
            // A 257th colour ends the attempt with the palette and indexes partly filled, so the
            // caller must not use them. Until then a new colour's index is the map's size before
            // the insertion, 0 to 255, which fits a byte and equals its position in the palette.
            if (seen.size() == 256) return false;
            it = seen.emplace(p, static_cast<GifByteType>(seen.size())).first;
            palette.push_back({static_cast<GifByteType>((p >> 16) & 0xFF),
                               static_cast<GifByteType>((p >> 8) & 0xFF),
                               static_cast<GifByteType>(p & 0xFF)});
        }
        indexes[i] = it->second;
    }
    return true;
}

bool QuantizedPalette(const Image& image, std::vector<GifColorType>& palette,
                      std::vector<GifByteType>& indexes) {
    std::size_t n = image.pixels.size();
    std::vector<GifByteType> r(n), g(n), b(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t p = image.pixels[i];
        r[i] = static_cast<GifByteType>((p >> 16) & 0xFF);
        g[i] = static_cast<GifByteType>((p >> 8) & 0xFF);
        b[i] = static_cast<GifByteType>(p & 0xFF);
    }
    int count = 256;
    palette.assign(256, GifColorType{0, 0, 0});
    indexes.resize(n);
    // The count goes in as the most colours allowed and comes back as the number produced; the
    // palette is cut to it below.
    if (GifQuantizeBuffer(static_cast<unsigned>(image.width), static_cast<unsigned>(image.height),
                          &count, r.data(), g.data(), b.data(), indexes.data(),
                          palette.data()) != GIF_OK)
        return false;
    palette.resize(static_cast<std::size_t>(std::max(count, 2)));
    return true;
}

} // namespace

std::vector<std::uint8_t> EncodeGif(const Image& image) {
    if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF)
        return {};
    std::vector<GifColorType> palette;
    std::vector<GifByteType> indexes;
    if (!ExactPalette(image, palette, indexes)) {
        palette.clear();
        if (!QuantizedPalette(image, palette, indexes)) return {};
    }
    int size = MapSize(static_cast<int>(palette.size()));
    // Black entries pad the table to its power of two; no index points at them.
    palette.resize(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, WriteToVector, &error);
    if (!gif) return {};
    ColorMapObject* map = GifMakeMapObject(size, palette.data());
    bool ok = map && EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height; ++y)
        ok = EGifPutLine(gif, indexes.data() + static_cast<std::size_t>(y) * image.width,
                         image.width) == GIF_OK;
    // Closing writes the trailer and frees the handle, so it must run after a failed row too, and
    // the bytes are complete only once it succeeds.
    if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
    if (map) GifFreeMapObject(map);
    return ok ? out : std::vector<std::uint8_t>{};
}

bool QtImageWriter::Write(const Image& image, const std::filesystem::path& file,
                          std::u16string_view format) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::vector<std::uint8_t> bytes;
    if (format == u"GIF") {
        bytes = EncodeGif(image);
    } else {
        // Names match exactly, capitals included; an unknown one returns false before anything is
        // written.
        const char* qtFormat = format == u"PNG"    ? "png"
                               : format == u"JPEG" ? "jpeg"
                               : format == u"BMP"  ? "bmp"
                                                   : nullptr;
        if (!qtFormat) return false;
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, qtFormat);
        if (format == u"JPEG") writer.setQuality(90);
        if (!writer.write(ToQImage(image))) return false;
        bytes.assign(data.begin(), data.end());
    }
    return !bytes.empty() && ReplaceFileContents(file, bytes);
}

} // namespace platform::qt
