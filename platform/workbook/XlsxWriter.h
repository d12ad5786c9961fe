// Writes workbooks as .xlsx files: texts go to the shared-string table, numbers are stored as
// numbers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/workbook/Status.h"
#include "platform/workbook/Workbook.h"

namespace workbook {

// The bytes of the .xlsx file. Fails when a sheet has more rows or columns than a workbook
// holds, or the archive cannot be built. A workbook without sheets gets one empty sheet.
Status EncodeXlsx(const Workbook& book, std::vector<std::uint8_t>& bytes);

// Writes beside path and renames over it; the old file stays whole when anything fails.
Status WriteXlsx(const Workbook& book, const std::filesystem::path& path);

// A cell's reference: column 1 row 1 is "A1", column 28 row 3 is "AB3".
std::string CellReference(int row, int column);

} // namespace workbook
