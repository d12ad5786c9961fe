/*
 * Writes the current scenario's stored portfolio into an eight-column sheet from top to bottom.
 * FillGrid writes the budget summary and then passes a row number from section to section, each
 * section moving on from where the last one stopped. The scenario, the portfolio and the two
 * budget figures are set at the start of FillGrid, and the section methods use them unchecked, so
 * they may run only after it has found a portfolio. Without one the sheet is a single blank row.
 */
#include "app/portfolio/PortfolioDetails.h"

#include "app/views/RankingShared.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/member.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Group.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"

namespace {

constexpr double kInfinite = 1e99;

// A zero whole gives 0 instead of a division by zero, so a budget with a limit of 0 shows 0
// percent used.
double Share(double part, double whole) {
    return whole == 0.0 ? 0.0 : part / whole;
}

} // namespace

PortfolioDetails::PortfolioDetails() : PortfolioSheet(kTemplateId, u"Portfolio Details for %s %s") {}

void PortfolioDetails::FillGrid() {
    analysis* a = analysisShown;
    scenario_ = a ? a->scen(a->curscen) : nullptr;
    // Looked up again at each fill, because storing a new portfolio deletes the one before it.
    portfolio_ = scenario_ ? scenario_->portfolio : nullptr;
    if (!portfolio_) {
        StartFill(8, 1);
        EndFill();
        return;
    }
    const int items = portfolio_->flags.GetItemsInContainer();
    // The fixed 31 rows hold headings, blank rows and totals. With both item sections filled, the
    // last constraint lands on row 26 plus the number of variable lines, which leaves four rows
    // spare; a longer layout needs a larger constant.
    StartFill(8, scenario_->getNumConstraints() + items + a->groups.GetItemsInContainer() +
                     scenario_->getNumBudgets() + 31);
    const std::u16string word = Word(static_cast<int>(vocab::alternative), u"Alternative");
    total_ = portfolio_->getTotalBudget();
    allocated_ = portfolio_->totalCost(scenario_);
    Text(0, 0, base::format(u"%s selection results for %s %s", word, scenario_->name(),
                            Word(static_cast<int>(vocab::scenario), u"Scenario")));
    Text(0, 2, u"Total budget");
    Number(1, 2, total_);
    Text(2, 2, u"Budget allocated");
    Number(3, 2, allocated_);
    Text(4, 2, u"Percent allocated");
    Number(5, 2, Share(allocated_, total_));
    double all = 0.0;
    for (int i = 0; i < items; ++i)
        if (namedclass* item = portfolio_->getitem(i, scenario_)) all += scenario_->totalCost(item);
    Text(0, 3, base::format(u"Total cost for all %ss", word));
    Number(1, 3, all);
    Text(2, 3, u"Budget not allocated");
    Number(3, 3, total_ - allocated_);
    Text(4, 3, u"Percent not allocated");
    Number(5, 3, Share(total_ - allocated_, total_));
    int row = FillItems(3, true);
    row = FillItems(row, false);
    row = FillGroups(row);
    row = FillBudgets(row);
    FillConstraints(row);
    EndFill();
}

