/*
 * Turns a table into UTF-16 bytes held wholly in memory, then hands them to ReplaceFile, so
 * encoding is finished before the target is touched.
 */
#include "platform/workbook/CsvWriter.h"

#include "platform/workbook/FileReplace.h"

namespace workbook {

namespace {

// Low byte first whatever the machine's own order: 0xFEFF goes out as FF FE.
void Put(std::vector<std::uint8_t>& out, char16_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

bool NeedsQuotes(std::u16string_view field) {
    return field.find_first_of(u",\"\r\n") != std::u16string_view::npos;
}

void PutField(std::vector<std::uint8_t>& out, std::u16string_view field) {
    if (!NeedsQuotes(field)) {
        for (char16_t c : field)
            Put(out, c);
        return;
    }
    Put(out, u'"');
    for (char16_t c : field) {
        // A quote inside the field is written twice: a"b becomes "a""b".
        if (c == u'"') Put(out, u'"');
        Put(out, c);
    }
    Put(out, u'"');
}

} // namespace

std::vector<std::uint8_t> EncodeCsv(const TextTable& table) {
    std::vector<std::uint8_t> out;
    // A guess of six units per field with its comma, plus the line end and the mark; longer texts
    // just make the vector grow.
    out.reserve(static_cast<std::size_t>(table.rows) * (table.columns * 12 + 4) + 2);
    // Without its mark, UTF-16 text is taken by spreadsheets and text tools for 8-bit text.
    Put(out, 0xFEFF);
    for (int r = 0; r < table.rows; ++r) {
        for (int c = 0; c < table.columns; ++c) {
            // A table without a text function still keeps its shape: two columns give a line of
            // two commas.
            PutField(out, table.text ? table.text(r, c) : std::u16string_view());
            Put(out, u',');
        }
        Put(out, u'\r');
        Put(out, u'\n');
    }
    return out;
}

Status WriteCsv(const TextTable& table, const std::filesystem::path& path) {
    return ReplaceFile(path, EncodeCsv(table));
}

} // namespace workbook
