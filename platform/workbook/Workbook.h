// A workbook in memory: named sheets of cells holding texts or numbers, as the .xlsx writer
// writes them (and a reader will fill them).
#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/workbook/TextTable.h"

namespace workbook {

// A cell holds a text or a number; a cell that was never set holds nothing.
using CellValue = std::variant<std::u16string, double>;

// Whether text reads wholly as a decimal number ("12", "-0.5", "1e3"), and its value; blanks,
// thousands separators, hexadecimal and "inf"/"nan" make it a text.
bool ParseDecimal(std::u16string_view text, double& value);

class Worksheet {
public:
    using Row = std::map<int, CellValue>;

    explicit Worksheet(std::u16string name) : name_(std::move(name)) {}
    const std::u16string& Name() const { return name_; }

    // Rows and columns count from 1, as spreadsheet references do (A1 is row 1, column 1);
    // anything below 1 is ignored.
    void SetText(int row, int column, std::u16string text);
    // A number that is not finite cannot be stored in a workbook: it is kept as its text.
    void SetNumber(int row, int column, double value);
    // A text that is wholly a decimal number becomes a number; an empty text leaves the cell
    // empty.
    void SetInferred(int row, int column, std::u16string_view text);
    // Puts the table's cells at (firstRow, firstColumn) onwards, each inferred as above.
    void SetInferred(const TextTable& table, int firstRow = 1, int firstColumn = 1);
    void Clear(int row, int column);

    const CellValue* Cell(int row, int column) const;
    // The cells row by row, each row's left to right.
    const std::map<int, Row>& Rows() const { return rows_; }

private:
    std::u16string name_;
    std::map<int, Row> rows_;
};

class Workbook {
public:
    // Adds a sheet at the end. Its name is made one a workbook accepts: the characters
    // : \ / ? * [ ] become '_', it is cut to 31 characters, an empty name becomes "Sheet" n,
    // and a name already taken (letter case ignored) gets " (2)", " (3)" ... appended.
    Worksheet& AddSheet(std::u16string_view name);
    const std::deque<Worksheet>& Sheets() const { return sheets_; }
    Worksheet* Sheet(std::u16string_view name);

private:
    bool Taken(std::u16string_view name) const;
    std::deque<Worksheet> sheets_; // a deque keeps references to sheets valid as it grows
};

} // namespace workbook
