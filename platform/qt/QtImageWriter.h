// Picture files through QImageWriter (BMP, PNG, JPEG) and giflib (GIF).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Services.h"

namespace platform::qt {

class QtImageWriter : public ImageWriter {
public:
    bool Write(const Image& image, const std::filesystem::path& file,
               std::u16string_view format) override;
};

// The bytes of a GIF file of the image: its own colours when it has at most 256, else 256
// chosen by median cut. Empty for an empty image or when encoding fails.
std::vector<std::uint8_t> EncodeGif(const Image& image);

} // namespace platform::qt
