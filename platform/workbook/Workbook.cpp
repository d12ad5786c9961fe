#include "platform/workbook/Workbook.h"

#include <cmath>

#include "base/format.h"
#include "base/parse.h"

namespace workbook {

namespace {

constexpr std::size_t kMaxSheetName = 31;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Optional sign, digits with at most one point (at least one digit), optional exponent.
bool IsDecimalForm(std::u16string_view s) {
    std::size_t i = 0, n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
    std::size_t digits = 0;
    for (; i < n && IsDigit(s[i]); ++i)
        ++digits;
    if (i < n && s[i] == u'.')
        for (++i; i < n && IsDigit(s[i]); ++i)
            ++digits;
    if (digits == 0) return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) ++i;
        std::size_t exponent = 0;
        for (; i < n && IsDigit(s[i]); ++i)
            ++exponent;
        if (exponent == 0) return false;
    }
    return i == n;
}

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::u16string CleanSheetName(std::u16string_view name) {
    std::u16string out(name.substr(0, kMaxSheetName));
    for (char16_t& c : out)
        if (std::u16string_view(u":\\/?*[]").find(c) != std::u16string_view::npos || c < 0x20)
            c = u'_';
    // A name may not begin or end with an apostrophe.
    if (!out.empty() && out.front() == u'\'') out.front() = u'_';
    if (!out.empty() && out.back() == u'\'') out.back() = u'_';
    return out;
}

} // namespace

bool ParseDecimal(std::u16string_view text, double& value) {
    if (!IsDecimalForm(text)) return false;
    return base::parseFiniteDouble(text, value);
}

void Worksheet::SetText(int row, int column, std::u16string text) {
    if (row < 1 || column < 1) return;
    rows_[row][column] = std::move(text);
}

void Worksheet::SetNumber(int row, int column, double value) {
    if (row < 1 || column < 1) return;
    if (!std::isfinite(value)) {
        SetText(row, column, base::format(u"%g", value));
        return;
    }
    rows_[row][column] = value;
}

void Worksheet::SetInferred(int row, int column, std::u16string_view text) {
    if (text.empty()) return;
    double value = 0;
    if (ParseDecimal(text, value))
        SetNumber(row, column, value);
    else
        SetText(row, column, std::u16string(text));
}

void Worksheet::SetInferred(const TextTable& table, int firstRow, int firstColumn) {
    if (!table.text) return;
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c)
            SetInferred(firstRow + r, firstColumn + c, table.text(r, c));
}

void Worksheet::Clear(int row, int column) {
    auto it = rows_.find(row);
    if (it == rows_.end()) return;
    it->second.erase(column);
    if (it->second.empty()) rows_.erase(it);
}

const CellValue* Worksheet::Cell(int row, int column) const {
    auto r = rows_.find(row);
    if (r == rows_.end()) return nullptr;
    auto c = r->second.find(column);
    return c == r->second.end() ? nullptr : &c->second;
}

bool Workbook::Taken(std::u16string_view name) const {
    for (const Worksheet& sheet : sheets_)
        if (SameIgnoringCase(sheet.Name(), name)) return true;
    return false;
}

Worksheet& Workbook::AddSheet(std::u16string_view given) {
    std::u16string name = CleanSheetName(given);
    if (name.empty()) name = base::format(u"Sheet%d", static_cast<int>(sheets_.size()) + 1);
    std::u16string unique = name;
    for (int n = 2; Taken(unique); ++n) {
        std::u16string suffix = base::format(u" (%d)", n);
        unique = name.substr(0, kMaxSheetName - suffix.size()) + suffix;
    }
    return sheets_.emplace_back(std::move(unique));
}

Worksheet* Workbook::Sheet(std::u16string_view name) {
    for (Worksheet& sheet : sheets_)
        if (sheet.Name() == name) return &sheet;
    return nullptr;
}

} // namespace workbook
