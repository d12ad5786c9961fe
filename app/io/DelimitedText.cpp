/*
 * Turns the bytes of a text table into rows of fields, and writes lines back out. LineReader first
 * reads the whole file to settle its encoding, then hands out one decoded line at a time. The
 * splitting functions cut such a line into header fields or fill an ImportRow, and RecordStore
 * takes a copy of each row so that the row can be cleared and filled again. EndsInsideQuotes
 * follows the same quoting rules as the comma splitter, so that joining lines into a record and
 * splitting it agree. LineWriter goes the other way, building a line in memory and writing it at
 * EndLine.
 */
#include "app/io/DelimitedText.h"

#include <charconv>
#include <cmath>

#include "base/codepage.h"
#include "base/parse.h"
#include "base/text.h"
#include "platform/workbook/Workbook.h"

namespace io {

// ---- ImportRow ----

void ImportRow::Clear() {
    texts_.clear();
    fields_.clear();
    line = 0;
}

// Reserving adds no fields; it only spares the repeated growth of the two blocks while the record
// is filled.
void ImportRow::Reserve(std::size_t fields, std::size_t characters) {
    fields_.reserve(fields);
    texts_.reserve(characters);
}

// The start is taken before the text is appended, so it points at the first new character: after
// "ab", the field "cde" gets begin 2 and size 3.
void ImportRow::AddText(std::u16string_view text) {
    Field f;
    f.begin = static_cast<std::uint32_t>(texts_.size());
    f.size = static_cast<std::uint32_t>(text.size());
    texts_.append(text);
    fields_.push_back(f);
}

void ImportRow::AddNumber(double value) {
    Field f;
    f.begin = static_cast<std::uint32_t>(texts_.size());
    // The size doubles as the marker for a number, so Text must test for it before it cuts a
    // substring.
    f.size = kNumber;
    f.value = value;
    fields_.push_back(f);
}

// The view points into texts_, so it holds only until the row is next changed. The index is not
// checked and must be below Count().
std::u16string_view ImportRow::Text(int i) const {
    const Field& f = fields_[static_cast<std::size_t>(i)];
    if (f.size == kNumber) return {};
    return std::u16string_view(texts_).substr(f.begin, f.size);
}

// ---- RecordStore ----

void RecordStore::Clear() {
    texts_.clear();
    fields_.clear();
    records_.clear();
    // Clearing alone would keep the capacity of the blocks; after a large import, shrinking asks
    // for that memory to be given back.
    texts_.shrink_to_fit();
    fields_.shrink_to_fit();
    records_.shrink_to_fit();
}

// Both limits are tested before anything is changed, so a refused row leaves the store as it was.
// The character limit, 134,217,728, also keeps every offset within the 32 bits of Field::begin.
bool RecordStore::Add(const ImportRow& row) {
    if (texts_.size() + row.texts_.size() > kMostCharacters ||
        fields_.size() + row.fields_.size() > kMostFields)
        return false;
    Record r;
    r.line = row.line;
    r.count = static_cast<std::uint32_t>(row.fields_.size());
    // Taken before the fields are pushed, so it is the index where this record's first field will
    // land.
    r.first = fields_.size();
    const auto base = static_cast<std::uint32_t>(texts_.size());
    // Each field is copied because its start has to move from the row's text to the store's. With
    // 10 characters stored, a row of "ab" and "cd" with starts 0 and 2 is kept with starts 10 and
    // 12.
    for (ImportRow::Field f : row.fields_) {
        if (f.size != ImportRow::kNumber) f.begin += base;
        fields_.push_back(f);
    }
    texts_ += row.texts_;
    records_.push_back(r);
    return true;
}

// The fields of all records lie one after another, so i must be below Count(r); a larger index
// would reach into the next record. The view holds until the store is changed.
std::u16string_view RecordStore::Text(std::size_t r, int i) const {
    const ImportRow::Field& f = Field(r, i);
    if (f.size == ImportRow::kNumber) return {};
    return std::u16string_view(texts_).substr(f.begin, f.size);
}

// ---- encodings ----

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The length of the valid UTF-8 the bytes start with, stopping before a sequence that the end
// cuts short; npos when a byte breaks the rules (a stray continuation, an overlong form, a
// surrogate, beyond U+10FFFF).
std::size_t ValidUtf8(std::string_view s) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // The top bits of the lead byte give the number of bytes that follow: 110 means one, 1110
        // two, 11110 three. Anything else, such as a continuation byte standing alone, gives -1.
        int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || b == 0xC0 || b == 0xC1 || b > 0xF4) return std::string_view::npos;
        // A sequence that runs past the end is not an error here. For "a" followed by E2 82 the
        // result is 1, and a caller reading in pieces can try again from there once more bytes
        // have come.
        if (i + static_cast<std::size_t>(extra) >= n) {
            // Cut short by the end: the bytes there must still be continuations.
            for (std::size_t k = i + 1; k < n; ++k)
                if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return std::string_view::npos;
            return i;
        }
        // The mask keeps the payload bits of the lead byte: five, four or three of them for one,
        // two or three following bytes. E2 82 AC gives 2, then 0x82, then 0x20AC, the euro sign.
        char32_t c = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cb & 0xC0) != 0x80) return std::string_view::npos;
            c = (c << 6) | (cb & 0x3F);
        }
        // Indexed by the number of following bytes: the smallest character that needs that length.
        // A smaller value is an overlong form.
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::string_view::npos;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return i;
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    // Characters past U+FFFF become a surrogate pair. U+1F600 less 0x10000 is 0xF600, whose upper
    // ten bits give D83D and lower ten DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

