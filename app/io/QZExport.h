// QZExport: the file format through which File Export and File Import move an analysis's data
// into and out of outside files. Each file kind is a subclass (QZTab, QZComma, and the
// workbook kind); one object serves one export or one import and then goes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/io/DelimitedText.h"
#include "model/core/iostr.h"

class alter;
class analysis;
class measure;
class namedclass;
namespace base {
class replacefile;
}
namespace platform {
class ProgressReporter;
}

namespace io {

// What an export writes, taken from the model before the writing starts, so that the writers
// can run on a worker thread and a cancelled or failed export leaves the analysis untouched.
struct ExportTable {
    struct Cell {
        double number = 0.0;
        std::int32_t text = -1; // an index into texts; -1: the number
    };
    struct Record {
        std::u16string name; // the alternative's full name
        std::vector<Cell> cells;
    };
    std::u16string title;
    std::vector<std::u16string> columnNames; // full names, in column order
    std::vector<int> columnTypes;            // levels: 1 label, 2 number
    std::vector<Record> records;
    std::vector<std::u16string> texts;
    // The last-update texts the columns take once the file is written ("": unchanged).
    std::vector<std::u16string> lastUpdates;

    // A cell's text: its text, or its number in "%g" form (0 below 1e-10 in magnitude).
    std::u16string CellText(const Cell& cell) const;
};

} // namespace io

class QZExport {
public:
    // Field types of a matrix file.
    static constexpr int kNameField = 0;
    static constexpr int kLabelField = 1;
    static constexpr int kNumberField = 2;

    explicit QZExport(analysis* a);
    // Closes a file the operation still holds and removes an output that was not committed.
    virtual ~QZExport();
    QZExport(const QZExport&) = delete;
    QZExport& operator=(const QZExport&) = delete;

    // ---- the kinds' operations ----
    virtual void CloseFile();
    // Opens path for reading, on its own and read-only (the analysis's own file stays as it
    // is); "Could not open file" when it cannot be. True when a file was obtained.
    virtual bool OpenForRead();
    // Reads up to the title line; without one: "Unreadable File -- Must start with
    // "ALTERNATIVES"", the file is closed and the result false.
    virtual bool ReadHeader();
    virtual void WriteTitle(const std::u16string& title, bool levels) {}
    virtual void WriteHeaderRow(bool withTypes) {}
    virtual void WriteRecords(bool levels, const std::u16string& path) {}
    virtual void WriteUtilityFunction(const std::u16string& path) {}
    virtual void WriteWeights(const std::u16string& path) {}
    virtual void WriteStructure(const std::u16string& path) {}
    virtual void WriteProbabilities(const std::u16string& path) {}
    virtual void WriteUtilityFunctions(const std::u16string& path) {}
    virtual void WriteGroupInfo(const std::u16string& path) {}
    // Export kind 8: the workbook kind writes the portfolio table here.
    virtual void WritePortfolioInfo(const std::u16string& path) {}
    virtual void ReadWeights() {}
    virtual void ReadStructure() {}
    virtual void ReadProbabilities() {}
    virtual void ReadUtilityFunctions() {}
    // Reads the type row and the field-name row; the number of fields of the field-name row.
    virtual int ReadFieldNames();
    // Fills the alternative from the next loaded record through SetFieldValue: 1 when a
    // record was read, 0 after the last, -1 for a record with too few fields.
    virtual int ReadRecord(alter* alt, bool learn);
    // The next record of the file into row: 1, 0 at the end, -1 when the file cannot be read
    // on (readError says why). It touches nothing but the file and the object's reading state,
    // so it may run on a worker thread.
    virtual int ReadRow(io::ImportRow& row);
    // Whether the file opened for reading is still at hand (a run that was cancelled or
    // refused closes it, and the records' heading must then be read again).
    virtual bool HasOpenFile() const { return stream.file != nullptr; }
    // Gives a new analysis made from the file what the file's heading says of it (its title,
    // say); nothing for files whose heading says nothing.
    virtual void TakeHeaderTexts() {}
    // Output goes to a new file beside path, renamed over path only when everything was
    // written: OpenForWrite makes it (false, after "Could not open file for writing", when it
    // cannot be made), CommitWrite puts it in place (false, after a message naming the file,
    // when a write failed; path then keeps its old contents). Kinds that write by path do
    // their own and answer true.
    virtual bool OpenForWrite();
    virtual bool CommitWrite();

    // ---- exports: each writes the whole file or, on failure or Cancel, leaves the old one
    // and the analysis as they were; true when the file was written ----
    bool ExportLevels();
    bool ExportUtilities();
    bool ExportUtilityFunction();

    // ---- imports (ImportEngine.cpp) ----
    // Modes 0 and 4: reads the whole file, checks it, and only then makes the new analysis.
    bool ImportNewAnalysis();
    // Mode 1, after the pairing: updates the alternatives the records name (or the user
    // picks).
    bool ImportUpdate();
    // Mode 2: pastes the best records as new alternatives.
    bool ImportAddAlternatives();
    // Mode 3: updates the alternatives the records name and appends the best of the others.
    bool ImportUpdateAndAppend();
    // The first alternative whose displayed name equals the text, trailing blanks ignored on
    // both sides, case-sensitive; -1 when none. The text is trimmed in place.
    int FindAlternativeByName(std::u16string& name);
    // The measures without categories and the categories of those that have them, in model
    // order, as the columns to pair with; fieldColumns becomes fieldCount empty entries.
    bool BuildUpdateColumns();
    // Stores one field of a record into the alternative (a null text: the value is the number).
    void SetFieldValue(std::optional<std::u16string_view> text, alter* alt, int field,
                       bool learn, double value);

