// SmarterAss: the SMARTER rank window. The members start at their worst level; the user
// improves them in order of importance in a grid (one row per member, the last row the
// minimum weight), ties a row with the one above, gives a member zero importance. The weights
// follow from the order numbers by the rank order centroid (smarterweights).
#pragma once

#include <memory>
#include <vector>

#include "app/assess/DirectAssWin.h"
#include "app/views/MyCug.h"
#include "app/views/QuestionnaireSources.h"
#include "app/views/ZoomSteps.h"

class smartermuf;
class strvect;

class SmarterAss : public DirectAssWin,
                   public MyCugClickHandler,
                   public RankOrderQuestionnaireSource {
public:
    enum Command : int {
        kImprove = 61447,
        kUnimprove = 61448,
        kStartOver = 61449,
        kUp = 61450,
        kDown = 61451,
        kTie = 61452,
        kZeroWeight = 61453,
    };
    // What travels with a grid row when it moves.
    struct RowMarks {
        bool improved = false;
        bool enlarged = false;
        bool tied = false;
        bool zero = false;
    };

    SmarterAss();
    ~SmarterAss() override;

    void InitMethod() override;
    void BuildPicture() override;
    void PositionControls(CDC* dc) override;
    void AddInstructions() override;
    void AddValueHeading(int y, int x) override;
    void AdjustValues() override;
    void CollectValues() override;
    void StoreMethodData() override;
    strvect* GetTextLines() override;
    void OnDone() override;
    void OnOK() override;
    void OnBeginGroupAssessment() override;
    void OnEndGroupAssessment() override;
    void OnGridLeftClick(int col, int row, bool down, const CRect& rect, CPoint point,
                         bool processed) override;

    // ---- rows ----
    void SelectRow(int row);
    void ShowRow(int row, bool selected);
    // The row's cells in the selected row's larger font, or the others'.
    void SetRowFont(int row, bool selected);
    void Renumber();
    void MoveRow(int row, int target);
    // The number in a member row's order cell (a trailing " (G)" ignored).
    double OrderNumber(int row) const;
    // Asks before group ranks are dropped; false when the user keeps them.
    bool ConfirmDropGroupInfo();
    // Sets the minimum weight from a text; false after telling the user why not.
    bool SetMinimumWeight(std::u16string_view text);
    // Rescales the grid by the zoom's change: its fonts, every size and the frame around it.
    void ZoomGrid(int newZoom);
    // Zoom In (in) or Out to the zoom stepped, or the last step taken back.
    void StepGridZoom(bool in, int stepped);
    // The fonts at the grid's zoom; the grid's frame and the arrows placed after its sizes.
    void SetZoomedFonts();
    void PlaceZoomedGrid();
    // Widens the units column to its widest text.
    void FitUnitsColumn();
    // The width the grid's columns and scroll bar take, in pixels.
    int GridPixels() const;
    // Where the arrows stand in the drawing: right of the grid as dc maps it.
    int ArrowsX(CDC& dc) const;
    // The arrows' places in the drawing moved there.
    void PlaceArrows(CDC& dc);

    // ---- commands ----
    void OnImprove();
    void OnUnimprove();
    void OnStartOver();
    void OnUp();
    void OnDown();
    void OnTie();
    void OnZeroWeight();
    void OnZoomGrid();
    void OnZoomGridIn();
    void OnZoomGridOut();

    // ---- state ----
    int selectedRow = -1;
    int n = 0;
    MyCug grid;
    smartermuf* smarter = nullptr;
    double minWeight = 0.0;
    std::unique_ptr<nvect> ranks;
    std::vector<RowMarks> marks;
    bool sizesSet = false;
    int gridZoom = 100;
    // What a zoom step of the grid changes, and the steps to take back.
    struct GridZoom {
        int zoom = 100;
        grid::GridSizes sizes;
        friend bool operator==(const GridZoom&, const GridZoom&) = default;
    };
    ZoomSteps<GridZoom> gridZoomSteps_;
    int orderColumnWidth = 0; // the order column's width before Done widened it for weights

protected:
    const CommandMap& GetCommandMap() const override;
    int OnCreate(CREATESTRUCT* cs) override;
    void OnKeyDown(int key, int repeat, unsigned flags) override;

private:
    void WriteOrderCell(int row);
    void EnableRowButtons();
    bool RankIsGroup(int row) const;
    int FirstUnimproved() const;
    void OnUpdateSort(CCmdUI* ui) { ui->Enable(false); }
    void OnUpdateAlwaysOn(CCmdUI* ui) { ui->Enable(true); }
};
