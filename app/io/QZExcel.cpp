// The workbook kind's cell layer, the loading and saving of workbooks, the defined names and
// the reading of a matrix of levels.
#include "app/io/QZExcel.h"

#include <cmath>
#include <filesystem>

#include "app/io/ExportFormats.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/SelectionDialogs.h"
#include "app/shell/ShellGlobals.h"
#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "base/text.h"
#include "model/core/analysis.h"
#include "model/core/namedclass.h"
#include "model/core/strobj.h"
#include "platform/workbook/XlsxParts.h"
#include "platform/workbook/XlsxReader.h"
#include "platform/workbook/XlsxWriter.h"
#include "platform/core/Progress.h"

namespace {

constexpr std::size_t kLongestTitle = 256;
// Limits what is taken from a cell as a title, a note, a field name or a record's text when a
// matrix is read.
constexpr std::size_t kLongestName = 255;

// Blanks and punctuation of the "C" locale, and control characters, which no defined name
// may hold.
bool Replaced(char16_t c) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return true;
    // Beyond ASCII only the no-break space, the byte order mark and the last two code values are
    // replaced, so accented letters stay in a name.
    if (c >= 0x80) return c == 0xA0 || c == 0xFEFF || c >= 0xFFFE;
    bool letterOrDigit = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                         (c >= u'0' && c <= u'9');
    return !letterOrDigit;
}

// Changes A to Z only; letters beyond ASCII are compared as they stand.
char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

std::u16string Folded(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
        c = Lower(c);
    return out;
}

} // namespace

QZExcel::QZExcel(analysis* a) : QZExport(a) {
    format = io::kExcelFormat;
    filter = u"Excel Files|*.xlsx|All Files|*.*||";
    defaultExt = u"xlsx";
}

// ---- cells ----

void QZExcel::PutString(int column, int row, std::u16string_view text) {
    if (sheet) sheet->SetText(row, column, std::u16string(text));
}

// Callers give the column first while the worksheet takes the row first; both count from 1. As
// with the other Put methods, nothing happens when there is no sheet.
void QZExcel::PutInt(int column, int row, int value) {
    if (sheet) sheet->SetNumber(row, column, value);
}

void QZExcel::PutNumber(int column, int row, double value) {
    if (sheet) sheet->SetNumber(row, column, value);
}

void QZExcel::PutFormula(int column, int row, std::u16string formula) {
    if (sheet) sheet->SetFormula(row, column, std::move(formula));
}

std::u16string QZExcel::ReadCellText(int column, int row, std::size_t n) const {
    if (!sheet) return {};
    std::u16string text = workbook::DisplayText(sheet->Cell(row, column));
    if (text.size() > n) text.resize(n);
    return text;
}

// A cell without a number reads as 0, the same as a real 0. ReadHeader relies on this to refuse a
// sheet whose counts are missing.
double QZExcel::CellNumber(int column, int row) const {
    return sheet ? workbook::NumberOf(sheet->Cell(row, column)).value_or(0.0) : 0.0;
}

int QZExcel::CellInt(int column, int row) const {
    double v = CellNumber(column, row);
    // Written as a negated range test so that NaN is caught too. Values outside the range give 0,
    // as casting them to int would be undefined; 12.7 gives 12.
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<int>(v);
}

// Accepts a missing cell, a finite number and an empty text. Anything else is reported with its
// cell reference, and false tells the caller to stop.
bool QZExcel::CheckNumberCell(int column, int row) const {
    const workbook::CellValue* cell = sheet ? sheet->Cell(row, column) : nullptr;
    std::optional<double> v = workbook::NumberOf(cell);
    // A formula counts by the value stored with it; one stored without a value has none.
    if (!cell || (v && std::isfinite(*v)) ||
        (std::holds_alternative<std::u16string>(*cell) && std::get<std::u16string>(*cell).empty()))
        return true;
    std::u16string text = workbook::DisplayText(cell);
    // With nothing to display, the formula itself is quoted, so the message does not show an empty
    // text.
    if (const auto* f = std::get_if<workbook::Formula>(cell); f && text.empty())
        text = u"=" + f->expression();
    ShowError(base::format(u"Bad number \"%s\" in table, processing abandoned (cell %s)",
                           io::QuotedField(text),
                           base::fromUtf8(workbook::CellReference(row, column))));
    return false;
}

