/*
 * Writes a table of alternatives as tab-delimited lines through the base class's writer. Title,
 * header and records each end their own lines, so the order of the calls is the order in the file.
 * Without a writer they do nothing.
 */
#include "app/io/QZTab.h"

#include "app/io/ExportFormats.h"
#include "platform/core/Progress.h"

QZTab::QZTab(analysis* a) : QZExport(a) {
    format = io::kTabFormat;
    filter = u"Tab Delimited Files|*.tab;*.txt|All Files|*.*||";
    defaultExt = u"tab";
}

void QZTab::WriteTitle(const std::u16string& title, bool) {
    if (!writer) return;
    writer->Append(io::Cut(title, 254));
    writer->EndLine();
}

void QZTab::WriteHeaderRow(bool withTypes) {
    if (!writer) return;
    if (withTypes) {
        writer->Append(u"NAME");
        // Types 1 and 2 give NAME, LABEL, NUMBER; a type other than 1 is written as NUMBER.
        for (int type : table.columnTypes)
            writer->Append(type == kLabelField ? u"\tLABEL" : u"\tNUMBER");
        writer->EndLine();
    }
    writer->Append(u"NAME");
    for (const std::u16string& name : table.columnNames) {
        writer->Append(u"\t");
        writer->Append(io::Cut(name, io::kLongestField));
    }
    writer->EndLine();
}

void QZTab::WriteRecords(bool, const std::u16string&) {
    if (!writer) return;
    for (const io::ExportTable::Record& record : table.records) {
        // Lines already appended are not taken back on Cancel.
        if (progress && progress->Cancelled()) return;
        writer->Append(io::Cut(record.name, io::kLongestField));
        for (const io::ExportTable::Cell& cell : record.cells) {
            writer->Append(u"\t");
            // The tab just written counts towards the field's limit, so the value gets one
            // character less.
            writer->Append(io::Cut(table.CellText(cell), io::kLongestField - 1));
        }
        writer->EndLine();
        if (progress) progress->Step();
    }
}
