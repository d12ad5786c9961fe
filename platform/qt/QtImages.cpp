#include "platform/qt/QtImages.h"

#include <array>
#include <csetjmp>
#include <vector>

#include <png.h>

#include <QtCore/QBuffer>
#include <QtGui/QPainter>

#include "platform/core/RecordingDevice.h"
#include "platform/qt/VectorPainterDevice.h"

namespace platform::qt {

QImage ToQImage(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return QImage();
    // The pixels are RGB32 words already; Qt ignores their top byte in this format.
    QImage shared(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_RGB32);
    return shared.copy();
}

Image FromQImage(const QImage& in) {
    if (in.isNull()) return {};
    QImage image = in.convertToFormat(QImage::Format_RGB32);
    Image out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out.Set(x, y, RGB(qRed(row[x]), qGreen(row[x]), qBlue(row[x])));
    }
    return out;
}

namespace {

// Whether the picture has at most 256 colours, found without looking at more pixels than it
// takes to see a 257th.
bool FewColours(const QImage& image) {
    constexpr std::size_t kSlots = 1024;
    constexpr std::uint32_t kFree = 0xFFFFFFFFu; // no pixel has it: the top byte is masked off
    std::array<std::uint32_t, kSlots> seen;
    seen.fill(kFree);
    int count = 0;
    std::uint32_t last = kFree;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            std::uint32_t p = row[x] & 0xFFFFFF;
            if (p == last) continue;
            last = p;
            std::size_t slot = (p * 2654435761u) % kSlots;
            while (seen[slot] != kFree && seen[slot] != p)
                slot = (slot + 1) % kSlots;
            if (seen[slot] == p) continue;
            if (++count > 256) return false;
            seen[slot] = p;
        }
    }
    return true;
}

// libpng hands its output here, a piece at a time.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t size) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The PNG of an RGB32 picture, or of an 8-bit indexed one with its palette. Only plain values
// live in this frame: libpng reports a failure by a long jump back into it.
bool WritePng(png_structp png, png_infop info, const QImage& image, const png_color* palette,
              int colours) {
    if (setjmp(png_jmpbuf(png))) return false;
    const bool indexed = palette != nullptr;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) png_set_PLTE(png, info, palette, colours);
    // The resolution travels with the picture, so that other programs paste it at its size.
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
                     static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    // A chart's rows mostly repeat the row above: the "up" filter alone turns them into zeros,
    // which the fastest deflate packs nearly as tightly as trying every filter on every row
    // would, at a fraction of the time.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    if (!indexed) {
        // RGB32 words lie in memory as blue, green, red and an unused byte.
        png_set_filler(png, 0, PNG_FILLER_AFTER);
        png_set_bgr(png);
    }
    for (int y = 0; y < image.height(); ++y)
        png_write_row(png, image.constScanLine(y));
    png_write_end(png, info);
    return true;
}

QByteArray EncodePng(const QImage& image) {
    std::vector<png_color> palette;
    for (QRgb c : image.colorTable())
        palette.push_back({static_cast<png_byte>(qRed(c)), static_cast<png_byte>(qGreen(c)),
                           static_cast<png_byte>(qBlue(c))});
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info) {
        png_set_write_fn(png, &out, AppendPngBytes, nullptr);
        written = WritePng(png, info, image, palette.empty() ? nullptr : palette.data(),
                           static_cast<int>(palette.size()));
    }
    png_destroy_write_struct(&png, &info);
    return written ? out : QByteArray();
}

} // namespace

QByteArray EncodeFastPng(const QImage& image) {
    if (image.isNull()) return {};
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    if (FewColours(rgb))
        return EncodePng(rgb.convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither));
    return EncodePng(rgb);
}

// One painter draws the whole picture in vectors, as a printed page is drawn.
QImage RenderMetafile(const Metafile& metafile) {
    VectorPainterDevice device(metafile.reference);
    CRect bounds = metafile.Bounds(&device);
    if (bounds.IsRectEmpty()) return {};
    QImage picture(bounds.Width(), bounds.Height(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(-bounds.left, -bounds.top);
    device.SetPainter(&painter);
    metafile.Play(device);
    return picture;
}

} // namespace platform::qt