std::u16string QZExcel::Where(int line, int field) const {
    if (field < 0) return base::format(u"row %d", line);
    return u"cell " + base::fromUtf8(workbook::CellReference(line, field + 1));
}

// A formula counts as a number even when no value is stored with it, while digits held as text do
// not.
bool QZExcel::CellIsNumber(int column, int row) const {
    if (!sheet) return false;
    const workbook::CellValue* cell = sheet->Cell(row, column);
    return cell && (std::holds_alternative<double>(*cell) || std::holds_alternative<bool>(*cell) ||
                    std::holds_alternative<workbook::Formula>(*cell));
}

// ---- workbooks ----

void QZExcel::StartWorkbook() {
    book = workbook::Workbook();
    sheet = &book.AddSheet(u"Sheet1");
    // These three lists and nameOwners_ run in parallel, one entry for each name, and must be
    // cleared together: a leftover owner would make MakeRangeName index past the end of
    // rangeNames.
    rangeNames.clear();
    rangeRows.clear();
    rangeColumns.clear();
    nameOwners_.clear();
    built_ = true;
}

bool QZExcel::SaveWorkbook(const std::u16string& target) {
    // Names are defined only now because a name can be handed out before AddNamedRange sets its
    // cell. The 0 is the first sheet, the one StartWorkbook adds.
    for (std::size_t i = 0; i < rangeNames.size(); ++i)
        (void)book.DefineName(rangeNames[i], 0, rangeRows[i], rangeColumns[i]);
    workbook::Status saved =
        workbook::WriteXlsx(book, std::filesystem::path(base::toUtf8(target)));
    if (!saved) ShowError(saved.message() + u"\nThe file was left as it was.");
    return saved.ok();
}

bool QZExcel::OpenForWrite() {
    StartWorkbook();
    return true;
}

// Needs StartWorkbook to have run; without it nothing is written over the file at the path.
bool QZExcel::CommitWrite() {
    return built_ && SaveWorkbook(path);
}

bool QZExcel::LoadWorkbook() {
    // Reset first, so that after a failed load ReadRow gives no records and the cell readers find
    // no sheet, instead of going on with an earlier file.
    loaded_ = false;
    sheet = nullptr;
    // Read under the progress service, with Cancel: a large workbook takes a while, and the
    // program goes on drawing meanwhile.
    platform::ProgressOptions options;
    options.title = u"Import";
    options.status = base::format(u"Reading %s", path);
    options.openDelayMs = 500;
    workbook::Status read = workbook::Status::Success();
    // The file is read into a local workbook, which replaces the member only after a failed or
    // cancelled run has been ruled out.
    workbook::Workbook loaded;
    platform::ProgressResult run =
        platform::RunProgress(options, [&](platform::ProgressReporter& reporter) {
            auto progress = [&reporter](std::uint64_t done, std::uint64_t total) {
                reporter.SetTotal(static_cast<std::int64_t>(total));
                reporter.SetDone(static_cast<std::int64_t>(done));
                return !reporter.Cancelled();
            };
            read = workbook::ReadXlsx(std::filesystem::path(base::toUtf8(path)), loaded, progress);
        });
    if (run.outcome == platform::ProgressOutcome::Failed) {
        ShowError(run.error);
        return false;
    }
    // Cancel can show as a run that did not complete or as the reader's own message. Either way
    // the load ends without an error box, since the user asked for it.
    if (!run.completed() || read.message() == workbook::kReadCancelled) return false;
    book = std::move(loaded);
    if (!read) {
        ShowError(base::format(u"error loading file %s", path) + u"\n" + read.message());
        return false;
    }
    const auto& sheets = book.Sheets();
    if (sheets.empty()) {
        ShowError(u"Problem retrieving sheet list");
        return false;
    }
    int chosen = 0;
    if (sheets.size() > 1) {
        strobjarr titles;
        // The list owns the strings made for it, so they are freed on each way out of this block.
        titles.SetOwnsElements(true);
        for (const workbook::Worksheet& s : sheets)
            titles.add(makestrobj(s.Name().c_str()));
        const char16_t* prompt = u"Select the Worksheet to import";
        chosen = theMainFrame ? theMainFrame->PickObjectByNameSimple(nullptr, &titles, prompt)
                              : PickOneText(nullptr, &titles, prompt);
        // Titles were added in sheet order, so the answer is also the sheet's index. An answer
        // outside the list ends the load with loaded_ still false.
        if (chosen < 0 || chosen >= static_cast<int>(sheets.size())) return false;
    }
    // Points into the storage of book, so book must not be replaced while the sheet is being read.
    // The cast is needed because the same member also serves for writing.
    sheet = const_cast<workbook::Worksheet*>(&sheets[static_cast<std::size_t>(chosen)]);
    loaded_ = true;
    return true;
}

