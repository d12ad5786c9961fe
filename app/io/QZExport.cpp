/*
 * Moves alternatives between a file and the analysis, with a copy in memory at each step. An
 * import opens the file, finds the title line, reads the rows of types and names, loads the
 * records into rows_ and then hands them on one by one through ReadRecord; the calls must come in
 * that order, since each goes on where the last stopped. An export fills columns and table from
 * the model, then WriteTable opens, writes and commits. Reading and writing share stream.file,
 * which belongs to whichever side opened it. Derived kinds replace single steps through the
 * virtual methods.
 */
#include "app/io/QZExport.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <new>

#include "app/shell/UiFunctions.h"
#include "base/format.h"
#include "base/replacefile.h"
#include "base/text.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/category.h"
#include "model/core/classids.h"
#include "model/core/dllfile.h"
#include "model/core/goal.h"
#include "model/core/level.h"
#include "model/core/measure.h"
#include "model/core/qzutil.h"
#include "model/prefs/tradeset.h"
#include "platform/core/Progress.h"

namespace {

// Work that may take long shows its progress once it has lasted this long.
constexpr std::int64_t kProgressDelayMs = 500;
// Records between two reports of the reading's progress.
constexpr std::size_t kRowsPerReport = 256;

std::u16string Copy(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

// A level's text from the library (labels and the like); the library's block is released here.
std::u16string ExportLevelText(alter* x, namedclass* column) {
    char16_t* text = x->strlev(column);
    std::u16string copy = Copy(text);
    dllfree(text);
    return copy;
}

bool IsLabelKind(std::uint16_t kind) {
    return kind == cid::labellevel || kind == cid::lprob;
}

platform::ProgressOptions Options(std::u16string title, std::u16string status,
                                  std::int64_t total) {
    platform::ProgressOptions options;
    options.title = std::move(title);
    options.status = std::move(status);
    options.total = total;
    options.openDelayMs = kProgressDelayMs;
    return options;
}

// Reports how a run under the progress service ended; true when it completed.
bool Completed(const platform::ProgressResult& result) {
    if (result.outcome == platform::ProgressOutcome::Failed) ShowError(result.error);
    return result.completed();
}

// Windows-1252 as text tables have always been written, unless a text of the table has a
// character the code page lacks: then the whole file is UTF-8 with its byte-order mark, which
// the import and spreadsheets read, rather than a "?" in its place.
io::TextEncoding TableEncoding(const io::ExportTable& table) {
    // One text that does not fit decides for the whole file, so the table must be complete before
    // OpenForWrite asks for the encoding.
    auto fits = [](const std::u16string& text) { return io::FitsCp1252(text); };
    bool all = fits(table.title) && std::all_of(table.columnNames.begin(), table.columnNames.end(), fits) &&
               std::all_of(table.texts.begin(), table.texts.end(), fits);
    for (const io::ExportTable::Record& record : table.records)
        all = all && fits(record.name);
    return all ? io::TextEncoding::Cp1252 : io::TextEncoding::Utf8;
}

} // namespace

std::u16string io::ExportTable::CellText(const Cell& cell) const {
    // A text index of 0 or more wins over the number, so a cell may carry both.
    if (cell.text >= 0) return texts[static_cast<std::size_t>(cell.text)];
    // Values within the tolerance become a plain 0, which keeps rounding remains such as -1e-17
    // out of the file. Others get six significant digits: 0.1234567 gives "0.123457" and 1234567
    // gives "1.23457e+06".
    double v = std::fabs(cell.number) < zerotolerance ? 0.0 : cell.number;
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 6).ptr;
    return std::u16string(digits, end);
}

QZExport::QZExport(analysis* a) : stream(a), ana(a) {}

QZExport::~QZExport() {
    // In a destructor the call reaches this class's own CloseFile, even when a derived kind
    // overrides it, because the derived part is already gone.
    CloseFile();
}

// ---- reading ----

