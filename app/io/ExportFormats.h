// The file formats of File Export and File Import by their codes, and the program-wide answers
// the two commands keep between runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QZExport;
class analysis;

// The format chosen last: 1 tab-delimited, 2 comma-delimited, 3 Excel. File Export and the
// import wizard's first page set it.
extern int ExportFormatCode;
// What File Export wrote last: 0 measure levels, 1 utilities, 2 the working utility function,
// 3 structure, 4 weights, 5 probabilities, 6 utility functions, 7 group info, 8 portfolio info.
extern int ExportKind;
// The import wizard's mode: 0 new analysis, 1 update, 2 add alternatives, 3 update and append,
// 4 new analysis structure (all from a matrix); 5 weights, 6 structure, 7 probabilities,
// 8 utility functions (from a data table).
extern int ImportMode;

namespace io {

constexpr int kTabFormat = 1;
constexpr int kCommaFormat = 2;
constexpr int kExcelFormat = 3;

using FormatFactory = std::function<std::unique_ptr<QZExport>(analysis*)>;

// Makes the format objects of a code from now on; the text formats are there from the start,
// the workbook format registers itself under kExcelFormat.
void RegisterExportFormat(int code, FormatFactory factory);
// A new format object of the code on the analysis; null when no format has that code.
std::unique_ptr<QZExport> MakeExportFormat(int code, analysis* a);
// What the commands tell the user about a format that cannot be made (the workbook format
// before it is registered).
std::u16string FormatNotAvailableText(int code);

} // namespace io
