#include "app/io/QZComma.h"

#include "app/io/ExportFormats.h"
#include "platform/core/Progress.h"

namespace {

// A field in double quotes, a quote inside doubled, as spreadsheets write it: whatever the
// text holds (commas, quotes, line breaks), the field reads back whole.
std::u16string Quoted(std::u16string_view text) {
    std::u16string quoted = u"\"";
    for (char16_t c : text) {
        quoted += c;
        if (c == u'"') quoted += u'"';
    }
    quoted += u'"';
    return quoted;
}

} // namespace

QZComma::QZComma(analysis* a) : QZExport(a) {
    format = io::kCommaFormat;
    filter = u"Comma Delimited Files|*.del;*.gen;*.csv|All Files|*.*||";
    defaultExt = u"del";
}

void QZComma::WriteTitle(const std::u16string& title, bool) {
    if (!writer) return;
    writer->Append(Quoted(title));
    writer->EndLine();
}

void QZComma::WriteHeaderRow(bool withTypes) {
    if (!writer) return;
    if (withTypes) {
        writer->Append(u"\"NAME\"");
        for (int type : table.columnTypes)
            writer->Append(type == kLabelField ? u",\"LABEL\"" : u",\"NUMBER\"");
        writer->EndLine();
    }
    writer->Append(u"\"NAME\"");
    for (std::size_t j = 0; j < table.columnNames.size(); ++j) {
        std::u16string_view name = io::Cut(table.columnNames[j], io::kLongestField);
        writer->Append(u",");
        writer->Append(Quoted(name));
        if (j < table.lastUpdates.size()) table.lastUpdates[j] = std::u16string(name);
    }
    writer->EndLine();
}

void QZComma::WriteRecords(bool levels, const std::u16string&) {
    if (!writer) return;
    for (const io::ExportTable::Record& record : table.records) {
        if (progress && progress->Cancelled()) return;
        // Texts are cut to what the reader keeps and then quoted, so a cut never leaves a quote
        // open.
        writer->Append(Quoted(io::Cut(record.name, io::kLongestField)));
        for (std::size_t j = 0; j < record.cells.size(); ++j) {
            std::u16string text = table.CellText(record.cells[j]);
            bool label = levels && j < table.columnTypes.size() &&
                         table.columnTypes[j] == kLabelField;
            writer->Append(u",");
            writer->Append(label ? Quoted(io::Cut(text, io::kLongestField))
                                 : io::Cut(text, io::kLongestField - 1));
        }
        writer->EndLine();
        if (progress) progress->Step();
    }
}
