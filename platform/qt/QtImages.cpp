#include "platform/qt/QtImages.h"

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

} // namespace platform::qt