void QZExport::CloseFile() {
    // reader_ being set marks stream.file as opened for reading. A file being written belongs to
    // output_ and must not be closed here.
    if (reader_ && stream.file) dllfclose(stream.file);
    if (reader_) stream.file = nullptr;
    reader_.reset();
}

bool QZExport::OpenForRead() {
    CloseFile();
    // Cleared so that the reason shown stems from this open and not from an earlier failure.
    errno = 0;
    std::FILE* f = _dllfsopen(path.c_str(), u"rb", SH_DENYNO);
    if (!f) {
        ShowError(base::withreadreason(u"Could not open file", errno));
        return false;
    }
    stream.file = f;
    reader_ = std::make_unique<io::LineReader>(f);
    return true;
}

bool QZExport::ReadHeader() {
    std::u16string line;
    for (;;) {
        // Lines before the title are skipped, overlong ones included. The end of the file, a read
        // failure and a missing reader all lead to the refusal below. On success the file stays
        // open just after the title, where ReadFieldNames goes on.
        io::LineReader::Result r = reader_ ? reader_->Next(line) : io::LineReader::Result::End;
        if (r == io::LineReader::Result::TooLong) continue;
        if (r != io::LineReader::Result::Line) break;
        if (io::IsTitleLine(line, format == 2)) return true;
    }
    ShowError(u"Unreadable File -- Must start with \"ALTERNATIVES\"");
    CloseFile();
    return false;
}

io::LineReader::Result QZExport::NextRecordLine(std::u16string& line) {
    using Result = io::LineReader::Result;
    if (!reader_) return Result::End;
    Result r = reader_->Next(line);
    if (r != Result::Line || format != 2) return r;
    // A spreadsheet quotes a cell holding a line break: the record goes on, up to the same
    // bound as a line.
    std::u16string more;
    // With the lines `A,"first` and `second",3` the first ends inside quotes, so both become one
    // record. Tab-separated formats never get here: there a quote has no such effect.
    while (io::EndsInsideQuotes(line)) {
        Result next = reader_->Next(more);
        if (next == Result::End) break; // an open quote at the end: read as it stands
        if (next != Result::Line) return next;
        // The sizes count UTF-16 units of two bytes each, hence the factor. The test comes before
        // the append, so the joined record cannot outgrow the bound.
        if ((line.size() + more.size()) * 2 > io::kLongestLine) return Result::TooLong;
        line += more;
    }
    return Result::Line;
}

int QZExport::ReadFieldNames() {
    fieldNames.clear();
    fieldTypes.clear();
    nameField = 0;
    bool comma = format == 2;
    // A line missing at the end of the file, or one too long to be a row, reads as empty.
    auto nextLine = [this] {
        std::u16string line;
        if (NextRecordLine(line) != io::LineReader::Result::Line) line.clear();
        return line;
    };
    // The row of types comes before the row of names; each call of nextLine consumes one record,
    // so the two calls must keep this order.
    std::vector<std::u16string> typeRow = io::SplitHeaderRow(nextLine(), comma);
    fieldTypes = io::TypesOfRow(typeRow);
    for (const std::u16string& name : io::SplitHeaderRow(nextLine(), comma)) {
        // A field's name becomes a measure's name or its last-update text.
        if (io::HoldsNul(name)) {
            const int line = reader_ ? reader_->LineNumber() : 0;
            // Names are added only after this check, so the size is the index of the refused one:
            // with two names accepted it is 2, which Where shows as field 3.
            ShowError(io::NulRefusal(Where(line, static_cast<int>(fieldNames.size()))));
            fieldNames.clear();
            return -1;
        }
        fieldNames.emplace_back(base::trimRight(name));
    }
    return static_cast<int>(fieldNames.size());
}

