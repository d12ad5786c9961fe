/*
 * Keeps one shared table from format code to factory, which registration edits and lookup reads,
 * so a registration affects later requests but not objects already made.
 */
#include "app/io/ExportFormats.h"

#include <map>

#include "app/io/QZComma.h"
#include "app/io/QZTab.h"

int ExportFormatCode = io::kTabFormat;
int ExportKind = 0;
int ImportMode = 0;

namespace io {

namespace {

std::map<int, FormatFactory>& Factories() {
    // Built on first call, so a registration made during static initialisation still finds both
    // text formats in place.
    static std::map<int, FormatFactory> factories{
        {kTabFormat, [](analysis* a) { return std::make_unique<QZTab>(a); }},
        {kCommaFormat, [](analysis* a) { return std::make_unique<QZComma>(a); }},
    };
    return factories;
}

} // namespace

void RegisterExportFormat(int code, FormatFactory factory) {
    // An empty factory removes the code, so a later request gets null instead of calling an empty
    // function, which would throw.
    if (factory)
        Factories()[code] = std::move(factory);
    else
        Factories().erase(code);
}

std::unique_ptr<QZExport> MakeExportFormat(int code, analysis* a) {
    auto it = Factories().find(code);
    return it == Factories().end() ? nullptr : it->second(a);
}

std::u16string FormatNotAvailableText(int code) {
    if (code == kExcelFormat) return u"Excel workbooks are not available yet.";
    return u"This file format is not available.";
}

} // namespace io
