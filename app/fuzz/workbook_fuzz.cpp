// Fuzz target of the workbook reader: any bytes, read as an .xlsx file, give a workbook within
// a sheet's limits or a refusal with a message, and never crash, hang or write anything.
#include <cstdint>
#include <span>

#include "platform/workbook/XlsxParts.h"
#include "platform/workbook/XlsxReader.h"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    workbook::Workbook book;
    workbook::Status status = workbook::DecodeXlsx(std::span<const std::uint8_t>(data, size), book);
    if (!status) {
        require(!status.message().empty());
        require(book.Sheets().empty());
        return 0;
    }
    for (const workbook::Worksheet& sheet : book.Sheets())
        for (const auto& [row, cells] : sheet.Rows()) {
            require(row >= 1 && row <= workbook::xlsx::kMaxRows);
            for (const auto& [column, value] : cells) {
                require(column >= 1 && column <= workbook::xlsx::kMaxColumns);
                (void)workbook::DisplayText(&value);
                (void)workbook::NumberOf(&value);
            }
        }
    for (const workbook::DefinedName& name : book.Names())
        require(workbook::IsValidDefinedName(name.name) && name.sheet < book.Sheets().size());
    return 0;
}
