// QZSpread: the data matrix, the table in which every alternative's level on every measure is
// typed. Alternatives are the rows, the measures under the goal shown are the columns, each
// measure with categories followed by one column per category; row 0 holds the current
// preference set's category multipliers. Cells are coloured and made read-only by what their
// level allows; label measures offer their labels in a drop list. The commands add, insert,
// delete, cut, copy and paste objects and levels, show categories, define probabilities and
// comments and run a group assessment of one level.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/views/MavCUGSpread.h"

class alter;
class category;
class level;
class measure;
class number;

// Set while the label-probability dialog of Define Probability/Comments runs.
extern bool theLabelDialogOpen;

class QZSpread : public MavCUGSpread {
public:
    static constexpr int kTemplateId = IDR_DATA_MATRIX;
    static constexpr int kOptionsDialogId = IDD_MATRIX_OPTIONS;

    // Cell colours (COLORREF).
    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    static constexpr COLORREF kBlack = RGB(0, 0, 0);
    static constexpr COLORREF kReadOnlyBack = RGB(255, 128, 128);
    static constexpr COLORREF kCategoryBack = RGB(128, 255, 128);
    static constexpr COLORREF kEnteredText = RGB(0, 0, 255);
    static constexpr COLORREF kNotEnteredText = RGB(255, 0, 0);
    static constexpr COLORREF kCurrentHeadingBack = RGB(200, 200, 200);
    static constexpr COLORREF kHeadingBack = RGB(240, 240, 240);

    QZSpread();
    ~QZSpread() override;

    ViewKind GetViewKind() const override { return kDataMatrix; }
    // The Matrix command's options dialog: the goal shown and whether categories show.
    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // The matrix shows whatever the analysis holds: a deleted object only leaves its rows,
    // columns and selection.
    void ListShownObjects(ShownObjects& shown) override;

    // ---- the spreadsheet base's operations ----
    void SetCellSizes() override;
    int FindObjectRow(namedclass* object, bool inColumns) override;
    void FillGrid() override;
    bool MayEditCell(int col, int row, int key) override;
    bool GridEditFinished(int col, int row, CWnd* editor, std::u16string_view text,
                          bool cancelled) override;
    void GridCellChanged(int oldCol, int newCol, int oldRow, int newRow) override;
    void GridRowSized(int row, int height) override;
    bool GridTopHeadingSized(int height) override;
    bool GridSideHeadingSized(int width) override;
    void GridColumnSized(int col, int width) override;
    void GridLeftClick(int col, int row, bool down, const CRect& rect, CPoint point,
                       bool processed) override;
    void GridRightClick(int col, int row, bool down, const CRect& rect, CPoint point,
                        bool processed) override;
    void GridDoubleClick(int col, int row, const CRect& rect, CPoint point,
                         bool processed) override;
    bool GridCellTypeNotify(int typeId, int col, int row, int message,
                            std::u16string_view text) override;
    void GridReadOnlyChanged(int col, int row) override;
    // An alternative's row, filled the first time the grid needs it (FillRow).
    void GridProvideRow(int row) override;

    // ---- own operations ----
    // Whether the data cell is read-only (a measure with categories, an uncertain level, a
    // group level); stores it in the grid, which colours the cell. While assessing the cell is
    // read-only, and a move to it says "Preference assessment active. No changes allowed":
    // once for the cell the user moved to, never for the cells a fill or a refresh shows.
    virtual bool UpdateCellReadOnly(int col, int row);
    // The same for a cell being shown, without the message.
    bool UpdateCellReadOnlyQuietly(int col, int row);
    // The uncertain and group levels of every shown column, as a fill shows them.
    virtual void RefreshProbabilityCells();
    virtual void RefreshAllColumns();
    // The column of the measure or category (and a category's multiplier), as a fill shows it.
    virtual void RefreshObjectCells(namedclass* object);
    // A label cell becomes a drop list of its measure's labels (makeList), or keeps being one.
    virtual void SetLabelCell(int col, int row, bool makeList);

