// Pictures between the core and Qt: copies both ways, opaque.
#pragma once

#include <QtGui/QImage>

#include "platform/core/GdiObjects.h"

namespace platform::qt {

QImage ToQImage(const Image& image);
Image FromQImage(const QImage& image);

} // namespace platform::qt
