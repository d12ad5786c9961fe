// Pictures between the core and Qt: copies both ways, opaque, and recorded drawings rendered.
#pragma once

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include "platform/core/GdiObjects.h"

namespace platform {
struct Metafile;
}

namespace platform::qt {

QImage ToQImage(const Image& image);
Image FromQImage(const QImage& image);

// The bytes of a PNG file of the picture, made for speed: a picture of at most 256 colours (a
// chart's usually) is written with its own palette, others as RGB with the fastest deflate.
QByteArray EncodeFastPng(const QImage& image);

// The recorded drawing as a picture of the area it covers, on white, its text drawn in the
// faces the screen uses; a null image for a drawing of nothing.
QImage RenderMetafile(const Metafile& metafile);

} // namespace platform::qt
