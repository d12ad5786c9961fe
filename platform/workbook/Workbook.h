// A workbook in memory: named sheets of cells holding texts or numbers, as the .xlsx writer
// writes them (and a reader will fill them).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <memory_resource>
#include <optional>
#include <vector>
#include <string>
#include <string_view>
#include <variant>

#include "platform/workbook/TextTable.h"

namespace workbook {

// A formula, written without the leading "=" and without a computed value, so the program
// that opens the workbook computes it. Read from a file, it keeps the value stored with it as
// text (empty when none was stored).
// Its texts are kept apart from the cell, so that a cell of any kind is no larger than a text
// cell: a sheet of a million numbers takes half the memory it would otherwise.
class Formula {
public:
    Formula(std::u16string expression = {}, std::u16string cached = {})
        : texts_(std::make_shared<const Texts>(Texts{std::move(expression), std::move(cached)})) {}
    const std::u16string& expression() const { return texts_->expression; }
    const std::u16string& cached() const { return texts_->cached; }
    bool operator==(const Formula& other) const {
        return expression() == other.expression() && cached() == other.cached();
    }

private:
    struct Texts {
        std::u16string expression;
        std::u16string cached;
    };
    std::shared_ptr<const Texts> texts_;
};
// An error value (#N/A, #DIV/0! ...) or a date in its stored ISO form, as read from a file.
struct CellError {
    std::u16string code;
    bool operator==(const CellError&) const = default;
};
struct CellDate {
    std::u16string iso;
    bool operator==(const CellDate&) const = default;
};

// A cell holds a text, a number, a formula, a truth value, an error or a date; a cell that was
// never set holds nothing.
using CellValue = std::variant<std::u16string, double, Formula, bool, CellError, CellDate>;

// What a cell shows as text: texts as they are, numbers in their shortest exact form, a
// formula's stored value, TRUE/FALSE, the error code, the date; "" for no cell.
std::u16string DisplayText(const CellValue* cell);
// A cell's number: numbers, truth values (1/0), and texts or stored formula values that read
// wholly as decimal numbers; nothing otherwise.
std::optional<double> NumberOf(const CellValue* cell);
// Shortest text that reads back as exactly the same double ("5", "0.1", "1e+300").
std::string ShortestNumber(double value);
// The same written at first (32 characters always suffice); the end of what was written.
char* ShortestNumberEnd(double value, char* first, char* last);

// Whether text reads wholly as a decimal number ("12", "-0.5", "1e3"), and its value; blanks,
// thousands separators, hexadecimal and "inf"/"nan" make it a text.
bool ParseDecimal(std::u16string_view text, double& value);

class Worksheet {
public:
    // A row's cells left to right, as (column, value). A sheet of a million cells is a few
    // large blocks rather than a million small ones, and rows filled left to right, as writers
    // and files fill them, only ever append.
    using Row = std::pmr::vector<std::pair<int, CellValue>>;

    explicit Worksheet(std::u16string name) : name_(std::move(name)) {}
    Worksheet(Worksheet&&) = default;
    Worksheet& operator=(Worksheet&&) = delete;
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
    // A formula without its leading "=", such as "SUM(B1:B3)" or "(K_A*U_A)+(K_B*U_B)".
    void SetFormula(int row, int column, std::u16string expression);
    // Any value, as a reader fills a sheet.
    void Set(int row, int column, CellValue value);
    // A row's cells at once, as a reader gathers them (in any order; of a column given twice
    // the last value counts): sorted once, so that no order of the cells makes filling slow.
    // The cells are moved from; rows and columns below 1 are left out.
    void SetRow(int row, std::vector<std::pair<int, CellValue>>& cells);
    void Clear(int row, int column);

    const CellValue* Cell(int row, int column) const;
    // The cells row by row, each row's left to right.
    const std::pmr::map<int, Row>& Rows() const { return rows_; }

private:
    // The cell at (row, column), made empty when there was none.
    CellValue& Slot(int row, int column);

    std::u16string name_;
    // Rows and cells are carved from a few large blocks, all freed with the sheet: a sheet
    // filled cell by cell on a worker thread would otherwise ask the allocator for every row
    // apart, which costs more there than writing the cells. Cells a sheet drops stay unused
    // until then.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> cells_ =
        std::make_unique<std::pmr::monotonic_buffer_resource>(std::size_t{16} << 10);
    std::pmr::map<int, Row> rows_{cells_.get()};
};

// A workbook-wide name of one cell, such as LEV_Cost for Sheet1!$B$5.
struct DefinedName {
    std::u16string name;
    std::size_t sheet = 0; // index into Sheets()
    int row = 1;
    int column = 1;
};

// Whether a workbook accepts the text as a defined name: 1 to 255 characters, starting with a
// letter, "_" or "\\", then letters, digits, "_", "." and "\\" (characters beyond ASCII
// count as letters, control and separator characters do not), and not readable as a cell
// reference (A1, R1C1, R, C).
bool IsValidDefinedName(std::u16string_view name);

class Workbook {
public:
    // Adds a sheet at the end. Its name is made one a workbook accepts: the characters
    // : \ / ? * [ ] become '_', it is cut to 31 characters, an empty name becomes "Sheet" n,
    // and a name already taken (letter case ignored) gets " (2)", " (3)" ... appended.
    Worksheet& AddSheet(std::u16string_view name);
    const std::deque<Worksheet>& Sheets() const { return sheets_; }
    Worksheet* Sheet(std::u16string_view name);
    // The sheet's name exactly as given (a reader keeps what the file says).
    Worksheet& AddSheetAsIs(std::u16string name) { return sheets_.emplace_back(std::move(name)); }

    // Names a cell of a sheet. False, with nothing defined, for a name a workbook would not
    // accept, one already defined (letter case ignored), a sheet that does not exist or a
    // cell outside the sheet's limits.
    bool DefineName(std::u16string name, std::size_t sheet, int row, int column);
    const std::vector<DefinedName>& Names() const { return names_; }
    // A defined name's cell reference as it stands in workbook.xml: 'Sheet 1'!$B$5.
    std::u16string NameReference(const DefinedName& name) const;

private:
    bool Taken(std::u16string_view name) const;
    std::deque<Worksheet> sheets_;
    std::vector<DefinedName> names_; // a deque keeps references to sheets valid as it grows
};

} // namespace workbook
