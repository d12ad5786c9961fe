/*
 * Lists the items the current scenario chooses among, one row each, and marks the chosen ones.
 * Lines collects the items first, because their number sets the grid's size; FillGrid then writes
 * a row for each and asks Selected for the mark. The columns shift with the number of budgets:
 * with two, the costs stand in columns 3 and 4, the total in 5 and the mark in 6.
 */
#include "app/portfolio/PortfolioModel.h"

#include "app/views/RankingShared.h"
#include "base/format.h"
#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/member.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/variant.h"

PortfolioModel::PortfolioModel() : PortfolioSheet(kTemplateId, u"Portfolio Model for %s %s") {}

std::vector<namedclass*> PortfolioModel::Lines() const {
    analysis* a = analysisShown;
    std::vector<namedclass*> lines;
    for (int i = 0; i < a->numalts(); ++i) {
        alter* x = a->a(i);
        variantSet* set = scenario_->variantSets.getSet(x);
        // Fewer than two variants leave nothing to choose between, so the alternative itself takes
        // the line; from two on, its variants replace it.
        if (!set || scenario_->numVariants(x) < 2) {
            lines.push_back(x);
            continue;
        }
        for (int k = 0; k < set->count(); ++k)
            lines.push_back(set->v(k));
    }
    return lines;
}

// Needs a stored portfolio, which FillGrid checks before calling. For a variant flagged as
// identity, the portfolio is asked about the alternative in alt instead of the variant.
bool PortfolioModel::Selected(namedclass* item) const {
    portfolio* p = scenario_->portfolio;
    if (auto* v = dynamic_cast<variant*>(item); v && v->identity)
        return p->selected(v->alt, scenario_);
    return p->selected(item, scenario_);
}

void PortfolioModel::FillGrid() {
    analysis* a = analysisShown;
    scenario_ = a ? a->scen(a->curscen) : nullptr;
    if (!scenario_) {
        StartFill(5, 1);
        EndFill();
        return;
    }
    const int budgets = scenario_->getNumBudgets();
    const std::vector<namedclass*> lines = Lines();
    StartFill(budgets + 5, static_cast<int>(lines.size()) + scenario_->getNumConstraints() + 27);
    Text(1, 0, base::format(u"Model summary for %s %s", scenario_->name(),
                            Word(static_cast<int>(vocab::scenario), u"Scenario")));
    Text(1, 2, base::format(u"%s//Variant",
                            Word(static_cast<int>(vocab::alternative), u"Alternative")));
    Text(2, 2, u"Benefit");
    for (int i = 0; i < budgets; ++i)
        if (member* m = scenario_->getBudget(i)->member) Text(3 + i, 2, m->name());
    // With a single budget the total is left out but Selected keeps its place, so column 4 stays
    // blank and the mark goes to column 5.
    if (budgets > 1) Text(budgets + 3, 2, u"Total Cost");
    const bool stored = scenario_->portfolio != nullptr;
    if (stored) Text(budgets + 4, 2, u"Selected");
    int row = 4;
    for (namedclass* item : lines) {
        // Must stay ahead of the cost calls for this row, so that the variant's costs are worked
        // out before they are asked for.
        if (auto* v = dynamic_cast<variant*>(item)) v->calcCosts();
        Text(1, row, item->name());
        Number(2, row, scenario_->benefit(item));
        for (int i = 0; i < budgets; ++i)
            Number(3 + i, row, scenario_->cost(item, i));
        if (budgets > 1) Number(budgets + 3, row, scenario_->totalCost(item));
        if (stored) Number(budgets + 4, row, Selected(item) ? 1 : 0);
        ++row;
    }
    ++row;
    Text(1, row, u"Constraint summary");
    row += 2;
    for (int k = 0; k < scenario_->getNumConstraints(); ++k, ++row)
        Text(1, row, TakeText(scenario_->getConstraint(k)->description()));
    EndFill();
}
