// PortfolioWin: the portfolio window. For one scenario it shows the budgets as editable amounts,
// the groups of alternatives and the alternatives with variants as rows of cells coloured by
// whether the displayed portfolio funds them, and computes the scenario's portfolio.
//
// Scenario mode (Portfolio Window command) shows the scenario's stored portfolio; Compute
// Portfolio solves the scenario with its method and stores the result. Frontier mode (opened
// by a frontier window) steps through its own copy of the frontier's portfolio list; each step
// becomes the scenario's stored portfolio, so that Show Details and the scatter diagram show it.
#pragma once

#include <memory>
#include <string>

#include "app/resources/ResourceIds.h"
#include "app/views/CQZNAssess.h"
#include "model/core/alter.h"
#include "model/core/typedarrs.h"

class Group;
class Scenario;
class portfolio;
class variant;

class PortfolioWin : public CQZNAssess {
public:
    static constexpr int kTemplateId = IDR_PORTFOLIO;
    // Controls and commands of the window.
    static constexpr int kComputePortfolio = 280;
    static constexpr int kShowDetails = 290;
    static constexpr int kScatterDiagram = 292;
    static constexpr int kEditScenario = 32851;
    static constexpr int kLeftArrow = 61450;
    static constexpr int kRightArrow = 61451;
    static constexpr int kNextHighlight = 61456;
    static constexpr int kPrevHighlight = 61457;

    PortfolioWin();
    ~PortfolioWin() override;

    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    void BuildPicture() override;
    strvect* GetTextLines() override { return nullptr; }
    std::u16string GetToolTipText(int controlId) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // The window closes when its scenario is deleted.
    void ListShownObjects(ShownObjects& shown) override;
    void OnObjectDeleted(namedclass* object) override;

    // ---- commands (public for the shell's tests) ----
    // Solves the scenario with the amounts typed into the budget boxes and stores the result.
    void OnComputePortfolio();
    void OnEditScenario();
    void OnShowDetails();
    void OnScatterDiagram();
    void OnSortPortfolio();
    // Frontier mode: shows the list entry at the index (wrapping around), stores it as the
    // scenario's portfolio and tells the frontier window.
    void StepTo(int index);

    portfolio* Displayed() const { return displayed_; }
    Scenario* ShownScenario() const { return scenario_; }
    bool FrontierMode() const { return frontierMode_; }
    bool Computed() const { return computed_; }
    int CurrentIndex() const { return currentIndex_; }
    int HighlightMode() const { return highlight_; }
    // The frontier window this one steps through the list of; null in scenario mode.
    CView* LinkedFrontier() const { return frontierView_; }

    int sortSettings[4] = {IDC_SORT_BENEFIT_COST, IDC_SORT_DESCENDING, IDC_SORT_ROWS_VALUE,
                           IDC_SORT_ROWS_ASCENDING}; // row key, row order, column key, column order

protected:
    const CommandMap& GetCommandMap() const override;
    void OnKeyUp(int key, int repeat, unsigned flags) override;

private:
    struct CellValues {
        double cost = 0.0, benefit = 0.0;
    };
    enum class Inclusion { None, Itself, ThroughVariant };

    void OnLeftArrow() { StepTo(currentIndex_ - 1); }
    void OnRightArrow() { StepTo(currentIndex_ + 1); }
    void OnPrevHighlight();
    void OnNextHighlight();
    void OnUpdateComputed(CCmdUI* ui);
    void OnUpdateAlways(CCmdUI* ui);
    void OnUpdateScenarioMode(CCmdUI* ui);
    void OnUpdateFrontierMode(CCmdUI* ui);

    // Reads every budget box; false (after the data-entry message) when one is no amount.
    bool ReadBudgetBoxes(std::vector<double>& amounts);
    // Replaces the scenario's stored portfolio by the one given (null: no stored portfolio)
    // and announces it.
    void StorePortfolio(std::unique_ptr<portfolio> chosen);
    void StoreDisplayedCopy();

    // ---- the picture ----
    void ShowDisplayed();
    double LargestRatio();
    int DrawBudgets(int y);
    void DrawButtons(int y);
    int DrawGroupSection(int y, int x);
    int DrawVariantSection(int y, int x);
    void DrawKey(int y);
    void DrawCell(int y, int x0, int k, namedclass* item, std::u16string_view name,
                  CellValues values, COLORREF fill, int change);
    Inclusion IncludedIn(portfolio* p, namedclass* item);
    COLORREF FillOf(namedclass* item);
    // 0 unchanged, else the highlight border's colour.
    int ChangeOf(namedclass* item);
    CellValues ItemValues(namedclass* item);
    CellValues IncludedValues(alter* x);
    CellValues UngroupedValues();
    int HeadingRight(std::u16string_view text);

    Scenario* scenario_ = nullptr;
    portfolio* displayed_ = nullptr;
    std::unique_ptr<portfolioarr> list_; // frontier mode only
    int currentIndex_ = -1;
    int count_ = 0;
    bool computed_ = false;
    CView* frontierView_ = nullptr;
    bool frontierMode_ = false;
    int highlight_ = 0;
    double largestRatio_ = 0.0;
    altarr ungrouped_; // the alternatives in no group, rebuilt by every picture
};
