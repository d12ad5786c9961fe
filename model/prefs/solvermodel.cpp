/*
 * Builds the 0-1 model of a portfolio scenario and turns a solution back into a portfolio. The
 * candidates are numbered first, since their order fixes the column each coefficient and solution
 * value refers to; budget, constraint and variant-set rows are then appended to one list. Rows
 * stay sparse until dense spreads them into arrays, while feasible checks a selection against the
 * sparse rows directly.
 */
#include "model/prefs/solvermodel.h"

#include <algorithm>
#include <cmath>

#include "model/core/alter.h"
#include "model/core/analysis.h"
#include "model/core/classids.h"
#include "model/prefs/Constraint.h"
#include "model/prefs/Scenario.h"
#include "model/prefs/portfolio.h"
#include "model/prefs/variant.h"

// ---- solverrow ----

solverrow solverrow::fromdense(const std::vector<double>& coefs, char sense, double rhs) {
    solverrow row;
    for (std::size_t c = 0; c < coefs.size(); ++c) {
        if (coefs[c] == 0.0) continue;
        row.columns.push_back(static_cast<int>(c));
        row.values.push_back(coefs[c]);
    }
    row.sense = sense;
    row.rhs = rhs;
    return row;
}

bool solverrow::holds(const std::vector<int>& selection) const {
    double sum = 0.0;
    double scale = std::fabs(rhs);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        std::size_t c = static_cast<std::size_t>(columns[k]);
        // A selection shorter than the row's columns counts the missing ones as not selected.
        if (c < selection.size() && selection[c] != 0) sum += values[k];
        scale = std::max(scale, std::fabs(values[k]));
    }
    // The scale is the largest magnitude among the right-hand side and all coefficients, selected
    // or not: an amount of 2,000,000 allows 0.002. The floor of 1 keeps the tolerance at 1e-9 for
    // rows of small numbers.
    double tolerance = 1e-9 * std::max(scale, 1.0);
    switch (sense) {
    case 'L':
        return sum <= rhs + tolerance;
    case 'G':
        return sum >= rhs - tolerance;
    case 'E':
        return std::fabs(sum - rhs) <= tolerance;
    case 'N':
        return true;
    default:
        return false;
    }
}

void writedense(const std::vector<solverrow>& rows, int m, int first, double* rhs, double* A,
                char* sense, int n) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const solverrow& row = rows[k];
        int r = first + static_cast<int>(k);
        // The sparse row names only some columns, so the others are cleared first. The index is
        // computed in long long because m times c can exceed an int; with m = 3, row 1 of column 2
        // is A[7].
        for (int c = 0; c < n; ++c)
            A[r + static_cast<long long>(m) * c] = 0.0;
        for (std::size_t j = 0; j < row.columns.size(); ++j)
            if (row.columns[j] < n)
                A[r + static_cast<long long>(m) * row.columns[j]] = row.values[j];
        rhs[r] = row.rhs;
        sense[r] = row.sense;
    }
}

// ---- solvermodel ----

namespace {

// The budget's row: an alternative's level on the budget measure, a variant's cost for the
// budget, when the budget is active; at most the amount.
solverrow budgetrow(Scenario* s, int b, const std::vector<namedclass*>& items) {
    scenarioBudget* budget = s->getBudget(b);
    std::vector<double> coefs(items.size(), 0.0);
    // An inactive budget keeps its row, but without coefficients, so its sum is 0 for every
    // selection. This way budgetrows always equals the number of budgets.
    for (std::size_t c = 0; budget->active && c < items.size(); ++c)
        coefs[c] = s->cost(items[c], b);
    return solverrow::fromdense(coefs, 'L', budget->amount);
}

} // namespace

solvermodel buildsolvermodel(Scenario* s) {
    solvermodel model;
    if (!s) return model;
    // Numbering comes first because it also sets the variants' benefits, which the objective reads
    // below.
    model.items = s->numberItems();
    int n = model.columns();
    for (namedclass* item : model.items)
        model.objective.push_back(item->isA() == cid::variant ? static_cast<variant*>(item)->benefit
                                                              : s->benefit(item));
    for (int b = 0; b < s->getNumBudgets(); ++b)
        model.rows.push_back(budgetrow(s, b, model.items));
    model.budgetrows = s->getNumBudgets();
    for (int i = 0; i < s->getNumConstraints(); ++i)
        s->getConstraint(i)->addrows(model.rows, n);
    // A constraint may append several rows or none, so the count is taken from the growth of the
    // list: 2 budgets and 5 rows so far make 3 constraint rows.
    model.constraintrows = static_cast<int>(model.rows.size()) - model.budgetrows;
    for (variantSet* set : s->multiSets())
        set->addrows(model.rows, n);
    model.variantrows =
        static_cast<int>(model.rows.size()) - model.budgetrows - model.constraintrows;
    return model;
}

void solvermodel::dense(std::vector<double>& A, std::vector<double>& rhs,
                        std::vector<char>& sense) const {
    int m = static_cast<int>(rows.size());
    int n = columns();
    A.assign(static_cast<std::size_t>(m) * n, 0.0);
    rhs.assign(m, 0.0);
    sense.assign(m, 0);
    if (m > 0) writedense(rows, m, 0, rhs.data(), A.data(), sense.data(), n);
}

bool solvermodel::feasible(const std::vector<int>& selection) const {
    return std::all_of(rows.begin(), rows.end(),
                       [&selection](const solverrow& r) { return r.holds(selection); });
}

portfolio* solvermodel::makeportfolio(Scenario* s, const std::vector<double>& solution) const {
    auto* p = new portfolio(0, s ? s->owner : nullptr);
    for (int i = 0; s && i < s->getNumBudgets(); ++i)
        p->budgetAmts.add(s->getBudget(i)->amount);
    // A solver's 1 may arrive as 0.9999999, hence the threshold instead of a test for equality.
    // Columns the solution doesn't cover get flag 0.
    for (int c = 0; c < columns(); ++c)
        p->flags.add(c < static_cast<int>(solution.size()) && solution[c] > 0.99 ? 1 : 0);
    return p;
}