    // The column's measure or category (0 <= index < columns), or the row's alternative
    // (1 <= index <= alternatives); null elsewhere.
    namedclass* ObjectAt(int index, bool inColumns) const;
    // -3 goals, -2 alternatives, -1 the columns under the goal shown; 0 otherwise.
    int CountEntries(int kind) const;
    // The level's text with " (G)" for a group level; nothing without a column object.
    std::optional<std::u16string> LevelCellText(int col, int row);
    // The row's alternative's level on the column's measure or category; null when none.
    level* LevelAt(int col, int row) const;
    // What showing a cell needs of its level. A measure's plain or label level is read where
    // the alternative keeps it, without making a level object: a fill shows many levels.
    struct CellLevel {
        bool present = false;
        int kind = 0;
        bool label = false; // a label level
        bool group = false; // its number is a group number
        bool entered = false;
    };
    CellLevel LevelFactsAt(int col, int row) const;
    // A measure column: row 0 read-only, and with wholeColumn every row when the measure has
    // categories. Whether it has categories; false for a category column or none.
    bool MarkMeasureColumn(int col, bool wholeColumn);
    // Shows the category columns of the expanded measures, hides the others, row 0 with them.
    void ShowCategoryColumns();
    bool CategoryColumnExpanded(int col) const;
    // An expanded category column's width, the same whether Expand or a fill shows it.
    void SizeCategoryColumn(int col);
    // Row 0, shown beside a shown category column with its heading on the lines it takes.
    void ShowMultipliersRow(bool shown);
    void MarkEntered(int col, int row, bool value);
    void RefreshAlternativeRow(int row, alter* a);
    // The settings of a new matrix: template, options dialog, sort kind and stored sort keys.
    void ResetMatrixSettings();
    // The column's measure: the measure itself, or a category's measure; null otherwise.
    measure* MeasureOf(int col) const;

    // ---- members: what the matrix shows, the cell being edited, and the objects of its rows
    // and columns by position ----
    bool showCategories = false;
    bool dataEntryStatus = false;
    int categoryColumnsShown = 0;
    bool expandCheck = false;
    bool expandEnabled = false;
    std::vector<int> expandedMeasures; // by measure number: 1 when its categories show
    std::u16string oldText;
    bool labelsEdit = false;
    double oldValue = 0.0;
    namedclass* currentObject = nullptr;
    bool filling = false;
    bool quietReadOnly = false; // the cells are being shown, not moved to: no message
    std::vector<namedclass*> columnObjects; // by data column
    std::vector<alter*> rowObjects;         // row r holds rowObjects[r - 1]
    std::vector<int> alternativeOrder;
    std::vector<int> measureOrder;

protected:
    const CommandMap& GetCommandMap() const override;

    // The cell as a fill makes it: a label cell becomes a drop list, the text the level's.
    // Nothing for a row the grid has not asked for yet: it is made whole when it is.
    void FillCell(int col, int row);
    // An alternative's row as a fill makes it: its side heading and every data cell, coloured
    // and made read-only as its column and level say.
    void FillRow(int row);
    void FitRowHeading(int row);
    void SetExpandState(int col);
    void SetHeadingBack(int col, int row, COLORREF back);
    // The title "Matrix: " and the goal's long name.
    std::u16string MakeTitle() override;
    // A level typed or chosen into the cell is shown whole ("1e+23", never a cut "1e+2"; a
    // label with its list's button): the column widens to it when it does not fit, and keeps
    // that width as one the user gave it until the edit is undone.
    void ShowLevelWhole(int col, int row);
    // A finished edit of a label cell; of a number.
    bool FinishLabelEdit(int col, int row);
    bool FinishNumberEdit(int col, int row, std::u16string_view text);

    // ---- commands (QZSpreadCommands.cpp) ----
    void OnAddAlternative();
    void OnAddMeasure();
    void OnAddCategory();
    void OnInsert();
    void OnDelete();
    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnShowCategories();
    void OnProbabilityComments();
    void OnDataEntryStatus();
    void OnBeginGroup();
    void OnEndGroup();
    void OnProperties();
    void OnSortMatrix();
    void OnUpdateMatrix();
    void OnUpdateUnlessAssessing(CCmdUI* ui);
    void OnUpdateAddCategory(CCmdUI* ui);
    void OnUpdatePaste(CCmdUI* ui);
    void OnUpdateShowCategories(CCmdUI* ui);
    void OnUpdateProbabilityComments(CCmdUI* ui);
    void OnUpdateDataEntryStatus(CCmdUI* ui);
    void OnUpdateBeginGroup(CCmdUI* ui);
    void OnUpdateAlways(CCmdUI* ui);

private:
    // Command helpers.
    void AddAlternative();
    void AddMeasure();
    void AddCategory();
    bool DefineLabelProbability(int col, int row, measure* m, alter* a);
    bool ReplaceGroupLevel(level* l);
    void ShowHeadingMenu(int menuId, CPoint point);
    void FinishGroupLevel(int col, int row, number* value);
    // The row of the alternative, found by its address alone (it may have left the analysis).
    int RowOf(const alter* x) const;

    // The cell a group question was begun on; compared, never followed.
    const alter* groupAlternative_ = nullptr;
    const namedclass* groupObject_ = nullptr;
};
