#include "platform/qt/QtImages.h"

#include <array>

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

} // namespace

QByteArray EncodeFastPng(const QImage& image) {
    QByteArray out;
    if (image.isNull()) return out;
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    constexpr int kFastestDeflate = 80;
    if (FewColours(rgb))
        rgb.convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither).save(&buffer, "PNG");
    else
        rgb.save(&buffer, "PNG", kFastestDeflate);
    return out;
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
