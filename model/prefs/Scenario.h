// Scenario, scenarioBudget and budget: a portfolio problem, one of its budgets, and the budget
// record of older files.
#pragma once

#include <cstdint>

#include "model/core/QZObject.h"
#include "model/core/namedclass.h"
#include "model/core/typedarrs.h"

class Group;
class alter;
class member;
class tradeset;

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
    bool active = true;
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
    ~Scenario() override;

    std::uint16_t isA() const override;
    void write(analysis* a) override;
    void read(analysis* a) override;
    // Names are unique among the analysis' scenarios.
    namedarr* getnamarr() override;

    // A copy with its own budgets and the same benefit member, set and settings.
    virtual Scenario* dup();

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
    // Appends a copy of the budget; null is ignored.
    void addBudget(scenarioBudget* b);

    // Deletion cascades of the model objects the scenario refers to.
    void del(alter* x);
    void del(Group* grp);
    // Drops the member's budgets; the overall goal replaces a deleted benefit member.
    void del(::member* m);
    // Called before the set leaves the analysis: a scenario on it moves to the first
    // remaining set.
    void del(tradeset* t);
    void swap(tradeset* a, tradeset* b);

    scenariobudgetarr budgets;         // owning
    ::member* benefitMember = nullptr; // not owned
    tradeset* prefSet = nullptr;       // not owned
    double baseline = 0.5;             // a utility equal to it has benefit 0.5
    std::int32_t curSens = -1;
    std::int32_t method = 0; // 0 optimal, 1 greedy by ratio, 2 incremental
    std::int32_t iterLimit = 1000000;
    char16_t nameBuf[256] = {};
};