// UTF-8 the reader has found valid; a sequence that is not (a damaged file read while it
// changes) becomes U+FFFD.
void DecodeUtf8(std::string_view s, std::u16string& out) {
    out.clear();
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        std::size_t valid = ValidUtf8(s.substr(i, 4));
        int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : 3;
        if (valid == std::string_view::npos || valid < static_cast<std::size_t>(extra) + 1) {
            // Only one byte is passed over, so decoding starts afresh at the very next one: E2 82
            // followed by "A" gives two U+FFFD and then the A.
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        AppendUtf16(out, c);
        i += static_cast<std::size_t>(extra) + 1;
    }
}

} // namespace

// A mark settles the encoding without a look at the bytes after it. Plain ASCII without a mark
// counts as UTF-8, since both readings give the same text.
TextEncoding EncodingOf(std::string_view bytes, std::size_t& mark, bool whole) {
    mark = 0;
    if (bytes.starts_with(kUtf8Mark)) {
        mark = kUtf8Mark.size();
        return TextEncoding::Utf8;
    }
    if (bytes.starts_with(kUtf16LeMark)) {
        mark = 2;
        return TextEncoding::Utf16Le;
    }
    if (bytes.starts_with(kUtf16BeMark)) {
        mark = 2;
        return TextEncoding::Utf16Be;
    }
    std::size_t valid = ValidUtf8(bytes);
    // The bytes "caf" and C3 are valid for 3 of 4 bytes. As a whole text that is Windows-1252; as
    // the first piece of a longer one it may still be UTF-8, because the rest of the character can
    // follow.
    if (valid == std::string_view::npos || (whole && valid != bytes.size()))
        return TextEncoding::Cp1252;
    return TextEncoding::Utf8;
}

// ---- reading ----

