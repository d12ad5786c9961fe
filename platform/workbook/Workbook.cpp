/*
 * Keeps cells in sorted rows and decides which texts count as numbers, sheet names or defined
 * names. The setters drop coordinates below 1 and mostly end in Slot, which finds or makes the
 * cell; SetRow fills a new row directly from a sorted batch. Rows stay ordered by number and cells
 * by column, and Slot, Clear and Cell depend on that order for their binary searches. Workbook
 * adds sheets under unique names, and DefineName needs its sheet to exist already because it
 * stores the sheet's index.
 */
#include "platform/workbook/Workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/format.h"
#include "base/parse.h"
#include "base/text.h"
#include "platform/workbook/XlsxParts.h"
#include "platform/workbook/XlsxWriter.h"

namespace workbook {

namespace {

// Counted in UTF-16 units; AddSheet also fits its " (2)" suffixes within this length.
constexpr std::size_t kMaxSheetName = 31;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Optional sign, digits with at most one point (at least one digit), optional exponent.
bool IsDecimalForm(std::u16string_view s) {
    // For "-1.5e3" i passes the sign, two digits are counted around the point, and one exponent
    // digit brings i to the end. "5." and ".5" pass, while "." and "1e" do not.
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
    // Anything left over, such as a trailing blank or a second point, makes the whole text no
    // number.
    return i == n;
}

// Folds ASCII letters only, so names that differ in the case of an accented letter count as
// different.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Each replaced character becomes one '_', so the cleaned name never grows past the cut. An empty
// name stays empty, and AddSheet supplies one.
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

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Letters then digits (A1), or R and C with optional digits (R1C1, RC, R, C).
bool LooksLikeCellReference(std::u16string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsAsciiLetter(s[i]))
        ++i;
    // One to three letters with digits to the end count as a reference even past the last column:
    // "TAX2024" is refused as a name, while "Cost2024" has four letters and passes this test.
    if (i >= 1 && i <= 3 && i < s.size()) {
        std::size_t j = i;
        while (j < s.size() && IsDigit(s[j]))
            ++j;
        if (j == s.size()) return true;
    }
    auto digits = [&](std::size_t& k) {
        while (k < s.size() && IsDigit(s[k]))
            ++k;
    };
    // For "R1C1" k steps over r, 1, c and 1 to the end. For "Rate" it stops at 1, so that is not a
    // reference. Empty text would also match, but IsValidDefinedName rejects it beforehand.
    std::size_t k = 0;
    if (k < s.size() && Lower(s[k]) == u'r') {
        ++k;
        digits(k);
    }
    if (k < s.size() && Lower(s[k]) == u'c') {
        ++k;
        digits(k);
    }
    return k == s.size();
}

bool NameCharacter(char16_t c, bool first) {
    if (IsAsciiLetter(c) || c == u'_' || c == u'\\') return true;
    if (c < 0x80) return !first && (IsDigit(c) || c == u'.');
    // Beyond ASCII: letters of other scripts are welcome, control and separator characters,
    // non-characters and lone surrogate halves are not.
    return c > 0x9F && c != 0xA0 && c != 0x2028 && c != 0x2029 && c != 0xFEFF && c < 0xFFFE &&
           (c < 0xD800 || c > 0xDFFF);
}

} // namespace

char* ShortestNumberEnd(double value, char* first, char* last) {
    // Negative zero compares equal to 0, so this assignment replaces it with positive zero.
    if (value == 0) value = 0; // no "-0"
    auto [end, ec] = std::to_chars(first, last, value);
    // When the buffer is too small the result is first, which a caller sees as an empty text.
    return ec == std::errc() ? end : first;
}

std::string ShortestNumber(double value) {
    char buffer[32];
    return std::string(buffer, ShortestNumberEnd(value, buffer, buffer + sizeof buffer));
}

