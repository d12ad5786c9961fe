// BalanceMUF: a MUF whose weights are the balance-beam scores of its members.
#pragma once

#include "model/prefs/muf.h"

class BoundSet;

class BalanceMUF : public muf {
public:
    // The members of the current set's MUF for the goal, a bound set over them ordered by
    // their weight there, one bound per member.
    BalanceMUF(analysis* a, goal* g, tradeset* t);
    ~BalanceMUF() override;

    std::uint16_t isA() const override;
    // The MUF record, then the bound set's record.
    void write(analysis* a) override;
    void read(analysis* a) override;
    muf* dup() override;
    muf* fresh(goal* g, tradeset* t) override;
    // Weights from the scores; the default weights when not assessed or nothing scores.
    void solvek() override;
    // Takes the weights and states them as bounds (each member a multiple of the smallest
    // weighted one), so that the scores give the weights back.
    void copydata(muf* src) override;
    // "Balance beam"
    const char16_t* mufname() override;
    // The bound set follows the member list. A member that joins with a weight is placed as
    // that multiple of the unit, so that it scores the weight it came with; one that joins
    // with none scores nothing until the user places it.
    void addmember(member* m, double w) override;
    // The members moved in keep the weights they came with (each placed against the unit, or,
    // in a MUF that had no members, bounds stated from the weights).
    void movemembers(goal* g, muf* old, double x) override;
    void delmember(member* m) override;
    void flushall() override;

    BoundSet* bset = nullptr; // owned
    analysis* ana;

private:
    // Bounds that reproduce the current weights.
    void boundsfromweights();
    // The member at the position placed as the multiple of the unit that gives it weight w.
    void place(int at, double w);
};

BalanceMUF* makeBalanceMUF(analysis* a, goal* g, tradeset* t);