LineReader::LineReader(std::FILE* file) : file_(file) {
    if (!file_) return;
    // The whole file decides: a single byte that is not UTF-8 makes it Windows-1252, wherever
    // it stands. The rest of the file is only checked, never kept.
    std::string chunk(std::size_t{64} << 10, '\0');
    // The unfinished sequence at the end of a chunk, at most three bytes. Without it, a character
    // split between two chunks would look like broken UTF-8.
    std::string carry;
    bool first = true, utf8 = true;
    std::size_t mark = 0;
    for (;;) {
        std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file_);
        // An empty file ends the loop before EncodingOf is asked, so it keeps the default,
        // Windows-1252.
        if (n == 0) break;
        std::string_view piece(chunk.data(), n);
        if (first) {
            first = false;
            encoding_ = EncodingOf(piece, mark, false);
            if (encoding_ != TextEncoding::Utf8 || mark != 0) break; // marked, or not UTF-8
        }
        carry.append(piece);
        std::size_t valid = ValidUtf8(carry);
        if (valid == std::string_view::npos) {
            utf8 = false;
            break;
        }
        carry.erase(0, valid);
    }
    // Bytes still carried at the end belong to a character that the file never finishes, so they
    // count against UTF-8 just as a wrong byte does. A file with a mark keeps the encoding it
    // names.
    if (encoding_ == TextEncoding::Utf8 && mark == 0 && (!utf8 || !carry.empty()))
        encoding_ = TextEncoding::Cp1252;
    // The pass over the file leaves its end-of-file or error flag set, and Next reports a set
    // error flag as Failed. Reading then starts again just after the mark.
    std::clearerr(file_);
    if (std::fseek(file_, static_cast<long>(mark), SEEK_SET) != 0) encoding_ = TextEncoding::Cp1252;
}

int LineReader::Unit() {
    // One unit can be held back, and EOF means that none is. Units are never negative, so they
    // cannot be confused with it.
    if (pending_ != EOF) {
        int u = pending_;
        pending_ = EOF;
        return u;
    }
    const bool wide = encoding_ == TextEncoding::Utf16Le || encoding_ == TextEncoding::Utf16Be;
    int a = getc_unlocked(file_);
    if (!wide || a == EOF) return a;
    int b = getc_unlocked(file_);
    if (b == EOF) return 0xFFFD; // half a unit at the end
    return encoding_ == TextEncoding::Utf16Le ? (b << 8 | a) : (a << 8 | b);
}

void LineReader::Unread(int unit) {
    pending_ = unit;
}

// The line is collected undecoded and converted only once it is complete, so no character is cut
// in two. The caller's string changes only when the result is Line.
LineReader::Result LineReader::Next(std::u16string& line) {
    const bool wide = encoding_ == TextEncoding::Utf16Le || encoding_ == TextEncoding::Utf16Be;
    // The limit is in bytes, and a UTF-16 unit takes two, so such a line may hold half as many
    // units.
    const std::size_t most = wide ? kLongestLine / 2 : kLongestLine;
    bytes_.clear();
    units_.clear();
    std::size_t count = 0;
    bool tooLong = false;
    int c = 0;
    auto keep = [&](int u) {
        if (count < most) {
            if (wide)
                units_.push_back(static_cast<char16_t>(u));
            else
                bytes_.push_back(static_cast<char>(u));
            ++count;
        } else {
            // Reading goes on to the line end without keeping anything, so the next call starts at
            // the following line and the count of lines stays right.
            tooLong = true;
        }
    };
    while ((c = Unit()) != EOF) {
        keep(c);
        if (c == '\n') break;
        if (c == '\r') {
            // CR LF, or a CR alone (older Mac files) ends the line.
            int next = Unit();
            if (next == '\n')
                keep(next);
            else if (next != EOF)
                Unread(next);
            break;
        }
    }
    if (std::ferror(file_)) return Result::Failed;
    // Text at the end of the file without a line end is still returned as a line; the call after
    // that one gives End.
    if (c == EOF && count == 0 && !tooLong) return Result::End;
    ++lineNumber_;
    if (tooLong) return Result::TooLong;
    Decode(line);
    return Result::Line;
}

void LineReader::Decode(std::u16string& line) const {
    switch (encoding_) {
    case TextEncoding::Utf8:
        DecodeUtf8(bytes_, line);
        break;
    case TextEncoding::Cp1252:
        base::fromCp1252(bytes_, line);
        break;
    default:
        line = units_;
    }
}

