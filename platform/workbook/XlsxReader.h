// Reads .xlsx workbooks into memory: every sheet in the workbook's order with its title, its
// texts (shared and inline, rich runs joined), numbers, truth values, errors, dates and
// formulas with their stored values, and the names of single cells. Whatever the file holds,
// reading it changes nothing on disk and takes bounded memory: a damaged or hostile file is
// refused with a message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "platform/workbook/Status.h"
#include "platform/workbook/Workbook.h"

namespace workbook {

// The largest workbook file read, and the most its parts may inflate to, each and together.
inline constexpr std::uintmax_t kMaxWorkbookFile = std::uintmax_t{256} << 20;
inline constexpr std::size_t kMaxPartBytes = std::size_t{256} << 20;
inline constexpr std::size_t kMaxInflatedBytes = std::size_t{512} << 20;
// The parts read whole into a tree (the workbook, relationships) are small in any real file.
inline constexpr std::size_t kMaxTreePartBytes = std::size_t{8} << 20;

// What a workbook may turn into, counted over all its sheets: bounds no real workbook reaches
// (a sheet of 10,000 alternatives by 100 measures has a million cells), so that a few hundred
// kilobytes can never take gigabytes. Characters count every text a cell holds, a shared text
// each time a cell uses it.
inline constexpr std::size_t kMaxCells = 4'000'000;
inline constexpr std::size_t kMaxCellRows = 2'000'000;
inline constexpr std::size_t kMaxSharedStrings = kMaxCells;
inline constexpr std::size_t kMaxTextCharacters = std::size_t{64} << 20;
inline constexpr std::size_t kMaxSheets = 1000;
inline constexpr std::size_t kMaxDefinedNames = 4096; // names beyond are left out

// Told how much of the workbook's XML has been read (bytes done of total) as the reading goes;
// false stops it ("Cancelled").
using ReadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Fills book (emptied first) from the bytes of an .xlsx file. Every refusal, a bound above or
// the memory running out included, is a message; the book is then empty.
Status DecodeXlsx(std::span<const std::uint8_t> bytes, Workbook& book,
                  const ReadProgress& progress = {});
// The same from a file.
Status ReadXlsx(const std::filesystem::path& path, Workbook& book,
                const ReadProgress& progress = {});
// The message of a reading that progress stopped.
inline constexpr char16_t kReadCancelled[] = u"Cancelled";

// A cell reference's row and column ("AB12": row 12, column 28); false for anything else or
// beyond a sheet's limits. "$" signs are allowed.
bool ParseCellReference(std::string_view text, int& row, int& column);

} // namespace workbook
