// muf: the multi-measure utility function that supplies a goal's members, weights and k.
#pragma once

#include <cstdint>

#include "model/core/QZObject.h"
#include "model/core/nvect.h"
#include "model/core/typedarrs.h"
#include "model/prefs/trade.h"

class goal;
class interact;
class member;
class tradeset;

// Abstract: the kinds differ in how they obtain their weights. k = 0 additive, 1e99 the
// product of the members' utilities, otherwise multiplicative.
class muf : public QZObject {
public:
    // Members from the goal (weights 1/n), a plain interaction term, status 0, k 0.
    muf(goal* g, tradeset* t);
    muf(const muf&) = delete;
    muf& operator=(const muf&) = delete;
    ~muf() override;

    std::uint16_t isA() const override;
    // solved, k, oldtype, goal index, members (references), weights, status, the term.
    void write(analysis* a) override;
    void read(analysis* a) override;

    // A deep copy of the same kind.
    virtual muf* dup() = 0;
    // A fresh MUF of the same kind for a goal and a set: members from the goal, nothing
    // assessed.
    virtual muf* fresh(goal* g, tradeset* t) = 0;
    // Weights and k from the kind's assessments.
    virtual void solvek() = 0;
    // Takes over the weights of the members both MUFs share.
    virtual void copydata(muf* src);
    // The name of the assessment method.
    virtual const char16_t* mufname() = 0;
    // Moves a goal's members from the old MUF into this one, keeping weights scaled by x.
    virtual void movemembers(goal* g, muf* old, double x);
    virtual void addmembers(goal* g);
    // Lists the members again in the order a fresh MUF of the goal would, from the hierarchy,
    // leaving the weights as they are.
    void relist();
    virtual void delmembers(goal* g);
    virtual void delmember(member* m);
    // Appends implied tradeoffs from the weights when the analysis asks for them.
    virtual void createtrades(tradearr* list);
    virtual int setstat();
    virtual void addmember(member* m, double w);
    virtual void chktrds() {}
    virtual void setnum(int n, int op);
    virtual void flushall();
    virtual bool isNonAdditive();
    // Records the unique numbers by which a paste finds this MUF's representatives and its
    // term's members again, for a clipboard copy (a paste gives the pasted objects these
    // numbers plus 10000).
    virtual void recordunique();

    // Recursive weight computation, bottom-up through the goals with their own MUFs. The
    // set's certainty equivalents are brought up to date once, before the recursion.
    void calcmuf(tradeset* t);
    // Overall weights of every member below, given this MUF's share x.
    void allocate(double x, tradeset* t);
    // Treats the weights as scaling constants and solves 1 + k = prod(1 + k w_i).
    void computek();
    void renorm();
    void multrenorm();
    // Marks the MUF invalid ("Negative weight computed, resetting MUF") when k < -1 or a
    // weight lies outside 0 ... 1; the preference set replaces it once its computation ends.
    void checkneg();
    int wadj(double x);
    void zeroout();
    void setdefault();
    trade* loctrade(int mode);
    void findrest();
    // A deep copy of the source into this MUF.
    void copy(muf* src);
    interact* pasteiact();
    // Takes the term (the current one is deleted).
    void setiact(interact* t);
    // The weight of a member; -1e99 when the MUF does not hold it.
    double weightof(member* m) const;
    // The position of a member in the member list; -1 when absent.
    int position(member* m) const;
    // The analysis of the MUF's preference set (or goal); null without either.
    analysis* owneranalysis() const;

    // How the goal's utility combines its members' utilities: by the rule of a rule-based
    // interaction term, else by k (0 the weighted sum, 1e99 the plain product, otherwise
    // multiplicative).
    enum class combining { sum, product, multiplicative, unionof, minimum, maximum, unknown };
    combining combiner() const;

    std::int32_t solved = 0;
    double k = 0.0;
    std::int32_t oldtype = 0;
    oldtrade oldtrd{};
    goal* mgoal;              // not owned
    tradeset* prefset;        // not owned
    memberarr members;        // owns no member
    nvect weights;            // owning; -1e99 marks a weight not yet known
    std::int32_t status = 0;  // 0 not, 1 partly, 2 fully assessed
    interact* iact = nullptr; // owned
    std::uint8_t allowreps = 0;
    // Set by checkneg: the MUF is invalid and waits to be replaced by its preference set.
    bool invalid = false;

protected:
    // The recursion of calcmuf, without the certainty equivalents.
    void solvetree(tradeset* t);
    // True when the member is a goal with a MUF of its own in the preference set.
    bool ownmuf(member* m) const;

private:
    // Appends the members the goal gives this MUF, as addmembers finds them.
    void listunder(goal* g);
};

// Whether n weights whose sum is given are normalised already: the sum is 1 within rounding.
// Divided by their sum again they would move by a rounding step at every recomputation.
bool sumsto1(double sum, int n);
