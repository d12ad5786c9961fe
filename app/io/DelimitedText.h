// The delimited text tables of alternatives as bytes: lines read whole from a file, the
// heading test, the splitting of type rows, field-name rows and records, and the writing of
// lines in Windows-1252 with CR LF. Nothing here knows the analysis, so the reading may run on
// any thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace io {

// A line of more bytes than this is no line of a table.
constexpr std::size_t kLongestLine = std::size_t{1} << 20;
// Fields keep at most this many characters.
constexpr std::size_t kLongestField = 255;

// One record as read: the texts of its fields, or numbers (from a workbook, or number fields
// read as numbers). A table of a million fields is held in a few large blocks: a number
// takes no text, and each field sixteen bytes.
class ImportRow {
public:
    int line = 0; // where the record stands in its file, counted from 1

    void Clear();
    // Room for the fields and characters of a record like the one before.
    void Reserve(std::size_t fields, std::size_t characters);
    void AddText(std::u16string_view text);
    void AddNumber(double value);
    int Count() const { return static_cast<int>(fields_.size()); }
    std::size_t TextSize() const { return texts_.size(); }
    bool IsNumber(int i) const { return fields_[static_cast<std::size_t>(i)].size == kNumber; }
    std::u16string_view Text(int i) const;
    double Number(int i) const { return fields_[static_cast<std::size_t>(i)].value; }

private:
    // The size of a field that holds a number.
    static constexpr std::uint32_t kNumber = 0xFFFFFFFF;
    struct Field {
        std::uint32_t begin = 0;
        std::uint32_t size = 0;
        double value = 0.0;
    };
    std::u16string texts_;
    std::vector<Field> fields_;
};

// Reads a file line by line, each line whole with its line end, counting the lines. The file
// is read without the C library's locking: one thread at a time may use it.
class LineReader {
public:
    enum class Result { Line, End, TooLong, Failed };

    explicit LineReader(std::FILE* file) : file_(file) {}
    // The next line (its bytes up to and including "\n", or up to the end of the file), as
    // Windows-1252 text. TooLong skips the rest of a line over kLongestLine bytes; Failed is a
    // read error of the file.
    Result Next(std::u16string& line);
    int LineNumber() const { return lineNumber_; }
    std::FILE* File() const { return file_; }

private:
    std::FILE* file_;
    std::string bytes_;
    int lineNumber_ = 0;
};

// Whether a line is the title line of a table: "ALTERNATIVE" in any case at its start
// (tab-delimited) or after its first character, whatever that is (comma-delimited, whose title
// is quoted).
bool IsTitleLine(std::u16string_view line, bool comma);
// The fields of a type row or field-name row: a tab-delimited field ends at a tab or comma; a
// comma-delimited one loses its first character (the opening quote) and ends at a comma or
// double quote. Each keeps at most kLongestField characters, without trailing CR and LF.
std::vector<std::u16string> SplitHeaderRow(std::u16string_view line, bool comma);
// The types a type row names: "NAME" 0, "LABEL" 1, "NUMBER" 2 (exact, in capitals); other
// words add none, and 2 is appended until there is one type per field.
std::vector<int> TypesOfRow(const std::vector<std::u16string>& fields);
// The fields of a record line: a tab-delimited field ends at a tab; a comma-delimited one
// loses one double quote at its start and ends at a double quote or comma. Each keeps at most
// kLongestField characters; a line feed and then a carriage return at its end go. A field
// marked in numbers whose text reads as a finite number (FieldNumber) is stored as that number;
// any other field as its text.
void SplitRecord(std::u16string_view line, bool comma, ImportRow& row,
                 const std::vector<bool>& numbers = {});

// A number field as the import reads it: the number its text begins with (0 when it begins
// with none). False for a value that is not finite (nan, inf, out of range).
bool FieldNumber(std::u16string_view text, double& value);

// Writes lines of a table into a file, each text in Windows-1252 with CR LF after it, and
// remembers whether any write failed.
class LineWriter {
public:
    explicit LineWriter(std::FILE* file) : file_(file) {}
    // Adds text to the line being built.
    void Append(std::u16string_view text);
    // Ends the line and writes it.
    void EndLine();
    bool Failed() const { return failed_; }

private:
    std::FILE* file_;
    std::string line_;
    bool failed_ = false;
};

// At most n characters of the text.
std::u16string_view Cut(std::u16string_view text, std::size_t n);

} // namespace io