// Returns 1 for a record, 0 at the end and -1 on failure. The failure's text is left in readError
// instead of being shown, since LoadRecords runs this inside the progress run and reports
// afterwards.
int QZExport::ReadRow(io::ImportRow& row) {
    if (!reader_) return 0;
    std::u16string& line = line_;
    switch (NextRecordLine(line)) {
    case io::LineReader::Result::End:
        return 0;
    case io::LineReader::Result::Failed:
        readError = base::format(u"Could not read %s", path);
        return -1;
    case io::LineReader::Result::TooLong:
        readError = base::format(u"Record longer than 1 MB, processing abandoned (line %d)",
                                 reader_->LineNumber());
        return -1;
    case io::LineReader::Result::Line:
        break;
    }
    row.Clear();
    // Taken after any continuation lines were joined, so a record spanning several lines carries
    // the reader's number at its end.
    row.line = reader_->LineNumber();
    io::SplitRecord(line, format == 2, row, numberFields_);
    return 1;
}

std::u16string QZExport::Where(int line, int field) const {
    if (field < 0) return base::format(u"line %d", line);
    return base::format(u"line %d, field %d", line, field + 1);
}

bool QZExport::LoadRecordsHere() {
    // The fields the records' checks and copies take as numbers are kept as numbers only.
    numberFields_ = NumberFields();
    bool read = ReadAllRows();
    // A failed read without a text was cancelled, and needs no message.
    if (!read && !readError.empty()) ShowError(readError);
    return read;
}

// Blank lines are kept back until a record follows them: trailing ones end the data, one
// among the records is a record with one empty field, like any other.
bool QZExport::KeepRow(const io::ImportRow& row, int& blankLines, int& firstBlank) {
    if (row.IsBlank()) {
        if (blankLines++ == 0) firstBlank = row.line;
        return true;
    }
    if (blankLines > 0) {
        io::ImportRow blank;
        blank.line = firstBlank;
        blank.AddText(u"");
        // One check serves the whole run of blanks, which differ only in their line number.
        readError = CheckRow(blank);
        for (; readError.empty() && blankLines > 0; --blankLines, ++blank.line)
            if (!rows_.Add(blank)) break;
        // A count above 0 here means that Add refused a row. After success it is back at 0, ready
        // for the next run of blanks.
        if (!readError.empty() || blankLines > 0) {
            if (readError.empty()) readError = base::format(u"%s is too large to import", path);
            return false;
        }
    }
    readError = CheckRow(row);
    if (!readError.empty()) return false;
    if (rows_.Add(row)) return true;
    readError = base::format(u"%s is too large to import", path);
    return false;
}

bool QZExport::ReadAllRows() {
    rows_.Clear();
    nextRow = 0;
    readError.clear();
    bool read = true;
    int blankLines = 0, firstBlank = 0;
    io::ImportRow row;
    try {
        for (std::size_t count = 1;; ++count) {
            // Leaves readError empty, by which the callers tell a cancel from a failure.
            if (progress && progress->Cancelled()) {
                read = false;
                break;
            }
            int r = ReadRow(row);
            if (r <= 0) {
                // 0 is the regular end of the data; a negative result is a failure whose text
                // ReadRow has set.
                read = r == 0;
                break;
            }
            if (!KeepRow(row, blankLines, firstBlank)) {
                read = false;
                break;
            }
            // The position in bytes matches the total LoadRecords sets from the file's size. A
            // kind that reads without stream.file reports nothing here.
            if (progress && count % kRowsPerReport == 0 && stream.file)
                progress->SetDone(std::ftell(stream.file));
        }
    } catch (const std::bad_alloc&) {
        read = false;
        readError = base::format(u"Not enough memory to read %s", path);
    }
    // The set holds for one load only, so each loader fills it anew before calling this method.
    numberFields_.clear();
    // All or nothing: a partial load never reaches ReadRecord.
    if (!read) rows_.Clear();
    return read;
}