    // ---- the operation's state ----
    int format = 0; // 1 tab-delimited, 2 comma-delimited, 3 workbook
    int recordsReviewed = 0;
    int fieldCount = 0;
    int columnCount = 0;
    const char16_t* filter = u"";     // "Description|patterns|...||"
    const char16_t* defaultExt = u""; // without the dot
    int nameField = 0;
    iostr stream;
    std::vector<std::u16string> fieldNames;
    // Per file field the measure or category it feeds (null: none); not owned.
    std::vector<namedclass*> fieldColumns;
    std::vector<namedclass*> columns; // not owned
    std::vector<int> fieldTypes;
    std::u16string recordName;
    std::u16string path;
    analysis* ana;
    int importMode = 0;
    int measuresAdded = 0;
    int alternativesAdded = 0;
    int utilityFunctionsUpdated = 0;
    int alternativesUpdated = 0;
    int recordsScreenedOut = 0;
    int goalsAdded = 0;
    int categoriesAdded = 0;
    int probabilitiesAdded = 0;
    int weightsRead = 0;
    int appendLimit = 9999;
    bool selectEachRecord = false;
    bool selectWhenNoMatch = false;
    bool appendMatching = false;
    bool applyCutoffs = false;
    int fieldsPaired = 0;

    // The imports that replace the analysis (a new analysis, its structure) ask this, once
    // the file has been read and checked and before anything changes; false (the user
    // cancelled) stops them. None: they go on.
    std::function<bool()> confirmReplace;
    // Set once an import has replaced the analysis with what it read.
    bool replacedAnalysis = false;

    // ---- for the kinds and tests ----
    bool MayReplaceAnalysis() const { return !confirmReplace || confirmReplace(); }
    // The records read so far, and the one ReadRecord hands out next.
    const io::RecordStore& Rows() const { return rows_; }
    std::size_t nextRow = 0;
    // Why ReadRow or the loading of the records stopped ("" at the end of the data).
    std::u16string readError;
    // The table the writers write; filled by the export routines before they run.
    io::ExportTable table;
    // The run's progress while the writers or the reading run on a worker; null otherwise.
    platform::ProgressReporter* progress = nullptr;

    // Reads every record that is left into Rows(), under the progress service when it takes
    // long, checking each as it comes (CheckRow) and stopping at the first that fails; false
    // after Cancel or a bad record or read error (reported), with nothing changed.
    bool LoadRecords();
    // The same without the progress service, on the calling thread.
    bool LoadRecordsHere();
    // Why a record cannot be taken, "" when it can: too few fields, or a field that feeds a
    // numeric measure or category holding anything but a number (an empty field is 0). The
    // message names the record's line, or cell, and the text.
    std::u16string CheckRow(const io::ImportRow& row) const;
    // Where a field of a record stands, for messages: "line 7, field 3" in a text file, "line
    // 7" for the line itself (field -1).
    virtual std::u16string Where(int line, int field) const;

protected:
    // Runs the writers for a table under the progress service, then commits the file and
    // the last-update texts. True when the file was written.
    bool WriteTable(bool levels, bool withTypes);
    // The writing of a text line.
    std::unique_ptr<io::LineWriter> writer;

private:
    // Import steps (ImportEngine.cpp, ImportNewAnalysis.cpp).
    bool PrepareRecords();
    // Reads the records with numberFields_ set, then forgets those.
    bool ReadAllRows();
    // Keeps a record read, or the blank lines before it; false when that cannot be.
    bool KeepRow(const io::ImportRow& row, int& blankLines, int& firstBlank);
    // The next line of the file, a comma-delimited record that goes on over line breaks in
    // quotes joined whole; the reader's result.
    io::LineReader::Result NextRecordLine(std::u16string& line);
    std::vector<bool> NumberFields() const;
    void IndexAlternativeNames();
    void ApplyPairing();
    void CopyRecord(alter* record, alter* target);
    bool AskForAlternative(alter* record, int& target);
    bool AppendRecords(bool update);
    void MakeFieldMeasures();
    void LearnRecords(bool paste);
    void FitMeasureRanges();
    void CompleteNewAnalysis(bool structureOnly);

    void FillLevelsTable();
    void FillUtilitiesTable(const std::u16string& title);
    bool RunWriters(bool levels, bool withTypes);
    void ApplyLastUpdates();

    io::RecordStore rows_;
    std::unique_ptr<io::LineReader> reader_;
    // The record line being read, its room kept from line to line.
    std::u16string line_;
    // The alternatives by trimmed displayed name while a record pass runs.
    std::unordered_map<std::u16string, int> nameIndex_;
    // While the records load: the fields read as numbers (NumberFields).
    std::vector<bool> numberFields_;
    bool indexed_ = false;
    std::unique_ptr<base::replacefile> output_;
};
