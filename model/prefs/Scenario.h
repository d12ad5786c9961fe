// Scenario, scenarioBudget and budget: a portfolio problem, one of its budgets, and the budget
// record of older files.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/QZObject.h"
#include "model/core/namedclass.h"
#include "model/core/typedarrs.h"

class Constraint;
class Group;
class alter;
class member;
class portfolio;
class tradeset;
class variantSet;

// One budget of a scenario: a cost member (normally a measure), an amount and an active flag.
class scenarioBudget : public QZObject {
public:
    scenarioBudget() = default;
    scenarioBudget(::member* m, double amt) : member(m), amount(amt) {}

    std::uint16_t isA() const override;
    // int member index, u16 member class id, double amount, int active.
    void write(analysis* a) override;
    void read(analysis* a) override;
    virtual scenarioBudget* dup();

    double getBudget() const { return amount; }
    // A negative amount is ignored.
    void setBudget(double amt);
    void Copy(const scenarioBudget& other);

    ::member* member = nullptr; // null only in budgets of files before type 41
    double amount = 0.0;
    bool active = true; // a new budget counts until the user switches it off
};

// A budget record of older files, read and discarded; it answers class id 0.
class budget : public QZObject {
public:
    std::uint16_t isA() const override { return 0; }
    void write(analysis* a) override;
    void read(analysis* a) override;

    std::int32_t number = 0;
    double value1 = 0.0;
    double value2 = 0.0;
};

class Scenario : public namedclass {
public:
    // Named "New Scenario", ID n + 1; benefit from the overall goal under the current set.
    Scenario(int n, analysis* a);
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;
    // Deletes its budgets, stored frontier runs, constraints, variant sets and portfolio.
    ~Scenario() override;

    std::uint16_t isA() const override;
    void write(analysis* a) override;
    // Reads the fields the file type stores. A benefit member or preference set the file
    // names but the analysis lacks becomes the overall goal or the first set.
    void read(analysis* a) override;
    // Names are unique among the analysis' scenarios.
    namedarr* getnamarr() override;

    // A deep copy (budgets, frontier runs, constraints and variant sets, the copies pointing
    // at the new scenario) with the same benefit member, set and settings; no portfolio.
    virtual Scenario* dup();

    // ---- budgets ----
    int getNumBudgets() const;
    // Null out of range.
    scenarioBudget* getBudget(int i) const;
    // The budget whose measure is the member; null when none.
    scenarioBudget* getBudget(::member* m);
    // Position of the member's budget; -1 when none.
    int budgetIdx(::member* m);
    // Every budget's amount, active or not.
    double getTotalBudget() const;
    // Replaces budget i (ignored out of range).
    void setBudget(int i, scenarioBudget* b);
    // Appends a copy of the budget; null is ignored. Variants are not touched.
    void addBudget(scenarioBudget* b);
    // Takes the budget over and gives every variant a cost for it.
    void addbudget(scenarioBudget* b);
    // Removes budget i and every variant's cost for it.
    void delbudget(int i);

    // ---- constraints ----
    int getNumConstraints() const;
    // The number of solver rows the constraints write.
    int getTotalConstraints();
    // Null out of range.
    Constraint* getConstraint(int i) const;
    // Replaces constraint i (ignored out of range).
    void setconstraint(int i, Constraint* c);

    // ---- benefit and cost of an item (an alternative or a variant) ----
    // The benefit member's utility of the alternative, scaled so that the baseline gives 0.5
    // and 1 gives 1, times a variant's benefit factor.
    double benefit(namedclass* item);
    // A variant's cost for budget i, or the alternative's level on the budget's measure.
    double cost(namedclass* item, int i);
    // A variant's total cost, or the alternative's levels over the active budgets.
    double totalCost(namedclass* item);
    // benefit / totalCost; 1e99 for a zero cost with a benefit, 0 when both are 0.
    double benCost(namedclass* item);
    // The same over the rival that comesBefore the item (differences below 0 give 0).
    double incBenefit(namedclass* item);
    double incTotalCost(namedclass* item);
    double incBenCost(namedclass* item);
    // The item's rival in incremental analysis: by its required variant set, else by the
    // first exclusive group holding it; null when none.
    namedclass* comesBefore(namedclass* item);

    // ---- groups and forced items ----
    // A group constraint on the group requires exactly or at least k.
    bool mustPick(Group* g);
    // A group constraint on the group allows exactly or at most k.
    bool exclusive(Group* g);
    // A group constraint of the type is on the group.
    bool forcedg(Group* g, int type);
    // For a group, forcedg; for an alternative or variant (standing for its alternative), a
    // required variant set (type 1) or a group or alternative constraint of the type on it.
    bool forced(namedclass* x, int type);

    // ---- variants ----
    // The number of the alternative's variants, its identity variant included; 0 without a set.
    int numVariants(alter* x);
    // Removes and deletes the alternative's variant set.
    void delVariants(alter* x);
    // All variants; without the flag each set's identity variant is left out.
    int totVariants(bool withidentity);
    // The identity variant of the alternative's set, else the alternative itself.
    namedclass* getIdentity(alter* x);
    // The item's display name (for an alternative that of getIdentity) in nameBuf, valid until
    // the next call.
    const char16_t* identName(namedclass* item);
    // The variant sets of the alternatives with more than one variant, in alternative order.
    std::vector<variantSet*> multiSets();
    // The candidates in item order: every alternative by its index, then the non-identity
    // variants of multiSets in set order.
    std::vector<namedclass*> candidates();
    // candidates, after giving each set of multiSets its firstCol and each of its non-identity
    // variants its itemIdx and fresh costs and benefit.
    std::vector<namedclass*> numberItems();

    // ---- keeping in step; each drops the stored portfolio and frontier runs ----
    // Removes the constraints naming the alternative and its variant set.
    void del(alter* x);
    // Removes the constraints on the group.
    void del(Group* grp);
    // Removes the constraints on the member and its budgets (with the variants' costs for
    // them); the overall goal replaces a deleted benefit member.
    void del(::member* m);
    // Called before the set leaves the analysis: a scenario on it moves to set 0, or set 1
    // when set 0 is the one deleted.
    void del(tradeset* t);
    void swap(tradeset* a, tradeset* b);
    // Deletes the stored portfolio and empties the frontier runs.
    void dropresults();

    scenariobudgetarr budgets;         // owning
    sensitivityarr sensitivities;      // owning
    constraintarr constraints;         // owning; each points back here
    variantsetarr variantSets;         // owning; one per alternative with variants
    ::member* benefitMember = nullptr; // not owned
    tradeset* prefSet = nullptr;       // not owned
    double baseline = 0.5;             // a utility equal to it has benefit 0.5
    std::int32_t curSens = -1;
    ::portfolio* portfolio = nullptr; // owned; the last one found
    std::int32_t method = 0;          // 0 optimal, 1 greedy by ratio, 2 incremental
    std::int32_t iterLimit = 1000000;
    char16_t nameBuf[256] = {};

private:
    ::member* benefitmember();
};

// The member a record names: the measure (258) or, for any other id, the goal with the index;
// null when there is none.
member* storedmember(analysis* a, std::uint16_t id, std::int32_t index);
