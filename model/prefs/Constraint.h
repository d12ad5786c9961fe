// Constraint and its kinds: the portfolio constraints of a scenario, each describing itself,
// writing its solver rows and judging a portfolio.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/QZObject.h"

class Group;
class Scenario;
class alter;
class namedclass;
class member;
class portfolio;
struct solverrow;

// Type codes (their meaning depends on the kind).
namespace ctype {
constexpr int force = 1;         // alternative, group: all selected
constexpr int exclude = 2;       // alternative, group: none selected
constexpr int atmost = 3;        // group: at most count
constexpr int allornone = 4;     // group
constexpr int exactly = 5;       // group: exactly count
constexpr int ifthen = 6;        // if A then B
constexpr int notboth = 7;       // not both A and B
constexpr int atleastamount = 8; // resource, percentage
constexpr int atmostamount = 9;  // resource, percentage
constexpr int atleast = 11;      // group: at least count
} // namespace ctype

// A constraint missing what it constrains (an alternative, group, member or budget that no
// longer exists or was not found when reading) is inert: it writes no rows, is always met and
// its result is 0.
class Constraint : public QZObject {
public:
    // The factory's form: type -1, no scenario.
    explicit Constraint(analysis* a);
    Constraint(analysis* a, int type, Scenario* s);

    std::uint16_t isA() const override;
    // The type.
    void write(analysis* a) override;
    void read(analysis* a) override;
    // A new constraint of the same kind and fields, for the same scenario.
    virtual Constraint* dup();

    virtual alter* altfor() { return nullptr; }
    virtual alter* thenaltfor() { return nullptr; }
    virtual Group* grpfor() { return nullptr; }
    virtual member* memfor() { return nullptr; }

    // Each text is new and released with dllfree; at most 32767 characters.
    char16_t* description();
    // description, ": " and getRstr of resultAmt.
    char16_t* resDescr(portfolio* p);
    char16_t* getRstr(double value);

    virtual double resultAmt(portfolio* p);
    // The number of rows addrows appends.
    virtual int numConst();
    // Appends numConst rows over n columns (the scenario's candidates must be numbered). A
    // generic constraint writes a free row.
    virtual void addrows(std::vector<solverrow>& rows, int n);
    // The rows into the dense layout from index row (see writedense).
    void addToDLL(int m, int row, double* rhs, double* A, char* sense, int n);
    virtual bool met(portfolio* p);
    // Sets values[the alternative's index] and, when the scenario gives it several variants,
    // values[itemIdx] of its non-identity variants; positions outside values are skipped.
    // Returns the number of entries set.
    int addAlt(alter* x, std::vector<double>& values, double value);

    std::int32_t type = -1;
    analysis* an;
    Scenario* scenario = nullptr; // the owner; not owned

protected:
    virtual std::u16string describe();
    virtual std::u16string rstr(double value);
    // Whether everything the constraint refers to is there.
    virtual bool complete() { return true; }
    // One row from the coefficients gathered over n columns.
    static void addrow(std::vector<solverrow>& rows, const std::vector<double>& coefs, char sense,
                       double rhs);
    // The display name of a named object, "" for none.
    static std::u16string nameof(namedclass* o);
    std::u16string word(int which) const;
};

// Types 1 force, 2 exclude.
class altConstraint : public Constraint {
public:
    explicit altConstraint(analysis* a) : Constraint(a) {}
    altConstraint(analysis* a, alter* x, int type, Scenario* s);

    std::uint16_t isA() const override;
    // The base record, then the alternative's index.
    void write(analysis* a) override;
    void read(analysis* a) override;
    Constraint* dup() override;
    alter* altfor() override { return alt; }
    // 1 when the portfolio selects the alternative itself.
    double resultAmt(portfolio* p) override;
    void addrows(std::vector<solverrow>& rows, int n) override;
    bool met(portfolio* p) override;

    alter* alt = nullptr;

protected:
    std::u16string describe() override;
    std::u16string rstr(double value) override;
    bool complete() override { return alt != nullptr; }
    // 1 when the portfolio selects the alternative itself, else 0.
    double chosen(portfolio* p, alter* x);
};

