// The delimited text tables of alternatives as bytes: the file's encoding, lines read whole,
// the heading test, the splitting of type rows, field-name rows and records (comma-delimited
// fields as spreadsheets quote them), the reading of number fields, the records kept for an
// import, and the writing of lines with CR LF. Nothing here knows the analysis, so the reading
// may run on any thread.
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

// How a text file's characters are stored.
enum class TextEncoding { Cp1252, Utf8, Utf16Le, Utf16Be };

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
    // A line with nothing on it but its line end: one empty field.
    bool IsBlank() const { return Count() == 1 && !IsNumber(0) && Text(0).empty(); }

private:
    friend class RecordStore;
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

// The records an import keeps until it changes the model, all of them in three blocks: each
// record costs its characters, sixteen bytes a field and sixteen bytes more, so the memory an
// import takes follows the data read, not the number of lines.
class RecordStore {
public:
    // Most characters and fields kept (a table of 10,000 alternatives by 100 measures has a
    // million fields): a file that holds more is not a table of alternatives.
    static constexpr std::size_t kMostCharacters = std::size_t{128} << 20;
    static constexpr std::size_t kMostFields = std::size_t{16} << 20;

    void Clear();
    // False, keeping nothing of it, when the record would take the store past its limits.
    bool Add(const ImportRow& row);
    std::size_t Size() const { return records_.size(); }
    int Line(std::size_t r) const { return records_[r].line; }
    int Count(std::size_t r) const { return static_cast<int>(records_[r].count); }
    bool IsNumber(std::size_t r, int i) const { return Field(r, i).size == ImportRow::kNumber; }
    std::u16string_view Text(std::size_t r, int i) const;
    double Number(std::size_t r, int i) const { return Field(r, i).value; }

private:
    struct Record {
        int line = 0;
        std::uint32_t count = 0;
        std::uint64_t first = 0; // index of its first field
    };
    const ImportRow::Field& Field(std::size_t r, int i) const {
        return fields_[records_[r].first + static_cast<std::size_t>(i)];
    }
    std::u16string texts_;
    std::vector<ImportRow::Field> fields_;
    std::vector<Record> records_;
};

// Reads a text file line by line, each line whole with its line end (CR LF, LF or a CR alone),
// counting the lines. The file's encoding is found when the reader is made: a byte-order mark
// names UTF-8 or UTF-16; without one the file is UTF-8 when all its bytes are, else
// Windows-1252. The file is read without the C library's locking: one thread at a time may use
// it.
class LineReader {
public:
    enum class Result { Line, End, TooLong, Failed };

    // Reads the file once through to learn its encoding, then stands after the mark.
    explicit LineReader(std::FILE* file);
    // The next line (its characters up to and including its line end, or up to the end of the
    // file). TooLong skips the rest of a line over kLongestLine bytes; Failed is a read error of
    // the file.
    Result Next(std::u16string& line);
    int LineNumber() const { return lineNumber_; }
    std::FILE* File() const { return file_; }
    TextEncoding Encoding() const { return encoding_; }

private:
    int Unit();     // the next byte, or the next UTF-16 unit; EOF at the end
    void Unread(int unit);
    void Decode(std::u16string& line) const;

    std::FILE* file_;
    TextEncoding encoding_ = TextEncoding::Cp1252;
    std::string bytes_;
    std::u16string units_;
    int pending_ = EOF; // a unit read ahead after a CR
    int lineNumber_ = 0;
};

// Which encoding the bytes are in, by the rules of LineReader; mark receives the length of the
// byte-order mark (0 without one). Whole: the bytes are all there is (else a sequence cut at
// the end still counts as UTF-8).
TextEncoding EncodingOf(std::string_view bytes, std::size_t& mark, bool whole = true);

// Whether a line ends inside a double-quoted comma-delimited field, so that the record goes on
// on the next line (a spreadsheet quotes a cell that holds a line break).
bool EndsInsideQuotes(std::u16string_view line);

// Whether a line is the title line of a table: "ALTERNATIVE" in any case at its start
// (tab-delimited) or after its first character, whatever that is (comma-delimited, whose title
// is quoted); a comma-delimited title also qualifies when its first field, unquoted, starts so.
bool IsTitleLine(std::u16string_view line, bool comma);
// The fields of a type row or field-name row: a tab-delimited field ends at a tab or comma; a
// comma-delimited one is read as a record's is. Each keeps at most kLongestField characters,
// without trailing CR and LF.
std::vector<std::u16string> SplitHeaderRow(std::u16string_view line, bool comma);
// The types a type row names: "NAME" 0, "LABEL" 1, "NUMBER" 2 (exact, in capitals); other
// words add none, and 2 is appended until there is one type per field.
std::vector<int> TypesOfRow(const std::vector<std::u16string>& fields);
// The fields of a record line, its line end left out: a tab-delimited field ends at a tab. A
// comma-delimited field ends at a comma, unless it starts with a double quote: then it runs to
// the closing quote, a doubled quote inside standing for one quote, and anything up to the next
// comma joins it. Each keeps at most kLongestField characters. A field marked in numbers whose
// text reads as a number (FieldNumber) is stored as that number; any other field as its text.
// A line of nothing but its line end gives one empty field.
void SplitRecord(std::u16string_view line, bool comma, ImportRow& row,
                 const std::vector<bool>& numbers = {});

// A number field as the import reads it: blanks around it aside, an empty field is 0 and any
// other must be wholly a decimal number ("12", "-0.5", "1e3", ".5"). False for text ("abc",
// "n/a", "3kg", "1,5") and for values that are not finite (nan, inf, out of range).
bool FieldNumber(std::u16string_view text, double& value);

// Whether the text holds a NUL character. The model takes names and labels as C strings, which
// would end at it: a record or field name holding one is refused, never cut short.
bool HoldsNul(std::u16string_view text);
// The refusal of such a text, naming where it stands ("line 3, field 2", "cell B7").
std::u16string NulRefusal(std::u16string_view where);
// A field's text as a refusal quotes it: a NUL shows as "\0", where it would end the message
// or hide what follows it.
std::u16string QuotedField(std::u16string_view text);

// Whether every character of the text has a place in Windows-1252.
bool FitsCp1252(std::u16string_view text);

// Writes lines of a table into a file, each with CR LF after it, and remembers whether any
// write failed. Windows-1252, or UTF-8 after its byte-order mark.
class LineWriter {
public:
    explicit LineWriter(std::FILE* file, TextEncoding encoding = TextEncoding::Cp1252)
        : file_(file), encoding_(encoding) {}
    // Adds text to the line being built.
    void Append(std::u16string_view text);
    // Ends the line and writes it.
    void EndLine();
    bool Failed() const { return failed_; }
    TextEncoding Encoding() const { return encoding_; }

private:
    std::FILE* file_;
    TextEncoding encoding_;
    std::string line_;
    bool started_ = false;
    bool failed_ = false;
};

// At most n characters of the text.
std::u16string_view Cut(std::u16string_view text, std::size_t n);

} // namespace io
