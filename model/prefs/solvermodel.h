// solvermodel: the 0-1 model of a portfolio scenario as the mixed-integer solver takes it:
// one column per candidate, the objective, and the budget, constraint and variant-set rows.
#pragma once

#include <vector>

#include "model/prefs/solverrow.h"

class Scenario;
class namedclass;
class portfolio;

// Every column is a 0-1 variable; a value above 0.99 in a solution selects its candidate.
struct solvermodel {
    std::vector<namedclass*> items; // the candidate of each column (an alternative or variant)
    std::vector<double> objective;  // each column's benefit; the solver maximises
    // In this order: one row per budget, the constraints' rows in list order, one row per
    // alternative with more than one variant in alternative order.
    std::vector<solverrow> rows;
    int budgetrows = 0;
    int constraintrows = 0;
    int variantrows = 0;

    int columns() const { return static_cast<int>(items.size()); }
    // The rows in the dense layout of writedense: A column-major with rows().size() rows.
    void dense(std::vector<double>& A, std::vector<double>& rhs, std::vector<char>& sense) const;
    // Whether a 0-1 selection (one value per column) satisfies every row.
    bool feasible(const std::vector<int>& selection) const;
    // A new portfolio of the scenario for a solution (one value per column): index 0, the
    // scenario's budget amounts, a flag per column set where the value is above 0.99.
    portfolio* makeportfolio(Scenario* s, const std::vector<double>& solution) const;
};

// Numbers the scenario's candidates (setting the variant sets' firstCol and the variants'
// itemIdx, costs and benefits) and builds the model.
solvermodel buildsolvermodel(Scenario* s);
