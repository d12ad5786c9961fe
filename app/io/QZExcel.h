// QZExcel: ".xlsx" workbooks for File Export and File Import. Besides the matrix of levels and
// the utilities table it writes and reads the data tables of an analysis (structure, weights,
// probabilities, utility functions; group and portfolio tables only written), each marked by
// a fixed text in A1, and writes the calculating workbook, whose formulas compute the overall
// utility of levels the user types in.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/io/QZExport.h"
#include "platform/workbook/Workbook.h"

class goal;
class member;
class muf;
class suf;
class sufrng;
class tradeset;
class ahparray;

class QZExcel : public QZExport {
public:
    explicit QZExcel(analysis* a);

    // ---- the base's operations ----
    void CloseFile() override {}
    bool OpenForRead() override { return true; }
    // Loads the workbook (the user picks a sheet when it has several) and reads the counts,
    // title and note of a matrix of levels.
    bool ReadHeader() override;
    int ReadFieldNames() override;
    int ReadRow(io::ImportRow& row) override;
    bool HasOpenFile() const override { return loaded_; }
    // "cell C7" for field 2 of the record in row 7.
    std::u16string Where(int line, int field) const override;
    void TakeHeaderTexts() override;
    // The workbook is built in memory while the writers run and saved by CommitWrite, beside
    // the file and renamed over it.
    bool OpenForWrite() override;
    bool CommitWrite() override;
    void WriteRecords(bool levels, const std::u16string& path) override;
    void WriteUtilityFunction(const std::u16string& path) override;
    void WriteWeights(const std::u16string& path) override;
    void WriteStructure(const std::u16string& path) override;
    void WriteProbabilities(const std::u16string& path) override;
    void WriteUtilityFunctions(const std::u16string& path) override;
    void WriteGroupInfo(const std::u16string& path) override;
    void WritePortfolioInfo(const std::u16string& path) override;
    void ReadWeights() override;
    void ReadStructure() override;
    void ReadProbabilities() override;
    void ReadUtilityFunctions() override;

    // ---- the workbook kind's own ----
    void WriteUtilitiesTable(const std::u16string& path);
    int WriteGoalWeights(goal* g, int row, tradeset* set);
    int ReadGoalWeights(goal* g, int row, tradeset* set);
    bool ReadAhpMatrix(ahparray* matrix, int n, int firstRow);
    bool SetAhpRatio(ahparray* matrix, double ratio, int a, int b, bool mark);
    int WriteStructureRows(member* m, int column, int row);
    int WriteMufRow(muf* f, int row);
    int WriteSufBlock(suf* s, int row);
    void PutText(int column, int row, const std::u16string& text) { PutString(column, row, text); }
    void PutString(int column, int row, std::u16string_view text);
    void PutInt(int column, int row, int value);
    void PutNumber(int column, int row, double value);
    void PutFormula(int column, int row, std::u16string formula);
    void PutRangeFormula(sufrng* range, int row, int column, measure* m);
    // Loads path; "error loading file %s" and false when it cannot be read; the user picks
    // among several sheets (false when cancelled).
    bool LoadWorkbook();

    // Reading cells of the sheet: the text shown (at most n characters), the number (0 for
    // none) and the int (the number cut towards 0).
    std::u16string ReadCellText(int column, int row, std::size_t n = std::u16string::npos) const;
    double CellNumber(int column, int row) const;
    int CellInt(int column, int row) const;
    bool CellIsNumber(int column, int row) const;
    // Whether a cell a table reads as a number holds one (or nothing, which is 0); when it
    // holds text or an error value, the user is told, naming the cell and its text, and the
    // result is false.
    bool CheckNumberCell(int column, int row) const;

    // The unique, valid defined name of an object: the kind's prefix (0 "LEV_", 1 "U_",
    // 3 "K_") and its name with blanks and punctuation as "_"; the same object and kind give
    // the same name, different objects different names.
    std::u16string MakeRangeName(namedclass* object, int kind);
    void AddNamedRange(namedclass* object, int kind, int row, int column);

    int firstDataRow = 4;
    int currentRow = 0;
    int alternativeCount = 0;
    int dataColumnCount = 0;
    int weightCount = 0;
    bool firstRecord = false;
    workbook::Workbook book;
    workbook::Worksheet* sheet = nullptr;
    std::vector<std::u16string> rangeNames;
    std::vector<int> rangeRows;
    std::vector<int> rangeColumns;

private:
    // A new workbook with one sheet to write into.
    void StartWorkbook();
    // Saves the workbook to path, reporting a failure; true when saved.
    bool SaveWorkbook(const std::u16string& path);
    void PutTitleAndNote(int row);
    bool TakeTitleAndNote();
    std::u16string Word(int w) const;
    bool CheckMarker(const char16_t* marker, const char16_t* refusal);
    void EndRead(int mode, bool reopen = true);
    tradeset* TargetSet(const char16_t* replaceQuestion, const char16_t* importedTo);
    int BuildRangeSelectorDepth(suf* s, int depth, int row, std::u16string& text);
    std::u16string RangeSelector(suf* s, int depth, int row);
    void WriteSufRows(suf* s, int& row);
    bool ReadSufBlock(measure* m, int& row, tradeset* set, suf*& made);
    bool ReadRangeRows(measure* m, int n, int& row, suf* s);
    bool ReadDirectBlock(measure* m, int& row, suf*& made);
    bool ReadAhpBlock(measure* m, int& row, suf*& made);
    bool ReadProbabilityRow(int row, int& skipped);
    bool CheckStructure();
    // The cells the weights, probabilities and utility functions tables read as numbers,
    // checked before anything changes.
    bool CheckWeightCells();
    bool CheckProbabilityCells();
    bool CheckUtilityCells();
    bool CheckRangeCells(int& row);
    void BuildStructure();

    bool loaded_ = false;
    std::optional<std::u16string> title_;
    std::optional<std::u16string> note_;
    bool built_ = false;
    std::vector<std::pair<namedclass*, int>> nameOwners_;
};
