// FrontierWin: the efficient frontier window. It plots the portfolios of a scenario's frontier
// record as benefit against cost (and against the budget each was found for), marks the
// selected portfolio, labels the ones the user picks, and opens the selected portfolio in the
// portfolio window or the whole frontier in the order-of-buy window. The selection travels
// among this window and the windows opened from it with hint 18; a selection changes no data.
//
// The window keeps its own copy of the frontier: a later computation replaces the record, and
// an options dialog closed with Done on a scenario without a frontier leaves the window as it
// was.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/resources/ResourceIds.h"
#include "app/views/CQZNAssess.h"

class FrontierDlg;
class Scenario;
class portfolio;
class portfolioarr;
class sensitivity;

namespace pxg {
class TLabel;
class TSubpicture;
} // namespace pxg

// Hint 18: a portfolio of a frontier was selected; CMainFrame::changedIndex names it.
constexpr int kFrontierSelection = 18;
// Tells the other windows that the sender selected portfolio index of its frontier, without
// marking the document modified.
void AnnounceFrontierSelection(CView* sender, int index);

class FrontierWin : public CQZNAssess {
public:
    static constexpr int kTemplateId = IDR_EFFICIENT_FRONTIER;
    static constexpr int kViewPortfolio = 280;
    static constexpr int kViewOrderOfBuy = 102;
    static constexpr int kOptionsDialog = IDD_FRONTIER;
    static constexpr double kNoCost = 1e99; // the ratio of a portfolio with benefit but no cost

    FrontierWin();
    ~FrontierWin() override;

    void TakeStart(ViewStart& start) override;
    void OnInitialUpdate() override;
    bool ApplyOptions() override;
    void BuildPicture() override;
    CDialog* CreateOptionsDialog() override;
    std::u16string GetToolTipText(int controlId) override;
    void OnHoverObject(const pxg::TGPoint& point, pxg::TGraphic* graphic) override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // The window closes when its scenario is deleted.
    void ListShownObjects(ShownObjects& shown) override;

    // Copies the record's portfolios and computes their values (the options dialog's record,
    // or one given directly); the window reads the record no more afterwards.
    void LoadRecord(Scenario* s, sensitivity* record);

    double CostOf(portfolio* p);
    double BudgetOf(portfolio* p);
    void ShowStatus(int i);

    // ---- commands (public for tests) ----
    void OnViewPortfolio();
    void OnViewOrderOfBuy();

    Scenario* ShownScenario() const { return scenario_; }
    int Count() const { return count_; }
    int Selected() const { return selected_; }
    bool Labelled(int i) const { return i >= 0 && i < count_ && labelled_[i]; }
    bool Optimize() const { return optimize_; }
    portfolioarr* Portfolios() const { return list_.get(); }
    std::u16string StatusText() const;
    // The drawing point of portfolio i's marker; false when it is not drawn.
    bool MarkerPoint(int i, int& x, int& y) const;

protected:
    const CommandMap& GetCommandMap() const override;
    void OnKeyUp(int key, int repeat, unsigned flags) override;
    void OnLButtonDown(unsigned flags, CPoint point) override;

private:
    // The dialog's record; without one the window keeps what it shows.
    void Load(FrontierDlg* dialog);
    // Makes the window's list a copy of the given portfolios.
    void CopyPortfolios(portfolioarr& from);
    double BenefitOf(portfolio* p);
    // BenefitOf of every portfolio, in list order.
    std::vector<double> Benefits();
    // CostOf for every portfolio of a large frontier at once: each counted budget's cost of
    // every candidate, in flag order, looked up once; the sums come out exactly as CostOf's.
    std::vector<std::vector<double>> CostTable() const;
    static double TableCost(portfolio& p, const std::vector<std::vector<double>>& table,
                            std::vector<int>& chosen);
    // The drawing point of a value pair, or false when it lies outside the ranges.
    bool Scale(double cost, double benefit, int& x, int& y) const;
    void DrawAxes();
    void DrawCurves();
    void DrawMarkers();
    void AddPortfolioMarker(int x, int y, int half, COLORREF colour, portfolio* p);
    void AddBudgetMarker(int x, int y, int half, std::u16string_view colourItem);
    void Select(int i, bool announce);
    bool FollowsFrom(CView* sender) const;

    Scenario* scenario_ = nullptr;
    int budgetIndex_ = -1;
    std::unique_ptr<portfolioarr> list_;
    int count_ = 0;
    std::vector<double> ratio_, benefit_, cost_, budget_;
    double costMin_ = 1e99, costMax_ = -1e99, benefitMin_ = 1e99, benefitMax_ = -1e99;
    double budgetMin_ = 1e99, budgetMax_ = -1e99, ratioMax_ = -1e99;
    std::vector<char> labelled_;
    int selected_ = 0;
    std::unique_ptr<pxg::TSubpicture> markers_;
    pxg::TLabel* status_ = nullptr;
    pxg::TGraphic* lastHovered_ = nullptr;
    bool optimize_ = false;
    bool statusOn_ = true;
};