// A null cell gives an empty text, so the result of Worksheet::Cell can be passed straight in.
std::u16string DisplayText(const CellValue* cell) {
    if (!cell) return {};
    struct Visitor {
        std::u16string operator()(const std::u16string& s) const { return s; }
        std::u16string operator()(double v) const { return base::fromUtf8(ShortestNumber(v)); }
        std::u16string operator()(const Formula& f) const { return f.cached(); }
        std::u16string operator()(bool b) const { return b ? u"TRUE" : u"FALSE"; }
        std::u16string operator()(const CellError& e) const { return e.code; }
        std::u16string operator()(const CellDate& d) const { return d.iso; }
    };
    return std::visit(Visitor{}, *cell);
}

std::optional<double> NumberOf(const CellValue* cell) {
    if (!cell) return std::nullopt;
    if (const double* v = std::get_if<double>(cell)) return *v;
    if (const bool* b = std::get_if<bool>(cell)) return *b ? 1.0 : 0.0;
    const std::u16string* text = std::get_if<std::u16string>(cell);
    // The pointer refers to text held by the formula itself, so nothing is copied. Errors and
    // dates leave text null and end as no number.
    if (const Formula* f = std::get_if<Formula>(cell)) text = &f->cached();
    double value = 0;
    if (text && ParseDecimal(*text, value)) return value;
    return std::nullopt;
}

bool IsValidDefinedName(std::u16string_view name) {
    if (name.empty() || name.size() > 255 || LooksLikeCellReference(name)) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (!NameCharacter(name[i], i == 0)) return false;
    return true;
}

// The form check comes first so that spellings such as "inf" or "0x10" never reach the conversion.
// A well-formed text can still fail there.
bool ParseDecimal(std::u16string_view text, double& value) {
    if (!IsDecimalForm(text)) return false;
    return base::parseFiniteDouble(text, value);
}

namespace {

bool ColumnBefore(const std::pair<int, CellValue>& cell, int column) {
    return cell.first < column;
}

} // namespace

// The variant may add only its type tag to the largest member; a bulkier alternative would enlarge
// each cell of each sheet.
static_assert(sizeof(CellValue) <= sizeof(std::u16string) + 8, "a cell is no larger than a text");

// Callers check that row and column are at least 1. The reference lasts only until the row's cells
// next change, since an insertion may move them.
CellValue& Worksheet::Slot(int row, int column) {
    // Filling usually stays in the last row, and this test spares the search of the map for it.
    Row* found = !rows_.empty() && rows_.rbegin()->first == row ? &rows_.rbegin()->second : nullptr;
    if (!found) {
        auto [at, added] = rows_.try_emplace(row);
        // A new row below the others is most likely as wide as the one above it.
        if (added && at != rows_.begin() && std::next(at) == rows_.end())
            at->second.reserve(std::prev(at)->second.size());
        found = &at->second;
    }
    Row& cells = *found;
    // A column beyond the last one is appended without a search, which keeps left-to-right filling
    // cheap.
    if (cells.empty() || cells.back().first < column)
        return cells.emplace_back(column, CellValue()).second;
    // The last column is at least the wanted one here, so the search cannot return end() and
    // reading at->first is valid.
    auto at = std::lower_bound(cells.begin(), cells.end(), column, ColumnBefore);
    if (at->first != column) at = cells.emplace(at, column, CellValue());
    return at->second;
}

void Worksheet::SetText(int row, int column, std::u16string text) {
    if (row < 1 || column < 1) return;
    Slot(row, column) = std::move(text);
}

void Worksheet::SetNumber(int row, int column, double value) {
    if (row < 1 || column < 1) return;
    // Infinity and NaN go through SetText, so the cell then holds a text and not a double.
    if (!std::isfinite(value)) {
        SetText(row, column, base::format(u"%g", value));
        return;
    }
    Slot(row, column) = value;
}

