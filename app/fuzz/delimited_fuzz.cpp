// Fuzz target of the delimited-text reader: any bytes, read as a tab- and as a comma-delimited
// table, give lines, fields and numbers within their limits and never crash or hang.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/io/DelimitedText.h"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

void ReadAs(const std::uint8_t* data, std::size_t size, bool comma) {
    std::FILE* f = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (!f) return;
    io::LineReader reader(f);
    std::u16string line, more;
    int header = 0; // 0 before the title line, then the type row and the field-name row
    io::ImportRow row;
    for (;;) {
        io::LineReader::Result r = reader.Next(line);
        if (r == io::LineReader::Result::End || r == io::LineReader::Result::Failed) break;
        if (r == io::LineReader::Result::TooLong) continue;
        require(line.size() <= io::kLongestLine);
        // A comma-delimited record goes on over line breaks in quotes, as the import reads it.
        while (comma && header > 0 && io::EndsInsideQuotes(line) &&
               reader.Next(more) == io::LineReader::Result::Line && line.size() < io::kLongestLine)
            line += more;
        if (header == 0) {
            header = io::IsTitleLine(line, comma) ? 1 : 0;
            continue;
        }
        if (header < 3) {
            std::vector<std::u16string> fields = io::SplitHeaderRow(line, comma);
            for (const std::u16string& field : fields)
                require(field.size() <= io::kLongestField);
            if (header == 1) {
                require(io::TypesOfRow(fields).size() == fields.size());
            }
            ++header;
            continue;
        }
        row.Clear();
        io::SplitRecord(line, comma, row);
        require(line.empty() || row.Count() >= 1);
        require(row.Count() >= 1);
        for (int i = 0; i < row.Count(); ++i) {
            require(row.Text(i).size() <= io::kLongestField);
            double v = 0.0;
            if (io::FieldNumber(row.Text(i), v)) require(std::isfinite(v));
        }
        io::ImportRow numbers;
        io::SplitRecord(line, comma, numbers, std::vector<bool>(row.Count(), true));
        require(numbers.Count() == row.Count());
    }
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ReadAs(data, size, false);
    ReadAs(data, size, true);
    return 0;
}