bool QZExport::LoadRecords() {
    std::error_code ec;
    auto size = std::filesystem::file_size(std::filesystem::path(base::toUtf8(path)), ec);
    // A size that cannot be determined gives a total of 0 and does not stop the import.
    platform::ProgressOptions options =
        Options(u"Import", base::format(u"Reading %s", path), ec ? 0 : std::int64_t(size));
    bool read = false;
    numberFields_ = NumberFields(); // here: the worker touches nothing of the model
    platform::ProgressResult result =
        platform::RunProgress(options, [this, &read](platform::ProgressReporter& reporter) {
            progress = &reporter;
            read = ReadAllRows();
            progress = nullptr;
        });
    if (!Completed(result)) {
        rows_.Clear();
        return false;
    }
    if (!read && !readError.empty()) ShowError(readError);
    return read;
}

int QZExport::ReadRecord(alter* alt, bool learn) {
    if (nextRow >= rows_.Size()) return 0;
    // Moves on even when the row is then refused, so after a -1 the next call takes the following
    // record.
    const std::size_t r = nextRow++;
    // A row with fewer fields than there are types is refused before any value is set, so the
    // alternative is not left half filled by it.
    if (rows_.Count(r) < static_cast<int>(fieldTypes.size())) return -1;
    for (int i = 0; i < rows_.Count(r); ++i) {
        if (rows_.IsNumber(r, i))
            SetFieldValue(std::nullopt, alt, i, learn, rows_.Number(r, i));
        else
            SetFieldValue(rows_.Text(r, i), alt, i, learn, 0.0);
    }
    return 1;
}

// ---- writing ----

bool QZExport::OpenForWrite() {
    output_ = std::make_unique<base::replacefile>(path);
    if (!output_->file()) {
        output_.reset();
        ShowError(u"Could not open file for writing");
        return false;
    }
    stream.file = output_->file();
    writer = std::make_unique<io::LineWriter>(stream.file, TableEncoding(table));
    return true;
}

bool QZExport::CommitWrite() {
    // The order matters: commit is reached only when no write has failed, so a broken file never
    // replaces the existing one.
    bool written = output_ && writer && !writer->Failed() && output_->commit();
    stream.file = nullptr;
    writer.reset();
    output_.reset(); // removes the new file when it was not committed
    if (!written) ShowError(base::format(u"Could not write %s\nThe file was left as it was.", path));
    return written;
}

bool QZExport::RunWriters(bool levels, bool withTypes) {
    // The total counts records here, while loading counts bytes.
    platform::ProgressOptions options =
        Options(u"Export", base::format(u"Writing %s", path),
                static_cast<std::int64_t>(table.records.size()));
    platform::ProgressResult result =
        platform::RunProgress(options, [&](platform::ProgressReporter& reporter) {
            progress = &reporter;
            WriteTitle(table.title, levels);
            WriteHeaderRow(withTypes);
            WriteRecords(levels, path);
            progress = nullptr;
        });
    return Completed(result);
}

bool QZExport::WriteTable(bool levels, bool withTypes) {
    if (!OpenForWrite()) return false;
    if (!RunWriters(levels, withTypes)) {
        // Completed has already reported a failure. Dropping output_ uncommitted removes the new
        // file; the borrowed handle and the writer on it go first.
        stream.file = nullptr;
        writer.reset();
        output_.reset();
        return false;
    }
    if (!CommitWrite()) return false;
    // Comes after the commit, so a failed or cancelled export leaves the model's last-update texts
    // alone.
    ApplyLastUpdates();
    return true;
}

void QZExport::ApplyLastUpdates() {
    // Entries pair with columns by index, so columns must stay as they were when the table was
    // filled. The utilities table has only empty entries and changes nothing.
    for (std::size_t j = 0; j < columns.size() && j < table.lastUpdates.size(); ++j)
        if (!table.lastUpdates[j].empty()) columns[j]->setlastupd(table.lastUpdates[j].c_str());
}

// ---- exports ----

