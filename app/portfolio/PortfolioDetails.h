// PortfolioDetails: the stored portfolio of the current scenario in numbers: budget use, the
// selected and the not selected items with benefit, cost and ratio, the groups, the budgets
// and each constraint's result.
#pragma once

#include "app/portfolio/PortfolioSheet.h"
#include "app/resources/ResourceIds.h"

class portfolio;

class PortfolioDetails : public PortfolioSheet {
public:
    static constexpr int kTemplateId = IDR_PORTFOLIO_DETAILS;

    PortfolioDetails();
    void FillGrid() override;

private:
    // The selected (or not selected) items from the row; returns the next free row.
    int FillItems(int row, bool selected);
    int FillGroups(int row);
    int FillBudgets(int row);
    void FillConstraints(int row);

    portfolio* portfolio_ = nullptr;
    double total_ = 0.0;     // the portfolio's total budget
    double allocated_ = 0.0; // the portfolio's total cost
};