void Worksheet::SetInferred(int row, int column, std::u16string_view text) {
    // Returning here also means that a cell filled earlier keeps its value.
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

void Worksheet::SetFormula(int row, int column, std::u16string expression) {
    Set(row, column, Formula{std::move(expression), {}});
}

void Worksheet::Set(int row, int column, CellValue value) {
    if (row < 1 || column < 1) return;
    Slot(row, column) = std::move(value);
}

void Worksheet::SetRow(int row, std::vector<std::pair<int, CellValue>>& cells) {
    if (row < 1 || cells.empty()) return;
    // A stable sort keeps equal columns in the order given, which the choice of the last one
    // relies on: columns 3, 1, 3 become 1, 3, 3 and the second 3 is kept.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    auto [at, added] = rows_.try_emplace(row);
    // Set overwrites, so of a repeated column the last value wins here too.
    if (!added) {
        // The row was given before: its cells join those it has.
        for (auto& [column, value] : cells)
            Set(row, column, std::move(value));
        return;
    }
    Row& kept = at->second;
    kept.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].first < 1) continue;
        // Of equal columns, the last one given.
        if (i + 1 < cells.size() && cells[i + 1].first == cells[i].first) continue;
        kept.emplace_back(cells[i].first, std::move(cells[i].second));
    }
    // When no column was valid the new row is taken out again, so that Rows() does not show an
    // empty one.
    if (kept.empty()) rows_.erase(at);
}

void Worksheet::Clear(int row, int column) {
    auto it = rows_.find(row);
    if (it == rows_.end()) return;
    Row& cells = it->second;
    auto at = std::lower_bound(cells.begin(), cells.end(), column, ColumnBefore);
    if (at != cells.end() && at->first == column) cells.erase(at);
    // A row that loses its last cell goes as well, in keeping with SetRow.
    if (cells.empty()) rows_.erase(it);
}

const CellValue* Worksheet::Cell(int row, int column) const {
    auto r = rows_.find(row);
    if (r == rows_.end()) return nullptr;
    const Row& cells = r->second;
    auto at = std::lower_bound(cells.begin(), cells.end(), column, ColumnBefore);
    return at == cells.end() || at->first != column ? nullptr : &at->second;
}

bool Workbook::Taken(std::u16string_view name) const {
    for (const Worksheet& sheet : sheets_)
        if (SameIgnoringCase(sheet.Name(), name)) return true;
    return false;
}

// The reference returned stays valid while further sheets are added, because a deque does not move
// its elements when it grows at the end.
Worksheet& Workbook::AddSheet(std::u16string_view given) {
    std::u16string name = CleanSheetName(given);
    // With three sheets present the name is "Sheet4"; if that is taken, the loop below adds a
    // suffix.
    if (name.empty()) name = base::format(u"Sheet%d", static_cast<int>(sheets_.size()) + 1);
    std::u16string unique = name;
    for (int n = 2; Taken(unique); ++n) {
        std::u16string suffix = base::format(u" (%d)", n);
        // The cut starts from name and not from the last attempt, so suffixes do not pile up. A
        // 31-character name keeps its first 27 characters before " (2)".
        unique = name.substr(0, kMaxSheetName - suffix.size()) + suffix;
    }
    return sheets_.emplace_back(std::move(unique));
}

bool Workbook::DefineName(std::u16string name, std::size_t sheet, int row, int column) {
    if (!IsValidDefinedName(name) || sheet >= sheets_.size() || row < 1 || column < 1 ||
        row > xlsx::kMaxRows || column > xlsx::kMaxColumns)
        return false;
    // Names are unique across the whole workbook, not per sheet.
    for (const DefinedName& n : names_)
        if (SameIgnoringCase(n.name, name)) return false;
    names_.push_back({std::move(name), sheet, row, column});
    return true;
}

// The name must come from this workbook, since its sheet index is used unchecked. An apostrophe in
// the title is doubled: B5 of "It's" gives 'It''s'!$B$5.
std::u16string Workbook::NameReference(const DefinedName& name) const {
    std::u16string quoted = u"'";
    for (char16_t c : sheets_[name.sheet].Name()) {
        quoted += c;
        if (c == u'\'') quoted += c;
    }
    quoted += u"'!$";
    std::string cell = CellReference(name.row, name.column);
    // The "$" before the column is already in quoted; this one goes between letters and digits,
    // turning "B5" into "B$5".
    cell.insert(cell.find_first_of("0123456789"), "$");
    return quoted + base::fromUtf8(cell);
}

// Letter case counts here, unlike in Taken, so "data" does not find "Data". The result is null
// when no title matches.
Worksheet* Workbook::Sheet(std::u16string_view name) {
    for (Worksheet& sheet : sheets_)
        if (sheet.Name() == name) return &sheet;
    return nullptr;
}

} // namespace workbook
