// portfolio: one selection of a scenario's candidates (alternatives and variants) with the
// budget amounts it was made under.
#pragma once

#include <cstdint>

#include "model/core/namedclass.h"
#include "model/core/qzint.h"
#include "model/core/qzvect.h"

class Scenario;
class alter;
class member;
class tradeset;
class variant;

// Candidates are numbered by item index: alternative i is item i, then come the non-identity
// variants of the alternatives with more than one variant (Scenario::candidates). Indices are
// counted afresh from the scenario's variant sets, so flags made before the sets changed may
// select other or no candidates.
class portfolio : public namedclass {
public:
    // Named "Portfolio n", no flags, no budget amounts.
    portfolio(int n, analysis* a);
    portfolio(const portfolio&) = delete;
    portfolio& operator=(const portfolio&) = delete;

    std::uint16_t isA() const override;
    // The named record, the budget amounts, the flags.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // The same index and vectors, named by fixname.
    virtual portfolio* dup();
    // Takes the other's index, name, flags and budget amounts, overwriting its own flags in
    // place: refreshing a large copy this way allocates next to nothing.
    void assign(portfolio& other);

    // Names the portfolio "Portfolio <index>".
    void fixname();
    // Sizes a new portfolio for the scenario: a clear flag per candidate (numbering the
    // variants and recalculating their costs) and the scenario's budget amounts.
    void init(Scenario* s);
    int getNumBudgets() const;
    double getTotalBudget() const;

    // The item index of an alternative or non-identity variant; -1 when it has none.
    int getidx(namedclass* item, Scenario* s);
    // The candidate with item index i; null out of range.
    namedclass* getitem(int i, Scenario* s);
    // True when the item's own flag is set.
    bool selected(namedclass* item, Scenario* s);
    // 1 when the alternative itself is selected, 2 when one of its non-identity variants is,
    // else 0.
    int isIncluded(alter* x, Scenario* s);
    // True when the flag at the variant's item index is set.
    bool isIncluded(variant* v);
    // The alternative when selected, else its first selected non-identity variant, else null.
    namedclass* includedVariant(alter* x, Scenario* s);

    // The sum over the selected candidates of an alternative's level on the member and a
    // variant's cost for the member's budget (nothing when the member has no budget).
    double cost(member* m, Scenario* s);
    // What cost adds for a selected candidate: an alternative's level on the member, a
    // variant's cost for the budget of that index (nothing without one).
    static double candidatecost(namedclass* item, member* m, int budget);
    // cost over the measures of every budget of the scenario.
    double totalCost(Scenario* s);
    // cost on the scenario's benefit member (no benefit scaling).
    double totalBenefit(Scenario* s);
    // totalBenefit / totalCost; 1e99 for a zero cost with a benefit, 0 when both are 0.
    double benefitCost(Scenario* s);
    // The same total cost and the same flag at every index of this portfolio's flags.
    bool isEqualP(portfolio* other, Scenario* s);
    // The member's utility of the portfolio (goal::portu, measure::uport).
    double u(member* m, analysis* a, tradeset* t, Scenario* s);

    qzint flags;       // one per candidate, by item index; above 0 selects
    qzvect budgetAmts; // the scenario's budget amounts when the portfolio was made
};

// The alternative a candidate stands for (itself, or a variant's alternative) and, when asked,
// the factor that scales its benefit (a variant's benefit factor, 1 for an alternative); null
// for anything else.
alter* candidatealt(namedclass* item, double* factor = nullptr);

// b / c; for c = 0, 1e99 when b is not 0 and 0 when it is.
double bcratio(double b, double c);
