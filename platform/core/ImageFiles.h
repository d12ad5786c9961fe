// Picture files without a toolkit: the BMP encoding, the safe replacement of a file, and the
// image writer the program uses when no backend supplies one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/core/Services.h"

namespace platform {

// The bytes of a 24-bit, bottom-up BMP file of the image (rows padded to four bytes); empty for
// an empty image.
std::vector<std::uint8_t> EncodeBmp(const Image& image);
// The same picture as a device-independent bitmap: its BITMAPINFOHEADER (kDibHeaderSize bytes)
// followed by the rows, as metafiles carry pictures.
inline constexpr std::uint32_t kDibHeaderSize = 40;
std::vector<std::uint8_t> EncodeDib(const Image& image);

// Writes the bytes to a new file beside file and renames it over file once it is complete, so a
// failed write never destroys what was there. False when anything failed.
bool ReplaceFileContents(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Writes BMP files only.
class BmpImageWriter : public ImageWriter {
public:
    bool Write(const Image& image, const std::filesystem::path& file,
               std::u16string_view format) override;
};

} // namespace platform
