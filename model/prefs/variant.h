// variant and variantSet: other forms of an alternative in a portfolio scenario, with their own
// benefit and costs, and the set of one alternative's forms with its solver row.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/QZObject.h"
#include "model/core/namedclass.h"
#include "model/core/qzvect.h"
#include "model/core/typedarrs.h"

class Scenario;
class alter;
class measure;
class member;
struct solverrow;

class variant : public namedclass {
public:
    // Named "New variant", ID n, factors 1, no costs, no alternative or scenario.
    variant(int n, analysis* a);
    variant(const variant&) = delete;
    variant& operator=(const variant&) = delete;

    std::uint16_t isA() const override;
    // The named record, the costs, the factors and benefit, identity, fixed costs and the
    // alternative's index (-1 for none).
    void write(analysis* a) override;
    void read(analysis* a) override;
    // A copy with the same named data (ID kept), costs, factors, alternative, scenario and
    // flags; benefit 0 and no item index.
    virtual variant* dup();

    // Derives the three factors from the benefit and costs against the alternative's; a zero
    // denominator gives 1. A benefit or cost factor whose amounts are the ones it gives
    // (calcBen, calcCosts) is kept. Nothing for the identity variant.
    void calcFracts();
    // Unless the costs are fixed, one cost per budget from the alternative's level and the
    // cost factor; then calcBen.
    void calcCosts();
    // The alternative's benefit in the scenario times the benefit factor.
    void calcBen();
    // The member's utility of the alternative times the benefit factor; a null member is the
    // scenario's benefit member (with a current scenario), else the overall goal.
    double u(member* m);
    // The cost on the active budgets: the identity variant's is the alternative's; without a
    // scenario every cost counts.
    double totCost();
    // The cost for budget i: the identity variant's is the alternative's level on the budget's
    // measure; 0 for none.
    double cost(int i);
    // Removes the cost of the measure's budget.
    void del(measure* m);
    void delbudget(int i);
    // Appends the cost for new budget i: the alternative's level on its measure times the
    // cost factor, or 0.
    void addbudget(int i);

    double benFactor = 1.0;
    double costFactor = 1.0;
    double ratioFactor = 1.0;
    double benefit = 0.0; // set by calcBen
    qzvect costs;         // one per budget, in budget order
    alter* alt = nullptr; // not owned
    Scenario* scenario = nullptr;
    bool identity = false; // stands for the alternative itself
    bool fixedCosts = false;
    std::int32_t itemIdx = -1; // solver column; -1 none
};

class variantSet : public QZObject {
public:
    // The factory's form: no alternative, scenario, analysis or variant.
    variantSet() = default;
    // One identity variant of the alternative in the scenario.
    variantSet(alter* x, Scenario* s, analysis* a);
    variantSet(const variantSet&) = delete;
    variantSet& operator=(const variantSet&) = delete;

    std::uint16_t isA() const override;
    // The alternative's index (-1 for none), the variants as whole records, required.
    void write(analysis* a) override;
    void read(analysis* a) override;

    int count() const;
    variant* v(int i) const;
    // The first identity variant; null when none.
    variant* getIdent() const;
    // Position of the variant; -1 when absent.
    int getIdx(variant* x) const;
    // The same alternative, scenario and required flag with copies of the variants.
    variantSet* dup();
    // Points the set and every variant at the scenario.
    void setScenario(Scenario* s);
    void del(measure* m);
    void delbudget(int i);
    void addbudget(int i);
    // The nearest cheaper form (by position) with a better benefit/cost ratio than the item
    // (the alternative for the identity variant); else the first variant when required, else
    // null. Null for an item the set does not hold.
    namedclass* comesBefore(namedclass* item);
    // Appends the set's row over n columns: the alternative's column and the columns from
    // firstCol on of its non-identity variants, at most one (exactly one when required).
    void addrows(std::vector<solverrow>& rows, int n);
    // The same row into the dense layout at index row (see writedense).
    virtual void addToDLL(int m, int row, double* rhs, double* A, char* sense, int n);

    alter* alt = nullptr;
    Scenario* scenario = nullptr;
    variantarr variants; // owning
    analysis* an = nullptr;
    bool required = false;      // one form of the alternative must be selected
    std::int32_t firstCol = -1; // item index of the first non-identity variant
};