// ---- defined names ----

std::u16string QZExcel::MakeRangeName(namedclass* object, int kind) {
    // An object and kind asked for again get the name they already have, which lets AddNamedRange
    // find the entry of a name handed out earlier.
    for (std::size_t i = 0; i < nameOwners_.size(); ++i)
        if (nameOwners_[i] == std::make_pair(object, kind)) return rangeNames[i];
    const char16_t* prefix = kind == 0 ? u"LEV_" : kind == 1 ? u"U_" : u"K_";
    std::u16string base = prefix;
    // Each unusable character becomes one underscore: for kind 0, "Top speed (km/h)" gives
    // "LEV_Top_speed__km_h_".
    for (char16_t c : std::u16string_view(object->name()))
        base += Replaced(c) ? u'_' : c;
    // Names are told apart without regard to case and hold at most 255 characters; a
    // collision takes the first free "_2", "_3" ... suffix.
    auto taken = [&](const std::u16string& name) {
        for (const std::u16string& n : rangeNames)
            if (Folded(n) == Folded(name)) return true;
        return false;
    };
    std::u16string name = base.substr(0, 255);
    for (int n = 2; taken(name); ++n) {
        std::u16string suffix = base::format(u"_%d", n);
        // The base is cut further to make room for the suffix, to 253 characters for "_2". After
        // "LEV_Cost", a request for "LEV_COST" gives "LEV_COST_2".
        name = base.substr(0, 255 - suffix.size()) + suffix;
    }
    rangeNames.push_back(name);
    rangeRows.push_back(0);
    rangeColumns.push_back(0);
    nameOwners_.emplace_back(object, kind);
    return name;
}

void QZExcel::AddNamedRange(namedclass* object, int kind, int row, int column) {
    // Creates the entry if there is none yet, so the loop below finds one. A later call for the
    // same object and kind moves the range.
    MakeRangeName(object, kind);
    for (std::size_t i = 0; i < nameOwners_.size(); ++i)
        if (nameOwners_[i] == std::make_pair(object, kind)) {
            rangeRows[i] = row;
            rangeColumns[i] = column;
        }
}

// ---- shared texts ----

std::u16string QZExcel::Word(int w) const {
    return ana->word(static_cast<vocab>(w));
}

// Takes up two rows, with the label in column 1 and the text in column 2. ReadHeader looks for
// these exact labels in rows 3 and 4.
void QZExcel::PutTitleAndNote(int row) {
    PutString(1, row, u"Title:");
    PutString(2, row, std::u16string_view(ana->title).substr(0, kLongestTitle));
    PutString(1, row + 1, u"Note:");
    PutString(2, row + 1, std::u16string_view(ana->othertext).substr(0, kLongestTitle));
}

// ---- the matrix of levels ----