void QZExport::FillLevelsTable() {
    // Relies on columns and fieldTypes being filled in parallel beforehand, as ExportLevels does.
    table = io::ExportTable();
    table.title = u"ALTERNATIVE LEVELS";
    for (std::size_t j = 0; j < columns.size(); ++j) {
        table.columnNames.push_back(Copy(columns[j]->getname()));
        table.columnTypes.push_back(fieldTypes[j]);
        table.lastUpdates.push_back(Copy(columns[j]->name()));
    }
    for (int i = 0; i < ana->numalts(); ++i) {
        alter* x = ana->a(i);
        io::ExportTable::Record record;
        record.name = Copy(x->getname());
        record.cells.resize(columns.size());
        for (std::size_t j = 0; j < columns.size(); ++j) {
            // Read without making level objects for the levels kept compactly.
            std::uint16_t kind = x->levelclass(columns[j]);
            io::ExportTable::Cell& cell = record.cells[j];
            // The level's own kind counts as well as the column's type: a label found in a number
            // column is still written as text.
            if (fieldTypes[j] == kLabelField || IsLabelKind(kind)) {
                // The index is taken before the text is added, so it points at the entry the next
                // line creates.
                cell.text = static_cast<std::int32_t>(table.texts.size());
                table.texts.push_back(ExportLevelText(x, columns[j]));
            } else {
                cell.number = x->levelvalue(columns[j]);
            }
        }
        table.records.push_back(std::move(record));
    }
}

bool QZExport::ExportLevels() {
    columns.clear();
    fieldTypes.clear();
    for (int i = 0; i < ana->nummeas(); ++i) {
        measure* m = ana->m(i);
        columns.push_back(m);
        fieldTypes.push_back(m->labelled ? kLabelField : kNumberField);
        // Categories follow their measure directly: one with three categories takes four columns.
        // Category columns are typed as numbers even under a labelled measure.
        for (int k = 0; k < m->numcats(); ++k) {
            columns.push_back(m->categories.c(k));
            fieldTypes.push_back(kNumberField);
        }
    }
    columnCount = static_cast<int>(columns.size());
    FillLevelsTable();
    return WriteTable(true, true);
}

void QZExport::FillUtilitiesTable(const std::u16string& title) {
    table = io::ExportTable();
    table.title = title;
    for (namedclass* c : columns) {
        table.columnNames.push_back(Copy(c->getname()));
        table.lastUpdates.emplace_back();
    }
    for (int i = 0; i < ana->numalts(); ++i) {
        alter* x = ana->a(i);
        io::ExportTable::Record record;
        record.name = Copy(x->getname());
        for (namedclass* c : columns) {
            // The cast is unchecked, so columns may hold only goals and measures here, as
            // ExportUtilities arranges; a list left by ExportLevels, with its categories, would
            // not do.
            double u = static_cast<member*>(c)->u(x, nullptr, nullptr);
            char16_t* text = stru(u, ana);
            // The text as the program shows it, the number on the display scale for the
            // kinds that store numbers.
            record.cells.push_back({du(u, ana, false), static_cast<std::int32_t>(table.texts.size())});
            table.texts.push_back(Copy(text));
            dllfree(text);
        }
        table.records.push_back(std::move(record));
    }
}

bool QZExport::ExportUtilities() {
    columns.clear();
    for (int i = 0; i < ana->numgoals(); ++i)
        columns.push_back(ana->g(i));
    for (int i = 0; i < ana->nummeas(); ++i)
        columns.push_back(ana->m(i));
    columnCount = static_cast<int>(columns.size());
    tradeset* set = ana->curtrades();
    // Without a current preference set the title simply ends after "set".
    std::u16string setName = set ? Copy(set->getname()) : std::u16string();
    std::u16string title = base::format(u"Alternative utilities for preference set %s", setName);
    FillUtilitiesTable(title.substr(0, 32767));
    return WriteTable(false, false);
}

bool QZExport::ExportUtilityFunction() {
    // Unlike WriteTable, this neither opens nor commits the file; both are left to the caller. The
    // result is true in any case, and a failed write shows only in CommitWrite.
    WriteTitle(u"Utility Function", false);
    WriteUtilityFunction(path);
    return true;
}