namespace {

bool IsLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

char16_t UpperChar(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

std::u16string_view WithoutLineEnd(std::u16string_view line) {
    while (!line.empty() && IsLineEnd(line.back()))
        line.remove_suffix(1);
    return line;
}

bool StartsWithTitle(std::u16string_view text) {
    constexpr std::u16string_view kTitle = u"ALTERNATIVE";
    if (text.size() < kTitle.size()) return false;
    for (std::size_t i = 0; i < kTitle.size(); ++i)
        if (UpperChar(text[i]) != kTitle[i]) return false;
    return true;
}

// Calls f with each comma-delimited field of the line (without its line end), unquoted. The
// field's text is in a buffer that the next field reuses.
template <typename F> void EachCommaField(std::u16string_view line, F&& f) {
    std::u16string field;
    std::size_t i = 0;
    const std::size_t n = line.size();
    for (;;) {
        field.clear();
        // A quote has its special meaning only as the first character of a field, so 5" stays as
        // written. The line "a ""b""",c gives the fields a "b" and c. A quote that is never closed
        // takes in the rest of the line, commas included.
        if (i < n && line[i] == u'"') {
            for (++i; i < n; ++i) {
                if (line[i] != u'"') {
                    field += line[i];
                } else if (i + 1 < n && line[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        }
        // Text between the closing quote and the comma is added to the field, so "ab"cd gives
        // abcd. A comma at the very end of the line gives one more, empty field.
        std::size_t comma = line.find(u',', i);
        std::size_t end = comma == std::u16string_view::npos ? n : comma;
        field.append(line.substr(i, end - i));
        f(std::u16string_view(field));
        if (comma == std::u16string_view::npos) return;
        i = comma + 1;
    }
}

// Calls f with each field of the line up to one of the separators.
template <typename F>
void EachTabField(std::u16string_view line, std::u16string_view separators, F&& f) {
    std::size_t start = 0;
    for (;;) {
        std::size_t end = line.find_first_of(separators, start);
        f(line.substr(start, end == std::u16string_view::npos ? line.npos : end - start));
        // The next field starts after the next tab, wherever the field ended.
        std::size_t tab = line.find(u'\t', start);
        if (tab == std::u16string_view::npos) return;
        start = tab + 1;
    }
}

} // namespace

std::u16string_view Cut(std::u16string_view text, std::size_t n) {
    return text.substr(0, std::min(text.size(), n));
}

// The scan begins as at the start of a record, so a record that goes on over several lines must be
// passed joined together, not by its last line alone. A quote later in a field, as in 5", opens
// nothing.
bool EndsInsideQuotes(std::u16string_view line) {
    bool fieldStart = true, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char16_t c = line[i];
        if (quoted) {
            if (c != u'"') continue;
            if (i + 1 < line.size() && line[i + 1] == u'"')
                ++i;
            else
                quoted = false;
        } else if (c == u',') {
            fieldStart = true;
        } else {
            quoted = fieldStart && c == u'"';
            fieldStart = false;
        }
    }
    return quoted;
}

bool IsTitleLine(std::u16string_view line, bool comma) {
    if (!comma) return StartsWithTitle(line);
    // The length test comes first because substr(1) throws on an empty line.
    if (line.size() > 1 && StartsWithTitle(line.substr(1))) return true;
    bool first = true, title = false;
    EachCommaField(WithoutLineEnd(line), [&](std::u16string_view field) {
        if (first) title = StartsWithTitle(field);
        first = false;
    });
    return title;
}

std::vector<std::u16string> SplitHeaderRow(std::u16string_view line, bool comma) {
    std::vector<std::u16string> fields;
    line = WithoutLineEnd(line);
    // An empty header line gives no fields at all, whereas SplitRecord gives one empty field for
    // an empty record line.
    if (line.empty()) return fields;
    auto add = [&](std::u16string_view field) {
        field = Cut(field, kLongestField);
        // A quoted field may itself end in a line break, which removing the end of the whole line
        // does not reach.
        while (!field.empty() && IsLineEnd(field.back()))
            field.remove_suffix(1);
        fields.emplace_back(field);
    };
    // A tab-delimited name runs to the next tab, commas and all: a measure named "Cost, total"
    // that the export wrote comes back under its whole name.
    if (comma)
        EachCommaField(line, add);
    else
        EachTabField(line, u"\t", add);
    return fields;
}

std::vector<int> TypesOfRow(const std::vector<std::u16string>& fields) {
    std::vector<int> types;
    for (const std::u16string& f : fields) {
        if (f == u"NAME")
            types.push_back(0);
        else if (f == u"NUMBER")
            types.push_back(2);
        else if (f == u"LABEL")
            types.push_back(1);
    }
    // Words that are not known add nothing, so later types move forward: NAME, x, LABEL gives 0, 1
    // and then a filled-in 2.
    while (types.size() < fields.size())
        types.push_back(2);
    return types;
}

// Fields are added after those already in the row, and their place there selects the flag in
// numbers. The row must therefore be cleared first, or the flags would apply to the wrong fields.
void SplitRecord(std::u16string_view line, bool comma, ImportRow& row,
                 const std::vector<bool>& numbers) {
    auto add = [&](std::u16string_view field) {
        field = Cut(field, kLongestField);
        const std::size_t i = static_cast<std::size_t>(row.Count());
        double value = 0.0;
        // An empty field marked as a number is stored as 0, since FieldNumber accepts it; text
        // such as "n/a" is kept as text.
        if (i < numbers.size() && numbers[i] && FieldNumber(field, value))
            row.AddNumber(value);
        else
            row.AddText(field);
    };
    line = WithoutLineEnd(line);
    if (comma)
        EachCommaField(line, add);
    else
        EachTabField(line, u"\t", add);
}

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

} // namespace

// The value may be used only when the result is true.
bool FieldNumber(std::u16string_view text, double& value) {
    value = 0.0;
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty()) return true;
    // A decimal number in plain ASCII reads without the C library's locale-bound parser, which
    // copies the text first; both round to the nearest double. from_chars takes the same forms
    // as the workbook's reading of numbers (sign, digits and point, exponent) and, besides
    // them, only "inf" and "nan", which are not finite.
    char ascii[64];
    // from_chars takes no leading plus, so it is skipped here. "+-5" is sent to ParseDecimal
    // instead, as skipping its plus would make it read as -5.
    std::size_t from = text.front() == u'+' ? 1 : 0;
    if (text.size() - from > sizeof ascii || (from && text.size() > 1 && text[1] == u'-'))
        return workbook::ParseDecimal(text, value);
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] >= 0x80) return false;
        ascii[i - from] = static_cast<char>(text[i]);
    }
    const char* end = ascii + (text.size() - from);
    auto [stop, ec] = std::from_chars(ascii, end, value);
    // The whole text must be used up: "3kg" parses as 3 but stops at the k, so it falls through
    // and is refused with the value set back to 0.
    if (ec == std::errc() && stop == end) return std::isfinite(value);
    // Beyond a double's range: past the largest is not a number, below the smallest is 0.
    if (ec == std::errc::result_out_of_range) return workbook::ParseDecimal(text, value);
    value = 0.0;
    return false;
}