int PortfolioDetails::FillItems(int row, bool selected) {
    const std::u16string word = Word(static_cast<int>(vocab::alternative), u"Alternative");
    row += 2;
    Text(0, row, selected ? base::format(u"Selected %ss", word)
                          : base::format(u"%ss not selected", word));
    Text(1, row, u"Benefit");
    Text(2, row, u"Cost");
    Text(3, row, u"Benefit to Cost ratio");
    row += 2;
    // The zero test comes first, so the division never runs with a zero cost. A benefit of 50 at a
    // cost of 20 shows 2.5.
    auto ratio = [&](int r, double b, double c) {
        if (c == 0.0 || b / c >= kInfinite) Text(3, r, u"infinite");
        else Number(3, r, b / c);
    };
    double benefitSum = 0.0, costSum = 0.0;
    int count = 0;
    for (int i = 0; i < portfolio_->flags.GetItemsInContainer(); ++i) {
        // A flag above zero marks the item at that index as selected; the two calls differ in
        // which side of this test they keep.
        if ((portfolio_->flags.i(i) > 0) != selected) continue;
        namedclass* item = portfolio_->getitem(i, scenario_);
        if (!item) continue;
        // An alternative is replaced by what getIdentity gives for it, and the name, benefit and
        // cost below all come from that object.
        if (auto* x = dynamic_cast<alter*>(item)) item = scenario_->getIdentity(x);
        const double b = scenario_->benefit(item), c = scenario_->totalCost(item);
        Text(0, row, item->name());
        Number(1, row, b);
        Number(2, row, c);
        ratio(row, b, c);
        // An item without cost has an infinite ratio and would swamp the totals.
        if (c != 0.0) benefitSum += b;
        costSum += c;
        // Items without cost still count. Benefits 10 and 20 at costs 0 and 5 give totals of 20
        // and 5 and averages of 10 and 2.5, with a ratio of 4 on both lines.
        ++count;
        ++row;
    }
    ++row;
    // An empty list gets no total lines, which also keeps a zero count out of the divisions below.
    if (count == 0) return row;
    if (costSum == 0.0) benefitSum = 0.0;
    Text(0, row, u"Total");
    Number(1, row, benefitSum);
    Number(2, row, costSum);
    ratio(row, benefitSum, costSum);
    ++row;
    Text(0, row, u"Average");
    Number(1, row, benefitSum / count);
    Number(2, row, costSum / count);
    ratio(row, benefitSum / count, costSum / count);
    // This is the Average line's own row; the next section's jump of two leaves one blank row
    // after it.
    return row;
}

int PortfolioDetails::FillGroups(int row) {
    analysis* a = analysisShown;
    row += 2;
    const char16_t* headings[] = {u"Group selection",      u"Number selected",
                                  u"Total benefit",        u"Total cost",
                                  u"Pct. of selected cost", u"Pct. of total budget"};
    for (int c = 0; c < 6; ++c)
        Text(c, row, headings[c]);
    row += 2;
    for (int k = 0; k < a->groups.GetItemsInContainer(); ++k, ++row) {
        Group* g = a->groups.g(k);
        const double cost = g->selectedCost(portfolio_, scenario_);
        Text(0, row, g->name());
        Number(1, row, g->numSelected(portfolio_, scenario_));
        Number(2, row, g->selectedBenefit(portfolio_, scenario_));
        Number(3, row, cost);
        // A group costing 30, with 120 allocated from a total budget of 200, shows 25 here and 15
        // in the next column.
        Number(4, row, 100.0 * Share(cost, allocated_));
        Number(5, row, 100.0 * Share(cost, total_));
    }
    return row;
}

int PortfolioDetails::FillBudgets(int row) {
    row += 2;
    Text(0, row, u"Budget details");
    Text(1, row, u"Budget Limit");
    Text(2, row, u"Budget Used");
    Text(3, row, u"Pct. of Limit Used");
    row += 2;
    for (int i = 0; i < scenario_->getNumBudgets(); ++i, ++row) {
        scenarioBudget* b = scenario_->getBudget(i);
        // The limit stored with the portfolio comes before the scenario's present one. Budgets
        // beyond the portfolio's list of amounts fall back on the scenario's limit.
        const double limit = i < portfolio_->budgetAmts.GetItemsInContainer()
                                 ? portfolio_->budgetAmts.d(i)
                                 : b->getBudget();
        const double used = b->member ? portfolio_->cost(b->member, scenario_) : 0.0;
        Text(0, row, b->member ? b->member->name() : u"");
        Number(1, row, limit);
        Number(2, row, used);
        Number(3, row, 100.0 * Share(used, limit));
    }
    return row;
}

void PortfolioDetails::FillConstraints(int row) {
    row += 2;
    Text(0, row, u"Constraint results");
    row += 2;
    for (int k = 0; k < scenario_->getNumConstraints(); ++k, ++row)
        Text(0, row, TakeText(scenario_->getConstraint(k)->resDescr(portfolio_)));
}
