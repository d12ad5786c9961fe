// Fuzz target of the workbook reader: any bytes, read as an .xlsx file, give a workbook within
// a sheet's limits or a refusal with a message, and never crash, hang or write anything.
#include <cstdint>
#include <span>

#include "app/fuzz/WorkbookChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    workbook::Workbook book;
    workbook::Status status = workbook::DecodeXlsx(std::span<const std::uint8_t>(data, size), book);
    fuzzcheck::CheckRead(status, book);
    return 0;
}
