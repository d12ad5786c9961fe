#include "app/io/DelimitedText.h"

#include <charconv>
#include <cmath>

#include "base/codepage.h"
#include "base/parse.h"

namespace io {

// ---- ImportRow ----

void ImportRow::Clear() {
    texts_.clear();
    fields_.clear();
    line = 0;
}

void ImportRow::Reserve(std::size_t fields, std::size_t characters) {
    fields_.reserve(fields);
    texts_.reserve(characters);
}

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
    f.size = kNumber;
    f.value = value;
    fields_.push_back(f);
}

std::u16string_view ImportRow::Text(int i) const {
    const Field& f = fields_[static_cast<std::size_t>(i)];
    if (f.size == kNumber) return {};
    return std::u16string_view(texts_).substr(f.begin, f.size);
}

// ---- reading ----

LineReader::Result LineReader::Next(std::u16string& line) {
    bytes_.clear();
    bool tooLong = false;
    int c = 0;
    while ((c = getc_unlocked(file_)) != EOF) {
        if (bytes_.size() < kLongestLine)
            bytes_.push_back(static_cast<char>(c));
        else
            tooLong = true;
        if (c == '\n') break;
    }
    if (std::ferror(file_)) return Result::Failed;
    if (c == EOF && bytes_.empty() && !tooLong) return Result::End;
    ++lineNumber_;
    if (tooLong) return Result::TooLong;
    base::fromCp1252(bytes_, line);
    return Result::Line;
}

namespace {

bool IsLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// The position after the next separator at or after from; npos when there is none.
std::size_t AfterNext(std::u16string_view line, std::size_t from, char16_t separator) {
    std::size_t at = line.find(separator, from);
    return at == std::u16string_view::npos ? at : at + 1;
}

} // namespace

std::u16string_view Cut(std::u16string_view text, std::size_t n) {
    return text.substr(0, std::min(text.size(), n));
}

bool IsTitleLine(std::u16string_view line, bool comma) {
    constexpr std::u16string_view kTitle = u"ALTERNATIVE";
    std::size_t start = comma ? 1 : 0;
    if (line.size() < start + kTitle.size()) return false;
    for (std::size_t i = 0; i < kTitle.size(); ++i)
        if (Upper(line[start + i]) != kTitle[i]) return false;
    return true;
}

std::vector<std::u16string> SplitHeaderRow(std::u16string_view line, bool comma) {
    std::vector<std::u16string> fields;
    const char16_t separator = comma ? u',' : u'\t';
    const std::u16string_view ends = comma ? u",\"" : u"\t,";
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t from = comma ? start + 1 : start;
        std::u16string_view rest = line.substr(std::min(from, line.size()));
        std::u16string_view field = Cut(rest.substr(0, rest.find_first_of(ends)), kLongestField);
        while (!field.empty() && IsLineEnd(field.back()))
            field.remove_suffix(1);
        fields.emplace_back(field);
        start = AfterNext(line, start, separator);
    }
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
    while (types.size() < fields.size())
        types.push_back(2);
    return types;
}

void SplitRecord(std::u16string_view line, bool comma, ImportRow& row,
                 const std::vector<bool>& numbers) {
    const char16_t separator = comma ? u',' : u'\t';
    const std::u16string_view ends = comma ? u"\"," : u"\t";
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t from = start;
        if (comma && line[from] == u'"') ++from;
        std::u16string_view rest = line.substr(from);
        std::u16string_view field = Cut(rest.substr(0, rest.find_first_of(ends)), kLongestField);
        if (!field.empty() && field.back() == u'\n') field.remove_suffix(1);
        if (!field.empty() && field.back() == u'\r') field.remove_suffix(1);
        const std::size_t i = static_cast<std::size_t>(row.Count());
        double value = 0.0;
        if (i < numbers.size() && numbers[i] && FieldNumber(field, value))
            row.AddNumber(value);
        else
            row.AddText(field);
        start = AfterNext(line, start, separator);
    }
}

namespace {

// Text that is wholly a plain decimal number ("-12.5", "3e-07") reads without the C library's
// locale-bound parser, which copies the text first; both round to the nearest double, so
// the value is the same.
bool PlainDecimal(std::u16string_view text, double& value) {
    char ascii[32];
    if (text.empty() || text.size() > sizeof ascii) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        bool allowed = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == u'e' ||
                       c == u'E' || (i > 0 && c == u'+');
        if (!allowed) return false;
        ascii[i] = static_cast<char>(c);
    }
    const char* end = ascii + text.size();
    auto [stop, ec] = std::from_chars(ascii, end, value);
    return ec == std::errc() && stop == end;
}

} // namespace

bool FieldNumber(std::u16string_view text, double& value) {
    if (PlainDecimal(text, value)) return std::isfinite(value);
    std::size_t end = 0;
    value = base::parseDouble(text, &end);
    if (end == 0) value = 0.0;
    return std::isfinite(value);
}

// ---- writing ----

void LineWriter::Append(std::u16string_view text) {
    line_ += base::toCp1252(text);
}

void LineWriter::EndLine() {
    line_ += "\r\n";
    if (!failed_ && std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size())
        failed_ = true;
    line_.clear();
}

} // namespace io
