#include "platform/qt/QtImages.h"

#include "platform/core/RecordingDevice.h"
#include "platform/qt/PainterDevice.h"

namespace platform::qt {

QImage ToQImage(const Image& image) {
    QImage out(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width; ++x) {
            COLORREF c = image.At(x, y);
            row[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        }
    }
    return out;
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

Image RenderMetafile(const Metafile& metafile) {
    PainterDevice measure(nullptr);
    CRect bounds = metafile.Bounds(&measure);
    if (bounds.IsRectEmpty()) return {};
    auto picture = std::make_shared<Image>(bounds.Width(), bounds.Height(), RGB(255, 255, 255));
    PainterDevice device(picture);
    metafile.Play(device, CPoint(-bounds.left, -bounds.top));
    return std::move(*picture);
}

} // namespace platform::qt
