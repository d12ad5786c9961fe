// Pictures between the core and Qt: copies both ways, opaque, and recorded drawings rendered.
#pragma once

#include <QtGui/QImage>

#include "platform/core/GdiObjects.h"

namespace platform {
struct Metafile;
}

namespace platform::qt {

QImage ToQImage(const Image& image);
Image FromQImage(const QImage& image);

// The recorded drawing as a picture of the area it covers, on white, its text drawn in the
// faces the screen uses; an empty picture for a drawing of nothing.
Image RenderMetafile(const Metafile& metafile);

} // namespace platform::qt
