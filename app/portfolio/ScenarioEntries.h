// Entries of the scenario and frontier editors that carry numbers between the user's form and
// the model: the benefit scaling pair and the list of a scenario's budgets.
#pragma once

#include <optional>
#include <string>
#include <vector>

class Scenario;

// The benefit baseline b shown on the analysis's utility display scale lo..hi: entry A is the
// utility worth half the best (b itself), entry B the utility worth nothing (2b - 1).
namespace benefitscale {
double entryA(double b, double lo, double hi);
double entryB(double b, double lo, double hi);
// The baseline an entry gives; none when the value is at or above the top of the scale, is not
// a finite number, or the scale has no width (hi = lo), so the baseline is kept.
std::optional<double> fromA(double x, double lo, double hi);
std::optional<double> fromB(double x, double lo, double hi);
} // namespace benefitscale

// The rows of a budget drop-down list: "Total" first when the scenario has more than one
// budget, then each budget that has a member, by its member's displayed name, in budget order.
// Rows are mapped to the budgets they show, so budgets without a member shift nothing.
class BudgetList {
public:
    explicit BudgetList(Scenario* s);

    const std::vector<std::u16string>& texts() const { return texts_; }
    // The budget index a row stands for: -1 for "Total" and for the only row of a scenario
    // with a single budget (its share of the total is all of it); -2 for no such row.
    int budgetOf(int row) const;
    // The row that shows a budget index (-1: "Total", or the single budget's row); -1 when none.
    int rowOf(int budget) const;

private:
    std::vector<std::u16string> texts_;
    std::vector<int> budgets_; // per row
};