// Types 6 if A then B, 7 not both.
class ifThenConstraint : public altConstraint {
public:
    explicit ifThenConstraint(analysis* a) : altConstraint(a) {}
    ifThenConstraint(analysis* a, alter* x, alter* y, int type, Scenario* s);

    std::uint16_t isA() const override;
    void write(analysis* a) override;
    void read(analysis* a) override;
    Constraint* dup() override;
    alter* thenaltfor() override { return thenAlt; }
    // 1 both selected, 0 only A, -1 only B, -2 neither.
    double resultAmt(portfolio* p) override;
    void addrows(std::vector<solverrow>& rows, int n) override;
    bool met(portfolio* p) override;

    alter* thenAlt = nullptr;

protected:
    std::u16string describe() override;
    std::u16string rstr(double value) override;
    bool complete() override { return alt && thenAlt; }
};

// Types 1 all, 2 none, 3 at most count, 4 all or none, 5 exactly count, 11 at least count.
class grpConstraint : public Constraint {
public:
    explicit grpConstraint(analysis* a) : Constraint(a) {}
    grpConstraint(analysis* a, Group* g, int type, Scenario* s);

    std::uint16_t isA() const override;
    // The base record, the group's name and the count. Reading finds the group by its full
    // name, then by its displayed name; none leaves the constraint inert.
    void write(analysis* a) override;
    void read(analysis* a) override;
    Constraint* dup() override;
    Group* grpfor() override { return group; }
    // The number of the group's alternatives selected themselves.
    double resultAmt(portfolio* p) override;
    // 1, or for all-or-none one link per alternative after the first (k - 1).
    int numConst() override;
    void addrows(std::vector<solverrow>& rows, int n) override;
    bool met(portfolio* p) override;

    Group* group = nullptr;
    std::int32_t count = 1;

protected:
    std::u16string describe() override;
    std::u16string rstr(double value) override;
    bool complete() override { return group != nullptr; }
    int groupsize();
};

// Types 8 at least, 9 at most pct percent of a budget (or of the total budget) on the group.
class pctConstraint : public grpConstraint {
public:
    explicit pctConstraint(analysis* a) : grpConstraint(a) {}
    // total is true exactly when the member is null.
    pctConstraint(analysis* a, int type, Group* g, ::member* m, double percent, Scenario* s);

    std::uint16_t isA() const override;
    // The group record, total, the member's class id and index unless total, pct.
    void write(analysis* a) override;
    void read(analysis* a) override;
    Constraint* dup() override;
    ::member* memfor() override { return member; }
    // 100 times the selected alternatives' cost over the base; 0 for a base not above 0.
    double resultAmt(portfolio* p) override;
    int numConst() override;
    void addrows(std::vector<solverrow>& rows, int n) override;
    bool met(portfolio* p) override;

    ::member* member = nullptr; // the budget measure; null for the total budget
    double pct = 0.0;
    bool total = false;

protected:
    std::u16string describe() override;
    std::u16string rstr(double value) override;
    bool complete() override;
    // The total budget, or the amount of the member's budget.
    double base();
    // An alternative's cost as the rows count it.
    double altcost(alter* x);
    bool atleast() const { return type == ctype::atleastamount || type == -1; }
};

// Types 8 sum at least, 9 sum at most the amount.
class resConstraint : public Constraint {
public:
    explicit resConstraint(analysis* a) : Constraint(a) {}
    resConstraint(analysis* a, int type, double amount, ::member* m, Scenario* s);

    std::uint16_t isA() const override;
    // The base record, the member's class id and index, the amount.
    void write(analysis* a) override;
    void read(analysis* a) override;
    Constraint* dup() override;
    ::member* memfor() override { return member; }
    // The sum of the member's levels over the alternatives selected themselves.
    double resultAmt(portfolio* p) override;
    void addrows(std::vector<solverrow>& rows, int n) override;
    bool met(portfolio* p) override;

    ::member* member = nullptr;
    double amount = 0.0;

protected:
    std::u16string describe() override;
    std::u16string rstr(double value) override;
    bool complete() override { return member != nullptr; }
};
