// Enhanced metafile files: the recorded drawing written in the format other programs read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/RecordingDevice.h"

namespace platform {

// The bytes of an enhanced metafile (EMF) of the drawing, in the device units of its reference
// device (MM_TEXT): the header with the description ("Corvane" becomes "Corvane\0\0"), the
// pens, brushes and fonts as objects, the attributes as they change, every shape, text as
// EMR_EXTTEXTOUTW, pictures as EMR_STRETCHDIBITS, region fills, the clip region and EMR_EOF.
// The advances of characters come from measure (the device the text was laid out for), or from
// the fixed metrics without one.
std::vector<std::uint8_t> EncodeEmf(const Metafile& metafile, const DrawDevice* measure = nullptr);

} // namespace platform