bool QZExcel::ReadHeader() {
    if (!LoadWorkbook()) return false;
    // B1 states the number of alternatives and B2 the number of data columns. An empty cell reads
    // as 0 and is refused like a wrong count.
    alternativeCount = CellInt(2, 1);
    if (alternativeCount <= 0) {
        ShowError(u"Number of alternatives not found");
        return false;
    }
    dataColumnCount = CellInt(2, 2);
    // The limit itself is refused because column 1 holds the names: n data columns end in column n
    // + 1.
    if (dataColumnCount <= 0 || dataColumnCount >= workbook::xlsx::kMaxColumns) {
        ShowError(u"Number of measures not found");
        return false;
    }
    // The field names stand in the row just above the first record. Without title and note that is
    // row 3 with records from row 4; with both it is row 5 with records from row 6.
    firstDataRow = 4;
    title_.reset();
    note_.reset();
    if (ReadCellText(1, 3) == u"Title:") {
        ++firstDataRow;
        title_ = ReadCellText(2, 3, kLongestName);
    }
    if (ReadCellText(1, 4) == u"Note:") {
        ++firstDataRow;
        note_ = ReadCellText(2, 4, kLongestName);
    }
    // The title and note are taken once the records have all been read and checked.
    return true;
}

// A text the sheet did not have leaves the analysis's own title or note alone, while one present
// but empty clears it.
void QZExcel::TakeHeaderTexts() {
    if (title_) ana->title = *title_;
    if (note_) ana->othertext = *note_;
}

// Returns the number of fields, the name field included, or -1 once an error has been reported.
int QZExcel::ReadFieldNames() {
    fieldNames.clear();
    fieldTypes.clear();
    nameField = 0;
    fieldNames.emplace_back(u"Alternative Names");
    fieldTypes.push_back(kNameField);
    for (int column = 2; column <= dataColumnCount + 1; ++column) {
        std::u16string name = ReadCellText(column, firstDataRow - 1, kLongestName);
        if (name.empty()) {
            ShowError(u"Error reading measure names");
            return -1;
        }
        fieldNames.push_back(name);
        const workbook::CellValue* first = sheet->Cell(firstDataRow, column);
        // The first record alone settles a column's type. A first cell that is neither number nor
        // text adds no type, and the size check after the loop then refuses the sheet.
        if (CellIsNumber(column, firstDataRow))
            fieldTypes.push_back(kNumberField);
        else if (first && std::holds_alternative<std::u16string>(*first))
            fieldTypes.push_back(kLabelField);
    }
    if (fieldTypes.size() != fieldNames.size()) {
        ShowError(u"Problem reading Excel data");
        return -1;
    }
    // Makes the next ReadRow start at firstDataRow instead of the row after currentRow.
    firstRecord = true;
    return static_cast<int>(fieldNames.size());
}

// Gives 1 with the row filled, or 0 when the records have ended or no workbook is loaded. With
// firstDataRow 4 and 3 alternatives, rows 4 to 6 are read and row 7 ends the reading.
int QZExcel::ReadRow(io::ImportRow& row) {
    if (!loaded_) return 0;
    const int r = firstRecord ? firstDataRow : currentRow + 1;
    firstRecord = false;
    currentRow = r;
    // The records end after the number of alternatives the sheet states, counted from its
    // first record row, or at a row without a name.
    if (r - firstDataRow >= alternativeCount || ReadCellText(1, r).empty()) return 0;
    row.Clear();
    row.line = r;
    row.AddText(ReadCellText(1, r, kLongestName));
    for (int column = 2; column <= dataColumnCount + 1; ++column) {
        // A number field takes the cell's number; a text there is handed on as text, so
        // the checks of the records report it instead of reading it as 0.
        bool number = fieldTypes[static_cast<std::size_t>(column - 1)] == kNumberField;
        const workbook::CellValue* cell = sheet->Cell(r, column);
        std::optional<double> v = workbook::NumberOf(cell);
        // In a number field a missing cell counts as 0, but a text is kept as text even where
        // NumberOf finds a number in it.
        if (number && (!cell || (v && !std::holds_alternative<std::u16string>(*cell))))
            row.AddNumber(v.value_or(0.0));
        else if (cell && std::holds_alternative<workbook::Formula>(*cell) &&
                 std::get<workbook::Formula>(*cell).cached().empty())
            // A formula stored without its value has none to take: the checks report it.
            row.AddText(u"=" + std::get<workbook::Formula>(*cell).expression());
        else
            row.AddText(ReadCellText(column, r, kLongestName));
    }
    return 1;
}
