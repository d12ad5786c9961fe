/*
 * Passes report lines to shared helpers, carrying y from one line to the next.
 */
#include "app/results/ReportWriter.h"

#include "app/views/ReportLines.h"
#include "base/format.h"

namespace {

constexpr std::size_t kRowCapacity = 1024;

} // namespace

void ReportWriter::Line(std::u16string_view text, int indent, namedclass* model) {
    y = AddReportLine(text, y, indent, lines, view, nullptr, {}, model);
}

void ReportWriter::Cell(std::u16string_view text, int indent, namedclass* model) {
    AddReportLineToBuffer(text, y, indent, Text(), row_, kRowCapacity, view, nullptr, model);
}

// The cells gathered in row_ go out together with this last one; without the clear, the next row
// would repeat them.
void ReportWriter::Row(std::u16string_view text, int indent, namedclass* model) {
    y = AddReportLine(text, y, indent, lines, view, nullptr, row_, model);
    row_.clear();
}

std::u16string G(double value) {
    return base::format(u"%g", value);
}
