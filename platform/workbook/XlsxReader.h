// Reads .xlsx workbooks into memory: every sheet in the workbook's order with its title, its
// texts (shared and inline, rich runs joined), numbers, truth values, errors, dates and
// formulas with their stored values, and the names of single cells. Whatever the file holds,
// reading it changes nothing on disk and takes bounded memory: a damaged or hostile file is
// refused with a message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/workbook/Status.h"
#include "platform/workbook/Workbook.h"

namespace workbook {

// The largest workbook file read, and the most its parts may inflate to, each and together.
inline constexpr std::uintmax_t kMaxWorkbookFile = std::uintmax_t{256} << 20;
inline constexpr std::size_t kMaxPartBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxInflatedBytes = std::size_t{512} << 20;

// Fills book (emptied first) from the bytes of an .xlsx file.
Status DecodeXlsx(std::span<const std::uint8_t> bytes, Workbook& book);
// The same from a file.
Status ReadXlsx(const std::filesystem::path& path, Workbook& book);

// A cell reference's row and column ("AB12": row 12, column 28); false for anything else or
// beyond a sheet's limits. "$" signs are allowed.
bool ParseCellReference(std::string_view text, int& row, int& column);

} // namespace workbook
