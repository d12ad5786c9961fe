// Comma-separated text: UTF-16 little-endian after its byte-order mark, lines ended by CR LF,
// every field followed by a comma (so each line ends with one). A field that holds a comma,
// a quote or a line break is quoted, its quotes doubled, so no text can shift the columns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/workbook/Status.h"
#include "platform/workbook/TextTable.h"

namespace workbook {

std::vector<std::uint8_t> EncodeCsv(const TextTable& table);

// Writes beside path and renames over it; the old file stays whole when writing fails.
Status WriteCsv(const TextTable& table, const std::filesystem::path& path);

} // namespace workbook
