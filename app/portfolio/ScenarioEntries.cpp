#include "app/portfolio/ScenarioEntries.h"

#include <cmath>

#include "model/core/member.h"
#include "model/prefs/Scenario.h"

namespace benefitscale {

double entryA(double b, double lo, double hi) {
    return lo + (hi - lo) * b;
}

double entryB(double b, double lo, double hi) {
    return lo + (hi - lo) * (2.0 * b - 1.0);
}

namespace {

// The share of the scale below x, when x may stand: below the top and on a scale with width.
std::optional<double> share(double x, double lo, double hi) {
    if (!std::isfinite(x) || x >= hi || hi == lo) return std::nullopt;
    return (x - lo) / (hi - lo);
}

} // namespace

std::optional<double> fromA(double x, double lo, double hi) {
    return share(x, lo, hi);
}

std::optional<double> fromB(double x, double lo, double hi) {
    std::optional<double> s = share(x, lo, hi);
    if (!s) return std::nullopt;
    return 0.5 * *s + 0.5;
}

} // namespace benefitscale

BudgetList::BudgetList(Scenario* s) {
    int n = s ? s->getNumBudgets() : 0;
    if (n > 1) {
        texts_.push_back(u"Total");
        budgets_.push_back(-1);
    }
    for (int i = 0; i < n; ++i) {
        ::member* m = s->getBudget(i)->member;
        if (!m) continue;
        texts_.push_back(m->name());
        budgets_.push_back(n == 1 ? -1 : i);
    }
}

int BudgetList::budgetOf(int row) const {
    if (row < 0 || row >= static_cast<int>(budgets_.size())) return -2;
    return budgets_[row];
}

int BudgetList::rowOf(int budget) const {
    for (std::size_t r = 0; r < budgets_.size(); ++r)
        if (budgets_[r] == budget) return static_cast<int>(r);
    // A single budget's row shows it under either index.
    return budgets_.size() == 1 && budget == 0 ? 0 : -1;
}