bool HoldsNul(std::u16string_view text) {
    return text.find(u'\0') != std::u16string_view::npos;
}

std::u16string NulRefusal(std::u16string_view where) {
    return u"Text with a NUL character, processing abandoned (" + std::u16string(where) + u")";
}

std::u16string QuotedField(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text)
        if (c == u'\0')
            out += u"\\0";
        else
            out += c;
    return out;
}

bool FitsCp1252(std::u16string_view text) {
    // Plain ASCII needs no conversion. The first character beyond it settles the answer for the
    // whole text: converted to Windows-1252 and back, it must come out unchanged.
    for (char16_t c : text)
        if (c >= 0x80) return base::fromCp1252(base::toCp1252(text)) == text;
    return true;
}

// ---- writing ----

void LineWriter::Append(std::u16string_view text) {
    if (encoding_ == TextEncoding::Utf8)
        line_ += base::toUtf8(text);
    else
        line_ += base::toCp1252(text);
}

void LineWriter::EndLine() {
    // The mark goes in front of the first line only, and by insertion, because the text of that
    // line has already been built. Text appended after the last EndLine is not written.
    if (!started_ && encoding_ == TextEncoding::Utf8) line_.insert(0, kUtf8Mark);
    started_ = true;
    line_ += "\r\n";
    // After one failed write nothing more is written, but lines are still cleared, so the caller
    // can carry on and ask Failed once at the end.
    if (!failed_ && std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size())
        failed_ = true;
    line_.clear();
}

} // namespace io
