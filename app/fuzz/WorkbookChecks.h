// What every workbook the reader accepts must be, whatever its bytes: cells within a sheet's
// limits and the reader's bounds, no text holding a NUL, defined names valid; a refusal
// carries a message and leaves no sheet. Shared by the workbook fuzz targets.
#pragma once

#include "platform/workbook/XlsxParts.h"
#include "platform/workbook/XlsxReader.h"

namespace fuzzcheck {

inline void require(bool ok) {
    if (!ok) __builtin_trap();
}

inline void CheckRead(const workbook::Status& status, const workbook::Workbook& book) {
    if (!status) {
        require(!status.message().empty());
        require(book.Sheets().empty());
        return;
    }
    std::size_t cells = 0;
    require(book.Sheets().size() <= workbook::kMaxSheets);
    for (const workbook::Worksheet& sheet : book.Sheets())
        for (const auto& [row, values] : sheet.Rows()) {
            require(row >= 1 && row <= workbook::xlsx::kMaxRows);
            int previous = 0;
            for (const auto& [column, value] : values) {
                require(column > previous && column <= workbook::xlsx::kMaxColumns);
                previous = column;
                // No text the program takes reaches it cut short by a NUL.
                require(workbook::DisplayText(&value).find(u'\0') == std::u16string::npos);
                (void)workbook::NumberOf(&value);
                ++cells;
            }
        }
    require(cells <= workbook::kMaxCells);
    require(book.Names().size() <= workbook::kMaxDefinedNames);
    for (const workbook::DefinedName& name : book.Names())
        require(workbook::IsValidDefinedName(name.name) && name.sheet < book.Sheets().size());
}

} // namespace fuzzcheck
